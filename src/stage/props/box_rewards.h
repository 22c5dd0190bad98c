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

// Applies the box's reward kind byte and makes the reward at the box.
void box_reward_give(prop_record* box);
void reward_life_spawn(const prop_record* box);
void reward_item_spawn(const prop_record* box, s32 kind);
void reward_life_run(task_header* task);
void reward_item_run(task_header* task);
void reward_set_run(task_header* task);        // prop kind 63

// The item box (prop kind 4).
void prop_create_item_box(actor* spawner);
void item_box_run(task_header* task);
