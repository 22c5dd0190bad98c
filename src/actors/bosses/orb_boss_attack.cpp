// The orb boss's fight: state 3 flies from waypoint to waypoint and runs one of three attack
// patterns at each (orb darts, linked pairs, the lunge); state 4 summons a minion at each
// waypoint and holds until it has ended. Thresholds of the type data end each state.
#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "angle_math.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "orb_boss.h"
#include "sound_cues.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "enemy_part_tables.h"
#include <initializer_list>

// Runs the fight from the first attack until the hit points fall to the second threshold. Each
// frame a state handler takes the hits on the body, advances the current stage, and ends with a
// shared tail that turns, draws and clocks the body. Stages are paced largely by exact motion
// frames; b.sub holds the stage, and b.orb_signal tells the orbs when to prepare, launch and
// return. A round flies to a waypoint, attacks or summons, then rests; the rest compares the hit
// points with the type data and picks the next round or the next state.
const u8 orb_boss_next_pattern[10] = { 0, 0, 0, 1, 1, 1, 2, 2, 2, 2 };
// The row is the kind summoned last. Each row lists its own kind once and the other three kinds
// three times, so after kind 1 a repeat has one column in ten.
const u8 orb_boss_minion_rows[4][10] = {
    { 0, 1, 1, 1, 2, 2, 2, 3, 3, 3 },
    { 0, 0, 0, 1, 2, 2, 2, 3, 3, 3 },
    { 0, 0, 0, 1, 1, 1, 2, 3, 3, 3 },
    { 0, 0, 0, 1, 1, 1, 2, 2, 2, 3 },
};
// Indexed by aggression through level(). The value is the step count for the lunge's approach,
// from 370 at aggression 0 down to 190 at 15.
const s16 orb_boss_lunge_frames[16] = { 370, 360, 350, 340, 330, 290, 280, 270, 260, 250, 240, 230, 220, 210, 200, 190 };
const s16 orb_boss_minion_words[5] = { 100, 300, 500, 600, 700 };
// Offsets from the camera, in axes turned along the line between the camera and the boss's
// waypoint; summon_minion rotates them into the world.
const f32 orb_boss_minion_offsets[5][3] = { { 0, 19, -85 }, { 0, 5, -85 }, { 0, 8, -175 }, { 0, -7, -85 }, { 0, 5, -85 } };

namespace {

// With entry 0 the lunge breaks off on its first frame, since a hit count of 0 already reaches it.
constexpr s16 lunge_stop_hits[3] = { 0, 1, 1 };   // by g_player_count
constexpr u32 cue_rest = 0x1425a9;
constexpr u32 cue_prepare = 0x125a9;
constexpr u32 cue_call = 0x1225a9;
constexpr u32 cue_launch = 0x25a9;
constexpr u32 cue_flinch = 0x2225a9;
constexpr u32 minion_word_class = 0x30000008;

u16 draw16() { return u16(wqRand(0, 0x7fff)); }

s32 frame(const actor* a) { return a->model.motion_frame; }
// An exact match, not "at or past": a stage that waits on a frame moves on only in an update that
// sees that very frame, so a stopped or skipping clock would stall it.
bool at(const actor* a, s32 motion, s32 f) { return a->model.motion_id == motion && a->model.motion_frame == f; }
bool at_last(const actor* a, s32 motion) {
    return a->model.motion_id == motion && a->model.motion_frame == motion_frame_count(motion) - 1;
}

// Closing sets the radius of both zones to zero; opening restores it from the part table, or
// leaves zero if the table has no row.
void zones(actor* a, bool open) {
    for (s32 part : { orb_boss_part_zone_a, orb_boss_part_zone_b }) {
        // The table's rows start one below the part numbers: part 3 reads row 2.
        const enemy_part_row* row = enemy_part_table_row(orb_boss_model_type, part - 1);
        a->parts[part].part_size = open && row ? row->radius : 0.0f;
    }
}

// Keeps the index inside the sixteen-entry tables.
s32 level(const orb_boss_block& b) { return b.aggression < 0 ? 0 : (b.aggression > 15 ? 15 : b.aggression); }

// A hit during a hold motion flinches the body; frame 58 of the flinch plays the hold again.
void flinch_rule(actor* a, u32 r, s32 hold_motion) {
    // The flag latches the reaction: a further hit during motion 178 still costs hit points in
    // orb_boss_take_hits but doesn't restart the flinch.
    if (r == 1 && !(a->flags & actor_hit_reaction)) {
        a->flags |= actor_hit_reaction;
        motion_play(a->model, 178, 0, 5);
        sound_play_cue(cue_flinch);
    }
    // Callers wait for this flag to clear before they leave their hold stage, so the flinch has to
    // run on to frame 58.
    if ((a->flags & actor_hit_reaction) && at(a, 178, 58)) {
        a->flags &= ~u32(actor_hit_reaction);
        motion_play(a->model, hold_motion, 0, 10);
    }
}

void next_waypoint_goal(orb_boss_block& b) {
    // b.waypoint already names the next stop, because orb_boss_waypoint_move advanced it on
    // arrival.
    std::memcpy(b.goal, orb_boss_waypoints[b.waypoint % 5], sizeof b.goal);
}

void start_rest(actor* a, orb_boss_block& b) {
    b.count = 0;
    motion_play(a->model, 165, 0, 20);
}

// The rest after a pattern or a summon; at its 20th frame the end decision.
void rest(actor* a, orb_boss_block& b) {
    if (a->model.motion_id != 165) return;
    const s32 c = b.count++;
    // The count starts at 0 and is compared before its increment, so the decision falls on the
    // 21st counted call. It happens once, because both outcomes leave the resting step.
    if (c != 20) return;
    if (a->state == 3) {
        next_waypoint_goal(b);
        a->step = 0, b.sub = 0;
        sound_play_cue(cue_rest);
        // Reaching the threshold is enough to end the state: with a threshold of 600, 601 hit
        // points give another pattern and 600 start the summons. From there b.pattern holds a
        // minion kind, not an attack pattern.
        if (a->hp > b.data.threshold_summon) {
            b.pattern = orb_boss_choose_pattern();
        } else {
            a->flags |= actor_no_part_damage;
            a->state = 4;
            const u16 column = draw16();
            const u16 row = draw16();   // the first kind takes a random row: a second draw
            b.pattern = orb_boss_minion_rows[row & 3][column % 10];
        }
    } else {
        sound_play_cue(cue_rest);
        if (a->hp > b.data.threshold_final) {
            next_waypoint_goal(b);
            a->step = 0, b.sub = 0;
            b.warn = b.alarm = 0;
            b.pattern = orb_boss_choose_minion(b.pattern);
        } else {
            a->flags |= actor_no_part_damage;
            // No goal is set on this way out; state 5 starts at step 5 with the waypoint back at
            // 0.
            b.waypoint = 0;
            a->state = 5, b.sub = 0, a->step = 5;
        }
    }
}

void mark_nearest(u32 k) {
    orb_boss_orbs_sort();
    for (u32 i = 0; i < k && i < orb_boss_orb_count; ++i) {
        // The sorted array is only a list of indices here; the marks must go into g_orb_boss_orbs
        // itself. The mask keeps the index within the eight records.
        orb_boss_orb_record& r = g_orb_boss_orbs[g_orb_boss_orbs_sorted[i].index & 7];
        r.active = 1, r.order = u8(i), r.live = 1;
    }
}

void pattern_darts(actor* a, orb_boss_block& b, u32 r) {
    switch (b.sub) {
    case 0:
        if (at(a, 166, 19)) {
            zones(a, false);
            a->flags &= ~u32(actor_no_part_damage);
            motion_play(a->model, 167, 0, 2);
        } else if (at(a, 167, 55)) {
            b.orb_signal = orb_signal_prepare;
            sound_play_cue(cue_prepare);
            word_source_choose(0, 350);
        } else if (at_last(a, 167)) {
            // The marks are written before the launch signal, so the orbs find their launch order
            // in place. Four orbs go out when both players are active, otherwise three.
            mark_nearest(g_active_player == 2 ? 4 : 3);
            b.orb_signal = orb_signal_launch;
            sound_play_cue(cue_launch);
            b.count = 0;
            motion_play(a->model, 153, 0, 2);
            b.sub = 1;
        }
        break;
    case 1:
        flinch_rule(a, r, 153);
        // Both conditions are needed: the orbs may come to rest while the body is still flinching,
        // and motion 168 would then cut the flinch short with its flag still set.
        if (orb_boss_orbs_all_idle() && !(a->flags & actor_hit_reaction)) {
            b.orb_signal = orb_signal_return;
            zones(a, true);
            a->flags |= actor_no_part_damage;
            motion_play(a->model, 168, 0, 2);
            b.sub = 2;
        }
        break;
    default:
        if (at(a, 168, 38)) start_rest(a, b);
        rest(a, b);
        break;
    }
}

// Unlike the darts, this pattern writes no orb records. It only sends the signals and holds motion
// 155 until the orbs are idle again.
void pattern_pairs(actor* a, orb_boss_block& b, u32 r) {
    switch (b.sub) {
    case 0:
        if (at(a, 166, 19)) {
            motion_play(a->model, 169, 0, 2);
        } else if (at(a, 169, 30)) {
            zones(a, false);
            a->flags &= ~u32(actor_no_part_damage);
            b.orb_signal = orb_signal_prepare;
            sound_play_cue(cue_prepare);
            sound_play_cue(cue_call);
            word_source_choose(0, 150);
            a->flags |= actor_no_part_damage;
        } else if (at_last(a, 169)) {
            b.orb_signal = orb_signal_launch;
            b.count = 0;
            motion_play(a->model, 155, 0, 2);
            b.sub = 1;
        }
        break;
    case 1:
        flinch_rule(a, r, 155);
        if (orb_boss_orbs_all_idle() && !(a->flags & actor_hit_reaction)) {
            b.orb_signal = orb_signal_return;
            sound_play_cue(cue_launch);
            zones(a, true);
            a->flags |= actor_no_part_damage;
            motion_play(a->model, 170, 0, 2);
            b.sub = 2;
        }
        if (!(a->flags & actor_no_part_damage)) a->word_class |= word_class_always_active;
        break;
    default:
        if (at(a, 170, 38)) start_rest(a, b);
        rest(a, b);
        a->flags &= ~u32(actor_no_part_damage);
        break;
    }
}

// Breaks off a lunge from sub 1 or 2. Sub 5 plays the recoil, then joins the normal flight back in
// sub 3.
void lunge_stop(actor* a, orb_boss_block& b) {
    a->flags |= actor_no_part_damage;
    b.timer = 0;
    motion_play(a->model, 178, 0, 15);
    sound_play_cue(cue_flinch);
    sound_play_cue(0x1c25a9);
    b.sub = 5;
    // The lunge may have frozen the clock at frame 30; unless it is released here, the recoil
    // never reaches frame 58.
    b.hold = 0;
}

u32 any_orb_active() {
    for (const orb_boss_orb_record& r : g_orb_boss_orbs)
        if (r.active) return 1;
    return 0;
}

void pattern_lunge(actor* a, orb_boss_block& b, u32 r) {
    const s16 stop = lunge_stop_hits[g_player_count < 3 ? g_player_count : 0];
    switch (b.sub) {
    case 0:
        if (at(a, 166, 19)) {
            zones(a, false);
            a->flags &= ~u32(actor_no_part_damage);
            motion_play(a->model, 172, 0, 2);
        } else if (at(a, 172, 11)) {
            b.orb_signal = orb_signal_prepare;
            sound_play_cue(cue_prepare);
            sound_play_cue(cue_call);
        }
        // The mode test lets the glow start once per lunge; without it b.glow would be set back to
        // 0 every frame and never grow.
        if (b.orb_signal == orb_signal_prepare && b.glow_mode == 0 && any_orb_active()) b.glow_mode = 1, b.glow = 0;
        if (at(a, 172, 55)) sound_play_cue(0x1625a9);
        if (at_last(a, 172)) {
            // The target is the camera position at this moment; later camera movement doesn't bend
            // the lunge.
            std::memcpy(b.goal, g_view_pos, sizeof b.goal);
            b.timer = 0;
            b.count = orb_boss_lunge_frames[level(b)];
            b.hit_count = 0;
            motion_play(a->model, 157, 0, 10);
            sound_play_cue(0x1b25a9);
            b.sub = 1;
        }
        word_source_choose(0, 950);   // no word stays on screen until the lunge
        break;
    case 1: {
        b.hit_count += s32(r);
        // Freezes the pose during the approach: orb_boss_fight_tail stops the model clock in state
        // 3 while this is set.
        if (at(a, 157, 30)) b.hold = 1;
        if (b.hit_count < stop) {
            for (u32 c = 0; c < 3; ++c) a->pos[c] = math_lerp_steps(a->pos[c], b.goal[c], 1, b.count - b.timer);
            const f32 d[3] = { b.goal[0] - a->pos[0], b.goal[1] - a->pos[1], b.goal[2] - a->pos[2] };
            // Within 30 units of the target the clock is released, and the motion runs on towards
            // its strike at frame 42.
            if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) <= 30.0f) b.sub = 2, b.hold = 0;
        } else {
            lunge_stop(a, b);
        }
        // orb_boss_update clears this bit before every state call, so it has to be set again each
        // frame.
        a->word_class |= word_class_always_active;
        break;
    }
    case 2:
        b.hit_count += s32(r);
        // Frame 41 is the last on which a hit can still stop the strike; on frame 42 the strike
        // lands and the aggression drops by 3, for example from 5 to 2.
        if (frame(a) < 42 && b.hit_count >= stop) {
            lunge_stop(a, b);
        } else if (frame(a) == 42) {
            orb_boss_strike_players(5);
            orb_boss_aggression_add(a, -3);
            a->flags |= actor_no_part_damage;
            sound_play_cue(0x1c25a9);
            sound_play_cue(0x1d23a9);
        } else if (at_last(a, a->model.motion_id)) {
            // prev_waypoint is the place this attack started from, as b.waypoint has already moved
            // on.
            std::memcpy(b.goal, orb_boss_waypoints[b.prev_waypoint % 5], sizeof b.goal);
            a->flags |= actor_no_part_damage;
            b.timer = 0;
            motion_play(a->model, 156, 0, 2);
            b.sub = 3;
        }
        break;
    case 3:
        if (orb_boss_move_toward_goal(a, b, 40)) {
            b.timer = 0;
            b.orb_signal = orb_signal_return;
            sound_play_cue(cue_launch);
            b.glow_mode = 2;
            zones(a, true);
            motion_play(a->model, 171, 0, 2);
            b.sub = 4;
        }
        break;
    case 4:
        if (at(a, 171, 15)) start_rest(a, b);
        rest(a, b);
        break;
    default:
        if (at(a, 178, 58)) {
            std::memcpy(b.goal, orb_boss_waypoints[b.prev_waypoint % 5], sizeof b.goal);
            a->flags |= actor_no_part_damage;
            b.timer = 0;
            motion_play(a->model, 156, 0, 20);
            b.sub = 3;
        }
        break;
    }
}

bool scene_gives_words() {
    return g_scene == scene_demo_play || g_scene == scene_stage_play || g_scene == scene_timeline;
}

void summon_minion(actor* a, orb_boss_block& b) {
    static const task_update_fn inits[5] = { orb_boss_minion0_init, orb_boss_minion1_init, orb_boss_minion2_init,
                                             orb_boss_minion3_init, orb_boss_minion3_init };
    const s32 kind = b.pattern >= 0 && b.pattern < 5 ? b.pattern : 0;
    s32 yaw = 0, pitch = 0;
    // The angles describe the direction from the waypoint to the camera.
    orb_boss_face_point(g_view_pos, orb_boss_waypoints[b.prev_waypoint % 5], &yaw, &pitch);
    f32 spawn[3];
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_rotate_y(yaw);
        matrix_rotate_x(pitch);
        const f32* m = matrix_top();
        const f32* o = orb_boss_minion_offsets[kind];
        // The first three rows of the matrix are the turned axes. The camera position is added by
        // hand because the matrix holds only the rotation.
        for (u32 c = 0; c < 3; ++c) spawn[c] = o[0] * m[c] + o[1] * m[4 + c] + o[2] * m[8 + c] + g_view_pos[c];
        matrix_pop(1);
    } else {
        std::memcpy(spawn, g_view_pos, sizeof spawn);
    }
    word_source_choose(0, orb_boss_minion_words[kind]);
    actor* m = actor_of(task_create(inits[kind], sizeof(actor)));
    if (!m) {
        g_orb_boss_minion_alive = 0;   // nothing to wait for
        return;
    }
    task_clear_work(&m->task);
    m->target_index = -1;
    m->focus_index = 255;
    m->flags |= actor_alive;
    std::memcpy(m->pos, spawn, sizeof m->pos);
    m->route = a;
    // The negated pitch and the half turn (0x8000 of 0x10000) reverse the direction, which gives
    // the minion the facing that the fight tail gives the body.
    m->angle_x = u32(-pitch) & 0xffff;
    m->angle_y = u32(yaw + 0x8000) & 0xffff;
    m->angle_z = 0;
    if (scene_gives_words()) {
        if (task_header* child = task_create_child(target_task_run, sizeof(word_target), &m->task)) {
            task_clear_work(child);
            m->task.owner = actor_tag_word_target;
            m->word_class = minion_word_class;
        }
    }
}

void all_orbs_engaged() {
    for (orb_boss_orb_record& r : g_orb_boss_orbs) r.active = r.live = 1;
}

} // namespace

// Patterns 1 and 2 have three entries in ten each, pattern 3 has four. The table holds 0 to 2,
// hence the added 1.
s32 orb_boss_choose_pattern() { return orb_boss_next_pattern[(draw16() >> 4) % 10] + 1; }

s32 orb_boss_choose_minion(s32 last) { return orb_boss_minion_rows[last & 3][draw16() % 10]; }

void boss2d_state_attack(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    // Taken before the step runs, so a hit can flinch the body or stop a lunge in the same frame.
    // In step 0 it returns 0: the body can't be hurt in flight.
    const u32 r = orb_boss_take_hits(a);
    switch (a->step) {
    case 0:
        if (orb_boss_waypoint_move(a, b)) {
            a->step = s16(b.pattern >= 1 && b.pattern <= 3 ? b.pattern : 1);
            b.sub = 0;
            motion_play(a->model, 166, 0, 2);
        }
        break;
    case 1: pattern_darts(a, b, r); break;
    case 2: pattern_pairs(a, b, r); break;
    case 3: pattern_lunge(a, b, r); break;
    default: a->step = 0; break;
    }
    if (a->state == 3 || a->state == 4) orb_boss_fight_tail(a);
    else {
        orb_boss_draw(a);
        ++a->model.frame_counter;
    }
}

void boss2d_state_summon(actor* a) {
    orb_boss_block& b = *orb_boss_block_of(a);
    const u32 r = orb_boss_take_hits(a);
    if (a->step == 0) {
        if (orb_boss_waypoint_move(a, b)) {
            // Raised before the summon, because summon_minion clears it when no task can be made;
            // the other order would leave it set with no minion.
            g_orb_boss_minion_alive = 1;
            // Any step from 1 to 5 lets orb_boss_take_hits count; b.sub tracks the stages.
            a->step = 4, b.sub = 0;
            motion_play(a->model, 166, 0, 2);
            summon_minion(a, b);
        }
    } else if (b.sub == 0) {
        if (at(a, 166, 19)) {
            zones(a, false);
            a->flags &= ~u32(actor_no_part_damage);
            motion_play(a->model, 173, 0, 2);
            sound_play_cue(cue_call);
        } else if (at(a, 173, 63)) {
            b.timer = 0;
            b.orb_signal = orb_signal_prepare;
            all_orbs_engaged();
            sound_play_cue(cue_prepare);
            motion_play(a->model, 175, 0, 2);
        } else if (a->model.motion_id == 175 && orb_boss_orbs_all_idle()) {
            all_orbs_engaged();
            b.orb_signal = orb_signal_launch;
            motion_play(a->model, 176, 0, 2);
            a->flags |= actor_no_focus;
            b.sub = 1;
        }
    } else if (b.sub == 1) {
        if (at(a, 176, 58)) motion_play(a->model, 177, 0, 2);
        // Motion 178 must pass as well, or flinch_rule would not run during the flinch and could
        // never end it.
        if (a->model.motion_id == 177 || a->model.motion_id == 178) {
            flinch_rule(a, r, 177);
            if (orb_boss_orbs_all_idle() && !(a->flags & actor_hit_reaction)) {
                a->flags &= ~u32(actor_no_focus);
                b.orb_signal = orb_signal_return;
                sound_play_cue(cue_launch);
                zones(a, true);
                a->flags |= actor_no_part_damage;
                motion_play(a->model, 174, 0, 2);
                b.sub = 2;
            }
        }
    } else {
        if (at(a, 174, 28)) start_rest(a, b);
        rest(a, b);
    }
    // When the rest has just chosen state 5, the tail's turning and gauge are skipped, but the
    // body is still drawn and its clock still advances.
    if (a->state == 3 || a->state == 4) orb_boss_fight_tail(a);
    else {
        orb_boss_draw(a);
        ++a->model.frame_counter;
    }
}
