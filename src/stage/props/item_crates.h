// The item holders beside the item box: the floating crate (prop kind 34), which bursts into
// two lid halves that float off; the box pair (kind 37), two stacked boxes of which the upper
// falls when the lower is shot, lands, rolls upright and stands; and the floating box (kind
// 43), which bobs on water and opens or cracks with its first shot. The crate and the pair
// count down their item kind's count (box_rewards.h); the floating box rewards at once.
//
// Fields (prop_record): variant the item kind; index the box look (43) or the box number (37);
// velocity[1] the fall speed; spins[0], spins[2] the x and z spins or swing steps; base[1] the
// base height (37, 43); floor the crate's and lids' floor; state the contact mode (34, lids) or
// the pair box's state; counters[0] the lids' frames and the pair's landing count; count the
// pair's puff frame.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

struct prop_record;

// The generic constructor's set-ups of kinds 34 and 43 (the prop is made, its word given). An
// item kind outside 0..21, or a floating box look outside -1..11, ends the prop before its
// first update, traced.
void floating_crate_set_up(prop_record* p, const actor* spawner);
void floating_box_set_up(prop_record* p, const actor* spawner);

void floating_crate_run(task_header* task);
void prop_lid_run(task_header* task);
void floating_box_run(task_header* task);

// Kind 37: both boxes, or nothing (traced) for an item kind outside 0..21.
void prop_create_box_pair(actor* spawner);
void box_pair_run(task_header* task);

// The pair's two boxes, lower (0) and upper (1), each a checked handle that its box clears
// however it ends; box_pair_slot gives the live box or null. g_box_pair_left counts the
// boxes of the latest pair not yet opened.
struct box_pair_slot_ref {
    task_header* task;
    u32 serial;
};
extern box_pair_slot_ref g_box_pair_slots[2];
extern s32 g_box_pair_left;
prop_record* box_pair_slot(u32 i);

// The box pair's states.
enum : u8 {
    box_pair_standing = 0,
    box_pair_falling = 1,
    box_pair_landed = 2,
    box_pair_open = 3,
};
