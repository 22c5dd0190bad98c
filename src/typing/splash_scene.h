// The splash: scene 15, the first scene after start-up and a stop on the scene route. One
// full-screen picture fades in, holds with a voice line and fades out over 240 frames, then the
// route goes on. The players' tasks run meanwhile, so start presses are seen, but nothing a
// player presses shortens the splash.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 splash_frames = 240;
constexpr u32 splash_fade_frames = 60;
constexpr u32 splash_last_blank_frames = 4;     // the picture is gone before the route moves on
constexpr u32 splash_picture_group = 445;
constexpr u32 splash_picture = 3233;
constexpr u32 splash_voice_cue = 0x20000331;
constexpr u32 splash_preload_frame = 170;       // frames left when the drum's groups are requested

extern task_header* g_splash_root;

void splash_scene_step();    // the dispatcher's entry: state 0 sets up, 1 runs, others nothing
void splash_scene_init();
void splash_scene_run();
f32 splash_alpha(u32 frames_left);   // the picture's alpha with that many frames left
