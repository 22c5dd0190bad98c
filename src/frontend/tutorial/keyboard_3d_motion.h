// The tutorial's 3D keyboard as a state machine: it slides in, opens its lid, lights its power
// lamp and stands ready until the round is given up, then closes and slides out. Pure: the
// task (keyboard_3d.cpp) plays the sounds and saves what a step asks for.
#pragma once

#include "wq_types.h"

enum keyboard_3d_state : s32 {
    keyboard_sliding_in = 0, keyboard_waiting = 1, keyboard_opening = 2, keyboard_open = 3,
    keyboard_ready = 4, keyboard_leaving = 5, keyboard_gone = 6,
};

struct keyboard_3d_motion {
    f32 pos[3];
    u16 angles[3];
    s32 state;
    u32 lid;        // 0 closed .. 0x8000 open
    s32 counter;
};

// What a step asks the task to do.
constexpr u32 keyboard_do_cue_lid = 0x01;       // the lid starts to open
constexpr u32 keyboard_do_keys_white = 0x02;
constexpr u32 keyboard_do_power_on = 0x04;      // cue and the power lamp lit
constexpr u32 keyboard_do_save = 0x08;          // the tutorial progress changed: save once
constexpr u32 keyboard_do_end = 0x10;           // voice stopped, the keyboard ends

constexpr f32 keyboard_rest_z = -35.575f;
constexpr f32 keyboard_drawn_below_z = -3.0f;

keyboard_3d_motion keyboard_3d_start();
// One frame. `give_up` is round flag 0xF4; `progress_changed` is cleared when the step asks
// for the save, so a keyboard saves at most once however long it lingers.
u32 keyboard_3d_step(keyboard_3d_motion& k, bool give_up, u32& progress_changed);
