// What the framework calls in the typing, words and scoring subsystem: the players, their
// word targets and the demo typist. Until those modules exist, typing_standins.cpp answers.
#pragma once

#include "wq_types.h"

// The typists, their locks, signals and time-outs, the word targets, the meters and the tally
// live in their own modules now; their headers come with this one so that its callers need no
// change. The player records' header is not among them (its state names would meet the names
// other modules give the same rows): what they call of it is declared below.
#include "cutscene_controller.h"
#include "hud_captions.h"
#include "hud_display.h"
#include "hud_meter.h"
#include "panel_frame.h"
#include "panel_layout.h"
#include "hud_picture_text.h"
#include "hud_stage.h"
#include "player_avatar.h"
#include "post_game_show.h"
#include "score_entry.h"
#include "skip_prompt.h"
#include "splash_scene.h"
#include "stage_banner.h"
#include "stage_tally.h"
#include "target_typing.h"
#include "typing_player.h"
#include "word_panels.h"
#include "word_target.h"
#include "word_timeout.h"

// What the word choice, word chains, shared words and grades call in the word-target layer,
// the typing players, the panels and the HUD. Stand-ins in typing_standins.cpp.
struct word_target;
struct hud_placement;

// Players (player_records.h), as the framework and scene control call them.
struct task_header;
struct player_record;
void game_root_players(task_header* root);      // set-up of scene trees with players: control, player and side tasks
void player_set_state(s32 state, u32 apply, task_header* player_task);   // apply: the task takes the state's function
u32 player_state_out_of_play(s32 state);        // 1 for the states the player state table marks out of play (4, 9)
void player_tasks_create();
void player_side_task_create();
void player_stage_start();
void player_random_seed();
void player_state4_override(u32 player);
void player_set_input_device(u32 player, u8 index, u8 kind);   // the player record's device bytes
u8 player_input_device_index(u32 player);       // 255: no device
u8 player_input_device_kind(u32 player);
extern u32 g_invulnerable_timer[2];

// Scenes, players and results as scene control and the stage-play states call them.
task_header* player_score_panel_create();   // player_score_panel.h
void player_stats_accumulate(player_record* record);
void player_presentation_defaults(u32 player);   // system reset: the record's display fields
