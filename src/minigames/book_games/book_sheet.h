// The book games' own pictures (group 475) on the screen: the paper behind a play, the HUD's
// labels, and the results book's summary and records parts drawn over its pages.
#pragma once

#include <array>

#include "results_book.h"
#include "wq_types.h"

// The groups the results book draws from (481 the ranking graph, 485 the result labels and
// the name entry's keys, 475 ours; the model groups of its pages and names), requested and
// waited for.
void book_sheet_load_book_groups();
// Group 475 requested and waited for.
void book_sheet_load();
// The paper over the whole screen behind the play (sprite layer 8, far back).
void book_sheet_draw_backdrop(f32 alpha);
// One picture of the sheet centred at (x, y) in front of the play.
void book_sheet_draw(u32 picture, f32 x, f32 y, f32 alpha);
// The summary drawn with every page (rank banner, grade) and, on the records page, the
// history graph, and while a name is typed its prompt and character sets.
void book_sheet_draw_summary(const results_book& book, s32 visible_page);
// The rank's marks, centred at this screen point nearer the eye than the pages (17 in front of
// it, the marks 12) at this scale: a medal's ribbon reaches 2.5 units up and a rosette's tails
// 2.4 down, so both stay on the right page, under its top edge and above the summary's time,
// and left of the grade label.
inline constexpr f32 book_mark_x = 410.0f, book_mark_y = 82.0f;
inline constexpr f32 book_mark_depth = 12.0f, book_mark_scale = 0.36f;
// The models beside the rank banner for a rank position (0..4, 5 none), drawn in order; 0 ends.
std::array<u32, 2> book_rank_marks(s32 position);
