// The stage HUD and the start of the word-target layer: a stage's root prepares the layer for
// the stage and makes the HUD task, which every frame lays out and draws the word panels and
// shows, for each playing player, the combo counter and the meter that suits the game mode
// and area; in game mode 1 it also runs the active player's items and shows their slots. The
// timeline scene has a variant of its own.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

// What a player's HUD shows, by game mode and area.
enum : u32 {
    hud_shows_combo_counter = 0x01,
    hud_shows_combo_gauge = 0x02,
    hud_shows_points_label = 0x04,
    hud_shows_points_gauge = 0x08,
    hud_shows_streak_gauge = 0x10,
};
u32 hud_stage_elements(u32 game_mode, u32 area);

void target_stage_begin();            // the HUD task, then target_stage_prepare
void target_stage_prepare();
void target_stage_begin_scripted();   // the timeline scene's
void target_stage_prepare_scripted();
void hud_stage_run(task_header* task);
void hud_scripted_run(task_header* task);
f32 target_word_value_factor();       // by game mode, difficulty and the password flag
