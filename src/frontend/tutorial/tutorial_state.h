// What the keyboard tutorial's objects share: the lesson chosen, the progress bytes in the user
// data, the drill statistics, the keys lit on the 3D keyboard and the round flags the stage's
// script and the objects raise. Main thread only.
#pragma once

#include "tutorial_grading.h"
#include "tutorial_keys.h"
#include "wq_types.h"

struct actor;

// Event flags: lesson behaviours 0..9, and the round flags.
constexpr u32 tutorial_flag_show_group = 2, tutorial_flag_no_grade = 3, tutorial_flag_show_keys = 4;
constexpr u32 tutorial_flag_reset_stats = 5, tutorial_flag_group_done = 6, tutorial_flag_drill = 7;
constexpr u32 tutorial_flag_demo = 8, tutorial_flag_results = 9;
constexpr u32 tutorial_flag_hud_off = 0xF0, tutorial_flag_part_runs = 0xF1, tutorial_flag_part_ended = 0xF2;
constexpr u32 tutorial_flag_give_up = 0xF4;
constexpr u32 tutorial_stage = 8;

// Key highlight colours.
enum key_colour : u8 { key_white = 0, key_red = 1, key_yellow = 2, key_green = 3, key_blue = 4 };
constexpr u32 key_special_count = 3;   // left Shift, right Shift, Enter

struct tutorial_shared {
    u32 progress_changed;
    s32 last_menu_cursor;
    u32 group_position;          // read position of the key-group drill
    u32 comment_runs;            // results sequences finished in this run
    drill_stats stats;
    u8 key_colours[key_cap_count];
    u8 special_colours[key_special_count];
    u8 hint_marks[4][16];        // the narrowing marks of each quarter's keys
    u32 word_category;           // the word drill's level
    u32 zombie_count;            // zombies of the word drill
    u32 doors_reset;             // the word drill's doors closed at its start
    s32 hold_prompt;             // the heads-up prompt picture field (0..3)
};
extern tutorial_shared g_tutorial;

bool tutorial_kana();                          // the kana input method
s8* tutorial_progress();                       // the four progress bytes in the user data
// The round flags 0xF1, 0xF2, 0xF4, event flags 0..31 and the key-group read position.
void tutorial_flags_reset();
// A drill's group is over: its pictures and grading off, the script's wait on flag 6 passes.
void tutorial_drill_group_done();
// A finished part raises the lesson's progress (marking it changed for the keyboard's save).
void tutorial_progress_finish(u32 lesson, s32 section);

// Keys on the 3D keyboard.
void key_models_reset();
// Lights a character's key (or, with layout false, special key 0..2); its position or -1.
s32 key_highlight(u8 key, bool layout, u8 colour);
void key_special_highlight(u8 special, u8 colour);   // 3 lights both Shift keys

// Hints of a graded prompt: every key of a quarter lit; a quarter's narrowing marks cleared; and
// one narrowing step (one more key of the quarter that is not the asked one marked when `mark`,
// within 255 random tries; marked keys white, the others yellow, the asked key yellow).
void key_hint_quarter(u32 quarter, u8 colour);
void key_hint_quarter_reset(u32 quarter);
void key_hint_quarter_narrow(u32 quarter, u8 asked, bool mark);
