// Angle maths: the direction and matrix conversions as round trips through the matrix stack,
// the Part's edge values, and the easing helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "angle_math.h"
#include "matrix_transforms.h"

namespace {

// Checks the angle conversions mostly by undoing them: a direction becomes two angles, the angles
// become turns on the matrix stack, and the turned axis must land on the direction again; matrices
// go the other way, from known turns back to angles. Angles are whole numbers with 0x10000 to a
// full turn, so angle_gap compares them modulo a turn. The Angles tests share one matrix stack,
// set up again before each test, and load the identity before turning because turns accumulate on
// the top. The helper tests at the end need no stack.
constexpr s32 kQuarter = 0x4000;

// |a - b| as angles, the short way round.
s32 angle_gap(s32 a, s32 b) { return std::abs(static_cast<s16>(static_cast<u16>(a - b))); }

// Reads the current top of the stack, so the result depends on the turns made since the last
// matrix_identity.
void image_of(const f32* axis, f32* out) { matrix_transform_vector(axis, out); }

struct Angles : ::testing::Test {
    void SetUp() override { matrix_init_stack(32); }
};

TEST_F(Angles, ZeroVectorGivesZeroFromEveryDirectionFunction) {
    using fn = void (*)(f32, f32, f32, s32*, s32*);
    const fn functions[] = { math_vector_to_angles_yx, math_vector_to_angles_yz, math_vector_to_angles_zy,
                             math_vector_to_angles_xz, math_vector_to_angles_zx };
    for (fn f : functions) {
        // 99 is no valid answer here, so a function that returned early without writing its
        // outputs would fail.
        s32 a = 99, b = 99;
        f(0, 0, 0, &a, &b);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
    }
}

TEST_F(Angles, StraightUpAndDown) {
    s32 x = 0, y = 0;
    math_vector_to_angles_yx(0, 1, 0, &x, &y);
    EXPECT_EQ(y, 0);
    // A positive x turn tips the z axis downwards, hence the minus sign for straight up.
    EXPECT_LE(angle_gap(x, -kQuarter), 1);
    math_vector_to_angles_yx(0, -1, 0, &x, &y);
    EXPECT_LE(angle_gap(x, kQuarter), 1);
}

// Each direction function's angles, applied in its order on the identity, carry its local axis
// onto the direction.
TEST_F(Angles, DirectionToAnglesToMatrixRoundTrips) {
    // The turn issued second acts on the axis first. For "yx" the x turn tilts the z axis up or
    // down, then the y turn swings it to its heading, so issuing the two the other way round would
    // miss the direction.
    struct Order {
        void (*to_angles)(f32, f32, f32, s32*, s32*);
        void (*first)(s32);
        void (*second)(s32);
        bool swapped;        // the function's outputs are (second turn, first turn)
        f32 axis[3];
        const char* name;
    };
    const Order orders[] = {
        { math_vector_to_angles_yx, matrix_rotate_y, matrix_rotate_x, true, { 0, 0, 1 }, "yx" },
        { math_vector_to_angles_yz, matrix_rotate_y, matrix_rotate_z, false, { 1, 0, 0 }, "yz" },
        { math_vector_to_angles_zy, matrix_rotate_z, matrix_rotate_y, true, { 1, 0, 0 }, "zy" },
        { math_vector_to_angles_xz, matrix_rotate_x, matrix_rotate_z, false, { 0, 1, 0 }, "xz" },
        { math_vector_to_angles_zx, matrix_rotate_z, matrix_rotate_x, true, { 0, 1, 0 }, "zx" },
    };
    // Among them directions whose first angle is a quarter turn, where only the sine divides.
    const f32 directions[][3] = { { 1, 2, 3 },  { -3, 0.5f, 1 }, { 0.2f, -1, -4 }, { 5, 1, -0.5f },
                                  { -1, -1, -1 }, { 2, 1, 0 },   { 0, 2, 1 },      { 1, 0, 2 } };
    for (const Order& o : orders)
        for (const auto& d : directions) {
            s32 a = 0, b = 0;
            o.to_angles(d[0], d[1], d[2], &a, &b);
            const s32 first = o.swapped ? b : a, second = o.swapped ? a : b;
            matrix_identity();
            o.first(first);
            o.second(second);
            f32 got[3];
            image_of(o.axis, got);
            const f32 length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // The turned axis has length 1, so it is compared with the normalised direction. One
            // angle unit is about 0.0001 radians, which leaves 2e-3 ample room for rounding.
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], d[i] / length, 2e-3) << o.name << " component " << i;
        }
}

TEST_F(Angles, MatrixToAnglesRecoversTheTurns) {
    struct Case { s32 x, y, z; };
    // The x values stay within a quarter turn (0x4000 is 16384) because the middle turn of three
    // is only recovered uniquely in that range; the outer turns may be larger, such as -30000.
    const Case cases[] = { { 1000, 2000, 3000 }, { -8000, 20000, -12000 }, { 15000, -30000, 100 }, { 0, 0, 0 } };
    for (const Case& c : cases) {
        matrix_identity();
        // The offset must neither disturb the angles nor be lost: it is read back after the
        // conversion.
        matrix_translate(4, 5, 6);
        matrix_rotate_y(c.y);
        matrix_rotate_x(c.x);
        matrix_rotate_z(c.z);
        s32 x = 0, y = 0, z = 0;
        const u32 depth = matrix_depth();
        math_matrix_to_angles_yxz(&x, &y, &z);
        EXPECT_EQ(matrix_depth(), depth);
        EXPECT_LE(angle_gap(x, c.x), 2) << c.x;
        EXPECT_LE(angle_gap(y, c.y), 2) << c.y;
        EXPECT_LE(angle_gap(z, c.z), 2) << c.z;
        f32 p[3];
        matrix_get_position(p);
        EXPECT_EQ(p[0], 4) << "the top is left as it was";

        matrix_identity();
        matrix_rotate_z(c.z);
        matrix_rotate_y(c.x);   // |y| below a quarter turn for this order
        matrix_rotate_x(c.y);
        math_matrix_to_angles_zyx(&x, &y, &z);
        // The expected values are crossed because c.y was fed to the x turn and c.x to the middle
        // one.
        EXPECT_LE(angle_gap(x, c.y), 2);
        EXPECT_LE(angle_gap(y, c.x), 2);
        EXPECT_LE(angle_gap(z, c.z), 2);

        matrix_identity();
        matrix_rotate_x(c.y);
        matrix_rotate_z(c.x);   // |z| below a quarter turn for this order
        matrix_rotate_y(c.z);
        math_matrix_to_angles_xzy(&x, &y, &z);
        EXPECT_LE(angle_gap(x, c.y), 2);
        EXPECT_LE(angle_gap(z, c.x), 2);
        EXPECT_LE(angle_gap(y, c.z), 2);
    }
}

TEST_F(Angles, NearPairChoosesBetweenTheTwoWays) {
    // x angle -0x3000 (the plain pair never leaves a quarter turn of level).
    const f64 r = -0x3000 * 6.2831854820251465 / 65536.0;
    // -0x3000 is -67.5 degrees, so d is about (0, 0.92, 0.38), steeply upwards.
    const f32 d[3] = { 0, f32(-std::sin(r)), f32(std::cos(r)) };
    s32 plain_x = 0, plain_y = 0, near_y = 0, near_x = 0;
    math_vector_to_angles_yx(d[0], d[1], d[2], &plain_x, &plain_y);
    ASSERT_LE(angle_gap(plain_x, -0x3000), 1);
    // This function writes y before x, the reverse of the plain one.
    math_vector_to_angles_yx_near(d[0], d[1], d[2], 0, &near_y, &near_x);
    EXPECT_EQ(near_x, plain_x) << "within a quarter turn of the reference: the plain pair";
    EXPECT_EQ(near_y, plain_y);
    // Seen from a reference near a half turn the same direction is reached over the vertical.
    math_vector_to_angles_yx_near(d[0], d[1], d[2], 0x8000, &near_y, &near_x);
    // With plain_x near -0x3000 this is about 0xB000, more than a signed 16-bit angle holds.
    EXPECT_EQ(near_x, 0x8000 - plain_x) << "not reduced to 16 bits";
    EXPECT_EQ(near_y, plain_y + 0x8000);
    matrix_identity();
    matrix_rotate_y(near_y);
    matrix_rotate_x(near_x);
    const f32 z[3] = { 0, 0, 1 };
    f32 got[3];
    image_of(z, got);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], d[i], 2e-3) << "the same direction, component " << i;
}

TEST(AngleHelpers, BetweenVectors) {
    EXPECT_EQ(math_angle_between_vectors(1, 0, 0, 2, 0, 0), 0);
    EXPECT_LE(angle_gap(math_angle_between_vectors(1, 0, 0, 0, 3, 0), 0x4000), 1);
    // Opposite vectors: the radicand rounds below zero and must not turn the result into 0.
    const f32 a[3] = { -0.497868061f, 2.983109f, 1.3219471f }, k = -0.699999988f;
    const s32 opposite = math_angle_between_vectors(a[0], a[1], a[2], a[0] * k, a[1] * k, a[2] * k);
    EXPECT_GE(std::abs(opposite), 0x7FFF) << "a half turn (+-0x8000 as a signed 16-bit angle)";
    // At 45 degrees the squared cosine is 0.5; the sign lost by squaring is put back from the
    // cosine, negative in the second case.
    EXPECT_FLOAT_EQ(math_signed_cos2_between(1, 1, 0, 1, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(math_signed_cos2_between(-1, 1, 0, 1, 0, 0), -0.5f);
}

TEST(AngleHelpers, EasingSteps) {
    EXPECT_EQ(math_lerp_steps(0, 16, 1, 15), 1.0f);
    EXPECT_EQ(math_lerp_steps_split(0, 16, 1, 15), 1.0f);
    // The step is the distance times the third argument over the sum of the last two: 3 + 6 * 2 /
    // 3 = 7.
    EXPECT_EQ(math_lerp_steps(3, 9, 2, 1), 7.0f);
    // The difference -0xE000 wraps to 0x2000 in 16 bits; half of it added to 0x7000 gives 0x8000.
    EXPECT_EQ(math_lerp_angle_steps(0x7000, -0x7000, 1, 1), 0x8000) << "the short way, not reduced";
    EXPECT_EQ(math_lerp_angle_steps(0, 0x8000, 1, 1), -0x4000) << "a half turn goes the negative way";
    EXPECT_EQ(math_lerp_angle_steps(100, 300, 1, 3), 150);
    EXPECT_EQ(math_max3(1, 3, 2), 3.0f);
    EXPECT_EQ(math_max3(1, 2, 3), 3.0f);
    EXPECT_EQ(math_max3(4, 2, 3), 4.0f);
}

TEST(AngleHelpers, RadiansConvertByTruncation) {
    EXPECT_EQ(angle_from_radians(0.0f), 0);
    // About -0.52 of a unit, which rounding to nearest would make -1; the next value is about
    // -1.04 units.
    EXPECT_EQ(angle_from_radians(-0.00005f), 0) << "toward zero";
    EXPECT_EQ(angle_from_radians(-0.0001f), -1);
    // One and a half turns is about 98304 units: the low 16 bits are kept, not clamped.
    EXPECT_EQ(angle_from_radians(3.0f * 3.14159265f), static_cast<s16>(static_cast<u16>(s32(3.0f * 3.14159265f * 65536.0 / 6.2831854820251465))));
    // Converting a NaN to an integer is undefined in C++, so it needs an answer of its own.
    EXPECT_EQ(angle_from_radians(std::nanf("")), 0);
}

} // namespace
