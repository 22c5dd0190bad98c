// Object type 0x33: fourteen small stage gimmicks chosen by the spawn parameter (the kind): a
// carrier on a camera path that riders stand on and that can blow up and burn (1), a timed
// model (2), blasts (3, 5), a pushable body (4), a one-shot effect (6), a sound list (7),
// explosions (8, 12), fires (9, 13), a flag timer (10), a music start (11) and a static model
// (99). Every gimmick holds a word-target entry from its first update to its end.
//
// Actor fields: spawn_param (the kind), step (sub-step), variant (the body model), timer (the
// gimmick's own updates, the first counting 1), timer2 (the carrier's blast counter, the
// explosion's countdown), saved_state (the sound list's entry), part_timer (the fire frame),
// leap_phase and carry_yaw (the carrier's two flame frames), head_yaw (its wheel angle),
// walk_distance and walk_done (its time and end time), draw_scale.
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_ref.h"
#include "wq_types.h"

struct actor;
struct task_header;

// Flags of the gimmick's own.
enum : u32 {
    gimmick_riders_off = 0x10000000,
    gimmick_blasted = 0x40000000,
    gimmick_pushed_strong = 0x8000000,   // a hitter with this (or riders-off) pushes 1.8 times as hard
};

enum gimmick_kind : u16 {
    gimmick_kind_carrier = 1,
    gimmick_kind_timed_model = 2,
    gimmick_kind_blast = 3,
    gimmick_kind_pushable = 4,
    gimmick_kind_timed_blast = 5,
    gimmick_kind_effect = 6,
    gimmick_kind_sound_list = 7,
    gimmick_kind_explosion = 8,
    gimmick_kind_fire = 9,
    gimmick_kind_flag_timer = 10,
    gimmick_kind_music = 11,
    gimmick_kind_explosion_quiet = 12,
    gimmick_kind_fire_quiet = 13,
    gimmick_kind_static = 99,
};

// Type data as it lies in the event tables (little-endian).
struct gimmick_carrier_data {
    u32 model;
    s32 mesh_id;               // -1: a sphere body of the radius below
    f32 radius;
    u32 path;
    f32 end_time;
    f32 blast_time;            // -1: never
    s32 riders_off_time;
    s32 end_frame;
    u8 riders_off_flag;
    u8 end_flag;
    u8 unused[2];
    f32 blast_pos[3];
    s32 blast_angles[3];
};
static_assert(sizeof(gimmick_carrier_data) == 60);

struct gimmick_pushable_data {
    u32 model;
    s32 mesh_id;
    f32 radius;
    u8 enable_flag;
    u8 end_flag;
};
inline constexpr u32 gimmick_pushable_data_size = 14;

// A timer entry: mode 0 fires when the gimmick's update count equals the value, mode 1 in the
// frame when the camera path frame equals it; a sound list ends at mode -1.
struct gimmick_timer_entry {
    s16 mode;
    s16 value;
};

inline constexpr u32 gimmick_carrier_special = 8750;    // the carrier with its own parts and sounds
inline constexpr u32 gimmick_explosion_first = 6174;    // 6175..6234 shown
inline constexpr u32 gimmick_explosion_last = 6234;
inline constexpr s32 gimmick_explosion_countdown = 20;
inline constexpr u32 gimmick_fire_first = 7652, gimmick_fire_last = 7691;
inline constexpr s32 gimmick_fire_delay = 20;           // frames from the blast to the fire
inline constexpr u32 gimmick_cue_engine = 0x423a9, gimmick_cue_engine_stop = 0x523a9;
inline constexpr u32 gimmick_cue_fire = 0x723a9, gimmick_cue_fire_stop = 0x823a9;
inline constexpr u32 gimmick_cue_explosion = 0x1523a9, gimmick_cue_explosion_quiet = 0x2725a9;
inline constexpr u32 gimmick_cue_explosion_second = 0x2f16a9;
inline constexpr u32 gimmick_cue_music = 0x1000000d;

void gimmick_init(task_header* task);
void gimmick_carrier_run(task_header* task);
void gimmick_timed_model_run(task_header* task);
void gimmick_blast_once_run(task_header* task);
void gimmick_pushable_run(task_header* task);
void gimmick_timed_blast_run(task_header* task);
void gimmick_effect_once_run(task_header* task);
void gimmick_sound_list_run(task_header* task);
void gimmick_explosion_run(task_header* task);
void gimmick_fire_run(task_header* task);
void gimmick_flag_timer_run(task_header* task);
void gimmick_music_once_run(task_header* task);
void gimmick_explosion_quiet_run(task_header* task);
void gimmick_fire_quiet_run(task_header* task);
void gimmick_static_run(task_header* task);

// The carrier step and the push step, shared with the path-driven set pieces.
void gimmick_carrier_path_step(actor& a, const gimmick_carrier_data& d);
void gimmick_push_step(actor& a);

// Shared by the kinds: a timer entry's test; the end of a gimmick (its carrier reference
// cleared first when it is the carrier riders read).
bool gimmick_timer_fires(const actor& a, const gimmick_timer_entry& e);
void gimmick_end(actor& a);
