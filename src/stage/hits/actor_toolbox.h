// The toolbox every stage actor leans on: ending an actor, dropping its word, placing it in
// view space and in the hit list, the on-screen test, the ground under a point, turning the
// yaw, the ballistic jump, voices, blob shadows, and applying the players' shots to body parts.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

struct actor;

// Actor life and registration.
void actor_kill(actor* a);   // ends the running task (in a walk it does not return): call from the actor's own update
void actor_drop_word_target(actor* a);
// The spawn's type data copied into `record` (`size` bytes); when the spawn gave fewer bytes
// (or none): a trace naming `who`, the actor ended, and false.
bool actor_read_type_data(actor* a, void* record, u32 size, const char* who);
// A task of `size` bytes that starts with its actor record: cleared, the actor live with no
// target or focus, drawn at full scale; null when the task heap has no room.
actor* actor_effect_task(task_update_fn update, u32 size);
// The top matrix moved to `pos`, turned by the actor's angles (z, then y, then x) and scaled by
// its draw scale: where its model is drawn.
void actor_matrix_pose(const actor& a, const f32 pos[3]);
void actor_update_view_position(f32 height);   // for g_current_actor
u32 actor_is_on_screen(const actor* a);        // 0 off screen (also behind the camera); the edges are on
s32 actor_screen_side(const actor* a);         // 1 on the right half (view-space x above 0), else -1
// The player-camera view is on and the player plays (or the demo runs); -1 gives 0.
u32 stage_player_camera_check(s32 player);

// Ground under a point: the first surface below, else g_ground_height. Both leave the surface
// kind of the nearest hit (0 for none) in g_segment_hit (stage_services.h).
f32 stage_ground_height(f32 x, f32 y, f32 z);
u32 stage_ground_hit(f32 x, f32 y, f32 z);      // the surface code of the nearest hit, 0 none

// Angles (angle16 values; only their low 16 bits count).
s32 math_angle_step_toward(s32 angle, s32 target, s32 max_step);
u32 math_angle_within(s32 angle, s32 centre, s32 half_width);
void math_yaw_between_points(f32 ax, f32 az, f32 bx, f32 bz, s32* out_yaw);
s32 actor_yaw_step_to_player(actor* a, s32 max_step);
s32 actor_yaw_step_to_view_point(actor* a, s32 max_step);
s32 actor_yaw_step_to_point(actor* a, f32 x, f32 z, s32 max_step);
u32 actor_yaw_step_to_point_check(actor* a, f32 x, f32 y, f32 z, s32 max_step, s32 window);
// The launch velocity and acceleration of a fall from start onto a lower target under gravity
// g (per frame); *out_frames 0, with a zero velocity and acceleration, when there is no such
// fall: a target not below the start, g not above 0, a value not finite, or a fall of more
// than 65536 frames.
void math_ballistic_arc(f32 velocity[3], f32 acceleration[3], const f32 start[3], const f32 target[3], f32 gravity,
                        s32* out_frames);

// Hits and parts.
extern s32 g_hit_order[2];              // players whose hits apply this frame, first then second; -1 none
extern u32 g_player_hit_part[2];
extern u32 g_player_hit_result[2];      // 0 nothing, 1 damaged, 2 hurt only, 3 severed, 4 finished (classes), 5 no effect
void part_order_player_hits();
// For g_current_actor: applies the ordered players' marks to the parts they hit, writes the
// outcomes and clears both players' marks. Part ids and kinds outside the damage table change
// nothing (outcome 0).
void part_apply_player_hits();
void part_spawn_severed_head(actor* a, u32 model_id);

// Sound and drawing.
void zombie_play_voice(actor* a, s32 voice);   // voice 0..4
void actor_draw_shadow_sized(actor* a, f32 width, f32 depth);   // actor_draw_shadow: actor_services.h
