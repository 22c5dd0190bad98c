// Readings of our own word tables written as romaji in the sources: the same spellings the
// player types (NN for the syllabic n, a doubled consonant for the small tsu, "-" for the long
// vowel mark) turned into kana-unit codes, longest spelling first.
#pragma once

#include "wq_types.h"

// Writes the codes ended by 0 into out (size entries, at least 1). Returns 1 when every letter
// spelled a unit and all fitted, else 0 with out ended where the conversion stopped.
u32 romaji_reading(const char* romaji, u16* out, u32 size);
