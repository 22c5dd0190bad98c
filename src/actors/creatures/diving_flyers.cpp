/*
 * Runs a small flying enemy from its placement to the moment it is shot. minor_enemy_init replaces
 * the placement actor with a task holding a diver record; minor_enemy_update then calls the
 * handler for w.state, turns the yaw, draws the creature and publishes its positions. Outside the
 * swaying dive, flight comes from minor_enemy_steer bending fly_vel toward aim_point before the
 * position moves. The creatures share g_minor_enemy_diver, which makes waiting and circling ones
 * hold back while another dives. shoot_down ends this cycle by handing the task to
 * minor_enemy_fall_run.
 */
#include "diving_flyers.h"

#include <cstring>
#include <iterator>

#include "actor_class.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "player_records.h"
#include "sound_cues.h"
#include "splash_effect.h"
#include "spline_weights.h"
#include "stage_services.h"
#include "target_slots_free.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Four control points a creature: segment 0 blends points 0 to 2 and segment 1 blends 1 to 3.
// Variant 3 fills only its first row; the zero rows left over are kept out of use by
// diver_has_rows.
const s16 minor_enemy_path_points[diver_variants][diver_group_size][4][3] = {
    {},   // variant 0 dives at once and never takes a path
    { { { -644, 128, -943 }, { -646, 103, -930 }, { -676, 76, -909 }, { -702, 60, -899 } },
      { { -644, 128, -943 }, { -656, 99, -932 }, { -666, 79, -919 }, { -703, 63, -900 } },
      { { -644, 128, -943 }, { -646, 103, -930 }, { -676, 76, -909 }, { -702, 60, -899 } },
      { { -644, 128, -943 }, { -656, 99, -932 }, { -666, 79, -919 }, { -703, 63, -900 } } },
    { { { -1125, -10, -1150 }, { -1126, -7, -1121 }, { -1119, 0, -1106 }, { -1109, 15, -1092 } },
      { { -1124, -12, -1150 }, { -1120, -8, -1124 }, { -1110, -4, -1109 }, { -1100, 0, -1090 } },
      { { -1127, -8, -1150 }, { -1122, -5, -1115 }, { -1125, 1, -1100 }, { -1113, 10, -1093 } },
      { { -1123, -6, -1149 }, { -1118, -7, -1110 }, { -1109, -1, -1107 }, { -1099, 5, -1090 } } },
    { { { -425, 100, -2750 }, { -400, 60, -2700 }, { -350, 20, -2680 }, { -328, -10, -2648 } } },
};

const f32 level_speed_factor_table[16] = { 0.15f, 0.15f, 0.15f, 0.2f, 0.2f, 0.25f, 0.25f, 0.3f,
                                           0.3f,  0.35f, 0.35f, 0.4f, 0.4f, 0.45f, 0.45f, 0.5f };

// Index of the creature that is diving, -1 for none. shoot_down frees it only when the shot
// creature was itself diving, so another's claim survives.
s32 g_minor_enemy_diver = -1;
// Added to path_progress on a frame when the creature is near its aim: 17 steps of 0.06 pass the
// 0.99 that ends a segment, as 16 give only 0.96.
f32 g_minor_enemy_path_step = 0.06f;

bool diver_has_rows(s32 variant, s32 index) {
    if (variant < 0 || u32(variant) >= diver_variants || index < 0 || u32(index) >= diver_group_size) return false;
    return variant != 3 || index == 0;
}

namespace {

constexpr s8 wait_delays[diver_group_size] = { 0, 1, 2, 3 };
constexpr f32 reach_distance = 5.0f;
constexpr u32 takeoff_cue = 0x4a17a9;

struct escape_row {
    f32 distance;
    s32 side_minus;            // A for side -1 of variants 0, 2, 3 (variant 1 draws its own)
    s32 orbit_add;             // B
    f32 orbit_radius;          // Rv
};
constexpr escape_row escape_rows[diver_variants] = {
    { 15.0f, -3840, 16384, 5.0f }, { 15.0f, 0, 57344, 7.0f }, { 12.0f, 2048, 8192, 6.0f }, { 15.0f, -2048, 6144, 8.0f } };

diver& diver_of(task_header* task) { return *reinterpret_cast<diver*>(task); }

f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
f32 cos16(s32 a) { return wqCos(angle_to_radians(a)); }
s32 rand15() { return wqRand(0, 0x7fff); }
s32 atan16(f32 y, f32 x) { return angle_from_radians(wqArcTan2(y, x)); }
// The shorter signed turn between two angle16 values, across the wrap as well: to 100 from 65500
// gives 136, not -65400. An exact half turn comes out as +32768.
s32 delta16(s32 to, s32 from) {
    s32 d = s32(u16(to - from));
    return d > 32768 ? d - 65536 : d;
}
// Closes the fraction f of the gap. The step is truncated to a whole number, so with f = 0.025 a
// gap of 39 gives 0.975 and the angle stops there, short of the target.
void ease(s32& a, s32 target, f32 f) { a += float_to_int(f * f32(target - a)); }

const f32* eye() { return camera_displayed_slot().pose.eye; }
bool word_scene() { return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline; }

f32 flap_bob(const diver_work& w, f32 k) { return k * sin16((((w.flap_phase + 8) % 30) * 65536) / 30); }
void flap(diver_work& w) { w.flap_phase = (w.flap_phase + 1) % 30; }

f32 distance(const f32 a[3], const f32 b[3]) {
    const f32 dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return wqSqrt(dx * dx + dy * dy + dz * dz);
}
f32 horizontal_to_eye(const actor& a) {
    const f32 dx = eye()[0] - a.pos[0], dz = eye()[2] - a.pos[2];
    return wqSqrt(dx * dx + dz * dz);
}

void move(diver& d) {
    for (u32 c = 0; c < 3; ++c) d.body.pos[c] += d.w.fly_vel[c];
}

void pick_victim(actor& a) {
    if (g_player_count >= 2) a.victim = s8(rand15() & 1);
    else if (g_active_player == 0 || g_active_player == 1) a.victim = s8(g_active_player);
}

} // namespace

// Moves the velocity, not the position, toward the one that would reach aim_point in a single
// frame. At level 15 a gain of 0.2 makes k 0.1, so a resting creature 10 units away gains a speed
// of 1. Subtracting fly_vel damps the approach.
void minor_enemy_steer(diver& d, f32 gain) {
    s16 level = stage_level_current();
    if (level < 0) level = 0;
    if (level > 15) level = 15;
    const f32 k = gain * level_speed_factor_table[level];
    for (u32 c = 0; c < 3; ++c) d.w.fly_vel[c] += k * (d.w.aim_point[c] - d.body.pos[c] - d.w.fly_vel[c]);
}

void minor_enemy_path_point(diver& d) {
    // A creature without rows is never placed; one damaged since keeps its aim.
    if (!diver_has_rows(d.w.variant, d.w.index) || d.w.path_segment < 0 || d.w.path_segment > 1) return;
    const s16(*p)[3] = minor_enemy_path_points[d.w.variant][d.w.index];
    f32 wt[3];
    // At t = 1 segment 0 weighs its points 0, 1/2, 1/2, and at t = 0 segment 1 weighs its own 1/2,
    // 1/2, 0: both give the midpoint of points 1 and 2, so the aim does not jump between segments.
    spline_quadratic_weights(d.w.path_progress, wt);
    const s32 r = d.w.path_segment;
    for (u32 c = 0; c < 3; ++c) d.w.aim_point[c] = wt[0] * p[r][c] + wt[1] * p[r + 1][c] + wt[2] * p[r + 2][c];
}

// With two or more players the draw also shifts the dive sideways: 120 units from the eye gives D
// = 2, set a quarter turn to one side of the camera yaw for victim 0 and to the other for victim
// 1. With one player the offsets are left alone, so start_swoop zeroes them before the call.
void minor_enemy_pick_side(diver& d) {
    actor& a = d.body;
    if (g_player_count >= 2) {
        a.victim = s8(rand15() & 1);
        const f32 D = f32(float_to_int(horizontal_to_eye(a))) / 60.0f;
        const s32 yaw = camera_displayed_yaw() + (a.victim == 0 ? 49152 : 16384);
        d.w.side_offset_x = D * sin16(yaw);
        d.w.side_offset_z = D * cos16(yaw);
    } else if (g_active_player == 0 || g_active_player == 1) {
        a.victim = s8(g_active_player);
    }
}

namespace {

// Starts the swaying dive (dive_mode 2) from where the creature is. leg_speed is 0.012 to 0.016,
// so leg_t takes roughly 63 to 84 frames to reach 1.
void start_swoop(diver& d) {
    diver_work& w = d.w;
    sound_play_cue(takeoff_cue);
    std::memcpy(w.leg_start, d.body.pos, sizeof w.leg_start);
    w.state = diver_diving;
    w.dive_mode = 2;
    w.state_counter = 0;
    w.leg_t = 0.0f;
    w.leg_speed = f32(u16(rand15()) % 41) / 10000.0f + 0.012f;
    w.sway_angle = w.turn_side > 0 ? 32768 : 0;
    w.side_offset_x = w.side_offset_z = 0.0f;
    g_minor_enemy_diver = w.index;
    w.sway_amplitude = 0.125f * horizontal_to_eye(d.body);
    // One full sway turn takes as long as leg_t takes to reach 0.9, which brings the creature back
    // onto the line shortly before the end of the leg.
    w.sway_speed = float_to_int(w.leg_speed * 65536.0f / 0.9f);
    minor_enemy_pick_side(d);
}

void set_up_circle(diver& d) {
    diver_work& w = d.w;
    if (w.variant == 1) {
        w.centre[0] = -640.0f;
        w.centre[1] = w.spawn_pos[1] + 10.0f;
        w.centre[2] = -950.0f;
        w.orbit_angle = 0;
        w.circle_frames = 55;
    } else {
        w.centre[0] = -415.0f;
        w.centre[1] = 140.0f;
        w.centre[2] = -2750.0f;
        w.orbit_angle = 32768;
        w.circle_frames = 88;
    }
}

bool nobody_dives() { return g_minor_enemy_diver == -1 && g_view_kind == 2 && g_player_count > 0; }

void state_wait(diver& d) {
    diver_work& w = d.w;
    const s32 D = 20 * wait_delays[w.index];
    w.joint_a_yaw = w.state_counter * 1092;
    // For index 1, D is 20: flap_phase steps down on the 14 calls with state_counter 7 to 20, from
    // the perched 44 to 30, and take-off then puts it at 0 for the 30-frame flap.
    if (w.state_counter > D - 14) --w.flap_phase;
    ++w.state_counter;
    if (w.state_counter <= D) return;
    if (w.index > 0) {
        sound_play_cue(takeoff_cue);
        w.state = diver_flying_in;
        std::memcpy(w.leg_start, d.body.pos, sizeof w.leg_start);
        set_up_circle(d);
        w.circle_radius = 6.28f;
        w.circle_point[0] = w.centre[0] + sin16(w.orbit_angle - 8192) * 6.28f;
        w.circle_point[1] = w.centre[1];
        w.circle_point[2] = w.centre[2] + cos16(w.orbit_angle - 8192) * 6.28f;
        w.flap_phase = 0;
        w.joint_a_yaw = 0;
        w.state_counter = 0;
        w.circle_after = 1;
    } else if (nobody_dives()) {
        w.state = diver_on_path;
        w.leg_t = 0.1f;
        w.circle_after = 0;
        w.state_counter = 0;
        std::memcpy(w.leg_start, d.body.pos, sizeof w.leg_start);
    }
}

void state_fly_in(diver& d) {
    diver_work& w = d.w;
    flap(w);
    s32 pitch = s32(d.body.angle_x);
    ease(pitch, d.body.target_index == 0 ? 4096 : 12288, 0.025f);
    d.body.angle_x = u32(pitch);
    ease(w.wing_angle, 12288, 0.2f);
    // The aim, not the creature, travels the line: leg_t reaches 1 on the 58th frame and is held
    // there, so the aim rests on circle_point until the creature comes within 5 units.
    for (u32 c = 0; c < 3; ++c) w.aim_point[c] = w.leg_start[c] + (w.circle_point[c] - w.leg_start[c]) * w.leg_t;
    minor_enemy_steer(d, 0.003f);
    move(d);
    d.body.pos[1] += flap_bob(w, 0.15f);
    w.leg_t += 0.0175f;
    if (w.leg_t > 1.0f) w.leg_t = 1.0f;
    if (distance(d.body.pos, w.circle_point) < 5.0f) {
        if (w.circle_after) {
            w.state = diver_circling;
            w.state_counter = 0;
        } else {
            w.state = diver_on_path;
            w.leg_t = 0.0f;
        }
        w.circle_after = 0;
    }
}

void state_circle(diver& d) {
    diver_work& w = d.w;
    flap(w);
    s32 pitch = s32(d.body.angle_x);
    ease(pitch, 4096, 0.05f);
    d.body.angle_x = u32(pitch);
    w.orbit_angle += w.variant == 1 ? 992 : -992;
    w.aim_point[0] = w.centre[0] + sin16(w.orbit_angle) * w.circle_radius;
    w.aim_point[1] = w.centre[1];
    w.aim_point[2] = w.centre[2] + cos16(w.orbit_angle) * w.circle_radius;
    minor_enemy_steer(d, 0.014f);
    move(d);
    w.wing_angle -= float_to_int(0.2f * f32(w.wing_angle));
    ++w.state_counter;
    // circle_frames is a minimum: past it the creature goes on circling until nobody_dives holds.
    if (w.state_counter > w.circle_frames && nobody_dives()) {
        w.state = diver_on_path;
        w.leg_t = 0.0f;
        w.state_counter = 0;
        w.path_segment = 0;
        w.path_progress = 0.0f;
        std::memcpy(w.leg_start, d.body.pos, sizeof w.leg_start);
        w.circle_after = 0;
    }
}

void state_path(diver& d) {
    diver_work& w = d.w;
    actor& a = d.body;
    flap(w);
    s32 pitch = s32(a.angle_x);
    ease(pitch, 12288, 0.025f);
    a.angle_x = u32(pitch);
    if (w.variant != 2) a.angle_z = u32(float_to_int(8192.0f * sin16(float_to_int((f32(w.path_segment) + w.path_progress) * 8192.0f))));
    if (w.state_counter == 0) {
        minor_enemy_path_point(d);
        // On the path leg_t is the steering gain rather than a place on a leg. It climbs by 0.003
        // a frame, so the pull builds up gently; from 0 the 0.2 cap takes about 67 frames.
        minor_enemy_steer(d, w.leg_t);
        w.leg_t += 0.003f;
        const f32 cap = w.variant == 2 ? 0.15f : 0.2f;
        if (w.leg_t > cap) w.leg_t = cap;
        const f32 speed = wqSqrt(w.fly_vel[0] * w.fly_vel[0] + w.fly_vel[1] * w.fly_vel[1] + w.fly_vel[2] * w.fly_vel[2]);
        if (speed > 1.5f)
            for (f32& v : w.fly_vel) v *= 1.5f / speed;
        // The aim waits until the creature is within 4 units, so a slow creature does not lose the
        // path.
        if (distance(w.aim_point, a.pos) <= 4.0f) w.path_progress += g_minor_enemy_path_step;
        if (w.path_progress >= 0.99f) {
            ++w.path_segment;
            w.path_progress = 0.0f;
            if (w.path_segment > 1) {
                w.path_segment = 1;   // the rows end at k = 3
                if (w.variant == 2) {
                    // Variant 2 hovers instead of diving straight away: a non-zero state_counter
                    // stops the steering and starts the count below.
                    w.state_counter = 1;
                } else {
                    w.state = diver_diving;
                    std::memcpy(w.leg_start, a.pos, sizeof w.leg_start);
                    w.dive_mode = 1;
                    w.state_counter = 0;
                    w.joint_a_yaw = 0;
                    w.leg_t = w.leg_speed = 0.0f;
                    g_minor_enemy_diver = w.index;
                    w.side_offset_x = w.side_offset_z = 0.0f;
                    pick_victim(a);
                }
            }
        }
    }
    move(d);
    // A creature that has just turned to diving above is skipped. The hover damps the speed by a
    // tenth a frame and lasts 20 frames times index + 1, so a group swoops one after another, at
    // 20, 40, 60 and 80.
    if (w.state == diver_on_path && w.state_counter > 0) {
        for (f32& v : w.fly_vel) v *= 0.9f;
        a.pos[1] += flap_bob(w, 0.5f);
        ++w.state_counter;
        if (w.state_counter > (w.index + 1) * 20) start_swoop(d);
    }
}

// Called by state_dive once the creature is within reach of the eye. It deals the hit, frees
// g_minor_enemy_diver and lays out the circle that state_escape follows.
void end_dive(diver& d) {
    diver_work& w = d.w;
    actor& a = d.body;
    if ((a.victim == 0 || a.victim == 1) && g_players[a.victim].state == player_state_playing) player_take_hit(a.victim, 1, 9);
    w.state = diver_escaping;
    const f32 k = w.variant == 1 && w.dive_mode == 1 ? 0.1f : 0.5f;
    for (f32& v : w.fly_vel) v *= k;
    w.turn_side = (rand15() & 1) ? -1 : 1;
    const escape_row& e = escape_rows[w.variant];
    f32 H = 0.0f;
    s32 A = 0;
    switch (w.variant) {
    case 0: H = f32(w.index) * 7.0f; break;
    case 1: H = f32(rand15() % 3) + 2.0f + f32(w.index) * 1.5f; break;
    default: H = f32(w.index) * 1.2f; break;
    }
    if (w.variant == 1) A = w.turn_side > 0 ? rand15() % 1025 : -3072 - rand15() % 1025;
    else A = w.turn_side > 0 ? 0 : e.side_minus;
    // The centre lies back along dive_yaw, turned by A: variant 0 with dive_yaw 16384 and A 0 gets
    // the angle 49152, whose sine is -1, so the centre is 15 units toward -x.
    w.centre[0] = a.pos[0] + e.distance * sin16(w.dive_yaw + A + 32768);
    w.centre[1] = a.pos[1] + H;
    w.centre[2] = a.pos[2] + e.distance * cos16(w.dive_yaw + A + 32768);
    w.orbit_angle = w.turn_side > 0 ? 0 : 65535;
    minor_enemy_spawn_feathers(d, 8);
    std::memcpy(w.leg_start, a.pos, sizeof w.leg_start);
    w.state_counter = 0;
    w.leg_t = 0.0f;
    w.leg_speed = f32(rand15() % 21) / 10000.0f + 0.004f;
    g_minor_enemy_diver = -1;
    w.dive_mode = 0;
    a.angle_z = 0;
}

void state_dive(diver& d) {
    diver_work& w = d.w;
    actor& a = d.body;
    flap(w);
    const f32* e = eye();
    if (w.dive_mode == 1) {
        const f32 target[3] = { e[0] + w.side_offset_x, e[1], e[2] + w.side_offset_z };
        // leg_speed starts at 0 and grows by 0.005 a frame, so after n frames leg_t is 0.0025 n(n
        // - 1) and reaches 1 on frame 21. The aim speeds up toward the eye while the steering gain
        // rises with it.
        for (u32 c = 0; c < 3; ++c) w.aim_point[c] = w.leg_start[c] + (target[c] - w.leg_start[c]) * w.leg_t;
        minor_enemy_steer(d, 0.03f * w.leg_t);
        w.leg_t += w.leg_speed;
        w.leg_speed += 0.005f;
        if (w.leg_t > 1.0f) w.leg_t = 1.0f;
        move(d);
        a.angle_z = u32(s32(a.angle_z) - float_to_int(0.03f * f32(s32(a.angle_z))));
    } else {
        const f32 s = sin16(w.sway_angle);
        const f32 ox = s * cos16(w.dive_yaw), oz = -s * sin16(w.dive_yaw);
        w.sway_angle += w.sway_speed;
        // x and z are set afresh from leg_start, which lets the sway be added without piling up
        // from frame to frame; y instead closes a small part of its gap each frame.
        a.pos[0] = w.leg_start[0] + (e[0] + w.side_offset_x - w.leg_start[0]) * w.leg_t;
        a.pos[2] = w.leg_start[2] + (e[2] + w.side_offset_z - w.leg_start[2]) * w.leg_t;
        a.pos[1] += (e[1] - a.pos[1]) * (w.variant == 0 || w.variant == 2 ? 0.04f : 0.025f);
        a.pos[0] += ox * w.sway_amplitude;
        a.pos[2] += oz * w.sway_amplitude;
        w.leg_t += w.leg_speed;
        a.pos[1] += flap_bob(w, 0.2f);
        const s32 z = s32(a.angle_z);
        a.angle_z = u32(z - (z - float_to_int(4096.0f * sin16(w.sway_angle + 16384))) / 4);
    }
    s32 pitch = s32(a.angle_x);
    ease(pitch, 7680, 0.05f);
    a.angle_x = u32(pitch);
    ease(w.joint_a_roll, -4096, 0.05f);
    ease(w.joint_b_pitch, -10240, 0.1f);
    ease(w.joint_c_pitch, 10240, 0.1f);
    ease(w.wing_angle, 12288, 0.2f);
    ++w.wing_clock;
    if (distance(a.pos, e) < reach_distance) end_dive(d);
}

void state_escape(diver& d) {
    diver_work& w = d.w;
    actor& a = d.body;
    const escape_row& e = escape_rows[w.variant];
    flap(w);
    if (w.state_counter == 0) w.orbit_angle += 496 * w.turn_side;
    w.aim_point[0] = w.centre[0] + e.orbit_radius * sin16(w.orbit_angle + e.orbit_add);
    w.aim_point[1] = w.centre[1];
    w.aim_point[2] = w.centre[2] + e.orbit_radius * cos16(w.orbit_angle + e.orbit_add);
    minor_enemy_steer(d, w.leg_speed);
    move(d);
    a.pos[1] += flap_bob(w, 0.25f);
    w.wing_angle += float_to_int(flap_bob(w, -2048.0f));
    if (w.state_counter == 0) {
        const f32 hx = a.pos[0] - w.last_pos[0], hz = a.pos[2] - w.last_pos[2];
        // Pitch follows the real movement since the last update: descending gives a positive
        // target, approached by an eighth of the gap a frame and held at 0 or above, so climbing
        // only levels it out.
        const s32 target = atan16(-(a.pos[1] - w.last_pos[1]), wqSqrt(hx * hx + hz * hz));
        s32 pitch = s32(a.angle_x) + delta16(target, s32(a.angle_x)) / 8;
        if (pitch < 0) pitch = 0;
        a.angle_x = u32(pitch);
        // For turn_side 1 an orbit_angle of 17408 maps to 16384 and gives a roll of -8192; the
        // 34816 at which the orbit stops maps to 32768, bringing the roll back to 0.
        a.angle_z = u32(float_to_int(8192.0f * sin16(float_to_int(f32(w.orbit_angle) * 32768.0f / 34816.0f)) * f32(-w.turn_side)));
    } else {
        a.angle_z = u32(s32(a.angle_z) - float_to_int(0.025f * f32(s32(a.angle_z))));
    }
    w.joint_a_roll -= float_to_int(0.01f * f32(w.joint_a_roll));
    w.wing_angle -= float_to_int(0.2f * f32(w.wing_angle));
    // At 496 a frame both directions pass their limit on the 71st frame, a little over half a
    // turn.
    if (w.state_counter == 0 && ((w.turn_side > 0 && w.orbit_angle > 34816) || (w.turn_side < 0 && w.orbit_angle < 30720)))
        w.state_counter = 1;
    else if (w.state_counter > 0) {
        ++w.state_counter;
        for (f32& v : w.fly_vel) v *= 0.9f;
        if (w.state_counter > 30 && w.flap_phase == 18) {
            start_swoop(d);
            if (w.variant != 0)
                for (f32& v : w.fly_vel) v *= 0.75f;
        }
    }
}

// After shoot_down the same update still calls through the table, so the falling state needs an
// entry that does nothing.
void state_none(diver&) {}

using diver_state_fn = void (*)(diver& d);
// Indexed by w.state, so the order has to match the state values.
const diver_state_fn minor_enemy_state_table[] = { state_wait, state_circle, state_fly_in, state_path,
                                                   state_dive, state_escape, state_none };

// Whatever depends on the old state, freeing the dive claim and flagging a perched or arriving
// creature, has to come before w.state becomes diver_falling.
void shoot_down(diver& d) {
    actor& a = d.body;
    diver_work& w = d.w;
    // view_pos still holds the place from the last update, as this runs before it is worked out
    // again.
    effect_spawn_splash(a);
    sound_play_cue((rand15() & 1) ? 0x4117a9 : 0x4217a9);
    const u32 both = actor_hit_player0 | actor_hit_player1;
    const s32 shooter = (a.flags & both) == both ? (rand15() & 1) : (a.flags & actor_hit_player0) ? 0 : 1;
    ++g_players[shooter].prop_shots;
    if (w.state == diver_diving) g_minor_enemy_diver = -1;
    a.flags |= 0x1000000 | actor_no_focus;
    if (g_enemy_count_b) --g_enemy_count_b;
    if (g_enemy_count) --g_enemy_count;
    if (a.focus_index != 255) actor_focus_slot_release(&a);
    if (w.state == diver_perched || w.state == diver_flying_in) a.flags |= actor_hit_reaction;
    w.state = diver_falling;
    w.state_counter = 0;
    w.bounced = 0;
    const s32 yaw = camera_displayed_yaw() + 32768;
    w.fly_vel[0] = 0.4f * w.fly_vel[0] + sin16(yaw);
    w.fly_vel[2] = 0.4f * w.fly_vel[2] + cos16(yaw);
    w.fall_spin = -768;
    minor_enemy_spawn_feathers(d, 40);
    target_slot_remove(&a);
    a.task.update = minor_enemy_fall_run;
}

void piece(u32 model, f32 tx, f32 ty, f32 tz) {
    matrix_translate(tx, ty, tz);
    model_draw(model);
}

} // namespace

void minor_enemy_draw(diver& d) {
    const actor& a = d.body;
    const diver_work& w = d.w;
    if (!matrix_push(nullptr)) return;
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    matrix_rotate_y(s32(a.angle_y));
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_x(s32(a.angle_x));
    if (matrix_push(nullptr)) {
        // These fixed turns belong to the body and what hangs on it; the pop further down removes
        // them before the wings are placed in the creature's own frame.
        matrix_rotate_z(16391);
        matrix_rotate_y(57032);
        matrix_rotate_x(16377);
        const bool shot = (a.flags & 0x1000000) != 0;
        model_draw(shot ? diver_body_shot_model : diver_body_model);
        model_draw(u32(3070 + w.flap_phase));
        if (matrix_push(nullptr)) {
            matrix_translate(-0.5781f, -0.4205f, 0.0036f);
            matrix_rotate_z(34915 - float_to_int(-2500.0f * sin16(w.joint_c_pitch)));
            matrix_rotate_y(65472);
            matrix_rotate_x(65522);
            s32 e = s32(g_frame_count % 30);
            if (e > 14) e = 30 - e;
            if (w.state == diver_falling) e = 0;
            model_draw(u32(3125 + e));
            matrix_pop(1);
        }
        if (!shot && matrix_push(nullptr)) {
            matrix_translate(1.8173f, 0.0f, 0.0f);
            matrix_rotate_z(w.joint_a_roll);
            matrix_rotate_y(w.joint_a_yaw);
            model_draw(3118);
            if (matrix_push(nullptr)) {
                matrix_translate(0.0897f, 0.4358f, -0.012f);
                matrix_rotate_y(49217);
                matrix_rotate_x(w.joint_b_pitch + 54420);
                model_draw(3121);
                matrix_pop(1);
            }
            if (matrix_push(nullptr)) {
                matrix_translate(0.0927f, 0.4366f, -0.012f);
                matrix_rotate_y(49217);
                matrix_rotate_x(w.joint_c_pitch + 20192);
                model_draw(3119);
                matrix_pop(1);
            }
            matrix_pop(1);
        }
        matrix_pop(1);
    }
    const struct { f32 side; u32 root, mid, tip; } wings[2] = { { 1.0f, 3123, 3067, 3141 }, { -1.0f, 3122, 3066, 3157 } };
    for (const auto& wg : wings) {
        if (!matrix_push(nullptr)) break;
        matrix_translate(0.3321f * wg.side, -0.0836f, -0.0065f);
        matrix_rotate_z(49152);
        matrix_rotate_y(w.wing_angle + 960);
        matrix_rotate_x(49152);
        model_draw(wg.root);
        // There is no push between the pieces: the middle hangs on the root and the tip on the
        // middle, so wing_angle swings all three.
        matrix_translate(0.6652f, 0.0f, 0.0f);
        matrix_rotate_z(56083);
        model_draw(wg.mid);
        piece(wg.tip + u32(w.wing_clock % 15), 0.681f, 0.0f, 0.0f);
        matrix_pop(1);
    }
    matrix_pop(1);
}

void minor_enemy_init(task_header* task) {
    actor* A = actor_of(task);
    g_current_actor = A;
    // A placement's hp is its place in the group counted from 1, not its health; the creature
    // itself gets hp 1.
    const s32 variant = A->variant, index = A->hp - 1;
    // With fewer than two players the group is cut down: variant 0 keeps only hp 1, the others hp
    // 1 and 2.
    const bool refused_alone = g_player_count < 2 && ((variant == 0 && A->hp > 1) || (variant != 0 && A->hp > 2));
    if (!diver_has_rows(variant, index)) {
        wqTrace("diving flyer: variant %d index %d has no rows; nothing made\n", variant, index);
        actor_kill(A);
        return;
    }
    if (refused_alone || target_slots_free_count() == 0) {
        actor_kill(A);
        return;
    }
    task_header* t = task_create(minor_enemy_update, sizeof(diver));
    if (!t) {
        actor_kill(A);
        return;
    }
    // The handlers count on zeroed work: leg_t, path_progress and fly_vel get no starting value
    // below.
    task_clear_work(t);
    diver& d = diver_of(t);
    actor& C = d.body;
    diver_work& w = d.w;
    C.flags = actor_alive;
    C.hp = 1;
    C.target_index = -1;
    w.index = index;
    w.variant = variant;
    if (word_scene()) {
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), t)) {
            task_clear_work(child);
            t->owner = actor_tag_word_target;
            C.word_class = diver_word_class;
        }
    }
    target_slot_add(&C);
    std::memcpy(C.pos, A->pos, sizeof C.pos);
    C.angle_x = A->angle_x;
    C.angle_y = A->angle_y;
    C.angle_z = A->angle_z;
    w.last_pos[0] = C.pos[0];
    w.last_pos[2] = C.pos[2];
    w.state = diver_perched;
    C.focus_index = 255;
    std::memcpy(w.spawn_pos, C.pos, sizeof w.spawn_pos);
    // Above the flap's 0..29: the perched pose, from which state_wait counts down.
    w.flap_phase = 44;
    C.radius = 1.5f;
    w.dive_yaw = atan16(eye()[0] - C.pos[0], eye()[2] - C.pos[2]);
    actor_focus_slot_take(&C);
    ++g_enemy_count;
    ++g_enemy_count_b;
    g_minor_enemy_diver = -1;
    if (variant == 0) {
        std::memcpy(w.leg_start, C.pos, sizeof w.leg_start);
        w.state = diver_diving;
        w.dive_yaw = 16384;
        w.dive_mode = 2;
        w.leg_speed = f32(u16(rand15()) % 41) / 10000.0f + 0.012f;
        g_minor_enemy_diver = 0;
        w.sway_amplitude = 3.0f;
        w.sway_speed = float_to_int(w.leg_speed * 65536.0f / 0.9f);
        pick_victim(C);
    } else if (variant == 2) {
        w.state = diver_on_path;
        std::memcpy(w.leg_start, C.pos, sizeof w.leg_start);
        w.dive_yaw = 4859;
        w.flap_phase = (index * 10) % 30;
    }
    g_minor_enemy_path_step = 0.06f;
    g_current_actor = A;
    actor_kill(A);
}

void minor_enemy_update(task_header* task) {
    diver& d = diver_of(task);
    actor& a = d.body;
    diver_work& w = d.w;
    g_current_actor = &a;
    if (++w.age == diver_word_shown_age) a.word_class &= ~word_class_word_off;
    if ((a.flags & actor_hit_this_frame) && w.state != diver_falling &&
        (w.variant != 0 || camera_displayed_slot().frame >= diver_shot_frame))
        shoot_down(d);
    // A hit not taken (a variant-0 creature before its frame) is not kept for later.
    a.flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    // The range check guards the table call below. Both counters are lowered here because
    // minor_enemy_init raised them and this exit does not go through shoot_down.
    if (w.state < 0 || u32(w.state) >= std::size(minor_enemy_state_table)) {
        wqTrace("diving flyer: state %d outside its table; ended\n", w.state);
        if (g_enemy_count) --g_enemy_count;
        if (g_enemy_count_b) --g_enemy_count_b;
        actor_kill(&a);
        return;
    }
    minor_enemy_state_table[w.state](d);
    if (w.state != diver_perched) {
        // A diving or hovering creature turns to the eye, as does one on its path unless it is
        // variant 2; otherwise the creature looks where it has moved since last_pos.
        const bool face_eye = w.state == diver_diving || (w.state == diver_on_path && w.variant != 2) ||
                              ((w.state == diver_on_path || w.state == diver_escaping) && w.state_counter > 0);
        const s32 heading = face_eye ? atan16(eye()[0] - a.pos[0], eye()[2] - a.pos[2])
                                     : atan16(a.pos[0] - w.last_pos[0], a.pos[2] - w.last_pos[2]);
        const s32 delta = delta16(heading, s32(a.angle_y));
        a.angle_y = u32(s32(a.angle_y) + delta / (w.state == diver_circling ? 4 : 10)) & 0xFFFF;
    }
    minor_enemy_draw(d);
    if (w.state == diver_circling) {
        // While circling, the ground point is a fixed spot 4 units above the centre, so it does
        // not swing round with the creature.
        a.ground_pos[0] = w.centre[0];
        a.ground_pos[1] = w.centre[1] + 4.0f;
        a.ground_pos[2] = w.centre[2];
    } else {
        std::memcpy(a.ground_pos, a.pos, sizeof a.ground_pos);
    }
    actor_focus_list_add(&a);
    // The draw has popped what it pushed, so this uses the matrix the update began with.
    matrix_transform_point(a.pos, a.view_pos);
    collide_register_body(&a);
    // Stored after the handler and the heading, which both need the previous update's place to
    // measure movement.
    std::memcpy(w.last_pos, a.pos, sizeof w.last_pos);
    std::memcpy(a.prev_view_pos, a.view_pos, sizeof a.prev_view_pos);
}
