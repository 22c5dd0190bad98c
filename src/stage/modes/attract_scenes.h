// The attract scenes (scenes 10 and 11): the scripted stages 14 and 15 played by themselves
// with a stage tree of their own, without the word layer or the score panels. Each ends when
// its script runs out of areas, and the route goes on. Scene functions: stage_services.h.
#pragma once

#include "player_figure_content.h"
#include "wq_types.h"

struct task_header;

inline constexpr u32 attract_stage = 14;
inline constexpr u32 attract_2_stage = 15;
inline constexpr u32 attract_model_group = player_props_group;   // the players' torch

extern task_header* g_attract_root;

void attract_root_init(task_header* root);   // the set-up function of the attract scenes' tree
