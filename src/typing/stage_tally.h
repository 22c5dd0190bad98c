// The stage-clear tally's figures: each player's stage total, where it stands among the stage's
// past totals (a percentile and a deviation score against the history kept in the user data),
// the commit of a cleared stage's figures into the player records, the extra lives and the win
// marks of a two-player stage. Only the story stages 0..6 keep figures, results and history.
#pragma once

#include "wq_types.h"

constexpr u32 tally_stage_count = 7;
constexpr u32 tally_history_size = 100;
constexpr u32 tally_history_defaults = 50;    // entries kept when the ring wraps
constexpr u16 tally_total_max = 9999;
constexpr f32 tally_extra_life_deviation = 63.0f;
constexpr u32 tally_cue = 0x716A9;

// The stage history in the user data (little-endian u16 arrays).
constexpr u32 user_data_tally_best = 0x46;      // [7]
constexpr u32 user_data_tally_count = 0x54;     // [7], 0..100
constexpr u32 user_data_tally_next = 0x62;      // [7], 50..99
constexpr u32 user_data_tally_history = 0x70;   // [7][100]

struct tally_value {
    u32 done;
    u32 percentile;
    f32 deviation;
};

extern tally_value g_tally_values[2][tally_stage_count];
extern u16 g_tally_totals[2];
extern s32 g_tally_extra[2];

void tally_values_reset();
void tally_set_extra(s32 a, s32 b);

// The stage's figures for a player, once per player and stage (the done flag keeps a second
// call from counting again). `single` (one player, no two-player stage) also records the total
// in the history. Nothing for a stage outside 0..6 or a player other than 0 and 1.
void tally_stage_figures(u32 player, u32 single);
// The players' stage results, the stage's typing into today's clone file (clone_record_stage),
// then the stage's figures added to the run's.
void tally_commit_stage_results(u32 compute = 1);

// History of a stage in the user data; the defaults fill an empty one.
u16 tally_history_get(u32 stage, u32 index);
u16 tally_history_count(u32 stage);
u16 tally_history_next(u32 stage);
u16 tally_history_best(u32 stage);
void tally_history_fill_defaults(u32 stage);

// Extra lives and marks. The result holds bit 0 for player 0's mark and bit 1 for player 1's.
u32 tally_award_extra_lives(u32 players);     // players: 0 or 1 alone, 2 both
struct tally_win_marks {
    u32 first;     // 1 when player 1 scored higher
    u32 second;    // 1 when player 0 scored higher
};
tally_win_marks tally_decide_win_marks();
