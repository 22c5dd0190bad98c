/*
 * Uses the matrix stack to test whether a point lies ahead of a frame and to carry an actor from
 * its carrier's frame into the world.
 */
#include "actor_frames.h"

#include "actor_record.h"
#include "angle_math.h"
#include "matrix_transforms.h"

u32 math_point_in_front(const s32 angles[3], const f32 origin[3], const f32 point[3]) {
    const f32 offset[3] = { point[0] - origin[0], point[1] - origin[1], point[2] - origin[2] };
    f32 local[3] = { 0, 0, 0 };
    if (!matrix_push(nullptr)) return 0;
    matrix_identity();
    // Undoes x, z, y rotations by negating them in reverse order; a point exactly level with the
    // origin counts as not in front.
    matrix_rotate_y(-angles[1]);
    matrix_rotate_z(-angles[2]);
    matrix_rotate_x(-angles[0]);
    matrix_transform_vector(offset, local);
    matrix_pop(1);
    return local[2] > 0.0f ? 1 : 0;
}

namespace {
void place(const f32 pos[3], u32 ax, u32 ay, u32 az) {
    matrix_translate(pos[0], pos[1], pos[2]);
    matrix_rotate_x(s32(ax));
    matrix_rotate_z(s32(az));
    matrix_rotate_y(s32(ay));
}
} // namespace

void zombie_local_to_world(actor& zombie, const actor& carrier) {
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    place(carrier.pos, carrier.angle_x, carrier.angle_y, carrier.angle_z);
    // Multiplies onto the carrier's frame, so a second call would apply the carrier twice.
    place(zombie.pos, zombie.angle_x, zombie.angle_y, zombie.angle_z);
    matrix_get_position(zombie.pos);
    s32 x = 0, y = 0, z = 0;
    math_matrix_to_angles_xzy(&x, &y, &z);
    matrix_pop(1);
    zombie.angle_x = u32(x) & 0xFFFFu;
    zombie.angle_y = u32(y) & 0xFFFFu;
    zombie.angle_z = u32(z) & 0xFFFFu;
}
