// The Arcade score panels: each playing player's score on a plate in its top corner. A plate
// slides in from its side over 30 frames while its player plays and the HUD shows, and out the
// same way when the player drops out or the stage hides the HUD (a tally, a question's panel).
//
// Main thread only.
#pragma once

#include "wq_types.h"

struct task_header;

inline constexpr f32 score_panel_rest_x[2] = { 15.0f, 455.0f };   // the plates' left edges at rest
inline constexpr f32 score_panel_travel = 320.0f;                  // off to the left, or the right
inline constexpr f32 score_panel_y = 8.0f;
inline constexpr u32 score_panel_slide_frames = 30;
inline constexpr u32 score_panel_digits = 7;

// The work of the panel task: per player how far its plate is out, 0 at rest to 1 off screen.
struct score_panel_work {
    f32 out[2];
};

// A plate's left edge when it is `out` of the way: 15 - 320 t for player 0, 455 + 320 t for 1.
f32 score_panel_x(u32 player, f32 out);
// Game mode 0's panel task (the stage root makes it); other modes have none. Returns the task.
task_header* player_score_panel_create();
// The task's update: one frame of both plates' slides and their drawing.
void player_score_panel_update(task_header* task);
