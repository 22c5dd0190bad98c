// How the large zombie is drawn: the frame's model draw and clocks, the part hooks (the
// big-head item, the head that looks at the player, kind 24's regrowing arm, the pulsing and
// the animated parts, translucency and the second light pair), and the body hook that places
// its hit sphere, pushes it out of other bodies and the walls and keeps it on its surface.
#include "actor_record.h"
#include "actor_services.h"
#include "collision_manager.h"
#include "collision_meshes.h"
#include "framework_services.h"
#include "game_state.h"
#include "large_zombie.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "point_lights.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "zombie_draw.h"

namespace {

// Draws one large zombie per frame and corrects its place while doing so. large_zombie_draw runs
// the skeleton draw, which works through the two hooks set at placement: the root hook refreshes
// the hit sphere and resolves overlaps, and the bone hook picks a model and blend for a part. The
// bone hooks are handed just a tree node, so they find their zombie through g_current_actor, which
// the frame must set before drawing. Alpha and regrow scale live in the actor and are stepped
// here, so drawing also advances those effects.
constexpr s32 part_head = 2;
constexpr f32 hit_lift = 1.4f;
constexpr f32 push_share = 0.1f;
constexpr u32 body_kept_flag = 0x200000;   // a body carrying it is not pushed against (except by kind 24)

// Gives null for a missing node, no bound bones or an id outside the array; both bone hooks then
// draw nothing.
actor_part* part_of(const bone_tree_node* node) {
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return nullptr;
    return &g_model_bones[node->bone_id];
}

bool second_lights(const actor* a) { return (a->behaviour_flags & lz_second_lights) && g_point_lights_on; }

void draw_opaque(const actor* a, u32 m) {
    if (second_lights(a)) model_draw_alt_lights(m);
    else model_draw(m);
}

void draw_alpha(const actor* a, u32 m, f32 alpha) {
    if (second_lights(a)) model_draw_alt_lights_alpha(m, alpha);
    else model_draw_alpha(m, alpha);
}

// The stored alpha counts only while lz_translucent is set; without the flag the part is opaque
// whatever alpha holds.
void draw_by_translucency(const actor* a, u32 m) {
    if (a->behaviour_flags & lz_translucent) draw_alpha(a, m, a->large.alpha);
    else draw_opaque(a, m);
}

void draw_kind24(actor* a, u32 m) {
    const bool stump = m == 10133 || m == 10137;
    if (!(a->behaviour_flags & lz_arm_regrowing) || !stump) {
        draw_by_translucency(a, m);
        return;
    }
    f32& scale = a->large.regrow_scale;
    // The scale grows per stump drawn, not per second: from 0 it needs about 40 draws to reach 1.
    // Both arms share this one value.
    scale += 0.025f;
    if (scale >= 1.0f) {
        scale = 1.0f;
        a->behaviour_flags &= ~lz_arm_regrowing;
    }
    draw_opaque(a, m);
    // The stump is already drawn at full size; the growing arm is stretched along y alone, inside
    // its own pushed matrix, so that other parts keep their scale.
    if (matrix_push(nullptr)) {
        matrix_scale(1.0f, scale, 1.0f);
        draw_opaque(a, m == 10133 ? 10136 : 10140);
        matrix_pop(1);
    }
}

void draw_other_kind(actor* a, u32 m) {
    // A dead zombie keeps the part's own model, so the pulse and the 50-model cycles below stop.
    if (a->flags & lz_flag_dead) {
        draw_opaque(a, m);
        return;
    }
    const u32 frame = g_stage_frame_count;
    switch (m) {
    case 10081:
        if (a->behaviour_flags & lz_translucent) {
            // A 120-frame triangle wave: r = 30 gives 0.5, 60 gives 1.0, 90 gives 0.5 again. It is
            // written to the actor, so translucent parts drawn later share the value.
            const u32 r = frame % 120;
            a->large.alpha = r < 60 ? f32(r) / 60.0f : 2.0f - f32(r) / 60.0f;
            draw_alpha(a, m, a->large.alpha);
        } else {
            draw_opaque(a, m);
        }
        return;
    // Cycles through 50 consecutive models, one per stage frame: frame 123 gives 123 % 50 = 23,
    // hence model 10192.
    case 10168: draw_opaque(a, 10169 + frame % 50); return;
    case 10219: draw_opaque(a, 10220 + frame % 50); return;
    default: draw_by_translucency(a, m); return;
    }
}

void push_out(actor* a) {
    if (a->behaviour_flags & lz_push_bodies) {
        if (collide_sphere_vs_bodies(a->hit_pos, a->height / 1.5f)) {
            const actor* other = static_cast<const actor*>(collide_last_object());
            if (actor_kind(*a) == 24 || !other || !(other->flags & body_kept_flag)) {
                // Moves by a tenth of the other body's depth and only in x and z, so crowding
                // never lifts the zombie. Without a known body the push is 0.
                const f32 k = (other ? other->hitter_depth : 0.0f) * push_share;
                a->pos[0] += k * g_collision_hit.normal[0];
                a->pos[2] += k * g_collision_hit.normal[2];
                large_zombie_update_hit_position(a);
            }
        }
    }
    if ((a->behaviour_flags & lz_push_meshes) && collide_sphere_vs_meshes(a->hit_pos, a->height)) {
        // Unlike the body push this acts on all three axes. The sphere is then recomputed, as it
        // was tested at the old position.
        for (u32 i = 0; i < 3; ++i) a->pos[i] += g_collision_hit.side * g_collision_hit.normal[i];
        large_zombie_update_hit_position(a);
    }
}

} // namespace

// With height 4 and y = 10 the sphere centre lies at 15.6 normally, at 4.4 on surface 3, where the
// body is below its position, and at 10 on surfaces 1 and 2.
void large_zombie_update_hit_position(actor* a) {
    const s32 s = large_zombie_surface_index(a);
    a->hit_pos[0] = a->pos[0];
    a->hit_pos[2] = a->pos[2];
    if (s == 3) a->hit_pos[1] = a->pos[1] - hit_lift * a->height;
    else if (s == 1 || s == 2) a->hit_pos[1] = a->pos[1];
    else a->hit_pos[1] = a->pos[1] + hit_lift * a->height;
}

void large_zombie_draw_hook() {
    actor* a = g_current_actor;
    if (!a) return;
    large_zombie_update_hit_position(a);
    push_out(a);
    // The pushes may have moved it off its surface, so these two states attach it again and then
    // refresh the sphere once more.
    if (a->state == 7 || a->state == 8) {
        large_zombie_stick_to_surface();
        large_zombie_update_hit_position(a);
    }
}

void large_zombie_draw(actor* a) {
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
    bool advance = !(a->flags & lz_flag_hold_frame);
    if (g_game_mode == 3) {
        // Area 13 overrides both the event flags and the hold flag. The hook chosen here serves
        // the next draw, since this frame's is already done.
        advance = (advance && g_event_flags[0xF1] == 1 && g_event_flags[0xF2] == 0) || g_area == 13;
        a->model.draw_bone = advance ? large_zombie_draw_part_body : large_zombie_draw_part_plain;
    }
    if (advance) {
        // Both motion tracks advance together, after the draw, so the pose shown belongs to the
        // old counters.
        ++a->model.frame_counter;
        ++a->model.frame_counter1;
    }
}

void large_zombie_draw_part(const bone_tree_node* node) {
    if (node && node->bone_id == part_head && (g_stage_mode_flags & 0x2)) {
        // The big-head item.
        if (matrix_push(nullptr)) {
            matrix_scale(2.0f, 2.0f, 2.0f);
            large_zombie_draw_part_body(node);
            matrix_pop(1);
        }
        return;
    }
    large_zombie_draw_part_body(node);
}

void large_zombie_draw_part_body(const bone_tree_node* node) {
    actor* a = g_current_actor;
    actor_part* part = part_of(node);
    if (!a || !part || !matrix_push(nullptr)) return;
    const s32 s = large_zombie_surface_index(a);
    // The matrix pushed above keeps the head's turn from reaching other bones.
    if (node->bone_id == part_head && s != 1 && s != 2 && !(a->flags & 0x40000)) zombie_head_look(node);
    const u32 m = part->part_model;
    if (actor_kind(*a) == 24) draw_kind24(a, m);
    else draw_other_kind(a, m);
    matrix_pop(1);
}

// Draws without head look, regrowth or pulse, so nothing stored in the actor changes while mode 3
// holds the clocks.
void large_zombie_draw_part_plain(const bone_tree_node* node) {
    const actor* a = g_current_actor;
    const actor_part* part = part_of(node);
    if (!a || !part) return;
    if (actor_kind(*a) == 24) draw_by_translucency(a, part->part_model);
    else draw_opaque(a, part->part_model);
}
