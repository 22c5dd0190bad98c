/*
 * Turns playback parameters into the ranges and integer units DirectSound takes, steps through a
 * voice's segment list and copies or silences sample data. The functions hold no state of their
 * own; a list's position and remaining loops live in the caller's SegmentList.
 */
#include "sound_params.h"

#include <cmath>
#include <cstring>

#include "srb0.h"

// NaN fails both comparisons and falls through to 0.
f32 clampVolume(f32 v) { return v > 1.0f ? 1.0f : v > 0.0f ? v : 0.0f; }
f32 clampPan(f32 p) { return p > 1.0f ? 1.0f : p < -1.0f ? -1.0f : p == p ? p : 0.0f; }
f32 clampPitch(f32 p) { return p > 0.0f ? p : 0.0f; }

s32 volumeToHundredthsDb(f32 volume) {
    if (!(volume > 0.0f)) return -10000;
    const f64 db = 2000.0 * std::log10(f64(volume));
    if (db < -10000.0) return -10000;
    if (db > 0.0) return 0;
    return static_cast<s32>(db);
}

// Attenuates the opposite side: pan 0.5 gives -2000 × log10(0.5), about 602, and -0.5 gives -602.
// Full pan is handled apart because log10(0) is infinite.
s32 panToHundredthsDb(f32 pan) {
    f64 value = 0.0;
    if (pan > 0.0f) value = pan >= 1.0f ? 10000.0 : -2000.0 * std::log10(1.0 - pan);
    else if (pan < 0.0f) value = pan <= -1.0f ? -10000.0 : 2000.0 * std::log10(1.0 + pan);
    if (value > 10000.0) value = 10000.0;
    if (value < -10000.0) value = -10000.0;
    return static_cast<s32>(value);
}

// Pitch 1.5 at 44100 gives 66150; pitch 3 would give 132300 and is held at 100000.
u32 pitchToFrequency(f32 pitch, u32 rate) {
    const f64 hz = f64(clampPitch(pitch)) * rate;
    if (hz < 100.0) return 100;
    if (hz > 100000.0) return 100000;
    return static_cast<u32>(hz);
}

void segmentListFill(SegmentList& list, const u32* handles, u32 count, u32 flags) {
    list = SegmentList{};
    for (u32 i = 0; i < count && list.count < SegmentList::kMax; ++i)
        list.entries[list.count++] = {segmentHandleBank(handles[i]), segmentHandleIndex(handles[i])};
    if (flags & 0x01) {
        list.loop_start = 0;
        list.loop_count = -1;
    }
}

// loop_count counts repeats after the first pass: three entries with loop_start 1 and loop_count 1
// play 0, 1, 2, 1, 2. The final test ends an empty list even when it loops endlessly.
bool segmentListAdvance(SegmentList& list) {
    if (++list.current < list.count) return true;
    if (list.loop_count == 0) return false;
    if (list.loop_count > 0) --list.loop_count;
    list.current = list.loop_start;
    return list.current < list.count;
}

bool segmentListContains(const SegmentList& list, u32 handle) {
    for (u32 i = 0; i < list.count; ++i)
        if (list.entries[i].bank_id == segmentHandleBank(handle) && list.entries[i].segment == segmentHandleIndex(handle))
            return true;
    return false;
}

void copySamples(void* destination, const void* source, u32 size, u32 channels, u32 bits, bool fold) {
    if (!fold || channels != 2 || bits != 16) {
        if (destination != source) std::memmove(destination, source, size);
        return;
    }
    const u32 frames = size / 4;
    auto* out = static_cast<u8*>(destination);
    const auto* in = static_cast<const u8*>(source);
    for (u32 i = 0; i < frames; ++i) {
        s16 lr[2];
        std::memcpy(lr, in + i * 4, 4);
        // The sum is taken in 32 bits so two loud samples can't overflow; 1000 and 2001 give 1500.
        const s16 mixed = static_cast<s16>((s32(lr[0]) + lr[1]) / 2);
        const s16 both[2] = {mixed, mixed};
        std::memcpy(out + i * 4, both, 4);
    }
    // Bytes after the last whole frame are copied unfolded: size 10 folds 8 and copies 2.
    if (out != in) std::memmove(out + frames * 4, in + frames * 4, size - frames * 4);
}

void clearSamples(void* destination, u32 size, u32 bits) {
    std::memset(destination, bits == 8 ? 0x80 : 0, size);
}
