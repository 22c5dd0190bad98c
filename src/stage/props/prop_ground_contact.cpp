// The ground contact of tumbling props: a prop falls until a point of its hull goes below its
// floor, then turns about that point, rolling over onto the next lowest point as it turns.
#include "game_state.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_view_camera.h"

namespace {

constexpr u32 points_max = 128;                 // the contact point is a byte
constexpr f32 contact_margin = 0.1f;
constexpr f32 fixed_hull_lift = 3.770148f;      // the box is placed by its middle, its hull by its bottom
constexpr f32 lowest_start = 10000.0f;

// Stage 1's walls: a wall at x -840 in area 18, and the street the boxes stand in (z).
constexpr u32 wall_stage = 1;
constexpr u16 wall_area = 18;
constexpr f32 wall_x = -840.0f;
constexpr f32 street_z_min = -1325.0f;
constexpr f32 street_z_max = -1265.8f;

struct contact_rules {
    prop_turn_order order;
    f32 lift;          // taken from every point's height before it is turned
    f32 floor;
    bool x_wall;
    bool z_street;
};

// The deepest point beyond the wall sets the prop back against it, once, and the prop moves
// away from it: a hull with several points beyond must not flip the velocity back and forth.
void keep_off_wall(prop_record* p, const f32 (*o)[3], u32 count) {
    s32 deepest = -1;
    for (u32 i = 0; i < count; ++i)
        if (p->position[0] + o[i][0] < wall_x && (deepest < 0 || o[i][0] < o[deepest][0])) deepest = s32(i);
    if (deepest < 0) return;
    p->position[0] = wall_x - o[deepest][0];
    if (p->velocity[0] < 0.0f) p->velocity[0] = -p->velocity[0];
}

void keep_in_street(prop_record* p, const f32 (*o)[3], u32 count) {
    for (u32 i = 0; i < count; ++i) {
        const f32 z = p->position[2] + o[i][2];
        if (z < street_z_min) p->position[2] += street_z_min - z;
        else if (z > street_z_max) p->position[2] -= z - street_z_max;
    }
}

s32 contact(prop_record* p, const s16 (*points)[3], u32 count, const contact_rules& r) {
    if (!points) return 0;
    if (count > points_max) count = points_max;
    f32 turn[16];
    if (!prop_turn_matrix(p->angles, r.order, turn)) return 0;
    f32 o[points_max][3];
    for (u32 i = 0; i < count; ++i) {
        const f32 x = f32(points[i][0]) / 1000.0f, y = f32(points[i][1]) / 1000.0f - r.lift,
                  z = f32(points[i][2]) / 1000.0f;
        for (u32 c = 0; c < 3; ++c) o[i][c] = x * turn[c] + y * turn[4 + c] + z * turn[8 + c];
    }
    // The walls act before the points are tested, so that no pivot is taken beyond them.
    if (r.x_wall) keep_off_wall(p, o, count);
    if (r.z_street) keep_in_street(p, o, count);

    s32 touched = 0;
    const s32 current = p->contact_point;
    f32 lowest = lowest_start;
    for (u32 i = 0; i < count; ++i) {
        if (!(p->position[1] + o[i][1] < r.floor - contact_margin)) continue;
        touched = 1;
        if (p->state == prop_contact_falling) {
            p->contact_point = s8(i);
        } else if (p->state == prop_contact_pivoting && s32(i) != current && o[i][1] < lowest) {
            // Never the point it turns on now: the prop rolls over onto the next lowest one.
            lowest = o[i][1];
            p->contact_point = s8(i);
        } else {
            continue;
        }
        // The pivot lies on the floor the points are tested against, so a prop on water
        // stays on the water.
        p->scale[0] = p->position[0] + o[i][0];
        p->scale[1] = r.floor;
        p->scale[2] = p->position[2] + o[i][2];
    }
    if (p->state == prop_contact_pivoting && p->contact_point >= 0 && u32(p->contact_point) < count) {
        // Re-placed so that the pivot point stays where it lies.
        for (u32 c = 0; c < 3; ++c) p->position[c] = p->scale[c] - o[p->contact_point][c];
    }
    return touched;
}

} // namespace

s32 prop_ground_contact(prop_record* p, const s16 (*points)[3], u32 count) {
    const contact_rules r{ prop_turn_zyx, 0.0f, p->floor, g_stage == wall_stage && g_area == wall_area, false };
    return contact(p, points, count, r);
}

s32 prop_ground_contact_fixed(prop_record* p) {
    const contact_rules r{ prop_turn_yzx, fixed_hull_lift, g_ground_height, false, g_stage == wall_stage };
    return contact(p, g_prop_fixed_hull, prop_fixed_hull_points, r);
}
