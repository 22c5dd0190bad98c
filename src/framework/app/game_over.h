// Scene 7, game over and continue: an awarded password is shown first, then the players'
// tree and the game-over task with its sprite movers; the scene ends back in stage play for
// the side modes and on the route for the others.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 game_over_task_frames = 345;   // the game-over task ends itself at this frame

void game_over_scene_step();                 // states 0..6 of scene 7
void game_over_task_update(task_header* task);
void game_over_tree_init(task_header* root); // the second tree start: the game-over task
