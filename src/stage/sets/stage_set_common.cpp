/*
 * Gives stage actors range-checked access to event flags and spawn data, and turns their positions
 * and angles into matrices, yaws and collision input. The functions keep no state of their own;
 * they work on the actor passed in, the global flags and the cameras. Drawing takes the angles and
 * position last stored in the actor, so a path placement must come before the draw to show in the
 * same frame.
 */
#include "stage_set_common.h"

#include "actor_record.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "angle_math.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_services.h"

u8 set_piece_flag(s32 number) {
    if (number < 0 || number >= s32(sizeof g_event_flags)) return 0;
    return g_event_flags[number];
}

void set_piece_flag_set(s32 number, u8 value) {
    if (number < 0 || number >= s32(sizeof g_event_flags)) return;
    g_event_flags[number] = value;
}

bool set_piece_data(const actor& a, u32 offset, void* out, u32 size) {
    // In 64 bits so that an offset near the top cannot wrap past the check.
    if (!a.spawn_data || u64(offset) + size > a.spawn_data_size) {
        std::memset(out, 0, size);
        return false;
    }
    std::memcpy(out, a.spawn_data + offset, size);
    return true;
}

bool set_piece_place_on_path(actor& a, u32 path_id, f32 t) {
    path_sample s{};
    if (!path_eval(path_id, t, &s)) return false;
    a.pos[0] = s.x;
    a.pos[1] = s.y;
    a.pos[2] = s.z;
    // Only the low 16 bits are kept, so a full turn of 65536 is stored as 0.
    a.angle_x = u32(s.angle_x) & 0xFFFFu;
    a.angle_y = u32(s.angle_y) & 0xFFFFu;
    a.angle_z = u32(s.angle_z) & 0xFFFFu;
    return true;
}

void set_piece_draw_actor_order(const actor& a, u32 model, f32 scale) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    matrix_rotate_x(s32(a.angle_x));
    if (scale != 1.0f) matrix_scale(scale, scale, scale);
    model_draw(model);
    matrix_pop(1);
}

s32 set_piece_yaw_to_camera(f32 x, f32 z) {
    // The modulo keeps the slot index inside the camera table whatever g_camera_index holds.
    const f32* eye = g_camera_slots[g_camera_index % camera_slot_count].pose.eye;
    s32 ax = 0, ay = 0;
    math_vector_to_angles_yx(eye[0] - x, 0.0f, eye[2] - z, &ax, &ay);
    return ay;
}

void set_piece_register_body(actor& a) {
    const f32* v = camera_displayed_view();
    const f32* p = a.hit_pos;
    // Row vector times a 4x4 matrix with its translation in elements 12 to 14. It starts from
    // hit_pos, not pos, so the caller must have updated hit_pos first.
    for (u32 c = 0; c < 3; ++c) a.view_pos[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
    collide_register_body(&a);
}

actor& set_piece_actor(task_header* task) { return *reinterpret_cast<actor*>(task); }
