// Quaternions: the Hamilton product, the matrix they stand for, the Euler quaternions,
// inversion and spherical interpolation.
#include <gtest/gtest.h>

#include <random>

#include "math_test_support.h"

namespace {

// Checks quaternion arithmetic against known products and against the matrix functions, which
// serve as the reference for rotations. Euler angles or an axis give a quaternion, the quaternion
// is converted to a matrix, and that matrix is compared with one built directly or applied to a
// point. Interpolation is compared with turns about z, where the halfway rotation is known.
// Components are stored x, y, z, w, so the identity is {0, 0, 0, 1}.
Quaternion product(const Quaternion& a, const Quaternion& b) {
    Quaternion d;
    wqMultiplyQuaternion(&d, &a, &b);
    return d;
}

Matrix4 matrixOf(const Quaternion& q) {
    Matrix4 m;
    wqConvertQuaternionToMatrix4(&m, &q);
    return m;
}

// Building from Euler angles gives unit length up to rounding, which the callers rely on when they
// use the conjugate as the inverse. The caller's generator advances, so successive calls give
// different rotations.
Quaternion randomUnit(std::mt19937& rng) {
    std::uniform_real_distribution<f32> angle(-3.0f, 3.0f);
    Quaternion q;
    wqSetXYZRotationQuaternion(&q, angle(rng), angle(rng), angle(rng));
    return q;
}

TEST(MathQuaternion, HamiltonProductOfTheUnits) {
    const Quaternion i{1, 0, 0, 0}, j{0, 1, 0, 0}, k{0, 0, 1, 0}, one{0, 0, 0, 1};
    struct Case { Quaternion a, b, expected; };
    // Swapping i and j flips the sign, which pins down the factor order. In the last case w is 4 x
    // 8 - 5 - 12 - 21 = -6 and x is 4 x 5 + 1 x 8 + 2 x 7 - 3 x 6 = 24.
    const Case cases[] = {
        {i, j, k}, {j, k, i}, {k, i, j},
        {j, i, {0, 0, -1, 0}},
        {i, i, {0, 0, 0, -1}},
        {one, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {24, 48, 48, -6}},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(product(c.a, c.b), c.expected, 0)) << c.a << c.b;
    Quaternion alias{1, 2, 3, 4};
    wqMultiplyQuaternion(&alias, &alias, &alias);
    // Squaring gives twice w times the vector part, (8, 16, 24), and w is 16 - 14 = 2. Any
    // component written too early would spoil the rest.
    EXPECT_TRUE(near(alias, {8, 16, 24, 2}, 0)) << alias;
}

// matrix(a.b) = matrix(b) x matrix(a): b turns first.
TEST(MathQuaternion, ProductComposesTheMatrices) {
    std::mt19937 rng(2102);
    for (int n = 0; n < 100; ++n) {
        const Quaternion a = randomUnit(rng), b = randomUnit(rng);
        // The order reverses because (a.b).p.(a.b)* equals a.(b.p.b*).a*, while with row vectors
        // the matrix applied first stands on the left.
        EXPECT_TRUE(near(matrixOf(product(a, b)), multiply(matrixOf(b), matrixOf(a)), 2e-6f));
    }
}

// A point turned by the matrix equals q.(p, 0).q* turned back by the conjugate, and the
// inverse quaternion's matrix undoes the matrix.
TEST(MathQuaternion, ToMatrixAndBack) {
    std::mt19937 rng(7);
    for (int n = 0; n < 100; ++n) {
        const Quaternion q = randomUnit(rng);
        const Vector3 p{1.5f, -0.5f, 2.0f};
        Vector3 by_matrix;
        const Matrix4 m = matrixOf(q);
        wqTransformVector3ByMatrix4(&by_matrix, &p, &m);
        Quaternion conjugate;
        wqConjugateQuaternion(&conjugate, &q);
        // The point travels as a quaternion with w 0. Its turned position is in x, y and z, so w
        // is left out of the comparison.
        const Quaternion turned = product(product(q, {p.x, p.y, p.z, 0}), conjugate);
        EXPECT_TRUE(near(by_matrix, {turned.x, turned.y, turned.z}, 2e-6f)) << q;

        Quaternion inverse;
        wqInvertQuaternion(&inverse, &q);
        EXPECT_TRUE(near(multiply(m, matrixOf(inverse)), identityMatrix(), 2e-6f)) << q;
        Vector3 back;
        const Matrix4 undo = matrixOf(inverse);
        wqTransformVector3ByMatrix4(&back, &by_matrix, &undo);
        // The point has been through two transforms by now, so the tolerance is twice that of a
        // single one.
        EXPECT_TRUE(near(back, p, 4e-6f)) << q;
    }
}

TEST(MathQuaternion, EulerQuaternionsMatchTheEulerMatrices) {
    const f32 angles[][3] = {{0.3f, -1.1f, 2.0f}, {WQ_MATH_HALF_PI, 0.2f, -0.4f}, {-3.0f, 0.0f, 1.0f}, {0, 0, 0}};
    for (const auto& a : angles) {
        Quaternion q;
        Matrix4 expected;
        wqSetXYZRotationQuaternion(&q, a[0], a[1], a[2]);
        wqSetXYZRotationMatrix4(&expected, a[0], a[1], a[2]);
        EXPECT_TRUE(near(matrixOf(q), expected, 1e-6f)) << "XYZ " << a[0] << " " << a[1] << " " << a[2];
        wqSetZXYRotationQuaternion(&q, a[0], a[1], a[2]);
        wqSetZXYRotationMatrix4(&expected, a[0], a[1], a[2]);
        EXPECT_TRUE(near(matrixOf(q), expected, 1e-6f)) << "ZXY " << a[0] << " " << a[1] << " " << a[2];
    }
    const Vector3 axis{0, 0, 4};
    Quaternion q;
    wqSetAxisRotationQuaternion(&q, &axis, 1.2f);
    Matrix4 expected;
    wqSetZRotationMatrix4(&expected, 1.2f);
    EXPECT_TRUE(near(matrixOf(q), expected, 1e-6f));
    // A quaternion holds half the angle, so a turn of 1.2 shows as the sine and cosine of 0.6. The
    // axis length of 4 must not appear in the result.
    EXPECT_TRUE(near(q, {0, 0, wqSin(0.6f), wqCos(0.6f)}, 0));
}

TEST(MathQuaternion, InvertNormaliseAndTheVector4Family) {
    const Quaternion q{1, 2, 3, 4};  // squared length 30
    Quaternion d;
    wqInvertQuaternion(&d, &q);
    // The inverse is the conjugate divided by the squared length, so the vector part changes sign
    // and every component is divided by 30.
    EXPECT_TRUE(near(d, {-1.0f / 30, -2.0f / 30, -3.0f / 30, 4.0f / 30}, 1e-8f)) << d;
    EXPECT_TRUE(near(product(q, d), {0, 0, 0, 1}, 1e-6f));
    const Quaternion tiny{0, 0, 0, 5e-4f};  // squared length below the epsilon
    wqInvertQuaternion(&d, &tiny);
    EXPECT_TRUE(near(d, {0, 0, 0, 0}, 0));
    wqNormalizeQuaternion(&d, &q);
    EXPECT_FLOAT_EQ(wqGetQuaternionLength(&d), 1.0f);
    // Normalising tests the length, 5e-4, while inversion tests its square, 2.5e-7. The same
    // quaternion therefore normalises to the identity but inverts to zero.
    wqNormalizeQuaternion(&d, &tiny);
    EXPECT_TRUE(near(d, {0.0f, 0.0f, 0.0f, 1.0f}, 0)) << "5e-4 is above the epsilon";
    const Quaternion below{0, 0, 0, 5e-7f};
    wqNormalizeQuaternion(&d, &below);
    EXPECT_TRUE(near(d, {0, 0, 0, 0}, 0));
    EXPECT_EQ(wqGetQuaternionSquaredLength(&q), 30.0f);
    wqAddQuaternion(&d, &q, &q);
    EXPECT_TRUE(near(d, {2, 4, 6, 8}, 0));
    // The destination is also the first source: 2q - q must give back q exactly.
    wqSubtractQuaternion(&d, &d, &q);
    EXPECT_TRUE(near(d, q, 0));
    wqSetIdentityQuaternion(&d);
    EXPECT_TRUE(near(d, {0, 0, 0, 1}, 0));
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, f32 t) {
    Quaternion d;
    wqInterpolateQuaternion(&d, &a, &b, t);
    return d;
}

Quaternion aboutZ(f32 angle) {
    const Vector3 z{0, 0, 1};
    Quaternion q;
    wqSetAxisRotationQuaternion(&q, &z, angle);
    return q;
}

TEST(MathQuaternion, SlerpEndPointsAndMidpoint) {
    const Quaternion a = aboutZ(0.0f), b = aboutZ(WQ_MATH_HALF_PI);
    EXPECT_TRUE(near(slerp(a, b, 0), a, 0));
    EXPECT_TRUE(near(slerp(a, b, 1), b, 0));
    // Halfway through a quarter turn is an eighth of a turn about the same axis.
    EXPECT_TRUE(near(slerp(a, b, 0.5f), aboutZ(WQ_MATH_HALF_PI / 2), 1e-6f)) << slerp(a, b, 0.5f);
    EXPECT_TRUE(near(slerp(a, b, 0.25f), aboutZ(WQ_MATH_HALF_PI / 4), 1e-6f));
    // Opposite signs: the shorter way, ending on -b.
    const Quaternion minus_b{-b.x, -b.y, -b.z, -b.w};
    // Both b and -b stand for the same rotation. The dot product of a and -b is about -0.71, so
    // the target is negated and the path ends on b itself.
    EXPECT_TRUE(near(slerp(a, minus_b, 1), b, 0));
    EXPECT_TRUE(near(slerp(a, minus_b, 0.5f), aboutZ(WQ_MATH_HALF_PI / 2), 1e-6f));
    // Within the epsilon of each other: a straight blend.
    const Quaternion c{0, 0, 1e-4f, 1};
    const Quaternion mid = slerp(a, c, 0.5f);
    EXPECT_TRUE(near(mid, {0, 0, 0.5e-4f, 1}, 0)) << mid;
    // The result keeps unit length along a wide arc.
    const Quaternion e = aboutZ(3.0f);
    for (const f32 t : {0.1f, 0.4f, 0.9f}) {
        const Quaternion q = slerp(a, e, t);
        EXPECT_NEAR(wqGetQuaternionLength(&q), 1.0f, 1e-6f) << t;
    }
}

}  // namespace
