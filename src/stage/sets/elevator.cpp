// Set piece variant 5: the elevator car on path 420 with its doors and its four floor panels
// (tens and units on either side), parked at the top on camera paths 239 and 260.
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "path_rigs.h"
#include "stage_set_common.h"

namespace {

constexpr u32 elevator_path = 420;
constexpr u32 id_bottom = 237, id_ride = 238, id_top = 239, id_top_later = 260;
constexpr f32 top_place[3] = { 557.5f, 2492.2f, -9880.2f };
constexpr s32 top_yaw = 30037;
constexpr s32 top_count_frames = 84;
constexpr s32 top_floor = 50;

struct panel { u32 first; f32 at[3]; bool tens; };
constexpr panel panels[4] = {
    { elevator_panel_tens_a, { -6.4712f, 26.4288f, 14.8662f }, true },
    { elevator_panel_units_a, { -7.5321f, 26.4152f, 14.8665f }, false },
    { elevator_panel_tens_b, { 6.1895f, 26.4288f, -10.7128f }, true },
    { elevator_panel_units_b, { 7.2504f, 26.4152f, -10.7116f }, false },
};

void draw_at(f32 x, f32 y, f32 z, u32 model) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(x, y, z);
    model_draw(model);
    matrix_pop(1);
}

} // namespace

s32 elevator_floor(u32 path_id, s32 frame) {
    s32 n = 0;
    if (path_id == id_bottom) n = 1;
    else if (path_id == id_ride) n = (frame - 50) / 6 + 5;   // toward zero
    else if (path_id == id_top) n = frame < top_count_frames ? frame / 6 + 36 : top_floor;
    else if (path_id == id_top_later) n = top_floor;
    else return -1;
    // Two panels of ten models each: a number outside 0..99 would name a model of the next set.
    return n < 0 ? 0 : n > 99 ? 99 : n;
}

void elevator_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(set_piece_end_flag) == 1) {
        actor_kill(&a);
        return;
    }
    if (a.step == 0) {
        a.timer = 1;   // what the panels show before the first camera path that names a floor
        a.step = 1;
    }
    const u32 id = g_camera_path_id;
    if (id == id_bottom) set_piece_pose_on_path(a, elevator_path, 0);
    else if (id == id_ride) set_piece_pose_on_path(a, elevator_path, set_piece_clamped_frame(elevator_path));
    else if (id == id_top || id == id_top_later) {
        for (u32 c = 0; c < 3; ++c) a.pos[c] = top_place[c];
        a.angle_x = 0;
        a.angle_y = top_yaw;
        a.angle_z = 0;
    }
    const s32 floor = elevator_floor(id, id == id_ride ? set_piece_clamped_frame(elevator_path) : g_camera_path_frame);
    if (floor >= 0) a.timer = floor;

    if (!matrix_push(nullptr)) return;
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    matrix_rotate_x(s32(a.angle_x));
    model_draw(elevator_model);
    if (id == id_bottom) {
        draw_at(0.0f, 6.5f, 15.5f, 2875);
        draw_at(0.0f, 6.5f, 15.5f, 2876);
    } else if (id == id_ride || id == id_top_later) {
        draw_at(0.0f, 6.5f, -11.3f, 2873);
        draw_at(0.0f, 6.5f, -11.3f, 2874);
    }
    const u32 n = u32(a.timer);
    for (const panel& p : panels) draw_at(p.at[0], p.at[1], p.at[2], p.first + (p.tens ? n / 10 : n % 10));
    matrix_pop(1);
}
