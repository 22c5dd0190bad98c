// What other modules ask about the running scene every frame: did a player press start, does
// the scene play itself, and hide the next frame while a scene or state changes.
#pragma once

#include "wq_types.h"

u32 input_start_pressed(s32 player);   // non-zero when that player pressed start this frame; 0 for another player
// scene_is_autoplay and frame_request_skip_flip: stage_services.h.
