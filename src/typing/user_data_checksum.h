// Two byte-level services of the system data file: a checksum that finds a damaged or edited
// block, and a scramble that keeps the block unreadable on disk. The save code stores the
// checksum of the block's checked region in its last word and scrambles the region and that
// word before sealing; it unscrambles after reading, then compares.
//
// Both are part of the file format: changing either makes every saved block fail its check.
#pragma once

#include "wq_types.h"

// 0 minus the sum of the bytes taken unsigned; 0 for a length of 0 or less.
s32 save_byte_checksum(const u8* bytes, s32 length);

// Scrambles in place; the same call on the same range restores the bytes. A length of 0 or
// less does nothing.
void user_data_scramble(u8* bytes, s32 length);
