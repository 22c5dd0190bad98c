// Matrices against hand-worked cases: the row-vector convention (translation in row 3,
// A x B applies A first), inversion, and the in-place products.
#include <gtest/gtest.h>

#include <random>

#include "math_test_support.h"

namespace {

// Checks the matrix half of the library by building small matrices, combining them and comparing
// elements or transformed points with known answers. The local helpers return by value what the
// library writes through a pointer, so a case reads as one expression. Where the arithmetic is
// exact, or both sides run the same calculation, the tolerance is 0; elsewhere it leaves room for
// float rounding. In-place calls are checked against the same operation done with a separate
// destination.
Matrix4 translation(f32 x, f32 y, f32 z) {
    Matrix4 m;
    wqSetTranslationMatrix4(&m, x, y, z);
    return m;
}

Matrix4 scaling(f32 x, f32 y, f32 z) {
    Matrix4 m;
    wqSetScalingMatrix4(&m, x, y, z);
    return m;
}

// The axis must be 0, 1 or 2 for x, y or z, since no other value sets the matrix. The angle is in
// radians.
Matrix4 rotation(int axis, f32 angle) {
    Matrix4 m;
    if (axis == 0) wqSetXRotationMatrix4(&m, angle);
    if (axis == 1) wqSetYRotationMatrix4(&m, angle);
    if (axis == 2) wqSetZRotationMatrix4(&m, angle);
    return m;
}

Vector4 transform(const Vector4& v, const Matrix4& m) {
    Vector4 d;
    wqTransformVector4ByMatrix4(&d, &v, &m);
    return d;
}

TEST(MathMatrix, RowVectorsAndFirstFactorAppliesFirst) {
    // T(1, 2, 3) x S(2, 2, 2): the origin moves, then scales.
    EXPECT_TRUE(near(transform({0, 0, 0, 1}, multiply(translation(1, 2, 3), scaling(2, 2, 2))), {2, 4, 6, 1}, 0));
    // Scaling leaves the origin where it is, so only the later move shows: (1, 2, 3) rather than
    // (2, 4, 6).
    EXPECT_TRUE(near(transform({0, 0, 0, 1}, multiply(scaling(2, 2, 2), translation(1, 2, 3))), {1, 2, 3, 1}, 0));
    // A quarter turn about z then a move along x, and the other way round.
    const Matrix4 turn = rotation(2, WQ_MATH_HALF_PI), move = translation(10, 0, 0);
    // The turn takes (1, 0, 0) to (0, 1, 0), and the move then adds 10 to x.
    EXPECT_TRUE(near(transform({1, 0, 0, 1}, multiply(turn, move)), {10, 1, 0, 1}, 1e-6f));
    // The move comes first and gives (11, 0, 0), which the turn carries to (0, 11, 0). The longer
    // arm also multiplies the rounding error of the quarter turn by 11, hence the wider tolerance.
    EXPECT_TRUE(near(transform({1, 0, 0, 1}, multiply(move, turn)), {0, 11, 0, 1}, 1e-5f));
    // Directions (w 0) ignore the translation.
    EXPECT_TRUE(near(transform({1, 2, 3, 0}, translation(7, 8, 9)), {1, 2, 3, 0}, 0));
}

TEST(MathMatrix, ElementLayoutOfTheBuilders) {
    // The expected values use the library's own sine and cosine, so the exact comparison below
    // tests where the terms and signs are placed, not how accurate the functions are.
    const struct { f32 s, c; } t{wqSin(0.5f), wqCos(0.5f)};
    struct Case { Matrix4 built, expected; };
    const Case cases[] = {
        {translation(1, 2, 3), {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}}},
        {scaling(2, 3, 4), {{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}}},
        {rotation(0, 0.5f), {{1, 0, 0, 0, 0, t.c, t.s, 0, 0, -t.s, t.c, 0, 0, 0, 0, 1}}},
        {rotation(1, 0.5f), {{t.c, 0, -t.s, 0, 0, 1, 0, 0, t.s, 0, t.c, 0, 0, 0, 0, 1}}},
        {rotation(2, 0.5f), {{t.c, t.s, 0, 0, -t.s, t.c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(c.built, c.expected, 0)) << c.built;
    Matrix4 m;
    wqSetZeroMatrix4(&m);
    EXPECT_TRUE(near(m, Matrix4{}, 0));
    wqSetIdentityMatrix4(&m);
    EXPECT_TRUE(near(m, scaling(1, 1, 1), 0));
}

TEST(MathMatrix, ElementWiseTransposeAndAliasing) {
    Matrix4 a, b;
    // Small whole numbers are exact in a float, so equality can be tested directly. Element 5
    // holds 5 in a and 11 in b, which gives the sum 16 and the difference -6.
    for (int i = 0; i < 16; ++i) {
        a.m[i] = static_cast<f32>(i);
        b.m[i] = static_cast<f32>(2 * i + 1);
    }
    Matrix4 d;
    wqAddMatrix4(&d, &a, &b);
    EXPECT_EQ(d.m[5], 16.0f);
    wqSubtractMatrix4(&d, &a, &b);
    EXPECT_EQ(d.m[5], -6.0f);
    wqMultiplyMatrix4ByScalar(&d, &a, -0.5f);
    EXPECT_EQ(d.m[15], -7.5f);
    wqCopyMatrix4(&d, &a);
    // Source and destination are the same matrix, so each pair has to be swapped without losing a
    // value. Elements 1 and 4 trade places, and element 14 (row 3, column 2) receives the 11 from
    // row 2, column 3.
    wqTransposeMatrix4(&d, &d);
    EXPECT_EQ(d.m[1], 4.0f);
    EXPECT_EQ(d.m[4], 1.0f);
    EXPECT_EQ(d.m[14], 11.0f);
    // The product reads both sources before it writes.
    const Matrix4 expected = multiply(a, b);
    // The destination overlaps the left factor, then the right one, and further down both at once.
    // Writing an element early would corrupt the terms that later elements still need.
    Matrix4 left = a, right = b;
    wqMultiplyMatrix4(&left, &left, &b);
    wqMultiplyMatrix4(&right, &a, &right);
    EXPECT_TRUE(near(left, expected, 0));
    EXPECT_TRUE(near(right, expected, 0));
    Matrix4 square = a;
    wqMultiplyMatrix4(&square, &square, &square);
    EXPECT_TRUE(near(square, multiply(a, a), 0));
}

TEST(MathMatrix, InvertHandWorkedCases) {
    // The call returns the determinant and writes the inverse, so each case lists both. The last
    // one combines a row swap with scaling: 2 x 3 x 1 with the sign flipped gives -6, and the 3
    // comes back as 1/3 in the transposed position.
    struct Case { Matrix4 a, inverse; f32 determinant; };
    const Case cases[] = {
        {scaling(2, 4, 8), scaling(0.5f, 0.25f, 0.125f), 64},
        {translation(1, -2, 3), translation(-1, 2, -3), 1},
        // Rows 0 and 1 swapped: one pivot swap, so the sign flips.
        {{{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, -1},
        {{{2, 0, 0, 0, 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
         {{0.5f, 0, 0, 0, 0, 0, 1, 0, 0, 1.0f / 3, 0, 0, 0, 0, 0, 1}}, -6},
    };
    for (const Case& c : cases) {
        Matrix4 d;
        EXPECT_FLOAT_EQ(wqInvertMatrix4(&d, &c.a), c.determinant) << c.a;
        EXPECT_TRUE(near(d, c.inverse, 1e-7f)) << d;
    }
}

TEST(MathMatrix, InvertOfASingularMatrixReturnsZeroAndLeavesTheDestination) {
    Matrix4 zero_column = translation(1, 2, 3);
    // Clears column 1 in each row, which makes the determinant exactly zero whatever the other
    // elements are.
    for (int r = 0; r < 4; ++r) zero_column.m[4 * r + 1] = 0;
    Matrix4 tiny = scaling(1, 1, 5e-7f);  // a pivot below the epsilon
    for (const Matrix4& a : {zero_column, tiny, Matrix4{}}) {
        // The destination starts with a recognisable value, so any write made before the singular
        // case is detected would show up.
        Matrix4 d = scaling(7, 7, 7);
        EXPECT_EQ(wqInvertMatrix4(&d, &a), 0.0f) << a;
        EXPECT_TRUE(near(d, scaling(7, 7, 7), 0)) << d;
    }
}

// Seeded random matrices, kept away from singular by a heavier diagonal: the inverse
// times the matrix is the identity on both sides, in place too.
TEST(MathMatrix, InverseTimesMatrixIsTheIdentity) {
    std::mt19937 rng(2102);
    std::uniform_real_distribution<f32> element(-1.0f, 1.0f);
    for (int n = 0; n < 500; ++n) {
        Matrix4 a;
        // Indices 0, 5, 10 and 15 are the diagonal. Those elements fall between 1.5 and 3.5, the
        // others between -1 and 1.
        for (int i = 0; i < 16; ++i) a.m[i] = element(rng) + (i % 5 == 0 ? 2.5f : 0.0f);
        Matrix4 inverse;
        const f32 determinant = wqInvertMatrix4(&inverse, &a);
        // Stops here on zero, because the destination is then left unwritten and the products
        // below would read an unset matrix.
        ASSERT_NE(determinant, 0.0f);
        EXPECT_TRUE(near(multiply(inverse, a), identityMatrix(), 2e-6f)) << a;
        EXPECT_TRUE(near(multiply(a, inverse), identityMatrix(), 2e-6f)) << a;
        Matrix4 in_place = a;
        wqInvertMatrix4(&in_place, &in_place);
        EXPECT_TRUE(near(in_place, inverse, 0));
    }
    // A rigid motion: its inverse undoes it exactly enough to read back the point.
    Matrix4 pose;
    // A rotation followed by a translation keeps volume, so the determinant should be 1 up to
    // rounding.
    wqSetXYZRotationMatrix4(&pose, 0.3f, -1.1f, 2.0f);
    wqMultiplyTranslationMatrix4(&pose, 5, -6, 7);
    Matrix4 back;
    EXPECT_NEAR(wqInvertMatrix4(&back, &pose), 1.0f, 1e-6f);
    const Vector4 p{1, 2, 3, 1};
    EXPECT_TRUE(near(transform(transform(p, pose), back), p, 1e-5f));
}

TEST(MathMatrix, InPlaceProductsMatchTheFullProducts) {
    Matrix4 base;
    // The elements run from -1.5 to 2.25 in steps of 0.25, so the last column is not 0, 0, 0, 1. A
    // product that took a shortcut valid only for affine matrices would therefore differ from the
    // full one.
    for (int i = 0; i < 16; ++i) base.m[i] = 0.25f * static_cast<f32>(i) - 1.5f;
    const f32 angle = 0.7f;
    Matrix4 m = base;
    wqMultiplyTranslationMatrix4(&m, 1, -2, 3);
    EXPECT_TRUE(near(m, multiply(base, translation(1, -2, 3)), 1e-6f)) << "m x T";
    m = base;
    // Scaling is applied on the left, unlike the translation and the turns, so it scales rows 0 to
    // 2 and not columns. Each result is a single multiplication, which allows the exact
    // comparison.
    wqMultiplyScalingMatrix4(&m, 2, -3, 0.5f);
    EXPECT_TRUE(near(m, multiply(scaling(2, -3, 0.5f), base), 0)) << "S x m";
    using Turn = void (*)(Matrix4*, f32);
    // The order must follow the axis numbers that rotation() takes, since one index selects from
    // both.
    const Turn turns[] = {wqMultiplyXRotationMatrix4, wqMultiplyYRotationMatrix4, wqMultiplyZRotationMatrix4};
    for (int axis = 0; axis < 3; ++axis) {
        m = base;
        turns[axis](&m, angle);
        EXPECT_TRUE(near(m, multiply(base, rotation(axis, angle)), 1e-6f)) << "m x R, axis " << axis;
    }
}

TEST(MathMatrix, EulerAndAxisRotations) {
    // Each triple lists the x, y and z angles, whichever order the turns are applied in. With x at
    // a quarter turn, the middle turn of the ZXY order lines up the other two axes.
    const f32 angles[][3] = {{0.3f, -1.1f, 2.0f}, {WQ_MATH_HALF_PI, 0.2f, -0.4f}, {-3.0f, 0.0f, 1.0f}};
    for (const auto& a : angles) {
        Matrix4 xyz, zxy;
        wqSetXYZRotationMatrix4(&xyz, a[0], a[1], a[2]);
        wqSetZXYRotationMatrix4(&zxy, a[0], a[1], a[2]);
        EXPECT_TRUE(near(xyz, multiply(multiply(rotation(0, a[0]), rotation(1, a[1])), rotation(2, a[2])), 1e-6f));
        EXPECT_TRUE(near(zxy, multiply(multiply(rotation(2, a[2]), rotation(0, a[0])), rotation(1, a[1])), 1e-6f));
    }
    // None of these axes has unit length, so the call has to normalise them. The negative y axis
    // reverses the turn, which is why its sign is -1.
    const Vector3 axes[] = {{3, 0, 0}, {0, -2, 0}, {0, 0, 0.5f}};
    const f32 signs[] = {1, -1, 1};
    for (int i = 0; i < 3; ++i) {
        Matrix4 m;
        wqSetAxisRotationMatrix4(&m, &axes[i], 0.9f);
        EXPECT_TRUE(near(m, rotation(i, signs[i] * 0.9f), 1e-6f)) << "axis " << i << ": " << m;
    }
    // A near-zero axis is the zero vector: only the cosine stays on the diagonal.
    const Vector3 none{0, 1e-7f, 0};
    Matrix4 m;
    wqSetAxisRotationMatrix4(&m, &none, 0.5f);
    const f32 c = wqCos(0.5f);
    EXPECT_TRUE(near(m, scaling(c, c, c), 0)) << m;
}

TEST(MathMatrix, VectorTransforms) {
    Matrix4 m = scaling(2, 3, 4);
    wqMultiplyTranslationMatrix4(&m, 10, 20, 30);
    const Vector3 v{1, 1, 1};
    Vector3 d3;
    wqTransformVector3ByMatrix4(&d3, &v, &m);
    EXPECT_TRUE(near(d3, {2, 3, 4}, 0)) << "a direction takes no translation";
    wqTransformPositionVector3ByMatrix4(&d3, &v, &m);
    EXPECT_TRUE(near(d3, {12, 23, 34}, 0));
    Vector4 d4;
    // The given w weights the translation: x is 2 + 0.5 x 10 = 7, and y and z follow as 13 and 19.
    // The w itself passes through.
    wqTransformVector3ToVector4ByMatrix4(&d4, &v, 0.5f, &m);
    EXPECT_TRUE(near(d4, {7, 13, 19, 0.5f}, 0));

    // A projection: the position is divided by w, and a w near zero gives the origin.
    Matrix4 projection = identityMatrix();
    projection.m[11] = 1;  // w' = z
    projection.m[15] = 0;
    const Vector3 far_point{4, 6, 2}, on_eye_plane{4, 6, 1e-7f};
    // Here w' is 2, so (4, 6, 2) becomes (2, 3, 1). For the second point w' is 1e-7, and the guard
    // replaces the division.
    wqTransformPositionVector3ByMatrix4(&d3, &far_point, &projection);
    EXPECT_TRUE(near(d3, {2, 3, 1}, 0));
    wqTransformPositionVector3ByMatrix4(&d3, &on_eye_plane, &projection);
    EXPECT_TRUE(near(d3, {0, 0, 0}, 0));
    Vector3 alias = far_point;
    wqTransformPositionVector3ByMatrix4(&alias, &alias, &projection);
    EXPECT_TRUE(near(alias, {2, 3, 1}, 0));
}

}  // namespace
