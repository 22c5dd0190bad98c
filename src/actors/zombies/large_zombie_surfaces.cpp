// The large zombie's surfaces: the support point on the ground, a side wall or the ceiling,
// the longer probe its bounces land on, and the search for a wall or a ceiling to leap to.
#include "large_zombie_surfaces.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "framework_services.h"
#include "large_zombie.h"
#include "matrix_transforms.h"
#include "stage_view_camera.h"
#include "wq_math.h"

// Holds zeros until the first hit. A probe that misses leaves it alone, so it may describe a
// surface from an earlier call.
large_zombie_hit g_large_zombie_last_hit = {};

u32 large_zombie_segment_stage(const f32 from[3], const f32 to[3], large_zombie_hit* hit) {
    // Cleared first so that an id left by an earlier query can't be read as this hit's attribute.
    g_collision_hit.hit_id = 0;
    if (!collide_segment_vs_meshes(from[0], from[1], from[2], to[0], to[1], to[2])) return 0;
    std::memcpy(hit->point, g_collision_hit.point, sizeof hit->point);
    std::memcpy(hit->normal, g_collision_hit.normal, sizeof hit->normal);
    hit->attribute = g_collision_hit.hit_id;
    return 1;
}
// The probes below reach the stage through this pointer. A replacement has to keep the rule that
// the hit nearest `to` wins, because the callers choose the order of their end points by it.
large_zombie_segment_fn g_large_zombie_segment = large_zombie_segment_stage;

namespace {

constexpr f32 snap_reach = 10.0f;
constexpr f32 snap_reach_ceiling = 15.0f;
constexpr f32 wall_standoff = 6.5f;
constexpr f32 probe_open_side = 4.5f;
constexpr f32 probe_depth = 1000.0f;
constexpr f32 probe_depth_ceiling = 1500.0f;
constexpr f32 side_search = 60.0f;
constexpr f32 wall_margin = 4.5f;
constexpr s32 facing_window = 0x2000;
constexpr f32 ceiling_clearance = 1.4f;   // x height: the top of the body, where its hit sphere sits

// Floor lookups pass through here too and overwrite the last hit, so a reader that wants a given
// probe's normal must take it before the next probe.
u32 segment(const f32 from[3], const f32 to[3], large_zombie_hit* hit) {
    if (!g_large_zombie_segment(from, to, hit)) return 0;
    g_large_zombie_last_hit = *hit;
    return 1;
}

s32 surface(const actor* a) { return large_zombie_surface_index(a); }
// Surface 1 is wall A and 2 is wall B; 3 is treated as the ceiling and any other value as the
// ground.
bool on_wall(s32 s) { return s == 1 || s == 2; }

// The world direction from a zombie on a side wall toward its wall: its local x axis at the
// axis direction nearest its yaw, + for wall A, - for wall B.
void wall_direction(const actor* a, s32 s, f32 out[3]) {
    // Adding 0x2000, half a quadrant, before masking rounds to the nearest quarter turn: 0x3000
    // becomes 0x5000 and then 0x4000. The 0xffff mask wraps the top of the circle, so 0xf000 gives
    // 0.
    const s32 quadrant = s32(((a->angle_y + 0x2000u) & 0xffffu) & 0xc000u);
    large_zombie_local_x(quadrant, out);
    // Rounding removes the small residue of the rotation, leaving components of exactly 0, 1 or
    // -1, so probes run straight along one world axis.
    for (u32 i = 0; i < 3; ++i) out[i] = std::round(out[i]) * (s == 1 ? 1.0f : -1.0f);
}

f32 distance(const f32 a[3], const f32 b[3]) {
    const f32 d[3] = { a[0] - b[0], a[1] - b[1], a[2] - b[2] };
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// States in which losing the ground or ceiling does not force a fall; large_zombie_snap_to_surface
// leaves them running.
bool scripted_state(s32 state) { return (state >= 19 && state <= 22) || state == 26; }

} // namespace

large_zombie_floor large_zombie_floor_under(f32 x, f32 y, f32 z) {
    // Runs from 1000 below up to the point, because the hit nearest the second end wins: that is
    // the highest surface under the point. Swapped ends would return the lowest one.
    const f32 from[3] = { x, y - probe_depth, z }, to[3] = { x, y, z };
    large_zombie_hit hit{};
    if (segment(from, to, &hit)) return { hit.point[1], hit.attribute };
    return { g_ground_height, 0 };
}

u32 large_zombie_floor_attribute(const actor* a, f32 lift) {
    return large_zombie_floor_under(a->pos[0], a->pos[1] + lift, a->pos[2]).attribute;
}


f32 large_zombie_camera_distance(const actor* a) {
    const f32 dx = a->pos[0] - g_view_pos[0], dz = a->pos[2] - g_view_pos[2];
    return std::sqrt(dx * dx + dz * dz);
}

void large_zombie_local_x(s32 yaw, f32 out[3]) {
    out[0] = 1.0f, out[1] = 0.0f, out[2] = 0.0f;
    // If the push fails, out keeps the unrotated x axis set above, so callers still get a unit
    // vector.
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    matrix_rotate_y(yaw);
    const f32 x[3] = { 1.0f, 0.0f, 0.0f };
    matrix_transform_vector(x, out);
    matrix_pop(1);
}

// Finds where the current actor should rest on its surface. It returns 1 with the point in out, or
// 0 when the support is too far away, in which case it may also change the actor's state. It never
// moves the actor itself.
u32 large_zombie_snap_to_surface(f32 out[3]) {
    actor* a = g_current_actor;
    if (!a) return 0;
    const s32 s = surface(a);
    large_zombie_hit hit{};
    f32 reach = snap_reach;
    if (on_wall(s)) {
        f32 d[3];
        wall_direction(a, s, d);
        // Starts behind the wall and ends on the open side, so the face nearest the room is the
        // one found.
        const f32 deep[3] = { a->pos[0] + snap_reach * d[0], a->pos[1], a->pos[2] + snap_reach * d[2] };
        const f32 open[3] = { a->pos[0] - snap_reach * d[0], a->pos[1], a->pos[2] - snap_reach * d[2] };
        if (segment(deep, open, &hit)) {
            // Keeps the body 6.5 off the wall. With d = (1, 0, 0) and the actor at x 100, a wall
            // at 106.5 gives 100, no move; a wall at 95 gives 88.5, which is 11.5 away and fails
            // the reach test below.
            out[0] = hit.point[0] - wall_standoff * d[0];
            out[1] = a->pos[1];
            out[2] = hit.point[2] - wall_standoff * d[2];
        } else {
            // With no wall found, the point is put 1000 units off so that the reach test fails.
            out[0] = a->pos[0] - probe_depth * d[0];
            out[1] = a->pos[1];
            out[2] = a->pos[2] - probe_depth * d[2];
        }
    } else {
        const bool ceiling = s == 3;
        if (ceiling) reach = snap_reach_ceiling;
        const f32 up = ceiling ? 1.0f : -1.0f;
        const f32 deep[3] = { a->pos[0], a->pos[1] + up * reach, a->pos[2] };
        const f32 open[3] = { a->pos[0], a->pos[1] - up * snap_reach, a->pos[2] };
        out[0] = a->pos[0];
        out[2] = a->pos[2];
        // A ground miss falls back to g_ground_height, which still counts as support when it is
        // within reach. A ceiling has no such fallback, so its miss gets a height far below.
        if (segment(deep, open, &hit)) out[1] = hit.point[1];
        else out[1] = ceiling ? -probe_depth : g_ground_height;
    }
    if (distance(out, a->pos) <= reach) return 1;
    // The surface has ended under it: a wall's zombie waits, any other falls.
    if (on_wall(s)) {
        // The state is set only when it differs, so a zombie already waiting is not put into state
        // 8 again on each call.
        if (a->state != 8) large_zombie_set_state(a, 8);
    } else if (a->state != 11 && !scripted_state(a->state)) {
        large_zombie_set_state(a, 11);
    }
    return 0;
}

// Looks much further than the snap and changes no state. On a wall, out is the hit itself without
// the 6.5 standoff.
u32 large_zombie_probe_surface(f32 out[3]) {
    actor* a = g_current_actor;
    if (!a) return 0;
    const s32 s = surface(a);
    large_zombie_hit hit{};
    // Reset first, so a miss or the plain ground height below reports attribute 0 and not that of
    // an earlier landing.
    a->large.landing_attribute = 0;
    if (on_wall(s)) {
        f32 d[3];
        wall_direction(a, s, d);
        const f32 deep[3] = { a->pos[0] + probe_depth * d[0], a->pos[1], a->pos[2] + probe_depth * d[2] };
        const f32 open[3] = { a->pos[0] - probe_open_side * d[0], a->pos[1], a->pos[2] - probe_open_side * d[2] };
        if (!segment(deep, open, &hit)) return 0;
        out[0] = hit.point[0], out[1] = a->pos[1], out[2] = hit.point[2];
        a->large.landing_attribute = s32(hit.attribute);
        return 1;
    }
    const bool ceiling = s == 3;
    const f32 up = ceiling ? 1.0f : -1.0f;
    const f32 deep[3] = { a->pos[0], a->pos[1] + up * (ceiling ? probe_depth_ceiling : probe_depth), a->pos[2] };
    const f32 open[3] = { a->pos[0], a->pos[1] - up * probe_open_side, a->pos[2] };
    if (segment(deep, open, &hit)) {
        std::memcpy(out, hit.point, 3 * sizeof(f32));
        a->large.landing_attribute = s32(hit.attribute);
        return 1;
    }
    if (ceiling) return 0;
    out[0] = a->pos[0], out[1] = g_ground_height, out[2] = a->pos[2];
    return 1;
}

// When the snap fails the position stays as it is, but the state may already have changed to
// waiting or falling.
void large_zombie_stick_to_surface() {
    actor* a = g_current_actor;
    f32 p[3];
    if (a && large_zombie_snap_to_surface(p)) std::memcpy(a->pos, p, sizeof p);
}

// `side` is the sign along the local x axis, 1 or -1. The goal is written only on success.
u32 large_zombie_find_side_wall(f32 side) {
    actor* a = g_current_actor;
    if (!a || (a->behaviour_flags & lz_no_side_walls)) return 0;
    // The search runs only while the zombie's yaw is within 0x2000, an eighth of a turn, of the
    // camera's.
    if (!math_angle_within(s32(a->angle_y), camera_displayed_yaw(), facing_window)) return 0;
    const f32 floor = large_zombie_floor_under(a->pos[0], a->pos[1] + probe_open_side, a->pos[2]).height;
    // Picks a height 9 to 28 units above the floor, so repeated leaps don't all aim at one line on
    // the wall.
    const f32 y = floor + 9.0f + f32(wqRand(0, 0x7fff) % 20);
    f32 x[3];
    large_zombie_local_x(s32(a->angle_y), x);
    // From 60 units out back toward the body, so the wall closest to the zombie is taken.
    const f32 far[3] = { a->pos[0] + side_search * side * x[0], y, a->pos[2] + side_search * side * x[2] };
    const f32 near[3] = { a->pos[0], y, a->pos[2] };
    large_zombie_hit hit{};
    if (!segment(far, near, &hit)) return 0;
    // Stops 4.5 short of the wall on the zombie's side: with x = (1, 0, 0), a hit at 40 and side 1
    // gives 35.5, and a hit at -40 and side -1 gives -35.5. The height is kept, as a yaw rotation
    // leaves x[1] at 0.
    for (u32 i = 0; i < 3; ++i) a->large.goal[i] = hit.point[i] - wall_margin * side * x[i];
    return 1;
}

u32 large_zombie_find_ceiling(f32 side) {
    actor* a = g_current_actor;
    if (!a) return 0;
    // The segment ends at the top of the body, not at its feet: the floor it stands on would
    // be the nearest hit and pass for a ceiling.
    const f32 top = a->pos[1] + ceiling_clearance * a->height * side;
    const f32 above[3] = { a->pos[0], a->pos[1] + probe_depth * side, a->pos[2] };
    const f32 body[3] = { a->pos[0], top, a->pos[2] };
    large_zombie_hit hit{};
    if (!segment(above, body, &hit)) return 0;
    // Unlike the side wall's goal, this is the hit point itself, with no margin taken off.
    std::memcpy(a->large.goal, hit.point, sizeof a->large.goal);
    return 1;
}
