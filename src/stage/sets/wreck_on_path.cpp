// Set piece variant 0: the burning wreck at its fixed place, its fire turned toward the camera,
// the first 40 fire frames once and then the loop.
#include "actor_toolbox.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "path_rigs.h"
#include "stage_set_common.h"

namespace {

constexpr f32 wreck_place[3] = { -64.0473f, 0.0f, 137.4805f };
constexpr s32 wreck_angles[3] = { 3248, 20097, 3474 };
constexpr u32 fire_start_first = 5283, fire_loop_first = 7652, fire_frames = 40;
constexpr u32 flame_first = 2980, flame_frames = 8;
constexpr s32 wreck_depth_func = 2;
constexpr f32 wreck_glass_scale = 0.99f;

} // namespace

void burning_car_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(set_piece_end_flag) == 1) {
        actor_kill(&a);
        return;
    }
    // Runs on the first update only and replaces the placement given by the spawn record.
    if (a.step == 0) {
        for (u32 c = 0; c < 3; ++c) a.pos[c] = wreck_place[c];
        a.angle_x = u32(wreck_angles[0]);
        a.angle_y = u32(wreck_angles[1]);
        a.angle_z = u32(wreck_angles[2]);
        a.step = 1;
    }
    render_override_depth_func(wreck_depth_func);
    if (matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
        matrix_rotate_y(s32(a.angle_y));
        car_draw_parts(car_look_wreck, { 0, 0, 0, false, true, wreck_glass_scale, false });
        matrix_pop(1);
    }
    // Stands outside the push test so that the depth function override ends even when the push is
    // refused.
    render_override_depth_func(-1);

    // Incremented before use, so a cleared timer gives 1 on the first update. Counter 39 draws
    // 5283 + 39 = 5322; counter 40 switches to the loop at 7652 + 0, while the flame, on its own
    // cycle of 8, is back at 2980.
    const u32 counter = u32(++a.timer);
    const s32 yaw = set_piece_yaw_to_camera(a.pos[0], a.pos[2]);
    // With depth writes off, the overlapping fire and flame models cannot hide each other or later
    // draws through the depth buffer.
    render_override_depth_write(0);
    if (matrix_push(nullptr)) {
        matrix_translate(a.pos[0], a.pos[1] + 5.0f, a.pos[2]);
        matrix_rotate_y(yaw);
        model_draw((counter < fire_frames ? fire_start_first : fire_loop_first) + counter % fire_frames);
        // After the turn, local +Z points at the camera, so this brings the flame 5 units in front
        // of the fire. Scaling first would stretch the offset to 25.
        matrix_translate(0.0f, 0.0f, 5.0f);
        matrix_scale(5.0f, 5.0f, 5.0f);
        model_draw(flame_first + counter % flame_frames);
        matrix_pop(1);
    }
    render_override_depth_write(-1);
}
