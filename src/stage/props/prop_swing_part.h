// The three parts that hang from a swinging prop (kind 8): each is a shootable piece of its
// own that follows the parent's saved world matrix and falls when shot. The kind's set-up
// makes them; a part reaches its parent only through a checked reference, so a parent that
// has ended is never read.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_ref.h"
#include "actor_record.h"
#include "wq_types.h"

struct prop_record;

constexpr u32 prop_swing_part_count = 3;
constexpr f32 prop_swing_part_radius = 2.5f;
constexpr u32 prop_swing_part_model = 7651;

struct prop_swing_part {
    actor head;                 // flags, radius and the shot fields, as a prop uses them
    actor_ref parent;           // the swinging prop
    s16 index;                  // 0..2
    u8 section;                 // g_script_section when last seen
    s8 section_changes;
    f32 offset[3];              // from the parent's pivot
    s32 angles[3];              // x, y, z (angle16 values)
    f32 fall_speed;             // 0 while hanging
    f32 world_pos[3];           // where the last draw put it
    u8 falling;
};

// Makes the three parts of `parent` under the current task's parent; a part the task heap
// has no room for is left out.
void prop_swing_parts_create(prop_record* parent);
// The part's behaviour: hangs from the parent's saved matrix (its draw leaves there where its
// pivot lies in view space) until shot, then falls turning and bursts below height -25. A
// falling part takes no more shots. It ends with the parent, at the twelfth section change,
// or when it bursts.
void prop_swing_part_run(task_header* task);
// The parent a part hangs from, or null once that prop has ended.
prop_record* prop_swing_part_parent(const prop_swing_part* part);
