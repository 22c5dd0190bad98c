// Props that carry a word and turn a player's shot into a script decision: the beacon on a
// roof whose rotating light tips over when shot (kind 14), the object swinging on a frame that
// drops when shot (kind 19), the animated target (kind 25) and the hanging object on a
// keyframed swing (kind 56). Kinds 14 and 19 store their value as g_route_choice when they are
// placed and set the other route (1 - value) when shot; kind 25 sets route 1 when shot in
// area 23; kind 56 raises event flag 14.
//
// Kinds 14, 19 and 25 count as enemies while they wait for their shot (kind 14 in
// g_enemy_count_b, the others in g_enemy_count), which the script's enemy waits read. Each
// leaves its count exactly once, however it ends: given up, shot, landed, or ended by a
// section, an area or its own time (route_prop_end).
//
// Fields a route prop uses besides the common ones:
//   head.pos                  the pivot of the swinging kinds (19, 56)
//   head.angle_x/y/z          the swing angles (19, 56)
//   counters[0]               the frame counter (14, 25), the rest counter of the swing (19)
//   counters[1]               the voice counter (19)
//   counters[2]               swings made (19), the blink counter (25)
//   counters[3]               the keyframe counter (19, 56)
//   count                     1 while the prop holds its enemy count
//   phase                     the swing phase (19)
//   target_angle              the hanging object's own angle (19)
//   base[0], velocity[1]      the hanging object's drop and fall speed (19, 56)
//   velocity[1], amplitude    the falling beacon's speed and gravity (14)
//   scale                     the fallen beacon's pivot (14)
//   index                     the end it lies on, +1 or -1 (14)
//   light_phase               the beacon's light (14)
//
// Main thread only, inside the task walk of the stage scene.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

struct prop_record;
struct task_header;

// Models (route_prop_content.h has the group they load with).
inline constexpr u32 route_beacon_model = 4407;
inline constexpr u32 route_hanging_model = 4408;
inline constexpr u32 route_frame_model = 508;
inline constexpr u32 route_event_frame_model = 6459;

// The kinds' fixed numbers.
inline constexpr f32 route_beacon_roof = 36.0f;           // the beacon stands and lands at this height
inline constexpr f32 route_beacon_half_length = 0.96f;    // its ends above and below its middle
inline constexpr s32 route_beacon_word_from = 129;        // counter values
inline constexpr s32 route_beacon_gives_up = 229;
inline constexpr s32 route_beacon_lasts = 449;
inline constexpr u32 route_beacon_end_area = 6;
inline constexpr s32 route_target_gives_up = 254;
inline constexpr u32 route_target_area = 23;              // the only area where the target reacts
inline constexpr s32 route_swing_count = 4;               // swings an unshot kind-19 prop waits
inline constexpr s32 route_key_frames = 60;
inline constexpr u32 route_event_flag_shake = 33;         // kind 19 follows the keyframes
inline constexpr u32 route_event_flag_swing = 5;          // kind 56 follows the keyframes
inline constexpr u32 route_event_flag_shot = 14;          // kind 56 raises it when shot
inline constexpr f32 route_fall_gravity = 0.02722f;

inline constexpr u32 route_cue_beacon_shot = 0x1116A9;
inline constexpr u32 route_cue_swing_shot = 0xF16A9;
inline constexpr u32 route_cue_target_shot = 0x2F16A9;
inline constexpr u32 route_cue_swing = 0x1C16A9;
inline constexpr u32 route_cue_shaken = 0x2116A9;
inline constexpr u32 route_voice_swing_starts = 0x2000001F;
inline constexpr u32 route_voice_swing_gone = 0x20000015;

// The set-ups of kinds 14, 19, 25 and 56 in the generic constructor (after its common steps).
// Kinds 19, 25 and 56 take their word here whatever their parameter; a prop that already took
// one in the common step keeps it (a word is attached once).
void route_prop_set_up(prop_record* p, s32 kind, const actor* spawner);

void prop_route_beacon_run(task_header* task);   // 14
void prop_route_swing_run(task_header* task);    // 19
void prop_route_target_run(task_header* task);   // 25
void prop_event_swing_run(task_header* task);    // 56

// What the behaviours share.
// Leaves the prop's enemy count (kind 14: g_enemy_count_b, else g_enemy_count) if it still
// holds it; a count already at 0 stays there.
void route_prop_leave_count(prop_record* p, bool count_b);
// Ends the running prop (prop_end) after leaving its count.
void route_prop_end(prop_record* p, bool count_b);
// Word bit 0x200 cleared, 0x400 set, and the word released; nothing when it is off already.
void route_prop_word_off(prop_record* p);
