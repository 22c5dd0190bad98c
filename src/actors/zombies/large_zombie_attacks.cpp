// The large zombie's attacks: where it strikes, when a strike lands, the leap attack and the
// retreat, kind 23's close attacks (walking up, or rising from special floor again and again)
// and kind 24's knock-off its surface.
#include <cmath>
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "game_state.h"
#include "large_zombie.h"
#include "large_zombie_attack_tables.h"
#include "large_zombie_moves_common.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_leap.h"

namespace {

constexpr u32 cue_bounce = 0x2716a9;
constexpr s32 state_walk = 7;
constexpr s32 state_retreat = 10;
constexpr s32 state_back_off = 25;
constexpr u32 landing_deadly = 90;

// Both tests are needed: lz_on_surface is also set on the ceiling, and only the wall bits tell a
// side wall from it.
bool on_side_wall(const actor* a) {
    return (a->behaviour_flags & lz_on_surface) && (a->behaviour_flags & (lz_wall_a | lz_wall_b));
}
// Masking with 3 drops the 4 that a scripted attack adds to the index, so a scripted ceiling
// attack (7) still gives 3. The result fits the four-entry motion tables below.
s32 surface_of(const actor* a) { return large_zombie_attack_surface(a) & 3; }

void set_state(actor* a, s32 s) { large_zombie_set_state(a, s); }

// Kind 24 strikes 10 units in front of the view, beside the centre for two typists.
void kind24_attack_point(const actor* a, f32 out[3]) {
    // With one typist, or without a valid victim, side is 0 and the point stays central, except
    // for the fixed 3 units on the walls. With two typists, victim 0 gives side 1 and victim 1
    // gives -1, so victim 1 on wall A puts local[0] at 5.
    const bool centred = g_typist_count < 2 || (a->victim != 0 && a->victim != 1);
    const f32 side = centred ? 0.0f : 1.0f - 2.0f * f32(a->victim);
    f32 local[3] = { 0.0f, 4.5f, -10.0f };
    switch (surface_of(a)) {
    case 1: local[0] = centred ? -3.0f : side * -5.0f, local[1] = 15.5f; break;
    case 2: local[0] = centred ? 3.0f : side * 5.0f, local[1] = 15.5f; break;
    case 3: local[0] = side * -1.2f, local[1] = 27.0f; break;
    default: local[0] = side * -1.2f; break;
    }
    // The half turn negates x and z before the view's yaw applies. The local z of -10 therefore
    // falls on the same side of the camera as the retreat's +50, which is passed without an extra
    // turn.
    lz_view_frame_point(0x8000, local, out);
}

// A record's hit frame may lie past its end. Leap 328 ends at frame 42 but strikes at 52, so it
// lands in step 2 of the leap attack, while the bite's frame 41 comes before its record's end at
// 43 and can land during the leap.
bool hit_frame_reached(const actor* a, const large_zombie_leap_attack& e) {
    if (e.hit_frame == lz_hit_at_leap_end) return a->leap_phase == 4;
    // The strike's frame counts on the record's landing motion; a zombie that comes down after
    // that frame (kind 24 strikes only once it has landed) strikes at once.
    return e.record && a->model.motion_id == e.record->w[8] && a->model.motion_frame >= e.hit_frame;
}

// The dealt bit goes up even when there is no valid victim, so an attack is spent either way. The
// removal comes last because it ends the actor.
void deal(actor* a, s32 value) {
    a->behaviour_flags |= lz_hit_dealt;
    if (a->victim == 0 || a->victim == 1) player_take_hit(a->victim, (a->flags & lz_flag_vanish_after_hit) ? 0 : 1, value);
    if (a->flags & lz_flag_vanish_after_hit) large_zombie_remove(a);
}

// Clearing lz_hit_dealt arms the new strike. Left set from the previous one, it would make
// large_zombie_attack_hit return at once.
void close_strike_start(actor* a) {
    const large_zombie_close_attack& e = large_zombie_close_attack_of(a->variant, a->large.attack_choice);
    lz_play(a, e.attack_motion, 0, 5);
    zombie_play_voice(a, 3);
    a->behaviour_flags &= ~lz_hit_dealt;
}

} // namespace

// ---- Shared moves

void lz_play(actor* a, s32 motion, s32 start_frame, s32 blend_frames) { motion_play(a->model, motion, start_frame, blend_frames); }
s32 lz_frame(const actor* a) { return a->model.motion_frame; }
s32 lz_length(const actor* a) { return motion_frame_count(a->model.motion_id); }
// True from from_end frames before the motion's length onward: with 60 frames and from_end 2, from
// frame 58. The comparison is >=, so a skipped frame does not lose the end.
bool lz_frame_reached(const actor* a, s32 from_end) { return lz_frame(a) >= lz_length(a) - from_end; }
// A motion without frames gives 0 instead of a division by zero. The random number is drawn in
// either case.
s32 lz_random_frame(s32 motion) {
    const s32 n = motion_frame_count(motion);
    const u16 r = zombie_rand();
    return n > 0 ? s32(r % u32(n)) : 0;
}

s32 lz_view_yaw() { return g_view_angles[1]; }

// Turns the local offset by the view's yaw plus extra_yaw and adds the camera position; pitch
// plays no part. If the matrix push fails, the offset is added unturned, and nothing is popped.
void lz_view_frame_point(s32 extra_yaw, const f32 local[3], f32 out[3]) {
    f32 turned[3] = { local[0], local[1], local[2] };
    if (matrix_push(nullptr)) {
        matrix_identity();
        // The angles are added as unsigned values so that a sum past the signed range wraps.
        matrix_rotate_y(s32(u32(lz_view_yaw()) + u32(extra_yaw)));
        matrix_transform_vector(local, turned);
        matrix_pop(1);
    }
    for (u32 k = 0; k < 3; ++k) out[k] = g_view_pos[k] + turned[k];
}

// Measured on the ground plane only: height does not count, so a zombie on the ceiling right above
// the camera is at distance 0.
f32 lz_view_distance(const actor* a) {
    const f32 dx = a->pos[0] - g_view_pos[0], dz = a->pos[2] - g_view_pos[2];
    return std::sqrt(dx * dx + dz * dz);
}

void lz_voice_if_screamer(actor* a) {
    if (a->parts[2].part_model == 10150) zombie_play_voice(a, 3);
}

// The player's targeted mark must be cleared before victim becomes -1, as victim is its index. The
// off-screen mark is global, so only the zombie whose own bit says it holds the mark may clear it.
void lz_release_claim(actor* a) {
    if (a->victim == 0 || a->victim == 1) g_player_targeted[a->victim] = 0;
    a->victim = -1;
    if (a->behaviour_flags & lz_offscreen_mark) {
        a->behaviour_flags &= ~lz_offscreen_mark;
        g_offscreen_attacker = 0;
    }
}

// ---- Where and when it strikes

void large_zombie_attack_point(actor* a, f32 out[3]) {
    if (!a || !out) return;
    if (actor_kind(*a) == 24) {
        kind24_attack_point(a, out);
        return;
    }
    // A focal scale of zero or less would break the divisions below, so 1 stands in for it.
    const f32 f = g_focal_scale > 0.0f ? g_focal_scale : 1.0f;
    f32 z = -15.5f;
    f32 sx = 0.0f;
    if (g_typist_count >= 2 && (a->victim == 0 || a->victim == 1)) sx = a->victim == 0 ? 160.0f : -160.0f;
    f32 sy = actor_kind(*a) == 22 ? 390.0f : 320.0f;
    if (a->state == 22) sy = -350.0f;
    if (a->state == 23) sy = -350.0f, z = -6.0f;
    // Undoes the perspective division: a screen offset becomes a view-space offset at depth z. At
    // a focal scale of 640, sy 320 and z -15.5 give y = -7.75, and victim 0's sx of 160 gives x =
    // -3.875.
    const f32 view[3] = { z * sx / f, z * sy / f, z };
    zombie_view_to_world(view, out);
}

// Meant to be called on every frame of an attack: it waits for the hit frame, and lz_hit_dealt
// then limits the attack to one hit. lz_close_attack selects which table describes the strike.
void large_zombie_attack_hit(actor* a) {
    if (!a || (a->behaviour_flags & lz_hit_dealt)) return;
    if (a->behaviour_flags & lz_close_attack) {
        const large_zombie_close_attack& e = large_zombie_close_attack_of(a->variant, a->large.attack_choice);
        // The motion must match as well, since a frame number from the approach motion says
        // nothing about the strike.
        if (a->model.motion_id != e.attack_motion || a->model.motion_frame < e.hit_frame) return;
        // Tested when the strike lands, not when it was chosen, so an arm lost in between makes it
        // miss. The zombie still plays the motion to its end.
        if (!large_zombie_mask_passes(a->lost_parts, e.part_mask)) return;
        deal(a, e.hit_value);
        return;
    }
    const large_zombie_leap_attack& e =
        large_zombie_leap_attack_of(a->variant, a->large.attack_choice, a->large.attack_surface);
    if (!hit_frame_reached(a, e) || !large_zombie_mask_passes(a->lost_parts, e.part_mask)) return;
    deal(a, e.hit_value);
}

void large_zombie_attack_record_set(actor* a) {
    if (!a) return;
    // Stored because the leap attack's step 0 clears the surface bits of every kind but 24, while
    // the hit lookup still needs the surface the zombie left. This function must therefore run
    // before that step.
    a->large.attack_surface = large_zombie_attack_surface(a);
    a->large.attack_choice =
        s8(actor_kind(*a) == 24 ? 3 : large_zombie_choice_of(a->variant, a->lost_parts, zombie_rand()));
    const large_zombie_leap_attack& e =
        large_zombie_leap_attack_of(a->variant, a->large.attack_choice, a->large.attack_surface);
    // The actor gets its own copy of the twelve values; the table's record stays constant.
    std::memcpy(zombie_leap_record_of(a), e.record->w, sizeof e.record->w);
}

// Gives the axis the zombie falls along in state 33: 0 on the ground, 1 on the ceiling, 2 to 5 on
// a wall by the quarter its yaw faces. A yaw of 0x5000 lies within 0x2000 of 0x4000 and gives 2,
// the +x row.
s32 large_zombie_knockoff_axis(const actor* a) {
    if (!a) return 0;
    if (on_side_wall(a)) {
        const s32 yaw = s32(a->angle_y & 0xFFFFu);
        if (math_angle_within(yaw, 0x4000, 0x2000)) return 2;
        if (math_angle_within(yaw, 0xC000, 0x2000)) return 3;
        if (math_angle_within(yaw, 0x8000, 0x2000)) return 4;
        return 5;
    }
    return (a->behaviour_flags & lz_ceiling) ? 1 : 0;
}

// ---- States 9, 12, 13: the leap attack

void large_zombie_state_leap_attack(actor* a) {
    switch (a->step) {
    case 0: {
        f32 p[3];
        large_zombie_attack_point(a, p);
        a->angle_y = u32(lz_view_yaw());
        zombie_leap_begin(a, p, nullptr, 1);
        a->flags |= actor_attacking;
        lz_voice_if_screamer(a);
        // Kind 24 returns to the surface it left: it keeps its surface bits and saves its position
        // as the goal of the retreat. The other kinds drop the bits here and get a goal on the
        // ground when they retreat.
        if (actor_kind(*a) == 24) {
            a->behaviour_flags &= ~lz_hit_dealt;
            std::memcpy(a->large.goal, a->pos, sizeof a->large.goal);
        } else {
            a->behaviour_flags &= ~(lz_hit_dealt | lz_surface_bits);
        }
        a->step = 1;
        return;
    }
    case 1:
        if (actor_kind(*a) != 24) large_zombie_attack_hit(a);
        if (zombie_leap_run(a, 1)) return;
        a->behaviour_flags &= ~(lz_push_meshes | lz_push_bodies);
        a->step = 2;
        return;
    case 2:
        large_zombie_attack_hit(a);
        // Repeated each frame so that the zombie stays in front of a moving camera. In game mode 3
        // with event flag 0xF2 set, it is left where it is.
        if (!(g_game_mode == 3 && g_event_flags[0xF2])) large_zombie_attack_point(a, a->pos);
        if (lz_frame_reached(a, 2)) a->step = 3;
        return;
    default:
        a->behaviour_flags &= ~lz_hit_dealt;
        a->flags &= ~actor_attacking;
        set_state(a, state_retreat);
        return;
    }
}

// ---- State 10: the retreat

void large_zombie_state_retreat(actor* a) {
    static const s32 kind24_landing[4] = { 564, 570, 567, 573 };
    switch (a->step) {
    case 0: {
        a->flags |= lz_flag_retreating;
        a->behaviour_flags |= lz_push_meshes | lz_push_bodies;
        if (actor_kind(*a) == 23) a->flags |= lz_flag_no_reaction;
        if (actor_kind(*a) != 24) {
            // lz_retreat_right forces the +5 side; without it a random bit picks the side.
            const f32 side = (a->behaviour_flags & lz_retreat_right) || (zombie_rand() & 1) ? 5.0f : -5.0f;
            const f32 local[3] = { side, 0.0f, 50.0f };
            f32* g = a->large.goal;
            lz_view_frame_point(0, local, g);
            // The ground is looked up from 1000 units above the zombie's height, and only the
            // goal's y is replaced.
            g[1] = stage_ground_height(g[0], a->pos[1] + 1000.0f, g[2]);
        }
        zombie_leap_begin(a, a->large.goal, large_zombie_retreat_record(a).w, 1);
        a->step = 1;
        return;
    }
    case 1:
        // A zombie still on a surface keeps its yaw, which also encodes the wall it clings to.
        if (!(a->behaviour_flags & lz_on_surface)) actor_yaw_step_to_point(a, a->large.goal[0], a->large.goal[2], -256);
        if (zombie_leap_run(a, 1)) return;
        a->flags &= ~lz_flag_retreating;
        a->large.state_frames = 0;
        // The victim is held until the leap back is over.
        large_zombie_release_victim(a);
        if (actor_kind(*a) == 24) lz_play(a, kind24_landing[surface_of(a)], 0, 5);
        else lz_play(a, large_zombie_motion(a, 4), 0, 1);
        a->step = 2;
        return;
    default:
        ++a->large.state_frames;
        // At 50 units or more the landing motion's end is enough. Closer than that, more than 90
        // frames must have passed as well.
        if ((a->large.state_frames > 90 || lz_view_distance(a) >= 50.0f) && lz_frame_reached(a, 2)) set_state(a, state_walk);
        return;
    }
}

// ---- State 24: kind 23 walks up and strikes

void large_zombie_state_near_attack(actor* a) {
    switch (a->step) {
    case 0:
        // The strike point is taken once and kept in footstep; the approach measures against it
        // even if the camera moves on.
        large_zombie_attack_point(a, a->large.footstep);
        actor_yaw_step_to_point(a, a->large.footstep[0], a->large.footstep[2], 0x8000);
        // Variant 0 is passed on purpose of the result: it yields choices 0, 1 or 3, which in kind
        // 23's table are the swings at reach 25. Its own variant 2 would yield 4 to 6, the rising
        // strikes.
        a->large.attack_choice = s8(large_zombie_choice_of(0, a->lost_parts, zombie_rand()));
        a->flags |= actor_attacking;
        a->behaviour_flags = (a->behaviour_flags & ~lz_surface_bits) | lz_close_attack;
        std::memcpy(a->large.goal, a->pos, sizeof a->large.goal);
        a->step = 1;
        [[fallthrough]];
    case 1: {
        const large_zombie_close_attack& e = large_zombie_close_attack_of(a->variant, a->large.attack_choice);
        const f32 dx = a->large.footstep[0] - a->pos[0], dz = a->large.footstep[2] - a->pos[2];
        if (std::sqrt(dx * dx + dz * dz) <= e.reach) {
            close_strike_start(a);
            a->step = 2;
        } else if (a->model.motion_id != e.approach_motion) {
            // Started only when another motion is playing; a call on every frame would keep
            // setting it back to frame 0.
            lz_play(a, e.approach_motion, 0, 5);
        }
        return;
    }
    default:
        large_zombie_attack_hit(a);
        if (!lz_frame_reached(a, 1)) return;
        a->flags &= ~actor_attacking;
        set_state(a, state_back_off);
        return;
    }
}

// ---- State 32: kind 23 rises from special floor and strikes until a hit stops it

void large_zombie_state_climb_attack(actor* a) {
    constexpr s32 rest_frames = 120;
    switch (a->step) {
    case 0:
        lz_play(a, 479, 0, 5);
        a->step = 1;
        return;
    case 1:
        if (!lz_frame_reached(a, 1)) return;
        std::memcpy(a->large.goal, a->pos, sizeof a->large.goal);
        a->step = 2;
        return;
    case 2:
        // Each later step puts the zombie back on the position saved after the rise, so repeated
        // strikes cannot make it drift.
        std::memcpy(a->pos, a->large.goal, sizeof a->pos);
        if (a->victim != 0 && a->victim != 1) large_zombie_choose_victim(a);
        a->flags |= actor_attacking;
        a->behaviour_flags |= lz_close_attack;
        // Variant 2 maps the draw to choices 4 to 6. With only the arm of part 5 lost, both
        // columns give 1, hence choice 5: motion 473, striking at frame 40.
        a->large.attack_choice = s8(large_zombie_choice_of(2, a->lost_parts, zombie_rand()));
        close_strike_start(a);
        a->step = 3;
        return;
    case 3:
        std::memcpy(a->pos, a->large.goal, sizeof a->pos);
        large_zombie_attack_hit(a);
        if (!lz_frame_reached(a, 1)) return;
        a->flags &= ~actor_attacking;
        // The victim is free during the rest, which is why step 2 chooses again before the next
        // strike.
        large_zombie_release_victim(a);
        lz_play(a, large_zombie_motion(a, 1), 0, 5);
        a->timer = rest_frames;
        a->step = 4;
        return;
    default:
        std::memcpy(a->pos, a->large.goal, sizeof a->pos);
        if (--a->timer <= 0) a->step = 2;
        return;
    }
}

// ---- State 33: kind 24 knocked off its surface falls back onto it

void large_zombie_state_knockoff(actor* a) {
    static const s32 fall_motion[4] = { 574, 551, 541, 559 };
    static const s32 get_up[4] = { 575, 552, 542, 560 };
    const s32 surface = surface_of(a);
    large_zombie_work& w = a->large;
    if (a->step == 1 || a->step == 2) {
        if (lz_frame(a) > 42) a->flags |= lz_flag_hold_frame;
    }
    switch (a->step) {
    case 0: {
        a->behaviour_flags |= lz_push_meshes | lz_push_bodies;
        // 0x100 is lz_flag_deflect, so shots during the fall give only the deflection feedback.
        // 0x200000 is cleared again once the zombie is up.
        a->flags = (a->flags & ~lz_flag_hold_frame) | 0x200100u;
        // A first knock resets the count and a repeated one raises it. Counts 0 and 1 still throw
        // the zombie off in a leap; at 2 it drops straight into the fall and lz_flag_no_reaction
        // is set.
        if (!(a->behaviour_flags & lz_hit_again)) {
            zombie_stop_motion();
            lz_play(a, fall_motion[surface], 0, 5);
            w.knockback_count = 0;
        } else {
            motion_set(a->model, fall_motion[surface]);
            ++w.knockback_count;
        }
        w.knockoff_axis = large_zombie_knockoff_axis(a);
        bool leaping = false;
        if (!(a->flags & lz_flag_no_reaction) && w.knockback_count < 2) {
            zombie_knockback_leap(a);
            leaping = true;
        } else {
            a->flags |= lz_flag_no_reaction;
        }
        if (a->flags & lz_flag_dead) large_zombie_mark_dead(a);
        w.state_frames = 0;
        a->step = leaping ? 1 : 2;
        return;
    }
    case 1:
        if (zombie_leap_velocity_axis(w.knockoff_axis)) return;
        a->flags &= ~lz_flag_hold_frame;
        w.state_frames = 0;
        a->step = 2;
        return;
    case 2: {
        ++w.state_frames;
        // Gravity toward its own surface, along the axis: 0 down, 1 up, 2 +x, 3 -x, 4 -z, 5 +z.
        static const s32 axis_index[6] = { 1, 1, 0, 0, 2, 2 };
        static const f32 axis_sign[6] = { -1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f };
        const s32 axis = w.knockoff_axis >= 0 && w.knockoff_axis < 6 ? w.knockoff_axis : 0;
        const s32 k = axis_index[axis];
        const f32 sign = axis_sign[axis];
        for (f32& c : a->accel) c = 0.0f;
        a->accel[k] = sign * large_zombie_gravity;
        f32 support[3];
        const bool found = large_zombie_probe_surface(support) != 0;
        // On a wall the resting point lies 4.5 units off the surface. For axis 3 (sign -1), a wall
        // at x = -20 gives -15.5.
        if (found && axis >= 2) support[k] -= sign * 4.5f;
        const f32 next = a->pos[k] + a->vel[k] + a->accel[k];
        // Multiplying by the sign lets one test serve every direction. With support at -15.5 and
        // sign -1, a next x of -15.7 gives +0.2, so the surface is reached.
        const bool passes = found && (next - support[k]) * sign >= 0.0f;
        // After 120 frames the fall ends even if no surface was found; the position is then left
        // as it is.
        if (!passes && w.state_frames < 120) return;
        if (found) a->pos[k] = support[k];
        for (u32 c = 0; c < 3; ++c) a->vel[c] *= 0.5f;
        a->vel[k] = -a->vel[k];
        sound_play_cue(cue_bounce);
        // Each impact halves the speed and reverses it along the axis. An impact at 0.8 leaves 0.4
        // and bounces on, while one at 0.25 leaves 0.125 and comes to rest.
        if (std::fabs(a->vel[k]) > 0.15f && w.state_frames < 120) return;
        zombie_stop_motion();
        a->behaviour_flags &= ~lz_landing_done;
        a->flags = (a->flags & ~lz_flag_no_reaction) | lz_flag_deflect;
        // A wait of 3 to 30 frames, in steps of three, before a living zombie gets up.
        a->timer = s32(zombie_rand() % 10 + 1) * 3;
        a->step = 3;
        return;
    }
    case 3: {
        const bool deadly = w.landing_attribute == s32(landing_deadly);
        if (!(a->flags & lz_flag_dead) && !deadly) {
            if (--a->timer > 0) return;
            lz_play(a, get_up[surface], 0, 5);
            a->step = 4;
            return;
        }
        if (!a->model.motion_finished) return;
        // A zombie that was dead on entry was already marked in step 0, so only one killed by the
        // landing itself is marked here.
        if (deadly && !(a->flags & lz_flag_dead)) {
            a->flags |= lz_flag_dead;
            large_zombie_mark_dead(a);
        }
        large_zombie_to_corpse(a);
        return;
    }
    default:
        if (!lz_frame_reached(a, 2)) return;
        // 0x402000 is lz_hit_again with lz_action_chosen. Dropping the first makes the next knock
        // start its count from zero.
        a->behaviour_flags &= ~0x402000u;
        a->flags = (a->flags & ~(0x40000000u | 0x200000u)) | lz_flag_deflect;
        a->no_damage_timer = 20;
        set_state(a, state_walk);
        return;
    }
}
