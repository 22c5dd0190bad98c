// How a common zombie decides whether it may go for a player: its distance band and quota, the
// claim on a player, and where it aims.
#pragma once

#include "wq_types.h"

struct actor;

// What the victim choice asks of the stage's view: tests put fakes here.
struct zombie_view_checks {
    u32 (*camera_check)(s32 player);        // the player's view is active and the player plays
    u32 (*on_screen)(const actor* a);
    s32 (*screen_side)(const actor* a);      // 1 right half, -1 left
};
extern zombie_view_checks g_zombie_view_checks;

// Horizontal distance from the zombie to the view.
f32 zombie_view_distance(const actor* a);
// The zombie's band distances (near, mid, far) from g_event_points by its range class.
const f32* zombie_band_distances(const actor* a);
// Band 1..4 by the view distance, storing the band's quota in attack_quota: q0 for bands 1 and
// 2, q0 + q1 for 3, q0 + q1 + q2 for 4.
s32 zombie_distance_band(actor* a);
// 1 when a player was claimed (victim set, g_player_targeted[victim] = 1), else 0 and victim -1.
u32 zombie_choose_victim(actor* a);
// Sets zombie_aim_point (the view, or beside it for two typists) and turns the zombie to face it.
void zombie_aim_point(actor* a);
// The landing point of a leap attack: in front of the view, or (given) in front of a point,
// beside the centre for two typists.
void zombie_leap_target(actor* a, f32 point[3], u32 given);
