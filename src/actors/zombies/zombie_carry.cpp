#include "zombie_carry.h"

#include "actor_record.h"
#include "actor_ref.h"
#include "matrix_transforms.h"
#include "stage_services.h"

// The stage object that zombies in states 29 and 32 stand on. No Part names the object that
// stores itself here, and none of our stages has one: the reference stays empty, and a zombie
// placed on the carrier stands where its spawn put it.
actor_ref g_carrier = {};

void zombie_carried_step(actor* a) {
    const actor* c = actor_ref_get(g_carrier);
    if (!c || c == a) return;
    const u32 yaw = c->angle_y + 0x8000u;
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(c->pos[0], c->pos[1], c->pos[2]);
    matrix_rotate_y(s32(yaw));
    f32 out[3];
    matrix_transform_point(a->anchor, out);
    matrix_pop(1);
    for (u32 i = 0; i < 3; ++i) a->pos[i] = out[i];
    a->angle_y = yaw + u32(a->carry_yaw);
}
