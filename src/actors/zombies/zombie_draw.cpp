/*
 * Draws a zombie one bone at a time, taking the actor from g_current_actor and the part's model
 * from g_model_bones. The part hook may enlarge the head and passes on to zombie_draw_part_body,
 * which turns the head, handles models with special draws and leaves lights or translucency to
 * zombie_model_draw. Drawing also moves state on: fades, part timers and head angles advance with
 * the draw calls, so drawing a zombie twice in a frame would advance them twice.
 */
#include "zombie_draw.h"

#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "point_lights.h"
#include "render_states.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "zombie_bits.h"

namespace {

constexpr s32 part_head = 2;
// In units of 0x10000 to a full turn this is about one degree a call; a quarter turn takes 86
// calls.
constexpr s32 head_step = 0xC0;
constexpr s32 head_limit = 0x4000;
constexpr u32 cue_faded_in = 0x2225a9;

// Null for a missing node, no bone array or an id outside it, so callers must test the result
// before use.
actor_part* part_of(const bone_tree_node* node) {
    if (!node || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return nullptr;
    return &g_model_bones[node->bone_id];
}

// Kinds 9 and 18 keep their fade delay in the record's armour word.
f32& fade_delay(actor& a) { return a.armour; }

// The delay is lowered before it is tested, so a delay of 3 gives 2, 1, 0 and the alpha first
// grows on the fourth call. An attack ends the fade at once. Clearing zf_fading keeps the cue from
// sounding again.
void fade_in(actor& a) {
    if (!(a.zombie_flags & zf_fading)) return;
    fade_delay(a) -= 1.0f;
    if (fade_delay(a) < 0.0f) a.fade_alpha += a.fade_step;
    if (a.fade_alpha > 1.0f || (a.flags & actor_attacking)) {
        a.behaviour_flags |= zb_walls_push | zb_bodies_push;
        a.fade_alpha = 1.0f;
        a.zombie_flags &= ~zf_fading;
        a.flags &= ~0x8100u;
        sound_play_cue(cue_faded_in);
    }
}

void fade_out(actor& a) {
    fade_delay(a) -= 1.0f;
    if (fade_delay(a) >= 0.0f) return;
    a.fade_alpha -= a.fade_step;
    if (a.fade_alpha < 0.0f) a.fade_alpha = 0.0f;
}

} // namespace

void zombie_model_draw(u32 model_id) {
    const actor* a = g_current_actor;
    // Tested before the fade, so a body under the alternate lights is drawn without its fade
    // alpha.
    if (a && (a->behaviour_flags & zb_alt_lights) && g_point_lights_on) model_draw_alt_lights(model_id);
    else if (a && (a->zombie_flags & zf_fading)) model_draw_alpha(model_id, a->fade_alpha);
    else model_draw(model_id);
}

void zombie_draw_part(const bone_tree_node* node) {
    actor* a = g_current_actor;
    if (a && node && node->bone_id == part_head && (g_stage_mode_flags & 0x2)) {
        // The big-head item: kind 14's head keeps its depth.
        if (matrix_push(nullptr)) {
            if (actor_kind(*a) == 14) matrix_scale(1.8f, 1.8f, 1.0f);
            else matrix_scale(2.0f, 2.0f, 2.0f);
            zombie_draw_part_body(node);
            matrix_pop(1);
        }
        return;
    }
    zombie_draw_part_body(node);
}

void zombie_draw_part_plain(const bone_tree_node* node) {
    if (const actor_part* p = part_of(node)) model_draw(p->part_model);
}

void zombie_draw_part_body(const bone_tree_node* node) {
    actor* a = g_current_actor;
    actor_part* part = part_of(node);
    // From here each way out must pop this matrix once: the cases that return pop it themselves,
    // the others reach the pop at the end.
    if (!a || !part || !matrix_push(nullptr)) return;
    if (node->bone_id == part_head && !(a->flags & 0x40000)) zombie_head_look(node);
    const u32 m = part->part_model;
    switch (m) {
    case 8797:
    case 8848:
    case 8849:
    case 9150: zombie_model_draw(m); break;
    case 9409:
        zombie_model_draw(m);
        matrix_translate(0.3434f, 0.453f, 1.0333f);
        zombie_model_draw(m);
        matrix_pop(1);
        return;
    // Three draws: full size, then half width and height lower down, then that one again a quarter
    // turn round. The cull override must be lifted before the return or it would stay on for later
    // draws.
    case 8979:
    case 8981:
        render_override_cull(1);
        zombie_model_draw(m);
        matrix_translate(0.0f, -4.1f, 0.0f);
        matrix_scale(0.5f, 0.5f, 1.0f);
        zombie_model_draw(m);
        matrix_rotate_y(0x4000);
        zombie_model_draw(m);
        render_override_cull(-1);
        matrix_pop(1);
        return;
    // The fade steps before the shared draw below, which thus already uses the new alpha.
    case 9108: fade_in(*a); break;
    case 9124: fade_out(*a); break;
    case 9169:
        if (a->part_timer < 14) ++a->part_timer;
        break;
    // Counts 1 to 59, then leaves -1 for one draw in place of 0, and the next draw gives 1 again.
    // A set 0x80000 bit restarts the count at 0 and is used up by it.
    case 9850:
        if (a->part_timer == -1) a->part_timer = 0;
        if (!(a->behaviour_flags & 0x80000)) {
            a->part_timer = (a->part_timer + 1) % 60;
            if (a->part_timer == 0) a->part_timer = -1;
        } else {
            a->part_timer = 0;
            a->behaviour_flags &= ~0x80000u;
        }
        break;
    default: break;
    }
    if (m >= 9113 && m <= 9128 && m != 9115 && m != 9124) model_update_envmap(m);
    zombie_model_draw(m);
    matrix_pop(1);
}

void zombie_head_look_step(actor* a, s32 target_pitch, s32 target_yaw) {
    const s32 back = s32((a->angle_y - 0x8000u) & 0xffff);
    const s32 pitch = math_angle_step_toward(a->head_pitch, target_pitch, head_step);
    // A step that would leave the limit is replaced by one back toward the middle. At 0x3F80 from
    // the middle, a step out would give 0x4040, past 0x4000, so the head goes to 0x3EC0 instead.
    a->head_pitch = math_angle_within(pitch, 0, head_limit) ? pitch : math_angle_step_toward(a->head_pitch, 0, head_step);
    const s32 yaw = math_angle_step_toward(a->head_yaw, target_yaw, head_step);
    a->head_yaw = math_angle_within(yaw, back, head_limit) ? yaw : math_angle_step_toward(a->head_yaw, back, head_step);
}

void zombie_head_look(const bone_tree_node* node) {
    actor* a = g_current_actor;
    const actor_part* head = part_of(node);
    if (!a || !head) return;
    f32 world[3];
    zombie_view_to_world(head->part_view_pos, world);
    f32 target[3] = { g_view_pos[0], g_view_pos[1] + 15.0f, g_view_pos[2] };
    if (g_typist_count == 2 && (a->victim == 0 || a->victim == 1) && matrix_push(nullptr)) {
        // Beside the camera, on the victim's side.
        const f32 s = f32(1 - 2 * a->victim);
        matrix_identity();
        matrix_translate(g_view_pos[0], g_view_pos[1], g_view_pos[2]);
        matrix_rotate_y(camera_displayed_yaw());   // the camera's own yaw: the view's faces back
        const f32 local[3] = { s * -1.2f, 15.0f, -1.5f };
        matrix_transform_point(local, target);
        matrix_pop(1);
    }
    s32 pitch = 0;
    s32 yaw = 0;
    math_vector_to_angles_yx(target[0] - world[0], target[1] - world[1], target[2] - world[2], &pitch, &yaw);
    zombie_head_look_step(a, pitch, yaw);
    const s32 back = s32((a->angle_y - 0x8000u) & 0xffff);
    // head_yaw is an absolute yaw, while the part's matrix already carries the body's turn; that
    // turn is taken out first so that it is not counted twice.
    matrix_rotate_y(-back);
    matrix_rotate_y(a->head_yaw);
    matrix_rotate_x(a->head_pitch);
}
