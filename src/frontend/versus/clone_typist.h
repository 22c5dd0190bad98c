// The computer typist of the versus modes: it competes with the human for the word targets
// through the typing engine's per-player requests (lock, auto-lock, release, auto-key, forced
// miss) and never makes key codes of its own. A parameter block (speed, accuracy and
// reaction ranges) and a behaviour record (situation overrides and habits) set how it types;
// the clone mode derives both from the chosen clone's statistics every decision, the
// ten-typist mode takes them from its roster.
#pragma once

#include "player_clone.h"
#include "wq_types.h"

struct actor;
struct task_header;
struct typing_prompt;
struct word_target;

constexpr u32 typist_slot_count = 10;

// Indices of the parameter block.
enum clone_typist_param : u32 {
    typist_speed_low = 0,
    typist_speed_high = 1,
    typist_accuracy_low = 2,
    typist_accuracy_high = 3,
    typist_reaction_low = 4,
    typist_reaction_high = 5,
    typist_overdue_low = 6,
    typist_overdue_high = 7,
    typist_duel_low = 8,
    typist_duel_high = 9,
    typist_mark_preference = 10,
    typist_steal_margin = 12,
    typist_key_gap = 13,
    typist_area_a_low = 14,
    typist_area_a_high = 15,
    typist_area_b_low = 16,
    typist_area_b_high = 17,
};

// The clone's slot, parameter block and behaviour record; the ten roster slots.
extern u16 g_clone_typist_params[clone_typist_param_count];
extern clone_typist_behaviour g_clone_typist_behaviour;
extern clone_typist_slot g_clone_typist;
extern u16 g_typist_params[typist_slot_count][clone_typist_param_count];
extern clone_typist_behaviour g_typist_behaviours[typist_slot_count];
extern clone_typist_slot g_typist_slots[typist_slot_count];
clone_typist_slot* clone_ai_slots();

// Draws and decisions.
u32 clone_ai_random_range(u32 low, u32 high);
u32 clone_ai_pick_wait(clone_typist_slot& slot, u32 kind);
u32 clone_ai_wait_elapsed(clone_typist_slot& slot, u32 frames, u32 kind);
u32 clone_ai_key_due(clone_typist_slot& slot, u32 frame, const typing_prompt& prompt);
u32 clone_ai_key_misses(clone_typist_slot& slot, const typing_prompt& prompt);

// Target searches over g_target_table: an entry, or -1 when none.
s32 clone_ai_pick_marked_target(u32 percent);
u32 clone_ai_second_mark_exists();
u32 clone_ai_in_duel();
word_target* clone_ai_locked_word(u32 player);
s32 clone_ai_find_fresh_short_word(u32 player);
s32 clone_ai_find_untouched_word(u32 player);
s32 clone_ai_find_overdue_word(u32 limit);
s32 clone_ai_find_stage4_mark();

// The clone's parameters from the chosen list entry's statistics.
void clone_ai_params_from_record();

// One decision, and the controller's per-frame update during a match: the clone's and the
// roster slot's.
void clone_ai_step(actor& controller);
void clone_ai_step_slot(actor& controller);
void clone_match_update(task_header* task);
void clone_match_update_slot(task_header* task);
