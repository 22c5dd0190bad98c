// The route scripts' native commands: each sets the character's per-frame hook, the routine
// the character calls every frame until another native command or the script replaces it.
#include "actor_record.h"
#include "angle_math.h"
#include "matrix_transforms.h"
#include "route_control.h"
#include "route_script.h"
#include "wq_math.h"
#include "zombie_ground.h"

namespace {

// Moves or turns a character in small per-frame steps. A command stores its operands in vel_native
// and installs a hook, which works from the control block alone and no longer needs the command
// record. The fall hook removes itself on landing and the companion hook when the character is
// killed; the other two run until the hook is replaced.
constexpr f32 fall_gravity = -0.0272222f;
constexpr f32 ground_probe_above = 100.0f;

void hook_fall(actor* ch) {
    route_control* c = route_control_of(ch);
    if (!c) return;
    // Velocity changes before position, so from rest the first frame drops about 0.027 and the
    // second about 0.054.
    c->vel_native[1] += fall_gravity;
    ch->pos[1] += c->vel_native[1];
    // Probes from above the character, because this step may already have taken it below the
    // surface.
    const zombie_ground g = g_zombie_ground_probe(ch->pos[0], ch->pos[1] + ground_probe_above, ch->pos[2]);
    if (ch->pos[1] <= g.height) {
        ch->pos[1] = g.height;
        c->vel_native[1] = 0.0f;
        // Meets route_wait_landed, and stays set until the segment ends or another native command
        // starts.
        c->landed = 1;
        c->hook = route_hook_none;
    }
}

void hook_rise(actor* ch) {
    if (route_control* c = route_control_of(ch)) ch->pos[1] += c->vel_native[1];
}

// The velocity is turned by the present angles every frame, so a character that turns also changes
// its path.
void hook_walk_local(actor* ch) {
    route_control* c = route_control_of(ch);
    if (!c) return;
    f32 d[3];
    matrix_push(nullptr);
    matrix_identity();
    // Turned by x, then z, then y: the last call acts first on the vector.
    matrix_rotate_y(s32(ch->angle_y));
    matrix_rotate_z(s32(ch->angle_z));
    matrix_rotate_x(s32(ch->angle_x));
    matrix_transform_vector(c->vel_native, d);
    matrix_pop(1);
    for (u32 i = 0; i < 3; ++i) ch->pos[i] += d[i];
}

// Faces the middle of the companions while the character lives and has companions.
void hook_carry_companions(actor* ch) {
    route_control* c = route_control_of(ch);
    if (!c) return;
    if (ch->flags & actor_killed) {
        c->hook = route_hook_none;
        return;
    }
    f32 sum[3] = { 0.0f, 0.0f, 0.0f };
    u32 n = 0;
    for (u32 i = 0; i < route_companion_cap && i < u32(c->companions > 0 ? c->companions : 0); ++i) {
        const actor* m = actor_ref_get(c->companion_list[i]);
        // Companions that no longer resolve are left out of both sum and divisor, so the middle is
        // that of the remaining ones.
        if (!m) continue;
        for (u32 k = 0; k < 3; ++k) sum[k] += m->pos[k];
        ++n;
    }
    if (n == 0) return;
    for (f32& v : sum) v /= f32(n);
    // Takes the whole turn at once; the mask wraps a negative step, so 0x10 less 0x20 becomes
    // 0xFFF0.
    ch->angle_y = (ch->angle_y + u32(route_yaw_step_to(ch, sum))) & 0xFFFFu;
}

} // namespace

const route_cmd* route_cmd_fall(actor* character, const route_cmd* at) {
    if (route_control* c = route_control_of(character)) {
        c->vel_native[1] = 0.0f;
        character->accel[1] = fall_gravity;
        c->hook = hook_fall;
    }
    return at + 1;
}

const route_cmd* route_cmd_rise(actor* character, const route_cmd* at) {
    if (route_control* c = route_control_of(character)) {
        c->vel_native[1] = at->f[0];
        character->flags |= actor_no_shadow;
        c->hook = hook_rise;
    }
    return at + 1;
}

const route_cmd* route_cmd_walk_local(actor* character, const route_cmd* at) {
    if (route_control* c = route_control_of(character)) {
        for (u32 i = 0; i < 3; ++i) c->vel_native[i] = at->f[i];
        c->hook = hook_walk_local;
    }
    return at + 1;
}

const route_cmd* route_cmd_carry_companions(actor* character, const route_cmd* at) {
    if (route_control* c = route_control_of(character)) c->hook = hook_carry_companions;
    return at + 1;
}
