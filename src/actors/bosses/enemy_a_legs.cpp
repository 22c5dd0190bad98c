/*
 * Works out how the legs meet the ground: the body is first shifted towards the planted foot's
 * ground, then a foot with a target is solved as a triangle of thigh, shin and hip-to-ankle
 * distance. The solve takes the bend already in the pose, because its knee result is relative to
 * it. The matrix work goes through the shared stack, and a successful push is popped before
 * returning.
 */
#include "enemy_a_legs.h"

#include "angle_math.h"
#include "enemy_a.h"
#include "matrix_transforms.h"
#include "wq_math.h"

namespace {

f32 abs_of(f32 v) { return v < 0.0f ? -v : v; }

// The point in the frame of the matrix on the top of the stack.
void into_top_frame(const f32 point[3], f32 out[3]) {
    // The top entry itself becomes the inverse, so a caller that needs the original matrix again
    // must set it anew.
    matrix_invert(nullptr);
    matrix_transform_point(point, out);
}

} // namespace

u32 enemy_a_foot_planted(s32 mode, u32 foot) {
    switch (mode) {
    case 0: case 1: return 1;
    case 2: case 4: return foot == 0 ? 1 : 0;
    case 3: case 5: return foot == 1 ? 1 : 0;
    default: return 0;
    }
}

f32 enemy_a_body_offset(s32 mode, const f32 ankle_y[2], const f32 ground[2], f32 pos_y, f32 ground_at_pos) {
    f32 f;
    if (enemy_a_foot_planted(mode, 0)) f = ground[0] - ankle_y[0];
    else if (enemy_a_foot_planted(mode, 1)) f = ground[1] - ankle_y[1];
    else f = ground_at_pos - pos_y;
    // Only a NaN differs from itself; it would pass both limit comparisons below, so it gives no
    // lift.
    if (!(f == f)) return 0.0f;
    return f < -enemy_a_follow_limit ? -enemy_a_follow_limit : (f > enemy_a_follow_limit ? enemy_a_follow_limit : f);
}

u32 enemy_a_foot_has_target(u32 planted, f32 ankle_y, f32 ground, f32 offset) {
    return planted || ankle_y + offset < ground ? 1 : 0;
}

s32 enemy_a_pose_knee_bend(const f32 thigh[16], const f32 shin[16]) {
    if (!matrix_push(thigh)) return 0;
    matrix_translate(0.0f, -enemy_a_thigh_length, 0.0f);
    matrix_invert(nullptr);
    const f32 shin_y[3] = { shin[4], shin[5], shin[6] };
    f32 v[3];
    matrix_transform_vector(shin_y, v);
    matrix_pop(1);
    return angle_from_radians(wqArcTan2(v[2], v[1]));
}

enemy_a_leg_angles enemy_a_leg_targets(const f32 thigh_world[16], const f32 target[3], s32 pose_bend) {
    enemy_a_leg_angles out = { 0, 0, 0 };
    if (!matrix_push(thigh_world)) return out;
    f32 t[3];
    into_top_frame(target, t);
    // With the target less than 1 off in x or in z the yaw stays 0, since close to the thigh's
    // axis its direction is unsteady.
    if (abs_of(t[0]) >= 1.0f && abs_of(t[2]) >= 1.0f) out.hip_yaw = angle_from_radians(wqArcTan2(-t[0], -t[2]));
    matrix_set(thigh_world);
    matrix_rotate_y(out.hip_yaw);
    f32 u[3];
    into_top_frame(target, u);
    matrix_pop(1);
    const f32 d2 = u[1] * u[1] + u[2] * u[2];
    const f32 d = wqSqrt(d2);
    out.hip_pitch = angle_from_radians(wqArcTan2(-u[2], -u[1])) -
                    enemy_a_cosine_angle(enemy_a_shin_length2, d2, enemy_a_thigh_length2, d, enemy_a_thigh_length);
    // A straight leg has an inner knee angle of 0x8000, a half turn; what is left after pose_bend
    // is the extra bend.
    out.knee = 0x8000 - pose_bend -
               enemy_a_cosine_angle(d2, enemy_a_shin_length2, enemy_a_thigh_length2, enemy_a_shin_length, enemy_a_thigh_length);
    return out;
}
