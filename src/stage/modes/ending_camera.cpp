// The ending's camera: it settles on the row of figures along path 261 over the first 120
// frames; from then on the conductor drives it (the pitch every frame, path 266 during the
// pull-away). The camera runs before the conductor in the tree, so it shows the pitch the
// conductor set on the frame before.
#include <cstring>

#include "camera_paths.h"
#include "camera_slots.h"
#include "ending_content.h"
#include "ending_scene.h"
#include "stage_view_camera.h"
#include "task_tree.h"

namespace {

constexpr f32 start_eye[3] = { 0.0f, 3.0f, -40.0f };
constexpr s32 start_yaw = 32768;
constexpr s32 opening_frames = 120;

void camera_update(task_header*) {
    camera_slot& slot = g_camera_slots[0];
    if (g_ending.path_frame < opening_frames) {
        ++g_ending.path_frame;
        s32 roll = 0;
        f32 spare = 0.0f;
        if (path_eval_camera(ending_path_opening, f32(g_ending.path_frame), slot.pose.eye, slot.look_at, &roll, &spare))
            camera_look_at(&slot.pose, slot.look_at, roll);
    }
    g_camera_path_frame = g_ending.path_frame;
    slot.pose.angle[0] = g_ending.pitch;
    camera_build_views();
    std::memcpy(g_view_pos, slot.pose.eye, sizeof g_view_pos);
}

} // namespace

void ending_camera_start() {
    task_create(camera_update, sizeof(task_header));
    camera_reset_all();
    camera_slot& slot = g_camera_slots[0];
    std::memcpy(slot.pose.eye, start_eye, sizeof start_eye);
    slot.pose.angle[0] = 0;
    slot.pose.angle[1] = start_yaw;
    slot.pose.angle[2] = 0;
    g_ending.path_frame = 0;
    g_ending.pitch = 0;
    g_ending.saved_pitch = 0;
}
