// Mini game 17's rules without a stage: the per-stage tables of its ten stages for one or two
// players, who takes a hit when a falling target lands, the entry of a formation carrier's
// word and the falling target's panel scale.
#pragma once

#include "wq_types.h"

constexpr s32 minigame17_stages = 10;
constexpr u32 minigame17_lanes = 15;

struct minigame17_stage_row {
    f32 fall_speed;
    s32 most_targets;
    s32 group_size;
    s32 groups;
    s32 path_frames;
};
// The row of stage s (clamped to 0..9) for one player (mode 0) or two (mode 1).
minigame17_stage_row minigame17_stage(s32 mode, s32 stage);
s32 minigame17_threshold(s32 stage);          // the score that ends the falling phase
s32 minigame17_perfect_bonus(s32 stage);
s32 minigame17_formation_category(s32 mode, s32 group_size);

// Players hit when a falling target lands, as bits (1 player 1, 2 player 2): the players locked
// on it when any is, else every alive player when fewer than two are alive, else the player
// on its side (x > 0: player 2).
u32 minigame17_landing_victims(const u32 alive[2], const u32 locked[2], f32 x);
// The entry of the word of the carrier in target slot `slot`: member k = slot / 2 of player 1's
// group (starting at start1) while k < n, else of player 2's (start2).
s32 minigame17_carrier_entry(s32 slot, s32 group_size, s32 start1, s32 start2);
// A falling target's panel scale at height y: 1 below -16, else (y + 11) / 28.5, at least 0.
f32 minigame17_panel_scale(f32 y);

// The formation curves: 42 cubic Bezier curves of four control points in view space (x across,
// y up, z ahead; the fourth float is not read), flown in pairs by the two players' groups.
constexpr u32 minigame17_paths = 42;
extern const f32 minigame17_path_points[minigame17_paths][4][4];
// The curve a carrier flies: one player `pattern` 0..41 spread over both halves of the table;
// two players `pattern` 0..20, player 1's group the even curve and player 2's the odd one.
// An index outside the table comes back as 0.
u32 minigame17_path_of(s32 mode, s32 pattern, s32 player);
// The point of curve `path` at t in [0, 1] (t is clamped; a path outside the table gives curve 0).
void minigame17_path_point(u32 path, f32 t, f32 out[3]);

// A player's game total: the record score, the accumulated stage totals and the bonus-target
// points; a shown total stops at 99999.
s32 minigame17_game_total(s32 record_score, s32 stage_totals, s32 bonus_points);
s32 minigame17_shown(s32 value, s32 cap);
// The stage's perfect bonus when `hits` reached the possible hits, else 0.
s32 minigame17_stage_bonus(s32 stage, s32 hits, s32 possible);
