/*
 * Picks which player a zombie may go for and works out where it then heads. zombie_choose_victim
 * passes through shared locks (the word timer, the single off-screen attacker, the per-player
 * targeted marks) and records a success in both the actor and those globals. zombie_aim_point and
 * zombie_leap_target read the stored victim to shift their point to one side when two typists
 * play, so the choice has to come before them; with victim -1 they use the centre.
 */
#include "camera_slots.h"
#include "zombie_victim.h"

#include "actor_record.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "word_timeout.h"
#include "wq_math.h"
#include "zombie.h"
#include "zombie_bits.h"

zombie_view_checks g_zombie_view_checks = { stage_player_camera_check, actor_is_on_screen, actor_screen_side };

namespace {
// A point given in a frame placed at `origin` and turned by the camera's own yaw, in world
// space (the camera looks along the frame's -z).
void camera_turned_point(const f32 origin[3], const f32 local[3], f32 out[3]) {
    // Works on a pushed matrix, so the pop gives the caller's current matrix back. Translating
    // before rotating turns the point about origin, not about the world's zero.
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(origin[0], origin[1], origin[2]);
    matrix_rotate_y(camera_displayed_yaw());
    matrix_transform_point(local, out);
    matrix_pop(1);
}

u32 targeted(s32 p) { return g_player_targeted[p]; }
} // namespace

f32 zombie_view_distance(const actor* a) {
    const f32 dx = a->pos[0] - g_view_pos[0];
    const f32 dz = a->pos[2] - g_view_pos[2];
    return wqSqrt(dx * dx + dz * dz);
}

const f32* zombie_band_distances(const actor* a) {
    // A range class outside 0..3 falls back to row 0, which keeps the index inside the table.
    const s32 row = a->range_class >= 0 && a->range_class < 4 ? a->range_class : 0;
    return g_event_points[row];
}

s32 zombie_distance_band(actor* a) {
    const f32 d = zombie_view_distance(a);
    const f32* b = zombie_band_distances(a);
    const u32* q = g_zombie_band_counts;
    // Limits are tested from near to far, so they must ascend; a distance equal to a limit belongs
    // to the nearer band. With counts 1, 2, 3 the quotas for bands 1 to 4 are 1, 1, 3 and 6.
    if (d <= b[0]) {
        a->attack_quota = s32(q[0]);
        return 1;
    }
    if (d <= b[1]) {
        a->attack_quota = s32(q[0]);
        return 2;
    }
    if (d <= b[2]) {
        a->attack_quota = s32(q[0] + q[1]);
        return 3;
    }
    a->attack_quota = s32(q[0] + q[1] + q[2]);
    return 4;
}

u32 zombie_choose_victim(actor* a) {
    a->victim = -1;
    if (!target_word_timer_expired()) return 0;
    if (g_offscreen_attacker) return 0;
    s32 v = -1;
    if (g_typist_count == 1) {
        if (g_active_player == 0 && !targeted(0)) v = 0;
        else if (g_active_player == 1 && !targeted(1)) v = 1;
    } else if (g_typist_count == 2) {
        if (g_player_count == 1) {
            // One random pick with no second try: if that side is already targeted, this call
            // claims nobody.
            const s32 p = wqRand(0, 0x7fff) & 1;
            if (!targeted(p)) v = p;
        } else if (g_enemy_count == 1) {
            // The last enemy goes for whoever is free, and still for someone when neither is.
            s32 p = wqRand(0, 0x7fff) & 1;
            // The other side is not tested again, so with both targeted a pick of 0 still ends as
            // 1.
            if (targeted(p)) p = 1 - p;
            v = p;
        } else if (g_zombie_view_checks.screen_side(a) == 1) {
            if (!targeted(1)) v = 1;
        } else if (!targeted(0)) {
            v = 0;
        }
    }
    // Runs before any claim is written, so a rejected player leaves no mark behind.
    if (v != -1 && !g_zombie_view_checks.camera_check(v)) v = -1;
    if (v == -1) return 0;
    // While g_offscreen_attacker stays set, later calls return 0 near the top; the flag on the
    // actor records which zombie took that slot.
    if (!g_zombie_view_checks.on_screen(a)) {
        a->behaviour_flags |= zb_offscreen_claim;
        g_offscreen_attacker = 1;
    }
    a->victim = s8(v);
    g_player_targeted[v] = 1;
    return 1;
}

void zombie_aim_point(actor* a) {
    if (g_typist_count == 2 && (a->victim == 0 || a->victim == 1)) {
        // Victim 0 gives s = 1 and a local x of -1.2; victim 1 gives s = -1 and +1.2.
        const f32 s = 1.0f - 2.0f * f32(a->victim);
        const f32 local[3] = { s * -1.2f, 0.0f, -1.5f };
        camera_turned_point(g_view_pos, local, a->zombie_aim_point);
    } else {
        for (u32 i = 0; i < 3; ++i) a->zombie_aim_point[i] = g_view_pos[i];
    }
    s32 pitch = 0;
    s32 yaw = 0;
    // The vector runs from the aim point to the zombie. Only the yaw is kept, so a height
    // difference does not tilt the actor.
    math_vector_to_angles_yx(a->pos[0] - a->zombie_aim_point[0], a->pos[1] - a->zombie_aim_point[1],
                             a->pos[2] - a->zombie_aim_point[2], &pitch, &yaw);
    a->angle_y = u32(yaw);
}

void zombie_leap_target(actor* a, f32 point[3], u32 given) {
    // Victim 0 gives 2 and victim 1 gives -2; variant 4 flips that sign below.
    const f32 x = g_typist_count == 2 && (a->victim == 0 || a->victim == 1) ? 2.0f * (1.0f - 2.0f * f32(a->victim)) : 0.0f;
    const bool v4 = a->variant == 4;
    if (!given) {
        const f32 local[3] = { v4 ? -x : x, v4 ? -3.0f : -12.0f, v4 ? -12.5f : -12.0f };
        zombie_view_to_world(local, point);   // the camera's world frame: in front of and below it
        return;
    }
    const f32 local[3] = { v4 ? -x : x, 0.0f, v4 ? 12.5f : 12.0f };
    // point is both input and output here; the copy keeps the start position apart from the
    // result.
    const f32 origin[3] = { point[0], point[1], point[2] };
    camera_turned_point(origin, local, point);
}
