/*
 * Turns distances into 16-bit integer keys and orders a short actor list by them, one key byte per
 * pass.
 */
#include "distance_sort.h"

constexpr u32 distance_key_max = 0xFFFF;

u32 distance_key(f32 distance) {
    const f32 tenths = distance * 10.0f;
    if (!(tenths >= 0.0f)) return tenths < 0.0f ? 0 : distance_key_max;   // NaN: far
    // Tested before the cast, because converting a float too large for u32 is undefined: 7000.0
    // gives 70000 tenths and stops at 65535.
    if (tenths >= f32(distance_key_max)) return distance_key_max;
    return u32(tenths);
}

bool distance_list_add(distance_list& list, actor* who, f32 distance) {
    if (list.count >= distance_list_capacity) return false;
    list.entries[list.count++] = { distance_key(distance), who };
    return true;
}

void distance_list_sort(distance_list& list) {
    const u32 n = list.count <= distance_list_capacity ? list.count : distance_list_capacity;
    distance_entry scratch[distance_list_capacity];
    for (u32 shift = 0; shift < 16; shift += 8) {
        u32 total[256] = {};
        for (u32 i = 0; i < n; ++i) ++total[(list.entries[i].key >> shift) & 0xFF];
        // Each count becomes the end of its digit's run. Keys 0x0102 and 0x0201 swap in the low
        // pass and swap back in the high one.
        for (u32 d = 1; d < 256; ++d) total[d] += total[d - 1];
        // From the last entry back, so that equal digits keep their order.
        for (u32 i = n; i-- > 0;) scratch[--total[(list.entries[i].key >> shift) & 0xFF]] = list.entries[i];
        for (u32 i = 0; i < n; ++i) list.entries[i] = scratch[i];
    }
}
