/*
 * Projects an object's view-space sphere onto the screen and solves where a line meets a sphere.
 * The sphere test reads the view position and radius stored in the actor, so it is as fresh as the
 * last write of view_pos. The line functions are pure arithmetic on the caller's arrays, the
 * crossing test building on the closest-point one.
 */
#include "screen_tests.h"

#include "actor_record.h"
#include "framework_services.h"
#include "wq_math.h"

namespace {

constexpr f32 half_width = 320.0f;
constexpr f32 half_height = 240.0f;
constexpr f32 no_distance = 3.0e38f;

// The screen edge nearest the view axis of a sphere of radius r centred at v on one axis.
f32 near_edge(f32 v, f32 r) { return v > 0.0f ? r - v : -v - r; }

// Needs the centre past the limit as well: near the camera a sphere that straddles the axis has
// its near edge projected far off the opposite side, yet it is visible.
bool beyond_same_edge(f32 edge, f32 centre, f32 limit) {
    return (edge >= limit && centre >= limit) || (edge <= -limit && centre <= -limit);
}

f32 dot(const f32 a[3], const f32 b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

} // namespace

s32 sphere_on_screen(const actor& object) {
    const f32 x = object.view_pos[0], y = object.view_pos[1], z = object.view_pos[2];
    if (!(z < 0.0f)) return 0;   // also a NaN depth
    const f32 f = g_focal_scale, r = object.radius;
    const f32 sxe = near_edge(x, r) * f / z, sye = near_edge(y, r) * f / z;
    const f32 sxc = -f * x / z, syc = -f * y / z;
    if (beyond_same_edge(sxe, sxc, half_width) || beyond_same_edge(sye, syc, half_height)) return 0;
    return 1;
}

f32 math_line_closest_point(const f32 c[3], const f32 a[3], const f32 b[3], f32 q[3]) {
    const f32 d[3] = { b[0] - a[0], b[1] - a[1], b[2] - a[2] };
    const f32 ac[3] = { a[0] - c[0], a[1] - c[1], a[2] - c[2] };
    const f32 dd = dot(d, d);
    if (!(dd > 0.0f)) {
        for (u32 k = 0; k < 3; ++k) q[k] = a[k];
        return no_distance;
    }
    // t is not clamped to 0..1, so q may lie beyond a or b; the line is endless.
    const f32 t = -dot(ac, d) / dd;
    for (u32 k = 0; k < 3; ++k) q[k] = a[k] + t * d[k];
    const f32 qc[3] = { q[0] - c[0], q[1] - c[1], q[2] - c[2] };
    return wqSqrt(dot(qc, qc));
}

s32 math_line_sphere_intersect(f32 r, const f32 c[3], const f32 a[3], const f32 b[3], f32 p1[3], f32 p2[3]) {
    f32 q[3];
    const f32 m = math_line_closest_point(c, a, b, q);
    // With c at the origin, r = 5, a = (-10, 3, 0) and b = (10, 3, 0), q is (0, 3, 0) and m is 3.
    // Then len = 10, h = 4 and s = 0.4, giving p1 = (-4, 3, 0) and p2 = (4, 3, 0).
    if (m < r) {
        const bool a_is_q = a[0] == q[0] && a[1] == q[1] && a[2] == q[2];
        // When a is itself the closest point, b gives the direction and p1 falls on b's side.
        const f32* e = a_is_q ? b : a;
        const f32 ce[3] = { c[0] - e[0], c[1] - e[1], c[2] - e[2] };
        f32 len, h;
        if (m == 0.0f) {
            len = wqSqrt(dot(ce, ce));
            h = r;
        } else {
            const f32 l2 = dot(ce, ce) - m * m;
            len = l2 > 0.0f ? wqSqrt(l2) : 0.0f;
            h = wqSqrt(r * r - m * m);
        }
        // e on the closest point itself gives no direction along the line.
        if (!(len > 1e-6f)) return 0;
        const f32 s = h / len;
        for (u32 k = 0; k < 3; ++k) {
            const f32 dir = e[k] - q[k];
            p1[k] = q[k] + s * dir;
            p2[k] = q[k] - s * dir;
        }
        return 2;
    }
    if (m == r) {
        for (u32 k = 0; k < 3; ++k) p1[k] = p2[k] = q[k];
        return 1;
    }
    return 0;
}
