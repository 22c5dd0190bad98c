// Boxes that hold an item and what comes out of them: the item box (prop kind 4), which opens
// with its tree animation when shot, and the reward it brings out at once, an extra life or
// the item's model that the shooting player collects with the pickup popup and its points.
// Prop kind 63 hands out twelve rewards in one go.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "wq_types.h"

struct actor;
struct prop_record;
struct task_header;

// One of the next n boxes of an item kind brings the item out: the count of each kind,
// counted down as boxes of that kind break.
extern s32 g_prop_item_count[22];
void prop_item_counts_reset();
// The item count set-up of a box holding item kind `kind` (its parameter), one of the next
// `boxes` boxes of that kind to bring it out; kind 16 is chosen by item_kind_choose(boxes)
// instead and comes out of the next box. Returns the box's item kind; a kind outside 1..21
// is returned as it is and sets nothing.
s32 prop_item_count_setup(s32 kind, s32 boxes);
// A box of item kind `kind` was hit: its kind's count goes down and at 0 the box's reward kind
// becomes the kind and box_reward_give runs (true). Kinds outside 1..21 count nothing.
bool prop_item_count_hit(prop_record* box, s32 kind);
// The same for a box that brings its reward out at another height (a crate at its floor, a
// pair's box at its base): when this hit runs the count out, the box moves to `height` first.
bool prop_item_count_hit_at(prop_record* box, s32 kind, f32 height);

// The reward's look by item kind: its model (0 none), draw scale and height above the box.
struct reward_row {
    u32 model;
    f32 scale;
    f32 height;
};
extern const reward_row g_reward_table[22];

// Applies the box's reward kind byte and makes the reward at the box (a kind outside 0..21 is
// traced and gives nothing); the banner of an item reward takes the reward kind.
void box_reward_give(prop_record* box);
void reward_life_spawn(const prop_record* box);
void reward_item_spawn(const prop_record* box, s32 kind);
void reward_life_run(task_header* task);
void reward_item_run(task_header* task);
void reward_set_run(task_header* task);        // prop kind 63

// The item box (prop kind 4).
void prop_create_item_box(actor* spawner);
void item_box_run(task_header* task);
