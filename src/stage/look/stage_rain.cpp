/*
 * Lets streaks of rain fall past the displayed camera while g_rain_on is 1. Drops are stored
 * relative to the eye; each frame a drop falls by fall_step, is turned by the camera's yaw into a
 * world point and is drawn there facing the eye. While the rain is off the drops stay where they
 * are.
 */
#include "stage_rain.h"

#include "angle_math.h"
#include "camera_slots.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_math.h"

u32 g_rain_on = 0;
s16 g_rain_word = 0;

namespace {

constexpr f32 fall_step = 2.0f;
constexpr f32 floor_y = -7.0f;

// x in -10..9, y in -25..24, z in -35..-11, in this order of draws: replays depend on it.
void place_drop(f32* d) {
    d[0] = f32(wqRand(0, 32767) % 20 - 10);
    d[1] = f32(wqRand(0, 32767) % 50 - 25);
    d[2] = f32(wqRand(0, 32767) % 25 - 35);
}

} // namespace

void stage_rain_run(task_header* task) {
    if (g_rain_on != 1) return;
    rain_work& w = *task_work<rain_work>(task);
    const camera_slot& cam = g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0];
    const f32* eye = cam.pose.eye;
    render_set_model_layer(14);
    for (f32* d : w.drop) {
        d[1] -= fall_step;
        // A drop placed at y 24 is placed anew on its 16th step, at 24 - 32 = -8. One placed at or
        // under the floor is still drawn once and then placed again on the next frame.
        if (d[1] <= floor_y) place_drop(d);
        // The drop's world point: turned with the camera, so that the rain keeps its place in view.
        f32 world[3];
        matrix_push(nullptr);
        matrix_identity();
        matrix_translate(eye[0], eye[1], eye[2]);
        matrix_rotate_y(cam.pose.angle[1]);
        matrix_transform_point(d, world);
        matrix_pop(1);
        s32 pitch = 0, facing = 0;
        // The height is passed as 0 and pitch goes unused, so a streak turns towards the eye
        // without tipping.
        math_vector_to_angles_yx(world[0] - eye[0], 0.0f, world[2] - eye[2], &pitch, &facing);

        matrix_push(nullptr);
        matrix_translate(world[0], world[1], world[2]);
        matrix_rotate_y(facing);
        matrix_rotate_z(256);
        matrix_scale(1.5f, 3.5f, 1.0f);
        model_draw_alpha(rain_model, 0.5f);
        matrix_pop(1);
    }
    render_set_model_layer(8);
}

void stage_rain_task_start() {
    task_header* task = task_create(stage_rain_run, task_size_with<rain_work>());
    if (task) {
        for (f32* d : task_work<rain_work>(task)->drop) place_drop(d);
    }
    g_rain_on = 0;
}
