// The rules of the players' HUD meters: the combo display's pop and ending countdowns, and the
// three gauges that fill as a player types well and give an extra life when full (the combo
// gauge of most modes, the points gauge and the streak gauge). Drawing is the HUD's: it reads
// the state below after calling the step of its gauge once a frame.
#pragma once

#include "wq_types.h"

constexpr f32 meter_capacity_start = 400.0f;
constexpr f32 meter_capacity_step = 100.0f;     // added after each life of the combo gauge
constexpr f32 points_gauge_capacity = 1000.0f;
constexpr f32 streak_gauge_capacity = 7.0f;
constexpr f32 meter_fill_frames = 60.0f;
constexpr s32 combo_pop_frames = 16;
constexpr s32 combo_ending_frames = 80;
constexpr u32 combo_cue = 0x3616A9;

extern f32 g_meter_step[2];
extern f32 g_meter_last[2];       // the last combo count (or points target) the meter has seen
extern f32 g_meter_target[2];
extern f32 g_meter_shown[2];
extern f32 g_meter_capacity[2];
extern s32 g_combo_last[2];
extern s32 g_combo_pop[2];
extern u32 g_combo_ending[2];

void hud_meter_reset(u32 player);          // capacity 400, everything else 0
void hud_marker_zoom_reset(u32 player);    // capacity 50, 25 in game mode 8
void hud_meter_add(u32 player, f32 amount);

// The combo display: a new non-zero count pops for 16 frames with a cue; a count falling to 0
// blinks the ended mark for 80 frames (only where endings are shown).
void hud_combo_state_step(u32 player, s32 count, u32 endings);

// One frame of a gauge. Each returns 1 in the frame in which it gives the player a life.
u32 hud_combo_gauge_step(u32 player);
u32 hud_points_gauge_step(u32 player);
u32 hud_streak_gauge_step(u32 player);
