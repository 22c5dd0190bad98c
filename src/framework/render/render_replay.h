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
// The top pass (below) keeps its calls the same way.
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

// The top pass: what a stretch of the frame draws (the word panels and the HUD) goes over
// everything else the frame draws, figures and effects and the translucent queue alike, at the
// frame's end on a cleared depth buffer. Inside the stretch every draw is made at once (as the
// immediate switch makes it) and held on a tape with the calls around it; the calls other than
// draws are also made as they come, so the renderer's layer stays true to the device. Held draws
// keep their own order, and their depth tests among themselves.
//
// A stretch that cannot be held whole (no room, a draw that cannot be copied) is drawn in its
// place from there on; a texture that goes while held draws name is drawn before it goes.
constexpr u32 render_top_capacity = 2u << 20;   // bytes of held calls and vertices a frame
void render_top_begin();       // nothing while the frame is not drawn; stretches may nest
void render_top_end();
u32 render_top_holding();      // 1 inside a stretch
u32 render_top_held();         // draws held for the frame's end
u32 render_top_play();         // the frame's end: the depth cleared, the held calls made; the draws
void render_top_drop();        // a frame that is not shown (a skipped flip) or a new one
