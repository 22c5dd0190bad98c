// Set piece variants 6 and 7: two tower pieces that descend along paths 421 and 422 on camera
// path 242 and then park; variant 6 lowers a beam and a light ray, variant 7 shows a sign that
// changes with event flag 49.
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "scene_lights.h"
#include "path_rigs.h"
#include "stage_services.h"
#include "stage_set_common.h"
#include "task_tree.h"

namespace {

constexpr u32 id_rest = 240, id_descend = 242, id_parked_first = 257, id_parked_last = 259, id_gone = 260;
constexpr u32 tower_game_mode_parked = 4;
constexpr s32 beam_frame = 1390;
constexpr s32 sign_flag = 49;

// Any spawn_param other than 7 counts as 6, which limits the path offset in path_of to 0 or 1.
u32 variant_of(const actor& a) { return a.spawn_param == 7 ? 7u : 6u; }
u32 path_of(const actor& a) { return tower_path_first + (variant_of(a) - 6u); }

void draw_at(f32 x, f32 y, f32 z, u32 model) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(x, y, z);
    model_draw(model);
    matrix_pop(1);
}

u32 parked_model(const actor& a) { return variant_of(a) == 6 ? 6633u : 6625u; }

} // namespace

// Chooses the height from the camera path and frame, then draws through tower_piece_final_run,
// which serves here as the shared drawing step. Once the piece is parked or fully down,
// task->update is replaced and the path is no longer sampled.
void tower_piece_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(set_piece_end_flag) == 1) {
        actor_kill(&a);
        return;
    }
    const u32 p = path_of(a);
    // This mode skips the descent: x and z come from the rest frame, the height is the final one.
    // The direct call after the handover draws the piece in this same frame instead of one update
    // later.
    if (g_game_mode == tower_game_mode_parked) {
        set_piece_pose_on_path(a, p, tower_rest_frame);
        a.pos[1] = tower_final_height;
        task->update = tower_piece_parked_run;
        tower_piece_parked_run(task);
        return;
    }
    const u32 id = g_camera_path_id;
    const s32 frame = g_camera_path_frame;
    if (id == id_rest || (id == id_descend && frame < tower_rest_frame)) {
        // The half unit is added only after a fresh sample has reset the height; adding it after a
        // failed placement would raise the piece by 0.5 on each update.
        if (set_piece_pose_on_path(a, p, tower_rest_frame)) a.pos[1] += 0.5f;
    } else if (id == id_descend && frame > tower_final_frame) {
        a.pos[1] = tower_final_height;
        task->update = tower_piece_final_run;
        tower_piece_final_run(task);
        return;
    } else if (id == id_descend) {
        // Nothing in these three functions clears this mark, so variant 6 keeps the plain model
        // 6633 in tower_piece_final_run from then on.
        if (frame > tower_move_frame) set_piece_moved(a) = 1;
        set_piece_pose_on_path(a, p, set_piece_clamped_frame(p));
    } else if (id >= id_parked_first && id <= id_parked_last) {
        set_piece_pose_on_path(a, p, tower_rest_frame);
        a.pos[1] = tower_parked_height;
        task->update = tower_piece_parked_run;
        tower_piece_parked_run(task);
        return;
    }
    tower_piece_final_run(task);
}

void tower_piece_final_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(set_piece_end_flag) == 1) {
        actor_kill(&a);
        return;
    }
    if (variant_of(a) == 7) {
        draw_at(a.pos[0], a.pos[1], a.pos[2], 6625);
        // The sign keeps a fixed x and z but takes the height of the piece, so both descend
        // together. Flag 49 at 0 shows 2080; once it is set, 2082 shows while g_event_value is 0,
        // and otherwise no sign is drawn.
        if (set_piece_flag(sign_flag) == 0) draw_at(752.8753f, a.pos[1], -9872.0898f, 2080);
        else if (g_event_value == 0) draw_at(752.8753f, a.pos[1], -9872.0898f, 2082);
        return;
    }
    if (set_piece_moved(a)) {
        draw_at(a.pos[0], a.pos[1], a.pos[2], 6633);
    } else if (matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        model_draw(6634);
        matrix_translate(153.0f, 0.0f, 0.0f);
        model_draw(3448);
        // The translations add up, so the ray stands 153 - 8.715 = 144.285 along x from the piece.
        // The scale comes after them to leave these offsets unscaled.
        matrix_translate(-8.715f, 8.3296f, -0.8076f);
        matrix_scale(0.1f, 0.427f, 43.415f);
        render_set_tint(0.05f, 0.01f, 0.0f);
        model_draw(2527);
        light_apply_scene_light0();   // the tint goes back with the scene's light
        matrix_pop(1);
    }
    // A separate copy of 6633 at the final height, moving half a unit along z per camera frame: at
    // frame 1490 it stands 50 + 0.5 * 100 = 100 units past the piece.
    if (g_camera_path_id == id_descend && g_camera_path_frame >= beam_frame)
        draw_at(a.pos[0], tower_final_height, a.pos[2] + 50.0f + 0.5f * f32(g_camera_path_frame - beam_frame), 6633);
}

// Draws at the position stored before the handover, so whoever installs this update must set pos
// first.
void tower_piece_parked_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (g_camera_path_id == id_gone || set_piece_flag(set_piece_end_flag) == 1) {
        actor_kill(&a);
        return;
    }
    draw_at(a.pos[0], a.pos[1], a.pos[2], parked_model(a));
}
