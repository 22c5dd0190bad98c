// The pre-transformed 32-byte screen vertex (kind 3) every 2D aid of the library draws with.
#pragma once

#include "wq_types.h"

struct ScreenVertex {
    f32 x, y, z, rhw;
    u32 diffuse, specular;
    f32 u, v;
};
static_assert(sizeof(ScreenVertex) == 32);

inline constexpr u32 kScreenVertexKind = 3;

// An axis-aligned rectangle as a 4-vertex strip: (x0, y0), (x1, y0), (x0, y1), (x1, y1).
inline void screenRect(ScreenVertex v[4], f32 x0, f32 y0, f32 x1, f32 y1, u32 colour) {
    const f32 xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) v[i] = ScreenVertex{xs[i], ys[i], 0.0f, 1.0f, colour, 0, 0.0f, 0.0f};
}

// f32 -> its low 8 bits after truncation toward zero. Values no integer type holds (NaN,
// infinities, beyond 32 bits) give 0 instead of undefined behaviour.
inline u32 truncatedByte(f32 value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<u32>(static_cast<s32>(value)) & 0xFF;
}
