// What other subsystems call and read of stage play through one header: the event script's
// words, the stage's item-state bits, the current typing level, the VS Boss chapter, the enemy
// counts and the attackers' claims; each is defined by the module that owns it.
#pragma once

#include "actor_ref.h"
#include "hit_effects.h"
#include "part_damage_table.h"
#include "script_words.h"
#include "wq_types.h"

extern u32 g_event_value;        // non-zero while an event script holds the word range
// The event script's read pointer: the address of the current command's opcode word in the
// event files' own address space (event_tables.h), never a native pointer, so that every
// command reads its words through event_words_at and a damaged script cannot lead a read
// outside the loaded tables. A command moves it past the words it read (4 bytes a word).
extern u32 g_script_ptr;
extern s16 g_script_section;     // the section of the current area that the event script runs
extern u32 g_stage_mode_flags;   // the stage's item-state bits that items set and the word choice reads
// Items: the kind of a present (a won wave's), and an item object (its kind byte) handed to
// every playing player.
struct actor;
s32 item_kind_choose_present();
void item_give_all(const actor* object);
extern s8 g_course;              // the VS Boss chapter being played
extern u8 g_round_mark;          // 1: a record of the round changed and the mode saves when it ends
extern u32 g_opponent_ids[7];    // the opponent of the versus modes: character, group, model type, group, player, motion, entry
extern s32 g_vs_chapter_player;  // VS Boss chapter 13: the player the chapter choice set out, -1 none

s16 stage_level_current();       // g_typing_level, capped at 12 on stage 0 and 14 on stage 1 outside game mode 4

// Spawn commands of the event script, each given its command as the interpreter sized it
// (script_words.h). The spawn lists name records that must lie whole in the event data: false
// when one does not (nothing is made then and the script halts), else true.
bool event_cmd_spawn(const event_command& c);        // opcodes 1..13: spawn record lists and their player-count branches
void event_cmd_model_groups(const event_command& c); // opcodes 73 (load) and 74 (unload): model groups of g_spawn_group
bool event_cmd_spawn_group(const event_command& c);  // opcode 75: the records of group g_spawn_group

// Area scenery: the script's preload (opcode 40) and switch (opcode 41) of a scenery area.
void area_scenery_preload(s32 area);
void area_scenery_switch(s32 area);

// Abort keys and the start skip.
extern u8 g_abort_allowed;       // aborting is allowed (from game_init on)
extern u8 g_abort_latch;         // the abort keys were released since the last abort
extern u32 g_title_skip;         // the title goes straight to its menu
extern u32 g_mode_select_reset;  // the mode select puts its cursor back on the first item
void scene_poll_abort_keys();    // input step: Alt+F2 released after a press sets g_abort_request
void scene_request_abort();      // the same latch rule without keys
void scene_apply_abort();        // game update: a pending abort requests the full reset and the title
void scene_poll_start_skip();    // title, demo and attract scenes: a start press skips to the title's menu
u32 start_pressed();             // either player's Enter this frame; sets g_start_player (0 for player 0's)
u32 scene_is_autoplay();         // 1 in the scenes that play themselves

// Scenes of the stage play.
void scene_demo_play_step();     // scene 5
void stage_adv_scene_step();     // scene 10
void stage_adv2_scene_step();    // scene 11

// The stage tree's tasks, each made under the current task.
struct task_header;
void event_script_start();       // script/event_script.h
void stage_sky_task_start();
void stage_letterbox_task_start();
void stage_area_task_start();
void stage_rain_task_start();
void actor_focus_task_start();
void zombie_near_task_start();
void stage_demo_timer_start();

// Stage state.
extern u32 g_stage_states[6];    // story stages 0..5: 0 open, 1 played in this run, 2 locked or passed
void stage_reset_play_state();   // per-stage play state before a stage or stage-like scene
void stage_init_substage_flags();
void stage_run_records_reset();  // run start: spawn counter, small per-run records and tables
void prop_once_flags_reset();
void stage_clamp_level_vs_boss();
// Stage words that the play-state reset clears, owned by the script, look and actor modules.
extern u32 g_stage_end;           // 1 once the stage's last area has ended
void event_area_history_reset();  // the areas entered in this stage: none
extern u32 g_sky_mode;            // 0 off, 1 on and turning, 2 on and still
extern u8 g_stage_phase_prev;     // the letterbox phase of the previous frame
extern u32 g_route_zombie_count;  // route zombies on stage
void stage_draw_screen_shade(f32 alpha);
void frame_request_skip_flip();
void pause_debug_values_init();
void pause_debug_print(s32 value);        // the pause screen's debug output: does nothing (pause_screen.cpp)
void stage_constants_init();
// Stage-play states 7, 8 (the ending) and 15, 16 (the VS Boss result).
void ending_setup();
void ending_run();
void vs_result_setup();
void vs_result_step();
// Object type 0x60's VS Boss face (game mode 4): the boss's intro picture, then the fight's time.
void hud_stage_intro_run(task_header* task);
// Object type 0x61: starts the stage-clear tally task at once and ends itself.
void stage_tally_actor_run(task_header* task);

// The stage's look as the event script sets it; the sky, rain and letterbox tasks read them.
extern u32 g_sky_kind;            // row of the sky table
extern u32 g_sky_mode;            // 0 off, 1 on and turning, 2 on and still
extern s16 g_rain_word;           // stored by the script, read by nothing
extern u32 g_sky_light_on;
extern f32 g_sky_light_colour[3];
extern f32 g_sky_light_alpha;

extern s32 g_demo_row;            // the demo being played (scene 5)
extern u32 g_message_number;      // the message the lessons' panel shows; 0 none

// Command tasks of the event script, each given its command as the interpreter sized it, whose
// records the script has checked.
void event_cmd_wave_start(const event_command& c);      // opcode 96
void event_cmd_mission_banner(const event_command& c);  // opcode 98
void event_cmd_message_panel(const event_command& c);   // opcode 105

// Stage words the typing players, targets and items read and write.
extern u32 g_shot_allowed;        // 1 while the players may type at targets and shoot
extern u8 g_stage_phase;          // letterbox phase; 2 is play (look/stage_letterbox.h)

// The stage's look as the event script sets it (look/stage_sky.h, look/stage_rain.h; the
// scenery areas of opcodes 40 and 41: scenery/area_scenery.h).
extern u32 g_sky_kind;            // opcode 27
extern u32 g_sky_mode;            // opcode 28
extern u32 g_sky_light_on;        // opcode 19, with the colour and alpha below
extern f32 g_sky_light_colour[3];
extern f32 g_sky_light_alpha;
extern u32 g_rain_on;             // opcode 29
extern s16 g_rain_word;           // opcode 30: kept, read by nothing
extern u8 g_event_flags[256];
extern u32 g_event_skip_allowed;  // the skip prompt is offered
extern u32 g_event_skip;          // a scripted sequence was skipped; skippable waits pass at once
extern u32 g_message_panel_open;  // the scripted lessons' message panel is open
extern u32 g_wave_clean;          // 1 from the start of a wave until a player is hit or mistypes on stage 4
extern u16 g_mode3_signal;        // game mode 3's signal word: 1 holds its followers idle
void effect_spray_disable(u32 unused);

// The camera's view of the stage: the nearest actors the focus task keeps (the camera aims
// between entries 0 and 1, else 2 and 3), the enemies on stage and the route the players took.
struct actor;
struct actor_focus_entry {
    u8 used;
    actor* who;
};
constexpr u32 actor_focus_entry_count = 4;    // the entries the camera aims at: 0, 1, else 2, 3
constexpr u32 actor_focus_table_size = 18;   // 2..17: the other listed actors, 2..15 also handed out
extern actor_focus_entry g_actor_focus_table[actor_focus_table_size];
extern u32 g_enemy_count;         // enemies on stage as the event script's waits count them
extern u32 g_enemy_count_b;       // enemies on stage as the free camera counts them
extern s32 g_route_choice;        // 0..2: the route whose camera path the free camera starts
extern u32 g_player_targeted[2];  // per player: an enemy chose that player as its target
// Ground kinds the actors' ground effects read (the rain, g_rain_on, is above).
extern u32 g_segment_hit;   // surface kind of the last ground probe (actor_toolbox.h): 5 and 0x37 water
// Impact requests, the wake pair (effect_spawn_part_pair) and the other hit effects:
// hit_effects.h; damage models by step: part_damage_table.h.
// Zombie approach distances (near, mid, far) per range class; stage start sets the defaults.
extern f32 g_event_points[4][3];
// The zombies' band quotas, the enemy being updated, the off-screen attacker's mark and the
// carrier that carried zombies stand on (null none).
extern u32 g_zombie_band_counts[3];
extern u32 g_offscreen_attacker;  // 1 while a zombie that claimed its victim off screen holds it
extern actor* g_current_enemy;
extern actor_ref g_carrier;      // checked: null once the carrier has ended
extern actor_ref g_rider_carrier;   // the carrier that type-0x18 riders and carried characters ride on; checked

// A scripted prop's flipbook effect (a splash, a burst) placed at a point with three angle16
// angles: preset 0..3, scale the size. It runs beside the current task from this frame on.
struct prop_place {
    f32 pos[3];
    s32 angle[3];
};
void prop_spawn_flipbook(const prop_place& place, s32 preset, f32 scale);
// The height of the stage's water surface at a point (a stage without water: its ground).
f32 stage_wave_height(const f32 point[3]);
// 1 in a frame in which the camera step found the camera at its goal.
extern u8 g_camera_arrived;
