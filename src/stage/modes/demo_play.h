// The demo play (scene 5): when nobody plays, the game plays a stretch of a stage by itself,
// one row of the demo table per visit, alternating romaji and kana display. A timer task in the
// stage tree ends it; the route then goes on. Scene functions: stage_services.h.
#pragma once

#include "wq_types.h"

struct task_header;

struct demo_row {
    u16 stage;        // demo_row_end ends the table
    u16 area;
    u16 frames;       // the demo ends 3 frames before this count runs out
    s16 music_value;  // handed to the music call, which does not use it
    u32 music_cue;    // started in the demo's second frame
};
static_assert(sizeof(demo_row) == 12);

inline constexpr u16 demo_row_end = 0xFFFF;
inline constexpr u32 demo_row_count = 3;        // rows before the end row
inline constexpr u32 demo_music_frame = 2;      // the scene timer's value when the music starts
inline constexpr s32 demo_stop_below = 4;       // the timer stops the demo when the time left falls below this

extern const demo_row demo_play_table[demo_row_count + 1];

extern u32 g_demo_running;    // 1 from the set-up until the timer runs out
extern s32 g_demo_time_left;  // frames, counted down by the demo timer task
extern task_header* g_demo_root;

const demo_row& demo_row_current();   // the row g_demo_row names; row 0 for a row past the table
void demo_timer_update(task_header* task);
