// The sound library's value rules: parameter clamps, their DirectSound units, segment lists
// with loops, and the sample copiers.
#pragma once

#include "wq_types.h"

f32 clampVolume(f32 volume);   // 0..1 (NaN gives 0)
f32 clampPan(f32 pan);         // -1..1 (NaN gives 0)
f32 clampPitch(f32 pitch);     // a negative pitch (or NaN) becomes 0

s32 volumeToHundredthsDb(f32 volume);          // 2000 × log10(v), -10000..0; 0 gives -10000
s32 panToHundredthsDb(f32 pan);                // -10000..10000
u32 pitchToFrequency(f32 pitch, u32 rate);     // pitch × rate, 100..100000 Hz

// A voice's segment list: up to 16 {bank, segment} entries, the current one, and the loop.
struct SegmentList {
    static constexpr u32 kMax = 16;
    struct Entry { u32 bank_id; u32 segment; } entries[kMax];
    u32 count;
    u32 current;
    u32 loop_start;
    s32 loop_count;   // -1 endless
};
// Fills the list from segment handles (entries beyond 16 are dropped); flag 0x01 loops the
// whole list endlessly.
void segmentListFill(SegmentList& list, const u32* handles, u32 count, u32 flags);
// Moves to the next entry; false when the list has ended.
bool segmentListAdvance(SegmentList& list);
bool segmentListContains(const SegmentList& list, u32 handle);

// Copies sample bytes into a voice buffer. `fold` folds 16-bit stereo frames to
// ((L + R) / 2, (L + R) / 2); mono and 8-bit data are copied as they are. In place is fine.
void copySamples(void* destination, const void* source, u32 size, u32 channels, u32 bits, bool fold);
// Silence for the format: 0x80 for 8-bit, 0 otherwise.
void clearSamples(void* destination, u32 size, u32 bits);
