// The model-matrix stack against hand-worked cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "matrix_stack.h"

namespace {

// Fixture that gives each test a stack over its own 60 slots. The base slot counts as one of them
// and `end` points one past the last. The pointers must be set before matrixInit, which writes the
// identity through the top.
struct MatrixStackTest : ::testing::Test {
    Matrix4 slots[60];
    MatrixStack s;
    void SetUp() override {
        s.base = s.top = slots;
        s.end = slots + 60;
        matrixInit(s);
    }
    // With row vectors the origin (0, 0, 0, 1) picks out the last row, so its image is elements 12
    // to 14.
    void transformOrigin(f32 out[3]) const {
        for (int c = 0; c < 3; ++c) out[c] = s.top->m[12 + c];
    }
};

// In a flat 4x4 the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
void expectIdentity(const f32* m) {
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

TEST_F(MatrixStackTest, InitGivesIdentityAndPopAtTheBaseDoesNothing) {
    expectIdentity(s.top->m);
    s.changed = 0;
    matrixPop(s);
    EXPECT_EQ(s.top, s.base);
    EXPECT_EQ(s.changed, 0u);
}

TEST_F(MatrixStackTest, AFullStackRefusesAPushAndKeepsItsTop) {
    // The base takes one of the 60 slots, so 59 pushes reach the last one.
    for (int i = 0; i < 59; ++i) ASSERT_EQ(matrixPush(s), 0) << i;
    // Makes the top differ from the slots below, so a refused push that rewrote it would show in
    // the memcmp.
    matrixTranslate(s, 5, 0, 0);
    Matrix4* const top = s.top;
    const Matrix4 before = *top;
    EXPECT_EQ(matrixPush(s), -1005);
    EXPECT_EQ(s.top, top);
    EXPECT_EQ(std::memcmp(&before, top, sizeof before), 0);
    for (int i = 0; i < 59; ++i) matrixPop(s);
    EXPECT_EQ(s.top, s.base);
    expectIdentity(s.top->m);  // the base slot was never written by the pushes
}

TEST_F(MatrixStackTest, ZeroMovesSkipTheirWorkButScaleByOneDoesNot) {
    s.changed = 0;
    matrixTranslate(s, 0, 0, 0);
    matrixGlobalTranslate(s, 0, 0, 0);
    EXPECT_EQ(s.changed, 0u);
    // The product is still the identity, but a scale marks the stack changed without looking at
    // its factors.
    matrixScale(s, 1, 1, 1);
    EXPECT_EQ(s.changed, 1u);
}

TEST_F(MatrixStackTest, LocalOperationsActBeforeTheTopAndGlobalOnesAfter) {
    const f32 a = 0.6f;
    matrixRotate(s, 1, std::sin(a), std::cos(a));
    // Local: the origin first moves to (1, 0, 0), then turns about y to (cos a, 0, -sin a), about
    // (0.825, 0, -0.565).
    matrixTranslate(s, 1, 0, 0);
    f32 p[3];
    transformOrigin(p);
    EXPECT_NEAR(p[0], std::cos(a), 1e-6);
    EXPECT_NEAR(p[1], 0.0f, 1e-6);
    EXPECT_NEAR(p[2], -std::sin(a), 1e-6);

    matrixInit(s);
    matrixRotate(s, 1, std::sin(a), std::cos(a));
    // Global: the turn leaves the origin in place and the move comes last, so x is exactly the 1
    // that was added.
    matrixGlobalTranslate(s, 1, 0, 0);
    transformOrigin(p);
    EXPECT_NEAR(p[0], 1.0f, 1e-6);
    EXPECT_NEAR(p[2], 0.0f, 1e-6);
}

TEST_F(MatrixStackTest, RotationsMatchTheirMatrices) {
    const f32 a = 0.3f, sn = std::sin(a), cs = std::cos(a);
    const f32 rx[16] = {1, 0, 0, 0, 0, cs, sn, 0, 0, -sn, cs, 0, 0, 0, 0, 1};
    const f32 ry[16] = {cs, 0, -sn, 0, 0, 1, 0, 0, sn, 0, cs, 0, 0, 0, 0, 1};
    const f32 rz[16] = {cs, sn, 0, 0, -sn, cs, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const f32* expected[3] = {rx, ry, rz};
    // Neither symmetric nor free of translation, so a swapped multiplication order or a flipped
    // sine gives different numbers.
    const f32 start[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 10, 0, 1, 1, 1, 1};
    for (int axis = 0; axis < 3; ++axis) {
        f32 want[16];
        matrixLoad(s, start);
        matrixRotate(s, axis, sn, cs);
        // Local puts the rotation on the left of the old top; the global case below puts it on the
        // right.
        multiply4(want, expected[axis], start);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(s.top->m[i], want[i], 1e-5) << "local " << axis << " " << i;
        matrixLoad(s, start);
        matrixGlobalRotate(s, axis, sn, cs);
        multiply4(want, start, expected[axis]);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(s.top->m[i], want[i], 1e-5) << "global " << axis << " " << i;
    }
}

// Motion rotation keys go through the quaternion rotation: it must put R(q) in front of the
// top (local, as the Euler steps do) with the row-vector convention of the stack.
TEST_F(MatrixStackTest, QuaternionRotationPutsItsMatrixInFrontOfTheTop) {
    const f32 start[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 10, 0, 1, 1, 1, 1};
    // (0.5, 0.5, 0.5, 0.5) turns 120 degrees about (1, 1, 1): x goes to y, y to z, z to x.
    const f32 cycle[16] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    f32 want[16];
    matrixLoad(s, start);
    s.changed = 0;
    matrixStackRotateQuaternion(s, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(s.changed, 1u);
    // Each row of `cycle` selects a row of `start`: the result's rows are (4, 5, 6), (7, 8, 10),
    // (1, 2, 3), and the translation row stays (1, 1, 1).
    multiply4(want, cycle, start);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(s.top->m[i], want[i], 1e-6) << "cycle " << i;

    // A half-angle quaternion about one axis is that axis's rotation, sign included.
    const f32 a = 0.7f, h = std::sin(a / 2), w = std::cos(a / 2);
    const f32 axes[3][3] = {{h, 0, 0}, {0, h, 0}, {0, 0, h}};
    for (int axis = 0; axis < 3; ++axis) {
        matrixLoad(s, start);
        matrixRotate(s, axis, std::sin(a), std::cos(a));
        // Copied out because the next load overwrites the top.
        std::memcpy(want, s.top->m, sizeof want);
        matrixLoad(s, start);
        matrixStackRotateQuaternion(s, axes[axis][0], axes[axis][1], axes[axis][2], w);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(s.top->m[i], want[i], 1e-5) << "axis " << axis << " " << i;
    }
}

TEST_F(MatrixStackTest, MultiplyByTheTopItselfSquaresIt) {
    const f32 m[16] = {1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1};
    matrixLoad(s, m);
    // Source and destination are the same memory, so the product must not read elements it has
    // already replaced. Element 13 should be 3 * 2 + 0 = 6; writing row 0 first and reusing it
    // would give 3 * 4 = 12.
    matrixMultiply(s, s.top->m);
    f32 want[16];
    multiply4(want, m, m);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(s.top->m[i], want[i]) << i;
}

TEST_F(MatrixStackTest, PushCopiesAndPopReturnsAndMarksChanged) {
    matrixTranslate(s, 1, 2, 3);
    ASSERT_EQ(matrixPush(s), 0);
    EXPECT_EQ(s.top->m[13], 2.0f);
    // Scales the pushed copy only; the slot below keeps its 1 in element 0, which the pop brings
    // back.
    matrixScale(s, 2, 2, 2);
    s.changed = 0;
    matrixPop(s);
    EXPECT_EQ(s.changed, 1u);
    EXPECT_EQ(s.top->m[0], 1.0f);
}

TEST(MatrixStackStorage, WithoutStorageEveryOperationIsHarmless) {
    // A default-constructed stack has a null top, and a push reports the same -1005 as a full one.
    MatrixStack empty;
    matrixInit(empty);
    EXPECT_EQ(matrixPush(empty), -1005);
    matrixPop(empty);
    matrixTranslate(empty, 1, 1, 1);
    matrixRotate(empty, 0, 1, 0);
    matrixStackRotateQuaternion(empty, 0, 0, 0, 1);
    EXPECT_EQ(empty.top, nullptr);
}

}  // namespace
