// Special enemy A from its spawn to its end: the class block, the update, the finished words
// it takes, the phases of its fight, its aggression and the arena fence.
#include <cstring>

#include "actor_class.h"
#include "actor_class_block.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "enemy_a.h"
#include "enemy_a_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "hud_picture_text.h"
#include "skeletal_model.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "typing_score.h"
#include "word_source.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Both globals are set again on every update and cleared in enemy_a_end, so they must not be kept
// across the actor's end.
enemy_a_block* g_enemy_a_block = nullptr;
actor* g_enemy_a_actor = nullptr;

namespace {

constexpr s32 first_marks = 11;              // motion 35, the pose it is made in
constexpr f32 enemy_radius = 30.0f;
constexpr f32 start_view_height = 6.0f;
constexpr s16 pulse_low = 770;
constexpr s16 pulse_high = 804;
constexpr s16 shutter_shut = 805;
constexpr s16 shutter_open = 844;
constexpr s32 defeat_points = 550;
constexpr u32 cue_hit = 0x316a9;
constexpr u32 cue_reaction = 0x1117a9;
constexpr s32 splash_bone = 1;

// Class bits of the shared flags word.
constexpr u32 flag_pose_held = 0x4000;
// While set, a finished word still costs hit points but does not interrupt the current state.
constexpr u32 flag_no_reaction = 0x2000;

// These are indices into enemy_a_state_table, so the values have to follow its order.
enum : u8 {
    state_stalk = 5,
    state_return = 6,
    state_roar = 7,
    state_leap = 9,
    state_title = 10,
    state_withdraw = 11,
    state_leap_wide = 12,
    state_leap_in = 14,
    state_flinch = 16,
    state_knockdown = 17,
};

enemy_a_block* publish(actor* a) {
    g_current_actor = a;
    g_enemy_a_actor = a;
    g_enemy_a_block = enemy_a_block_of(a);
    return g_enemy_a_block;
}

// The counters are unsigned: a decrement at 0 would wrap to a huge count.
void count_down(u32& counter) {
    if (counter > 0) --counter;
}

// Leaves g_enemy_count_b once.
void uncount_b(enemy_a_block* b) {
    // Both the killing hit and enemy_a_end come here; the bit in out_of_count keeps the second
    // call from counting again.
    if (!b || (b->out_of_count & enemy_a_left_count_b)) return;
    b->out_of_count |= enemy_a_left_count_b;
    count_down(g_enemy_count_b);
}

// A phase beyond the table has threshold 0. With hp_initial 200 and a fraction of 0.5 the result
// is 100.
f32 threshold_hp(const actor* a, u32 phase) {
    const f32 fraction = phase < u32(enemy_a_phase_count) ? enemy_a_phase_thresholds[phase] : 0.0f;
    return f32(a->hp_initial) * fraction;
}

// Chooses flinch or, for a leap caught in the air, knockdown, and stores the interrupted state and
// step before overwriting them.
void start_reaction(actor* a, enemy_a_block* b) {
    u8 reaction = state_flinch;
    if (b->cur_state == state_leap_wide || b->cur_state == state_leap_in) {
        if (a->pos[1] > stage_ground_height(a->pos[0], a->pos[1] + 100.0f, a->pos[2])) reaction = state_knockdown;
    } else if (b->cur_state == state_leap) {
        // The plain leap must be more than 5 above the ground to be knocked down; for the other
        // two leaps any height above it is enough.
        if (a->pos[1] > stage_ground_height(a->pos[0], a->pos[1] + 100.0f, a->pos[2]) + 5.0f) reaction = state_knockdown;
    }
    if (reaction == state_flinch) b->view_height = start_view_height;
    a->flags = (a->flags & ~flag_pose_held) | actor_hit_reaction;
    b->saved_state = b->cur_state;
    b->saved_step = b->cur_step;
    b->cur_state = reaction;
    b->cur_step = 0;
    sound_play_cue(cue_reaction);
}

// The cast to s8 lets a negative count compare as lower than 0 rather than as a large number.
s8 lives_of(u32 player) { return s8(g_players[player].lives); }

// One player's lives against what was seen last: the drop, and the record brought up to date.
bool lost_a_life(enemy_a_block* b, u32 player) {
    const s8 now = lives_of(player);
    const bool lost = now < b->lives_seen[player];
    // The record follows the count upwards too, so a gained life becomes the new base. Seen 3 and
    // now 2 returns true once; the next call compares 2 with 2.
    b->lives_seen[player] = now;
    return lost;
}

} // namespace

enemy_a_block* enemy_a_block_of(actor* a) { return a ? static_cast<enemy_a_block*>(a->class_block) : nullptr; }

s32 enemy_a_level() {
    const s32 level = stage_level_current();
    return level < 0 ? 0 : (level > enemy_a_level_count - 1 ? enemy_a_level_count - 1 : level);
}

void enemy_a_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    enemy_a_type_record data;
    if (!actor_read_type_data(a, &data, enemy_a_type_data, "enemy A")) return;
    // Checked before the class block is taken and the counters are raised, so there is nothing to
    // undo here.
    if (data.initial_state > 4) {
        wqTrace("enemy A: initial state %u is outside 0..4; nothing made\n", unsigned(data.initial_state));
        actor_kill(a);
        return;
    }
    enemy_a_block* b = actor_class_block_take<enemy_a_block>(a);
    if (!b) return;
    publish(a);
    a->flags |= actor_no_collision;   // until the fight starts

    a->model.model_type = s16(data.model_type);
    b->marks_index = first_marks;
    a->model.motion_id = enemy_a_motion_marks[first_marks].motion;
    a->model.frame_counter = 0;
    a->model.motion_frame = 0;
    model_init(a->model, a->pos, a->parts);
    a->model.draw_bone = nullptr;   // the class draws its parts itself (enemy_a_draw_body)
    a->model.rotation_order = 1;

    a->radius = enemy_radius;
    // Each counter is lowered once later, guarded by its own bit in out_of_count; a new way of
    // leaving the fight has to go through those helpers.
    ++g_enemy_count;
    ++g_enemy_count_b;
    a->victim = -1;
    a->focus_index = 255;
    actor_focus_slot_take(a);

    b->cur_state = data.initial_state;
    b->cur_step = 0;
    b->view_height = start_view_height;
    std::memcpy(b->arena_axis, data.arena_axis, sizeof b->arena_axis);
    for (u32 c = 0; c < 4; ++c) {
        b->corner[c][0] = data.corner_xz[c][0];
        b->corner[c][1] = 0.0f;
        b->corner[c][2] = data.corner_xz[c][1];
    }
    b->end_path_id = data.end_path_id;
    b->end_path_frame = data.end_path_frame;
    // The fence starts off; enemy_a_update applies the edges only while this bit is clear.
    b->mode = enemy_a_fence_off;
    b->pulse_model = b->pulse_low = pulse_low;
    b->pulse_high = pulse_high;
    b->pulse_speed = 1.0f;
    b->shutter_model = b->shutter_shut = shutter_shut;
    b->shutter_open = shutter_open;
    b->shutter_speed = 1.0f;

    // The stage level is only the starting value; enemy_a_adjust_level moves it from here on.
    b->aggression = s8(enemy_a_level());
    // Seeded with the present lives so that the first update does not take them for a loss.
    b->lives_seen[0] = lives_of(0);
    b->lives_seen[1] = lives_of(1);

    if (g_stage == 1) {
        word_source_choose(0, 650);
        if (g_area == 35) stage_mark_boss_reached(4);
        else if (g_area == 37) stage_mark_boss_reached(2);
    } else {
        word_source_choose(0, 700);
    }
    a->task.update = enemy_a_update;
}

void enemy_a_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // Takes its target slot back if the slot is empty, but leaves another actor's entry alone.
    if (a->target_index >= 0 && u32(a->target_index) < target_table_size && !g_target_table[a->target_index])
        g_target_table[a->target_index] = a;
    enemy_a_block* b = publish(a);
    if (!b) {
        wqTrace("enemy A: no class block; the actor is ended\n");
        enemy_a_end(a);
        return;
    }
    // Hits come before the state call, so a reaction started by a word already runs in this
    // update.
    enemy_a_take_hits(a);
    // Tested after the hits, which may change cur_state, and right before it is used as an index.
    if (b->cur_state >= enemy_a_state_count) {
        wqTrace("enemy A: state %u is outside the table; the actor is ended\n", unsigned(b->cur_state));
        enemy_a_end(a);
        return;
    }
    enemy_a_state_table[b->cur_state](a);
    enemy_a_draw_body(a);
    if (!(b->mode & enemy_a_fence_off)) {
        // The second side edge is tried only if the first one did not move the actor. The back
        // edge is applied last, whatever the sides did.
        if (enemy_a_keep_inside_edge(b->corner[0], b->corner[1], a->pos, 5.0f))
            enemy_a_keep_inside_edge(b->corner[2], b->corner[3], a->pos, 5.0f);
        enemy_a_keep_inside_edge(b->corner[1], b->corner[2], a->pos, 10.0f);
    }
    // Must follow the hits, which lower hp, and the state call, which may just have returned to a
    // state where a phase change is allowed.
    enemy_a_phase_check(a);
    actor_update_view_position(b->view_height);
    enemy_a_adjust_level();
    if (s32(g_camera_path_id) == s32(b->end_path_id) && g_camera_path_frame == s32(b->end_path_frame)) enemy_a_end(a);
}

void enemy_a_uncount(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b || (b->out_of_count & enemy_a_left_count)) return;
    b->out_of_count |= enemy_a_left_count;
    count_down(g_enemy_count);
}

void enemy_a_end(actor* a) {
    if (enemy_a_block* b = enemy_a_block_of(a)) {
        // The counts are settled first because their guard bits live in the block that is given
        // back below.
        enemy_a_uncount(a);
        uncount_b(b);
        if (g_enemy_a_block == b) g_enemy_a_block = nullptr;
        actor_class_block_give_back(a);
    }
    if (g_enemy_a_actor == a) g_enemy_a_actor = nullptr;
    target_slot_remove(a);
    actor_focus_slot_release(a);
    actor_kill(a);
}

void enemy_a_take_hits(actor* a) {
    if (!(a->flags & actor_hit_this_frame)) return;
    s32 order[2] = { -1, -1 };
    switch (a->flags & (actor_hit_player0 | actor_hit_player1)) {
    case actor_hit_player0: order[0] = 0; break;
    case actor_hit_player1: order[0] = 1; break;
    case actor_hit_player0 | actor_hit_player1:
        // When both players finish a word in the same frame, chance decides who goes first, as the
        // first hit may shut out the second.
        order[0] = wqRand(0, 0x7fff) & 1;
        order[1] = 1 - order[0];
        break;
    default: break;   // marked without a player: no word was finished
    }
    // Cleared before the hits are applied, so a word refused below is dropped, not kept for the
    // next frame.
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
    for (const s32 p : order) {
        // Tested again for each player: if the first hit kills or reaches the phase threshold, the
        // second one does nothing.
        if (p < 0 || (a->flags & actor_no_part_damage)) continue;
        enemy_a_apply_hit(a, p, splash_bone);
        if (a->flags & actor_killed) a->flags |= actor_no_part_damage;
    }
}

// Applies one finished word: hit points and gauge, then the splash, then a reaction if allowed. An
// actor already killed skips the first part but still splashes.
void enemy_a_apply_hit(actor* a, s32, s32 bone) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b) return;
    if (!(a->flags & actor_killed)) {
        const s32 hp = s32(a->hp) - enemy_a_hp_per_word;
        a->hp = s16(hp < -32768 ? -32768 : hp);
        // Stops at 127 so the signed byte cannot overflow.
        if (b->hits_pending < 127) ++b->hits_pending;
        sound_play_cue(cue_hit);
        if (a->hp <= 0) {
            g_boss_gauge = 0.0f;
            // Dropping flag_no_reaction lets the killing word interrupt a state that was otherwise
            // protected.
            a->flags = (a->flags & ~flag_no_reaction) | actor_killed;
            uncount_b(b);
            score_add(0, defeat_points, 0);
            score_add(1, defeat_points, 0);
            stage_record_boss_level();
        } else {
            // A spawn with no (or negative) starting hit points shows an empty gauge.
            const f32 gauge = a->hp_initial > 0 ? f32(a->hp) / f32(a->hp_initial) : 0.0f;
            g_boss_gauge = gauge > 1.0f ? 1.0f : gauge;
            // At the threshold further words are refused until a state clears the flag, so one
            // phase's damage does not run on into the next.
            if (enemy_a_reached(a)) a->flags |= actor_no_part_damage;
        }
    }
    effect_spawn_bone_splash_scaled(a, bone, 2.0f);
    // Damage and splash have been dealt by now; only the interruption is held back. This also
    // keeps saved_state from being overwritten by a reaction already under way.
    if (a->flags & (actor_hit_reaction | flag_no_reaction)) return;
    start_reaction(a, b);
}

// Equality counts: with hp_initial 200 and a fraction of 0.5, the phase is over at exactly 100.
u32 enemy_a_reached(const actor* a) {
    const enemy_a_block* b = a ? static_cast<const enemy_a_block*>(a->class_block) : nullptr;
    if (!b) return 0;
    return f32(a->hp) <= threshold_hp(a, b->phase) ? 1 : 0;
}

s32 enemy_a_defeat_state(s32 phase) {
    if (phase <= 2) return 18;
    if (phase <= 7) return 19;
    return 20;
}

// Moves the fight on once the phase's threshold is reached, but only from stalk, return or roar.
// An attack or reaction finishes first, and the check succeeds on a later update.
void enemy_a_phase_check(actor* a) {
    enemy_a_block* b = enemy_a_block_of(a);
    if (!b || !enemy_a_reached(a)) return;
    if (b->cur_state != state_stalk && b->cur_state != state_return && b->cur_state != state_roar) return;
    switch (b->phase) {
    case 0:
        b->cur_state = state_title;
        b->phase = 1;
        word_source_choose(0, 400);
        break;
    case 3:
        b->mode |= enemy_a_fence_off;
        b->cur_state = state_return;
        b->phase = 4;
        word_source_choose(0, 400);
        // A counter of 1 makes enemy_a_state_return back up to the rear edge and go on to state
        // 15, instead of stopping at home to roar.
        b->counter = 1;
        break;
    case 5:
    case 6:
        b->mode |= enemy_a_fence_off;
        b->cur_state = state_return;
        if (b->phase == 6) a->word_class &= ~word_class_range_a;
        b->phase = u8(b->phase + 1);
        b->counter = 1;
        break;
    case 8:
        b->cur_state = state_return;
        b->phase = 9;
        // With 0 the return ends at home and leads into the roar.
        b->counter = 0;
        word_source_choose(0, 500);
        break;
    // Leaves without touching cur_step; resetting it for a phase with no change here would restart
    // the running state on every update.
    default: return;
    }
    // The new state must begin at its first step.
    b->cur_step = 0;
}

// Lost lives lower the aggression and landed words raise it, kept within 0 to the last level. From
// 5, a lost life gives 2; from 2 it gives 0, not -1.
void enemy_a_adjust_level() {
    enemy_a_block* b = g_enemy_a_block;
    if (!b) return;
    s32 level = b->aggression;
    if (g_player_count == 1) {
        const s32 p = g_active_player;
        if ((p == 0 || p == 1) && lost_a_life(b, u32(p))) {
            level -= 3;
            // A loss cancels the words waiting to be counted, so the same update cannot raise the
            // level again.
            b->hits_pending = 0;
        }
    } else {
        for (u32 p = 0; p < 2; ++p) {
            if (!lost_a_life(b, p)) continue;
            level -= b->cur_state == state_title || b->cur_state == state_withdraw ? 2 : 3;
            b->hits_pending = 0;
        }
    }
    if (b->hits_pending > 0) {
        // However many words are pending, the level rises by one.
        ++level;
        b->hits_pending = 0;
    }
    b->aggression = s8(level < 0 ? 0 : (level > enemy_a_level_count - 1 ? enemy_a_level_count - 1 : level));
}

// Keeps p at least r inside the line through a and b, on the x-z plane. Returns 1 if p was left
// alone and 0 if it was moved, which callers use as a sign of contact.
s32 enemy_a_keep_inside_edge(const f32 a[3], const f32 b[3], f32 p[3], f32 r) {
    const f32 ex = b[0] - a[0];
    const f32 ez = b[2] - a[2];
    const f32 length2 = ex * ex + ez * ez;
    // Two corners in one place make no edge: there is no side to keep to.
    if (!(length2 > 0.0f)) return 1;
    const f32 px = p[0] - a[0];
    const f32 pz = p[2] - a[2];
    // t is not limited to 0..1, so the line holds beyond both corners.
    const f32 t = (ex * px + ez * pz) / length2;
    const f32 fx = t * ex - px;   // from p to its foot on the line
    const f32 fz = t * ez - pz;
    const f32 d = wqSqrt(fx * fx + fz * fz);
    if (d > 0.0f) {
        f32 k;
        // The sign tells the side. For a (0,0), b (10,0) and r 5, a p at z -8 is left alone; z -2
        // gives k -1.5 and z 1 gives k 6, and both end at z -5.
        if (ez * px - ex * pz >= 0.0f) {
            if (r <= d) return 1;
            k = (d - r) / d;
        } else {
            k = (d + r) / d;
        }
        p[0] += fx * k;
        p[2] += fz * k;
        return 0;
    }
    if (r == 0.0f) return 1;
    // On the line: r along the inward normal (ez, -ex), exactly perpendicular to the edge.
    const f32 length = wqSqrt(length2);
    p[0] += r * ez / length;
    p[2] -= r * ex / length;
    return 0;
}
