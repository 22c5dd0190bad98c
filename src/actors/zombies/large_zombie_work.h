// The large zombie's work fields and those of its thrown arm and the arm's trail copies: a
// block of the actor record that only these classes read.
#pragma once

#include "actor_ref.h"
#include "wq_types.h"

struct large_zombie_work {
    s8 attack_choice;            // row of the attack tables for the present attack
    s32 knockback_count;         // knock-downs in a row without a knock-back leap
    s32 leap_frames;             // flight frames of the present leap
    s32 state_frames;            // frames in the present state; the arm's trail countdown
    f32 countdown;               // states 27 and 34; the arm's flight frames
    f32 blink_rounds;            // rounds left in state 34
    s32 landing_attribute;       // floor attribute at the last landing (90 deadly)
    s32 knockoff_axis;           // state 33: 0 floor, 1 ceiling, 2..5 walls
    s32 thrown_part;             // 5 or 8
    s32 band;                    // distance band of the chosen action
    s32 attack_surface;          // attack table row group 0..7
    s32 hit_part;                // part hit by the last shot
    f32 ground_y;                // ground found by the last floor probe
    f32 last_camera[3];          // camera position of the previous frame (state 27)
    f32 regrow_scale;            // kind 24: vertical scale of a regrowing arm, 0..1
    f32 fall_start_y;            // height at which the present fall began
    f32 alpha;                   // opacity while translucent
    f32 goal[3];                 // wall or ceiling point, attack point, retreat point
    f32 footstep[3];             // last footstep (kind 22); state 24's attack point
    s32 chain_entry;             // state 26: the list entry being leapt to
    // The thrown arm and its trail copies.
    actor_ref owner;             // the arm's thrower; a trail copy's arm
    s32 spin;                    // angle16 a frame
    s32 pitch_offset;            // angle16
    s32 trail_copies;            // copies of this arm alive
    s32 trail_interval;
    f32 grey;                    // a trail copy's tint
    f32 fade;                    // a trail copy's fade a frame
    s32 life;                    // a trail copy's frames left
};
