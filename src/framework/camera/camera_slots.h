// The stage's cameras: five camera records, the one on screen, the view selection that decides
// what moves them between commands, and the camera task that runs once a frame and turns every
// record's eye and angles into a world and a view matrix. The script's camera commands are in
// camera_commands.h; the stage view that follows the camera in stage_view_camera.h; the free
// camera in free_camera.h.
//
// Main thread only. Every index that reaches these records (displayed slot, command slot,
// view kind and variant) is checked here; a bad one is traced and changes nothing.
#pragma once

#include "wq_types.h"

inline constexpr u32 camera_slot_count = 5;
inline constexpr u32 camera_param_count = 8;
inline constexpr u32 view_kind_count = 5;
inline constexpr u32 view_variant_count = 9;
inline constexpr s32 camera_move_none = 0x7FFFFFFF;   // g_camera_move_left with no path move running

// A running command, called once a frame with the index of the slot it drives.
using camera_command_fn = void (*)(u32 slot);

// An eye position followed by its angles: what camera_look_at aims.
struct camera_eye {
    f32 eye[3];
    s32 angle[3];   // angle16: x (pitch), y (yaw), z (roll); the camera looks along its local -Z
};

struct camera_slot {
    f32 view[16];                 // world to camera: the inverse of the world matrix
    f32 world[16];                // camera to world
    camera_eye pose;
    f32 look_at[3];
    camera_command_fn command;    // camera_command_idle when nothing runs
    s32 frame;                    // frame along the camera path
    s32 play_frame;               // the frame a running path command shows next
    s32 end_frame;
    s32 param[camera_param_count];
};

extern camera_slot g_camera_slots[camera_slot_count];
extern s32& g_camera_path_frame;   // slot 0's frame: the stage's timeline clock
extern u32 g_camera_index;         // the displayed slot, 0..4

// View selection: the pending pair becomes active at the end of the camera frame.
extern u32 g_view_kind;
extern u32 g_view_variant;
extern u32 g_view_kind_pending;
extern u32 g_view_variant_pending;

extern u32 g_camera_path_id;       // the camera path slot 0 follows
extern s32 g_camera_move_left;     // frames left of the running path move
extern u32 g_camera_override;      // 1 while another subsystem drives the camera itself
// Set each frame by the hit effect: the nod of the displayed view and the frames it lasts.
extern s32 g_camera_shake_height;
extern s32 g_camera_shake_timer;
s32 camera_height_word();   // the shake height, as the page models read it

void camera_command_idle(u32 slot);   // the command of a slot that runs nothing

// Stage roots: the camera task, with the camera reset, view (1, 1) selected and the command
// ring emptied.
void camera_create_task();
// The camera task's update: the active view kind's step, slots 1..3's commands, the views.
void camera_run_frame();
// Slots 0..3 to the origin, slot 0 on screen, view (0, 0), the free camera's flags cleared and
// both scene lights back to their defaults.
void camera_reset_all();
// The stage-start event: slot 0 at frame 0, view (1, 3) pending, no path move, no override,
// the free camera's start state.
void camera_stage_start();
// Both store the selection and run the cell's set-up (the stage view's mode, the players'
// hooks); select also makes it active at once, set leaves that to the end of the camera frame.
// Cells outside the set-up table are refused with a trace.
void camera_select_mode(u32 kind, u32 variant);
void camera_set_mode(u32 kind, u32 variant);
u32 camera_view_cell_valid(u32 kind, u32 variant);
// Aims the record from its eye at the target, with the given roll.
void camera_look_at(camera_eye* record, const f32 target[3], s32 z_angle);
// Every slot's world and view matrices from its eye and angles; the displayed slot's view
// becomes the top of the matrix stack, the lights' view and the collision manager's camera.
void camera_build_views();
void camera_show_slot(u32 slot);   // refused (traced) past slot 4

// The displayed camera's slot and matrices (an index out of range shows slot 0).
const camera_slot& camera_displayed_slot();
const f32* camera_displayed_view();
const f32* camera_displayed_world();
// The displayed camera's own yaw. The stage view's yaw (g_view_angles[1]) is this turned half
// round: the view faces back along it.
s32 camera_displayed_yaw();
