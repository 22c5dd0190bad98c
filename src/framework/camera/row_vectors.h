// Points, directions and matrices in the game's row-vector convention (p' = p x M, the
// translation in the fourth row), for the collision and shot code that works on raw f32[16]
// matrices taken from the matrix stack or an actor's bones.
#pragma once

#include "wq_types.h"

inline void point_times(const f32 p[3], const f32 m[16], f32 out[3]) {
    for (u32 c = 0; c < 3; ++c) out[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
}
inline void vector_times(const f32 v[3], const f32 m[16], f32 out[3]) {
    for (u32 c = 0; c < 3; ++c) out[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c];
}
inline void matrix_product(const f32 a[16], const f32 b[16], f32 out[16]) {
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c) {
            f32 sum = 0;
            for (u32 k = 0; k < 4; ++k) sum += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = sum;
        }
}
