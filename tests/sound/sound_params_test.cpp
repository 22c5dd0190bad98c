// Parameter clamps and their DirectSound units, segment lists with loops, and copiers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sound_params.h"
#include "srb0.h"

namespace {

TEST(SoundParams, Clamps) {
    EXPECT_EQ(clampVolume(1.5f), 1.0f);
    EXPECT_EQ(clampVolume(-0.2f), 0.0f);
    // NaN compares false with every bound, so a plain pair of comparisons could let it through; it
    // has to end as silence.
    EXPECT_EQ(clampVolume(std::nanf("")), 0.0f);
    EXPECT_EQ(clampPan(-3.0f), -1.0f);
    EXPECT_EQ(clampPan(0.25f), 0.25f);
    EXPECT_EQ(clampPitch(-1.0f), 0.0f);
    EXPECT_EQ(clampPitch(2.5f), 2.5f);
}

TEST(SoundParams, VolumeAndPanInHundredthsOfDecibels) {
    struct Case { f32 value; s32 volume, pan; };
    // Each value goes through both conversions. Volume is 2000 × log10(value), so 0.5 gives -602,
    // and zero or less gets the floor of -10000. Pan applies the same curve to what is left of the
    // quieter side, 1 - |pan|, and its sign names the side: -0.5 gives -602, 0.5 gives 602.
    const Case cases[] = {
        {1.0f, 0, 10000}, {0.5f, -602, -602 * -1}, {0.0f, -10000, 0}, {0.00001f, -10000, 0},
        {-0.5f, -10000, -602}, {-1.0f, -10000, -10000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(volumeToHundredthsDb(c.value), c.volume) << c.value;
        EXPECT_EQ(panToHundredthsDb(c.value), c.pan) << c.value;
    }
}

TEST(SoundParams, PitchToFrequencyWithinLimits) {
    EXPECT_EQ(pitchToFrequency(2.0f, 44100), 88200u);
    // 3 × 44100 is 132300, above DirectSound's highest rate. Its lowest is 100, and a frequency of
    // 0 would mean the buffer's original rate there, so pitch 0 must not pass through as 0.
    EXPECT_EQ(pitchToFrequency(3.0f, 44100), 100000u);
    EXPECT_EQ(pitchToFrequency(0.0f, 44100), 100u);
    EXPECT_EQ(pitchToFrequency(1.0f, 22050), 22050u);
}

TEST(SegmentLists, AdvanceEndsOrLoops) {
    const u32 handles[3] = {segmentHandle(1, 0), segmentHandle(1, 1), segmentHandle(2, 5)};
    SegmentList list;
    segmentListFill(list, handles, 3, 0);
    EXPECT_TRUE(segmentListContains(list, segmentHandle(2, 5)));
    // Both parts of a handle must match: 1 and 5 each occur in the list, but not together.
    EXPECT_FALSE(segmentListContains(list, segmentHandle(1, 5)));
    EXPECT_TRUE(segmentListAdvance(list));
    EXPECT_TRUE(segmentListAdvance(list));
    EXPECT_EQ(list.entries[list.current].segment, 5u);
    EXPECT_FALSE(segmentListAdvance(list));

    // Refilling must also rewind the list, which stood at its end: seven steps from entry 0 round
    // two entries stop at entry 1.
    segmentListFill(list, handles, 2, 0x01);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(segmentListAdvance(list));
    EXPECT_EQ(list.current, 1u);

    segmentListFill(list, handles, 1, 0);
    list.loop_count = 2;   // two more rounds, then the end
    EXPECT_TRUE(segmentListAdvance(list));
    EXPECT_TRUE(segmentListAdvance(list));
    EXPECT_FALSE(segmentListAdvance(list));
}

TEST(SegmentLists, OnlySixteenEntriesKept) {
    u32 handles[20];
    for (u32 i = 0; i < 20; ++i) handles[i] = segmentHandle(1, i);
    SegmentList list;
    segmentListFill(list, handles, 20, 0);
    EXPECT_EQ(list.count, 16u);
    // Segment 16 is the seventeenth handle, the first one dropped.
    EXPECT_FALSE(segmentListContains(list, segmentHandle(1, 16)));
}

TEST(Copiers, StereoFoldAndSilence) {
    const s16 in[4] = {100, 300, -200, 0};
    s16 out[4] = {};
    // The size is in bytes. Each frame's two samples are averaged into both channels: 100 and 300
    // give 200, -200 and 0 give -100.
    copySamples(out, in, sizeof in, 2, 16, true);
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[1], 200);
    EXPECT_EQ(out[2], -100);
    EXPECT_EQ(out[3], -100);
    copySamples(out, in, sizeof in, 2, 16, false);
    EXPECT_EQ(out[1], 300);
    copySamples(out, in, sizeof in, 1, 16, true);   // mono is copied as it is
    EXPECT_EQ(out[1], 300);
    u8 bytes[4];
    // 8-bit PCM is unsigned, with silence at its middle, 0x80; 16-bit PCM is signed, with silence
    // at 0.
    clearSamples(bytes, 4, 8);
    EXPECT_EQ(bytes[3], 0x80);
    clearSamples(bytes, 4, 16);
    EXPECT_EQ(bytes[3], 0);
}

}  // namespace
