// The rider's vehicle: a task of the actor's size that only moves along the rider's path and
// draws its body, its turning part and its two axles.
#include <cstdlib>

#include "actor_record.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "frame_mark_table.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "vehicle_rider.h"
#include "wq_kernel.h"

namespace {

constexpr u32 game_mode_timed = 3;
constexpr u8 flag_end = 0;
constexpr u8 flag_pause = 0xF2;
constexpr u32 wheel_step = 0x1000;
constexpr s32 axle_stop_frame = 79;       // camera path 74: the axles stand still after it
constexpr s32 steer_frames = 39;
constexpr s32 steer_path_frame = 100;
constexpr s32 roll_level = 0x800;

// Model sets: body, turning part, front axle, rear axle.
constexpr u32 vehicle_models[2][4] = { { 51, 53, 58, 55 }, { 52, 54, 59, 56 } };
constexpr f32 turning_part_at[3] = { 9.0583f, 6.3682f, 8.9433f };
constexpr f32 front_axle_at[3] = { 0.0f, 3.1675f, 13.6489f };
constexpr f32 rear_axle_at[3] = { 0.0f, 3.1675f, -9.48f };

// The cast holds only because the header lies at the very start of the actor and
// rider_vehicle_spawn asks for sizeof(actor) bytes.
actor* vehicle_of(task_header* task) { return reinterpret_cast<actor*>(task); }

// resume_state carries the rider index given at the spawn. The unsigned cast turns a negative
// index into a huge one, so one comparison sends both kinds of bad index to row 0.
u32 row_of(const actor* v) {
    const u32 row = u32(v->resume_state);
    return row < rider_row_count ? row : 0;
}

// When the path yields no sample, the vehicle keeps its last position and angles.
void place(actor* v, u32 path, s32 frame) {
    path_sample s{};
    if (!path_eval(path, f32(frame), &s)) return;
    v->pos[0] = s.x;
    v->pos[1] = s.y;
    v->pos[2] = s.z;
    v->angle_x = u32(s.angle_x);
    v->angle_y = u32(s.angle_y);
    v->angle_z = u32(s.angle_z);
}

// Small rolls are levelled and the others lose 0x800, so the axles stay near the ground.
s32 damped_roll(u32 angle_z) {
    // The low 16 bits are read as signed, so a roll to the other side comes out negative: 0xF000
    // is -0x1000 and gives -0x800, while 0xFC00 is -0x400 and gives 0.
    const s32 z = s16(angle_z & 0xFFFF);
    if (std::abs(z) < roll_level) return 0;
    return z > 0 ? z - roll_level : z + roll_level;
}

void draw_axle(const actor* v, const f32 at[3], u32 model) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(at[0], at[1], at[2]);
    // timer2 switches the turning on and timer is the angle. With the switch off the axle is drawn
    // unturned, whatever angle timer has reached.
    if (v->timer2) matrix_rotate_x(v->timer);
    model_draw(model);
    matrix_pop(1);
}

} // namespace

// The 0 for other camera paths means "no path"; rider_vehicle_follow parks the vehicle when it
// gets it.
u32 rider_vehicle_path_for_camera(u32 camera_path) {
    switch (camera_path) {
    case rider_camera_path_in: return u32(rider_rows[0].path);
    case rider_camera_path_word: return u32(rider_rows[1].path);
    case rider_camera_path_out: return u32(rider_rows[2].path);
    default: return 0;
    }
}

task_header* rider_vehicle_spawn(u32 rider_index) {
    task_header* t = task_create(rider_vehicle_init, sizeof(actor));
    if (!t) return nullptr;   // the rider rides on without its vehicle
    task_clear_work(t);
    // Stored after the clear, and rider_vehicle_init leaves the field alone, so row_of can still
    // read it in the later updates.
    vehicle_of(t)->resume_state = s32(rider_index);
    return t;
}

// The chosen update is also called directly, so the task's first frame is not spent on set-up
// alone.
void rider_vehicle_init(task_header* task) {
    actor* v = vehicle_of(task);
    v->base_motion = 0;
    v->timer = 0;
    v->timer2 = 1;
    v->leap_phase = 0;
    if (g_game_mode == game_mode_timed) {
        v->path_value = 0;
        task->update = rider_vehicle_wait;
        rider_vehicle_wait(task);
    } else {
        task->update = rider_vehicle_follow;
        rider_vehicle_follow(task);
    }
}

void rider_vehicle_follow(task_header* task) {
    actor* v = vehicle_of(task);
    if (g_event_flags[flag_end]) {
        task_end_current();
        return;
    }
    const u32 path = rider_vehicle_path_for_camera(g_camera_path_id);
    const s32 f = g_camera_path_frame;
    if (path == 0) {
        // No path of its own for this camera path: it parks where it stands until the area
        // raises event flag 0.
        task->update = rider_vehicle_stop;
        // Drawn here too, because rider_vehicle_stop takes over from the next update on and the
        // vehicle would otherwise drop out for a frame.
        rider_vehicle_draw(v);
        return;
    }
    // A full turn is 0x10000, so the axles go round once in 16 frames.
    v->timer = (v->timer + wheel_step) & 0xFFFF;
    place(v, path, f);
    if (g_camera_path_id == rider_camera_path_word && f >= frame_mark_table[path]) {
        // Set before the draw below, so the second model set already shows in the frame in which
        // the path ends.
        v->base_motion = 1;
        task->update = rider_vehicle_stop;
    } else if (g_camera_path_id == rider_camera_path_out) {
        if (f > axle_stop_frame) v->timer2 = 0;
        if (f >= frame_mark_table[path]) task->update = rider_vehicle_stop;
    }
    rider_vehicle_draw(v);
}

void rider_vehicle_stop(task_header* task) {
    actor* v = vehicle_of(task);
    if (g_event_flags[flag_end]) {
        task_end_current();
        return;
    }
    // leap_phase counts the parked frames. Frames 1 to 39 read the steering path at 101 to 139;
    // after that carry_yaw keeps its last value and the part stays turned.
    ++v->leap_phase;
    if (v->leap_phase >= 1 && v->leap_phase <= steer_frames) {
        path_sample s{};
        path_eval(rider_steer_path, f32(steer_path_frame + v->leap_phase), &s);
        v->carry_yaw = (0x4000 - s.angle_y) & 0xFFFF;
    }
    rider_vehicle_draw(v);
}

void rider_vehicle_wait(task_header* task) {
    actor* v = vehicle_of(task);
    // path_value has two uses: here it is the wait's counter, and once the wait is over it becomes
    // the frame on the path. Nothing is drawn while waiting.
    if (rider_wait_count(&v->path_value, row_of(v))) {
        v->path_value = rider_rows[row_of(v)].start_frame;
        task->update = rider_vehicle_drive;
    }
}

void rider_vehicle_drive(task_header* task) {
    actor* v = vehicle_of(task);
    if (g_event_flags[flag_pause]) {
        rider_vehicle_draw(v);
        return;
    }
    const u32 row = row_of(v);
    v->timer = (v->timer + wheel_step) & 0xFFFF;
    place(v, u32(rider_rows[row].path), v->path_value);
    rider_vehicle_draw(v);
    // Tested after the draw, so the end frame is still seen, and before the cue, so a cue frame at
    // or past the end stays silent.
    if (v->path_value >= rider_path_end(row)) {
        task_end_current();
        return;
    }
    if (v->path_value == rider_rows[row].cue_frame) sound_play_cue(rider_vehicle_cue);
    ++v->path_value;
}

void rider_vehicle_draw(actor* v) {
    const u32* models = vehicle_models[v->base_motion == 1 ? 1 : 0];
    if (matrix_push(nullptr)) {
        matrix_translate(v->pos[0], v->pos[1], v->pos[2]);
        matrix_rotate_z(s32(v->angle_z));
        matrix_rotate_y(s32(v->angle_y));
        matrix_rotate_x(s32(v->angle_x));
        model_draw(models[0]);
        if (matrix_push(nullptr)) {
            matrix_translate(turning_part_at[0], turning_part_at[1], turning_part_at[2]);
            if (v->leap_phase != 0) matrix_rotate_y(v->carry_yaw);
            model_draw(models[1]);
            matrix_pop(1);
        }
        matrix_pop(1);
    }
    // The axles build their own matrix instead of nesting in the body's, because they take the
    // damped roll: with the body at 0x1000 they lean by 0x800.
    if (matrix_push(nullptr)) {
        matrix_translate(v->pos[0], v->pos[1], v->pos[2]);
        matrix_rotate_y(s32(v->angle_y));
        matrix_rotate_x(s32(v->angle_x));
        matrix_rotate_z(damped_roll(v->angle_z));
        draw_axle(v, front_axle_at, models[2]);
        draw_axle(v, rear_axle_at, models[3]);
        matrix_pop(1);
    }
}
