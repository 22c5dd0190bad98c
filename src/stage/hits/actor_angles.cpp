// Turning toward things: angle16 steps and windows, and the yaw of an actor toward the view,
// a point before the view or any point. Only the low 16 bits of an angle count; sums are made
// in 64 bits so that no input wraps them.
#include "actor_record.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "matrix_transforms.h"
#include "stage_view_camera.h"

namespace {

constexpr s64 turn = 65536;

s64 low16(s32 angle) { return s64(u32(angle) & 0xFFFFu); }

// The yaw (as math_vector_to_angles_yx gives it) of the direction (x, y, z).
s32 yaw_of(f32 x, f32 y, f32 z) {
    s32 ax = 0, ay = 0;
    math_vector_to_angles_yx(x, y, z, &ax, &ay);
    return ay;
}

s32 step_yaw(actor* a, s32 target, s32 max_step) {
    a->angle_y = u32(math_angle_step_toward(s32(a->angle_y), target, max_step));
    return s32(a->angle_y);
}

} // namespace

s32 math_angle_step_toward(s32 angle, s32 target, s32 max_step) {
    const s64 a = low16(angle), t = low16(target), m = max_step;
    const s64 d = a >= t ? a - t : t - a;
    const s64 e = t - a + turn;
    const s64 f = a - t + turn;
    if (d <= m || e <= m || f <= m) return s32(t);
    // The shorter way round; on an exact half turn the direct way.
    if (a >= t) return s32(d <= e ? a - m : a + m);
    return s32(d <= f ? a + m : a - m);
}

u32 math_angle_within(s32 angle, s32 centre, s32 half_width) {
    const s64 w = half_width < 0 ? -s64(half_width) : s64(half_width);
    if (w >= turn / 2) return 1;
    const s64 c = low16(centre);
    const s64 lo = c - w + turn, hi = c + w + turn;
    s64 a = low16(angle);
    if (a < lo) a += ((lo - a + turn - 1) / turn) * turn;
    return a <= hi ? 1 : 0;
}

void math_yaw_between_points(f32 ax, f32 az, f32 bx, f32 bz, s32* out_yaw) {
    if (out_yaw) *out_yaw = s32(u32(yaw_of(ax - bx, 0.0f, az - bz)) & 0xFFFFu);
}

s32 actor_yaw_step_to_player(actor* a, s32 max_step) {
    if (!a) return 0;
    return step_yaw(a, yaw_of(a->pos[0] - g_view_pos[0], 0.0f, a->pos[2] - g_view_pos[2]), max_step);
}

s32 actor_yaw_step_to_view_point(actor* a, s32 max_step) {
    if (!a) return 0;
    // A point 1.5 along the view's local +Z, turned by the view's yaw.
    const f32 ahead[3] = { 0.0f, 0.0f, 1.5f };
    f32 turned[3] = { 0.0f, 0.0f, 1.5f };
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(g_view_angles[1]);
        matrix_transform_vector(ahead, turned);
        matrix_pop(1);
    }
    const f32 px = g_view_pos[0] + turned[0], pz = g_view_pos[2] + turned[2];
    return step_yaw(a, yaw_of(a->pos[0] - px, 0.0f, a->pos[2] - pz), max_step);
}

s32 actor_yaw_step_to_point(actor* a, f32 x, f32 z, s32 max_step) {
    if (!a) return 0;
    return step_yaw(a, yaw_of(a->pos[0] - x, 0.0f, a->pos[2] - z), max_step);
}

u32 actor_yaw_step_to_point_check(actor* a, f32 x, f32 y, f32 z, s32 max_step, s32 window) {
    if (!a) return 0;
    const s32 b = yaw_of(a->pos[0] - x, a->pos[1] - y, a->pos[2] - z);
    return math_angle_within(step_yaw(a, b, max_step), b, window);
}
