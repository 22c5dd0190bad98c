// Software skinning: skinned vertices transformed on the CPU by a matrix palette into the
// plain lit (54, 56) or pre-lit (55, 57) vertices, for palettes the shaders cannot hold.
#pragma once

#include "shading.h"
#include "wq_types.h"

// The kind a skinned kind becomes, or 0 when it is not skinned. The two-stream kinds (30, 31,
// 34, 35) convert only their stream-0 vertices; their second texture set stays in stream 1.
u32 skinnedOutputKind(u32 kind);
bool isTwoStreamKind(u32 kind);  // 28-35, 56, 57
// Which palette a kind reads: 0 the first, 1 the second (kinds 16, 17, 34, 35).
u32 skinnedPalette(u32 kind);

// Converts count stream-0 vertices into out (32 bytes each); returns the output kind, or 0. A bone
// index at or past the palette's count stands for the identity: vertex data never reads
// outside the palette.
u32 skinVertices(u32 kind, const MatrixPalette& palette, const void* in, u32 count, void* out);
