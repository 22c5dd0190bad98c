// Object type 0x53, the motion figure: a stage figure (model type 26) without a word and
// without a fight that plays one of six fixed sequences of motions and leaves after 1000
// frames. Placed by the compact spawn; no enemy count, no focus entry, no collision body.
//
// Type data: i16 sequence row (0..5), i16 mode (0 plain, 1 lit by the stage's point lights,
// 2 or more: gone at once). Main thread only, inside the task walk of the stage scene.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr u32 motion_figure_type = 0x53;
constexpr u32 motion_figure_type_data = 4;
constexpr s16 motion_figure_model_type = 26;
constexpr u32 motion_figure_rows = 6;
constexpr u32 motion_figure_entries = 5;
constexpr s16 motion_figure_end = -1;       // ends a row
constexpr s16 motion_figure_for_good = -2;  // the entry repeats until the figure leaves
constexpr s16 motion_figure_lifetime = 1000;

extern const s16 motion_figure_sequences[motion_figure_rows][motion_figure_entries];
extern const s16 motion_figure_loops[motion_figure_rows][motion_figure_entries];

// The figure's class block.
struct motion_figure_work {
    s16 row;
    s16 age;          // frames since the spawn
    s16 entry;        // entry of the row playing
    s16 loops_done;   // loops of that entry's motion so far
};

void motion_figure_init(task_header* task);
void motion_figure_update(task_header* task);
