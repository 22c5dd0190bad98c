// The few matrix steps the thrown object and its contacts share, in the game's convention:
// points are row vectors (p x M), and a turn order names the matrix_rotate calls in the order
// they are made (the first named acts last on a point).
#pragma once

#include "actor_record.h"
#include "matrix_transforms.h"
#include "wq_types.h"

enum thrown_turn_order : u8 {
    thrown_order_zyx,   // rotate_z(z), rotate_y(y), rotate_x(x): how the object is drawn
    thrown_order_xzy,   // rotate_x, rotate_z, rotate_y: how the holder turns what it throws
    thrown_order_yzx,   // rotate_y, rotate_z, rotate_x: the hold placement between two hands
    thrown_order_zy,    // rotate_z(z), rotate_y(y)
    thrown_order_xyz,   // rotate_x, rotate_y, rotate_z: with negated angles, the inverse of zyx
};

inline void thrown_apply_point(const f32 m[16], const f32 in[3], f32 out[3]) {
    const f32 x = in[0], y = in[1], z = in[2];
    for (u32 c = 0; c < 3; ++c) out[c] = x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c];
}
inline void thrown_apply_vector(const f32 m[16], const f32 in[3], f32 out[3]) {
    const f32 x = in[0], y = in[1], z = in[2];
    for (u32 c = 0; c < 3; ++c) out[c] = x * m[c] + y * m[4 + c] + z * m[8 + c];
}

// Turns the top of the stack by the angles in the order.
inline void thrown_turn(s32 x, s32 y, s32 z, thrown_turn_order order) {
    switch (order) {
    case thrown_order_zyx: matrix_rotate_z(z), matrix_rotate_y(y), matrix_rotate_x(x); break;
    case thrown_order_xzy: matrix_rotate_x(x), matrix_rotate_z(z), matrix_rotate_y(y); break;
    case thrown_order_yzx: matrix_rotate_y(y), matrix_rotate_z(z), matrix_rotate_x(x); break;
    case thrown_order_zy: matrix_rotate_z(z), matrix_rotate_y(y); break;
    case thrown_order_xyz: matrix_rotate_x(x), matrix_rotate_y(y), matrix_rotate_z(z); break;
    }
}
inline void thrown_rotate_zyx(const actor& a) { thrown_turn(s32(a.angle_x), s32(a.angle_y), s32(a.angle_z), thrown_order_zyx); }

// The turn alone as a matrix; the identity when the stack has no room.
inline void thrown_build_turn(f32 out[16], s32 x, s32 y, s32 z, thrown_turn_order order) {
    if (!matrix_push(nullptr)) {
        for (u32 i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return;
    }
    matrix_identity();
    thrown_turn(x, y, z, order);
    matrix_get(out);
    matrix_pop(1);
}

// out = a x b: a acts first on a point.
inline void thrown_multiply(const f32 a[16], const f32 b[16], f32 out[16]) {
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            out[r * 4 + c] = a[r * 4] * b[c] + a[r * 4 + 1] * b[4 + c] + a[r * 4 + 2] * b[8 + c] + a[r * 4 + 3] * b[12 + c];
}
