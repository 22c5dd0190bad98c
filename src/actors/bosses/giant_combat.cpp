// The combat of the partner's giants (variants 0 and 1): approach, swing, recovery, roar and
// the stagger, with the partner told the distance and each landed swing.
#include "giant.h"

#include "actor_record.h"
#include "actor_toolbox.h"
#include "collision_manager.h"
#include "game_state.h"
#include "giant_partner.h"
#include "motion_tracks.h"
#include "mounted_boss.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "word_panels.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

// Runs the fight of a giant that has a partner, one step per frame by sub_state: 1 walks in, 2
// swings, 3 recovers, 4 roars, 5 starts the next cycle, and 6 staggers and then leaves by way of
// return_sub. Each frame first reports the distance to the partner, takes hits and checks whether
// to fall; the step comes next, then flags and position limits, then drawing. The stagger and the
// end of the swing are separate functions because the sequence boss calls them as well.
actor* partner_of(const giant_block& b) {
    actor* p = actor_ref_get(b.partner);
    return p && actor_kind(*p) == mounted_boss_body_type ? p : nullptr;
}

s32 random_bit() { return wqRand(0, 32767) % 2; }

// Player number 2 stands for both players, and each takes the blow. With any other value, such as
// -1, nobody is struck.
void strike_players(const giant_attack_record& r) {
    if (g_active_player == 0 || g_active_player == 1) player_take_hit(g_active_player, 1, r.hit_kind);
    else if (g_active_player == 2) {
        player_take_hit(0, 1, r.hit_kind);
        player_take_hit(1, 1, r.hit_kind);
    }
}

// Also checks the motion number, so it turns false as soon as another motion has been started. A
// frame beyond the last still counts.
bool on_last_frame(const actor* a, s32 motion) {
    return a->model.motion_id == motion && a->model.motion_frame >= motion_frame_count(motion) - 1;
}

} // namespace

// Shared with the sequence boss, which fights the same cycle.
void giant_stagger_step(actor* a, giant_block& b) {
    giant_footfalls(a, false);
    giant_stagger_cues(a);
    const s32 stagger = giant_motion(b, giant_role_stagger), second = giant_motion(b, giant_role_stagger_end);
    // The stagger has two halves, 947 then 950 in phase 0 and 948 then 951 in phase 1. The first
    // half leads to the second, and only the end of the second leaves the step.
    if (on_last_frame(a, stagger)) {
        motion_play(a->model, second, 0, 5);
        return;
    }
    if (!on_last_frame(a, second)) return;
    switch (b.return_sub) {
    case 1:
    case 2:
    case 3:
        // The stagger may have cut a swing short, so the attacking flag has to be dropped here;
        // the usual end of the swing will not be reached.
        a->flags &= ~actor_attacking;
        motion_play(a->model, giant_motion(b, giant_role_recovery), b.phase ? 49 : 60, 20);
        b.sub_state = 3;
        break;
    case 5:
        motion_play(a->model, giant_motion(b, giant_role_roar_after), 0, 5);
        b.sub_state = 5;
        break;
    default:
        // 4, and any step a stagger cannot have come from: back to walking rather than
        // standing in the last frame for ever.
        motion_play(a->model, giant_motion(b, giant_role_walk), 0, 5);
        b.sub_state = 1;
        break;
    }
}

void giant_swing_end_step(actor* a, giant_block& b, f32 d) {
    switch (b.sub_state) {
    case 2:
        if (a->model.motion_finished) {
            a->flags &= ~actor_attacking;
            motion_play(a->model, giant_motion(b, giant_role_recovery), b.phase ? 23 : 28, 5);
            b.sub_state = 3;
        }
        break;
    case 3:
        giant_walk_step(a, 0.1f, false);
        giant_footfalls(a, false);
        if (d >= 70.0f) {
            motion_play(a->model, giant_motion(b, giant_role_roar), 0, 5);
            sound_play_cue(0x417A9);
            b.sub_state = 4;
        }
        break;
    case 4:
        // The roar is left at a fixed frame for each phase's motion, 114 for 953 and 91 for 954.
        // With any other motion playing, the step does not move on.
        if ((a->model.motion_id == 953 && a->model.motion_frame >= 114) ||
            (a->model.motion_id == 954 && a->model.motion_frame >= 91))
            b.sub_state = 5;
        break;
    default: break;
    }
}

void giant_combat_run(actor* a) {
    giant_block& b = *giant_block_of(a);
    actor* partner = partner_of(b);
    const f32 d = giant_distance(a);
    mounted_boss_partner_distance(b.partner, d);
    giant_hit_react(a);

    // The giant's hit points serve as a mark on the partner's: a giant with 300 falls once the
    // partner is down to 300 or less. Without a partner this fall does not happen.
    if (partner && partner->hp <= a->hp) {
        giant_fall_start(a);
        giant_draw(a);
        giant_count_frame(a);
        a->flags &= ~actor_hit_this_frame;
        collide_register_body(a);
        return;
    }
    // A partner that reels makes the giant reel with it. Setting the flag on the giant keeps the
    // stagger from being restarted every frame, and step 5 clears it.
    if (partner && (partner->flags & actor_hit_reaction) && !(a->flags & actor_hit_reaction)) {
        a->flags |= actor_hit_reaction;
        motion_play(a->model, giant_motion(b, giant_role_stagger), 0, 3);
        b.return_sub = b.sub_state;
        b.sub_state = 6;
    }

    const giant_attack_record& rec = giant_attack(b);
    switch (b.sub_state) {
    case 0:
        b.attack_choice = random_bit();
        motion_play(a->model, giant_motion(b, giant_role_walk), 0, 5);
        b.sub_state = 1;
        [[fallthrough]];
    case 1: {
        giant_walk_step(a, giant_walk_speed(stage_level_current()), true);
        giant_footfalls(a, true);
        // Looked up again because step 0 may just have changed the choice and fallen through,
        // while rec still refers to the old one.
        const giant_attack_record& r = giant_attack(b);
        if (d <= r.range && !(a->flags & actor_hit_reaction)) {
            motion_play(a->model, r.motion, 0, 5);
            if (g_screen_shake == 0) g_screen_shake = 24;
            sound_play_cue(a->variant == 1 ? 0x2523A9 : 0x218A9);
            a->flags |= actor_attacking;
            b.sub_state = 2;
        }
        break;
    }
    case 2:
        // A giant hit during its swing neither sounds nor strikes. The blow lands on one exact
        // frame, so once per swing: motion 942 sounds at frame 149 and strikes at 164.
        if (!(a->flags & actor_hit_reaction)) {
            if (a->model.motion_frame == rec.cue_frame) sound_play_cue(a->variant == 1 ? 0x2423A9 : 0x18A9);
            if (a->model.motion_frame == rec.hit_frame) {
                mounted_boss_partner_report(b.partner);
                strike_players(rec);
            }
        }
        giant_swing_end_step(a, b, d);
        break;
    case 3:
    case 4: giant_swing_end_step(a, b, d); break;
    case 5:
        // With no active player the giant waits here and starts no new approach.
        if (g_active_player == -1) break;
        b.attack_choice = random_bit();
        // Taken before the walk starts, so the walk and the swing that follows both belong to the
        // new phase.
        giant_phase_sync(a);
        motion_play(a->model, giant_motion(b, giant_role_walk), b.phase ? 141 : 175, 15);
        a->flags &= ~actor_hit_reaction;
        b.sub_state = 1;
        break;
    case 6: giant_stagger_step(a, b); break;
    default: b.sub_state = 1; break;
    }

    // Decided after the switch, so the flag fits the step just entered: parts can be damaged in
    // steps 1 to 4 but not while staggering or between cycles.
    if (b.sub_state >= 1 && b.sub_state <= 4) a->flags &= ~actor_no_part_damage;
    else a->flags |= actor_no_part_damage;
    // The partner carries the word, so its panel is the one scaled. It is 0 during a swing and
    // otherwise follows the distance between 70 and 44 units.
    if (partner) target_set_panel_scale(partner, b.sub_state == 2 ? 0.0f : hud_unlerp_clamped(70.0f, 44.0f, d));

    // Limits are applied after the step and before drawing, so the giant is not shown outside its
    // ground. For variant 0 a z of -505 becomes -500.
    if (a->variant == 0) {
        if (a->pos[0] < -1040.0f) a->pos[0] = -1040.0f;
        a->pos[2] = a->pos[2] < -500.0f ? -500.0f : a->pos[2] > -462.0f ? -462.0f : a->pos[2];
    } else {
        a->pos[0] = a->pos[0] < 550.0f ? 550.0f : a->pos[0] > 610.0f ? 610.0f : a->pos[0];
        if (a->pos[2] < -1200.0f) a->pos[2] = -1200.0f;
    }
    giant_draw(a);
    giant_count_frame(a);
    // Cleared last, because giant_hit_react reads it at the start of the next frame and must not
    // take the same hit twice.
    a->flags &= ~actor_hit_this_frame;
    actor_update_view_position(6.0f);
}
