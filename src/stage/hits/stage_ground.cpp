// The ground under a point: a segment from 1000 below the point up to it, against the
// collision meshes; the hit nearest the point is the first surface below it.
#include "actor_toolbox.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "stage_services.h"
#include "stage_view_camera.h"

u32 g_segment_hit = 0;

namespace {
constexpr f32 ground_probe_depth = 1000.0f;

bool probe(f32 x, f32 y, f32 z) {
    g_collision_hit.hit_id = 0;
    const bool hit = collide_segment_vs_meshes(x, y - ground_probe_depth, z, x, y, z) != 0;
    g_segment_hit = hit ? g_collision_hit.hit_id : 0;
    return hit;
}
} // namespace

f32 stage_ground_height(f32 x, f32 y, f32 z) { return probe(x, y, z) ? g_collision_hit.point[1] : g_ground_height; }

u32 stage_ground_hit(f32 x, f32 y, f32 z) { return probe(x, y, z) ? g_collision_hit.hit_id : 0; }
