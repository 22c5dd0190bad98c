// The who-starts sequence of the versus mini games 9 and 13: a prompt, the race for the life
// box (the computer joins in at random after 120 frames), the announcement of the starting side,
// and the life that side gives up. vs_first_turn_open and vs_first_turn_take_life, which the
// item box calls, are declared in minigame_services.h.
#pragma once

#include "wq_types.h"

constexpr u32 vs_first_turn_glyph_capacity = 32;
constexpr u32 vs_first_turn_text_size = 65;   // 64 characters and the terminating 0

struct vs_first_turn_state {
    s32* glyphs;        // up to 32 glyph model ids, ended by a value of 0 or less (task heap)
    char* text;         // the message, Shift-JIS (task heap)
    u32 state;          // 0 prompt, 1 waiting for the box, 2 taken, 3 announced, 4 life taken, 5 idle
    u32 side;           // 1 player 1, 2 player 2 or the computer
    u32 counter;
    u32 life_taken[2];
};
extern vs_first_turn_state g_vs_first_turn;

// 1, or 0 with a trace when the task heap has no room for the buffers: the sequence then runs
// without its message.
u32 vs_first_turn_begin();
// One frame; the starting side on the frame that completes the sequence, else 0.
u32 vs_first_turn_step(u32 versus_computer);
void vs_first_turn_end();
// The buffers left behind when the task heap was dropped: forgotten, not freed.
void vs_first_turn_forget_blocks();
void vs_first_turn_make_glyphs(s32* list, const char* text);
void vs_first_turn_draw();
