// The game's own matrix stack: every transform the game draws with is composed on its top,
// which always holds the whole object-to-view matrix (the draw library's view stays a fixed Z
// flip). Scene code pushes, moves, turns and scales the top, then draws, queries a point or
// stores the matrix. The stack also serves as a calculator for points, directions and inverses.
//
// Matrices are 16 f32 in rows, points are row vectors (p' = p x M), row 3 holds the
// translation; a product A x B applies A first. The turns are local (top := R x top) and take
// angle16 values (65536 to a turn) as plain 32-bit integers, so whole turns wrap.
//
// Main thread only; no operation allocates. A pointer to the top taken before a push is stale
// after it.
#pragma once

#include "wq_types.h"

constexpr u32 matrix_stack_capacity = 32;     // pushes on top of the bottom entry
constexpr f32 matrix_singular_fill = 3.4e38f; // every element of a singular matrix after inverting

// Empties the stack with room for `capacity` pushes (at most 32), sets the top to the identity
// and resets the draw library's own matrix stack.
void matrix_init_stack(u32 capacity);

u32 matrix_push(const f32* source);   // 1; 0 when full (nothing changes). Null: copies the top
u32 matrix_pop(u32 count);            // 1; 0 when fewer than count entries were pushed (nothing changes)
u32 matrix_depth();                   // entries pushed above the bottom

void matrix_identity();
void matrix_get(f32* out);            // 16
void matrix_set(const f32* in);
const f32* matrix_top();              // the top itself, valid until the next push, pop or init
void matrix_get_position(f32* out);   // elements 12, 13, 14
void matrix_set_position(const f32* in);
void matrix_get_3x4(f32* out);        // elements 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14
void matrix_set_3x4(const f32* in);   // elements 3, 7, 11 and 15 keep their values
void matrix_clear_rotation();         // 3 x 3 block to identity

void matrix_multiply(const f32* m);        // top = m x top (m acts first: local)
void matrix_multiply_right(const f32* m);  // top = top x m
void matrix_translate(f32 x, f32 y, f32 z);
void matrix_scale(f32 sx, f32 sy, f32 sz);
void matrix_rotate_x(s32 angle);
void matrix_rotate_y(s32 angle);
void matrix_rotate_z(s32 angle);
void matrix_rotate_axis(const f32* axis, s32 angle);   // the axis is normalised on a copy

// in and out must be distinct arrays of 3.
void matrix_transform_point(const f32* in, f32* out);
void matrix_transform_vector(const f32* in, f32* out);

f32 matrix_determinant(const f32* m);
// Inverts m in place (null: the top) and returns the determinant. A determinant of exactly 0
// fills all 16 elements with matrix_singular_fill.
f32 matrix_invert(f32* m);

// Pure helpers on 3-vectors; a zero vector is left as it is and gives length 0.
f32 math_normalize(f32* v);
f32 math_normalize_to(const f32* in, f32* out);
void math_cross(const f32* a, const f32* b, f32* out);

// angle16 to radians: angle x 2pi (single precision, held as a double) / 65536, rounded to f32.
f32 angle_to_radians(s32 angle);
