// What special enemy A's fighting, reaction and defeat states share: the running enemy's
// block, the ground under it, where the player and home lie from it, and the sums of a state
// that moves by its own velocity.
#pragma once

#include "enemy_a.h"
#include "wq_types.h"

struct actor;

// Actor flags with the class's own meanings.
constexpr u32 enemy_a_flag_no_reaction = 0x2000;   // words land without a reaction; the attacks clear it
constexpr u32 enemy_a_flag_pose_held = 0x4000;     // the body's motion clock stands
constexpr u32 enemy_a_flag_no_ground = 0x20000;    // no ground following

// The ground under the enemy, probed from 100 above it.
f32 enemy_a_ground_under(const actor* a);

// The x-z offset of the enemy from the player (pos - g_view_pos), its length, and whether the
// enemy faces the player: the model looks along its own -z, so facing is the offset within
// 45 degrees of its +z.
void enemy_a_player_offset(const actor* a, f32* dx, f32* dz);
f32 enemy_a_player_distance(const actor* a);
u32 enemy_a_faces_player(const actor* a);
void enemy_a_turn_to_player(actor* a);        // at most 512 a frame

// home - pos carried into the enemy's frame (yaw and roll undone): its z, which stays above 0
// while home lies behind the enemy.
f32 enemy_a_home_depth(const actor* a, const enemy_a_block& b);
// Turns the enemy's back toward the point `back` units behind home along the arena axis.
void enemy_a_back_toward_home(actor* a, const enemy_a_block& b, f32 back);

// pos += vel, then vel y += accel y: the states that fly or fall do it after their step.
void enemy_a_integrate(actor* a);

// The world point of a body part as the last draw posed it (part 1 the body, 2 the head).
void enemy_a_part_world(const actor* a, s32 part, f32 out[3]);

// The motion has shown frame `mark`, or its last frame when it is shorter: a step that waits
// for a frame of its motion goes on with a motion of any length.
u32 enemy_a_motion_past(const actor* a, s32 mark);


// enemy_a_level() as an index of the tables by level.
u32 enemy_a_level_index();
