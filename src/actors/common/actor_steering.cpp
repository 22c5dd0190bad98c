#include "actor_steering.h"

#include "actor_record.h"
#include "angle_math.h"
#include "matrix_transforms.h"
#include "wq_math.h"

s32 actor_angle_to_point(const actor* a, f32 dx, f32 dz) {
    // Each rotation multiplies on the left of the identity, so the point meets the inverse
    // turns in the order pitch, roll, yaw: the actor's own frame.
    matrix_push(nullptr);
    matrix_identity();
    matrix_rotate_y(-s32(a->angle_y));
    matrix_rotate_z(-s32(a->angle_z));
    matrix_rotate_x(-s32(a->angle_x));
    const f32 in[3] = { dx, 0.0f, dz };
    f32 out[3];
    matrix_transform_point(in, out);
    matrix_pop(1);
    return angle_from_radians(wqArcTan2(out[0], out[2]));
}

s32 actor_turn_toward_point(actor* a, f32 dx, f32 dz, s32 max_step) {
    const s32 d = actor_angle_to_point(a, dx, dz);
    if (d > max_step) a->angle_y += u32(max_step);
    else if (d < -max_step) a->angle_y -= u32(max_step);
    else a->angle_y += u32(d);
    return d;
}
