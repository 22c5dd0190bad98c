// The flip target: a flat board that lies on the ground where a pack would stand, flips up on
// its edge once a pack member starts to move, and from then on can be shot any number of
// times: each hit throws it spinning into the air; it lands on a corner, tips back upright and
// waits for the next. It carries no word; each hit shows a hit marker at the shooter's aim.
// It lives for a number of script sections and then removes itself.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

constexpr u32 flip_target_model = 0x18a1;
constexpr u32 flip_target_hit_cue = 0x1116a9;
constexpr u32 hit_marker_first_model = 3688;
constexpr u32 hit_marker_last_model = 3702;
constexpr f32 hit_marker_scale = 1.5f;
constexpr s32 flip_rise_frames = 32;   // the flip-up

enum : s32 { flip_lying = 0, flip_rising = 1, flip_flying = 2, flip_tipping = 3, flip_upright = 4 };

// Raised by the pack when a member leaves its start delay (the pack's); the flip target clears
// it at its creation and flips up when it is set.
extern u8 g_pack_started;

// Corners of the board in its own plane (z = 0): the order decides which of two corners that
// touch the ground in one frame it pivots on (the later one).
inline constexpr f32 flip_target_corners[4][2] = {
    { -5.623477f, -3.766336f }, { -5.623477f, 3.766336f }, { 5.623477f, -3.766336f }, { 5.623477f, 3.766336f } };

// The target's record: an actor head (the collision list and the hit bits read it) and its own
// fields.
struct flip_target {
    actor body;               // flags, aux_flags, target_index, view_pos, radius
    f32 pos[3];
    f32 pivot[3];             // ground point of the corner it tips on (state 3)
    s32 pitch, yaw, roll;     // angle16: turned about y by yaw, then z by roll, then x by pitch
    s32 pitch_speed, roll_speed;
    s32 pitch_brake, roll_brake;   // added to the speeds every flying frame
    f32 vel_y;
    f32 rise;                 // speed of the flip-up
    s32 rise_frames;          // frames of the flip-up done
    s32 state;
    s32 section;              // g_script_section at the last check
    s32 section_changes;
    s32 corner;               // corner it rests on, -1 none
    s32 bounces;              // settling events while tipping
    s32 life;                 // 0 in area 3 (ends at the second section change), else 1 (the fourth)
};

// The hit marker: a flipbook of models 3689..3702 facing the camera, one a frame.
struct hit_marker {
    task_header task;
    f32 pos[3];
    s16 frame;                // model drawn this frame
    f32 scale;
};

flip_target* flip_target_create(f32 x);   // null when the task heap is full
void flip_target_update(task_header* task);
// The marker where the player's aim lies at the depth of the target, on the target's z.
void hit_marker_at_aim(s32 player, const flip_target& target);
void hit_marker_update(task_header* task);
