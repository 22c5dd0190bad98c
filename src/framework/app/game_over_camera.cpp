#include "game_over_camera.h"

#include <cstring>

#include "camera_slots.h"
#include "game_state.h"
#include "stage_view_camera.h"
#include "typing_services.h"

namespace {

// Relative to the stage view, where the figures stand facing -z: the eye starts close and
// high and draws back to a full-length view over `pull_frames`; the look stays on the chest.
constexpr f32 eye_start[3] = { 0.0f, 46.0f, -48.0f };
constexpr f32 eye_end[3] = { 0.0f, 36.0f, -86.0f };
constexpr f32 look_height = 26.0f;
constexpr s32 pull_frames = 150;

struct game_over_camera_work {
    f32 anchor[3];
    s32 frame;
};

void camera_update(task_header* task) {
    game_over_camera_work& w = *task_work<game_over_camera_work>(task);
    const f32 t = f32(w.frame < pull_frames ? w.frame : pull_frames) / f32(pull_frames);
    const f32 ease = t * (2.0f - t);
    camera_slot& slot = g_camera_slots[0];
    for (u32 k = 0; k < 3; ++k) slot.pose.eye[k] = w.anchor[k] + eye_start[k] + (eye_end[k] - eye_start[k]) * ease;
    const f32 look[3] = { w.anchor[0], w.anchor[1] + look_height, w.anchor[2] };
    std::memcpy(slot.look_at, look, sizeof look);
    camera_look_at(&slot.pose, look, 0);
    g_camera_index = 0;
    camera_build_views();
    // The figures' game-over motion starts on this clock (player_avatar.cpp).
    g_camera_path_frame = w.frame;
    if (w.frame < 0x7FFFFFFF) ++w.frame;
}

}  // namespace

void game_over_camera_create() {
    task_header* task = task_create(camera_update, task_size_with<game_over_camera_work>());
    if (!task) return;
    task_clear_work(task);
    // No stage-view mode runs here: the view stays where the stage left it, and the figures
    // are placed there.
    camera_select_mode(0, 0);
    std::memcpy(task_work<game_over_camera_work>(task)->anchor, g_view_pos, sizeof g_view_pos);
}

void game_over_root_init(task_header* root) {
    game_over_camera_create();
    game_root_players(root);
}
