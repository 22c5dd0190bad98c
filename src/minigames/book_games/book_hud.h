// The clock and counters that the passage game, the marathon and the phrase quiz show while
// they play, drawn with the mini-game mode's time and score digits (picture group 436).
#pragma once

#include "results_book.h"
#include "wq_types.h"

void book_hud_request_pictures();   // the digits' group, requested and waited for
// A time field (book_time_of or book_time_one_minute) from x at y; blank digits are skipped.
// An hour's digit and colon stand left of x, so h:mm:ss.cc ends where m:ss.cc does and a run
// of an hour or more stays on the book's page.
f32 book_hud_time_left(const book_time& t, f32 x, f32 scale = 1.0f);
f32 book_hud_time_width(const book_time& t, f32 scale = 1.0f);
// The summary's time row: clear of the grade above it and of the records page's history graph
// below (rank_history_heights, from 186).
constexpr f32 book_summary_time_y = 134.0f;
// A finished marathon's finish sign and its blinking record mark (centred): below the history
// graph (its lowest point ends at 276), within the right page (x 320 to 606).
constexpr f32 book_summary_marks_y = 300.0f;
constexpr f32 book_summary_finish_x = 440.0f, book_summary_record_x = 544.0f;
void book_hud_draw_time(const book_time& t, f32 x, f32 y, f32 alpha, f32 scale = 1.0f);
// A number, its last digit at x + 16 (digits - 1); leading zeros blank unless all_digits.
void book_hud_draw_number(s32 value, s32 digits, f32 x, f32 y, bool all_digits = false);
