// The results book that ends the passage game, the marathon and the phrase quiz: two pages
// turned like a book, the summary drawn with each, the game's statistics or review on the
// first, its ranking list on the second, where a ranked result takes the player's name.
// Turning past the second page saves what changed and returns to the hub. Each game owns one
// book record and hands it its page list and page drawers.
#pragma once

#include "kana_input_line.h"
#include "rank_layout.h"
#include "ui_pages.h"
#include "wq_types.h"

struct actor;
struct results_book;
using results_book_draw_fn = void (*)(results_book& book, s32 visible_page);   // page 0 or 1 (and summary)

struct results_book {
    s32 phase;               // 0 not started, 1 reading, 2 leaving
    s32 flip_timer;          // 0 still; 1..60 a turn
    s32 page;                // pages turned (0..3)
    s32 name_state;          // 0 none or done, 1 typing, 2 question with Yes, 3 with No
    s32 rank_position;       // 0..4, 5 none
    s32 grade;
    s32 result_time;
    s32 timer;
    rank_record* list;
    f32 page_alpha;
    const ui_page_list* pages;
    results_book_draw_fn draw;   // may be null
    kana_input_line name;
};

// Before the first step: the result and the list it entered.
void results_book_begin(results_book& book, rank_record* list, s32 rank_position, s32 grade, s32 result_time,
                        const ui_page_list* pages, results_book_draw_fn draw);
// One frame. Returns 1 on the frame it returns the mode to the hub (the controller has ended).
u32 results_book_step(results_book& book, actor* controller);
// The visible page while still or turning: -1 before the first turn ends its first half.
s32 results_book_visible_page(const results_book& book);
// One frame of the name entry with player 0's key.
void results_book_name_key(results_book& book);

// Time fields: digits on consecutive positions, 0xFF a blank leading digit.
constexpr u8 book_blank = 0xFF;
struct book_time {
    u8 digits[7];
    u8 count;                // 6 for m:ss.cc, 7 for h:mm:ss.cc
};
book_time book_time_of(s32 cs);             // h:mm:ss.cc when the hour digit is not 0, else m:ss.cc
book_time book_time_one_minute(s32 cs);     // the phrase quiz's m:ss.cc, minutes modulo 10
