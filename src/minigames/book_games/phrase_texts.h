// Our phrases for the phrase quiz: each eight consecutive words of its word source, one marked
// as the word to type, with a meaning. A phrase's question id is the source index of its first
// word; its meaning is entry id / 8.
#pragma once

#include "phrase_quiz_rules.h"
#include "word_entry.h"
#include "wq_types.h"

constexpr u32 phrase_text_count = 12;
constexpr u32 phrase_length = 8;
// The short table (the game's short-meanings setting) holds the first of them.
constexpr u32 phrase_short_count = 8;

struct phrase_chunk {
    const char* text;     // Shift-JIS
    const char* romaji;
    u8 marked;
};
struct phrase_text {
    phrase_chunk words[phrase_length];
    const char* meaning;  // Shift-JIS, at most 26 characters
};
extern const phrase_text phrase_texts[phrase_text_count];

// The source's words in order (null past the end or for a reading that does not convert).
const word_entry* phrase_word_entry(s32 index);
s32 phrase_word_count();
// The meaning of a question id; null for an id outside the table.
const char* phrase_meaning(s32 question_id, u32 short_table);
// Lays the phrase of a question id out as the word targets show it: its words, captions and
// the mark. 0 (and nothing on show, id -1) for an id that is not the start of a phrase.
u32 phrase_layout_show(quiz_phrase& shown, s32 question_id);
// The word an enemy carries for a phrase (0 .. phrase_text_count - 1): the whole phrase as its
// caption with the marked word in corner brackets, and the marked word's reading to type. Null
// outside the table or when the marked word's reading does not convert.
const word_entry* phrase_target_word(s32 phrase);
