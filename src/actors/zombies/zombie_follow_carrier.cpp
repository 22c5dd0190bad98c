// Zombies on a carrier: standing until the camera's path point (46), leaping (47) or jumping
// to a point (48) off it; the zombie carried by an actor (object type 0x18) and the kind 9
// rider on a kind 18 zombie.
#include <cmath>
#include <cstring>

#include "actor_class.h"
#include "actor_frames.h"
#include "actor_record.h"
#include "actor_services.h"
#include "actor_steering.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "stage_view_camera.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_entry_data.h"
#include "zombie_follow.h"
#include "zombie_ground.h"
#include "zombie_states.h"
#include "zombie_tables.h"

namespace {
constexpr s16 state_carrier_stand = 46, state_sink = 7, state_death = 6;
constexpr s32 carrier_turn = 104, ground_turn = 416;
constexpr f32 leap_gravity = -0.1088889f;
constexpr u32 water_probe_steps = 256;   // 1.0 each: deeper water keeps its surface as the ground
constexpr s32 corpse_frames_on_carrier = 2;
// Compared in zombie_update_carried: with two frames allowed, the corpse is released once its
// timer is at 118 or below.
constexpr s32 corpse_timer_start = 120;  // the sinking corpse's timer as its state sets it

// The camera position (or a point at camera height) in the carrier's frame, turned toward.
void turn_in_carrier_frame(actor* a, const f32 world[3], s32 max_step) {
    const actor* c = actor_ref_get(a->carrier);
    f32 local[3] = { world[0], world[1], world[2] };
    // Only a zombie still run by zombie_update_carried has a position relative to its carrier; for
    // the others the world point is used as it is.
    if (c && a->task.update == zombie_update_carried) {
        const f32 d[3] = { world[0] - c->pos[0], world[1] - c->pos[1], world[2] - c->pos[2] };
        if (!matrix_push(nullptr)) return;
        matrix_identity();
        // Undoes the rotations of zombie_update_carried, which applies x, z, y, by turning back y,
        // z, x. A change of order there has to be mirrored here. For an unrotated carrier at x
        // 100, a point at x 110 becomes 10.
        matrix_rotate_y(-s32(c->angle_y));
        matrix_rotate_z(-s32(c->angle_z));
        matrix_rotate_x(-s32(c->angle_x));
        matrix_transform_vector(d, local);
        matrix_pop(1);
    }
    zombie_face_point(a, local[0], local[2], max_step);
}

// Off the carrier: from now on pos is a world position.
void leave_carrier(actor* a) {
    // The update routine marks which space pos is in. Conversion and swap go together, so a second
    // call does not convert again.
    if (a->task.update == zombie_update_carried) {
        if (const actor* c = actor_ref_get(a->carrier)) zombie_local_to_world(*a, *c);
        a->task.update = zombie_update;
    }
    a->behaviour_flags = (a->behaviour_flags & ~0x20010000u) | zb_keep_step;
}

// For a leap, vel is the launch velocity. For a jump, vel[0] and vel[2] hold the world x and z of
// the target and only vel[1] is a speed; carrier_leave_state turns the target into a velocity at
// take-off.
struct leap_row {
    f32 vel[3];
    f32 gravity;
    s16 motion, leap_frame, hold_frame;
};

u32 read_leap(actor* a, u32 jump, leap_row* r) {
    const u32 list = zombie_command_list(a);
    // The sizes are the floats plus three 16-bit values: 4 x 4 + 6 = 22 for a jump and 2 x 4 + 6 =
    // 14 for a leap.
    const u8* p = zombie_list_bytes(list, jump ? 22 : 14);
    if (!p) return 0;
    std::memset(r, 0, sizeof *r);
    if (jump) {
        // The row stores x, z and then the vertical speed, so the copies do not follow the order
        // of vel.
        std::memcpy(r->vel, p, 4);        // x
        std::memcpy(&r->vel[2], p + 4, 4);   // z
        std::memcpy(&r->vel[1], p + 8, 4);   // vy
        std::memcpy(&r->gravity, p + 12, 4);
        p += 16;
    } else {
        f32 speed, rise;
        std::memcpy(&speed, p, 4);
        std::memcpy(&rise, p + 4, 4);
        const f32 yaw = angle_to_radians(s32(a->angle_y));
        // The zombie's front is its local -z, hence the minus signs: at yaw 0 the velocity is (0,
        // rise, -speed).
        r->vel[0] = -speed * wqSin(yaw);
        r->vel[1] = rise;
        r->vel[2] = -speed * wqCos(yaw);
        r->gravity = leap_gravity;
        p += 8;
    }
    std::memcpy(&r->motion, p, 2);
    std::memcpy(&r->leap_frame, p + 2, 2);
    std::memcpy(&r->hold_frame, p + 4, 2);
    // A jump's time is 2 |vy / g|: a row without a finite, falling arc is refused.
    if (jump && !(std::isfinite(r->vel[0]) && std::isfinite(r->vel[2]) && std::isfinite(r->vel[1]) &&
                  std::isfinite(r->gravity) && r->gravity < 0.0f && r->vel[1] != 0.0f)) {
        wqTrace("zombie: a carrier jump without a falling arc is refused\n");
        return 0;
    }
    return 1;
}

// The ground under the falling zombie; under water the bottom, found in steps of 1.0.
zombie_ground ground_below(actor* a) {
    // Probes from 100 above the zombie, so ground that it has already sunk below can still be
    // found.
    zombie_ground g = g_zombie_ground_probe(a->pos[0], a->pos[1] + 100.0f, a->pos[2]);
    // Over dry ground, or while still above the surface, the first probe is the answer. The splash
    // and the search for the bottom start once the zombie is at the surface or lower.
    if (!zombie_ground_is_water(g.kind) || a->pos[1] > g.height) return g;
    if (!(a->behaviour_flags & zb_effects_done)) {
        a->behaviour_flags |= zb_effects_done;
        effect_impact_request splash{};
        splash.position[0] = a->pos[0], splash.position[1] = g.height, splash.position[2] = a->pos[2];
        splash.scale[0] = 1.0f, splash.scale[1] = -1.0f, splash.scale[2] = 1.0f;
        splash.kind = 0x61;
        effect_spawn_impact(&splash);
    }
    f32 y = g.height;
    for (u32 i = 0; i < water_probe_steps && zombie_ground_is_water(g.kind); ++i) {
        y -= 1.0f;
        // The kind is replaced along with the height, so the landing tests in fall see the kind of
        // the bottom, not of the water.
        g = g_zombie_ground_probe(a->pos[0], y, a->pos[2]);
    }
    return g;
}

// States 47 and 48 once off the carrier.
void fall(actor* a, const leap_row& r, u32 jump) {
    a->vel[1] += a->accel[1];
    if (a->model.motion_frame == r.hold_frame) a->flags |= zombie_flag_motion_frozen;
    actor_yaw_step_to_view_point(a, ground_turn);
    const zombie_ground g = ground_below(a);
    // Halves the tilt as a signed 16-bit angle, so the body rights itself the short way: 0xF000 is
    // -4096 and becomes -2048, or 0xF800. Division rounds toward 0, so the tilt does reach 0.
    a->angle_x = u32(s32(s16(a->angle_x & 0xFFFF)) / 2) & 0xFFFF;
    a->angle_z = u32(s32(s16(a->angle_z & 0xFFFF)) / 2) & 0xFFFF;
    // Tests where this frame's velocity would lead, then places the zombie exactly on the ground.
    if (a->pos[1] + a->vel[1] > g.height) return;
    std::memset(a->vel, 0, sizeof a->vel);
    std::memset(a->accel, 0, sizeof a->accel);
    a->pos[1] = g.height;
    a->behaviour_flags &= ~0x14000u;
    if (jump && g.kind == 0x35) sound_play_cue(0x1c16a9);
    // A zombie finished in flight goes to its death state from here and does not reach the landing
    // step.
    if (a->hp < 1) {
        a->flags &= ~zombie_flag_no_ground_snap;
        a->behaviour_flags |= 0xA0000002u;
        actor_set_state(a, state_death);
        return;
    }
    // After a jump onto ground of a kind other than 0, bit 0x20000 stays set; otherwise it is
    // cleared with the other two.
    a->flags &= ~(jump && g.kind != 0 ? 0x6000u : 0x26000u);
    a->behaviour_flags |= zb_walls_push;
    a->step = 3;
}

// Shared by states 47 and 48: start the motion, turn until the leap frame, leave the carrier,
// fall, then finish the motion on the ground. The row is read again on each call, so if it becomes
// unreadable at some step the zombie moves on through zombie_follower_next.
void carrier_leave_state(actor* a, u32 jump) {
    leap_row r;
    if (!read_leap(a, jump, &r)) {
        zombie_follower_next(a);
        return;
    }
    switch (a->step) {
    case 0:
        motion_play(a->model, r.motion, 0, 10);
        a->flags |= zombie_flag_no_stagger;
        a->step = 1;
        return;
    case 1: {
        if (jump) {
            const f32 point[3] = { r.vel[0], g_view_pos[1], r.vel[2] };
            turn_in_carrier_frame(a, point, carrier_turn);
        } else {
            turn_in_carrier_frame(a, g_view_pos, carrier_turn);
        }
        // Equality, not a minimum: take-off happens on exactly this motion frame, and the zombie
        // keeps turning until then.
        if (a->model.motion_frame != r.leap_frame) return;
        // Must come before the speeds below: the jump's target is in world space, so pos has to be
        // too.
        leave_carrier(a);
        a->flags |= zombie_flag_no_ground_snap;   // the arc, not the ground, holds it until it lands
        if (jump) {
            // The time for the arc to return to its starting height. With a rise of 2 and gravity
            // -0.1 it is 40 frames, so a target 80 away needs a speed of 2 a frame.
            const f32 t = 2.0f * std::fabs(r.vel[1] / r.gravity);
            const bool ok = std::isfinite(t) && t > 0.0f;   // (the row was checked; a tiny g is still too far)
            // Without a usable time the zombie goes straight up and down instead of toward the
            // target.
            a->vel[0] = ok ? (r.vel[0] - a->pos[0]) / t : 0.0f;
            a->vel[2] = ok ? (r.vel[2] - a->pos[2]) / t : 0.0f;
            a->vel[1] = r.vel[1];
        } else {
            std::memcpy(a->vel, r.vel, sizeof a->vel);
        }
        a->accel[1] = r.gravity;
        a->step = 2;
        return;
    }
    case 2: fall(a, r, jump); return;
    default:
        actor_yaw_step_to_view_point(a, ground_turn);
        if (zombie_motion_at_end(a)) actor_set_state(a, 1);
        return;
    }
}
} // namespace

// Holds the stand motion and faces the camera until the path point is reached, then takes the
// state in byte 3 of the spawn data.
void zombie_state_carrier_stand(actor* a) {
    if (a->step == 0) {
        const s32 stand = zombie_motion_of(a, zombie_motion_stand);
        if (stand > 0) zombie_motion_play(a, stand, 0, 20);
        a->step = 1;
    }
    turn_in_carrier_frame(a, g_view_pos, carrier_turn);
    if (zombie_path_point_reached(a)) actor_set_state(a, s16(zombie_data_byte(a, 3)));
}

void zombie_state_carrier_leap(actor* a) { carrier_leave_state(a, 0); }
void zombie_state_carrier_jump(actor* a) { carrier_leave_state(a, 1); }

// Keeps the rider in step with its mount by copying the mount's place and motion on each frame,
// then poses, measures and registers it like a body of its own. It is removed when it has faded
// out or when the mount is gone or finished.
void zombie_update_rider(task_header* task) {
    actor* a = actor_of(task);
    g_current_enemy = g_current_actor = a;
    const actor* mount = actor_ref_get(a->ridden);
    if (a->fade_alpha <= 0.0f || !mount || (mount->flags & zombie_leader_done)) {
        zombie_remove(a);
        return;
    }
    if (a->flags & actor_hit_this_frame) zombie_apply_hits(a);
    a->flags |= 0x80040000u;
    if (!(mount->behaviour_flags & zb_carried)) {
        // pos, vel, accel, the angles and the view, ground, previous view and reference points.
        static_assert(offsetof(actor, reference_point) + sizeof(actor::reference_point) - offsetof(actor, pos) == 24 * 4);
        std::memcpy(a->pos, mount->pos, 24 * 4);
        a->head_pitch = mount->head_pitch;
        a->head_yaw = mount->head_yaw;
        // The motion ids and counters have to be copied before zombie_model_step, so that it poses
        // the rider on the mount's frame.
        a->model.motion_id = mount->model.motion_id;
        a->model.motion_id1 = mount->model.motion_id1;
        a->model.frame_counter = mount->model.frame_counter;
        a->model.frame_counter1 = mount->model.frame_counter1;
    } else {
        // With a carried mount nothing is copied, and the rider keeps its own position and motion.
        a->flags &= ~0x8100u;
    }
    zombie_model_step(a);
    actor_update_view_position(4.0f);
    collide_register_body(a);
}

void zombie_rider_init(task_header* task) {
    actor* a = actor_of(task);
    // Set before zombie_init, so the carrier is already known while the zombie is set up.
    a->carrier = g_rider_carrier;
    zombie_init(task);
    // Swapped only if the set-up left the normal update in place; another routine chosen there is
    // kept.
    if (a->task.update == zombie_update) a->task.update = zombie_update_carried;
}

namespace {
// Pops the matrix when the scope ends, and only if the push succeeded, so the stack stays
// balanced.
struct frame_guard {
    bool pushed;
    ~frame_guard() {
        if (pushed) matrix_pop(1);
    }
};
} // namespace

// Runs the ordinary update with the carrier's matrix on the stack, so that pos is read relative to
// the carrier. A state may leave the carrier during that update, which is why the update routine
// is checked again afterwards.
void zombie_update_carried(task_header* task) {
    actor* a = actor_of(task);
    actor* c = actor_ref_get(a->carrier);
    if (!c) {
        // The carrier has gone (or never was): the zombie goes on where it is.
        a->task.update = zombie_update;
        zombie_update(task);
        return;
    }
    const s32 next = zombie_data_byte(a, 3);
    if (a->state == next && a->step == 0 && zombie_path_point_set(a)) {
        // The low half is the path and the high half the frame: 0x00780003 means frame 120 of path
        // 3. At frame 90 of that path a zombie about to begin its next state is sent to stand and
        // wait; from frame 120 on it begins at once.
        const u32 w = zombie_data_word_or(a, 12, 0);
        if (s32(g_camera_path_id) == s16(w & 0xFFFF) && g_camera_path_frame < s16(w >> 16))
            actor_set_state(a, state_carrier_stand);
    }
    {
        frame_guard g{ matrix_push(nullptr) != 0 };
        if (g.pushed) {
            matrix_translate(c->pos[0], c->pos[1], c->pos[2]);
            matrix_rotate_x(s32(c->angle_x));
            matrix_rotate_z(s32(c->angle_z));
            matrix_rotate_y(s32(c->angle_y));
        }
        zombie_update(task);
    }
    // The corpse stays where it fell once it has sunk two frames.
    if (a->state == state_sink && a->step == 1 && a->timer <= corpse_timer_start - corpse_frames_on_carrier &&
        a->task.update == zombie_update_carried) {
        // The position is converted before the normal update takes over, since that update runs
        // without the carrier's matrix.
        zombie_local_to_world(*a, *c);
        a->task.update = zombie_update;
    }
}
