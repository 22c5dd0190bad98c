// The game-over scene's camera: the scene has no stage camera, so this one stands in front of
// the players' figures (placed at the stage view) and draws back slowly while they kneel.
#pragma once

#include "task_tree.h"

// Creates the camera task under the current root; it must run before the players' tasks so
// that the figures are drawn through this frame's view. Anchors on the stage view as it is now.
void game_over_camera_create();

// The root set-up of the game-over scene's first tree start: the camera, then the players.
void game_over_root_init(task_header* root);
