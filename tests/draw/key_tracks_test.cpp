// Key-track evaluation: the search, the wrap before frame 0, each key kind and the spherical
// interpolation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "key_tracks.h"

namespace {

template <class Key, std::size_t N>
ChannelDescriptor track(const Key (&keys)[N], s32 word0 = 0) {
    return {word0, u32(N), keys, 0};
}

TEST(KeyTracks, VectorTrackBetweenTwoKeys) {
    const VectorKey keys[] = {{0, {1, 2, 3}}, {10, {11, 22, 33}}};
    struct Case { f32 t, x, y, z; };
    const Case cases[] = {
        {5, 6, 12, 18},          // midpoint
        {0, 1, 2, 3},            // on key 0
        {10, 11, 22, 33},        // on key 1
        {12, 11, 22, 33},        // after the last key
        {-0.25f, 8.5f, 17, 25.5f},  // a quarter of the way from the last key back to the first
    };
    for (const auto& c : cases) {
        f32 out[3] = {};
        ASSERT_TRUE(trackVector(track(keys), c.t, out));
        EXPECT_FLOAT_EQ(out[0], c.x) << c.t;
        EXPECT_FLOAT_EQ(out[1], c.y) << c.t;
        EXPECT_FLOAT_EQ(out[2], c.z) << c.t;
    }
}

TEST(KeyTracks, ScalarTrackSearchesUnevenKeys) {
    const ScalarKey keys[] = {{0, 0}, {10, 100}, {30, 300}, {31, 1000}};
    struct Case { f32 t, value; };
    const Case cases[] = {{20, 200}, {10, 100}, {2.5f, 25}, {30, 300}, {30.5f, 650}, {40, 1000}, {-0.5f, 500}};
    for (const auto& c : cases) {
        f32 out = -1;
        ASSERT_TRUE(trackScalar(track(keys), c.t, out));
        EXPECT_FLOAT_EQ(out, c.value) << c.t;
    }
}

TEST(KeyTracks, StepTrackHoldsTheEarlierKey) {
    const StepKey keys[] = {{0, 7}, {10, 8}, {20, 9}};
    struct Case { f32 t; u32 value; };
    const Case cases[] = {{5, 7}, {10, 8}, {19.9f, 8}, {25, 9}, {-0.5f, 9}, {-1, 7}, {-3, 7}};
    for (const auto& c : cases) {
        u32 out = 0;
        ASSERT_TRUE(trackStep(track(keys), c.t, out));
        EXPECT_EQ(out, c.value) << c.t;
    }
}

TEST(KeyTracks, OneKeyGivesItsValueAtAnyTime) {
    const ScalarKey keys[] = {{4, 2.5f}};
    for (f32 t : {-3.0f, 0.0f, 4.0f, 100.0f}) {
        f32 out = 0;
        ASSERT_TRUE(trackScalar(track(keys), t, out));
        EXPECT_EQ(out, 2.5f) << t;
    }
}

TEST(KeyTracks, NoKeysLeaveTheCallersValue) {
    const VectorKey keys[] = {{0, {1, 2, 3}}};
    const ChannelDescriptor empty{0, 0, keys, 0}, no_pointer{0, 3, nullptr, 0};
    for (const auto& d : {empty, no_pointer}) {
        f32 v[3] = {9, 9, 9}, s = 9, q[4] = {9, 9, 9, 9};
        u32 step = 9;
        EXPECT_FALSE(trackVector(d, 1, v));
        EXPECT_FALSE(trackScalar(d, 1, s));
        EXPECT_FALSE(trackStep(d, 1, step));
        EXPECT_FALSE(trackQuaternion(d, 1, q));
        EXPECT_EQ(v[0], 9.0f);
        EXPECT_EQ(s, 9.0f);
        EXPECT_EQ(step, 9u);
        EXPECT_EQ(q[3], 9.0f);
    }
}

TEST(KeyTracks, CompressedQuaternionKeysDecode) {
    // Two 10-byte keys, frames 0 and 10, packed with no padding.
    // The second key's four components all differ, so that each is seen read from its own word.
    const s16 raw[] = {0, 0, 0, 0, 32767, 10, 8192, -4096, -16384, 2048};
    unsigned char bytes[2 * kCompressedKeySize];
    std::memcpy(bytes, raw, sizeof bytes);
    const ChannelDescriptor d{-1, 2, bytes, 0};
    f32 q[4];
    ASSERT_TRUE(trackQuaternion(d, 0, q));
    EXPECT_NEAR(q[3], 0.99997f, 1e-5);
    EXPECT_EQ(q[0], 0.0f);
    ASSERT_TRUE(trackQuaternion(d, 10, q));  // the second key's frame is found at byte 10
    EXPECT_EQ(q[0], 0.25f);
    EXPECT_EQ(q[1], -0.125f);
    EXPECT_EQ(q[2], -0.5f);
    EXPECT_EQ(q[3], 0.0625f);
}

TEST(KeyTracks, NegativeDotTakesTheShorterArc) {
    // Key 1 is a quarter turn about z, stored negated: the same rotation.
    const f32 h = std::sqrt(0.5f);
    const QuaternionKey keys[] = {{0, {0, 0, 0, 1}}, {10, {0, 0, -h, -h}}};
    f32 q[4];
    ASSERT_TRUE(trackQuaternion(track(keys), 5, q));
    // Halfway is an eighth turn about z, not the long way round.
    EXPECT_NEAR(q[2], std::sin(0.3926991f), 1e-5);
    EXPECT_NEAR(q[3], std::cos(0.3926991f), 1e-5);
    EXPECT_NEAR(q[0], 0.0f, 1e-6);
}

TEST(KeyTracks, NearlyEqualQuaternionsBlendLinearlyUnnormalised) {
    const f32 a[4] = {0, 0, 0, 1}, b[4] = {0, 0, 0, 2};
    f32 out[4];
    slerpQuaternion(a, b, 0.5f, out);
    EXPECT_FLOAT_EQ(out[3], 1.5f);
    const f32 c[4] = {0, 0.02f, 0, 0.9998f};  // within 0.001 of a
    slerpQuaternion(a, c, 0.25f, out);
    EXPECT_FLOAT_EQ(out[1], 0.005f);
    EXPECT_FLOAT_EQ(out[3], 0.75f + 0.25f * 0.9998f);
}

}  // namespace
