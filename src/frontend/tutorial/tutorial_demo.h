// The demonstration figures of the keyboard tutorial (lesson behaviour 8): in lesson 0 a zombie
// that walks across to the instructor's side and strikes there while a second figure plays its
// motion; in lesson 2 a zombie that walks up to the camera, strikes once and ends the show.
// The walk's rules are pure (tutorial_demo_walk_step); tutorial_demo.cpp makes and draws the
// figures.
#pragma once

#include "wq_types.h"

struct actor;

struct tutorial_prop_record {
    s16 kind;        // 7 the walking zombie, 57 the figure that only plays its motion
    s32 motion;
    f32 pos[3];
    u32 yaw;         // angle16
};

constexpr s16 demo_kind_zombie = 7, demo_kind_figure = 57;
constexpr s32 demo_motion_walk = 1025, demo_motion_strike = 1020, demo_motion_strike_alt = 1022;
constexpr f32 demo_walk_speed = 0.25f;            // units a frame along the facing
constexpr f32 demo_stop_x = -14.0f, demo_stop_z = -21.0f;
constexpr u32 demo_cue_arrive = 0x17a9, demo_cue_swing = 0x316a9, demo_cue_hit = 0x1ea9, demo_cue_hit_alt = 0x11ea9;
constexpr u32 demo_voice_done = 0x200000c9;

enum demo_phase : u8 { demo_walking = 0, demo_striking = 1, demo_done = 2 };

struct demo_walk {
    u8 phase;
    f32 pos[3];
    u32 yaw;
};

// What a step asks for.
struct demo_actions {
    s32 motion;      // 0: keep the motion
    u32 cues[2];     // 0: none
    bool show_over;  // lesson 2: flag 9 up, flag 7 down and the closing voice
};

// One frame of a walking zombie in lesson 0 or 2: it walks along its facing until it passes its
// stop (x below -14 in lesson 0, z below -21 in lesson 2), held there, then strikes: in lesson 0
// again and again (1020 or 1022 at random each time its motion ends), in lesson 2 once, ending
// the show.
demo_actions tutorial_demo_walk_step(demo_walk& w, u32 lesson, bool motion_finished, u32 random);

// The records of behaviour 8 by lesson: two in lesson 0, one in lesson 2, none elsewhere.
u32 tutorial_demo_records(u32 lesson, const tutorial_prop_record** out);

actor* tutorial_prop_spawn(const tutorial_prop_record& r);   // null when no task was free
void drill_demo_spawn(actor& a);                             // behaviour 8
