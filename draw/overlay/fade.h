// The full-screen fade: its colour and the quad it draws for a strength.
#pragma once

#include "overlay_vertex.h"
#include "wq_types.h"

u32 fadeColour(const f32 rgb[3]);  // each channel x 255 clamped to 0..255; alpha 0xFF
// The blend mode for a strength above 0: see-through below 1.0, else one over zero.
u32 fadeBlendMode(f32 strength);
// The strip over a width x height screen: vertex alpha = strength x 255 (0..255), the
// colour's red, green and blue; z 0, rhw 1, texture (0, 0), (1, 0), (0, 1), (1, 1).
void fadeBuild(u32 colour, f32 strength, u32 width, u32 height, ScreenVertex out[4]);
