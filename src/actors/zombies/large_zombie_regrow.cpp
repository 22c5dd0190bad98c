// The large zombie's arms: which it can throw, when both are gone, the throw (state 31) and
// the regrowth (state 29 for kind 22, state 30 for kind 24, which grows them by scale).
#include "actor_class.h"
#include "actor_record.h"
#include "actor_toolbox.h"
#include "enemy_part_tables.h"
#include "large_zombie.h"
#include "large_zombie_attack_tables.h"
#include "large_zombie_moves_common.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "zombie_bits.h"

namespace {

constexpr u32 cue_settle = 0x2916a9;
constexpr s32 state_walk = 7;
constexpr s32 arm_parts[2] = { 5, 8 };

bool arm_whole(const actor* a, s32 part) {
    return large_zombie_arm_whole(actor_kind(*a), part, a->parts[part].part_model);
}
bool arm_stump(const actor* a, s32 part) {
    const u32 stump = large_zombie_arm_stump(actor_kind(*a), part);
    return stump && a->parts[part].part_model == stump;
}
u8 lost_bit(s32 part) { return part == 5 ? lz_mask_arm_a : lz_mask_arm_b; }

// Each stump becomes a whole arm again with its hit sphere from the kind's part row.
void regrow_stumps(actor* a) {
    const s32 kind = actor_kind(*a);
    for (s32 part : arm_parts) {
        if (!arm_stump(a, part)) continue;
        actor_part& p = a->parts[part];
        p.part_model = large_zombie_arm_regrown(kind, part);
        if (const enemy_part_row* row = enemy_part_table_row(kind, part - 1)) {
            p.part_size = row->radius * (a->scale > 0.0f ? a->scale : 1.0f);
            for (u32 k = 0; k < 3; ++k) p.part_offset[k] = row->offset[k];
        }
        a->lost_parts &= u8(~lost_bit(part));
    }
}

s32 idle_by_surface(const actor* a) {
    static const s32 idle[4] = { 561, 550, 540, 558 };
    return idle[large_zombie_attack_surface(a) & 3];
}

// Kind 24's throw motion by surface and part; the others throw with the close-attack motion.
s32 throw_frame(const actor* a) {
    if (actor_kind(*a) == 24) return 25;
    return large_zombie_close_attack_of(a->variant, a->large.attack_choice).hit_frame;
}

} // namespace

u32 large_zombie_arm_regrowable(const actor* a) {
    if (!a || (actor_kind(*a) != 22 && actor_kind(*a) != 24)) return 0;
    return arm_whole(a, 5) || arm_whole(a, 8) ? 1 : 0;
}

u32 large_zombie_arm_lost(const actor* a) {
    if (!a || (actor_kind(*a) != 22 && actor_kind(*a) != 24)) return 0;
    if (arm_whole(a, 5) || arm_whole(a, 8)) return 0;
    return arm_stump(a, 5) || arm_stump(a, 8) ? 1 : 0;
}

s32 large_zombie_arm_to_throw(actor* a) {
    if (!a) return 5;
    s32 first = 8, second = 5;
    if (actor_kind(*a) == 24 && (zombie_rand() & 1)) first = 5, second = 8;
    if (arm_whole(a, first)) return first;
    return second;
}

// ---- State 31: tear an arm off and throw it

void large_zombie_state_throw_arm(actor* a) {
    switch (a->step) {
    case 0: {
        if (a->victim != 0 && a->victim != 1 && !large_zombie_choose_victim(a)) {
            a->victim = 0;
            g_player_targeted[0] = 1;
        }
        const s32 part = large_zombie_arm_to_throw(a);
        a->large.thrown_part = part;
        a->large.attack_choice = s8(part == 5 ? 0 : 1);
        if (actor_kind(*a) == 24) {
            static const s32 motion[4][2] = { { 544, 543 }, { 549, 548 }, { 539, 538 }, { 557, 556 } };
            lz_play(a, motion[large_zombie_attack_surface(a) & 3][part == 5 ? 0 : 1], 0, 4);
        } else {
            lz_play(a, large_zombie_close_attack_of(a->variant, a->large.attack_choice).attack_motion, 26, 4);
        }
        a->step = 1;
        return;
    }
    case 1:
        if (lz_frame(a) < throw_frame(a)) return;
        // An arm already gone (thrown or shot off meanwhile) throws nothing.
        if (arm_whole(a, a->large.thrown_part)) thrown_arm_spawn(a);
        a->step = 2;
        return;
    default:
        if (!lz_frame_reached(a, 1)) return;
        sound_play_cue(cue_settle);
        large_zombie_set_state(a, state_walk);
        return;
    }
}

// ---- State 29: kind 22 grows both arms back

void large_zombie_state_regrow(actor* a) {
    switch (a->step) {
    case 0:
        a->flags |= lz_flag_no_reaction;
        lz_play(a, 5, 0, 5);
        a->step = 1;
        return;
    case 1:
        if (lz_frame(a) < lz_length(a) / 2) return;
        if (actor_kind(*a) == 22) regrow_stumps(a);
        a->step = 2;
        return;
    default:
        if (!lz_frame_reached(a, 1)) return;
        a->flags &= ~lz_flag_no_reaction;
        large_zombie_set_state(a, state_walk);
        return;
    }
}

// ---- State 30: kind 24's arms grow out of their stumps (the part hook scales them up)

void large_zombie_state_regrow_grow(actor* a) {
    switch (a->step) {
    case 0: {
        a->flags |= lz_flag_no_reaction;
        const s32 idle = idle_by_surface(a);
        if (a->model.motion_id != idle) lz_play(a, idle, 0, 5);
        a->behaviour_flags |= lz_arm_regrowing;
        a->large.regrow_scale = 0.0f;
        a->step = 1;
        return;
    }
    case 1:
        if (a->large.regrow_scale < 1.0f) return;
        regrow_stumps(a);
        a->step = 2;
        return;
    default:
        if (!lz_frame_reached(a, 1)) return;
        a->flags &= ~lz_flag_no_reaction;
        large_zombie_set_state(a, state_walk);
        return;
    }
}
