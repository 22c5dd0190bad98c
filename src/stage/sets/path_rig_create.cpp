// The type 0x26 dispatcher and what the path-driven set pieces share.
#include <iterator>

#include "camera_paths.h"
#include "camera_slots.h"
#include "frame_mark_table.h"
#include "game_state.h"
#include "path_rigs.h"
#include "stage_set_common.h"
#include "task_tree.h"
#include "wq_kernel.h"

namespace {

void start_player_car(task_header* task) {
    // The mode is read once, when the car is created; a later change of g_game_mode does not swap
    // the update.
    task->update = g_game_mode == car_game_mode_alt ? player_car_alt_run : player_car_run;
}
void start_second_car(task_header* task) {
    car_windscreen_create(set_piece_actor(task));
    task->update = second_car_run;
}
void start_with(task_header* task, task_update_fn update) { task->update = update; }
void start_wreck(task_header* task) { start_with(task, burning_car_run); }
void start_carrier(task_header* task) { start_with(task, carrier_on_path_run); }
void start_path_model(task_header* task) { start_with(task, path_model_run); }
void start_elevator(task_header* task) { start_with(task, elevator_run); }
void start_tower(task_header* task) { start_with(task, tower_piece_run); }

using set_piece_start_fn = void (*)(task_header*);
// Indexed by spawn_param, so the order is the variant number. Variants 6 and 7 share one start.
const set_piece_start_fn set_piece_starts[] = {
    start_wreck, start_player_car, start_carrier, start_path_model,
    start_second_car, start_elevator, start_tower, start_tower,
};
static_assert(std::size(set_piece_starts) == set_piece_variant_count);

} // namespace

void set_piece_create(task_header* task) {
    actor& a = set_piece_actor(task);
    if (a.spawn_param >= std::size(set_piece_starts)) {
        // Damaged data: nothing of it is drawn, and the trace names it once.
        if (a.step == 0) wqTrace("set piece: variant %u has no behaviour; it stays inert\n", a.spawn_param);
        // The update stays this function for a bad variant, so it comes back here each frame; step
        // 1 keeps the trace to a single line.
        a.step = 1;
        return;
    }
    set_piece_starts[a.spawn_param](task);
    // The start function has just replaced the update, so this call reaches the behaviour. A start
    // that left the update alone would make this call itself without end.
    task->update(task);   // the first frame already runs the behaviour
}

s32 set_piece_clamped_frame(u32 path_id) {
    // An id outside the table has no end frame, so the camera frame is returned unlimited.
    if (path_id >= path_id_count) return g_camera_path_frame;
    const s32 end = frame_mark_table[path_id];
    return g_camera_path_frame < end ? g_camera_path_frame : end;
}

bool set_piece_pose_on_path(actor& a, u32 path_id, s32 frame) { return set_piece_place_on_path(a, path_id, f32(frame)); }

void set_piece_face_switch(actor& a, const face_switch_row* rows, u32 count) {
    for (u32 r = 0; r < count; ++r) {
        if (rows[r].path_id != g_camera_path_id) continue;
        for (s16 f : rows[r].on)
            if (f >= 0 && f == g_camera_path_frame) set_piece_faces_camera(a) = 1;
        // Checked after the on list, so a frame found in both lists ends as off. Only an exact
        // frame match switches the word.
        for (s16 f : rows[r].off)
            if (f >= 0 && f == g_camera_path_frame) set_piece_faces_camera(a) = 0;
    }
}

s32 set_piece_camera_yaw() {
    // The sum can pass 65535: a camera yaw of 40000 gives 72768, which a caller masks to 7232.
    return s32(u32(g_camera_slots[g_camera_index % camera_slot_count].pose.angle[1]) + 32768u);
}
