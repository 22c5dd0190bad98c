// The mode select's entry lists: every entry is an item code 0..19; four lists (the drum and
// the three strips) hold them, each with a hidden flag per item and the visible list the
// cursor moves over. Also the per-code tables: the game mode a code selects, whether that
// mode can be played yet, its credits and its drum model.
#pragma once

#include "wq_types.h"

constexpr u32 menu_code_count = 21;

enum : u8 {
    menu_code_arcade = 0,
    menu_code_standard = 1,
    menu_code_tutorial = 2,
    menu_code_drill = 3,
    menu_code_expert_drill = 4,
    menu_code_vs_boss = 5,
    menu_code_typing_masters = 6,
    menu_code_kids = 7,
    menu_code_vs_characters = 8,
    menu_code_attack_extra = 9,
    menu_code_rankings = 10,
    menu_code_options = 11,
    menu_code_password = 12,
    menu_code_network = 13,
    menu_code_exit = 14,
    menu_code_mini_game = 15,
    menu_code_original = 16,
    menu_code_attack = 17,
    menu_code_practice = 18,
    menu_code_doubles = 19,
    // The goal courses (game mode 9): the Practice strip's third entry. No entry of the
    // original list of codes leads to that mode; ours sits with the other training modes.
    menu_code_goal_courses = 20,
};

constexpr u32 menu_list_capacity = 8;

struct menu_list {
    const u8* codes;                  // item codes, in item order
    u32 count;                        // at most menu_list_capacity
    u8 hidden[menu_list_capacity];    // 1 = hidden
    u8 visible[menu_list_capacity];   // item indexes whose flag is 0, in item order
    u8 visible_count;
};

enum : u32 {
    menu_list_main = 0,
    menu_list_original = 1,
    menu_list_attack = 2,
    menu_list_practice = 3,
    menu_list_count = 4,
};

menu_list& menu_mode_list(u32 which);   // which & 3
void menu_list_reset_flags(menu_list& list);          // all shown
void menu_list_build_visible(menu_list& list);
// The position of the item index in the visible list; 0 when it is not visible.
s32 menu_list_find_position(const menu_list& list, u32 item);
// The code at a visible position; 0xFF for a position outside the visible list.
u8 menu_list_code_at(const menu_list& list, s32 position);
// Every list's flags from the progress: VS Boss after a boss was reached, the fourth Attack
// entry with progress bit 0x100, Expert Drill with 0x200; VS Typing Masters always shows.
void menu_mode_lists_prepare();

// The game mode of a code, -1 for the codes that start no game.
s32 menu_mode_game_mode(u32 code);
// 1 when the game mode's stages and scenes exist in this build; entries of the other modes
// show a "not yet" panel instead of starting.
u32 menu_mode_is_playable(s32 game_mode);
// Tests take a mode out to see the panel of an entry that is not ready (every mode plays now).
void menu_mode_set_playable_for_test(s32 game_mode, u32 playable);
// 1 for the training entries (Tutorial, Drill, Expert Drill, VS Boss, the goal courses); otherwise the credit
// option + 1, or -1 (free play) when the option is 255.
s32 menu_mode_credits_for_code(u32 code);
// The drum model of a code, 0 for codes without one.
u32 menu_mode_code_model(u32 code);

// The strip a main-list item index opens (menu_list_original..practice), or 0 for none.
u32 menu_mode_strip_of_main_item(s32 item);
