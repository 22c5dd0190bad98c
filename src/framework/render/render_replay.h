// The last frame the scene drew, kept so that it can be drawn again. A scene draws only by
// running, and a paused game does not run its scene: the paused frames play back the renderer
// calls of the last frame drawn before the pause, and the pause dims them and puts its panel on
// top. Recording tees the render_calls table: every call is made as usual and also kept.
//
// A kept frame holds copies of its vertices and matrices, and the handles of the textures and
// lights it used. It is forgotten when one of its textures is released (the handle would dangle;
// the texture table and the text layer report their releases), when it does not fit in the
// buffer, and when its flip was skipped (a half-built frame).
//
// Main thread only.
#pragma once

#include "wq_types.h"

struct WqBmrChip;

constexpr u32 render_replay_capacity = 4u << 20;   // bytes of calls and vertices a frame keeps

// Around the drawing of a scene. A frame that is not drawn records nothing and leaves the kept
// frame as it was; a frame that is drawn replaces it.
void render_replay_record_begin();
void render_replay_record_end();
u32 render_replay_play();      // 1 when a kept frame was drawn again, 0 when none is kept
void render_replay_forget();   // a texture the kept frame may name is going (a whole image)
void render_replay_forget_chip(const WqBmrChip* chip);   // forgets the frame only when it names chip
u32 render_replay_kept();      // 1 while a whole frame is kept
u32 render_replay_bytes();     // bytes the kept frame takes
