// The word class of each object type: a non-zero class gives the spawned actor a word to type,
// and its bits tell the word target how the word is chosen, shown and typed.
#pragma once

#include "wq_types.h"

u32 word_class_of(u32 type);   // 0 for a type without a word and for one outside 0..0x7D
