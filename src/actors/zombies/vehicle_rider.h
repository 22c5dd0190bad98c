// The vehicle rider (object type 0x21): a zombie riding a vehicle that drives along a path past
// the camera; its word can be typed only within a stretch of the path, shooting it throws it
// off, and one not shot in time escapes with the vehicle.
//
// Two forms. The normal form rides through camera paths 72 to 74 on path rows 0..2; shooting it
// sends the stage down branch 1 and earns bonus code 54. In game mode 3 riders come one after
// another on rows 3..10, each word chosen for a budget that shrinks with the riders the player
// has met.
//
// Class words of the rider's record:
//   timer2       rider_index, the row of the rider tables
//   path_value   rider_counter, the game-mode-3 path frame
//   leap_phase   fall_frames
//   leap_end     the movement of the last path step, kept for the fall
//   timer        the corpse's countdown
//   step         the approach's sub-step
// The vehicle is a second task of the actor's size that only moves and draws; its words:
//   base_motion  model set 0 or 1        timer        wheel angle (angle16)
//   timer2       1 while the axles spin  leap_phase   steer count
//   carry_yaw    steer angle             resume_state rider_index
//   path_value   rider_counter
#pragma once

#include "wq_types.h"

struct actor;
struct bone_tree_node;
struct task_header;

constexpr u32 vehicle_rider_type = 0x21;

constexpr u32 rider_row_count = 11;          // 0..2 the normal form, 3..10 game mode 3
constexpr u32 rider_first_timed_row = 3;
constexpr u32 rider_timed_rows = 8;
struct rider_row {
    s16 path;
    s16 start_frame;       // game mode 3: rider_counter at the appearance
    s16 appearance_frame;
    s16 word_off_frame;
    s16 cue_frame;         // the vehicle's engine cue
};
extern const rider_row rider_rows[rider_row_count];
s32 rider_path_end(u32 row);                 // the path's last frame (frame_mark_table); 0 outside

constexpr s32 rider_motion_ride = 1055;
constexpr s32 rider_motion_thrown = 1029;
constexpr s16 rider_bonus_code = 54;
constexpr u32 rider_vehicle_cue = 0x719a9;
constexpr s32 rider_corpse_frames = 120;
// The normal form's camera paths and its rows' paths.
constexpr u32 rider_camera_path_in = 72;     // rows 0 -> 1 at frame 190
constexpr u32 rider_camera_path_word = 73;   // the word shows from 100 to 220; escape after 289, gone at 385
constexpr u32 rider_camera_path_out = 74;
constexpr s32 rider_word_on_frame = 100;
constexpr s32 rider_word_off_frame = 220;
constexpr s32 rider_escape_frame = 289;
constexpr s32 rider_escaped_end_frame = 385;
constexpr s32 rider_ride_frame = 190;
constexpr u32 rider_steer_path = 373;

void rider_init(task_header* task);   // constructor through the object type table

// Game mode 3: the word budget of a player's n-th rider (n from 1) and the draw that may
// raise (n up to 50, kind 0) or lower (above 50, kind 15) it by 100. *kind is left alone
// without the chance.
s32 rider_word_budget(s32 n, u32 draw, s16* kind);

// Game mode 3's wait, shared by the rider and its vehicle: the counter runs (from the
// appearance frame - 20, set while the camera frame is 0) unless event flag 0xF2 holds it;
// 1 when it has reached the row's appearance frame.
u32 rider_wait_count(s32* counter, u32 row);

// The rider's updates.
void rider_state_approach(task_header* task);
void rider_state_ride(task_header* task);
void rider_state_wait(task_header* task);
void rider_state_ride_timed(task_header* task);
void rider_state_fall(task_header* task);
void rider_state_corpse(task_header* task);
void rider_state_escaped(task_header* task);

// Routines.
void rider_follow_path(actor* a, u32 path, s32 frame);
void rider_follow_path_delta(actor* a, u32 path, s32 frame);
void rider_fall_step(actor* a);
void rider_draw(actor* a);
void rider_draw_part(const bone_tree_node* node);

// The vehicle (rider_vehicle.cpp).
task_header* rider_vehicle_spawn(u32 rider_index);
void rider_vehicle_init(task_header* task);
void rider_vehicle_follow(task_header* task);
void rider_vehicle_stop(task_header* task);
void rider_vehicle_wait(task_header* task);
void rider_vehicle_drive(task_header* task);
void rider_vehicle_draw(actor* v);
// The camera path rows 0..2 follow on the normal form's camera path (362, 368, 367 on 72, 73,
// 74); 0 for any other.
u32 rider_vehicle_path_for_camera(u32 camera_path);
