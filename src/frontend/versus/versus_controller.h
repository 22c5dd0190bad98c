// The controller of the three versus modes: the actor that a versus area's script creates
// (object type 0x7d for the clone mode, 0x72 for the ten typists, 0x6e for the five
// characters). It runs the mode's selection screen, starts the match and then drives the
// computer typist every frame of the match. Its work block lives in the actor's class block.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

struct task_header;

struct versus_work {
    // The selection screen.
    s32 selection;
    s32 previous_selection;
    s32 shown_count;           // cards the carousel cycles through
    s32 screen_frames;         // starts at 600
    s32 scroll_active;
    s32 scroll_target;
    s32 scroll_direction;      // +1 or -1
    f32 slide_offset;          // carousel slide, pixels
    f32 alpha;                 // carousel alpha
    // The match.
    s32 computer;              // the computer's player index
    u32 match_frames;          // frames in which the computer's input was on
    u32 idle_frames;           // frames without a locked target since the typist last acted
    s32 slot;                  // the ten-typist mode: the chosen roster slot
};

// The controller's work block, null when the actor has none.
inline versus_work* versus_work_of(actor& controller) { return static_cast<versus_work*>(controller.class_block); }

// Constructors of the three object types.
void clone_mode_create(task_header* task);     // 0x7d
void typist_mode_create(task_header* task);    // 0x72
void chara_mode_create(task_header* task);     // 0x6e

// Leaves any versus mode for the mode select.
void vs_mode_leave();

// The stage 0 areas whose scripts make the modes' controllers: game modes 12 (the clone), 6
// (the ten typists) and 7 (the five characters). A run of these modes starts there and comes
// back there when it is over; -1 for any other mode.
constexpr u16 vs_area_clone = 10;
constexpr u16 vs_area_typist = 11;
constexpr u16 vs_area_chara = 12;
constexpr s32 vs_screen_area(u32 game_mode) {
    return game_mode == 12 ? vs_area_clone : game_mode == 6 ? vs_area_typist : game_mode == 7 ? vs_area_chara : -1;
}
