// Angle maths: conversions between directions, matrices and angle16 angles (65536 to a turn),
// and the easing helpers the camera and the actors use every frame.
//
// Results are sign-extended 16-bit angles unless a line says otherwise; inputs may be any
// 32-bit value. The direction functions find their second angle without a square root: they
// divide by the sine or cosine of the first angle, already truncated. The matrix functions push
// and pop one entry of the game's matrix stack and leave it as they found it.
#pragma once

#include "wq_types.h"

// Radians to angle16: x 65536 / 2pi, truncated toward zero, low 16 bits as signed.
s32 angle_from_radians(f32 radians);

// Direction to two angles. Each names the turn order that carries a local axis onto (x, y, z):
// yx: rotate_y then rotate_x turn +Z onto it; yz, zy: +X; xz, zx: +Y.
void math_vector_to_angles_yx(f32 x, f32 y, f32 z, s32* out_x, s32* out_y);
void math_vector_to_angles_yz(f32 x, f32 y, f32 z, s32* out_y, s32* out_z);
void math_vector_to_angles_zy(f32 x, f32 y, f32 z, s32* out_y, s32* out_z);
void math_vector_to_angles_xz(f32 x, f32 y, f32 z, s32* out_x, s32* out_z);
void math_vector_to_angles_zx(f32 x, f32 y, f32 z, s32* out_x, s32* out_z);
// As _yx, choosing between the two equivalent pairs the one whose x angle lies within a
// quarter turn of the reference; the other pair (over the vertical) is not reduced to 16 bits.
void math_vector_to_angles_yx_near(f32 x, f32 y, f32 z, s32 reference_x, s32* out_y, s32* out_x);

// Angles of the top matrix's rotation for the named turn order.
void math_matrix_to_angles_yxz(s32* out_x, s32* out_y, s32* out_z);
void math_matrix_to_angles_zyx(s32* out_x, s32* out_y, s32* out_z);
void math_matrix_to_angles_xzy(s32* out_x, s32* out_y, s32* out_z);
void math_matrix_to_angles_zyx_near(s32 reference_y, s32* out_x, s32* out_y, s32* out_z);

s32 math_angle_between_vectors(f32 ax, f32 ay, f32 az, f32 bx, f32 by, f32 bz);   // 0..0x8000
f32 math_signed_cos2_between(f32 ax, f32 ay, f32 az, f32 bx, f32 by, f32 bz);

// Easing: done + remaining must be above 0 (0 or less gives a, unmoved).
f32 math_lerp_steps(f32 a, f32 b, s32 done, s32 remaining);
f32 math_lerp_steps_split(f32 a, f32 b, s32 done, s32 remaining);
s32 math_lerp_angle_steps(s32 a, s32 b, s32 done, s32 remaining);   // the short way; not reduced to 16 bits
f32 math_max3(f32 a, f32 b, f32 c);
