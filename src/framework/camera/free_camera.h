// The free camera: between scripted moves slot 0 rides along the stage's camera path with the
// stage view and turns its look-at point toward the enemies in the focus table, so that the
// players see what they have to type at; with nothing to see it swings back onto the path's
// own look-at point. Also the fixed camera, which copies the stage-view record, and the idle
// steps of view kind 4.
#pragma once

#include "camera_slots.h"
#include "wq_types.h"

enum : u32 {
    free_camera_idle = 2,
    free_camera_tracking = 3,
    free_camera_held = 6,   // g_camera_override: another subsystem drives the camera
};

inline constexpr u32 orbit_rate_table_count = 4;
inline constexpr s16 orbit_rate_table_aim_at_once = 0;   // all 0: each frame the look turns the whole way
inline constexpr s16 orbit_rate_table_usual = 1;         // the selector after every reset
inline constexpr u32 orbit_rate_entries = 64;        // by angle / 128, angles held to 0..0x1FFF
inline constexpr u32 camera_route_count = 3;

struct camera_route_choice {
    s32 start_frame;
    s32 path_id;
};

extern u32 g_free_camera_state;
extern s8 g_focus_mode;                  // 0 in this game
extern u8 g_focus_clear;
extern u8 g_aim_pending;                 // the idle camera is swinging back
extern u8& g_camera_aimed;               // the look reached its goal this frame (g_camera_arrived)
extern f32 g_focus_point[3];
extern u32 g_focus_found;                // 0 when no focused actor exists
extern s16 g_orbit_rate;                 // remaining steps of the orbit
extern s16 g_orbit_rate_selector;
extern u8 g_eye_smoothing;
extern u32 g_free_camera_reset_on_entry;
extern camera_route_choice g_route_choices[camera_route_count];
extern u32 g_route_choices_set;

extern const s8 orbit_rate_tables[orbit_rate_table_count][orbit_rate_entries];

// The entry a free-view variant installs on slot 0 (4 free camera setting up the stage view,
// 6 free camera, 7 fixed camera); null for any other variant.
camera_command_fn camera_free_view_entry(u32 variant);
// The focus point from the focus table's entries 0..3; the stage-view record's look-at point
// (and focus-found 0) when none is in use.
void camera_update_focus();
// The point at distance 100 from the centre on the great circle from the direction of start
// toward the direction of target, turned by done / (done + remaining) of the angle between them.
void camera_orbit_point(const f32 centre[3], const f32 target[3], const f32 start[3], f32 out[3], s32 done,
                        s32 remaining);
// One idle step of view kind 4: with swing_back the idle state's swing back onto the path; without
// it the plain step of cell (4, 7).
void free_camera_idle_step(u32 swing_back);
// A focused actor's point: its ground point as the actor's update left it, already raised by
// the height it passed to actor_update_view_position.
struct actor;
void camera_actor_aim_point(const actor& a, f32 out[3]);
