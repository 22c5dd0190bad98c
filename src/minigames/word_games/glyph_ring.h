// Glyph models of a word's characters from a ring of model ids the game owns (the word games
// keep theirs from 8221): each character takes the next id, and the ring starts over after its
// last, so a long play reuses the ids of words no longer shown.
#pragma once

#include "wq_types.h"

struct glyph_ring {
    s32 first;      // the first model id
    s32 last;       // the counter's last value: ids first .. first + last
    s32 counter;
};

// Two-byte Shift-JIS characters of the text as glyph models of the style; a character whose
// model fails keeps id 0 (and ends the drawn row). The list ends with 0 inside its capacity.
void glyph_ring_make(glyph_ring& ring, s32* out, u32 capacity, const char* text, s32 style);
// How many characters of the text a row takes, at most `most`.
u32 glyph_ring_chars(const char* text, u32 most);
