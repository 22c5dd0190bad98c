// The large zombie from its placement to its end: the constructor, the frame, the players'
// hits and their feedback, the stagger, the knock-down and the head recovery, the death and the
// corpse, and the two enemy counts that each fall exactly once whichever way it ends.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "large_zombie.h"
#include "large_zombie_surfaces.h"
#include "large_zombie_tables.h"
#include "minigame_services.h"
#include "motion_tracks.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "word_timeout.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_bits.h"
#include "zombie_leap.h"
#include "zombie_tables.h"

namespace {

// Carries the zombie through its whole life as a task. Init checks the spawn bytes, counts the
// enemy and hands the task to update, which each frame applies hits, runs the current state,
// integrates the motion and draws. Hits choose a reaction state; reactions work in steps and
// return to the walk, or lead on to a corpse that times out and is killed. Bits in behaviour_flags
// remember what has been uncounted, claimed or started, so the different ways out can share the
// same cleanup.
constexpr s32 part_head = 2;
constexpr u32 head_voice_model = 10150;
constexpr u32 floor_deadly = 90;
constexpr u32 cue_deflect = 0x1116a9;
constexpr u32 cue_deflect_kind23 = 0x1516a9;
constexpr u32 cue_deflect_kind25 = 0xf16a9;
constexpr u32 cue_bounce = 0x2716a9;
constexpr u32 cue_head_recover = 0x1c17a9;
constexpr s32 corpse_frames = 120;
constexpr f32 corpse_sink = 0.04f;
constexpr s32 bounce_frames = 120;
constexpr f32 bounce_rest = 0.15f;

enum : u32 {
    result_damaged = 1,
    result_hurt = 2,
    result_severed = 3,
    result_deflected = 5,
};

u16 rand15() { return u16(wqRand(0, 0x7fff)); }
bool minigame9() { return g_stage == 16 && g_area == 9; }
bool dead(const actor* a) { return (a->flags & lz_flag_dead) != 0; }
s32 frames_of(const actor* a) { return motion_frame_count(a->model.motion_id); }
// Frames count from 0, so before_end = 1 means the last one: a 30-frame motion passes from frame
// 29.
bool frame_reached(const actor* a, s32 before_end) { return a->model.motion_frame >= frames_of(a) - before_end; }

void count_down(u32& counter) {
    // The counters are unsigned; without the test, lowering 0 would wrap to a huge enemy count.
    if (counter > 0) --counter;
}

// A spawn data byte through the bounds of the data: -1 past its end.
s32 data_byte(const actor* a, u32 i) {
    // Bytes are read as signed, so 0xff also gives -1 and fails the placement check just as a
    // missing byte does.
    return a->spawn_data && i < a->spawn_data_size ? s32(s8(a->spawn_data[i])) : -1;
}

void impact_at(const f32 at[3], u32 kind) {
    effect_impact_request r{};
    std::memcpy(r.position, at, sizeof r.position);
    r.scale[0] = impact_scale_auto;
    r.kind = kind;
    r.facing = 1;
    effect_spawn_impact_direct(&r);
}

// Back to the walk, then the decision: a decision that keeps its choice leaves the zombie
// walking instead of held in the reaction that ended.
void resume(actor* a) {
    large_zombie_set_state(a, 7);
    large_zombie_decide(a);
}

void after_reaction(actor* a) {
    // A shot at the enraging head leaves lz_head_recover set; state 17 is then played before the
    // walk resumes.
    if (a->behaviour_flags & lz_head_recover) large_zombie_set_state(a, 17);
    else resume(a);
}

void corpse_pose(actor* a) {
    s32 frame = 0;
    // The random argument is true about once in 17 calls. The clock is overwritten only when the
    // lookup reports a frame, otherwise it keeps running.
    if (large_zombie_corpse_frame(a->model.motion_id, rand15() % 17 == 16, &frame)) a->model.frame_counter = frame;
}

// The end of a corpse state: nothing keeps pointing at it.
void corpse_end(actor* a) {
    a->flags |= actor_no_focus;
    actor_focus_slot_release(a);
    actor_kill(a);
}

void corpse_start(actor* a) {
    const bool raised = a->model.motion_id == 977;
    // Motion 977 needs the pool effect placed 5.5 higher; the position is lifted just for that
    // call and put back.
    if (raised) a->pos[1] += 5.5f;
    effect_spawn_pool_under_actor(a);
    if (raised) a->pos[1] -= 5.5f;
    a->flags |= lz_flag_dead_body;
    a->timer = corpse_frames;
    a->step = 1;
}

void set_kind22_arms(actor* a) {
    // Each arm rolls on its own: three times in four one of three looks, otherwise the plain arm.
    a->parts[5].part_model = (rand15() & 3) != 0 ? 10053u + rand15() % 3 : 10058u;
    a->parts[8].part_model = (rand15() & 3) != 0 ? 10046u + rand15() % 3 : 10051u;
}

void refuse(actor* a, const char* why, s32 kind, s32 variant, s32 state) {
    wqTrace("large zombie: %s (kind %d, variant %d, state %d); nothing is made\n", why, kind, variant, state);
    // Removal lowers no count here, because init has both uncounted bits set while it checks the
    // placement.
    large_zombie_remove(a);
}

} // namespace

void large_zombie_uncount_b(actor* a) {
    if (a->behaviour_flags & lz_uncounted_b) return;
    // The bit is set before counting, so a death followed by a removal lowers the count once.
    a->behaviour_flags |= lz_uncounted_b;
    count_down(g_enemy_count_b);
}

void large_zombie_uncount(actor* a) {
    if (a->behaviour_flags & lz_uncounted) return;
    a->behaviour_flags |= lz_uncounted;
    count_down(g_enemy_count);
}

// Gives up the claim on a player and, only if this zombie holds the mark, the shared off-screen
// attacker slot. A second call finds nothing to release.
void large_zombie_release_victim(actor* a) {
    if (a->victim == 0 || a->victim == 1) {
        g_player_targeted[a->victim] = 0;
        a->victim = -1;
    }
    if (a->behaviour_flags & lz_offscreen_mark) {
        a->behaviour_flags &= ~lz_offscreen_mark;
        g_offscreen_attacker = 0;
    }
}

void large_zombie_mark_dead(actor* a) {
    // Does nothing for a zombie that still has hp and no dead flag, so the knock-down can call it
    // without checking first.
    if (!dead(a) && a->hp > 0) return;
    // The last enemy of a wave that asked for it stays in the camera's focus while it dies.
    if (!((a->flags & 0x800000) && g_enemy_count_b == 1)) {
        a->flags |= actor_no_focus;
        actor_focus_slot_release(a);
    }
    // Must follow the test above, which reads the count while this zombie is still in it: 1 there
    // means it is the last.
    large_zombie_uncount_b(a);
}

void large_zombie_to_corpse(actor* a) {
    // The body hook would otherwise keep pushing the corpse out of floors and bodies.
    a->behaviour_flags &= ~(lz_push_meshes | lz_push_bodies);
    a->flags |= 0xc001;
    large_zombie_uncount(a);
    // Makes up for the step that large_zombie_draw normally adds at the end of this same frame, so
    // the finished motion does not run past its end.
    --a->model.frame_counter;
    large_zombie_set_state(a, actor_kind(*a) == 24 ? 5 : 4);
}

// May be called at any stage of life, since the counts are guarded by their bits and the victim by
// its index.
void large_zombie_remove(actor* a) {
    large_zombie_uncount_b(a);
    large_zombie_uncount(a);
    large_zombie_release_victim(a);
    actor_focus_slot_release(a);
    a->flags &= ~actor_alive;
    actor_kill(a);
}

void large_zombie_init(task_header* task) {
    actor* a = actor_of(task);
    // Hooks and shared services read the zombie from these globals, so they are set before any
    // other work.
    g_current_enemy = g_current_actor = a;
    // Nothing is counted or claimed until the placement has been checked.
    a->victim = -1;
    a->behaviour_flags = lz_uncounted | lz_uncounted_b;
    const s32 kind = data_byte(a, 0), variant = data_byte(a, 1), first_state = data_byte(a, 2);
    if (kind < large_zombie_first_kind || kind > large_zombie_last_kind || variant < 0 ||
        variant >= large_zombie_variant_count || first_state < 0 || first_state >= large_zombie_state_count) {
        refuse(a, "kind, variant or state outside the class tables", kind, variant, first_state);
        return;
    }

    a->model.model_type = s16(kind);
    a->model.motion_id = kind == 23 ? 481 : 979;
    model_init(a->model, a->pos, a->parts);
    a->model.model_flags |= 0x4;
    a->model.rotation_order = 1;
    a->model.draw_bone = large_zombie_draw_part;
    a->model.root_hook = large_zombie_draw_hook;
    // Spreads the starting frames of a group over ten values so that its members do not move in
    // step: index 23 starts at frame 3.
    a->model.frame_counter = a->target_index > 0 ? a->target_index % 10 : 0;
    a->radius = zombie_radius(kind);
    a->height = kind == 22 ? 5.0f : 4.0f;
    // At placement this flag only selects the word range. It must be cleared, or the first shot
    // would count as a hit during a reaction.
    if (a->flags & actor_hit_reaction) {
        a->word_class |= word_class_range_a;
        a->flags &= ~actor_hit_reaction;
    }
    // Replaces the flags whole and so drops the two uncounted bits. From here the zombie counts as
    // an enemy, so no early return may come between this line and the two increments below.
    a->behaviour_flags = u32(a->spawn_param) | lz_push_meshes | lz_push_bodies;
    if (large_zombie_surface_index(a) != 0) a->behaviour_flags |= lz_on_surface;
    a->large.alpha = 1.0f;
    a->large.regrow_scale = 1.0f;
    if (kind == 24) {
        a->flags |= lz_flag_never_sever;
        // A start in state 34 is invisible: alpha 0 takes effect only together with the
        // translucent flag, and the shadow is switched off too.
        if (first_state == 34) {
            a->behaviour_flags |= lz_translucent;
            a->large.alpha = 0.0f;
            a->flags |= actor_no_shadow;
        }
        if (a->behaviour_flags & lz_regrow_from_zero) a->large.regrow_scale = 0.0f;
    }
    if (kind == 22) set_kind22_arms(a);

    ++g_enemy_count;
    ++g_enemy_count_b;
    a->victim = -1;
    actor_focus_slot_take(a);
    a->variant = variant;
    // The state is written directly, so the step has to be zeroed by hand for the state to begin
    // at its setup.
    a->state = s16(first_state);
    a->step = 0;
    // From the next run on the task calls update instead of init.
    a->task.update = large_zombie_update;
}

void large_zombie_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_enemy = g_current_actor = a;
    // Deflection ends when a running timer reaches 0. If the flag was set without a timer, it
    // stays until a state clears it.
    if (a->no_damage_timer > 0 && --a->no_damage_timer == 0) a->flags &= ~lz_flag_deflect;
    // Hits come before the state, so a reaction chosen here already runs its first step this
    // frame.
    if (a->flags & actor_hit_this_frame) large_zombie_apply_hits(a);
    large_zombie_run_state(a);
    for (u32 i = 0; i < 3; ++i) {
        // Velocity is updated before position, so a new acceleration moves the zombie in the same
        // frame.
        a->vel[i] += a->accel[i];
        a->pos[i] += a->vel[i];
    }
    large_zombie_draw(a);
    actor_update_view_position(0.0f);
}

void large_zombie_apply_hits(actor* a) {
    if (!(a->flags & actor_hit_this_frame)) return;
    // Which players shot is read before the shared code clears the marks.
    const u32 shooters = a->flags & (actor_hit_player0 | actor_hit_player1);
    part_apply_player_hits();
    const s16 kind = actor_kind(*a);
    for (const s32 p : g_hit_order) {
        if (p != 0 && p != 1) continue;
        // Tests bit 1 for player 0 and bit 2 for player 1, so the actor_hit_player masks must keep
        // those positions.
        if (!(shooters & (1u << (p + 1)))) continue;
        s32 part = s32(g_player_hit_part[p]);
        if (part < 0 || u32(part) >= actor_bone_count) continue;
        // Kind 23 takes every hit on the body. Part 0 is otherwise dropped below, but in the
        // minigame it counts as the body.
        if (kind == 23 || (minigame9() && part == 0)) part = 1;
        if (part <= 0) continue;
        a->large.hit_part = part;
        large_zombie_shot_feedback(a, p);
        // Once death has begun, shots still give effects and sound but can no longer restart the
        // state.
        if (a->behaviour_flags & lz_death_started) continue;
        // A hit breaks off the attack, so the attack flags and the claimed player are given up
        // before the reaction; otherwise that player would stay marked as targeted.
        a->flags &= ~(u32(actor_attacking) | lz_flag_retreating);
        a->behaviour_flags &= ~(lz_scripted_attack | lz_action_chosen | lz_leap_shot_proof);
        large_zombie_release_victim(a);
        if (!dead(a)) {
            // Kind 23 loses its immunity before the test, so a living one reacts to each hit.
            if (kind == 23) a->flags &= ~lz_flag_no_reaction;
            if (a->flags & lz_flag_no_reaction) continue;
            // A hit during a running reaction is marked as repeated, which the knock-down uses to
            // limit the juggling.
            if (a->flags & actor_hit_reaction) a->behaviour_flags |= lz_hit_again;
            a->flags |= actor_hit_reaction;
            s32 next = 2;
            if (kind == 24) next = 33;
            else if (a->state == 7 && large_zombie_surface_index(a) == 0) next = 1;
            large_zombie_set_state(a, next);
        } else {
            // Set once, at the first hit that finds it dead; it makes the test above skip later
            // hits.
            a->behaviour_flags |= lz_death_started;
            effect_spawn_bone_spray_repeat(a, part);
            large_zombie_set_state(a, 2);
            zombie_play_voice(a, part == part_head ? 2 : 1);
        }
    }
}

void large_zombie_shot_feedback(actor* a, s32 p) {
    if (p != 0 && p != 1) return;
    const s32 part = a->large.hit_part;
    if (part < 0 || u32(part) >= actor_bone_count) return;
    u32 r = g_player_hit_result[p];
    // While deflecting, the shot's real result is ignored.
    if (a->flags & lz_flag_deflect) r = result_deflected;
    const s16 kind = actor_kind(*a);
    f32 point[3] = {};
    // Only these two results place an impact, so the others skip the conversion and never read the
    // point.
    if (r == result_damaged || r == result_deflected) zombie_view_to_world(a->parts[part].part_view_pos, point);
    f32 scale = 0.0f;
    switch (r) {
    case result_damaged:
        if (part == part_head && a->parts[part].part_model == head_voice_model) {
            zombie_play_voice(a, 3);
            // after_reaction later turns lz_head_recover into state 17.
            a->behaviour_flags |= lz_enraged | lz_head_recover;
            impact_at(point, 2);
            sound_play_cue(cue_deflect);
        } else {
            scale = 0.75f;
        }
        break;
    case result_hurt: scale = 0.5f; break;
    case result_severed: scale = 1.0f; break;
    case result_deflected:
        impact_at(point, kind == 24 ? 81 : 3);
        sound_play_cue(kind == 23 ? cue_deflect_kind23 : kind == 25 ? cue_deflect_kind25 : cue_deflect);
        // A deflected shot leaves here, without splash or hurt voice.
        return;
    default: return;
    }
    effect_spawn_bone_splash_scaled(a, part, scale);
    zombie_play_voice(a, 0);
}

void large_zombie_state_stagger(actor* a) {
    target_word_timer_set(3);
    const s32 part = a->large.hit_part;
    // Parts below 9 are the body, head and arms. Their stagger plays on track 1 over the current
    // motion, while a hit on the hips or legs replaces the motion itself.
    const bool upper = part < 9;
    if (a->step == 0) {
        zombie_stop_motion();
        const s32 m = large_zombie_stagger_motion(a->variant, part);
        if (upper) motion_play_track1_loops(a->model, 1, m, 0, 1, 20);
        else motion_set(a->model, m);
        minigame_stage_callback_call(a);
        a->step = 1;
        return;
    }
    const model_state& m = a->model;
    // Track 1 may have been stopped or taken over by another motion, so its end is either that or
    // its last frame.
    const bool over = upper ? (m.active_track != 1 || m.motion_frame1 >= motion_frame_count(m.motion_id1) - 1)
                            : frame_reached(a, 1);
    if (!over) return;
    a->flags &= ~actor_hit_reaction;
    // Clearing both marks makes the next hit a fresh one instead of a repeat.
    a->behaviour_flags &= ~lz_hit_again;
    after_reaction(a);
}

// Step 0 starts or extends the knock-down, 1 is the thrown flight, 2 the fall and bounces, 3 the
// time on the ground, and the last step waits until it is up again. A repeated hit enters at step
// 0 again, with the count kept.
void large_zombie_state_knockdown(actor* a) {
    target_word_timer_set(3);
    const s16 kind = actor_kind(*a);
    const s32 motion = large_zombie_motion(a, 5);
    const s32 hold_flight = kind == 22 ? 35 : kind == 23 ? 20 : 44;
    const s32 hold_fall = kind == 22 ? 48 : kind == 23 ? 20 : 44;
    switch (a->step) {
    case 0: {
        // Dropping the surface bits detaches it from a wall or ceiling so that it can fall.
        a->behaviour_flags = (a->behaviour_flags & ~lz_surface_bits) | lz_push_meshes | lz_push_bodies;
        a->flags = (a->flags & ~lz_flag_hold_frame) | 0x200100;
        if (!(a->behaviour_flags & lz_hit_again)) {
            zombie_stop_motion();
            motion_play(a->model, motion, 0, 5);
            a->large.knockback_count = 0;
        } else {
            if (kind != 22) motion_set(a->model, motion);
            // A fresh knock-down has count 0 and the second hit makes it 1, so both throw it. The
            // third makes it 2: it then just falls and is immune until it lands. The minigame has
            // no such limit.
            ++a->large.knockback_count;
        }
        if (minigame9() || (!(a->flags & lz_flag_no_reaction) && a->large.knockback_count < 2)) {
            zombie_knockback_leap(a);
            a->step = 1;
        } else {
            a->flags |= lz_flag_no_reaction;
            a->accel[1] = -large_zombie_gravity;
            a->large.state_frames = 0;
            a->step = 2;
        }
        large_zombie_mark_dead(a);
        minigame_stage_callback_call(a);
        return;
    }
    case 1:
        // Freezes the motion at a pose in the air; large_zombie_draw stops the clocks while this
        // flag is set.
        if (a->model.motion_frame >= hold_flight) a->flags |= lz_flag_hold_frame;
        if (zombie_leap_velocity()) return;
        if (kind == 22) {
            zombie_stop_motion();
        } else {
            a->flags &= ~lz_flag_hold_frame;
            motion_play(a->model, motion, 0, 5);
        }
        // The leap is over; from here update adds gravity to the velocity each frame.
        a->accel[1] = -large_zombie_gravity;
        a->large.state_frames = 0;
        a->step = 2;
        return;
    case 2: {
        if (a->model.motion_frame >= hold_fall) a->flags |= lz_flag_hold_frame;
        ++a->large.state_frames;
        // The probe starts 4.5 above the position, so a floor the body has slightly sunk into is
        // still found.
        const large_zombie_floor g = large_zombie_floor_under(a->pos[0], a->pos[1] + 4.5f, a->pos[2]);
        // Looks one step ahead, because update moves the body after this state. After 120 frames
        // it counts as landed even if no floor was reached.
        if (a->pos[1] + a->vel[1] > g.height && a->large.state_frames < bounce_frames) return;
        a->pos[1] = g.height;
        a->large.landing_attribute = s32(g.attribute);
        // Half the speed survives, turned upward. A landing at -0.5 rebounds at 0.25 and stays in
        // this step; one at -0.25 gives 0.125, below bounce_rest, and it lies still. Kind 22 does
        // not bounce.
        a->vel[1] *= -0.5f;
        a->vel[0] *= 0.5f;
        a->vel[2] *= 0.5f;
        large_zombie_step_effects(70);
        sound_play_cue(cue_bounce);
        const f32 up = a->vel[1] < 0.0f ? -a->vel[1] : a->vel[1];
        if (kind != 22 && up > bounce_rest && a->large.state_frames < bounce_frames) {
            a->flags &= ~lz_flag_hold_frame;
            return;
        }
        zombie_stop_motion();
        a->behaviour_flags &= ~lz_landing_done;
        a->flags &= ~(lz_flag_hold_frame | lz_flag_no_reaction);
        // Lies for 3 to 30 frames, in steps of 3.
        a->timer = (rand15() % 10 + 1) * 3;
        a->step = 3;
        return;
    }
    case 3:
        if (dead(a) || a->large.landing_attribute == s32(floor_deadly)) {
            // Death waits for the fall motion to finish, so the corpse begins from a lying pose.
            if (!a->model.motion_finished && !frame_reached(a, 1)) return;
            if (a->large.landing_attribute == s32(floor_deadly)) {
                // A deadly floor kills whatever hp is left. The flag must come first, as
                // large_zombie_mark_dead ignores a living zombie.
                a->flags |= lz_flag_dead;
                large_zombie_mark_dead(a);
                if (g_stage == 3 && g_area == 4) impact_at(a->pos, 97);
            }
            // Kind 22 goes through state 3 first; the others become corpses at once.
            if (kind == 22) large_zombie_set_state(a, 3);
            else large_zombie_to_corpse(a);
            return;
        }
        // Kind 22 rises when its motion ends, the others when the timer runs out.
        if (kind == 22) {
            if (!frame_reached(a, 1)) return;
        } else if (--a->timer > 0) {
            return;
        }
        // Kind 23 gets no new motion here, so the last step watches the one already playing.
        if (kind != 23) motion_play(a->model, 312, 0, 5);
        a->step = 4;
        return;
    default:
        if (!frame_reached(a, 2)) return;
        a->flags &= ~(actor_hit_reaction | 0x200000u | lz_flag_deflect);
        a->behaviour_flags &= ~(lz_hit_again | lz_action_chosen);
        if (kind == 22) {
            // Has to follow the clearing above. It gives kind 22 30 frames of deflection after
            // rising, which update counts down.
            a->flags |= lz_flag_deflect;
            a->no_damage_timer = 30;
        }
        after_reaction(a);
        return;
    }
}

void large_zombie_state_head_recover(actor* a) {
    if (a->step == 0) {
        motion_play(a->model, 324, 0, 5);
        sound_play_cue(cue_head_recover);
        a->step = 1;
        return;
    }
    if (!frame_reached(a, 1)) return;
    a->flags &= ~lz_flag_deflect;
    // If this stayed set, the next stagger or knock-down would lead back here without a new head
    // shot.
    a->behaviour_flags &= ~lz_head_recover;
    resume(a);
}

void large_zombie_state_die(actor* a) {
    if (a->step == 0) {
        const s16 kind = actor_kind(*a);
        // The motion only has to play out; the next step turns its last frame into the corpse.
        motion_set(a->model, kind == 22 ? 315 : kind == 23 ? 483 : 314);
        large_zombie_release_victim(a);
        large_zombie_mark_dead(a);
        a->step = 1;
        return;
    }
    if (frame_reached(a, 1)) large_zombie_to_corpse(a);
}

void large_zombie_state_corpse(actor* a) {
    if (a->step == 0) corpse_start(a);
    // Over 120 frames the corpse sinks 120 * 0.04 = 4.8 units before it is removed.
    a->pos[1] -= corpse_sink;
    if (--a->timer <= 0) corpse_end(a);
    corpse_pose(a);
}

// Flickers in place instead of sinking: the timer starts at 120, even values show the body and odd
// ones hide it.
void large_zombie_state_corpse_blink(actor* a) {
    if (a->step == 0) corpse_start(a);
    if (a->timer % 2 != 0) {
        // Both are needed, since drawing reads alpha only under the translucent flag.
        a->behaviour_flags |= lz_translucent;
        a->large.alpha = 0.0f;
    } else {
        a->behaviour_flags &= ~lz_translucent;
        a->large.alpha = 1.0f;
    }
    if (--a->timer <= 0) {
        // Leaves it hidden, so it does not flash up once more as it goes.
        a->behaviour_flags |= lz_translucent;
        a->large.alpha = 0.0f;
        corpse_end(a);
    }
    corpse_pose(a);
}

void large_zombie_state_remove(actor* a) { large_zombie_remove(a); }
