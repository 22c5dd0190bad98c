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

// Validity bits of the behaviour record, by field group.
enum : u32 {
    typist_valid_speed_a = 0x1,
    typist_valid_speed_b = 0x2,
    typist_valid_accuracy = 0x4,
    typist_valid_slowdown = 0x8,
    typist_valid_weak_keys = 0x10,
    typist_valid_fight_mode = 0x20,
    typist_valid_category = 0x40,
    typist_valid_stage4 = 0x80,
    typist_valid_habits = 0x100,
    typist_valid_follow = 0x200,
};
// Habit bits.
enum : u32 {
    typist_habit_steal_back = 0x1,      // give up a shared target the other player leads on
    typist_habit_untouched = 0x2,       // prefer words nobody has begun
    typist_habit_fresh_short = 0x4,     // switch to fresh one-key words
    typist_habit_marked_others = 0x8,   // prefer marked on-screen enemies of other banner kinds
};
// Special-fight modes and follow modes.
enum : u32 { typist_fight_hold_back = 1, typist_fight_follow = 2 };
enum : u32 { typist_follow_frames = 1, typist_follow_typed = 2, typist_follow_chance = 3 };
// Marks in the actors' word-class word that the stage and enemy code set for the typist.
enum : u32 {
    typist_mark_word_off = 0x400,
    typist_mark_untypable = 0x10000,
    typist_mark_stage4 = 0x200000,
    typist_mark_category4 = 0x400000,
    typist_mark_second_choice = 0x800000,
    typist_mark_first_choice = 0x1000000,
};
constexpr s8 typist_banner_category4 = 16;
// Wait kinds of clone_ai_pick_wait.
enum : u32 { typist_wait_normal = 0, typist_wait_duel = 2 };

// Set by the duel boss during its fight; the versus modes clear it at every match start.
extern u32 g_boss_duel_flag;

// The clone's slot, parameter block and behaviour record; the ten roster slots.
extern u16 g_clone_typist_params[clone_typist_param_count];
extern clone_typist_behaviour g_clone_typist_behaviour;
extern clone_typist_slot g_clone_typist;
extern u16 g_typist_params[typist_slot_count][clone_typist_param_count];
extern clone_typist_behaviour g_typist_behaviours[typist_slot_count];
extern clone_typist_slot g_typist_slots[typist_slot_count];
clone_typist_slot* clone_ai_slots();

// Draws and decisions.
u32 clone_ai_category4();            // the word source's category is 4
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
// On screen with the category-4 mark: banner kind 16 when banner_16 is 1, any other when 0.
s32 clone_ai_find_category_target(u32 banner_16);
s32 clone_ai_find_blank_word();      // a word with text and no flags at all
s32 clone_ai_pick_open_word();       // a random one of the words with text not finished

// The clone's parameters from the chosen list entry's statistics.
void clone_ai_params_from_record();

// One decision, and the controller's per-frame update during a match: the clone's and the
// roster slot's. Each step keeps a key counter (frames locked since the last typed key,
// starting at 10 and wrapping at 256).
extern u8 g_clone_key_counter;
extern u8 g_typist_key_counter;
void clone_ai_step(actor& controller);
void clone_ai_step_slot(actor& controller);
void clone_ai_frame(actor& controller);
void clone_ai_frame_slot(actor& controller);
void clone_match_update(task_header* task);
void clone_match_update_slot(task_header* task);
