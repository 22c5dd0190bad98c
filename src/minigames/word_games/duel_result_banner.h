// What the duels show besides their zombies and numbers: the picture groups they load, the
// sides' labels in play, and on the result pages (game 17's two-player result too) the column
// heads over the sides' numbers and the outcome banner of the second page, whose plate grows in
// over the page's first 32 frames before the outcome shows on it.
#pragma once

#include "wq_types.h"

enum : u32 { duel_outcome_side0, duel_outcome_side1, duel_outcome_draw };

// Groups a duel loads while it plays (475 the mini games' common group, 478 its own).
void duel_play_groups_load();
void duel_play_groups_unload();
// Groups the result pages load: the play groups, the banners (466), the heads (483) and the
// ranking screens' letters (481).
void duel_result_groups_load();
void duel_result_groups_unload();

// The sides' labels in play, rows of the quiz games' label sheet `sheet`: player 1 in the top
// left corner, player 2 or the computer in the top right.
void duel_labels_draw(u32 sheet, u32 computer);
// The heads over the sides' columns, whose left edges are x0 and x0 + step in the pages' units
// from the screen's centre; side 1 is the computer's when `computer`.
void duel_result_heads_draw(f32 x0, f32 step, f32 y, u32 computer);
// The banner at the foot of the second page `timer` frames after it opened: the plate grows
// wide over 32 frames, then the outcome (side 1 as the computer's when `computer`).
void duel_result_banner_draw(s32 timer, u32 outcome, u32 computer);
// A label in the ranking menu's capitals over the pages' panel, its first letter's top-left at
// (x, y) in the pages' units from the screen's centre (x right, y down).
void duel_result_label(const char* text, f32 x, f32 y);
