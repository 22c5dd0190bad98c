// The large zombie's movement: the decision by distance band and lost arms, the entry
// conditions of the states it may choose, the victim choice, walking, waiting, falling,
// leaping onto a wall or the ceiling, backing off, and the effects of its steps.
#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "large_zombie.h"
#include "large_zombie_surfaces.h"
#include "large_zombie_tables.h"
#include "minigame_services.h"
#include "motion_tracks.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "word_timeout.h"
#include "wq_math.h"
#include "zombie_leap.h"
#include "zombie_victim.h"

namespace {

// At or below this camera distance large_zombie_decide goes straight to waiting in state 8 and
// consults no action table. Kind 23 on floor attribute 53 uses 15 instead, so at distance 20 it
// still counts as far there.
constexpr f32 near_distance = 30.0f;
constexpr f32 near_distance_on_53 = 15.0f;
// Band 1 is the ring above 40 up to and including 50. Whatever lies outside it and is not near
// falls into band 2, on both sides: 45 gives band 1, while 35 and 60 both give band 2.
constexpr f32 band1_low = 40.0f;
constexpr f32 band1_high = 50.0f;
constexpr u32 floor_rising = 53;    // kind 23 rises out of it
constexpr u32 floor_deadly = 90;
constexpr s32 turn_step = 512;
constexpr u32 cue_leap = 0x2416a9;
constexpr u32 head_voice_model = 10150;

u16 rand15() { return u16(wqRand(0, 0x7fff)); }
bool minigame9() { return g_stage == 16 && g_area == 9; }
bool on_surface(const actor* a) { return (a->behaviour_flags & lz_on_surface) != 0; }
s32 frames_of(const actor* a) { return motion_frame_count(a->model.motion_id); }
// The test is >= and counts back from the motion's length, so a motion of 60 frames with
// before_end 2 passes from frame 58 on, and a frame stepped over does no harm.
bool frame_reached(const actor* a, s32 before_end) { return a->model.motion_frame >= frames_of(a) - before_end; }
void play(actor* a, s32 motion, s32 start, s32 blend) { motion_play(a->model, motion, start, blend); }

u32 enter(actor* a, s32 state) {
    large_zombie_set_state(a, state);
    return 1;
}

bool head_is_voiced(const actor* a) { return a->parts[2].part_model == head_voice_model; }

// Leap records to the walls and the ceiling: phases A, B and C of the state's motion.
constexpr s32 leap_wall_b[zombie_leap_record_words] = { 319, 0, 5, 15, 319, 16, 5, 33, 319, 34, 5, 43 };
// Each phase starts on the frame after the one before it ends, here 0 to 15, 16 to 33 and 34 to
// 43, so the motion runs through the leap without a gap or a repeated frame. Keep that when
// changing a boundary.
constexpr s32 leap_wall_a[zombie_leap_record_words] = { 320, 0, 5, 15, 320, 16, 5, 33, 320, 34, 5, 43 };
constexpr s32 leap_ceiling[zombie_leap_record_words] = { 338, 0, 5, 29, 338, 30, 5, 59, 338, 60, 5, 87 };

// With a null scale only scale[0] gets the automatic value and the other two stay 0 from the empty
// initialiser. A negative yaw wraps when it is stored unsigned.
void impact(const f32 at[3], u32 kind, const f32* scale, s32 yaw, u32 facing) {
    effect_impact_request r{};
    std::memcpy(r.position, at, sizeof r.position);
    if (scale) std::memcpy(r.scale, scale, sizeof r.scale);
    else r.scale[0] = impact_scale_auto;
    r.angle_y = u32(yaw);
    r.kind = kind;
    r.facing = facing;
    effect_spawn_impact_direct(&r);
}

bool watery(u32 attribute) { return attribute == 55 || attribute == 5; }

// Lays a mark between the last stored footstep and the current position, for kind 22 alone. In
// state 7 it acts only on frames 25 and 50 of the walk motion; in other states each call leaves a
// mark.
void footsteps(actor* a) {
    if (actor_kind(*a) != 22) return;
    const bool step_frame = a->model.motion_id == large_zombie_motions[1][2] &&
                            (a->model.motion_frame == 25 || a->model.motion_frame == 50);
    if (!step_frame && a->state == 7) return;
    f32* f = a->large.footstep;
    const f32 mid[3] = { (f[0] + a->pos[0]) * 0.5f, (f[1] + a->pos[1]) * 0.5f, (f[2] + a->pos[2]) * 0.5f };
    const f32 dx = a->pos[0] - f[0], dz = a->pos[2] - f[2];
    const f32 length = std::sqrt(dx * dx + dz * dz);
    s32 yaw = 0;
    math_yaw_between_points(f[0], f[2], a->pos[0], a->pos[2], &yaw);
    const u32 kind = watery(large_zombie_floor_attribute(a, 4.5f)) ? 97 : 75;
    // The x scale follows the horizontal step length: a step of 16.71924 units gives 1, half of
    // that gives 0.5.
    const f32 size[3] = { length / 16.71924f, 0.8f, 0.2f };
    // The pair is turned a quarter turn to either side of the step direction, so the two effects
    // face away from each other across the same midpoint.
    impact(mid, kind, size, yaw + 0x4000, 0);
    impact(mid, kind, size, yaw - 0x4000, 0);
    // The present position becomes the start of the next mark. This has to come last, since the
    // midpoint, length and yaw above are all taken from the old value.
    std::memcpy(f, a->pos, sizeof a->pos);
}

} // namespace

// Gives 0 for the floor, 1 for wall a, 2 for wall b and 3 for the ceiling. The weights are simply
// added, so at most one of the bits may be set: both walls together would read as the ceiling.
s32 large_zombie_surface_index(const actor* a) {
    const u32 b = a->behaviour_flags;
    return 3 * ((b & lz_ceiling) ? 1 : 0) + 2 * ((b & lz_wall_b) ? 1 : 0) + ((b & lz_wall_a) ? 1 : 0);
}

s32 large_zombie_motion(const actor* a, u32 entry) {
    if (a->variant < 0 || a->variant >= large_zombie_variant_count || entry >= large_zombie_motion_entries) return 0;
    return large_zombie_motions[a->variant][entry];
}

// Returns 1 with a player claimed, or 0 with victim at -1. A failed call also costs the actor the
// claim it came with, so call it only when a new choice is really wanted.
u32 large_zombie_choose_victim(actor* a) {
    // A claim it still holds is given back first: choosing again must not leave a player
    // marked as targeted by nobody.
    large_zombie_release_victim(a);
    a->victim = -1;
    if (!target_word_timer_expired()) return 0;
    // While this mark is set nobody gets a victim here, not even a zombie that is on screen.
    if (g_offscreen_attacker) return 0;
    s32 v = -1;
    if (g_typist_count != 2) {
        const s32 p = g_active_player == 0 || g_active_player == 1 ? g_active_player : 0;
        if (!g_player_targeted[p]) v = p;
    } else if (g_player_count == 1) {
        // One random pick without a second try: if that player is already targeted, the zombie
        // goes without a victim this time. The next branch does fall back to the other player.
        const s32 r = rand15() & 1;
        if (!g_player_targeted[r]) v = r;
    } else if (g_player_count == 2 && g_enemy_count == 1) {
        const s32 r = rand15() & 1;
        if (!g_player_targeted[r]) v = r;
        else if (!g_player_targeted[1 - r]) v = 1 - r;
    } else {
        const s32 p = g_zombie_view_checks.screen_side(a) > 0 ? 1 : 0;
        if (!g_player_targeted[p]) v = p;
    }
    if (minigame9()) {
        // The pick is stored before the call and read back after it, because the focus call may
        // change the actor's victim. Only 0 and 1 are accepted back, and the camera check is not
        // applied on this path.
        a->victim = s8(v);
        minigame9_set_focus(a);
        v = a->victim == 0 || a->victim == 1 ? a->victim : -1;
    } else if (v >= 0 && !g_zombie_view_checks.camera_check(v)) {
        v = -1;
    }
    a->victim = s8(v);
    if (v < 0) return 0;
    // The off-screen mark is set only once a victim is certain. Setting it earlier would let a
    // failed choice block the other zombies through the test near the top.
    if (!g_zombie_view_checks.on_screen(a)) {
        a->behaviour_flags |= lz_offscreen_mark;
        g_offscreen_attacker = 1;
    }
    g_player_targeted[v] = 1;
    return 1;
}

// Works on g_current_actor, so a caller holding another actor must swap it in first, as
// large_zombie_decide does. It returns 1 only if the state was entered; asking for the state the
// actor is already in gives 0.
u32 large_zombie_try_state(s32 state) {
    actor* a = g_current_actor;
    if (!a || a->state == state) return 0;
    const s16 kind = actor_kind(*a);
    const bool closed_area = g_game_mode == 3 && g_area == 3;
    switch (state) {
    case 7: return enter(a, 7);
    case 8: return large_zombie_choose_victim(a) ? 0 : enter(a, 8);
    case 9: return large_zombie_choose_victim(a) ? enter(a, 9) : 0;
    case 12:
    // The kind is tested before the victim is chosen, so a kind 24 zombie that is turned away here
    // does not claim a player.
    case 13: return kind != 24 && large_zombie_choose_victim(a) ? enter(a, state) : 0;
    case 14:
        // The wall search comes last and runs only when the cheaper tests have passed. The sign
        // picks the side: -1 belongs to state 14, which ends on wall b, and 1 to state 15, which
        // ends on wall a.
        return !closed_area && !on_surface(a) && large_zombie_find_side_wall(-1.0f) ? enter(a, 14) : 0;
    case 15:
        return !closed_area && !(g_stage == 1 && g_area == 23) && !on_surface(a) && large_zombie_find_side_wall(1.0f)
                   ? enter(a, 15)
                   : 0;
    case 16: return !closed_area && !on_surface(a) && large_zombie_find_ceiling(1.0f) ? enter(a, 16) : 0;
    case 29:
    case 30: return a->state == 7 && large_zombie_arm_lost(a) ? enter(a, state) : 0;
    // Despite its name, large_zombie_arm_regrowable is true while at least one arm is still whole,
    // which is what a throw needs. It is tested first so that an armless zombie claims nobody.
    case 31: return large_zombie_arm_regrowable(a) && large_zombie_choose_victim(a) ? enter(a, 31) : 0;
    case 32:
        // The victim is chosen first: while the word timer runs the rise stays closed.
        if (!large_zombie_choose_victim(a)) return 0;
        if (large_zombie_floor_attribute(a, 4.5f) != floor_rising) {
            // The claim was made before the floor was known, so it has to be given back here, or
            // the player would stay marked with no attack coming.
            large_zombie_release_victim(a);
            return 0;
        }
        target_word_timer_set(0);
        return enter(a, 32);
    default: return 0;
    }
}

// Near the camera the zombie waits in state 8. Further out it draws an action once, then keeps to
// it until its distance band changes; a refused action falls back to the walk.
void large_zombie_decide(actor* a) {
    const f32 d = large_zombie_camera_distance(a);
    s32 band = d > band1_low && d <= band1_high ? 1 : 2;
    bool near = d <= near_distance;
    if (actor_kind(*a) == 23 && large_zombie_floor_attribute(a, 4.5f) == floor_rising) near = d <= near_distance_on_53;
    const bool mini = minigame9() && actor_kind(*a) != 23;
    // In this minigame the service's range replaces the measured distance: 0 means near, 1 means
    // band 1 and anything else band 2. Kind 23 keeps to the ordinary distances.
    if (mini) {
        const s32 r = minigame9_zombie_range(a);
        near = r == 0;
        band = r == 1 ? 1 : 2;
    }
    if (near) {
        if (a->state != 8) large_zombie_set_state(a, 8);
        return;
    }
    if (a->behaviour_flags & lz_action_chosen) {
        // The call that notices the new band only clears the mark; the new draw comes with the
        // next call. A zombie that chose at distance 45 and is now at 38 has gone from band 1 to
        // band 2 and may choose again.
        if (band != a->large.band) a->behaviour_flags &= ~lz_action_chosen;
        return;
    }
    // The table is read by variant, band, the three low lost-part bits and a roll from 0 to 9. A
    // random value of 1000, for example, shifts down to 62 and gives roll 2.
    const s32 action = mini ? minigame9_zombie_action(a)
                            : large_zombie_action(a->variant, band, a->lost_parts & 7u, u32((rand15() >> 4) % 10));
    actor* const current = g_current_actor;
    g_current_actor = a;
    const u32 entered = large_zombie_try_state(action);
    g_current_actor = current;
    // The chosen mark stays clear after a refusal, so a walking zombie draws again on its next
    // decision.
    if (!entered) {
        if (a->state != 7) large_zombie_set_state(a, 7);
        return;
    }
    a->behaviour_flags |= lz_action_chosen;
    a->large.band = band;
}

void large_zombie_state_walk(actor* a) {
    const s16 kind = actor_kind(*a);
    const s32 s = large_zombie_surface_index(a);
    if (a->step == 0) {
        s32 motion = 0;
        s32 start = 0;
        if (s == 0) {
            motion = large_zombie_motion(a, (a->flags & 0x8000000) ? 3 : 2);
            if (kind == 22) {
                // Kind 22 starts within the first ten frames, and its footstep origin is reset so
                // that the first mark does not stretch back to where it last walked.
                start = rand15() % 10;
                std::memcpy(a->large.footstep, a->pos, sizeof a->pos);
            } else {
                const s32 n = motion_frame_count(motion);
                // The other kinds start anywhere in the motion, which keeps a group out of step.
                // The test guards the remainder against a motion without frames.
                start = n > 0 ? rand15() % n : 0;
            }
        } else {
            const bool k24 = kind == 24;
            motion = s == 1 ? (k24 ? 568 : 341) : s == 2 ? (k24 ? 565 : 340) : (k24 ? 571 : 334);
            start = rand15() % 10;
        }
        zombie_motion_start_at(motion, start, 5);
        a->step = 1;
    }
    // The zombie turns toward the view only on the floor, and kind 23 does not turn while it
    // stands on floor attribute 53.
    const bool turns = s == 0 && (kind != 23 || large_zombie_floor_attribute(a, 4.5f) != floor_rising);
    if (a->step == 1 && turns &&
        actor_yaw_step_to_point_check(a, g_view_pos[0], g_view_pos[1], g_view_pos[2], turn_step, turn_step))
        ++a->step;
    if (s == 0 && kind != 23 &&
        !actor_yaw_step_to_point_check(a, g_view_pos[0], g_view_pos[1], g_view_pos[2], turn_step, turn_step))
        a->step = 0;
    actor* const current = g_current_actor;
    g_current_actor = a;
    // Regrowing is tried before the decision, and success skips the decision, which could
    // otherwise replace the state just entered. Kind 23 also asks for state 29, but
    // large_zombie_arm_lost refuses it.
    const u32 regrows = large_zombie_try_state(kind == 24 ? 30 : 29);
    g_current_actor = current;
    if (!regrows && a->state != 11) large_zombie_decide(a);
    large_zombie_step_effects(90);
}

void large_zombie_state_wait(actor* a) {
    const s16 kind = actor_kind(*a);
    // Each call tries to claim a player again. Until that works the zombie only idles; once it
    // does, the claim is carried into the attack state set below.
    if (!large_zombie_choose_victim(a)) {
        if (a->flags & actor_hit_reaction) return;
        const s32 s = large_zombie_surface_index(a);
        if (s == 0) {
            const s32 idle0 = large_zombie_motion(a, 0), idle1 = large_zombie_motion(a, 1);
            if (kind == 24) {
                if (a->model.motion_id != 561) play(a, 561, 0, 10);
            } else if (kind == 23) {
                if (a->model.motion_id != idle0) play(a, idle0, 0, 10);
            } else if (a->model.motion_id != idle0 && a->model.motion_id != idle1) {
                play(a, (rand15() & 1) ? idle1 : idle0, 0, 10);
            }
            return;
        }
        s32 m = 324;
        if (s == 1) m = kind == 24 ? 550 : 326;
        else if (s == 2) m = kind == 24 ? 540 : 321;
        else if (s == 3) m = kind == 24 ? 558 : 337;
        if (a->model.motion_id != m) play(a, m, 0, 10);
        return;
    }
    a->behaviour_flags |= lz_push_meshes | lz_push_bodies;
    if (kind != 23) {
        sound_play_cue(cue_leap);
        a->behaviour_flags &= ~lz_close_attack;
        large_zombie_set_state(a, 9);
        return;
    }
    a->behaviour_flags |= lz_close_attack;
    // State 32 is set directly and not through large_zombie_try_state, which would drop the claim
    // just made and choose again.
    if (large_zombie_floor_attribute(a, 4.5f) == floor_rising && a->pos[1] - g_view_pos[1] > 15.0f) {
        large_zombie_set_state(a, 32);
        return;
    }
    sound_play_cue(cue_leap);
    large_zombie_set_state(a, 24);
}

void large_zombie_state_fall(actor* a) {
    const bool k23 = actor_kind(*a) == 23;
    if (a->step == 0) {
        a->flags |= lz_flag_no_reaction;
        a->large.fall_start_y = a->pos[1];
        a->behaviour_flags &= ~lz_surface_bits;
        play(a, k23 ? 483 : 976, 0, 5);
        a->step = 1;
    }
    if (a->step == 1) {
        a->accel[1] = -large_zombie_gravity;
        if (a->model.motion_frame > 27 || frame_reached(a, 2)) a->flags |= lz_flag_hold_frame;
        const large_zombie_floor g = large_zombie_floor_under(a->pos[0], a->pos[1] + 1.0f, a->pos[2]);
        a->large.ground_y = g.height;
        // The landing is tested against the height this step would reach. At height 2 with
        // velocity -3 over a floor at 0 the zombie would end at -1, so it is stopped and put at 0
        // now.
        if (a->pos[1] + a->vel[1] > g.height) return;
        zombie_stop_motion();
        a->flags &= ~lz_flag_hold_frame;
        a->pos[1] = g.height;
        const f32 h = std::fabs(a->large.fall_start_y - g.height);
        // A drop over 15 plays the fall motion again, one over 10 up to 15 plays the landing
        // motion, and a shorter one lets the current motion run out. A drop of 12 thus gives 980,
        // or 481 for kind 23.
        if (h > 15.0f) play(a, k23 ? 483 : 976, 0, 5);
        else if (h > 10.0f) play(a, k23 ? 481 : 980, 0, 5);
        a->step = 2;
        return;
    }
    // The landing motion, or the fall motion after a short fall, plays out.
    if (!frame_reached(a, 1)) return;
    a->flags &= ~lz_flag_no_reaction;
    a->large.fall_start_y = 0.0f;
    const u32 attribute = large_zombie_floor_attribute(a, 1.0f);
    if (!(a->flags & lz_flag_dead) && attribute != floor_deadly) {
        large_zombie_set_state(a, (a->flags & lz_flag_retreating) ? 10 : 7);
        return;
    }
    // A deadly floor also kills a zombie that landed alive. Kind 22 then goes through state 3,
    // while the other kinds become corpses at once.
    if (attribute == floor_deadly) {
        a->flags |= lz_flag_dead;
        large_zombie_mark_dead(a);
    }
    if (actor_kind(*a) == 22) large_zombie_set_state(a, 3);
    else large_zombie_to_corpse(a);
}

void large_zombie_state_leap_to_surface(actor* a) {
    if (a->step == 0) {
        a->behaviour_flags &= ~(lz_on_surface | lz_wall_a | lz_wall_b);
        zombie_leap_setup(a->pos[0], a->pos[1], a->pos[2], a->large.goal[0], a->large.goal[1], a->large.goal[2]);
        zombie_leap_record_set(a->state == 14 ? leap_wall_b : a->state == 15 ? leap_wall_a : leap_ceiling);
        if (head_is_voiced(a)) zombie_play_voice(a, 3);
        sound_play_cue(cue_leap);
        a->leap_phase = 0;
        a->step = 1;
    }
    if (a->step == 1) {
        // Nonzero means the leap is still running. The wall or ceiling bit is set only after it
        // ends and the motion is nearly over, so the walk then picks its motion for the new
        // surface.
        if (zombie_leap_run(a, 1)) return;
        a->step = 2;
    }
    if (!frame_reached(a, 2)) return;
    const u32 bit = a->state == 14 ? lz_wall_b : a->state == 15 ? lz_wall_a : lz_ceiling;
    a->behaviour_flags |= bit | lz_on_surface;
    large_zombie_set_state(a, 7);
}

void large_zombie_state_back_off(actor* a) {
    const bool k23 = actor_kind(*a) == 23;
    if (a->step == 0) {
        a->flags |= lz_flag_retreating;
        a->behaviour_flags |= lz_push_meshes | lz_push_bodies;
        if (k23) a->flags |= lz_flag_no_reaction;
        play(a, large_zombie_motion(a, 4), 0, 1);
        a->large.state_frames = 0;
        a->step = 1;
        return;
    }
    ++a->large.state_frames;
    const f32 d = large_zombie_camera_distance(a);
    bool leave = false;
    if (k23) {
        actor_yaw_step_to_point(a, a->large.goal[0], a->large.goal[2], -256);
        leave = a->large.state_frames >= 90 || d >= 30.0f;
    } else {
        // These kinds leave only near the end of the motion, so it is not cut short. Kind 23
        // leaves as soon as 90 calls have passed or it is 30 away.
        leave = (a->large.state_frames >= 90 || d >= 50.0f) && frame_reached(a, 2);
    }
    if (!leave) return;
    a->large.state_frames = 0;
    large_zombie_release_victim(a);
    a->flags &= ~(lz_flag_retreating | lz_flag_no_reaction);
    large_zombie_set_state(a, 7);
}

// Kind 70 is the landing effect, shown once until lz_landing_done is cleared. Kind 80 adds a
// retreat effect to the footsteps, and kind 90 does the footsteps alone.
void large_zombie_step_effects(s32 kind) {
    actor* a = g_current_actor;
    if (!a) return;
    if (kind == 70) {
        if (a->behaviour_flags & lz_landing_done) return;
        a->behaviour_flags |= lz_landing_done;
        s32 ax = 0, az = 0;
        // Without a landing attribute both tilt angles stay 0, so the effect lies flat and the
        // last hit's normal is not used.
        if (a->large.landing_attribute != 0) {
            const f32* n = g_large_zombie_last_hit.normal;
            math_vector_to_angles_xz(n[0], n[1], n[2], &ax, &az);
        }
        effect_place place{ { a->pos[0], a->pos[1], a->pos[2] }, ax, s32(a->angle_y), az };
        if (g_rain_on == 1 || watery(g_large_zombie_last_hit.attribute)) effect_spawn_impact_at(place, 97, 1, 0);
        else effect_spawn_impact_at(place, 70, 2, 0);
        return;
    }
    if (kind == 80) {
        const s16 k = actor_kind(*a);
        if (k >= 22 && k <= 25 && (a->flags & lz_flag_retreating) && !(a->flags & actor_attacking)) {
            if (g_rain_on) {
                impact(a->pos, 97, nullptr, s32(a->angle_y), 1);
            } else {
                const f32 size[3] = { 0.4f, 2.0f, 0.2f };
                impact(a->pos, 75, size, s32(a->angle_y), 0);
            }
        }
    }
    if (kind == 80 || kind == 90) footsteps(a);
}
