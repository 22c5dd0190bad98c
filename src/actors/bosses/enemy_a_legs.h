// The leg maths of special enemy A: which feet stand, how far the ground following lifts the
// body, the knee bend a pose already has and the two-bone solve that brings a planted foot
// down onto the ground. Matrices are 16 f32 in rows with points as row vectors (the game's
// matrix stack convention); these routines use the stack as a calculator and leave it as they
// found it.
#pragma once

#include "wq_types.h"

constexpr f32 enemy_a_thigh_length = 8.432f;
constexpr f32 enemy_a_shin_length = 9.514f;
constexpr f32 enemy_a_thigh_length2 = 71.0986f;
constexpr f32 enemy_a_shin_length2 = 90.5162f;
constexpr f32 enemy_a_ankle_drop = 1.25f;      // the ankle below the foot's origin, in its axes
constexpr f32 enemy_a_follow_limit = 0.3f;     // the most the body is lifted or lowered a frame
constexpr s32 enemy_a_foot_mode_none = 6;

// foot 0 is leg A (parts 13, 14, 15), foot 1 leg B (parts 10, 11, 12).
u32 enemy_a_foot_planted(s32 foot_mode, u32 foot);

// The lift of the body this frame: the planted foot's ground (foot A first) less its ankle, or
// with no foot planted the ground under pos less pos y; clamped to the follow limit.
f32 enemy_a_body_offset(s32 foot_mode, const f32 ankle_y[2], const f32 ground[2], f32 pos_y, f32 ground_at_pos);

// A foot is brought onto its ground when it stands, or when it would end below it after the
// body's lift.
u32 enemy_a_foot_has_target(u32 planted, f32 ankle_y, f32 ground, f32 offset);

// The knee bend of the pose: the shin's y axis in the frame of its thigh, as atan2(z, y).
s32 enemy_a_pose_knee_bend(const f32 thigh[16], const f32 shin[16]);

// Hip pitch, hip yaw and knee targets (angle16) that put the ankle of a leg whose thigh stands
// at thigh_world (raised by the body's lift) on the target point.
struct enemy_a_leg_angles {
    s32 hip_pitch;
    s32 hip_yaw;
    s32 knee;
};
enemy_a_leg_angles enemy_a_leg_targets(const f32 thigh_world[16], const f32 target[3], s32 pose_bend);
