// Small moves the large zombie's attack, arm and scripted-entry states share: its motions on
// track 0, the stage view's place and frame, and the victim claim of its thrown arm.
#pragma once

#include "wq_types.h"

struct actor;

// Track 0: play from a frame with blend frames; the frame and the motion's length.
void lz_play(actor* a, s32 motion, s32 start_frame, s32 blend_frames);
s32 lz_frame(const actor* a);
s32 lz_length(const actor* a);
bool lz_frame_reached(const actor* a, s32 from_end);   // frame >= length - from_end
// A random frame of the motion (0 for one without frames).
s32 lz_random_frame(s32 motion);

// The stage view's yaw (angle16) and a point given in its frame turned by extra_yaw: the
// stage view's place plus the local point turned about y.
s32 lz_view_yaw();
void lz_view_frame_point(s32 extra_yaw, const f32 local[3], f32 out[3]);
f32 lz_view_distance(const actor* a);    // horizontal, from the stage view's place

void lz_voice_if_screamer(actor* a);      // voice 3 when the head is model 10150

// The player the actor holds: released (claim and off-screen mark).
void lz_release_claim(actor* a);
