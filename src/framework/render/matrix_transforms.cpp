/*
 * Composes transforms in place on the top entry of a fixed array of 4 x 4 matrices. Init, push and
 * pop move the top pointer and keep the free count in step with it; the other stack calls read or
 * rewrite the entry it points at. Turns, moves and scales combine rows directly, while general
 * products and the axis turn go through one shared multiply. matrix_init_stack has to run first:
 * the entries start as zeros, and turning, moving or scaling a zero matrix leaves it zero.
 */
#include "matrix_transforms.h"

#include <cstring>

#include "render_calls.h"
#include "wq_math.h"

namespace {

struct stack_entry {
    f32 m[16];
};

constexpr f32 identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

// The bottom entry and room for 32 pushes.
stack_entry entries[matrix_stack_capacity + 1] = {};
stack_entry* top = entries;
// The distance from entries to top always equals capacity - free_count, so whatever moves one must
// move the other.
u32 capacity = matrix_stack_capacity;
u32 free_count = matrix_stack_capacity;

// The axis turn's scratch matrix: only its 3 x 3 block is ever rewritten.
f32 axis_scratch[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

// The product is built in a local array and copied at the end, so out may be the same storage as a
// or b. matrix_multiply needs this, as it passes the top both as operand and as result.
void multiply(const f32* a, const f32* b, f32* out) {
    f32 r[16];
    for (u32 i = 0; i < 4; ++i)
        for (u32 j = 0; j < 4; ++j)
            r[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
    std::memcpy(out, r, sizeof r);
}

// Rows a and b of the top become (c a + s b) and (c b - s a), each from the old values.
void turn_rows(u32 a, u32 b, f32 s, f32 c) {
    f32* m = top->m;
    for (u32 j = 0; j < 4; ++j) {
        const f32 ra = m[4 * a + j], rb = m[4 * b + j];
        m[4 * a + j] = c * ra + s * rb;
        m[4 * b + j] = c * rb - s * ra;
    }
}

void sin_cos(s32 angle, f32* s, f32* c) { wqSinCos(s, c, angle_to_radians(angle)); }

// The 3 x 3 minor of m without row r and column c.
f32 minor3(const f32* m, u32 r, u32 c) {
    // The nine kept elements are packed row by row, the order that the expansion along the first
    // packed row relies on.
    f32 v[9];
    u32 k = 0;
    for (u32 i = 0; i < 4; ++i) {
        if (i == r) continue;
        for (u32 j = 0; j < 4; ++j)
            if (j != c) v[k++] = m[4 * i + j];
    }
    return v[0] * (v[4] * v[8] - v[5] * v[7]) - v[1] * (v[3] * v[8] - v[5] * v[6]) + v[2] * (v[3] * v[7] - v[4] * v[6]);
}

} // namespace

f32 angle_to_radians(s32 angle) {
    // The angle is not reduced to one turn first: 0x4000 gives about 1.5708, and 0x10000 gives a
    // full 2pi, not 0.
    return static_cast<f32>(static_cast<f64>(angle) * 6.2831854820251465 * (1.0 / 65536.0));
}

void matrix_init_stack(u32 wanted) {
    capacity = wanted < matrix_stack_capacity ? wanted : matrix_stack_capacity;
    free_count = capacity;
    top = entries;
    std::memcpy(top->m, identity, sizeof identity);
    render_api().init_matrix();
}

u32 matrix_push(const f32* source) {
    if (free_count < 1) return 0;
    // The source is chosen before top moves, so null copies the entry that was the top until now.
    // memmove allows a source inside the stack, even the slot being filled.
    const f32* from = source ? source : top->m;
    ++top;
    --free_count;
    std::memmove(top->m, from, sizeof top->m);
    return 1;
}

u32 matrix_pop(u32 count) {
    // The sum is taken in 64 bits so that a huge count cannot wrap past the test. With capacity 32
    // and 30 free, two entries are pushed: count 2 gives 32 and passes, count 3 gives 33 and is
    // refused.
    if (u64(free_count) + count > capacity) return 0;
    top -= count;
    free_count += count;
    return 1;
}

u32 matrix_depth() { return capacity - free_count; }

void matrix_identity() { std::memcpy(top->m, identity, sizeof identity); }
void matrix_get(f32* out) { std::memcpy(out, top->m, sizeof top->m); }
void matrix_set(const f32* in) { std::memmove(top->m, in, sizeof top->m); }
const f32* matrix_top() { return top->m; }

void matrix_get_position(f32* out) { std::memcpy(out, top->m + 12, 3 * sizeof(f32)); }
void matrix_set_position(const f32* in) { std::memcpy(top->m + 12, in, 3 * sizeof(f32)); }

void matrix_get_3x4(f32* out) {
    // Each row drops its fourth element, so packed row r starts at 3r: out[3] is element 4 of the
    // top.
    for (u32 row = 0; row < 4; ++row) std::memcpy(out + 3 * row, top->m + 4 * row, 3 * sizeof(f32));
}
void matrix_set_3x4(const f32* in) {
    for (u32 row = 0; row < 4; ++row) std::memcpy(top->m + 4 * row, in + 3 * row, 3 * sizeof(f32));
}

void matrix_clear_rotation() {
    f32* m = top->m;
    // Scale is held in the same nine elements, so it is lost along with the turn; the position
    // stays.
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j) m[4 * i + j] = i == j ? 1.0f : 0.0f;
}

void matrix_multiply(const f32* m) { multiply(m, top->m, top->m); }
void matrix_multiply_right(const f32* m) { multiply(top->m, m, top->m); }

void matrix_translate(f32 x, f32 y, f32 z) {
    f32* m = top->m;
    // The offset is measured along the top's current rows, so earlier turns and scales apply to
    // it: after a scale by 2 on the identity, x = 3 adds 6 to element 12.
    for (u32 j = 0; j < 4; ++j) m[12 + j] += x * m[j] + y * m[4 + j] + z * m[8 + j];
}

void matrix_scale(f32 sx, f32 sy, f32 sz) {
    f32* m = top->m;
    // Row 3 is left out, so the object grows about its own origin and does not move.
    for (u32 j = 0; j < 4; ++j) {
        m[j] *= sx;
        m[4 + j] *= sy;
        m[8 + j] *= sz;
    }
}

void matrix_rotate_x(s32 angle) {
    f32 s, c;
    sin_cos(angle, &s, &c);
    // At a quarter turn (s = 1, c near 0) row 1 takes the old row 2, and row 2 the negated old row
    // 1.
    turn_rows(1, 2, s, c);
}

void matrix_rotate_y(s32 angle) {
    f32 s, c;
    sin_cos(angle, &s, &c);
    // row 0 = c row 0 - s row 2; row 2 = s row 0 + c row 2: the x turn's rule on rows (2, 0).
    turn_rows(2, 0, s, c);
}

void matrix_rotate_z(s32 angle) {
    f32 s, c;
    sin_cos(angle, &s, &c);
    turn_rows(0, 1, s, c);
}

void matrix_rotate_axis(const f32* axis, s32 angle) {
    f32 s, c;
    sin_cos(angle, &s, &c);
    f32 u[3] = { axis[0], axis[1], axis[2] };
    math_normalize(u);
    const f32 t = 1.0f - c, x = u[0], y = u[1], z = u[2];
    f32* r = axis_scratch;
    r[0] = x * x * t + c, r[1] = x * y * t + z * s, r[2] = x * z * t - y * s;
    r[4] = x * y * t - z * s, r[5] = y * y * t + c, r[6] = y * z * t + x * s;
    r[8] = x * z * t + y * s, r[9] = y * z * t - x * s, r[10] = z * z * t + c;
    // The scratch's fourth row and column are still those of the identity, so this product keeps
    // the top's position.
    matrix_multiply(r);
}

void matrix_transform_point(const f32* in, f32* out) {
    const f32* m = top->m;
    for (u32 j = 0; j < 3; ++j) out[j] = in[0] * m[j] + in[1] * m[4 + j] + in[2] * m[8 + j] + m[12 + j];
}

void matrix_transform_vector(const f32* in, f32* out) {
    const f32* m = top->m;
    for (u32 j = 0; j < 3; ++j) out[j] = in[0] * m[j] + in[1] * m[4 + j] + in[2] * m[8 + j];
}

f32 matrix_determinant(const f32* m) {
    f32 det = 0.0f;
    for (u32 j = 0; j < 4; ++j) {
        const f32 term = m[j] * minor3(m, 0, j);
        det += (j & 1) ? -term : term;
    }
    return det;
}

f32 matrix_invert(f32* target) {
    f32* m = target ? target : top->m;
    const f32 det = matrix_determinant(m);
    // Only an exact zero counts as singular; a tiny determinant still goes on to the division.
    if (det == 0.0f) {
        for (u32 i = 0; i < 16; ++i) m[i] = matrix_singular_fill;
        return det;
    }
    // For a diagonal of 2, 2, 2, 1 the determinant is 8 and r is 0.125; the first cofactor is 4,
    // so the first element becomes 0.5.
    const f32 r = static_cast<f32>(1.0 / static_cast<f64>(det));
    f32 inverse[16];
    for (u32 i = 0; i < 4; ++i)
        for (u32 j = 0; j < 4; ++j) {
            // Element (i, j) is the cofactor of element (j, i).
            const f32 cofactor = ((i + j) & 1) ? -minor3(m, j, i) : minor3(m, j, i);
            inverse[4 * i + j] = cofactor * r;
        }
    // The minors read m throughout the loops, so the result may replace it only once it is
    // complete.
    std::memcpy(m, inverse, sizeof inverse);
    return det;
}

f32 math_normalize(f32* v) { return math_normalize_to(v, v); }

f32 math_normalize_to(const f32* in, f32* out) {
    const f32 length = wqSqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
    if (length == 0.0f) {
        // No caller passes a zero vector; dividing would fill it with NaN.
        if (out != in) std::memcpy(out, in, 3 * sizeof(f32));
        return 0.0f;
    }
    out[0] = in[0] / length;
    out[1] = in[1] / length;
    out[2] = in[2] / length;
    return length;
}

void math_cross(const f32* a, const f32* b, f32* out) {
    // All three components are computed before out is written, so out may be a or b.
    const f32 x = a[1] * b[2] - a[2] * b[1];
    const f32 y = a[2] * b[0] - a[0] * b[2];
    const f32 z = a[0] * b[1] - b[0] * a[1];
    out[0] = x, out[1] = y, out[2] = z;
}
