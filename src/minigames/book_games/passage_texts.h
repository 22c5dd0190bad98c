// Our passages: the prose the passage game lays out, one for each of its levels, and the
// marathon chains. Each is a list of chunks (the caption to show and its reading in romaji)
// reached by passage number and chunk index, as word entries.
#pragma once

#include "word_entry.h"
#include "wq_types.h"

struct passage_chunk {
    const char* text;      // Shift-JIS, may begin with layout markup
    const char* romaji;    // the reading as typed
};
struct passage_text {
    const passage_chunk* chunks;
    u32 count;
};

constexpr u32 passage_text_count = 10;
constexpr u32 passage_chunks_max = 64;
extern const passage_text passage_texts[passage_text_count];

// The chunk as a word entry (value from its reading's length); null past the passage's end,
// for a passage outside the table, or for a chunk whose reading does not convert (with a trace).
const word_entry* passage_word_entry(s32 passage, s32 index);
s32 passage_word_count(s32 passage);   // 0 outside the table
