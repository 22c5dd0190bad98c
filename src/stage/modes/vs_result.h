// The VS Boss result (stage-play states 15 and 16): the chapter's ten best times with the run's
// time among them when it is good enough, a five-character name typed for it, then back to
// the VS Boss menu.
#pragma once

#include "kana_input_line.h"
#include "wq_types.h"

constexpr u32 vs_result_rows = 10;
constexpr u32 vs_result_not_ranked = 10;
constexpr u32 vs_name_chars = 5;

struct vs_result_screen {
    s32 fade;          // counts to 60 while a fade runs; 0 none
    s32 phase;         // 0 fading in, 1 showing, 2 done
    u32 entry;         // 0 no name to enter, 1 typing, 2 confirming on Yes, 3 confirming on No
    u32 rank;          // 0..9, vs_result_not_ranked
    u32 page;          // character page 0..2 (F1..F3)
    u32 blink;
    u32 empty_refused;   // a first Enter on an empty name was refused; the next one takes it
};
extern vs_result_screen g_vs_result;

// Where the screen puts its rows (rank, time, name of row 0; rows step down) and the name
// being typed with the character pages' buttons under it.
constexpr f32 vs_row_y = 110.0f, vs_row_step = 32.0f;   // a row as tall as its digits: none cuts the next
constexpr f32 vs_row_rank_x = 340.0f, vs_row_time_x = 382.0f, vs_row_name_x = 518.0f;
constexpr f32 vs_row_name_dy = 6.0f;   // the names sit level with the middle of the digits
constexpr f32 vs_typed_name_x = 72.0f, vs_typed_name_y = 394.0f;
constexpr f32 vs_page_button_x = 40.0f, vs_page_button_step = 136.0f, vs_page_button_y = 432.0f;
extern kana_input_line g_name_input_line;

// Puts `time` into chapter's list: the first empty row or the first slower one (an equal time
// stays ahead), the rows below moving down and the last dropped. The row's index, or
// vs_result_not_ranked (also for a chapter outside 0..13).
u32 vs_rank_insert(u32 chapter, s32 time);

void vs_result_draw(f32 fade);
// vs_result_setup and vs_result_step: stage_services.h.
