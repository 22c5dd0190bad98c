// The bit of an actor's lost-part bits that each body part's loss sets: the head bit 0, the
// first arm chain (parts 3 to 5) bit 1, the second (6 to 8) bit 2; the other parts none.
#pragma once

#include "wq_types.h"

inline constexpr u8 part_lost_none = 255;
inline constexpr u8 part_lost_bit_table[16] = {
    part_lost_none, part_lost_none, 0, 1, 1, 1, 2, 2, 2,
    part_lost_none, part_lost_none, part_lost_none, part_lost_none, part_lost_none, part_lost_none, part_lost_none,
};

// The mask for a part id, 0 when its loss sets no bit or the id lies outside the table.
inline u8 part_lost_mask(s32 part) {
    if (part < 0 || u32(part) >= sizeof part_lost_bit_table) return 0;
    const u8 bit = part_lost_bit_table[part];
    return bit < 8 ? u8(1u << bit) : u8(0);
}
