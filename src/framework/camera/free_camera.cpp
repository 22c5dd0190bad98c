// The free camera, the fixed camera, the focus point and the orbit.
#include "free_camera.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"
#include "wq_kernel.h"

// Moves camera slot 0 as that slot's frame command. An entry function installs the free or the
// fixed frame function and runs it at once; the free one then picks held, tracking or idle from
// the override, the enemy count and the focus table. A tracking step and an idle swing both place
// the eye, choose a target, turn the look-at point part of the way with camera_orbit_point and
// rebuild the pose last. g_orbit_rate carries the turning speed from one tracking step to the
// next, while g_focus_clear and g_aim_pending tell idle how far its swing has come.
u32 g_free_camera_state = free_camera_idle;
s8 g_focus_mode = 0;
u8 g_focus_clear = 0;
u8 g_aim_pending = 0;
// The stage's actors know the flag as the camera's arrival (stage_services.h): one flag, cleared
// at the start of every camera frame and set in the frame the look settles on its goal.
u8 g_camera_arrived = 0;
u8& g_camera_aimed = g_camera_arrived;
// And the event script's wait for a clear view (opcode 71) reads it as the view being ready.
u8& g_view_ready = g_camera_arrived;
f32 g_focus_point[3] = {};
u32 g_focus_found = 1;
// Passed as the remaining steps against 1 done, so a step turns 1 / (1 + rate) of the angle: 0x200
// gives 1/513, 12 gives 1/13 and 0 the whole angle.
s16 g_orbit_rate = 0x200;
s16 g_orbit_rate_selector = 1;
u8 g_eye_smoothing = 0;
u32 g_free_camera_reset_on_entry = 0;
camera_route_choice g_route_choices[camera_route_count] = {};
u32 g_route_choices_set = 0;

namespace {

constexpr s32 idle_rate = 12;          // table 2's entry: one thirteenth of the way a frame
// A squared cosine above this means a squared sine below 0.00001, so the two directions lie within
// about 0.18 degrees of one line.
constexpr f32 aimed_cos2 = 0.99999f;   // 0.9999899864196777 as single precision
constexpr f32 free_view_eye_drop = 15.0f;
constexpr f32 look_ahead = -30.0f;
// 8191 / 128 = 63, the last entry of a rate table; a larger cap would index past the row.
constexpr u32 max_angle_for_rate = 0x1FFF;

}  // namespace

// Indexed by the angle still left, so tables 1 and 3 slow the turn as it nears the goal: entry 63
// holds 16 (1/17 of the angle a step), entry 32 holds 22 (1/23) and entry 0 holds 64 (1/65).
const s8 orbit_rate_tables[orbit_rate_table_count][orbit_rate_entries] = {
    {},
    {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 63, 56, 50, 43, 36, 29, 22, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
     16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16},
    {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
     12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
     12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 63, 56, 50, 43, 36, 29, 22, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
     16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16},
};

// The actor's own update has already raised its ground point by its view height
// (actor_update_view_position): the point is taken as it is, not raised a second time.
void camera_actor_aim_point(const actor& a, f32 out[3]) {
    out[0] = a.ground_pos[0];
    out[1] = a.ground_pos[1];
    out[2] = a.ground_pos[2];
}

namespace {

const actor* focus_actor(u32 entry) {
    const actor_focus_entry& e = g_actor_focus_table[entry];
    return e.used ? e.who : nullptr;   // an entry in use without an actor counts as unused
}

bool any_focus() {
    for (u32 i = 0; i < actor_focus_entry_count; ++i)
        if (focus_actor(i)) return true;
    return false;
}

void midpoint(const actor& a, const actor& b, f32 out[3]) {
    f32 pa[3], pb[3];
    camera_actor_aim_point(a, pa);
    camera_actor_aim_point(b, pb);
    for (u32 k = 0; k < 3; ++k) out[k] = (pa[k] + pb[k]) * 0.5f;
}

// Puts the stage view and slot 0 on the chosen route's start frame together. An index out of range
// is traced and changes nothing.
void start_route(camera_slot& s0) {
    if (g_route_choice < 0 || u32(g_route_choice) >= camera_route_count) {
        wqTrace("camera: no route %d\n", g_route_choice);
        return;
    }
    const camera_route_choice& route = g_route_choices[g_route_choice];
    g_camera_path_id = u32(route.path_id);
    g_stage_view.frame = f32(route.start_frame);
    s0.frame = route.start_frame;
    s32 roll = 0;
    f32 spare = 0.0f;
    // Evaluated into locals, so a failed evaluation leaves the stage view's old eye and look-at in
    // place, though the path id and both frames have changed by then.
    f32 eye[3], look_at[3];
    if (path_eval_camera(g_camera_path_id, g_stage_view.frame, eye, look_at, &roll, &spare)) {
        std::memcpy(g_stage_view.pose.eye, eye, sizeof eye);
        std::memcpy(g_stage_view.look_at, look_at, sizeof look_at);
    }
}

void sub3(const f32 a[3], const f32 b[3], f32 out[3]) {
    for (u32 k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

f32 cos2_between(const f32 eye[3], const f32 a[3], const f32 b[3]) {
    f32 da[3], db[3];
    sub3(a, eye, da);
    sub3(b, eye, db);
    return math_signed_cos2_between(da[0], da[1], da[2], db[0], db[1], db[2]);
}

// The eye must be placed first, because the orbit, the pose and the angles are all measured from
// it. The rate worked out at the end serves the next step, as this step's orbit has already used
// the old one.
void tracking_step() {
    camera_slot& s0 = g_camera_slots[0];
    if (g_camera_move_left < 0 && g_route_choices_set) start_route(s0);
    for (u32 k = 0; k < 3; ++k)
        s0.pose.eye[k] = g_eye_smoothing ? math_lerp_steps(s0.pose.eye[k], g_stage_view.pose.eye[k], 1, 15)
                                         : g_stage_view.pose.eye[k];
    camera_update_focus();
    f32 look_at[3];
    camera_orbit_point(s0.pose.eye, g_focus_point, s0.look_at, look_at, 1, g_orbit_rate);
    std::memcpy(s0.look_at, look_at, sizeof look_at);
    camera_look_at(&s0.pose, s0.look_at, s0.pose.angle[2]);
    const f32 c2 = cos2_between(s0.pose.eye, s0.look_at, g_focus_point);
    // Without a focused actor the target is the stage view's look-at point. Tracking reports
    // arrival only in this branch, and the rate goes back to the idle one.
    if (g_focus_found == 0) {
        if (std::fabs(c2) > aimed_cos2) g_camera_aimed = 1;
        g_orbit_rate = idle_rate;
        return;
    }
    // With no enemies counted, mode 2 asks for rate 0, so the next step puts the look straight on
    // the focus instead of easing toward it.
    if (g_enemy_count_b == 0 && g_focus_mode == 2) {
        g_orbit_rate = 0;
        return;
    }
    f32 dl[3], df[3];
    sub3(s0.look_at, s0.pose.eye, dl);
    sub3(g_focus_point, s0.pose.eye, df);
    // The angle left after this step's turn picks the next rate: 4096 (22.5 degrees) / 128 = 32,
    // which is 22 in table 1. Angles of 45 degrees and more share entry 63.
    u32 a = u32(math_angle_between_vectors(dl[0], dl[1], dl[2], df[0], df[1], df[2]));
    if (a > max_angle_for_rate) a = max_angle_for_rate;
    // A selector outside the tables falls back to table 1 rather than reading past them.
    const u32 selector = g_orbit_rate_selector >= 0 && u32(g_orbit_rate_selector) < orbit_rate_table_count
                             ? u32(g_orbit_rate_selector) : 1u;
    g_orbit_rate = orbit_rate_tables[selector][a / 128];
}

void path_at_slot0_frame(f32 eye[3], f32 look_at[3]) {
    s32 roll = 0;
    f32 spare = 0.0f;
    const camera_slot& s0 = g_camera_slots[0];
    if (!path_eval_camera(g_camera_path_id, f32(s0.frame), eye, look_at, &roll, &spare)) {
        std::memcpy(eye, s0.pose.eye, 3 * sizeof(f32));   // no path loaded: stay where it is
        std::memcpy(look_at, s0.look_at, 3 * sizeof(f32));
    }
}

// Eye toward the path, look-at swinging back toward the path's own look-at point.
void swing_toward_path(bool start_routes, bool test_aim) {
    camera_slot& s0 = g_camera_slots[0];
    if (start_routes && g_route_choices_set) start_route(s0);
    f32 path_eye[3], path_look[3];
    path_at_slot0_frame(path_eye, path_look);
    for (u32 k = 0; k < 3; ++k) s0.pose.eye[k] = math_lerp_steps(s0.pose.eye[k], path_eye[k], 1, 15);
    std::memcpy(g_focus_point, path_look, sizeof path_look);
    f32 look_at[3];
    camera_orbit_point(s0.pose.eye, path_look, s0.look_at, look_at, 1, idle_rate);
    std::memcpy(s0.look_at, look_at, sizeof look_at);
    if (!test_aim) return;
    // Arrival leaves the flags at clear and not pending, which makes the next idle_step drop the
    // swing and ride the path exactly.
    if (std::fabs(cos2_between(s0.pose.eye, path_look, s0.look_at)) > aimed_cos2) {
        g_aim_pending = 0;
        g_focus_clear = 1;
        g_camera_aimed = 1;
    }
}

void idle_step() {
    camera_slot& s0 = g_camera_slots[0];
    // Two bits: 0 starts a swing, 1 goes on with it, and 2 or 3 (view clear) take eye and look-at
    // straight from the path. Pending is raised before the swing because the swing lowers it again
    // if it arrives in the same call.
    const u32 s = (g_focus_clear ? 2u : 0u) | (g_aim_pending ? 1u : 0u);
    if (s == 0) g_aim_pending = 1;
    if (s <= 1) {
        swing_toward_path(true, true);
    } else {
        path_at_slot0_frame(s0.pose.eye, s0.look_at);
    }
    // Idle passes 0 here, while tracking hands back the slot's present angle[2].
    camera_look_at(&s0.pose, s0.look_at, 0);
}

// An override of 1 beats both other states. While held, neither step runs and slot 0 keeps the
// pose it has, yet the path frame is still published.
void free_camera_frame(u32) {
    u32 state = g_enemy_count_b != 0 || any_focus() ? free_camera_tracking : free_camera_idle;
    if (g_camera_override == 1) state = free_camera_held;
    if (state != free_camera_idle) {
        // Leaving idle forgets the swing, so the next idle frame starts from 0 and eases back
        // instead of jumping onto the path.
        g_focus_clear = 0;
        g_aim_pending = 0;
    }
    g_free_camera_state = state;
    if (state == free_camera_tracking)
        tracking_step();
    else if (state == free_camera_idle)
        idle_step();
    g_camera_path_frame = s32(g_stage_view.frame);
}

// The stage view takes slot 0's frame, not the other way round.
void reset_free_camera() {
    g_stage_view.frame = f32(g_camera_slots[0].frame);
    for (player_record& r : g_players) r.flags &= ~1u;
    g_camera_index = 0;
    g_focus_clear = 0;
    g_aim_pending = 0;
    g_focus_mode = 0;
    g_camera_move_left = camera_move_none;
    g_orbit_rate = 0x200;
}

// The reset runs only when the flag is already up. Each entry raises it, so clearing it beforehand
// skips the reset for one entry. The command is also run here, so the slot is brought up to date
// within the entry itself.
void enter_free_camera(bool sets_stage_view) {
    if (g_free_camera_reset_on_entry) {
        reset_free_camera();
        const camera_slot& s0 = g_camera_slots[0];
        if (sets_stage_view) {
            g_view_pos[0] = s0.pose.eye[0];
            g_view_pos[1] = s0.pose.eye[1] - free_view_eye_drop;
            g_view_pos[2] = s0.pose.eye[2];
            g_view_angles[0] = 0;
            // Half a turn is added and wrapped to 16 bits: 0x9000 becomes 0x11000, then 0x1000.
            g_view_angles[1] = (s0.pose.angle[1] + 0x8000) & 0xFFFF;
            g_view_angles[2] = 0;
        }
        // Finds the point 30 units ahead of the slot's camera, which looks down its own -Z. The
        // last matrix call acts on the point first: turn about X, then about Y, then the move to
        // the eye. Push and pop keep the caller's matrix.
        matrix_push(nullptr);
        matrix_identity();
        matrix_translate(s0.pose.eye[0], s0.pose.eye[1], s0.pose.eye[2]);
        matrix_rotate_y(s0.pose.angle[1]);
        matrix_rotate_x(s0.pose.angle[0]);
        const f32 ahead[3] = {0.0f, 0.0f, look_ahead};
        matrix_transform_point(ahead, g_stage_view.look_at);
        matrix_pop(1);
    }
    g_free_camera_reset_on_entry = 1;
    g_camera_slots[0].command = free_camera_frame;
    free_camera_frame(0);
}

void enter_free_view_4(u32) { enter_free_camera(true); }
void enter_free_view_6(u32) { enter_free_camera(false); }

void fixed_camera_frame(u32) {
    // Lowered while the focus table holds an actor, although the fixed camera itself never turns
    // toward one.
    g_focus_clear = any_focus() ? 0 : 1;
    camera_slot& s0 = g_camera_slots[0];
    s0.pose = g_stage_view.pose;
    std::memcpy(s0.look_at, g_stage_view.look_at, sizeof s0.look_at);
    g_camera_path_frame = s32(g_stage_view.frame);
}

void enter_fixed_camera(u32) {
    if (g_free_camera_reset_on_entry) {
        reset_free_camera();
        // Raised after reset_free_camera, which has just lowered it.
        g_focus_clear = 1;
        g_free_camera_state = 0;
    }
    g_free_camera_reset_on_entry = 1;
    g_camera_slots[0].command = fixed_camera_frame;
    fixed_camera_frame(0);
}

}  // namespace

camera_command_fn camera_free_view_entry(u32 variant) {
    switch (variant) {
    case 4: return enter_free_view_4;
    case 6: return enter_free_view_6;
    case 7: return enter_fixed_camera;
    default: return nullptr;
    }
}

void camera_update_focus() {
    const actor* a0 = focus_actor(0);
    const actor* a1 = focus_actor(1);
    if (a0 && a1) {
        // With both entries in use, an actor whose focus_index is 255 gives way to the other; if
        // both or neither have it, the midpoint is taken. Alone, such an actor is still the focus.
        const bool skip0 = a0->focus_index == 255, skip1 = a1->focus_index == 255;
        if (skip0 != skip1)
            camera_actor_aim_point(skip0 ? *a1 : *a0, g_focus_point);
        else
            midpoint(*a0, *a1, g_focus_point);
        return;
    }
    if (a0 || a1) {
        camera_actor_aim_point(a0 ? *a0 : *a1, g_focus_point);
        return;
    }
    // Entries 2 and 3 count only when 0 and 1 are both empty, and focus_index plays no part here.
    const actor* a2 = focus_actor(2);
    const actor* a3 = focus_actor(3);
    if (a2 && a3) {
        midpoint(*a2, *a3, g_focus_point);
    } else if (a2 || a3) {
        camera_actor_aim_point(a2 ? *a2 : *a3, g_focus_point);
    } else {
        std::memcpy(g_focus_point, g_stage_view.look_at, sizeof g_focus_point);
        g_focus_found = 0;
    }
}

// Works in a frame where start lies on +X and target in the XY plane, so the great circle becomes
// a plain angle from +X, then carries the result back by the opposite turns. Only the directions
// of start and target matter, not their lengths.
void camera_orbit_point(const f32 centre[3], const f32 target[3], const f32 start[3], f32 out[3], s32 done,
                        s32 remaining) {
    s32 b = 0, c = 0;
    math_vector_to_angles_zy(start[0] - centre[0], start[1] - centre[1], start[2] - centre[2], &b, &c);
    const f32 to_target[3] = {target[0] - centre[0], target[1] - centre[1], target[2] - centre[2]};
    matrix_push(nullptr);
    // M: turned by -c about Z, then by -b about Y (the start direction onto +X).
    matrix_identity();
    matrix_rotate_y(-b);
    matrix_rotate_z(-c);
    f32 t[3];
    matrix_transform_vector(to_target, t);
    // The turn about X that brings the target into the XY plane with y not negative. That keeps
    // beta between 0 and half a turn, so the shorter way round is taken.
    const s32 alpha = angle_from_radians(std::atan2(t[2], t[1]));
    matrix_identity();
    matrix_rotate_x(-alpha);
    f32 t2[3];
    matrix_transform_vector(t, t2);
    const s32 beta = angle_from_radians(std::atan2(t2[1], t2[0]));
    const s64 total = s64(done) + s64(remaining);
    // The product is formed in 64 bits so that it can't overflow. The division drops the
    // remainder: beta 8192 with 1 done and 12 remaining gives 8192 / 13 = 630, and a beta under 13
    // gives 0, which leaves the direction as it was.
    const s32 theta = total > 0 ? s32(s64(beta) * done / total) : beta;   // a rate of 0 with no steps: all the way
    const f32 radians = angle_to_radians(theta);
    const f32 q[3] = {100.0f * std::cos(radians), 100.0f * std::sin(radians), 0.0f};
    // The last call acts first, so q is turned by alpha, then b, then c, and only then moved to
    // the centre.
    matrix_identity();
    matrix_translate(centre[0], centre[1], centre[2]);
    matrix_rotate_z(c);
    matrix_rotate_y(b);
    matrix_rotate_x(alpha);
    matrix_transform_point(q, out);
    matrix_pop(1);
}

void free_camera_idle_step(u32 swing_back) {
    camera_slot& s0 = g_camera_slots[0];
    if (swing_back) {
        idle_step();
        return;
    }
    // The flags are set as if the swing had already ended, so a following idle_step rides the path
    // at once. This step restarts no route and reports no arrival.
    g_focus_clear = 1;
    g_aim_pending = 0;
    swing_toward_path(false, false);
    camera_look_at(&s0.pose, s0.look_at, 0);
}
