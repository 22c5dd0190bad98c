// Phrase quiz survival without a screen: the lives and the phrases on which they were lost, the
// grade of a cleared round by its time, and the meaning of a phrase split into two lines.
#pragma once

#include "wq_types.h"

constexpr u32 phrase_words_max = 16;
constexpr u32 phrase_caption_size = 128;
constexpr s32 phrase_history_size = 5;
constexpr s32 phrase_meaning_line_chars = 16;

// The phrase being shown, as the word targets lay it out: the words of the word source from the
// question id on, one of them marked. The quiz reads the id, the count, the marks and captions.
struct quiz_phrase {
    s32 first_word;
    s32 question_id;                                     // -1 none on show
    s32 word_count;                                      // at most 16
    s32 unused;
    s32 marked[phrase_words_max];
    char captions[phrase_words_max][phrase_caption_size];
};

struct missed_phrase {
    s32 question_id;
    s32 word_count;
    s32 marked[phrase_words_max];
    char captions[phrase_words_max][phrase_caption_size];
};

struct phrase_quiz_state {
    missed_phrase history[phrase_history_size];
    s32 lives_lost;          // 0..5
    s32 last_lives;
    s32 last_question;
};

// The round begins with this many lives: the history is cleared, so that a life lost before any
// phrase was shown leaves an empty slot rather than a phrase of an earlier round.
void phrase_quiz_begin(phrase_quiz_state& s, s32 lives);
// One frame of watching: a newly shown phrase is kept in the slot of the lives lost so far; a
// life lost fixes it there (at most five are fixed).
void phrase_quiz_watch(phrase_quiz_state& s, const quiz_phrase& shown, s32 lives);

s32 phrase_quiz_grade(s32 frames);   // 0 up to 2,400 frames, 1 to 3,000, 2 to 5,400, 3 to 14,400, else 4

// A meaning's two lines: at most 16 two-byte characters each, a line taking a 17th only when it
// is the comma; the rest is dropped. Lines are copied ended by 0 into 35-byte buffers.
constexpr u32 phrase_meaning_line_size = 35;
void phrase_meaning_lines(const char* meaning, char* line1, char* line2);
