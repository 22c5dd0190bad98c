// The registries through which the stage finds its actors without walking the task tree:
// the word-target table, the camera's focus table and the zombies ranked by distance.
//
// An entry is freed only by the actor that holds it: an actor whose index is stale (the table
// was emptied, or the entry given to another actor since) frees nothing but its own index.
#pragma once

#include "wq_types.h"

struct actor;

s32 target_slot_add(actor* a);          // its entry (the one it holds already), or 16 (index -1) when the table is full
void target_slot_remove(actor* a);
void target_slots_clear();
u32 actor_focus_slot_take(actor* a);    // its entry 2..15, or 16 (focus_index 255) when none is free
void actor_focus_slot_release(actor* a);
void actor_focus_list_add(actor* a);    // this frame's nearest-actor list (16 at most; unless flags 0x10000)
void zombie_near_list_add(actor* a);    // this frame's zombie distance list (16 at most; live zombies only)
extern u32 g_zombie_close_signal;       // a kind-11 crawler stands within its attack quota this frame

// The two per-frame tasks' work, which their updates run: rebuild the focus table from the
// nearest-actor list, and rank the listed zombies; each empties its list.
void actor_focus_rebuild();
void zombie_near_rank();
u32 actor_focus_list_count();           // actors listed so far this frame
