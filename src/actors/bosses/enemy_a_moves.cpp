/*
 * Small helpers shared by the fight states: where the actor stands relative to the player, its
 * home and the ground, and how it turns and moves. The player's place is taken from the view
 * position, and distances to it ignore height. Apart from turning and integrating, the helpers
 * leave the actor unchanged.
 */
#include "enemy_a_moves.h"

#include "actor_record.h"
#include "actor_steering.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "enemy_a_tables.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "stage_view_camera.h"
#include "wq_math.h"
#include "zombie_bits.h"

f32 enemy_a_ground_under(const actor* a) { return stage_ground_height(a->pos[0], a->pos[1] + 100.0f, a->pos[2]); }

// The offset runs from the view to the actor, the sign with which the steering calls make it face
// the point.
void enemy_a_player_offset(const actor* a, f32* dx, f32* dz) {
    *dx = a->pos[0] - g_view_pos[0];
    *dz = a->pos[2] - g_view_pos[2];
}

f32 enemy_a_player_distance(const actor* a) {
    f32 dx, dz;
    enemy_a_player_offset(a, &dx, &dz);
    return wqSqrt(dx * dx + dz * dz);
}

u32 enemy_a_faces_player(const actor* a) {
    f32 dx, dz;
    enemy_a_player_offset(a, &dx, &dz);
    const s32 d = actor_angle_to_point(a, dx, dz);
    // An eighth of a turn, 45 degrees, to either side.
    return d > -0x2000 && d < 0x2000 ? 1 : 0;
}

void enemy_a_turn_to_player(actor* a) {
    f32 dx, dz;
    enemy_a_player_offset(a, &dx, &dz);
    actor_turn_toward_point(a, dx, dz, 512);
}

f32 enemy_a_home_depth(const actor* a, const enemy_a_block& b) {
    const f32 in[3] = { b.home[0] - a->pos[0], b.home[1] - a->pos[1], b.home[2] - a->pos[2] };
    // If the push fails, the plain world offset is used.
    f32 out[3] = { in[0], in[1], in[2] };
    // As the steering helper carries an offset into the actor's frame: identity, then the
    // inverse turns multiplied on the left.
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(-s32(a->angle_y));
        matrix_rotate_z(-s32(a->angle_z));
        matrix_transform_vector(in, out);
        matrix_pop(1);
    }
    return out[2];
}

// The offset is home minus actor, opposite to enemy_a_player_offset, so the actor turns its back
// to the point.
void enemy_a_back_toward_home(actor* a, const enemy_a_block& b, f32 back) {
    const f32 dx = b.home[0] - back * b.arena_axis[0] - a->pos[0];
    const f32 dz = b.home[2] - back * b.arena_axis[2] - a->pos[2];
    actor_turn_toward_point(a, dx, dz, 512);
}

void enemy_a_integrate(actor* a) {
    for (u32 k = 0; k < 3; ++k) a->pos[k] += a->vel[k];
    // Changed after the move, so this frame still travels at the old speed.
    a->vel[1] += a->accel[1];
}

void enemy_a_part_world(const actor* a, s32 part, f32 out[3]) {
    if (part < 0 || u32(part) >= actor_bone_count) {
        for (u32 k = 0; k < 3; ++k) out[k] = a->pos[k];
        return;
    }
    zombie_view_to_world(&a->parts[part].bone_matrix[12], out);
}

// The mark is capped at the last frame so a shorter motion still passes: mark 35 in a 30-frame
// motion is met at frame 29.
u32 enemy_a_motion_past(const actor* a, s32 mark) {
    const s32 last = motion_frame_count(a->model.motion_id) - 1;
    return a->model.motion_frame >= (mark < last ? mark : last) ? 1 : 0;
}


u32 enemy_a_level_index() {
    const s32 level = enemy_a_level();
    return level < 0 ? 0u : (level >= enemy_a_level_count ? u32(enemy_a_level_count - 1) : u32(level));
}
