// The chain's effects: splashes where it dips, the ground bump that its front end pushes up
// through the loaded collision meshes, and the burst markers of the second route.
#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "boss45.h"
#include "boss45_effect_content.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"

namespace {

struct splash_task {
    task_header task;
    s16 kind;
    f32 pos[3];
    s16 model;
};

// Only done needs storing: the bump's place is read from the chain on each update.
struct bump_task {
    task_header task;
    u32 done;
};

struct burst_task {
    task_header task;
    s32 row;
    s32 frame;
};

// A row is live while the chain's root point lies in first .. last, plus 20 points of fading after
// last. x, y, z is where its marker stands.
struct burst_spot {
    s16 first, last;
    u8 skip_first_lap;
    f32 x, y, z;
};
const burst_spot burst_spots[4] = {
    { 320, 367, 0, -1602.0f, -12.4f, -4006.0f }, { 594, 633, 1, -1619.5f, -12.0f, -3914.3f },
    { 955, 964, 1, -1826.3f, -12.0f, -4006.7f }, { 1246, 1278, 0, -1662.9f, -12.0f, -3975.7f },
};

constexpr f32 bump_radius = 10.0f;
constexpr f32 bump_below = -13.5f;

// The rider registers itself in members[0] too, so a filled slot is not enough; the class number
// must also be 8. Callers have to handle null.
actor* chain() {
    actor* a = g_boss45.members[0];
    return a && a->class_number == 8 ? a : nullptr;
}

void splash_update(task_header* task) {
    auto& s = *reinterpret_cast<splash_task*>(task);
    // One model is drawn per update, from the id boss45_splash_spawn set up to this one inclusive:
    // 5036 .. 5064 gives 29 updates, 154 .. 167 gives 14. The first id there and the last id here
    // must change together.
    const s16 last = s.kind == 0 ? 5064 : 167;
    matrix_push(nullptr);
    matrix_translate(s.pos[0], s.pos[1] + (s.kind == 0 ? 0.0f : 4.5f), s.pos[2]);
    if (s.kind == 0) matrix_scale(3.0f, 3.0f, 3.0f);
    else matrix_scale(1.0f, 2.0f, 1.0f);
    model_draw(u32(s.model));
    matrix_pop(1);
    if (++s.model > last) task_end_current();
}

// The plane of a raised polygon, made as the collision writer makes it (the cross product of
// its first two edges, not normalised, and the projection axis of its largest component), so
// that the queries see the surface where it now lies.
void replane(collision_polygon& p) {
    const f32* v0 = p.vertex[0];
    const f32 e1[3] = { p.vertex[1][0] - v0[0], p.vertex[1][1] - v0[1], p.vertex[1][2] - v0[2] };
    const f32 e2[3] = { p.vertex[2][0] - v0[0], p.vertex[2][1] - v0[1], p.vertex[2][2] - v0[2] };
    const f32 n[3] = { e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0] };
    if (n[0] == 0.0f && n[1] == 0.0f && n[2] == 0.0f) return;   // degenerate now: keep the old plane
    std::memcpy(p.normal, n, sizeof n);
    // Chosen so that n . v0 + d = 0, which puts the first vertex exactly on the plane.
    p.d = -(n[0] * v0[0] + n[1] * v0[1] + n[2] * v0[2]);
    p.axis = 0;
    for (u32 c = 1; c < 3; ++c)
        if (std::fabs(n[c]) > std::fabs(n[p.axis])) p.axis = c;
}

// Raises vertices in place and returns how many polygon corners moved; a corner shared by two
// polygons counts twice. Copies with equal x and z get the same height, so neighbours stay joined.
// The mesh is a group count followed by groups, each a head with its polygons directly behind it.
u32 bump_mesh(u8* mesh, const f32 point[3]) {
    u32 raised = 0, groups;
    std::memcpy(&groups, mesh, 4);
    auto* group = reinterpret_cast<collision_group_head*>(mesh + 4);
    for (u32 g = 0; g < groups; ++g) {
        auto* polygons = reinterpret_cast<collision_polygon*>(group + 1);
        for (u32 i = 0; i < group->polygon_count; ++i) {
            collision_polygon& poly = polygons[i];
            u32 changed = 0;
            for (auto& v : poly.vertex) {
                const f32 dx = v[0] - point[0], dz = v[2] - point[2];
                const f32 distance = std::sqrt(dx * dx + dz * dz);
                if (!(distance <= bump_radius)) continue;
                // The dome is a quarter sine wave, with 16384 as a quarter turn. At the centre h =
                // 5.5 - 13.47538 = -7.97538, at distance 5 about -9.59, and at the rim -13.47538.
                const s32 a = s32((bump_radius - distance) * 16384.0f / bump_radius);
                const f32 h = 5.5f * std::sin(angle_to_radians(a)) - 13.47538f;
                // Vertices only go up, so repeating the bump at one place changes nothing more,
                // and a moving bump leaves a raised trail.
                if (v[1] < h) {
                    v[1] = h;
                    changed = 1;
                    ++raised;
                    // The group's box has to grow with its polygons, or the raised part would
                    // stick out of its top.
                    if (group->box_max[1] < h) group->box_max[1] = h;
                }
            }
            if (changed) replane(poly);
        }
        // Groups differ in size, so the next head is found only by stepping over this group's
        // polygons.
        group = reinterpret_cast<collision_group_head*>(polygons + group->polygon_count);
    }
    return raised;
}

void bump_update(task_header* task) {
    auto& t = *reinterpret_cast<bump_task*>(task);
    if (g_event_flags[4]) {
        task_end_current();
        return;
    }
    const actor* c = chain();
    // State 14 is latched: from then on the ground is left as it is, while the models below are
    // still drawn until event flag 4 ends the task.
    if (c && c->state == 14) t.done = 1;
    if (c && !t.done) boss45_bump_ground(c->ground_pos);
    for (u32 k = 0; k < 10; ++k) {
        matrix_push(nullptr);
        matrix_translate(boss45_bump_place_xz[k][0], 0.0f, boss45_bump_place_xz[k][1]);
        model_draw(boss45_bump_model_at(k));
        matrix_pop(1);
    }
}

void burst_update(task_header* task) {
    auto& t = *reinterpret_cast<burst_task*>(task);
    const actor* c = chain();
    const boss45_body* b = c ? static_cast<const boss45_body*>(c->class_block) : nullptr;
    if (!b || c->state == 14) {
        task_end_current();
        return;
    }
    if (t.row < 0 || t.row > 3) t.row = 0;
    // This moves one row per update. On the first lap rows 1 and 2 are both skipped, so getting
    // from 1 to 3 takes two updates.
    if (b->lap == 0 && burst_spots[t.row].skip_first_lap) t.row = (t.row + 1) & 3;
    const burst_spot& s = burst_spots[t.row];
    const s32 rp = b->root_point;
    if (rp < s.first || rp > s.last + 20) return;
    matrix_push(nullptr);
    matrix_translate(s.x, s.y, s.z);
    // Turning by the camera's y angle keeps the marker facing the view.
    matrix_rotate_y(g_camera_slots[0].pose.angle[1]);
    matrix_scale(2.0f, 2.0f, 2.0f);
    const u32 model = u32(6748 + t.frame);
    if (rp <= s.last) model_draw(model);
    else model_draw_alpha(model, f32(s.last - rp + 20) / 20.0f);
    matrix_pop(1);
    t.frame = (t.frame + 1) % 15;
    // The cue follows the chain's points, not the animation frames: row 0 sounds at 320, 328 and
    // so on up to 384, within the fade.
    if ((rp - s.first) % 8 == 0) sound_play_cue(0x2916a9);
    // The next row is taken at the point where the fade reaches zero, and row 3 wraps to row 0.
    if (rp == s.last + 20) t.row = (t.row + 1) & 3;
}

} // namespace

void boss45_splash_spawn(s32 kind, f32 x, f32 y, f32 z) {
    auto* s = reinterpret_cast<splash_task*>(task_create(splash_update, sizeof(splash_task)));
    if (!s) return;
    task_clear_work(&s->task);
    s->kind = s16(kind == 0 ? 0 : 1);
    s->pos[0] = x, s->pos[1] = y, s->pos[2] = z;
    s->model = s->kind == 0 ? 5036 : 154;
}

void boss45_bump_spawn() {
    if (task_header* t = task_create(bump_update, sizeof(bump_task))) task_clear_work(t);
}

void boss45_burst_spawn() {
    if (task_header* t = task_create(burst_update, sizeof(burst_task))) task_clear_work(t);
}

// Returns the number of corners raised, 0 when the point is not below -13.5. The loaded collision
// data itself is changed, and nothing here lowers it again.
u32 boss45_bump_ground(const f32 point[3]) {
    if (!(point[1] < bump_below)) return 0;
    u32 raised = 0;
    for (u32 list = 0; list < 2; ++list) {
        for (u32 i = 0; i < collide_mesh_count(list); ++i) {
            // The mesh lies in the loaded collision file, checked whole when it was loaded.
            const u8* mesh = collide_mesh_by_id(collide_mesh_id(list, i));
            if (mesh) raised += bump_mesh(const_cast<u8*>(mesh), point);
        }
    }
    return raised;
}
