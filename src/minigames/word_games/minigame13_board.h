// The theme duel's score board and word history, drawn from two layouts over the label sheet
// (picture 2411, quiz_pictures.h). The board: player 1's label, player 2's or the computer's,
// and per side a row of round slots, filled for each round won. The history: per side fifteen
// plates stacked from the bottom of the screen, one for each pair of words played in a round,
// the shot word's characters laid on its plate.
#pragma once

#include "layouts.h"
#include "minigame13_game.h"
#include "wq_types.h"

constexpr s32 minigame13_board_slots = 10;          // round slots a side shows at most

// Board parts: 0 player 1's label, 1 player 2's, 2 the computer's; then the slots of side 0,
// of side 1, and the won marks of side 0 and of side 1, minigame13_board_slots each.
enum : s32 {
    minigame13_board_label_1p,
    minigame13_board_label_2p,
    minigame13_board_label_com,
    minigame13_board_first_slot,
    minigame13_board_first_win = minigame13_board_first_slot + 2 * minigame13_board_slots,
    minigame13_board_parts = minigame13_board_first_win + 2 * minigame13_board_slots,
};
const sprite_layout* minigame13_board_layout();
// The history's plates: part r is side 0's row r, part r + 15 side 1's.
const sprite_layout* minigame13_history_layout();

// The board for a win option w: w + 1 slots a side (at most the board's ten), each side's wins
// filled in.
void minigame13_board_draw(u32 computer, s32 win_option, const s32 wins[2]);
// Every history plate but the row `hidden` of side `hidden_side` (-1: none), and on each the
// glyph models of its word (rows of up to six ids, 0 ending a row).
void minigame13_history_draw(const s32 (*glyphs)[minigame13_history_rows][minigame13_history_row_size], s32 hidden_side, s32 hidden_row);
// The theme's glyph models (0 ending the row) at its scroll place: x and y as the scroll moves
// them (0, 0 once in: the screen's top-left), the size 8 while it scrolls in, then 1.
void minigame13_theme_draw(const s32* glyphs, const f32 scroll[3]);
// Where the theme's glyph j lies on the screen once it has scrolled in (its top-left, in pixels
// at the default view), and how large a glyph is there.
void minigame13_theme_glyph_place(s32 j, f32* x, f32* y);
constexpr f32 minigame13_theme_glyph_side = 37.333f;
// The frame round the theme once it stands in its corner (duel_pictures.h): its screen
// rectangle for a theme of `glyphs` characters, in pixels, and its three parts drawn there.
void minigame13_theme_frame_place(s32 glyphs, s32* x0, s32* y0, s32* x1, s32* y1);
void minigame13_theme_frame_draw(s32 glyphs);

// Where a history row's first glyph lies on the screen (its top-left, in pixels) for a row of
// n characters, and the step to the next.
void minigame13_history_glyph_place(s32 side, s32 row, s32 n, f32* x, f32* y);
// The same place in view space: where the history draws the row's first glyph model.
void minigame13_history_row_point(s32 side, s32 row, s32 n, f32 out[3]);
// How many glyph models a history row holds (a row of up to six ids, 0 ending it).
s32 minigame13_word_length(const s32* row);
constexpr f32 minigame13_history_glyph_step = 16.0f;   // 0.25 units at depth 10
constexpr f32 minigame13_history_glyph_side = 18.666f; // a glyph model's 0.875 at a third, depth 10
