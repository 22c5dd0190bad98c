// The tutorial's 3D keyboard: one at a time, a task that slides in front of the player, opens,
// shows the held key pressed down and every key in its highlight colour, and slides out when the
// round is given up, saving the tutorial progress once if it changed.
#pragma once

#include "keyboard_3d_motion.h"
#include "keyboard_model_content.h"
#include "screen_rect.h"
#include "wq_types.h"

struct task_header;

constexpr f32 keyboard_cap_pitch = 0.36f;
constexpr f32 keyboard_row_pitch = 0.38f;

// Places of the caps on the board, in the model's own frame (x across, z up the board).
void keyboard_cap_place(u32 position, f32& x, f32& z);
constexpr f32 keyboard_cap_half = 0.15f;       // a cap's half width and depth
constexpr f32 keyboard_body_half = 2.75f;      // the body's half width
constexpr f32 keyboard_wide_key_half = 0.42f;  // the wide key model's half width, as built
// A special key's place (left Shift, right Shift, Enter) and its half width: the wide key model
// drawn narrower to fit between its row's caps and the body's edge.
void keyboard_special_place(u32 special, f32& x, f32& z, f32& half);

task_header* keyboard_spawn();           // null when one exists or the heap is full
bool keyboard_3d_ready();                // state 4
// Draws a model translucent in the board's own frame, where the board is now; nothing while
// there is no keyboard or it is not drawn.
void keyboard_3d_draw_on_board(u32 model_id, f32 alpha);
const keyboard_3d_motion* keyboard_3d_current();   // null when none
// Where the board and its lid lie on the screen now: false while there is none or it is not drawn.
bool keyboard_3d_screen_rect(screen_rect* out);
