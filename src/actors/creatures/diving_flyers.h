// Diving flyers (object type 0x43): a winged creature of a group of up to four. It perches,
// flies in to a circle about a fixed point of the stage, follows a short curved path and dives
// at the camera; within 5.0 of the eye its player takes a hit. It climbs away to an escape
// point beside the dive, circles part of the way round it and dives again, until it is shot.
// Only one creature of the group dives at a time. Shot, it tumbles down onto the set pieces of
// its layout (stairs, a slope, steps, water) and is gone 121 frames after the shot.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

constexpr u32 diver_type = 0x43;
constexpr u32 diver_variants = 4;      // layouts 0..3
constexpr u32 diver_group_size = 4;    // indexes 0..3
constexpr u32 diver_word_class = 0x414;   // class 0x14, shown from the 30th update on
constexpr s32 diver_word_shown_age = 30;
constexpr s32 diver_shot_frame = 682;  // a variant-0 creature takes no shot before this path frame
constexpr s32 diver_fall_frames = 120; // the shot creature ends on the frame after
constexpr u32 diver_feather_model = 3117;
constexpr u32 diver_body_model = 3068, diver_body_shot_model = 3069;
constexpr u32 diver_floor_cue = 0x1e16a9;
constexpr u32 diver_water_cue = 0x4616a9;

enum : s32 { diver_perched = 0, diver_circling = 1, diver_flying_in = 2, diver_on_path = 3, diver_diving = 4,
             diver_escaping = 5, diver_falling = 6 };

// Path points by [variant][index][k]: variant 0 has no path (it never takes one) and variant 3
// has index 0 only; the constructor places no creature without rows.
extern const s16 minor_enemy_path_points[diver_variants][diver_group_size][4][3];
bool diver_has_rows(s32 variant, s32 index);
extern const f32 level_speed_factor_table[16];

struct diver_work {
    f32 spawn_pos[3];
    f32 fly_vel[3];
    f32 aim_point[3];
    f32 circle_point[3];
    f32 leg_start[3];
    f32 last_pos[3];
    f32 centre[3];
    f32 side_offset_x, side_offset_z;
    s32 dive_yaw;
    s32 orbit_angle;
    s32 fall_spin;
    s32 sway_angle, sway_speed;
    s32 joint_a_roll, joint_a_yaw, joint_b_pitch, joint_c_pitch;
    s32 wing_angle;
    s32 wing_clock;
    s32 state;
    s32 variant;
    s32 index;
    s32 circle_after;
    s32 turn_side;
    s32 flap_phase;
    s32 dive_mode;             // 1 straight, 2 swoop, 0 none
    s32 circle_frames;
    s32 state_counter;
    s32 bounced;
    s32 age;
    s32 settled;
    f32 leg_t;
    f32 leg_speed;
    f32 circle_radius;
    f32 sway_amplitude;
    s32 path_segment;
    f32 path_progress;
};

struct diver {
    actor body;
    diver_work w;
};

extern s32 g_minor_enemy_diver;        // index of the creature diving now, -1 none
extern f32 g_minor_enemy_path_step;

void minor_enemy_init(task_header* task);       // constructor through the object type table
void minor_enemy_update(task_header* task);
void minor_enemy_fall_run(task_header* task);   // a shot creature's update
void minor_enemy_draw(diver& d);                // the articulated body
// fly_vel += gain x the level's speed factor x (aim_point - pos - fly_vel), per axis.
void minor_enemy_steer(diver& d, f32 gain);
// aim_point on the curved path: the segment's three points at path_progress.
void minor_enemy_path_point(diver& d);
// The victim of a swoop dive and, with two players, the dive's side offset toward it.
void minor_enemy_pick_side(diver& d);
// 1 when a x + b y + c z + d <= 0 at the creature's position.
u32 minor_enemy_below_plane(const diver& d, f32 a, f32 b, f32 c, f32 e);
// The ground of the creature's layout for this frame of its fall.
void minor_enemy_fall_ground(diver& d);
void minor_enemy_spawn_feathers(const diver& d, s32 count);   // count / 2 feathers
void minor_enemy_spawn_pool(f32 x, f32 y, f32 z, f32 scale, s32 pitch, s32 yaw);
void minor_enemy_spawn_splash(f32 x, f32 z);
void minor_enemy_feather_run(task_header* task);
void minor_enemy_pool_grow(task_header* task);
void minor_enemy_pool_fade(task_header* task);
void minor_enemy_splash_run(task_header* task);
