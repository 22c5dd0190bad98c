// The stage view and its mode functions.
#include "stage_view_camera.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "actor_record.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "matrix_transforms.h"
#include "stage_services.h"
#include "typing_records.h"
#include "wq_kernel.h"

stage_view_record g_stage_view = {};
f32 g_view_pos[3] = {};
s32 g_view_angles[3] = {};
f32 g_ground_height = 0.0f;
u32 g_view_ground_flag = 0;
u32 g_view_path_advance = 0;
stage_view_push g_view_push = {};

namespace {

using mode_fn = void (*)();
u32 g_mode = stage_view_none;
mode_fn g_camera_mode_fn = nullptr;

constexpr f32 view_below_eye = 15.0f;
constexpr u32 push_back_button = 0x20000;   // the second player's back button
constexpr s32 push_frames = 30;
constexpr f32 push_speed = 8.0f;

// A half turn in angle16, wrapped by the mask: 0xC000 becomes 0x4000, and a negative yaw such as
// -0x4000 also lands in 0..0xFFFF.
s32 half_turned(s32 yaw) { return (yaw + 0x8000) & 0xFFFF; }

void view_over_record() {
    g_view_pos[0] = g_stage_view.pose.eye[0];
    g_view_pos[1] = stage_view_record_height();
    g_view_pos[2] = g_stage_view.pose.eye[2];
}

// Builds the reversed orientation on a pushed matrix, reads its angles back, then reuses the same
// matrix for the position. The pop at the end must match the push, or the stack grows every frame.
void mode_from_camera() {
    const camera_slot& s0 = g_camera_slots[0];
    const s32 yaw = half_turned(s0.pose.angle[1]);
    matrix_push(nullptr);
    matrix_identity();
    matrix_rotate_y(yaw);
    matrix_rotate_x(-s0.pose.angle[0]);
    matrix_rotate_z(s0.pose.angle[2]);
    math_matrix_to_angles_zyx_near(yaw, &g_view_angles[0], &g_view_angles[1], &g_view_angles[2]);
    // The eye 15 units down the camera's own up axis.
    matrix_set(s0.world);
    matrix_translate(0.0f, -view_below_eye, 0.0f);
    matrix_get_position(g_view_pos);
    matrix_pop(1);
}

void mode_follow() {
    view_over_record();
    g_camera_move_left = -1;
}

// path_start is itself the running position, so a walk uses it up. Advancing from start 10 to end
// 12, the exclusive form evaluates frames 11 and 12 and stops with 0 left; the inclusive form also
// evaluates 13 and stops with -1 left.
void path_step(bool inclusive) {
    s32& s = g_stage_view.path_start;
    const s32 e = g_stage_view.path_end;
    if (inclusive ? s <= e : s < e) {
        // When none of these holds, the same frame is evaluated again, so the place on the path
        // stays put but the view is still refreshed.
        if (g_view_path_advance == 1 || scene_is_autoplay() || (g_camera_shake_timer == 0 && g_player_count != 0)) ++s;
        g_stage_view.frame = f32(s);
        f32 look_at[3], eye[3];
        s32 roll = 0;
        f32 spare = 0.0f;
        // If the evaluation fails, the record keeps its last pose and the view is derived from
        // that.
        if (path_eval_camera(g_camera_path_id, f32(s), eye, look_at, &roll, &spare)) {
            std::memcpy(g_stage_view.pose.eye, eye, sizeof eye);
            std::memcpy(g_stage_view.look_at, look_at, sizeof look_at);
            camera_look_at(&g_stage_view.pose, g_stage_view.look_at, roll);
        }
        view_over_record();
        g_view_angles[0] = 0;
        g_view_angles[1] = half_turned(g_stage_view.pose.angle[1]);
        g_view_angles[2] = 0;
    }
    g_camera_move_left = e - s;
}
void mode_path() { path_step(false); }
void mode_path_inclusive() { path_step(true); }

const actor* avatar_of(s32 player) {
    if (player < 0 || player > 1) return nullptr;   // neither player plays alone: nothing to follow
    return g_players[player].avatar;
}

// A missing avatar leaves the view where it was. With a player count other than 1 both avatars are
// needed, and the view is blended from the two.
void mode_glide() {
    if (g_player_count == 1) {
        const actor* a = avatar_of(g_active_player);
        if (!a) return;
        std::memcpy(g_view_pos, a->pos, sizeof g_view_pos);
        g_view_angles[0] = s32(a->angle_x);
        g_view_angles[1] = s32(a->angle_y);
        g_view_angles[2] = s32(a->angle_z);
        return;
    }
    const actor* a = g_players[0].avatar;
    const actor* b = g_players[1].avatar;
    if (!a || !b) return;
    for (u32 k = 0; k < 3; ++k) g_view_pos[k] = math_lerp_steps_split(a->pos[k], b->pos[k], 1, 1);
    g_view_angles[0] = math_lerp_angle_steps(s32(a->angle_x), s32(b->angle_x), 1, 1);
    g_view_angles[1] = math_lerp_angle_steps(s32(a->angle_y), s32(b->angle_y), 1, 1);
    g_view_angles[2] = math_lerp_angle_steps(s32(a->angle_z), s32(b->angle_z), 1, 1);
}

// A slide starts at 8 * 0.0667 = 0.533 units a frame and loses 0.0178 each frame, so it comes to
// rest on the 30th, about 7.7 units away.
void mode_push() {
    stage_view_push& p = g_view_push;
    if (g_pad_pressed & push_back_button) p.request = 1;
    if (p.request && p.frames_left == 0) {
        // (0, 0, -1) turned by the yaw.
        const f32 radians = angle_to_radians(p.yaw);
        const f32 d[3] = {-std::sin(radians), 0.0f, -std::cos(radians)};
        p.frames_left = push_frames;
        for (u32 k = 0; k < 3; ++k) {
            p.velocity[k] = d[k] * push_speed * 0.06666667f;
            p.acceleration[k] = d[k] * push_speed * -0.0022222223f;
        }
    }
    if (p.frames_left != 0) {
        // The request is dropped with the last frame, so a press during the slide neither restarts
        // it nor queues another.
        if (--p.frames_left == 0) p.request = 0;
        for (u32 k = 0; k < 3; ++k) {
            p.velocity[k] += p.acceleration[k];
            g_view_pos[k] += p.velocity[k];
        }
    }
}

void enter_push() {
    const camera_slot& s0 = g_camera_slots[0];
    g_view_pos[0] = s0.pose.eye[0];
    g_view_pos[1] = stage_view_record_height();
    g_view_pos[2] = s0.pose.eye[2];
    g_view_angles[0] = -s0.pose.angle[0];
    g_view_angles[1] = half_turned(s0.pose.angle[1]);
    g_view_angles[2] = s0.pose.angle[2];
    g_view_push = {};
    // Taken from the view's position, not its angles, so this must follow the position; it must
    // also follow the clearing, which would zero it.
    g_view_push.yaw = angle_from_radians(std::atan2(-g_view_pos[0], g_view_pos[2]));
}

// Indexed by stage_view_mode, so the order must follow the enum; the null entry makes
// camera_update_stage_view do nothing.
const mode_fn mode_steps[stage_view_mode_count] = {
    nullptr, mode_glide, mode_from_camera, mode_follow, mode_push, mode_path, mode_path_inclusive,
};

}  // namespace

f32 stage_view_record_height() {
    return g_view_ground_flag == 1 ? g_ground_height : g_stage_view.pose.eye[1] - view_below_eye;
}

void stage_view_select(u32 mode) {
    if (mode >= stage_view_mode_count) {
        wqTrace("stage view: no mode %u\n", mode);
        return;
    }
    g_mode = mode;
    g_camera_mode_fn = mode_steps[mode];
    if (mode == stage_view_follow) {
        // The record's eye starts at slot 0; the view itself moves only at the next update.
        std::memcpy(g_stage_view.pose.eye, g_camera_slots[0].pose.eye, sizeof g_stage_view.pose.eye);
    } else if (mode == stage_view_push_mode) {
        enter_push();
        // The first step runs at once, so a button already pressed this frame starts the slide
        // without waiting for the update.
        mode_push();
    }
}

u32 stage_view_current_mode() { return g_mode; }

void camera_update_stage_view() {
    if (g_camera_mode_fn) g_camera_mode_fn();
}

// The stage-view record, the push and the two view flags keep their values.
void camera_view_reset() {
    std::memset(g_view_pos, 0, sizeof g_view_pos);
    std::memset(g_view_angles, 0, sizeof g_view_angles);
    g_ground_height = 0.0f;
    g_mode = stage_view_none;
    g_camera_mode_fn = nullptr;
}
