// Picture groups: the packed texture files that hold the game's 2D pictures, loaded and
// unloaded through the resource queue one picture per step; and the sprite draw options.
#pragma once

#include "wq_types.h"

struct res_job;

// Resource job handlers (resource_queue.h: res_job_done when finished, else step again).
s32 picture_job_load_group(res_job& job);     // type 6
s32 picture_job_unload_group(res_job& job);   // type 7; resident groups stay

void sprite_reset_draw_options();   // clears the force-opaque option of the sprite draw

// The frame's 2D pass: the queue emptied at the frame start, drawn layer by layer at its end.
void sprite_queue_reset();
void sprite_queue_draw();
