// Software skinning: skinned vertices transformed on the CPU by a matrix palette into the
// plain lit (54) or pre-lit (55) vertices, for palettes the shaders cannot hold.
#pragma once

#include "shading.h"
#include "wq_types.h"

// The kind a skinned kind becomes, or 0 when it is not skinned here (the two-stream kinds
// need the mesh renderer's buffers).
u32 skinnedOutputKind(u32 kind);
// Which palette a kind reads: 0 the first, 1 the second.
u32 skinnedPalette(u32 kind);

// Converts count vertices into out (32 bytes each); returns the output kind, or 0. A bone
// index at or past the palette's count stands for the identity: vertex data never reads
// outside the palette.
u32 skinVertices(u32 kind, const MatrixPalette& palette, const void* in, u32 count, void* out);
