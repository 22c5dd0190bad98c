// The game's matrix stack: depth limits, copies, the local transforms against explicit matrix
// products, inverses on random matrices and the singular fill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "matrix_transforms.h"

namespace {

// Checks the matrix stack by comparing its top with values worked out by hand or by product, a
// plain 4x4 multiply that does not use the code under test. A matrix is a flat array of 16 with
// element 4 * row + column and the translation in elements 12 to 14, and a point is a row vector
// on the left of the matrix. The stack is state shared by the whole program, so the MatrixStack
// fixture resets it before and after its tests. The vector maths at the end needs no stack.
const f32 kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

// out must not overlap a or b, because it is written while both are still being read.
void product(const f32* a, const f32* b, f32* out) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Summing in double and rounding once keeps the expected value's own error well below
            // the tolerances used here.
            f64 sum = 0;
            for (int k = 0; k < 4; ++k) sum += f64(a[4 * i + k]) * b[4 * k + j];
            out[4 * i + j] = f32(sum);
        }
}

void expect_matrix(const f32* got, const f32* want, f32 tolerance, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " element " << i;
}

struct MatrixStack : ::testing::Test {
    void SetUp() override { matrix_init_stack(32); }
    void TearDown() override { matrix_init_stack(32); }
    // Returned as a vector so that EXPECT_EQ compares all 16 elements, exactly and not within a
    // tolerance.
    static std::vector<f32> top() {
        f32 m[16];
        matrix_get(m);
        return std::vector<f32>(m, m + 16);
    }
};

TEST_F(MatrixStack, ThirtyTwoPushesFitAndPopsStopAtTheBottom) {
    for (int i = 0; i < 32; ++i) ASSERT_EQ(matrix_push(nullptr), 1u) << "push " << i;
    // Makes the top differ from the identity, so a refused push that overwrote it would show.
    matrix_translate(5, 0, 0);
    const auto before = top();
    EXPECT_EQ(matrix_push(nullptr), 0u) << "the 33rd push";
    EXPECT_EQ(top(), before) << "a refused push changes nothing";
    // Popping nothing counts as a success and leaves the depth at 32.
    EXPECT_EQ(matrix_pop(0), 1u);
    EXPECT_EQ(matrix_depth(), 32u);
    EXPECT_EQ(matrix_pop(32), 1u);
    EXPECT_EQ(matrix_pop(1), 0u) << "below the bottom";
    EXPECT_EQ(matrix_depth(), 0u);
    // The translation was made 32 levels up, so the bottom must still be the identity.
    EXPECT_EQ(top(), std::vector<f32>(kIdentity, kIdentity + 16));
}

TEST_F(MatrixStack, PushCopiesTheTopOrTheGivenMatrix) {
    matrix_translate(1, 2, 3);
    const auto below = top();
    ASSERT_EQ(matrix_push(nullptr), 1u);
    EXPECT_EQ(top(), below);
    // Changes only the pushed copy; if the push shared storage with the level below, the last
    // check would find that level scaled.
    matrix_scale(2, 2, 2);
    const f32 given[16] = { 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1 };
    ASSERT_EQ(matrix_push(given), 1u);
    EXPECT_EQ(top(), std::vector<f32>(given, given + 16)) << "starts from the given matrix whatever the top";
    matrix_pop(2);
    EXPECT_EQ(top(), below);
}

TEST_F(MatrixStack, QuarterTurnAboutYMapsXOntoMinusZ) {
    // A whole turn is 65536 units, so 0x4000 = 16384 is a quarter turn.
    matrix_rotate_y(0x4000);
    const f32 want[16] = { 0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1 };
    expect_matrix(top().data(), want, 1e-6f, "rotate_y");
    const f32 x[3] = { 1, 0, 0 };
    f32 out[3];
    matrix_transform_point(x, out);
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 0, 1e-6);
    EXPECT_NEAR(out[2], -1, 1e-6);
}

// Each turn is R x top with the row-vector rotation matrices, on a top that is not the identity.
TEST_F(MatrixStack, TurnsAreLocalProducts) {
    const s32 angle = 5000;
    // Turns angle units into radians: 5000 / 65536 of a turn is about 0.479 radians, or 27.5
    // degrees.
    const f64 r = angle * 6.2831854820251465 / 65536.0;
    const f32 c = f32(std::cos(r)), s = f32(std::sin(r));
    const f32 rx[16] = { 1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1 };
    const f32 ry[16] = { c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1 };
    const f32 rz[16] = { c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    // Neither symmetric nor diagonal, so multiplying on the wrong side or with the opposite sign
    // of the sine gives a different matrix.
    const f32 start[16] = { 1, 2, 0, 0, 0, 1, 3, 0, 2, 0, 1, 0, 4, 5, 6, 1 };
    struct Case { void (*turn)(s32); const f32* r; const char* name; };
    const Case cases[] = { { matrix_rotate_x, rx, "x" }, { matrix_rotate_y, ry, "y" }, { matrix_rotate_z, rz, "z" } };
    for (const Case& t : cases) {
        matrix_set(start);
        t.turn(angle);
        f32 want[16];
        product(t.r, start, want);
        expect_matrix(top().data(), want, 1e-5f, t.name);
    }
    // The axis turn about a non-unit y axis is the y turn.
    matrix_set(start);
    // Length 3 on purpose: the turn matches ry only if the length is divided out.
    const f32 axis[3] = { 0, 3, 0 };
    matrix_rotate_axis(axis, angle);
    f32 want[16];
    product(ry, start, want);
    expect_matrix(top().data(), want, 1e-5f, "axis");
    EXPECT_EQ(axis[1], 3) << "the caller's axis is not normalised";
}

TEST_F(MatrixStack, WholeTurnsWrap) {
    for (s32 angle : { 65536, -65536, 3 * 65536 }) {
        matrix_identity();
        matrix_rotate_z(angle);
        expect_matrix(top().data(), kIdentity, 2e-6f, "whole turn");
    }
}

TEST_F(MatrixStack, TranslateMovesAlongTheScaledAxes) {
    matrix_scale(2, 2, 2);
    // The step is taken in the local axes, which the scale has doubled, so 1 along x ends at 2. A
    // translation applied after the scale in outer space would end at 1.
    matrix_translate(1, 0, 0);
    f32 p[3];
    matrix_get_position(p);
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(MatrixStack, SetThreeByFourKeepsColumnThree) {
    const f32 start[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    matrix_set(start);
    // Four rows of three values; elements 3, 7, 11 and 15 of the matrix have no counterpart here
    // and must keep 4, 8, 12 and 16.
    const f32 in[12] = { -1, -2, -3, -5, -6, -7, -9, -10, -11, -13, -14, -15 };
    matrix_set_3x4(in);
    const f32 want[16] = { -1, -2, -3, 4, -5, -6, -7, 8, -9, -10, -11, 12, -13, -14, -15, 16 };
    EXPECT_EQ(top(), std::vector<f32>(want, want + 16));
    f32 out[12];
    matrix_get_3x4(out);
    EXPECT_EQ(0, std::memcmp(out, in, sizeof in));
    matrix_clear_rotation();
    // Only the upper 3x3 block becomes the identity; the position row and column three stay as
    // they were.
    const f32 cleared[16] = { 1, 0, 0, 4, 0, 1, 0, 8, 0, 0, 1, 12, -13, -14, -15, 16 };
    EXPECT_EQ(top(), std::vector<f32>(cleared, cleared + 16));
}

TEST_F(MatrixStack, MultiplySidesAndVectors) {
    const f32 a[16] = { 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1 };   // scale x, then move x
    const f32 b[16] = { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1 };  // quarter turn, then move z
    f32 want[16];
    matrix_set(b);
    matrix_multiply(a);
    product(a, b, want);
    // Small whole numbers are exact in single precision, so the tolerance can be zero. The two
    // orders differ: the position row is 0, 1, 5 for a x b and 1, 0, 5 for b x a.
    expect_matrix(top().data(), want, 0, "m x top");
    matrix_set(b);
    matrix_multiply_right(a);
    product(b, a, want);
    expect_matrix(top().data(), want, 0, "top x m");
    const f32 p[3] = { 1, 1, 1 };
    f32 out[3];
    matrix_set(b);
    matrix_transform_vector(p, out);
    // With b, x becomes -y = -1 and y becomes x = 1; a point would also gain 5 in z and give 6.
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 1) << "no translation for a vector";
}

TEST_F(MatrixStack, InverseTimesMatrixIsIdentity) {
    // The fixed seed gives the same matrices on each run, so a failure can be repeated.
    std::mt19937 random(17);
    std::uniform_real_distribution<f32> value(-4.0f, 4.0f);
    for (int trial = 0; trial < 200; ++trial) {
        f32 m[16], inverse[16], p[16];
        for (f32& v : m) v = value(random);
        std::memcpy(inverse, m, sizeof m);
        // The inverse is written over its argument, so m keeps the original for the product below.
        const f32 det = matrix_invert(inverse);
        if (std::fabs(det) < 0.5f) continue;   // too near singular for single precision
        EXPECT_NEAR(det, matrix_determinant(m), 1e-3f * std::fabs(det));
        product(m, inverse, p);
        expect_matrix(p, kIdentity, 2e-3f, "A x inverse(A)");
    }
    // The top is inverted when no matrix is given.
    const f32 move[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1 };
    matrix_set(move);
    EXPECT_EQ(matrix_invert(nullptr), 1.0f);
    f32 back[3];
    matrix_get_position(back);
    EXPECT_EQ(back[0], -3);
    EXPECT_EQ(back[2], -5);
}

TEST_F(MatrixStack, SingularInputGivesTheFill) {
    // The zero row makes the determinant exactly 0, and all 16 elements must then hold the fill
    // value.
    f32 m[16] = { 1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3 };   // a zero row
    EXPECT_EQ(matrix_invert(m), 0.0f);
    for (f32 v : m) EXPECT_EQ(v, 3.4e38f);
}

TEST(VectorMaths, NormaliseAndCross) {
    // A 3-4-5 triangle: the length 5 is returned and the vector becomes 3/5, 0, 4/5.
    f32 v[3] = { 3, 0, 4 };
    EXPECT_EQ(math_normalize(v), 5);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
    f32 zero[3] = { 0, 0, 0 };
    EXPECT_EQ(math_normalize(zero), 0) << "a zero vector stays zero, not NaN";
    EXPECT_EQ(zero[0], 0);
    const f32 x[3] = { 1, 0, 0 }, y[3] = { 0, 1, 0 };
    f32 z[3];
    math_cross(x, y, z);
    EXPECT_EQ(z[0], 0);
    EXPECT_EQ(z[1], 0);
    EXPECT_EQ(z[2], 1);
}

} // namespace
