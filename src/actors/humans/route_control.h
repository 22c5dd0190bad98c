// The route-driven character (object type 0x10) and the route scripts it acts out: the
// character's type data, its route control block (one per character, from the task heap, kept
// in the actor's class_block) and the interpreter's surface. The followers among the common
// zombies read the block of their leader through their `route` field.
//
// Route scripts are compiled into the game as typed records (route_script.h): a command names
// its operation by enum and holds its operands in typed fields; a native command is an enum
// the interpreter maps to its own routine, never a function pointer taken from data.
#pragma once

#include "actor_ref.h"
#include "actor_services.h"
#include "wq_types.h"

struct actor;
struct route_cmd;
struct route_item;
struct route_sound;

constexpr u32 route_char_type = 0x10;

// Type data of a route character, in bytes: i8 model type, i8 route number, i16 camera path id
// and i16 frame that start the end countdown, i16 the countdown, u32 the model's part list,
// i32 the companion count n at 12, then n words: event addresses of the companions' spawn
// records. Counts above route_companion_cap are cut to it.
constexpr u32 route_char_type_data = 16;
constexpr u32 route_char_companion_count_offset = 12;
constexpr u32 route_companion_cap = 16;
constexpr u32 route_item_cap = 8;           // carried items; more are refused (traced)

// Segment flag bits (command 44's operand): wait conditions and options.
enum : u32 {
    route_wait_enemies = 0x1,
    route_wait_enemies_b = 0x2,
    route_wait_companions = 0x4,
    route_wait_count = 0x8,
    route_wait_reached = 0x10,
    route_wait_facing = 0x20,
    route_wait_behind = 0x40,
    route_wait_camera = 0x80,
    route_wait_loops = 0x100,
    route_wait_frame = 0x200,
    route_wait_landed = 0x400,
    route_wait_signal = 0x800,              // followers set it to signal their arrival
    route_wait_focus_free = 0x1000,
    route_wait_flag = 0x2000,
    route_reset_frame_limit = 0x4000,
    route_root_turn_bones = 0x8000,         // how a motion change carries the root over
    route_root_turn_root = 0x10000,
    route_root_keep_position = 0x20000,
    route_focusable = 0x40000,
    route_leave_count = 0x80000,
    route_model_flag_2 = 0x100000,
    route_root_no_blend = 0x200000,
    route_item_given = 0x400000,            // an item reward was handed out this frame
    route_push_out = 0x1000000,
    route_remove_offscreen = 0x2000000,
    route_hold = 0x4000000,                 // cleared by command 44; holds the wait before it runs
    route_uncounted = 0x8000000,
    route_rescue = 0x10000000,
    route_captions_after_skip = 0x20000000,
    route_wait_players = 0x40000000,
    route_condition_bits = 0x40003FFF,
};

// target_kind values besides a point of the script.
enum : s32 {
    route_target_none = 0,
    route_target_point = 1,                 // `target` holds the point
    route_target_camera = -1,
    route_target_opposite = -2,             // the point mirrored through the character from the camera
    route_target_ref = 2,                   // `target_ref` names the point (command 5 with a point)
};

// One carried item: its record and the segment bits that release it.
struct route_item_entry {
    const route_item* item;
    u32 release;
};

// The per-frame behaviour a native command sets (the interpreter's own routines only).
using route_hook = void (*)(actor* character);

struct route_control {
    u32 mark;                               // route_control_mark once started
    u32 segment_flags;
    u32 state_bits;                         // 0x1: left the route-character count
    s32 frame_limit;
    s16 loops;                              // negative: endless
    s16 blend;
    s16 cam_path, cam_frame;
    s16 wait_timer;                         // -1 none
    s16 wait_frame;
    s16 landed;
    s16 wait_flag;
    s16 skip;
    s16 companions;                         // living companions in companion_list
    s16 companion_limit, enemy_limit, count_limit;
    s16 end_path, end_frame;
    s16 end_countdown;
    s16 companion_a, companion_b;           // order for waiting passengers (49 finishes them)
    f32 target[3];
    f32 reach;
    s32 target_kind;
    const f32* target_ref;
    const route_cmd* script;                // the present segment
    const route_cmd* hit_script;
    const route_cmd* hit_script_alive;
    const route_cmd* jump;
    const route_sound* sound_list;          // next {cue, frames} pair, ended by a cue of -1
    route_hook hook;                        // never null: the empty routine when idle
    actor_ref companion_list[route_companion_cap];
    actor_ref companion_focus;              // the follower that claimed the character
    actor_ref carrier;
    s16 reward_player;                      // -1 either
    s16 item_count;
    route_item_entry item_list[route_item_cap];
    const route_item* item_choice;
    f32 height_target, height_step;
    u8 hit_pos_mode;
    u8 voice_set;                           // 255: by the model type
    s16 hit_kind;
    u32 cue, cue_delay;
    u32 look_mode;
    const f32* look_ref;
    s32 head_angles[3];
    s32 face_frame, face_frames, face_set;  // face_set 6: none
    s16 hit_bone;
    s16 move_frames;
    f32 move_end[3];
    s16 phase_value;
    const s32* phase_ref;
    f32 vel_native[3];                      // the native commands' own velocity (rise, walk)
};

// The control block of a route character, or null for any other actor (or one that has none).
route_control* route_control_of(actor* character);

// The script of a route number, or null outside the table (traced by the caller).
const route_cmd* route_script_of(s32 route_number);

// Gives a zeroed block its starting values: wait_timer -1, blend 10, hit_pos_mode 2, hit_bone 2,
// voice_set 255, reward_player -1, face_set 6, height_target 1.0, the empty hook.
void route_control_start(route_control& c);

// The interpreter.
const route_cmd* route_run(actor* character, const route_cmd* at);  // runs up to the next segment; stores it
const route_cmd* route_fast_run(actor* character, const route_cmd* at);
u32 route_wait_check(actor* character);   // 1 when the wait ended and the next segment is current
void route_hook_none(actor* character);   // the empty routine

extern route_control* g_zombie_control;   // the block of the character that runs now

// Marks a block that route_control_start has given its starting values.
constexpr u32 route_control_mark = 0x52544531;

// Commands one call of route_run or route_fast_run applies at most: a script that runs past
// it is cut off there (traced) and ends.
constexpr u32 route_command_budget = 512;

// The point the target conditions and the yaw turn use: `target` (target_kind 0 or above), the
// camera (-1) or the camera's point mirrored through the character (another negative value),
// in the carrier's frame while the character rides one.
void route_target_position(actor* character, const route_control& c, f32 out[3]);
// The yaw step (angle16, -32768..32767) that turns the character to face the point (it looks
// along its local -z); 0 when it faces it.
s32 route_yaw_step_to(const actor* character, const f32 point[3]);

// The route character's motion change (its own module): plays `motion` from start_frame with
// the control block's blend, carrying the root over as the segment flags say.
void route_char_motion_change(actor* character, s32 motion, u32 segment_flags, s32 start_frame);
