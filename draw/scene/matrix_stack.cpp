/*
 * Keeps a fixed-depth stack of 4x4 matrices in one allocated block and edits the top one in place.
 * Points are row vectors, so the translation sits in elements 12 to 14, local operations change
 * rows and global ones change columns. A stack is created, then given a first matrix by matrixInit
 * or matrixLoad, then edited. Edits raise the changed flag, which the shading code reads and
 * clears when it uploads the top.
 */
#include "matrix_stack.h"

#include <cstring>

#include "draw_memory.h"

void identity4(f32* m) {
    std::memset(m, 0, 64);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void multiply4(f32* out, const f32* a, const f32* b) {
    // The product is built aside because the callers below pass the top as both input and output.
    f32 t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            f64 sum = 0;  // carried wide, stored as f32
            for (int k = 0; k < 4; ++k) sum += f64(a[4 * r + k]) * b[4 * k + c];
            t[4 * r + c] = static_cast<f32>(sum);
        }
    std::memcpy(out, t, sizeof t);
}

// Resets s first, so a failed call leaves null pointers that the other operations test for. A
// block s already holds is not freed here; release it before creating again. The new top is all
// zeros, not identity.
s32 matrixStackCreate(MatrixStack& s, u32 depth) {
    s = MatrixStack{};
    if (depth == 0) return -1005;
    auto* block = static_cast<Matrix4*>(drawAllocate(depth * sizeof(Matrix4)));
    if (!block) return -1007;
    std::memset(block, 0, depth * sizeof(Matrix4));
    s.base = s.top = block;
    s.end = block + depth;
    return 0;
}

void matrixStackRelease(MatrixStack& s) {
    if (s.base) drawFree(s.base);
    s = MatrixStack{};
}

// Every operation needs storage; without it (depth 0 or a failed allocation) they do nothing.
void matrixInit(MatrixStack& s) {
    if (!s.base) return;
    s.top = s.base;
    identity4(s.top->m);
    s.changed = 1;
}

s32 matrixPush(MatrixStack& s) {
    if (!s.top || s.top + 1 >= s.end) return -1005;  // full: the top and its matrix stay
    // The new top equals the old one, so changed need not be raised.
    s.top[1] = s.top[0];
    ++s.top;
    return 0;
}

void matrixPop(MatrixStack& s) {
    if (!s.top || s.top <= s.base) return;
    --s.top;
    s.changed = 1;
}

void matrixLoad(MatrixStack& s, const f32* m) {
    if (!s.top) return;
    std::memcpy(s.top->m, m, 64);
    s.changed = 1;
}

void matrixMultiply(MatrixStack& s, const f32* m) {
    if (!s.top) return;
    multiply4(s.top->m, m, s.top->m);
    s.changed = 1;
}

void matrixGlobalMultiply(MatrixStack& s, const f32* m) {
    if (!s.top) return;
    multiply4(s.top->m, s.top->m, m);
    s.changed = 1;
}

void matrixTranslate(MatrixStack& s, f32 x, f32 y, f32 z) {
    if (!s.top || (x == 0.0f && y == 0.0f && z == 0.0f)) return;
    f32* m = s.top->m;
    // T x top alters the last row alone, adding x, y and z times the first three rows. With a top
    // that scales by 2, a move of 1 along x adds 2 to m[12], where the global version adds 1.
    for (int c = 0; c < 4; ++c)
        m[12 + c] = static_cast<f32>(f64(m[12 + c]) + f64(x) * m[c] + f64(y) * m[4 + c] + f64(z) * m[8 + c]);
    s.changed = 1;
}

void matrixScale(MatrixStack& s, f32 x, f32 y, f32 z) {
    if (!s.top) return;
    const f32 f[3] = {x, y, z};
    for (int r = 0; r < 3; ++r)
        if (f[r] != 1.0f)
            for (int c = 0; c < 4; ++c) s.top->m[4 * r + c] *= f[r];
    s.changed = 1;
}

namespace {

// The two rows (local) or columns (global) a rotation about an axis mixes, and the sign of
// the sine on the first: Rx mixes 1 and 2, Ry 0 and 2 (with the sine the other way), Rz 0 and 1.
struct AxisPair { int a, b; f64 sign; };
const AxisPair kAxes[3] = {{1, 2, 1.0}, {0, 2, -1.0}, {0, 1, 1.0}};

}  // namespace

void matrixRotate(MatrixStack& s, int axis, f32 sine, f32 cosine) {
    if (!s.top || axis < 0 || axis > 2) return;
    const AxisPair p = kAxes[axis];
    f32* m = s.top->m;
    const f64 sn = sine * p.sign, cs = cosine;
    for (int c = 0; c < 4; ++c) {
        // Both old values are read before either is written. From identity, axis 2 with sine 1 and
        // cosine 0 gives row 0 = (0, 1, 0, 0) and row 1 = (-1, 0, 0, 0).
        const f64 ra = m[4 * p.a + c], rb = m[4 * p.b + c];
        m[4 * p.a + c] = static_cast<f32>(cs * ra + sn * rb);
        m[4 * p.b + c] = static_cast<f32>(cs * rb - sn * ra);
    }
    s.changed = 1;
}

void matrixGlobalRotate(MatrixStack& s, int axis, f32 sine, f32 cosine) {
    if (!s.top || axis < 0 || axis > 2) return;
    const AxisPair p = kAxes[axis];
    f32* m = s.top->m;
    const f64 sn = sine * p.sign, cs = cosine;
    // Row 3 is included, so the position turns about the origin as well.
    for (int r = 0; r < 4; ++r) {
        const f64 ca = m[4 * r + p.a], cb = m[4 * r + p.b];
        m[4 * r + p.a] = static_cast<f32>(cs * ca - sn * cb);
        m[4 * r + p.b] = static_cast<f32>(sn * ca + cs * cb);
    }
    s.changed = 1;
}

void matrixGlobalTranslate(MatrixStack& s, f32 x, f32 y, f32 z) {
    if (!s.top || (x == 0.0f && y == 0.0f && z == 0.0f)) return;
    // Adding to the last row equals top x T as long as the fourth column is 0, 0, 0, 1.
    s.top->m[12] += x;
    s.top->m[13] += y;
    s.top->m[14] += z;
    s.changed = 1;
}

void matrixStackRotateQuaternion(MatrixStack& s, f32 x, f32 y, f32 z, f32 w) {
    // Expects a unit quaternion, as nothing here normalises it. A quarter turn about z, (0, 0,
    // 0.707, 0.707), gives the same rows as matrixRotate with axis 2 and sine 1.
    const f32 r[16] = {
        1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
        2 * (x * y - z * w), 1 - 2 * (z * z + x * x), 2 * (y * z + x * w), 0,
        2 * (y * w + x * z), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,
        0, 0, 0, 1};
    matrixMultiply(s, r);
}
