// Event opcode 114's timed pictures and hand model for the lesson scripts, and the tutorial's
// sprite with a rising alpha. A display record (tutorial_letter_record in the event data) holds
// the picture id in its first word (0 for the hand model), the position x, y and depth, the
// frames to show and the hold word: an object with hold stays until event flag 6.
#pragma once

#include "screen_rect.h"
#include "wq_types.h"

struct task_header;
struct tutorial_letter_record;

constexpr u32 tutorial_display_extra_frames = 20;
constexpr s32 tutorial_display_fade_frames = 10;
constexpr f32 tutorial_sprite_depth = 10.0f;

// With the kana input method a picture's twin (3573 -> 3574, 3575 -> 3589 ...), else itself.
u32 tutorial_picture_for_input(u32 picture, bool kana);
// The alpha of a picture `frame` frames into an object of `frames` frames: rising over the first
// ten, and without hold falling over the last ten.
f32 tutorial_display_alpha(s32 frame, s32 frames, bool hold);
// The alpha of tutorial_sprite_draw: rising with the frame counter to 1 at 30 frames.
f32 tutorial_sprite_alpha(s32 frame);
// Draws a picture at depth 10 with that rising alpha.
void tutorial_sprite_draw(u32 picture, f32 x, f32 y, s32 frame);
// Draws a model at a place of the stage, seen through the displayed camera.
void tutorial_model_at(u32 model, f32 x, f32 y, f32 z);
// The drills' count of zombies still to come, two key-cap digits at the top of the screen; the
// zombies' words keep clear of it.
void tutorial_remaining_draw(u32 left);
// Where a picture of the lesson group lies drawn at (x, y) by its top-left corner (sprite flags
// 0) with a scale: its size from the group's list, none for a picture not in it.
screen_rect tutorial_picture_rect(u32 picture, f32 x, f32 y, f32 scale);
// Whether a task is one of opcode 114's objects (small tasks, not actors).
bool tutorial_display_is(const task_header* task);
