// Lesson 0's guide (behaviour 4): two translucent hands resting on the 3D keyboard's home row,
// fading in while the home keys are shown and gone when the group is done (event flag 6) or the
// keyboard is not ready. It counts as a live object while it shows.
#pragma once

#include "wq_types.h"

constexpr u32 tutorial_guide_fade_frames = 60;
constexpr f32 tutorial_guide_alpha_full = 0.8f;

// The hands' alpha in the guide's nth frame (1 the first): up to 0.8 over 60 frames.
constexpr f32 tutorial_guide_alpha(u32 frame) {
    return frame >= tutorial_guide_fade_frames ? tutorial_guide_alpha_full
                                               : tutorial_guide_alpha_full * f32(frame) / f32(tutorial_guide_fade_frames);
}

void tutorial_guide_start();   // nothing when no task is free
