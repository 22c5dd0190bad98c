/*
 * Supplies the class's random draw and the change from view space to world space.
 */
#include "zombie_bits.h"

#include "camera_slots.h"
#include "matrix_transforms.h"
#include "wq_math.h"

u16 zombie_rand() { return u16(wqRand(0, 0x7fff)); }

void zombie_view_to_world(const f32 view[3], f32 world[3]) {
    const f32* m = camera_displayed_world();
    // world must not be the same array as view, whose components are read again for each k.
    for (u32 k = 0; k < 3; ++k) world[k] = view[0] * m[k] + view[1] * m[4 + k] + view[2] * m[8 + k] + m[12 + k];
}
