// The timeline scene (scene 9): a scripted play demonstration between the title and the demo.
// On the title stage three zombies with words stand before the camera; a clock driven by eleven
// marks pops up instruction pictures, pauses the zombies while one shows, lets player 1's side
// type by itself (each automatic key fires a shot), shows a damage flash with a shaking view and
// the lives row losing a life, and fills a gauge. At clock 2280 the route goes on to the demo.
//
// timeline_scene.cpp: set-up, the frame, the camera, the clock and its pictures;
// timeline_actors.cpp: the three zombies' scripts and the automatic shot.
#pragma once

#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 timeline_stage = 12;
constexpr u32 timeline_camera_path = 46;
constexpr u32 timeline_camera_path_file = 4;
constexpr s32 timeline_camera_end_frame = 230;

// The scene's words.
extern s32 g_timeline_clock;
extern u32 g_timeline_end;
extern u32 g_timeline_pause;          // while set the zombies' motions and counters stand still
extern u32 g_timeline_camera_hold;
extern s32 g_timeline_lives;          // 3, then 2
extern s32 g_timeline_shake[2];       // the view's shake offset (x, y), added to the eye
extern task_header* g_timeline_root;

void timeline_scene_step();           // scene 9
void timeline_root_setup(task_header* root);
void timeline_camera_update(task_header* task);
void timeline_clock_update(task_header* task);
void timeline_sprite_spawn(u32 row);
void timeline_damage_flash_spawn();

// The zombies (timeline_actors.cpp).
void timeline_actors_create();
// The automatic shot at the actor's part: with a lock of player 1, the shot's cues, a muzzle
// flash and one automatic key; 1. Without a lock, 0.
u32 timeline_autoshot(actor* a, s32 part);
