#include "zombie_bits.h"

#include "camera_slots.h"
#include "matrix_transforms.h"
#include "wq_math.h"

u16 zombie_rand() { return u16(wqRand(0, 0x7fff)); }

namespace {
const camera_slot& displayed_camera() { return g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0]; }
} // namespace

s32 zombie_camera_yaw() { return displayed_camera().pose.angle[1]; }

void zombie_view_to_world(const f32 view[3], f32 world[3]) {
    const f32* m = displayed_camera().world;
    for (u32 k = 0; k < 3; ++k) world[k] = view[0] * m[k] + view[1] * m[4 + k] + view[2] * m[8 + k] + m[12 + k];
}
