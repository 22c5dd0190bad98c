// The passage typing game (game id 3): a passage of our prose typed word by word, page after
// page, against the clock, with a split per page compared with a target; the total is graded,
// ranked and reviewed page by page before the results book. The hub's controller runs its
// countdown and hands over to the main state, then to the after-state.
#pragma once

#include "book_pages.h"
#include "passage_game_rules.h"
#include "passage_layout.h"
#include "results_book.h"
#include "wq_types.h"

struct task_header;

struct passage_game {
    s32 state;               // 0 set-up, 1 play, 2 finished, 3 time over, 4 leaving; in the after-state the
                             // review and the unlock notice (0, 1, 2, -1 done)
    s32 phase;               // after-state: 0 review and record, 1 book, 2 leaving the book
    s32 level;
    s32 target_mode;
    s32 total_frames;
    u16 word_frames;
    s32 correct_keys;
    s32 streak;
    s32 page, line, word;
    passage_splits splits;
    passage_result result;
    book_statistics statistics;   // the book's first page, taken when the play is recorded
    s32 view, scroll, scroll_steps;   // the review
    f32 page_alpha;
    u16 model_counter;
    results_book book;
    u32 serial;              // the controller's task serial: a new controller starts a new play
};

extern passage_game g_passage_game;
extern passage_layout g_passage_layout;

void minigame3_main_step(task_header* task);
void minigame3_result_step(task_header* task);

// Parts of a play, for the main state and the tests.
void minigame3_setup_passage();
void minigame3_page_begin();
void minigame3_word_begin();
u32 minigame3_type_step();   // 1 when the passage is done
// The current page's words as character models, typed parts left out (depth state set by the caller).
void minigame3_draw_passage();
