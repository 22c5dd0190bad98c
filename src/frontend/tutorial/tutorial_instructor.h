// The tutorial's instructor: its entry (waiting off screen, then walking in beside the keyboard
// the first time lesson 0 is played), its voices and its idle motions. The entry is a pure step
// over a small record; tutorial_instructor_draw (tutorial_instructor.cpp) plays what it asks
// for and draws the figure.
#pragma once

#include "wq_types.h"

struct actor;

constexpr s32 instructor_entry_end = 760;
constexpr s32 instructor_walk_from = 700;
constexpr s16 instructor_kind = 57;              // its figure, model 0x343 (group 196)
constexpr s32 instructor_motion_menu = 0x343, instructor_motion_closed = 0x349;
constexpr s32 instructor_motion_first = 0x3eb;   // 0x3eb..0x3f4: the instructor's own motions
constexpr u32 instructor_motion_count = 10;
constexpr s32 instructor_demo_motion = 524;          // the demonstration figure of lesson 0, on the same figure
constexpr u32 instructor_voice_hello = 0x200000a5, instructor_voice_arrived = 0x2000003c;
// Where the walk ends: right of the keyboard, the feet below the frame.
constexpr f32 instructor_place[3] = { 14.0f, -12.0f, 0.0f };
constexpr u32 instructor_yaw = 0x1000;

struct instructor_entry {
    s32 counter;     // 0..760
    f32 pos[3];
    u32 yaw;         // 16-bit turn
};

// What a step asks the drawing code to do.
constexpr u32 instructor_do_hello = 0x01;      // voice 0x200000a5 and motion 0x3eb
constexpr u32 instructor_do_arrived = 0x02;    // voice 0x2000003c
constexpr u32 instructor_do_draw = 0x04;       // the figure is on screen
constexpr u32 instructor_do_backdrop = 0x08;   // the backdrop is drawn with the walk

// The entry's start: off screen, turned so that 60 frames of turning end at its own yaw.
// `skip` (any lesson but 0, or lesson 0 with progress) starts it already arrived.
instructor_entry instructor_entry_start(bool skip);
// One frame of the entry; after it the figure stays where it arrived.
u32 instructor_entry_step(instructor_entry& e);
bool instructor_arrived(const instructor_entry& e);
// The idle motion after a motion ends: 0x3eb + random 0..7, with 2 taken as 6.
s32 instructor_idle_motion(u32 random);

// Draws the instructor of the tutorial object (its model_state) and runs its entry.
void tutorial_instructor_draw(actor& a);
// Starts the instructor's figure on the object; its first motion is the given one.
void tutorial_instructor_init(actor& a, s32 motion);
bool tutorial_instructor_entered();
// Three view quads behind the walk-in.
void tutorial_backdrop_draw();
// Plays a motion now (the menu's open and closed cards, the lesson behaviour 0).
void tutorial_instructor_motion(actor& a, s32 motion);
