// Object type 0x28: a burning wreck that waits on its path until camera path 63 reaches its
// start frame, then rolls with the camera's frame until its path's end; in attract scene 10
// it stands at a fixed place until camera path 8 plays.
#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "stage_set_common.h"
#include "stage_dressing.h"
#include "wq_kernel.h"

namespace {

// Draws a wreck with two layers of fire and moves it along a path by the camera's frame.
// wreck_prop_init goes from placing through waiting to rolling by step; timer becomes 1 with the
// roll, which starts the movement and ends the fire. In the attract scene the first visit takes
// one of these fixed places and hands over to the attract update, which leaves timer at 0, so the
// wreck burns where it stands.
struct attract_place { f32 pos[3]; s32 angles[3]; };
constexpr attract_place attract_places[2] = {
    { { -1021.621f, -8.0369f, -497.5146f }, { 0, 7334, 0 } },
    { { -1021.894f, 1.1817f, -460.2219f }, { -2607, 32768, -16384 } },
};

constexpr u32 fire_low_first = 5070, fire_low_frames = 15;
constexpr u32 fire_high_first = 2980, fire_high_frames = 8;

void wreck_draw(const actor& a) {
    set_piece_draw_actor_order(a, u32(a.variant), 1.0f);
    if (a.timer != 0) return;   // rolling: the fire is out
    const s32 yaw = set_piece_yaw_to_camera(a.pos[0], a.pos[2]);
    render_override_depth_write(0);
    if (matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1] + 5.0f, a.pos[2]);
        matrix_rotate_y(yaw);
        matrix_scale(1.5f, 2.0f, 1.0f);
        // The global frame counter picks the model, so wrecks drawn in the same frame show the
        // same flame: 32 gives 5072.
        model_draw(fire_low_first + g_frame_count % fire_low_frames);
        matrix_pop(1);
    }
    // Kept outside the push test so the depth override is changed back even when the push fails.
    render_override_depth_write(-1);
    if (matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1] + 8.0f, a.pos[2]);
        matrix_rotate_y(yaw);
        matrix_translate(0.0f, 0.0f, 12.0f);
        matrix_scale(7.0f, 7.0f, 7.0f);
        model_draw(fire_high_first + g_frame_count % fire_high_frames);
        matrix_pop(1);
    }
}

} // namespace

void wreck_prop_init(task_header* task) {
    actor& a = set_piece_actor(task);
    const u32 v = a.spawn_param;
    // The same number indexes the two attract places and wreck_paths, so it is checked before
    // either is read.
    if (v >= 2) {
        wqTrace("wreck: variant %u is outside the table; ended\n", v);
        actor_kill(&a);
        return;
    }
    const wreck_path& w = wreck_paths[v];
    if (a.step == 0) {
        a.variant = s32(wreck_body_model);
        a.timer = 0;
        if (g_scene == scene_attract) {
            const attract_place& p = attract_places[v];
            for (u32 c = 0; c < 3; ++c) a.pos[c] = p.pos[c];
            // The mask wraps negative angles into 16 bits: -2607 becomes 62929.
            a.angle_x = u32(p.angles[0]) & 0xFFFFu;
            a.angle_y = u32(p.angles[1]) & 0xFFFFu;
            a.angle_z = u32(p.angles[2]) & 0xFFFFu;
            task->update = wreck_prop_attract_run;
            // Called directly so the wreck is handled in this same visit.
            wreck_prop_attract_run(task);
            return;
        }
        set_piece_place_on_path(a, w.path, f32(w.start_frame));
        a.step = 1;
    }
    // The path number matters only for the start; once rolling, the frame alone decides the end,
    // tested from the next visit on.
    if (a.step == 1 && g_camera_path_id == wreck_wait_path && w.start_frame <= g_camera_path_frame) {
        a.step = 2;
        a.timer = 1;
    } else if (a.step == 2 && g_camera_path_frame >= w.end_frame) {
        actor_kill(&a);
        return;
    }
    // While waiting, timer is 0 and the wreck keeps its place from step 0.
    if (a.timer) set_piece_place_on_path(a, w.path, f32(g_camera_path_frame));
    wreck_draw(a);
}

void wreck_prop_attract_run(task_header* task) {
    actor& a = set_piece_actor(task);
    // The path number alone is not enough: with a negative frame the wreck stays.
    if (g_camera_path_id == wreck_attract_end_path && g_camera_path_frame >= 0) {
        actor_kill(&a);
        return;
    }
    wreck_draw(a);
}
