// How the giant walker's fight is staged: the row steps as its hit points fall, the camera
// moves the rows ask for, and the chase in which the boss drives the camera along its path.
#include "actor_record.h"
#include "actor_steering.h"
#include "boss19.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "enemy_victim.h"
#include "float_to_int.h"
#include "free_camera.h"
#include "player_records.h"
#include "stage_view_camera.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr f32 chase_end = 1350.0f;
constexpr s32 follow_behind = 50;
constexpr s32 charge_behind = 25;

bool is_chase_path(s32 path) { return path == 219 || path == 220; }

// Starting one of these moves leaves boss19_move_pending set, which keeps boss19_phase_advance
// blocked even after the move ends. Moves 18 to 21, which boss19_end_action requests on rows 5, 7,
// 11 and 16, clear the flag when they start.
bool move_is_held(s32 request) { return request == 5 || request == 7 || request == 11 || request == 16; }

f32 distance_xz(const f32 a[3], const f32 b[3]) {
    const f32 dx = a[0] - b[0];
    const f32 dz = a[2] - b[2];
    return wqSqrt(dx * dx + dz * dz);
}

} // namespace

void boss19_phase_advance(actor* a) {
    boss19_control* c = boss19_control_of(a);
    if (!c || g_screen_shake != 0 || c->move_step != 0.0f || (c->ctl_flags & boss19_move_pending)) return;
    const u8 row = c->row;
    // Falling hit points do not end these rows here: the walk state decides when 3 and 13 are
    // over, and 8 and 17 are the rows boss19_chase keeps setting.
    if (row == 3 || row == 8 || row == 13 || row == 17) return;
    if (f32(a->hp) > boss19_threshold_hp(a, row)) return;
    if (row == 16) {
        // No move is running at this point, so move_frame is where the last one stopped; row 16
        // also needs that resting frame to be 1220.
        if (float_to_int(c->move_frame) != 1220) return;
    } else {
        a->flags |= actor_no_focus;
    }
    // A row still at 255 (no entrance ran) steps to row 0.
    c->row = u8(row + 1);
    boss19_request_camera_move(c->row);
    c->ctl_flags |= boss19_row_done;
}

void boss19_camera_update() {
    boss19_control* c = g_boss19;
    if (!c) return;
    if (c->move_step == 0.0f && c->move_request >= 0) {
        const s32 request = c->move_request;
        if (!move_is_held(request)) c->ctl_flags &= ~boss19_move_pending;
        c->move_request = -1;
        if (request >= boss19_move_count) {
            wqTrace("giant walker: camera move %d is outside the table; none started\n", int(request));
            return;
        }
        const boss19_camera_move& m = boss19_camera_moves[request];
        c->move_frame = f32(m.first);
        c->move_end = f32(m.last);
        c->move_step = m.rate;
        c->move_path = m.path;
        g_camera_slots[0].frame = m.first;
        g_camera_slots[0].end_frame = m.last;
        g_camera_override = 1;
    }
    // A 0 from boss19_chase means it has already posed the camera, so the scripted step below must
    // not run on top of it.
    if (c->move_step == 0.0f || !boss19_chase()) return;
    camera_eye& pose = g_camera_slots[0].pose;
    f32 look[3];
    s32 roll = 0;
    f32 spare = 0.0f;
    path_eval_camera(u32(c->move_path), c->move_frame, pose.eye, look, &roll, &spare);
    g_camera_slots[0].frame = float_to_int(c->move_frame);
    // The pose is taken before the step, so a move from 0 to 10 at rate 1 is posed at 0 through 11
    // and closes on 11.
    if (c->move_frame <= c->move_end) {
        c->move_frame += c->move_step;
    } else {
        c->move_step = 0.0f;
        g_camera_override = 0;
    }
    camera_update_focus();
    f32 target[3];
    camera_orbit_point(pose.eye, g_focus_point, g_camera_slots[0].look_at, target, 1, 16);
    camera_look_at(&pose, target, 0);
}

// Returns 1 when no chase is on and the caller should play its scripted move, 0 after driving both
// boss and camera for this update.
u32 boss19_chase() {
    boss19_control* c = g_boss19;
    actor* a = g_boss19_actor;
    if (!c || !a || (a->flags & boss19_flag_finished) || !is_chase_path(c->move_path)) return 1;
    if (c->ctl_state != 16 && !(a->flags & boss19_flag_charging) && c->word_timer == 0) {
        a->flags |= boss19_flag_charging;
        c->word_timer = -1;
    }
    f32 f = c->move_frame - f32(follow_behind);
    if (a->flags & boss19_flag_charging) {
        if (c->word_timer != -1) a->flags &= ~boss19_flag_charging;
        boss19_set_chase();
        const f32 d = distance_xz(a->pos, g_view_pos);
        // The s16 cast wraps the difference: with a yaw of 0x1000 and a boss angle of 0x9400 it
        // gives 0x400, inside the window of about 11 degrees either way.
        const s32 facing = s32(s16(s32(a->angle_y) - (camera_displayed_yaw() + 0x8000)));
        if ((a->flags & boss19_flag_charging) && facing >= -0x7ff && facing <= 0x7ff && d > 40.0f && d < c->target_x) {
            a->flags &= ~boss19_flag_charging;
            // ctl_count holds the number of the state to enter here, not a count.
            c->ctl_state = u8(c->ctl_count);
            c->ctl_step = 0;
            player_choose_enemy_victim(a);
            c->word_timer = boss19_word_time() + 40;
        }
        f = c->move_frame - f32(charge_behind);
    }
    // Only state 4 follows the path. The boss heads for the point 50 frames behind the camera, or
    // 25 in a charge, and is set exactly on it once within 5 units.
    if (c->ctl_state == 4) {
        if (f < 0.0f) f = 0.0f;
        f32 q[3];
        f32 unused[3];
        s32 roll = 0;
        f32 spare = 0.0f;
        path_eval_camera(u32(c->move_path), f, q, unused, &roll, &spare);
        if (distance_xz(a->pos, q) <= 5.0f) {
            actor_turn_toward_point(a, a->pos[0] - g_view_pos[0], a->pos[2] - g_view_pos[2], 768);
            a->pos[0] = q[0];
            a->pos[2] = q[2];
        } else {
            actor_turn_toward_point(a, a->pos[0] - q[0], a->pos[2] - q[2], 2048);
        }
    }
    // The camera waits on the path while the boss reacts to a hit with word_timer at -1.
    if (!((a->flags & actor_hit_reaction) && c->word_timer == -1)) {
        const bool route_a = c->move_path == 219;
        c->move_frame += route_a ? 0.95f : 1.1f;
        c->row = route_a ? 8 : 17;
        // The path loops without its opening part: route B runs from 140 to 1350 at 1.1, about
        // 1100 updates a lap.
        if (c->move_frame > chase_end) c->move_frame = route_a ? 389.0f : 140.0f;
    }
    camera_eye& pose = g_camera_slots[0].pose;
    f32 look[3];
    s32 roll = 0;
    f32 spare = 0.0f;
    path_eval_camera(u32(c->move_path), c->move_frame, pose.eye, look, &roll, &spare);
    g_view_pos[0] = pose.eye[0];
    g_view_pos[2] = pose.eye[2];
    if (look[1] > 59.0f) look[1] = 59.0f;
    camera_look_at(&pose, look, 0);
    g_camera_path_frame = float_to_int(c->move_frame);
    return 0;
}
