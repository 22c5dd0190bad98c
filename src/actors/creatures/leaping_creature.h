// The leaping creature (object type 0x51): a small creature of the water's surface that glides
// at the camera, hops out of the surface a number of times and leaps at one of four attack
// points just in front of it; within 8.0 of the eye its player takes a hit. A shot knocks it
// into the air (under the surface it floats up at once); it falls in and floats belly up for
// 300 frames. A kind-6 record places no creature: it sets the area's surface level and frees
// the attack points.
#pragma once

#include <cstddef>

#include "wq_types.h"

struct actor;
struct task_header;

constexpr u32 leaper_type = 0x51;
constexpr u32 leaper_attack_slot_count = 4;

// 1 while a creature leaps at that attack point. Cleared by the kind-6 record and by special
// enemy A when it withdraws.
extern u32 g_leaper_attack_slots[leaper_attack_slot_count];
extern f32 g_leaper_surface_y;   // the surface level: set by a kind-6 record, 0 until one runs

// Type data, as it lies in the event table behind the spawn record.
struct leaper_type_data {
    f32 speed_x;               // approach speed along x before it is aimed; kind 6: the surface level
    f32 speed_z;
    f32 hop_height;
    s16 style;                 // 0 shadow style, 1 fades in, other values opaque through the alpha path
    s16 kind;                  // 0 plain (counted in prop_shots), 1 lands on the ground, 2 swings its leap, 6 set-up
    u16 approach_frames;
    u16 hops_before_attack;
    u16 flight_frames;         // 0 is taken as 1: the leap divides by it
};
static_assert(offsetof(leaper_type_data, style) == 12 && offsetof(leaper_type_data, kind) == 14);
static_assert(offsetof(leaper_type_data, flight_frames) == 20);
constexpr u32 leaper_type_data_size = 22;   // what the class reads

enum : s16 { leaper_glide = 0, leaper_hop = 1, leaper_leap = 2, leaper_fall_away = 3, leaper_knocked = 4, leaper_float = 5 };
enum : u16 { leaper_below_surface = 0x1, leaper_on_ground = 0x2, leaper_shadow_style = 0x4 };
enum : s16 { leaper_kind_plain = 0, leaper_kind_lands = 1, leaper_kind_swing = 2, leaper_kind_setup = 6 };

constexpr u32 leaper_first_model = 4551;
constexpr u32 leaper_last_model = 4570;
constexpr s32 leaper_float_frames = 300;
constexpr s32 leaper_fall_away_frames = 64;
constexpr u32 leaper_shot_cue = 0x716a9;
constexpr u32 leaper_splash_loud_cue = 0x4116a9;
constexpr u32 leaper_splash_quiet_cue = 0x4216a9;
constexpr u32 leaper_land_cue = 0x2616a9;

// The class block (task heap; its pointer in the actor's class_block).
struct leaper_block {
    f32 home_pos[3];           // position at spawn; the hop base is its y
    f32 float_base_y;          // floating: centre height of the bob
    f32 flight_start[3];
    f32 move_vel[3];
    f32 flight_dx;             // leap: x distance to the attack point; leaving: the shadow scale
    f32 flight_dy;             // leap: y distance; floating: bob amplitude
    f32 flight_dz;
    f32 phase_speed;
    f32 phase;                 // bob phase in angle16 units
    f32 hop_height;
    f32 alpha;
    s16 style;
    s32 yaw;
    s32 yaw_speed;
    s32 pitch;                 // kept in 0..65535
    s32 pitch_speed;
    s16 spin;
    s16 mode;
    s16 mode_timer;
    s16 hop_phase;
    u16 leap_flags;
    s16 kind;
    s16 frame_model;
    s16 frame_last;
    s16 frame_first;
    s16 flight_step;           // capped at flight_frames - 1
    s16 attack_slot;           // -1 none
    s16 hops_before_attack;
    s16 hop_count;
    s16 approach_frames;       // set to 60 when it leaves
    s16 flight_frames;
    s16 swing;                 // kind 2: +2 or -2
    f32 speed_x, speed_z;      // from the type data: the aim scales each axis by its own
};

void leaper_init(task_header* task);       // constructor through the object type table
void leaper_update(task_header* task);
void leaper_leave_run(task_header* task);  // a creature that gave up its attack
// Chooses an attack point and starts the leap at it: 0, or -1 when no point is free or the
// player count is neither 1 nor 2.
s32 leaper_start_attack(actor* a);
leaper_block* leaper_block_of(actor* a);   // null for an actor without one
// The effects' updates.
void leaper_splash_run(task_header* task);
void leaper_ripple_run(task_header* task);
void leaper_blood_run(task_header* task);
