// The typing marathon (game id 5): passages chained into one ribbon of words that scrolls from
// right to left at a pace rising along the course. Typing ahead pulls the ribbon along; falling
// behind lets the typing position drift to the fail line, which ends the run where it is. The
// last word typed finishes the marathon, timed against the reference pace. The result ranks in
// the game's list and is shown in the results book.
#pragma once

#include "actor_ref.h"
#include "book_pages.h"
#include "marathon_rules.h"
#include "results_book.h"
#include "typing_matcher.h"
#include "wq_types.h"

struct task_header;

struct marathon_word {
    typing_prompt prompt;
    char caption[128];
    u16 reading[64];
    u16 caption_models[64];
    u16 reading_models[64];
    f32 caption_spacing;
    f32 reading_spacing;
    f32 x;                   // start along the course
    f32 width;               // slot width
    actor_ref zombie;        // the word's zombie, or none
};

struct marathon_game {
    s32 state;               // 0 set-up, 1 run, 2 failed, 3 finished, 4 leaving
    s32 level;
    s32 word;                // current word
    s32 word_count;
    f32 scroll, speed, start_speed, end_speed;
    f32 length;              // course length L
    f64 reference;           // reference frames R
    f32 km;
    s32 run_frames;
    u8 end_flag, warning, milestone, recorded;
    s32 correct_keys, streak;
    u16 word_frames;
    u16 model_counter;
    s32 caption_y, reading_y; // ribbon rows
    f32 origin_x, fail_x;     // X0 and XF
    marathon_result result;
    book_statistics statistics;   // the book's first page, taken when the run is recorded
    results_book book;
    u32 serial;
};

extern marathon_game g_marathon_game;
extern marathon_word g_marathon_words[marathon_words_max];

void minigame5_main_step(task_header* task);
void minigame5_result_step(task_header* task);

void minigame5_setup_course();
void minigame5_check_pace();
void minigame5_update_distance();
// The run's offset of the typed part of a word along the ribbon.
f32 marathon_typed_x(const marathon_word& w);
// Words the run reached: the current one's index and the untyped words after it that the
// ribbon's origin has passed.
s32 marathon_words_reached();
