// Set piece variant 1: the car the players ride in. It drives path 287 on camera path 48 and
// path 288 on 49 until it parks after frame 349; on 50 it stands at path 288's frame 350 and
// steers along path 289. Game mode 7 draws it with its own models, which it unloads at its end.
#include "actor_toolbox.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "resource_queue.h"
#include "path_rigs.h"
#include "stage_set_common.h"

namespace {

constexpr u32 alt_models[] = { 48, 47, 46, 45, 7090 };
constexpr s32 stop_frame = 350;
constexpr s32 steer_lead = 100, steer_late_frame = 150, steer_switch = 50;

// Sets pose, moving word and steering for the current camera path. On a path not listed here
// nothing is written, so the car keeps its last pose, and tyres that were turning go on turning.
void drive(actor& a) {
    switch (g_camera_path_id) {
    case player_car_path_id_drive:
        set_piece_moving(a) = 1;
        set_piece_pose_on_path(a, player_car_path_a, set_piece_clamped_frame(player_car_path_a));
        break;
    case player_car_path_id_park:
        // Frame 349 still moves the car; from 350 on no pose is written and it stands where the
        // last sample put it.
        if (g_camera_path_frame <= car_park_frame) {
            set_piece_moving(a) = 1;
            set_piece_pose_on_path(a, player_car_path_b, set_piece_clamped_frame(player_car_path_b));
        } else {
            set_piece_moving(a) = 0;
        }
        break;
    case player_car_path_id_stop: {
        set_piece_moving(a) = 0;
        set_piece_pose_on_path(a, player_car_path_b, stop_frame);
        // Frames 0 to 49 read steering frames 100 to 149, and from 50 on it holds 150: frame 20
        // reads 120, frame 49 reads 149, so there is no jump at the switch.
        const s32 at = g_camera_path_frame < steer_switch ? g_camera_path_frame + steer_lead : steer_late_frame;
        path_sample s{};
        path_eval(player_car_path_steer, f32(at), &s);
        set_piece_steering(a) = s.angle_y - 16384;
        // Set here and not cleared by this function, so the right wheel goes on taking the negated
        // steering on later paths.
        if (g_player_count == 2) set_piece_mirrored(a) = 1;
        break;
    }
    default:
        break;
    }
    // Added as unsigned so the running angle wraps instead of overflowing. At 8192 a frame the
    // tyres make a full turn of 65536 in eight frames.
    if (set_piece_moving(a)) set_piece_wheel_spin(a) = s32(u32(set_piece_wheel_spin(a)) + u32(car_spin_step));
}

void draw(actor& a, const car_look& look, bool glass) {
    // Only the drawing is skipped: drive has already run this frame, so the car reappears in the
    // right place.
    if (g_stage_flags & car_stage_flag_hidden) return;
    if (!matrix_push(nullptr)) return;
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    matrix_rotate_x(s32(a.angle_x));
    const s32 steer = set_piece_steering(a);
    car_draw_parts(look, { steer, set_piece_mirrored(a) ? -steer : 0, set_piece_wheel_spin(a), true, glass, 1.0f,
                           set_piece_moving(a) != 0 });
    matrix_pop(1);
}

} // namespace

void player_car_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(set_piece_end_flag) == 1) {
        actor_kill(&a);
        return;
    }
    drive(a);
    draw(a, car_look_player, g_camera_path_id != player_car_path_id_drive);
}

void player_car_alt_run(task_header* task) {
    actor& a = set_piece_actor(task);
    if (set_piece_flag(set_piece_end_flag) == 1) {
        // Only this mode's update requests the unloads; player_car_run ends without any.
        for (u32 m : alt_models) res_request_model_unload(m);
        actor_kill(&a);
        return;
    }
    drive(a);
    draw(a, car_look_player_alt, true);
}
