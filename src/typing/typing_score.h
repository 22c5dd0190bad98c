// Score formulas: every point of a player goes through score_add, booked by kind in the player
// record (kind 0 base points and everything without a grade, kinds 1..6 the grade bonuses S..E);
// word points and bonuses, key and accuracy counts, word difficulty, word timers, the stage
// total and its place in the game mode's score table.
#pragma once

#include "typing_records.h"
#include "wq_types.h"

void score_add(u32 player, s32 points, u32 kind);   // a kind above 6 is booked as kind 0
void score_add_word(u32 player, u32 value, u32 kind);   // base points, then the bonus of kind 1..7
void score_count_key(u32 player);
void score_count_correct_key(u32 player);
// The clone's figures by situation (typing_records.h): the current situation's of the player,
// or null when none applies; the frames and keys of a graded word typed in it; a lock's mark.
typing_figures* score_situation_figures(u32 player);
void score_count_word_typed(u32 player, u32 frames, u32 keys);
void score_count_lock(u32 player, u32 word_class);
s32 score_accuracy(u32 player);                   // percent, 0 without keys
s32 score_accuracy_bonus(u32 player);
s32 score_points_of_kind(u32 player, u32 kind);   // kind 0 scaled by the difficulty's percentage
s32 score_stage_total(u32 player);
void player_stage_stats_reset(u32 player);
void player_stats_accumulate(player_record* record);
void score_word_difficulty(u32 player, const char* text);
void score_word_difficulty_grade(u32 player, s32 grade);
void player_word_timer_start(u32 player);
u32 player_word_timer_stop(u32 player);           // the frames since the start, 0 when not started
s32 score_rank_position(u32 player);              // 1..8, or -1

u32 score_word_base_points(u32 value);
