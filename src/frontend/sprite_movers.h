// Two small sprite services of the timeline scene, the signs, the game-over sequence and the
// stage title card: a plain translucent picture, and a task that shows a picture for a number
// of frames while its scale and alpha change by one of a few fixed patterns, then ends itself.
#pragma once

#include "wq_types.h"

struct task_header;

// The picture over its whole texture, centred on (x, y) (flags 10), colour 0, blend -1.
void sprite_draw_plain_alpha(u32 picture, f32 x, f32 y, f32 depth, f32 scale_x, f32 scale_y, f32 alpha);

// Motion kinds (scale x, scale y per frame, f the frame count): 1 -1/f, +1.0; 2 -1/f both;
// 3 -5/f both; 4 +4/f both; 5 +3/f both; others still.
// Fade kinds (c the counter before its rise): 0 -0.1 from c > f - 10; 1 -alpha/f, not below 0;
// 2 +0.02 while c < 50, -0.05 while c > f - 20; 3 and 8 unchanged; 4 +1/60 while c < 60, -1/30
// while c > f - 30; 5 +0.1 while c < 10, -0.1 while c > f - 10; 6 +0.1 while c < 10; 7 -1/30
// while c > f - 30. Kinds 0..8 end the task once c > f, so a mover of f frames is drawn f + 2
// times; above 8 it never ends. A frame count of 0 or less counts as 0 (drawn twice), and the
// per-frame steps divide by at least 1.
struct sprite_mover {
    u32 picture;
    s32 counter;
    s32 frames;
    u32 motion_kind;
    u32 fade_kind;
    f32 x, y;
    f32 scale_x, scale_y;
    f32 alpha;
    f32 alpha_step;   // alpha / 5 for fade kind 0, else alpha / frames
};

void sprite_mover_update(task_header* task);
// Made with task_create at the end of the running task's list, so it draws in the same frame;
// null when the task heap has no room.
task_header* sprite_spawn_mover(u32 picture, f32 x, f32 y, f32 scale_x, f32 scale_y, f32 alpha, s32 frames,
                                u32 motion_kind, u32 fade_kind);
