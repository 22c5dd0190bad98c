// Scalars and trigonometry. The expected bits below are the exact values rounded to the
// nearest float, worked out once with 300-bit arithmetic; every build must give them,
// which is what makes results independent of the target.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math_test_support.h"

namespace {

struct TrigCase { u32 angle, sine, cosine, tangent; };
const TrigCase kTrigCases[] = {
    {0x3F000000u, 0x3EF57744u, 0x3F60A940u, 0x3F0BDA7Bu},  // 0.5
    {0xBF400000u, 0xBF2E7FE1u, 0x3F3B4FF6u, 0xBF6E7D1Bu},  // -0.75
    {0x3F800000u, 0x3F576AA4u, 0x3F0A5140u, 0x3FC75923u},  // 1
    {0x3FC90FDBu, 0x3F800000u, 0xB33BBD2Eu, 0xCBAE8A4Au},  // pi/2 as a float
    {0x40490FDBu, 0xB3BBBD2Eu, 0xBF800000u, 0x33BBBD2Eu},  // pi as a float
    {0xC0490FDBu, 0x33BBBD2Eu, 0xBF800000u, 0xB3BBBD2Eu},  // -pi
    {0x40000000u, 0x3F68C7B7u, 0xBED51133u, 0xC00BD7B1u},  // 2
    {0x41200000u, 0xBF0B44F8u, 0xBF56CD64u, 0x3F25FAFAu},  // 10
    {0xC2C88000u, 0x3E8DF805u, 0x3F75F639u, 0x3E93C34Au},  // -100.25
    {0x3A83126Fu, 0x3A83126Eu, 0x3F7FFFF8u, 0x3A831272u},  // 0.001
    {0x4640E6B6u, 0xBF344B08u, 0x3F35BE20u, 0xBF7DF549u},  // 12345.678
    {0x49742400u, 0xBEB33259u, 0x3F6FCEFDu, 0xBEBF4BB4u},  // 1e6
    {0xCBE4E1C0u, 0xBF76D13Eu, 0xBE87E65Du, 0x40687849u},  // -3e7: reduced through the bits of 2/pi
    {0x501502F9u, 0xBEF99A64u, 0x3F5F84C5u, 0xBF0EF000u},  // 1e10
    {0x7F7FC99Eu, 0xBE79F163u, 0x3F7841CAu, 0xBE80DE87u},  // 3.4e38
    {0x3F490FDBu, 0x3F3504F3u, 0x3F3504F3u, 0x3F800000u},  // pi/4
    {0x4096CBE4u, 0xBF800000u, 0x324CDE2Eu, 0xCC9FF26Du},  // 3pi/2
    {0x40C90FDBu, 0x343BBD2Eu, 0x3F800000u, 0x343BBD2Eu},  // 2pi
    {0x3727C5ACu, 0x3727C5ACu, 0x3F800000u, 0x3727C5ACu},  // 1e-5
    {0x42C80000u, 0xBF01A12Eu, 0x3F5CC0EEu, 0xBF1653A7u},  // 100
};

TEST(MathTrig, SineCosineTangentGiveTheNearestFloat) {
    for (const TrigCase& c : kTrigCases) {
        const f32 angle = floatFromBits(c.angle);
        EXPECT_EQ(bitsOf(wqSin(angle)), c.sine) << angle;
        EXPECT_EQ(bitsOf(wqCos(angle)), c.cosine) << angle;
        EXPECT_EQ(bitsOf(wqTan(angle)), c.tangent) << angle;
        f32 s = 0, co = 0;
        wqSinCos(&s, &co, angle);
        EXPECT_EQ(bitsOf(s), c.sine) << angle;
        EXPECT_EQ(bitsOf(co), c.cosine) << angle;
    }
    f32 only_cosine = 0;
    wqSinCos(nullptr, &only_cosine, 0.0f);
    EXPECT_EQ(only_cosine, 1.0f);
    wqSinCos(nullptr, nullptr, 1.0f);
}

struct Atan2Case { u32 y, x, angle; };
const Atan2Case kAtan2Cases[] = {
    {0x3F800000u, 0x40000000u, 0x3EED6338u},  // (1, 2)
    {0xC0400000u, 0x3F000000u, 0xBFB3EC43u},  // (-3, 0.5)
    {0x40000000u, 0xC0E00000u, 0x40374031u},  // (2, -7)
    {0xBF800000u, 0xBF800000u, 0xC016CBE4u},  // (-1, -1)
    {0x1E3CE508u, 0x3F800000u, 0x1E3CE508u},  // (1e-20, 1)
    {0x40A00000u, 0x3A83126Fu, 0x3FC9094Du},  // (5, 0.001)
    {0x3E800000u, 0xBE800000u, 0x4016CBE4u},  // (0.25, -0.25)
    {0x42F60000u, 0x42340000u, 0x3F9C2B33u},  // (123, 45)
};

TEST(MathTrig, ArcTangentGivesTheNearestFloat) {
    for (const Atan2Case& c : kAtan2Cases) {
        const f32 y = floatFromBits(c.y), x = floatFromBits(c.x);
        EXPECT_EQ(bitsOf(wqArcTan2(y, x)), c.angle) << y << ", " << x;
    }
    EXPECT_EQ(bitsOf(wqArcTan(floatFromBits(0x3F000000u))), bitsOf(wqArcTan2(0.5f, 1.0f)));
}

TEST(MathTrig, ArcTangentSignedZerosInfinitiesAndNaN) {
    const f32 inf = std::numeric_limits<f32>::infinity();
    const f32 pi = WQ_MATH_PI, half = WQ_MATH_HALF_PI, quarter = floatFromBits(0x3F490FDBu);
    struct Case { f32 y, x, angle; };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, pi}, {-0.0f, -0.0f, -pi},
        {1.0f, 0.0f, half}, {-1.0f, -0.0f, -half}, {0.0f, -1.0f, pi}, {-0.0f, -1.0f, -pi},
        {inf, inf, quarter}, {-inf, 1.0f, -half}, {1.0f, inf, 0.0f}, {-1.0f, -inf, -pi},
    };
    for (const Case& c : cases) EXPECT_EQ(bitsOf(wqArcTan2(c.y, c.x)), bitsOf(c.angle)) << c.y << ", " << c.x;
    EXPECT_NEAR(wqArcTan2(inf, -inf), 3.0f * quarter, 1e-6f);
    EXPECT_TRUE(std::isnan(wqArcTan2(std::nanf(""), 1.0f)));
    EXPECT_TRUE(std::isnan(wqArcTan2(1.0f, std::nanf(""))));
}

// The arc sine and cosine keep the library's formulas in float: atan2(x, sqrt(1 - x*x)),
// and 1.5707964 minus that.
TEST(MathTrig, ArcSineAndArcCosineFollowTheLibraryFormulas) {
    struct Case { u32 x, arc_sine, arc_cosine; };
    const Case cases[] = {
        {0x3F000000u, 0x3F060A92u, 0x3F860A92u},  // 0.5
        {0xBE99999Au, 0xBE9C00ADu, 0x3FF01006u},  // -0.3
        {0x3F7FF972u, 0x3FC74064u, 0x3C67BB80u},  // 0.9999
        {0x3DCCCCCDu, 0x3DCD2494u, 0x3FBC3D92u},  // 0.1
        {0xBF800000u, 0xBFC90FDBu, 0x40490FDBu},  // -1
    };
    for (const Case& c : cases) {
        const f32 x = floatFromBits(c.x);
        EXPECT_EQ(bitsOf(wqArcSin(x)), c.arc_sine) << x;
        EXPECT_EQ(bitsOf(wqArcCos(x)), c.arc_cosine) << x;
    }
    EXPECT_EQ(wqArcCos(1.0f), 0.0f);  // 1.5707964 - atan2(1, 0)
    EXPECT_EQ(wqArcSin(1.0f), WQ_MATH_HALF_PI);
    EXPECT_EQ(wqArcCos(0.0f), WQ_MATH_HALF_PI);
    EXPECT_TRUE(std::isnan(wqArcSin(1.5f)));
}

TEST(MathTrig, NonFiniteAnglesGiveNaN) {
    const f32 inf = std::numeric_limits<f32>::infinity();
    EXPECT_TRUE(std::isnan(wqSin(inf)));
    EXPECT_TRUE(std::isnan(wqCos(-inf)));
    EXPECT_TRUE(std::isnan(wqTan(std::nanf(""))));
}

#if WQ_NATIVE
// Against the host's double-precision library (correctly rounded on the native build;
// the Windows runtime's is not a trustworthy yardstick, which is the reason for the
// library's own kernels): every float result within one unit in the last place.
s64 ulpDistance(f32 a, f32 b) {
    auto ordered = [](f32 v) { const s64 bits = bitsOf(v); return bits & 0x80000000 ? 0x80000000 - bits : bits; };
    const s64 d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

TEST(MathTrig, SweepWithinOneUlpOfDoublePrecision) {
    u32 state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    // A float with a random mantissa, sign and exponent in [low, low + span).
    auto randomFloat = [&](int low, u32 span) {
        const f32 mantissa = 1.0f + (next() >> 8) / 16777216.0f;
        const f32 sign = next() >> 31 ? -1.0f : 1.0f;
        return sign * std::ldexp(mantissa, low + static_cast<int>((next() >> 8) % span));
    };
    for (int i = 0; i < 200000; ++i) {
        const f32 x = randomFloat(-20, 148);  // up to the largest floats
        ASSERT_LE(ulpDistance(wqSin(x), static_cast<f32>(std::sin(static_cast<double>(x)))), 1) << x;
        ASSERT_LE(ulpDistance(wqCos(x), static_cast<f32>(std::cos(static_cast<double>(x)))), 1) << x;
        ASSERT_LE(ulpDistance(wqTan(x), static_cast<f32>(std::tan(static_cast<double>(x)))), 1) << x;
        const f32 y = randomFloat(-20, 40), z = randomFloat(-20, 40);
        const f32 reference = static_cast<f32>(std::atan2(static_cast<double>(y), static_cast<double>(z)));
        ASSERT_LE(ulpDistance(wqArcTan2(y, z), reference), 1) << y << ", " << z;
    }
}
#endif

TEST(MathScalar, RootsAbsoluteValueAndAngleUnits) {
    EXPECT_EQ(wqSqrt(6.25f), 2.5f);
    EXPECT_EQ(wqInvSqrt(4.0f), 0.5f);
    EXPECT_EQ(wqInvSqrt(0.0f), std::numeric_limits<f32>::infinity());
    EXPECT_TRUE(std::isnan(wqSqrt(-1.0f)));
    EXPECT_EQ(bitsOf(wqAbs(-0.0f)), 0u);
    EXPECT_EQ(wqAbs(-3.5f), 3.5f);
    // The library's own constants, not more precise ones.
    EXPECT_EQ(wqDegToRad(180.0f), 180.0f * 0.017453292f);
    EXPECT_EQ(wqRadToDeg(1.0f), 57.295776f);
    EXPECT_EQ(wqRadToDeg(WQ_MATH_PI), WQ_MATH_PI * 57.295776f);
    EXPECT_NEAR(wqDegToRad(90.0f), WQ_MATH_HALF_PI, 1e-6f);
}

}  // namespace
