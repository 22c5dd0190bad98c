// The tutorial's key prompts: an object that asks for one key (or shows one), judges the raw key
// the player presses, times the answer and lights the keys of the 3D keyboard; it counts as a
// live object (g_enemy_count) until it ends.
#pragma once

#include "wq_types.h"

enum key_prompt_behaviour : u32 {
    key_prompt_graded = 0, key_prompt_show = 1, key_prompt_judged = 2, key_prompt_gauge_demo = 3,
    key_prompt_show_finger = 4, key_prompt_special = 5,
};
constexpr u32 key_prompt_behaviour_count = 6;
constexpr s32 key_prompt_release_frames = 11;

struct key_prompt_work {
    u32 zero[2];
    s32 frame;
    s32 phase;      // 0 asking, 1 answered (waiting for the release), 2 released
    u8 key;         // its character, or a special code below 8
    u8 shift;       // 0 left, 1 right, 2 none
    u8 behaviour;
    s32 quarter;
    s32 release;    // frames since every key was released
};

// The graded prompt's countdown gauge at the prompt's frame: four rounds of 90 frames, each
// starting full and running empty, with 3, 5, 7 and then 9 ticks spread over the round (the
// first on its first frame); empty and silent from the fourth round's end on.
struct key_gauge {
    f32 fill;   // 1 full .. 0 empty
    u32 tick;   // 1 on a frame that ticks
};
constexpr s32 key_gauge_round_frames = 90, key_gauge_rounds = 4;
key_gauge key_prompt_gauge(s32 frame);

// Makes a prompt; nothing while the player skips a sequence or for a bad behaviour. 1 when made.
u32 key_prompt_spawn(u32 behaviour, u8 key);
// The key of the newest prompt still asking, or 0 when none asks.
u8 key_prompt_asked();
// 1 when the active player pressed the asked key this frame (with its cues), else 0.
u32 key_prompt_judge(u8 asked);
