/*
 * Moves and draws a water surface by rewriting vertex positions and normals directly in the loaded
 * model's data. pack_water_create starts a task that waits for the model, builds a checked channel
 * from the mesh block, and then updates once per frame. Each moving frame runs three passes in a
 * fixed order: heights from the members, face normals from the heights, vertex normals from the
 * face normals. Face normals live in the channel's own triangle table, while positions and vertex
 * normals live in the model. Without a channel the surface is still drawn, only unmoved. Changes
 * of script section first freeze the surface and finally end the task.
 */
#include "pack_water.h"

#include <cstring>

#include "angle_math.h"
#include "camera_slots.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "pack.h"
#include "scene_lights.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u32 no_target = 0xFFFFFFFFu;
constexpr u32 vertex_bytes = 6 * sizeof(f32);
constexpr u32 still_path = 87;
constexpr u32 pause_path = 80;
constexpr s32 pause_from = 268, pause_to = 360;
constexpr s16 member_dying = 6;

// Relies on the actor head being the first member of pack_water, with its task header at the
// front.
pack_water& water_of(task_header* task) { return *reinterpret_cast<pack_water*>(task); }

// The sum is made in 64 bits so that an offset near the top of the u32 range cannot wrap round and
// pass. With a model of 100 bytes, 76 is the last offset accepted, as 76 + 24 = 100.
bool target_ok(u32 target, u32 model_size) { return target % 4 == 0 && u64(target) + vertex_bytes <= model_size; }

// A record with all four targets in use has no end mark, hence the bound on n.
u32 target_count(const pack_water_vertex& v) {
    u32 n = 0;
    while (n < pack_water_targets_per_vertex && v.target[n] != no_target) ++n;
    return n;
}

f32* at(const pack_water_channel& c, u32 target) { return reinterpret_cast<f32*>(c.model + target); }

// The field is counted in floats from the target: 0 is the position, 3 the normal.
void read3(const pack_water_channel& c, u32 target, u32 field, f32 out[3]) { std::memcpy(out, at(c, target) + field, 3 * sizeof(f32)); }
void write3(const pack_water_channel& c, u32 target, u32 field, const f32 v[3]) { std::memcpy(at(c, target) + field, v, 3 * sizeof(f32)); }

// Returns false so that a caller can trace and fail in one expression.
bool refuse(const char* why) {
    wqTrace("pack water: mesh block refused (%s)\n", why);
    return false;
}

bool check(const pack_water_header& h, u32 block_size) {
    if (h.total_size != block_size) return refuse("its size");
    if (h.faces_per_vertex != pack_water_faces_per_vertex || h.targets_per_vertex != pack_water_targets_per_vertex)
        return refuse("its record shapes");
    // Whole records only, so the divisions that give the triangle and vertex counts are exact.
    if (h.triangle_bytes % sizeof(pack_water_triangle) || h.vertex_bytes % sizeof(pack_water_vertex)) return refuse("a table size");
    if (u64(h.triangle_offset) + h.triangle_bytes > block_size || u64(h.vertex_offset) + h.vertex_bytes > block_size ||
        h.triangle_offset < sizeof h || h.vertex_offset < sizeof h)
        return refuse("a table outside the block");
    if (h.triangle_bytes == 0 || h.vertex_bytes == 0) return refuse("an empty table");
    return true;
}

} // namespace

pack_water_channel* pack_water_channel_create(u8* model, u32 model_size, const u8* block, u32 block_size) {
    pack_water_header h{};
    if (!model || !block || block_size < sizeof h) {
        refuse("no data");
        return nullptr;
    }
    std::memcpy(&h, block, sizeof h);
    if (!check(h, block_size)) return nullptr;
    const u32 tris = h.triangle_bytes / sizeof(pack_water_triangle);
    const u32 verts = h.vertex_bytes / sizeof(pack_water_vertex);
    auto* c = static_cast<pack_water_channel*>(task_alloc_block(sizeof(pack_water_channel)));
    auto* t = static_cast<pack_water_triangle*>(task_alloc_block(h.triangle_bytes));
    auto* v = static_cast<pack_water_vertex*>(task_alloc_block(h.vertex_bytes));
    if (!c || !t || !v) {
        task_free_block(c);
        task_free_block(t);
        task_free_block(v);
        return nullptr;   // the task heap traced it
    }
    // The tables are copied because pack_water_face_normals writes into the triangles, while the
    // block is const.
    std::memcpy(t, block + h.triangle_offset, h.triangle_bytes);
    std::memcpy(v, block + h.vertex_offset, h.vertex_bytes);
    *c = { t, tris, v, verts, model, model_size };
    // The numbers are checked once here, on the copies; the per-frame passes then index with them
    // unchecked.
    bool ok = true;
    for (u32 i = 0; i < tris && ok; ++i)
        for (s16 k : t[i].corner)
            if (k < 0 || u32(k) >= verts) ok = refuse("a corner outside the vertices");
    for (u32 i = 0; i < verts && ok; ++i) {
        for (s16 f : v[i].face) {
            if (f == -1) break;
            if (f < 0 || u32(f) >= tris) ok = refuse("a face outside the triangles");
        }
        const u32 n = target_count(v[i]);
        // pack_water_vertex_position reads target[0] without looking for the end mark, so one
        // target is the minimum.
        if (n == 0) ok = refuse("a vertex without a target");
        for (u32 k = 0; k < n && ok; ++k)
            if (!target_ok(v[i].target[k], model_size)) ok = refuse("a target outside the model");
    }
    if (!ok) {
        pack_water_channel_free(c);
        return nullptr;
    }
    return c;
}

// Null is accepted because the surface's task keeps a null channel when its block was refused.
void pack_water_channel_free(pack_water_channel* channel) {
    if (!channel) return;
    task_free_block(channel->triangles);
    task_free_block(channel->vertices);
    task_free_block(channel);
}

u32 pack_water_vertex_position(const pack_water_channel& c, u32 vertex, f32 out[3]) {
    if (vertex >= c.vertex_count) return 0;
    read3(c, c.vertices[vertex].target[0], 0, out);
    return 1;
}
u32 pack_water_vertex_normal(const pack_water_channel& c, u32 vertex, f32 out[3]) {
    if (vertex >= c.vertex_count) return 0;
    read3(c, c.vertices[vertex].target[0], 3, out);
    return 1;
}

// Members are tried in order and the first one within the radius sets the height, so overlapping
// swells do not add up. A vertex out of reach of the members tried falls to 0. If all three are
// absent or flagged out, it keeps the height it had.
void pack_water_swell(pack_water_channel& c, const f32 origin[3], const actor* const members[3]) {
    for (u32 i = 0; i < c.vertex_count; ++i) {
        f32 p[3];
        pack_water_vertex_position(c, i, p);
        for (u32 j = 0; j < 3; ++j) {
            const actor* m = members[j];
            if (!m || (m->flags & pack_member_flag_out)) continue;
            // The mesh is drawn at origin, so members are brought into its space before distances
            // are taken.
            const f32 dx = m->pos[0] - origin[0], dz = m->pos[2] - origin[2];
            const f32 ex = p[0] - dx, ez = p[2] - dz;
            const f32 d = wqSqrt(ex * ex + ez * ez);
            if (d >= pack_water_swell_radius) {
                p[1] = 0.0f;
                continue;
            }
            // Grows from 0 at the rim to 16384 at the member; a distance of 2.5 gives 8192.
            const s32 a = float_to_int((pack_water_swell_radius - d) * 16384.0f / pack_water_swell_radius);
            f32 y = wqSin(angle_to_radians(a)) * pack_water_swell_height;
            // Fades the swell out towards the far x end: full at dx = -540, half at -542.5,
            // nothing at -545. Beyond that the factor turns negative, which the next line cuts to
            // 0.
            if (dx < -540.0f) y *= (dx + 545.0f) / 5.0f;
            if (y < 0.0f) y = 0.0f;
            // Narrows the swell along z only: 2.5 units to the side halves it. The factor stays
            // positive because that offset cannot exceed d, which is below 5 here.
            y *= (5.0f - wqAbs(p[2] - dz)) / 5.0f;
            // This one tests the world x, not dx: at x = 23 the height is halved.
            if (m->pos[0] > 11.5f) y *= 11.5f / m->pos[0];
            // Sinks with the death timer: half the height at 30, none at 60.
            if (m->state == member_dying) y *= f32(60 - m->timer) / 60.0f;
            p[1] = y;
            break;
        }
        // Every copy of the vertex gets the same position, or neighbouring strips would come
        // apart.
        const u32 n = target_count(c.vertices[i]);
        for (u32 k = 0; k < n; ++k) write3(c, c.vertices[i].target[k], 0, p);
    }
}

void pack_water_face_normals(pack_water_channel& c) {
    for (u32 i = 0; i < c.triangle_count; ++i) {
        pack_water_triangle& t = c.triangles[i];
        f32 p[3][3];
        for (u32 k = 0; k < 3; ++k) pack_water_vertex_position(c, u32(t.corner[k]), p[k]);
        // The order of the edges decides which side is up: corners (0,0,0), (0,0,1), (1,0,0) give
        // (0,1,0).
        const f32 e1[3] = { p[0][0] - p[1][0], p[0][1] - p[1][1], p[0][2] - p[1][2] };
        const f32 e2[3] = { p[1][0] - p[2][0], p[1][1] - p[2][1], p[1][2] - p[2][2] };
        f32 n[3];
        math_cross(e1, e2, n);
        // A degenerate triangle has no direction of its own: it keeps the one it had.
        if (math_normalize(n) > 0.0f) std::memcpy(t.normal, n, sizeof n);
    }
}

void pack_water_vertex_normals(pack_water_channel& c) {
    for (u32 i = 0; i < c.vertex_count; ++i) {
        const pack_water_vertex& v = c.vertices[i];
        f32 n[3] = {};
        for (s16 f : v.face) {
            if (f == -1) break;
            for (u32 k = 0; k < 3; ++k) n[k] += c.triangles[f].normal[k];
        }
        // Exaggerates the slope before normalizing: a sum of (1,4,0), leaning about 14 degrees,
        // becomes (4,4,0), leaning 45.
        n[0] *= 4.0f;
        n[2] *= 4.0f;
        if (!(math_normalize(n) > 0.0f)) continue;   // keeps its normal
        const u32 count = target_count(v);
        for (u32 k = 0; k < count; ++k) write3(c, v.target[k], 3, n);
    }
}

void pack_water_create(const actor& member0) {
    task_header* t = task_create(pack_water_wait, sizeof(pack_water));
    if (!t) return;
    task_clear_work(t);
    pack_water& w = water_of(t);
    // A copy, so the surface stays where member 0 started.
    std::memcpy(w.origin, member0.pos, sizeof w.origin);
    w.origin[1] += 0.5f;
    w.head.focus_index = 255;
    w.head.flags = actor_alive;
    w.head.target_index = -1;
    w.section = s8(g_script_section);
    w.section_changes = 0;
}

void pack_water_wait(task_header* task) {
    pack_water& w = water_of(task);
    // Polls on each run; nothing is drawn until the model is in, as the channel needs its address
    // and size.
    if (!model_slot_loaded(pack_water_model)) return;
    w.channel = pack_water_channel_create(model_get_handle(pack_water_model), model_get_size(pack_water_model),
                                          g_pack_water_mesh, g_pack_water_mesh_size);
    // A refused block leaves the surface drawn flat.
    task->update = pack_water_update;
}

void pack_water_update(task_header* task) {
    pack_water& w = water_of(task);
    if (g_script_section != w.section) {
        // The first section change has no visible effect, the second and third leave the surface
        // frozen, and the fourth frees the channel and ends the task.
        if (++w.section_changes > 3) {
            pack_water_channel_free(w.channel);
            w.channel = nullptr;
            task_end_current();
            return;
        }
        w.section = s8(g_script_section);
        if (w.section_changes > 1) w.head.flags |= pack_water_frozen;
    }
    const bool paused = g_camera_path_id == pause_path && g_camera_path_frame >= pause_from && g_camera_path_frame <= pause_to;
    // The model is tested again because the passes write through the channel's pointer into its
    // data.
    if (w.channel && model_slot_loaded(pack_water_model) && !(w.head.flags & pack_water_frozen) &&
        g_camera_path_id != still_path && !paused) {
        const actor* members[3] = { pack_member(0), pack_member(1), pack_member(2) };
        pack_water_swell(*w.channel, w.origin, members);
        pack_water_face_normals(*w.channel);
        pack_water_vertex_normals(*w.channel);
    }
    light_apply_scene_light1();
    // Pop is called only when the push succeeded, which keeps the stack balanced.
    if (matrix_push(nullptr)) {
        matrix_translate(w.origin[0], w.origin[1], w.origin[2]);
        model_draw(pack_water_model);
        matrix_pop(1);
    }
    light_apply_scene_light0();
}
