// Object type 0x27: a car that drives its path with the camera's frame and bursts into flames
// at frame 190 (or at once when the players skip the scene), then stands burning until event
// flag 0 is raised.
#include <iterator>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_set_common.h"
#include "skip_prompt.h"
#include "stage_dressing.h"
#include "wq_kernel.h"

namespace {

// Drives a car along a path picked by its spawn parameter, then leaves it standing as a burning
// wreck. set_burning swaps the task's update, and the second update only draws until the end flag
// ends the actor. timer2 tells car_draw to add the flames, and timer counts their frames.
constexpr u32 flame_start_first = 5283, flame_loop_first = 7652, flame_frames = 40;
constexpr u32 fire_first = 2980, fire_frames = 8;

void set_burning(task_header* task, actor& a) {
    a.timer2 = 1;
    a.variant = s32(wreck_body_model);
    // The swap counts from the next update; the running call still finishes its own placing and
    // drawing.
    task->update = car_prop_burning_run;
}

void car_draw(actor& a) {
    set_piece_draw_actor_order(a, u32(a.variant), 1.0f);
    if (!a.timer2) return;
    const u32 c = u32(++a.timer);
    if (!matrix_push(nullptr)) return;
    matrix_translate(a.pos[0], a.pos[1] + 5.0f, a.pos[2]);
    matrix_rotate_y(set_piece_yaw_to_camera(a.pos[0], a.pos[2]));
    // The first run plays once, then the second repeats: count 39 draws 5322, 40 draws 7652 and 85
    // draws 7657.
    model_draw((c < flame_frames ? flame_start_first : flame_loop_first) + c % flame_frames);
    matrix_translate(0.0f, 0.0f, 5.0f);
    matrix_scale(5.0f, 5.0f, 5.0f);
    model_draw(fire_first + c % fire_frames);
    matrix_pop(1);
}

} // namespace

void car_prop_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (a.spawn_param >= std::size(car_paths)) {
        wqTrace("car: variant %u is outside the table; ended\n", a.spawn_param);
        actor_kill(&a);
        return;
    }
    const u32 path = car_paths[a.spawn_param];
    if (a.step == 0) {
        a.variant = s32(car_body_model);
        a.step = 1;
    }
    if (g_camera_path_frame >= car_burn_frame) set_burning(task, a);
    set_piece_place_on_path(a, path, f32(g_camera_path_frame));
    car_draw(a);
    // The burning update never moves the car, so a skip must put it at the burn frame's place
    // here.
    if (g_skip_prompt_used && !a.timer2) {
        set_burning(task, a);
        set_piece_place_on_path(a, path, f32(car_burn_frame));
    }
}

void car_prop_burning_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(car_end_flag) == 1) {
        actor_kill(&a);
        return;
    }
    car_draw(a);
}
