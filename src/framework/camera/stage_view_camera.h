// The stage view: the players' own place in the world, which the enemies walk toward and
// measure distances from, and where the avatars are drawn. It is no rendering camera: each
// frame one mode function derives it from camera slot 0, from the stage-view record that a
// camera path moves, or from the players' avatars. The camera's view selection installs the
// mode; the game update calls camera_update_stage_view once a frame.
#pragma once

#include "camera_slots.h"
#include "wq_types.h"

// The stage-view record: where the path modes and the free camera keep the stage's own place
// along the current camera path.
struct stage_view_record {
    f32 frame;
    camera_eye pose;
    f32 look_at[3];
    s32 path_start;   // remembered by a path command with flags bit 1
    s32 path_end;
};
extern stage_view_record g_stage_view;

extern f32 g_view_pos[3];
extern s32 g_view_angles[3];        // angle16: x, y, z
extern f32 g_ground_height;         // the stage's default ground height
extern u32 g_view_ground_flag;      // 1: the view's height is g_ground_height
extern u32 g_view_path_advance;     // 1: the path modes advance every frame

// The push: a 30-frame slide backwards on the second player's back button.
struct stage_view_push {
    s32 yaw;
    u32 request;
    s32 frames_left;
    f32 velocity[3];
    f32 acceleration[3];
};
extern stage_view_push g_view_push;

enum stage_view_mode : u32 {
    stage_view_none = 0,
    stage_view_glide,            // from the players' avatars
    stage_view_from_camera,      // from slot 0
    stage_view_follow,           // from the stage-view record's eye
    stage_view_push_mode,        // from slot 0 once, then a push on a button
    stage_view_path,             // along the remembered camera path
    stage_view_path_inclusive,   // the same, one frame further
    stage_view_mode_count,
};
// Installs a mode (running its entry); a value past the modes is refused with a trace.
void stage_view_select(u32 mode);
u32 stage_view_current_mode();   // stage_view_none when no mode runs

void camera_update_stage_view();   // the mode's step of this frame
// Stage start: the view at the origin with no angles, ground height 0, no mode.
void camera_view_reset();
// The height of the view over the record's eye: the ground height when the ground flag is set.
f32 stage_view_record_height();
