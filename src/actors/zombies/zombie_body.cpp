/*
 * Moves a zombie out of other bodies, then out of walls, and last sets it on the ground or starts
 * its fall. Walls come after bodies so that a push into a wall is corrected in the same step.
 * hit_pos is worked out again after each push because the next collision test starts from it.
 */
#include "zombie_body.h"

#include "actor_record.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "framework_services.h"
#include "zombie_bits.h"
#include "zombie_ground.h"

namespace {

constexpr f32 push_share = 0.1f;
constexpr f32 push_share_strong = 1.8f;
constexpr f32 fall_height = 10.0f;
constexpr s32 push_toggle_frames = 60;

} // namespace

void zombie_update_hit_pos(actor* a) {
    a->hit_pos[0] = a->pos[0];
    a->hit_pos[1] = a->pos[1] + a->height + ((a->behaviour_flags & zb_crawler) ? 0.5f : 1.0f);
    a->hit_pos[2] = a->pos[2];
}

// With zb_snap_close, a zombie at 25 over ground at 10 goes to state 11, while one at 18 is set
// down. Without the bit any height snaps. A zombie already in state 11 keeps its step.
void zombie_snap_to_ground(actor* a) {
    const f32 g = g_zombie_ground_probe(a->pos[0], a->pos[1] + 6.0f, a->pos[2]).height;
    const f32 y = a->pos[1];
    if (!(a->behaviour_flags & zb_snap_close) || y <= g || y - g <= fall_height) {
        a->pos[1] = g;
    } else if (a->state != 11) {
        a->state = 11;
        a->step = 0;
    }
}

void zombie_body_step(actor* a) {
    if (!a) return;
    a->behaviour_flags &= ~zb_pushed;
    zombie_update_hit_pos(a);
    if (a->behaviour_flags & zb_bodies_push) {
        if (a->hitter.task) {
            // A pusher that has ended since still pushes, at the plain share.
            const actor* h = actor_ref_get(a->hitter);
            const bool strong = h && (h->flags & zombie_flag_lit_scaled);
            // A depth of 2 moves the zombie 0.2, or 0.36 from a strong pusher.
            const f32 k = a->hitter_depth * push_share * (strong ? push_share_strong : 1.0f);
            for (u32 i = 0; i < 3; ++i) a->pos[i] += k * a->hitter_direction[i];
            // Cleared so that one recorded contact pushes only once.
            a->hitter = {};
            zombie_update_hit_pos(a);
        }
        if (collide_sphere_vs_bodies(a->hit_pos, a->height)) {
            // The body this zombie ran into holds the contact's depth.
            const actor* other = static_cast<const actor*>(collide_last_object());
            const f32 depth = other ? other->hitter_depth : 0.0f;
            const f32 k = depth * push_share * ((a->flags & zombie_flag_lit_scaled) ? push_share_strong : 1.0f);
            a->pos[0] += k * g_collision_hit.normal[0];
            a->pos[2] += k * g_collision_hit.normal[2];
            a->behaviour_flags |= zb_pushed;
            zombie_update_hit_pos(a);
        }
    }
    if ((a->behaviour_flags & zb_walls_push) && collide_sphere_vs_meshes(a->hit_pos, a->height)) {
        for (u32 i = 0; i < 3; ++i) a->pos[i] += g_collision_hit.side * g_collision_hit.normal[i];
        a->behaviour_flags |= zb_pushed;
        zombie_update_hit_pos(a);
    }
    if (!(a->flags & zombie_flag_no_ground_snap)) zombie_snap_to_ground(a);
    zombie_update_hit_pos(a);
    // The countdown runs whether or not the zombie was pushed. From 60, the circling direction can
    // flip on the 61st step at the earliest, which keeps a blocked zombie from turning back and
    // forth every update.
    if (--a->push_toggle < 0 && (a->behaviour_flags & zb_pushed)) {
        a->behaviour_flags ^= zb_circle_ccw;
        a->push_toggle = push_toggle_frames;
    }
}

void zombie_body_hook() { zombie_body_step(g_current_actor); }
