// The hanging lantern (prop kind 48): it lights its surroundings through a lent point-light
// record, flickering, and shatters into 30 pieces when shot, its light flaring as they fall.
//
// The lantern is a prop record followed by its pieces (lantern_record, its own task size).
// Prop fields used: position, angles[1] (the yaw), value (the section limit), section and
// section_changes, light_slot (the lent record, 0 none), phase (the flicker phase),
// counters[0] (frames since the break), radius 3, and flags bit 30 (prop_flag_done) for
// broken.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "lantern_content.h"
#include "prop_record.h"
#include "wq_types.h"

struct actor;
struct task_header;

struct lantern_piece {
    f32 position[3];
    s16 angles[3];     // angle16, wrapping
    f32 velocity[3];
    s16 spins[3];
};

struct lantern_record {
    prop_record prop;   // first: the prop services take the lantern as a prop
    lantern_piece pieces[lantern_piece_count];
};

constexpr u32 lantern_flag_broken = prop_flag_done;
constexpr s32 lantern_fall_frames = 90;   // the pieces fall and the light flares this long
constexpr u32 lantern_break_cue = 0x2B16A9;

inline lantern_record* lantern_of(task_header* task) { return reinterpret_cast<lantern_record*>(task); }

// Prop kind 48: the lantern at the spawner's place and yaw, the prop value its section limit;
// null when the task heap is full. It holds no light when every lent record is out.
lantern_record* lantern_new(const actor* spawner);
void prop_create_lantern(actor* spawner);
void lantern_run(task_header* task);
