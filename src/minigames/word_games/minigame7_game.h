// Mini game 7, heading windows: up to five windows show the heading of a word group; the player
// must shoot every zombie except those whose word belongs to the group of a binding window that
// is shown: locking one of those loses the game at once. Event object type 0x77, then the
// ranked two-page result with name entry.
#pragma once

#include "minigame7_rules.h"
#include "wq_types.h"

struct actor;
struct task_header;

struct minigame7_game {
    actor* controller;
    u32 frame;                     // from the start-level offset
    s32 locked_slot;
    s32 fatal_owner;               // -1 while no mistake was made
    u32 fatal_attack;              // the fatal zombie has been sent into its attack
    s32 words_handed;
    s32 words_in_binding;
    s32 binding_count;
    s32* group_order;              // one entry per group (task heap)
    s32 groups;
    s32* result_glyphs;            // 12 rows of 64 (task heap)
    u32 rank_row;                  // 0..4, or 6 not ranked
    s32 grade;
    u32 score;
    s32 name_state;                // 0 done, 1 typing, 2 confirm yes, 3 confirm no
    f32 page;
    s32 result_state;
    u32 save_needed;
    s32 age[16];                   // frames each target slot's zombie has lived
    u32 serial[16];                // the zombie those frames belong to
    u8 side[16];                   // the side a leaving zombie turns to
};
extern minigame7_game g_minigame7;
extern minigame7_window* g_minigame7_windows;   // the five windows while the game runs

void minigame7_create(task_header* task);
void minigame7_main_step(task_header* task);
void minigame7_result_step(task_header* task);
// The windows, the tables and the controller left behind when the task heap was dropped:
// forgotten, not freed.
void minigame7_forget_blocks();
// The word-target hooks of the game's area.
u32 minigame7_in_binding_window(s32 owner);
