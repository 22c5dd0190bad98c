// Vectors against hand-worked cases.
#include <gtest/gtest.h>

#include "math_test_support.h"

namespace {

// Runs the vector functions on inputs small enough to work out by hand and compares the results,
// with a tolerance of 0 where the arithmetic comes out exact. A table of input pairs drives the
// three-component basics. The later tests cover what a table of plain sums would miss: a
// destination that is also a source, lengths and w values near zero, and the direction of
// rotation. The tests share no state, so they can run alone or in any order.
struct Vector3Case {
    Vector3 a, b;
    f32 s;
    Vector3 sum, difference, scaled, cross;
    f32 dot, length_a, squared_length_a, squared_cross;
};
// In the second row the vectors are perpendicular, so the dot product is 0 and the squared cross
// product is the product of the squared lengths, 25 * 4 = 100. In the first, the cross product
// (-3, 6, -3) gives 9 + 36 + 9 = 54.
const Vector3Case kVector3Cases[] = {
    {{1, 2, 3}, {4, 5, 6}, 2, {5, 7, 9}, {-3, -3, -3}, {2, 4, 6}, {-3, 6, -3}, 32, 3.7416575f, 14, 54},
    {{3, 4, 0}, {0, 0, 2}, -1, {3, 4, 2}, {3, 4, -2}, {-3, -4, -0.0f}, {8, -6, 0}, 0, 5, 25, 100},
    {{1, 0, 0}, {0, 1, 0}, 0.5f, {1, 1, 0}, {1, -1, 0}, {0.5f, 0, 0}, {0, 0, 1}, 0, 1, 1, 1},   // x cross y = z
    {{2, 2, 2}, {-1, -1, -1}, 0, {1, 1, 1}, {3, 3, 3}, {0, 0, 0}, {0, 0, 0}, -6, 3.4641016f, 12, 0},  // parallel
};

TEST(MathVector3, HandWorkedCases) {
    for (const Vector3Case& c : kVector3Cases) {
        // One destination serves all four operations, so each result has to be checked before the
        // next call overwrites it.
        Vector3 d;
        wqAddVector3(&d, &c.a, &c.b);
        EXPECT_TRUE(near(d, c.sum, 0)) << c.a << c.b << " sum " << d;
        wqSubtractVector3(&d, &c.a, &c.b);
        EXPECT_TRUE(near(d, c.difference, 0)) << c.a << c.b << " difference " << d;
        wqScaleVector3(&d, &c.a, c.s);
        EXPECT_TRUE(near(d, c.scaled, 0)) << c.a << " scaled " << d;
        // The cross product also returns its destination pointer, which lets callers nest the
        // call.
        EXPECT_EQ(wqComputeVector3CrossProduct(&d, &c.a, &c.b), &d);
        EXPECT_TRUE(near(d, c.cross, 0)) << c.a << c.b << " cross " << d;
        EXPECT_EQ(wqComputeVector3DotProduct(&c.a, &c.b), c.dot);
        // The comparison is exact, so the literals for the square roots of 14 and 12 must be the
        // very floats the function returns.
        EXPECT_EQ(wqGetVector3Length(&c.a), c.length_a);
        EXPECT_EQ(wqGetVector3SquaredLength(&c.a), c.squared_length_a);
        EXPECT_EQ(wqComputeVector3SquaredCrossProduct(&c.a, &c.b), c.squared_cross);
    }
}

// A result written component by component would spoil its own input here. With x already
// overwritten by -3, the cross product's y would come out as 3 * 4 - (-3) * 6 = 30 instead of 6.
TEST(MathVector3, DestinationMayBeASource) {
    Vector3 a{1, 2, 3};
    const Vector3 b{4, 5, 6};
    wqComputeVector3CrossProduct(&a, &a, &b);
    EXPECT_TRUE(near(a, {-3, 6, -3}, 0)) << a;
    Vector3 p{0, 1, 0};
    // The same hazard in a rotation: if the new y, about 0, were stored before z was computed from
    // the old y of 1, z would come out near 0 instead of 1.
    wqRotateVector3AroundX(&p, &p, WQ_MATH_HALF_PI);
    EXPECT_TRUE(near(p, {0, 0, 1}, 1e-6f)) << p;
}

// The rows bracket the cut-off for Vector3: a length of 2e-6 is still scaled to 1, while 1e-7
// gives the zero vector rather than a huge or undefined quotient.
TEST(MathVector, NormaliseGivesUnitLengthOrZero) {
    struct Case { Vector3 a, expected; };
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -2e-6f}, {0, 0, -1}},     // small but above the epsilon
        {{0, 0, 1e-7f}, {0, 0, 0}},       // near zero gives zero
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 d;
        wqNormalizeVector3(&d, &c.a);
        EXPECT_TRUE(near(d, c.expected, 1e-7f)) << c.a << " -> " << d;
    }
    // Both calls work in place. The first vector has length 13; the second lies below the cut-off
    // and must become zero, not stay 1e-7.
    Vector2 v2{-5, 12}, z2{1e-7f, 0};
    wqNormalizeVector2(&v2, &v2);
    wqNormalizeVector2(&z2, &z2);
    EXPECT_FLOAT_EQ(v2.x, -5.0f / 13);
    EXPECT_FLOAT_EQ(v2.y, 12.0f / 13);
    EXPECT_EQ(z2.x, 0.0f);
    // Four ones have length 2, so the halves are exact and need no tolerance. The second vector
    // shows that a length of 5e-7 still counts as zero.
    Vector4 v4{1, 1, 1, 1}, z4{0, 0, 0, 5e-7f};
    wqNormalizeVector4(&v4, &v4);
    wqNormalizeVector4(&z4, &z4);
    EXPECT_TRUE(near(v4, {0.5f, 0.5f, 0.5f, 0.5f}, 0));
    EXPECT_TRUE(near(z4, {0, 0, 0, 0}, 0));
}

TEST(MathVector, TwoAndFourComponentFamilies) {
    const Vector2 a2{1, 2}, b2{3, -4};
    Vector2 d2;
    wqAddVector2(&d2, &a2, &b2);
    EXPECT_EQ(d2.x, 4.0f);
    EXPECT_EQ(d2.y, -2.0f);
    wqSubtractVector2(&d2, &a2, &b2);
    EXPECT_EQ(d2.y, 6.0f);
    wqScaleVector2(&d2, &b2, -2);
    EXPECT_EQ(d2.x, -6.0f);
    EXPECT_EQ(wqComputeVector2DotProduct(&a2, &b2), -5.0f);
    EXPECT_EQ(wqGetVector2Length(&b2), 5.0f);
    EXPECT_EQ(wqGetVector2SquaredLength(&b2), 25.0f);
    wqCopyVector2(&d2, &a2);
    EXPECT_EQ(d2.y, 2.0f);
    wqSetZeroVector2(&d2);
    // The preceding copy left (1, 2) in d2, so a call that wrote nothing would give a sum of 3.
    EXPECT_EQ(d2.x + d2.y, 0.0f);

    const Vector4 a4{1, 2, 3, 4}, b4{2, 0, -1, 0.5f};
    Vector4 d4;
    wqAddVector4(&d4, &a4, &b4);
    EXPECT_TRUE(near(d4, {3, 2, 2, 4.5f}, 0));
    wqSubtractVector4(&d4, &a4, &b4);
    EXPECT_TRUE(near(d4, {-1, 2, 4, 3.5f}, 0));
    wqScaleVector4(&d4, &a4, 0.5f);
    EXPECT_TRUE(near(d4, {0.5f, 1, 1.5f, 2}, 0));
    // 1 * 2 + 2 * 0 + 3 * -1 + 4 * 0.5 = 1.
    EXPECT_EQ(wqComputeVector4DotProduct(&a4, &b4), 1.0f);
    EXPECT_EQ(wqGetVector4SquaredLength(&a4), 30.0f);
    EXPECT_FLOAT_EQ(wqGetVector4Length(&a4), 5.4772256f);
    wqCopyVector4(&d4, &b4);
    EXPECT_TRUE(near(d4, b4, 0));
    wqSetZeroVector4(&d4);
    EXPECT_TRUE(near(d4, {0, 0, 0, 0}, 0));
}

// The cut-off applies to the magnitude of w. A plain "less than epsilon" test would take the row
// with w = -0.5 for a direction, where the right answer is 2 / -0.5 = -4 and so on.
TEST(MathVector, HomogenizeDividesByWUnlessNearZero) {
    struct Case { Vector4 a, expected; };
    const Case cases[] = {
        {{2, 4, 6, 2}, {1, 2, 3, 1}},
        {{2, 4, 6, -0.5f}, {-4, -8, -12, 1}},
        {{2, 4, 6, 1e-7f}, {2, 4, 6, 0}},   // a direction: left as it is, w 0
        {{2, 4, 6, -1e-7f}, {2, 4, 6, 0}},
    };
    for (const Case& c : cases) {
        Vector4 d = c.a;
        // Source and destination are the same, so w must be read for all three divisions before it
        // is replaced by 1.
        wqHomogenizeVector4(&d, &d);
        EXPECT_TRUE(near(d, c.expected, 0)) << c.a << " -> " << d;
    }
}

// The rotations turn a point the same way as the rotation matrices of the same angle.
TEST(MathVector3, RotationsMatchTheRotationMatrices) {
    // The axis number indexes both function tables below, so their order must stay x, y, z.
    struct Case { int axis; Vector3 p, quarter_turn; };
    const Case cases[] = {
        {0, {0, 1, 0}, {0, 0, 1}},   // about x: y toward z
        {1, {0, 0, 1}, {1, 0, 0}},   // about y: z toward x
        {2, {1, 0, 0}, {0, 1, 0}},   // about z: x toward y
    };
    using Rotate = void (*)(Vector3*, const Vector3*, f32);
    using SetRotation = void (*)(Matrix4*, f32);
    const Rotate rotate[] = {wqRotateVector3AroundX, wqRotateVector3AroundY, wqRotateVector3AroundZ};
    const SetRotation set_rotation[] = {wqSetXRotationMatrix4, wqSetYRotationMatrix4, wqSetZRotationMatrix4};
    for (const Case& c : cases) {
        Vector3 d;
        // The quarter turn fixes the direction of rotation by itself; comparing with the matrices
        // alone would pass if both turned the wrong way.
        rotate[c.axis](&d, &c.p, WQ_MATH_HALF_PI);
        EXPECT_TRUE(near(d, c.quarter_turn, 1e-6f)) << "axis " << c.axis << ": " << d;
        for (const f32 angle : {0.3f, -2.0f, 4.0f}) {
            // No component is zero, so a wrong sign on any sine or cosine term shows up in the
            // result.
            const Vector3 p{1.5f, -2.0f, 0.25f};
            Matrix4 m;
            set_rotation[c.axis](&m, angle);
            Vector3 by_matrix;
            rotate[c.axis](&d, &p, angle);
            wqTransformVector3ByMatrix4(&by_matrix, &p, &m);
            EXPECT_TRUE(near(d, by_matrix, 1e-6f)) << "axis " << c.axis << " angle " << angle;
        }
    }
}

}  // namespace
