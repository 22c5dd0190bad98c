// Box walls (prop kind 0): a wall of wooden boxes built from one of the nine sets of
// box_wall_sets.h. A box cracks at its first shot and breaks at its second; a stacked box whose
// support breaks or falls falls itself, tumbles and tips onto a side on the ground. Boxes that
// hold an item carry a word, and the item comes out of one of them as the hits count down.
//
// Each box keeps itself in its set's slot (a checked handle) while it stands, falls or lies,
// so that the boxes above it can ask after it; the slot is emptied on every way a box ends.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "item_box_content.h"
#include "wq_types.h"

struct actor;
struct prop_record;
struct task_header;

// Kind 0's constructor: the prop value picks the set (0..8; any other makes nothing, traced),
// the parameter is the boxes' section limit.
void prop_create_box_wall(actor* spawner);
void box_wall_run(task_header* task);

// The live box in the slot of the set and row; null when none, ended, or outside the tables.
prop_record* box_wall_slot(s32 set, s32 row);
// Empties every slot (a new stage's walls start from none).
void box_wall_slots_clear();

// Box states (the state byte).
enum : u8 {
    box_wall_standing = 0,
    box_wall_falling = 1,
    box_wall_landed = 2,
    box_wall_broken = 3,
};

// The plain wooden box of the item box group, whole and cracked.
constexpr u32 box_wall_model_whole = item_box_plain_model;
constexpr u32 box_wall_model_cracked = item_box_plain_open_model;
static_assert(box_wall_model_whole == 6845 && box_wall_model_cracked == 6843);
