// The common zombie cut in two at the waist: the legs become a finished actor of their own
// that dies where it stands, and the upper body goes on as a crawler, flung first when it was
// not one yet. Also the crawler's rise and the kind-12 crawler made at set-up.
#pragma once

#include "wq_types.h"

struct actor;
struct bone_tree_node;

void zombie_split(actor* a);
actor* zombie_split_off_legs(actor* a);   // the legs actor, or null when the task heap is full
void zombie_make_crawler(actor* a);
// Every part of the subtree under node (node included) hidden and without a hit sphere.
void zombie_hide_subtree(actor* a, const bone_tree_node* node);
// The zombie's root's first (upper body) or second (lower body) subtree, or null.
const bone_tree_node* zombie_body_subtree(const actor* a, s32 which);
// Kind 12 of variant 4 is a crawler from the start.
void zombie_setup_crawler(actor* a);

// States of zombie_state_table.
void zombie_state_flung_half(actor* a);      // 50
void zombie_state_legs(actor* a);            // 51
void zombie_state_rise_crawling(actor* a);   // 53

extern const s32 zombie_flung_motions[5][2];   // {motion, hold frame}
