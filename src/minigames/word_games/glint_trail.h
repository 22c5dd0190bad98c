// A trail of glints (a side's extra-life glint model) flown along a cubic Bezier curve from
// where a shot zombie stood to the place that then shows its word. The duels that send a word
// somewhere draw it: the head reaches the end after 54 frames, each glint behind it 0.05 back
// along the curve at 0.8 times the size, until the size falls to the least one.
#pragma once

#include "wq_types.h"

struct actor;

constexpr s32 glint_trail_frames = 61;   // frames a trail is drawn, from the shot

// The curve into `control` (four 4-float points): from the zombie's direction seen from the
// camera (its previous view position, normalised) at `distance`, lifted by `rise_from` and
// coming down by `rise_to` onto `end` (view space).
void glint_trail_begin(f32 control[16], const actor* zombie, f32 distance, const f32 end[3], f32 rise_from, f32 rise_to);
// The trail `timer` frames after the shot, in model `model` (nothing while it is not loaded):
// glints from `first_scale` down while their scale exceeds `least_scale`.
void glint_trail_draw(u32 model, const f32 control[16], s32 timer, f32 first_scale, f32 least_scale);
