#include "actor_screen.h"

#include "actor_record.h"
#include "float_to_int.h"
#include "framework_services.h"

namespace {

s32 screen_offset(f32 value, f32 depth) {
    if (!(depth < 0.0f)) return actor_screen_off;   // behind or level with the eye (NaN too)
    const s32 v = float_to_int(value * g_focal_scale / depth);
    if (v > actor_screen_off) return actor_screen_off;
    if (v < -actor_screen_off) return -actor_screen_off;
    return v;
}

// The projected interval of [centre - half, centre + half] overlaps [-limit, limit]. The
// projection flips the sign, which a symmetric screen does not mind.
bool overlaps(f32 centre, f32 half, f32 depth, f32 limit) {
    const f32 a = (centre - half) * g_focal_scale / depth;
    const f32 b = (centre + half) * g_focal_scale / depth;
    const f32 lo = a < b ? a : b, hi = a < b ? b : a;
    return lo <= limit && hi >= -limit;
}

} // namespace

s32 actor_screen_x(const actor& a) { return screen_offset(a.view_pos[0], a.view_pos[2]); }
s32 actor_screen_y(const actor& a) { return screen_offset(a.view_pos[1], a.view_pos[2]); }

u32 actor_in_view_margin(const actor& a) {
    const f32 z = a.prev_view_pos[2];
    if (!(z < 0.0f)) return 0;
    return overlaps(a.prev_view_pos[0], a.radius, z, 320.0f) && overlaps(a.prev_view_pos[1], a.radius, z, 240.0f) ? 1 : 0;
}
