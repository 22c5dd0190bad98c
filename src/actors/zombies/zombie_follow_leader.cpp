// The followers that end their leader with their own body: clinging to it (state 43) and the
// tackle (state 44).
#include <cstring>

#include "actor_class.h"
#include "actor_frames.h"
#include "actor_record.h"
#include "actor_steering.h"
#include "actor_toolbox.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "route_control.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_math.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_follow.h"
#include "zombie_ground.h"
#include "zombie_states.h"

namespace {
// Plays the two ways a follower finishes its leader with its own body, each a sequence of numbered
// steps kept in a->step and advanced a little on every call. The cling holds the follower at the
// leader's place until its loops have run out, then lets go. In the tackle one follower claims the
// leader through companion_focus in the route control, leaps at it, bounces off and moves on
// through zombie_follower_next. Both report the end by setting zombie_leader_done in the leader's
// flags, which the other followers test.
constexpr s32 turn_step = 416;
constexpr f32 tackle_gravity = -0.04083333f;
constexpr u32 event_flag_cling_end = 0x1D;

// A missing leader counts as not done, so callers that need one test the pointer as well.
u32 done(const actor* l) { return l && (l->flags & zombie_leader_done) ? 1 : 0; }

void copy_place(actor* a, const actor* l) {
    std::memcpy(a->pos, l->pos, sizeof a->pos);
    a->angle_x = l->angle_x;
    a->angle_y = l->angle_y;
    a->angle_z = l->angle_z;
}

// Both ways out of the clinging loop come through here: motion 463 when this follower finished the
// leader, 465 when the leader was already finished.
void release(actor* a, s32 motion) {
    motion_play(a->model, motion, 0, 10);
    a->flags |= actor_no_focus | actor_no_part_damage;
    a->step = 2;
}

// A point of a bone's camera-space matrix in world space.
void bone_point(const actor* a, u32 part, const f32 local[3], f32 world[3]) {
    const f32* m = a->parts[part].bone_matrix;
    f32 view[3];
    // Elements 0-2, 4-6 and 8-10 of the matrix are the bone's axes and 12-14 its position, so a
    // local point of zero gives the position of the bone itself.
    for (u32 k = 0; k < 3; ++k) view[k] = local[0] * m[k] + local[1] * m[4 + k] + local[2] * m[8 + k] + m[12 + k];
    zombie_view_to_world(view, world);
}
} // namespace

void zombie_state_cling(actor* a) {
    actor* l = zombie_leader(a);
    if (a->step == 4) {
        zombie_remove(a);
        return;
    }
    // This comes after the step 4 test so that the zombie is uncounted once: this call uncounts it
    // and sets step 4, and the next call removes it.
    if (g_event_flags[event_flag_cling_end] && g_player_count > 0) {
        a->flags |= zombie_leader_done;
        zombie_uncount_b(a);
        zombie_uncount(a);
        a->step = 4;
        return;
    }
    if (a->step == 0) {
        const u8* p = zombie_list_bytes(zombie_command_list(a), 4);
        if (!p) {
            zombie_follower_next(a);
            return;
        }
        s16 loops, release_frame;
        std::memcpy(&loops, p, 2);
        std::memcpy(&release_frame, p + 2, 2);
        a->path_value = loops;
        a->resume_state = release_frame;
        a->flags |= zombie_flag_no_stagger | zombie_flag_no_sever | actor_attacking;
        motion_play(a->model, 459, 0, 0);
        // While clinging, the place comes from copy_place, so root motion stays off until motion
        // 471 starts.
        a->model.model_flags &= ~model_flag_root_motion;
        a->zombie_flags |= zf_death_460;
        a->step = 1;
    } else if (a->step == 1) {
        // With loops = 2, two motion ends bring path_value to 0, and the leader is finished the
        // next time release_frame shows. The count may run below 0 while that frame is awaited,
        // hence the <= 0 test.
        if (zombie_motion_at_end(a)) --a->path_value;
        if (done(l)) {
            release(a, 465);
        } else if (a->path_value <= 0 && a->model.motion_frame == a->resume_state) {
            release(a, 463);
            if (l) l->flags |= zombie_leader_done;
        }
    } else if (a->step == 2) {
        if (a->model.motion_frame == 45) {
            motion_set(a->model, 471);
            a->model.motion_frame = 0;
            // Reads the new motion's id and frame, so it has to follow motion_set and the reset to
            // frame 0.
            zombie_root_rebase(a);
            motion_play(a->model, 471, 0, 10);
            a->model.model_flags |= model_flag_root_motion;
            a->step = 3;
            // Leaves before copy_place below, which would overwrite the position just corrected;
            // step 3 no longer follows the leader's place either.
            return;
        }
    } else if (a->step == 3) {
        a->angle_y = u32(math_angle_step_toward(s32(a->angle_y), 0x2000, turn_step)) & 0xFFFF;
        return;
    }
    if (l && a->step <= 2) copy_place(a, l);
}

void zombie_state_tackle(actor* a) {
    actor* l = zombie_leader(a);
    route_control* c = zombie_leader_control(a);
    static const f32 aim_local[3] = { 0.0f, 1.0f, 2.5f };
    static const f32 origin[3] = { 0.0f, 0.0f, 0.0f };
    f32 aim[3] = { 0, 0, 0 }, head[3];
    if (l) bone_point(l, 2, aim_local, aim);
    bone_point(a, 2, origin, head);
    switch (a->step) {
    case 0: {
        actor* claimed = c ? actor_ref_get(c->companion_focus) : nullptr;
        // The claim lets one follower tackle at a time; finding itself there counts as free.
        if (!claimed || claimed == a) {
            if (!l || done(l)) {
                zombie_follower_next(a);
                return;
            }
            if (c) c->companion_focus = actor_ref_to(a);
            a->step = 1;
            // Runs step 1 in the same call, which returns at once, so the recursion is one level
            // deep.
            zombie_state_tackle(a);
            return;
        }
        // Another follower has it: idle until the leader is finished, then pause and move on.
        zombie_motion_play(a, 1112, 0, 10);
        a->head_pitch = 1112;
        // zombie_leader_finished has already moved the zombie to its next state, so the pause
        // stores that state and not the tackle.
        if (zombie_leader_finished(a)) zombie_pause_then_resume(a);
        return;
    }
    case 1:
        a->flags |= actor_attacking;
        motion_play(a->model, 1109, 0, 10);
        a->accel[1] = 0.0f;
        a->step = 2;
        return;
    case 2:
        a->vel[1] += a->accel[1];
        zombie_face_point(a, aim[0], aim[2], turn_step);
        if (a->model.motion_frame == 10) {
            a->flags |= zombie_flag_no_ground_snap;
            a->behaviour_flags |= zb_scripted_move;
            // Covers the gap from head to aim in 30 calls: 15 units apart gives 0.5 a call.
            for (u32 k = 0; k < 3; ++k) a->vel[k] = (aim[k] - head[k]) / 30.0f;
            // The extra lift is 15 times the gravity, so it is used up after 15 calls and has
            // turned to -0.6125 after 30, which makes an arc over the straight line.
            a->vel[1] += 0.6125f;
            a->accel[1] = tackle_gravity;
        }
        if (zombie_motion_at_end(a)) {
            a->flags |= zombie_flag_motion_frozen;
            a->step = 3;
        }
        return;
    case 3: {
        a->vel[1] += a->accel[1];
        const s32 angles[3] = { s32(a->angle_x), s32(a->angle_y), s32(a->angle_z) };
        if (math_point_in_front(angles, head, aim)) {
            motion_play(a->model, 1110, 0, 1);
            a->flags &= ~zombie_flag_motion_frozen;
            std::memset(a->vel, 0, sizeof a->vel);
            a->accel[1] = 0.0f;
            if (l) l->flags |= zombie_leader_done;
            sound_play_cue(0xd16a9);
            a->step = 4;
            return;
        }
        // Stops the fall at the aim's height while the sideways flight goes on. With the head at
        // 12.0, a speed of -0.3 and the aim at 11.8, the next height of 11.7 is too low, so the
        // body shifts by -0.2.
        if (a->vel[1] < 0.0f && head[1] + a->vel[1] <= aim[1]) {
            a->pos[1] += aim[1] - head[1];
            a->vel[1] = 0.0f;
            a->accel[1] = 0.0f;
        }
        const f32 ground = g_zombie_ground_probe(a->pos[0], a->pos[1] + 100.0f, a->pos[2]).height;
        if (a->pos[1] + a->vel[1] < ground) {
            a->pos[1] = ground;
            a->vel[1] = 0.0f;
        }
        return;
    }
    case 4:
        if (a->model.motion_frame == 2) {
            motion_play(a->model, 1107, 0, 1);
            a->step = 5;
        }
        return;
    case 5:
        if (a->model.motion_frame == 10) {
            const f32 yaw = angle_to_radians(s32(a->angle_y));
            // zombie_face_point turned the actor's +z away from the leader, so a push along +z
            // carries it back off.
            a->vel[0] = 0.5f * wqSin(yaw);
            a->vel[1] = 0.5f;
            a->vel[2] = 0.5f * wqCos(yaw);
            a->accel[1] = tackle_gravity;
            a->flags |= zombie_flag_motion_frozen;
            a->step = 6;
        }
        return;
    case 6: {
        a->vel[1] += a->accel[1];
        const f32 ground = g_zombie_ground_probe(a->pos[0], a->pos[1] + 100.0f, a->pos[2]).height;
        if (a->pos[1] + a->vel[1] >= ground) return;
        // A fast landing bounces: -0.5 turns into 0.3 and the sideways speed drops to 60 percent.
        // At -0.4 or slower the zombie settles instead.
        if (a->vel[1] < -0.4f) {
            a->vel[0] *= 0.6f;
            a->vel[2] *= 0.6f;
            a->vel[1] *= -0.6f;
            return;
        }
        a->pos[1] = ground;
        std::memset(a->vel, 0, sizeof a->vel);
        a->accel[1] = 0.0f;
        a->flags &= ~0x10024000u;
        a->behaviour_flags &= ~zb_scripted_move;
        // Gives up the claim; a follower that now gets past the test in step 0 finds the leader
        // done and moves on.
        if (c) c->companion_focus = {};
        zombie_follower_next(a);
        return;
    }
    default: return;
    }
}
