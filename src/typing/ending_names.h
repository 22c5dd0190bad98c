// The ending's staff names: the fixed word sequences of word kinds 3 to 6, which the word choice
// hands out in order while the ending runs (word_source_mode_for_stage picks the kind by game
// mode). The names are the project's own invention.
#pragma once

#include "word_entry.h"
#include "wq_types.h"

inline constexpr s32 ending_word_kind_first = 3;
inline constexpr s32 ending_word_kind_last = 6;

// Names in the sequence of a word kind: 26, 21, 24 and 47 for kinds 3..6, 0 for any other.
u32 ending_name_count(s32 kind);
// Kinds 3..6: the name at the index, or the sequence's end record (value 0) past the last or
// below the first; null for any other kind.
const word_entry* ending_name_get(s32 kind, s32 index);
