// What the stage actors count for the results: the bonus codes each stage earned (a rider shot
// off its vehicle, a person brought through), the kills shown in the results, the special
// spawns per stage, the defeats the modes count and the riders shot in game mode 3.
#pragma once

#include "actor_services.h"   // stage_id_count, g_stage_bonus_count (the list's fill count), g_stage_special_spawns
#include "wq_types.h"

// The bonus codes each stage earned, in order: a rider's code, a rescued person's model type.
// g_stage_bonus_count[stage] of them; ten places a stage.
constexpr u32 stage_bonus_list_length = 10;
extern s16 g_stage_bonus_list[stage_id_count][stage_bonus_list_length];

extern s16 g_bonus_kills;                                               // shown in the stage results
extern u16 g_defeat_count;
extern s32 g_rider_shot_count;                                          // game mode 3

// Stores a bonus code at the current stage's fill count, which rises with it. A full list (or a
// stage id outside the tables) stores nothing and leaves the count: 0 then, else 1.
u32 stage_bonus_add(s16 code);
// One more special spawn for the current stage (nothing for a stage id outside the table).
void stage_special_spawn_count();
// Stage start: the kills and the current stage's list from zero.
void stage_bonus_reset();
