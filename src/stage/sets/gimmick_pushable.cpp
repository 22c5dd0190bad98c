// Gimmick kind 4: a body the others push about, switched on by one event flag and ended by
// another. A spawn record may set no-collision: it then stands still until enabled.
#include "actor_record.h"
#include "actor_toolbox.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "framework_services.h"
#include "gimmicks.h"
#include "matrix_transforms.h"
#include "stage_set_common.h"
#include "wq_kernel.h"

namespace {

constexpr f32 push_share = 0.1f;
constexpr f32 push_strong = 1.8f;

// hit_pos is the sphere centre, one height above pos. It must be refreshed after each change of
// pos, or the next test works from the old place.
void centre(actor& a) {
    a.hit_pos[0] = a.pos[0];
    a.hit_pos[1] = a.pos[1] + a.height;
    a.hit_pos[2] = a.pos[2];
}

} // namespace

// Applies three pushes in order: the recorded hitter, overlapping bodies, then meshes, so that the
// mesh correction acts on the place the other pushes led to. The current actor is swapped for the
// duration of the tests; an early return added here would have to restore it.
void gimmick_push_step(actor& a) {
    actor* const previous = g_current_actor;
    g_current_actor = &a;
    centre(a);
    if (a.hitter.task) {
        // The hitter's flags as they are at contact; a hitter ended since pushes at the plain share.
        const actor* h = actor_ref_get(a.hitter);
        const u32 hitter_flags = h ? h->flags : 0;
        // A depth of 5 moves the body 0.5 along the hit direction, or 0.9 when the hitter carries
        // either strong flag.
        const f32 k = a.hitter_depth * push_share * ((hitter_flags & (gimmick_pushed_strong | gimmick_riders_off)) ? push_strong : 1.0f);
        for (u32 c = 0; c < 3; ++c) a.pos[c] += k * a.hitter_direction[c];
        // Cleared so that one contact pushes once.
        a.hitter = {};
        centre(a);
    }
    if (collide_sphere_vs_bodies(a.hit_pos, a.height)) {
        const actor* other = static_cast<const actor*>(collide_last_object());
        // Without an object the depth counts as 0 and nothing moves. Height is left alone, so
        // other bodies shove it sideways without lifting it.
        const f32 k = (other ? other->hitter_depth : 0.0f) * push_share;
        a.pos[0] += k * g_collision_hit.normal[0];
        a.pos[2] += k * g_collision_hit.normal[2];
        centre(a);
    }
    if (collide_sphere_vs_meshes(a.hit_pos, a.height)) {
        // Moves by the full reported distance on all three axes, not by the tenth used between
        // bodies.
        for (u32 c = 0; c < 3; ++c) a.pos[c] += g_collision_hit.side * g_collision_hit.normal[c];
        centre(a);
    }
    g_current_actor = previous;
}

void gimmick_pushable_run(task_header* task) {
    actor& a = set_piece_actor(task);
    gimmick_pushable_data d{};
    if (!set_piece_data(a, 0, &d, gimmick_pushable_data_size)) {
        wqTrace("gimmick: a pushable's type data is not whole (%u bytes); ended\n", a.spawn_data_size);
        gimmick_end(a);
        return;
    }
    if (set_piece_flag(d.end_flag) == 1) {
        gimmick_end(a);
        return;
    }
    if (a.step == 0) {
        a.flags |= actor_alive;
        a.variant = s32(d.model);
        if (d.mesh_id != -1) {
            a.flags |= actor_mesh_body | actor_solid;
            a.mesh_id = d.mesh_id;
        } else {
            a.radius = d.radius;
            a.height = d.radius;
        }
        a.step = 1;
    }
    // Nothing here sets the bit again, so a body once enabled stays pushable after the event flag
    // drops.
    if (set_piece_flag(d.enable_flag) == 1) a.flags &= ~actor_no_collision;
    if (!(a.flags & actor_no_collision)) gimmick_push_step(a);
    if (matrix_push(nullptr)) {
        // Called before the transforms below, which serve to build the collision matrix and not
        // this draw.
        set_piece_draw_actor_order(a, u32(a.variant), 1.0f);
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        matrix_rotate_z(s32(a.angle_z));
        matrix_rotate_y(s32(a.angle_y));
        matrix_rotate_x(s32(a.angle_x));
        matrix_get(a.matrix);
        matrix_pop(1);
    }
    // Needed even after a push step: with no-collision set that step is skipped and hit_pos would
    // not be refreshed.
    centre(a);
    set_piece_register_body(a);
}
