// Breakable glass (prop kind 40): a set of panes at built-in places (glass_places.h). A shot
// shatters a pane: it takes its broken model and 40 shards fly out, bounce on the ground and
// vanish after 100 frames. Variant 1's panes remember being broken through g_prop_once_flags
// (one group per pane), so a set made again in the stage shows them broken until the flags are
// reset at the next stage start.
//
// Each pane is a glass_pane task: a prop record (position, angles, model, value the section
// limit, section and section_changes, index the pane, variant, scale the uniform scale in [0],
// counters[0] the frames since it broke, flags bit 30 broken) followed by its shards.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_record.h"
#include "glass_places.h"
#include "prop_record.h"
#include "wq_types.h"

struct glass_shard {
    f32 position[3];
    f32 velocity[3];
    s16 angles[3];     // angle16, wrapping
    s16 spins[3];
};

struct glass_pane {
    prop_record prop;   // first: the prop services take the pane as a prop
    glass_shard shards[glass_shard_count];
};

inline glass_pane* glass_pane_of(task_header* task) { return reinterpret_cast<glass_pane*>(task); }

constexpr u32 glass_flag_broken = prop_flag_done;
constexpr s32 glass_shard_frames = 100;
constexpr u32 glass_shard_model_first = 3298;   // shard i draws model 3298 + i

// Kind 40: the parameter is the variant (outside 0..19 nothing is made, traced), the prop value
// the section limit.
void prop_create_glass_set(actor* spawner);
void prop_glass_run(task_header* task);
