#include "angle_math.h"

#include <cmath>
#include <cstring>

#include "matrix_transforms.h"
#include "wq_math.h"

namespace {

s32 low16(s64 value) { return static_cast<s16>(static_cast<u16>(static_cast<u64>(value) & 0xFFFF)); }

f32 atan2_of(f32 y, f32 x) { return wqArcTan2(y, x); }

// The length of the direction's projection onto the plane of the first two components, from
// the first angle already found: C / cos(phi) within an eighth of a turn of 0 or a half turn,
// S / sin(phi) elsewhere. No square root.
f32 projected_length(s32 phi, f32 c_component, f32 s_component) {
    const f32 radians = angle_to_radians(phi);
    if (((phi + 0x2000) & 0x4000) == 0) return c_component / wqCos(radians);
    return s_component / wqSin(radians);
}

// One direction function: first = atan2(p, q) stored first, second = +-atan2(r, h).
void two_angles(f32 p, f32 q, f32 c_component, f32 s_component, f32 r, bool negate, s32* first, s32* second) {
    const s32 phi = angle_from_radians(atan2_of(p, q));
    *first = phi;
    const f32 h = projected_length(phi, c_component, s_component);
    const f32 theta = atan2_of(r, h);
    *second = angle_from_radians(negate ? -theta : theta);
}

// The image of an axis under the 3 x 3 block of m: that row of it.
void axis_image(const f32* m, u32 axis, f32* out) { std::memcpy(out, m + 4 * axis, 3 * sizeof(f32)); }

// Matrix-to-angles work happens on the top itself, which is put back afterwards: the stack's
// depth never limits these functions.
struct top_keeper {
    f32 saved[16];
    top_keeper() { matrix_get(saved); }
    ~top_keeper() { matrix_set(saved); }
};

} // namespace

s32 angle_from_radians(f32 radians) {
    const f64 steps = static_cast<f64>(radians) * 65536.0 / 6.2831854820251465;
    // NaN and values far outside any turn come from degenerate input; they give angle 0
    // instead of an undefined conversion.
    if (!(std::fabs(steps) < 9.0e18)) return 0;
    return low16(static_cast<s64>(steps));
}

void math_vector_to_angles_yx(f32 x, f32 y, f32 z, s32* out_x, s32* out_y) {
    two_angles(x, z, z, x, y, true, out_y, out_x);
}

void math_vector_to_angles_yz(f32 x, f32 y, f32 z, s32* out_y, s32* out_z) {
    two_angles(-z, x, x, -z, y, false, out_y, out_z);
}

void math_vector_to_angles_zy(f32 x, f32 y, f32 z, s32* out_y, s32* out_z) {
    two_angles(y, x, x, y, z, true, out_z, out_y);
}

void math_vector_to_angles_xz(f32 x, f32 y, f32 z, s32* out_x, s32* out_z) {
    two_angles(z, y, y, z, x, true, out_x, out_z);
}

void math_vector_to_angles_zx(f32 x, f32 y, f32 z, s32* out_x, s32* out_z) {
    two_angles(-x, y, y, -x, z, false, out_z, out_x);
}

void math_vector_to_angles_yx_near(f32 x, f32 y, f32 z, s32 reference_x, s32* out_y, s32* out_x) {
    s32 a = 0, b = 0;
    math_vector_to_angles_yx(x, y, z, &a, &b);
    if (low16(s64(reference_x) - a + 0x4000) >= 0) {
        *out_y = b;
        *out_x = a;
    } else {
        *out_y = b + 0x8000;
        *out_x = 0x8000 - a;
    }
}

void math_matrix_to_angles_yxz(s32* out_x, s32* out_y, s32* out_z) {
    const top_keeper keep;
    f32 first[3], second[3], u[3];
    axis_image(keep.saved, 2, first);
    axis_image(keep.saved, 0, second);
    math_vector_to_angles_yx(first[0], first[1], first[2], out_x, out_y);
    matrix_identity();
    matrix_rotate_x(-*out_x);
    matrix_rotate_y(-*out_y);
    matrix_transform_vector(second, u);
    *out_z = angle_from_radians(atan2_of(u[1], u[0]));
}

void math_matrix_to_angles_zyx(s32* out_x, s32* out_y, s32* out_z) {
    const top_keeper keep;
    f32 first[3], second[3], u[3];
    axis_image(keep.saved, 0, first);
    axis_image(keep.saved, 1, second);
    math_vector_to_angles_zy(first[0], first[1], first[2], out_y, out_z);
    matrix_identity();
    matrix_rotate_y(-*out_y);
    matrix_rotate_z(-*out_z);
    matrix_transform_vector(second, u);
    *out_x = angle_from_radians(atan2_of(u[2], u[1]));
}

void math_matrix_to_angles_xzy(s32* out_x, s32* out_y, s32* out_z) {
    const top_keeper keep;
    f32 first[3], second[3], u[3];
    axis_image(keep.saved, 1, first);
    axis_image(keep.saved, 2, second);
    math_vector_to_angles_xz(first[0], first[1], first[2], out_x, out_z);
    matrix_identity();
    matrix_rotate_z(-*out_z);
    matrix_rotate_x(-*out_x);
    matrix_transform_vector(second, u);
    *out_y = angle_from_radians(atan2_of(u[0], u[2]));
}

void math_matrix_to_angles_zyx_near(s32 reference_y, s32* out_x, s32* out_y, s32* out_z) {
    const top_keeper keep;
    f32 v[3], w[3], u[3];
    axis_image(keep.saved, 0, v);
    axis_image(keep.saved, 1, w);
    // The near pair's x output is this order's y angle, its y output the z angle.
    math_vector_to_angles_yx_near(v[1], v[2], v[0], reference_y, out_z, out_y);
    matrix_identity();
    matrix_rotate_y(-*out_y);
    matrix_rotate_z(-*out_z);
    matrix_transform_vector(w, u);
    *out_x = angle_from_radians(atan2_of(-u[2], u[1]));
}

s32 math_angle_between_vectors(f32 ax, f32 ay, f32 az, f32 bx, f32 by, f32 bz) {
    const f32 d = ax * bx + ay * by + az * bz;
    const f32 aa = ax * ax + ay * ay + az * az;
    const f32 bb = bx * bx + by * by + bz * bz;
    f32 radicand = aa * bb - d * d;
    // Rounding makes the radicand slightly negative for (anti)parallel vectors; its root would
    // be NaN and opposite vectors would come out as angle 0 instead of a half turn.
    if (radicand < 0.0f) radicand = 0.0f;
    return angle_from_radians(atan2_of(wqSqrt(radicand), d));
}

f32 math_signed_cos2_between(f32 ax, f32 ay, f32 az, f32 bx, f32 by, f32 bz) {
    const f32 d = ax * bx + ay * by + az * bz;
    const f32 aa = ax * ax + ay * ay + az * az;
    const f32 bb = bx * bx + by * by + bz * bz;
    const f32 value = d * d / (aa * bb);
    return d < 0.0f ? -value : value;
}

f32 math_lerp_steps(f32 a, f32 b, s32 done, s32 remaining) {
    const s64 total = s64(done) + remaining;
    if (total <= 0) return a;
    const long double sum = static_cast<long double>(a) * remaining + static_cast<long double>(b) * done;
    return static_cast<f32>(sum / static_cast<long double>(total));
}

f32 math_lerp_steps_split(f32 a, f32 b, s32 done, s32 remaining) {
    const s64 count = s64(done) + remaining;
    if (count <= 0) return a;
    const f32 total = static_cast<f32>(count);
    return a * (static_cast<f32>(remaining) / total) + b * (static_cast<f32>(done) / total);
}

s32 math_lerp_angle_steps(s32 a, s32 b, s32 done, s32 remaining) {
    const s64 total = s64(done) + remaining;
    if (total <= 0) return a;
    const u32 difference = static_cast<u16>(static_cast<u32>(b) - static_cast<u32>(a));
    // Products in 64 bits (no overflow for any count), truncated toward zero as the 32-bit
    // arithmetic does.
    if (difference <= 0x7FFF) return static_cast<s32>(s64(a) + s64(difference) * done / total);
    return static_cast<s32>(s64(a) - s64(0x10000 - difference) * done / total);
}

f32 math_max3(f32 a, f32 b, f32 c) {
    const f32 m = b >= a ? b : a;
    return c > m ? c : m;
}
