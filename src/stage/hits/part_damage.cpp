// The players' shots applied to body parts: hit points, damage models, severed limbs and
// heads, and the outcome the actor class reacts to. How much shows follows the scene and the
// Violence setting, through three limit bits that stay on the actor for its life.
#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "enemy_part_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "part_damage_table.h"
#include "part_lost_bits.h"
#include "player_records.h"
#include "user_data.h"
#include "wq_math.h"

s32 g_hit_order[2] = { -1, -1 };
u32 g_player_hit_part[2] = {};
u32 g_player_hit_result[2] = {};

namespace {

enum : u32 {
    limit_no_model_change = 0x200,
    limit_no_severing = 0x400,
    limit_no_outcome = 0x800,
};

enum : u32 {
    outcome_none = 0,
    outcome_damaged = 1,
    outcome_hurt = 2,
    outcome_severed = 3,
    outcome_no_effect = 5,
};

constexpr s32 hit_point_loss = 35;
constexpr s32 part_body = 1;
constexpr s32 part_head = 2;
constexpr u32 kind_spares_legs = 12;         // keeps its legs unless behaviour bit 7 is set
constexpr u32 spare_legs_from_part = 9;

u8 violence() { return g_user_data[user_data_violence]; }

void set_limits(actor& a) {
    if (g_scene != scene_stage_play) a.flags |= limit_no_model_change | limit_no_severing | limit_no_outcome;
    if (violence() >= 3) a.flags |= limit_no_severing | limit_no_outcome;
    if (violence() >= 4) a.flags |= limit_no_model_change;
}

void lose_hit_points(actor& a) {
    if (a.flags & actor_hit_no_hp_loss) return;
    const s32 hp = s32(a.hp) - hit_point_loss;
    a.hp = s16(hp < -32768 ? -32768 : hp);
}

// The count of damage models at the start of the row.
s32 model_count(const u16* row) {
    s32 n = 0;
    while (part_damage_entry(row, n) > part_row_armoured) ++n;
    return n;
}

void set_damage_model(actor& a, s32 k, u32 model) {
    if (a.flags & limit_no_model_change) return;
    actor_part& p = a.parts[k];
    p.part_model = model;
    if (model <= 1) {
        p.part_size = 0.0f;
    } else if (const enemy_part_row* row = enemy_part_row_for_model(actor_kind(a), model)) {
        // The same scale as the spheres the model's first pose took from the table.
        p.part_size = row->radius * (a.scale > 0.0f ? a.scale : 1.0f);
        for (u32 c = 0; c < 3; ++c) p.part_offset[c] = row->offset[c];
    }
    const u16 after = part_damage_entry(part_damage_row(actor_kind(a), k), p.part_damage_step + 1);
    if (after == part_row_end || after == part_row_severable) a.lost_parts |= part_lost_mask(k);
}

void sever_below(actor& a, const bone_tree_node* node, u32 depth) {
    if (!node || depth > actor_bone_count) return;
    for (s16 i = 0; i < node->child_count; ++i) {
        const bone_tree_node* child = node->children[i];
        if (!child || child->bone_id < 0 || u32(child->bone_id) >= actor_bone_count) continue;
        a.lost_parts |= part_lost_mask(child->bone_id);
        a.parts[child->bone_id].part_model = 0;
        a.parts[child->bone_id].part_size = 0.0f;
        sever_below(a, child, depth + 1);
    }
}

void sever(actor& a, s32 k, u32 model) {
    set_damage_model(a, k, model);
    sever_below(a, actor_find_bone(k), 0);
    a.parts[k].part_flags |= actor_part_final_damage;
}

void advance(actor& a, s32 k, u32 model) {
    set_damage_model(a, k, model);
    ++a.parts[k].part_damage_step;
}

// The outcome of a hit on a part whose row the kind has; hit points are taken exactly once.
u32 damage_part(actor& a, s32 k, const u16* row) {
    actor_part& part = a.parts[k];
    const s32 s = part.part_damage_step;
    const u16 cur = part_damage_entry(row, s);
    const u16 next = part_damage_entry(row, s + 1);
    const bool final_taken = (part.part_flags & actor_part_final_damage) != 0;
    lose_hit_points(a);
    if (next == part_row_end) {
        if (cur == part_row_armoured) return outcome_no_effect;
        if (k == part_body) {
            if (a.hp <= 0 && !final_taken && !(a.flags & limit_no_severing)) {
                sever(a, k, cur);
                return outcome_severed;
            }
            return outcome_hurt;
        }
        if (final_taken || cur == 0) return outcome_hurt;
        set_damage_model(a, k, cur);
        part.part_flags |= actor_part_final_damage;
        ++part.part_damage_step;
        return outcome_damaged;
    }
    if (next == part_row_severable) {
        const bool kept = (a.flags & limit_no_severing) ||
                          (actor_kind(a) == s16(kind_spares_legs) && !(a.behaviour_flags & 0x80) && u32(k) >= spare_legs_from_part);
        if (kept || final_taken) return outcome_hurt;
        sever(a, k, cur);
        return outcome_severed;
    }
    if (next == part_row_armoured) return outcome_no_effect;
    // Another damage model follows. The body keeps its last model for the killing hit.
    if (final_taken) return outcome_damaged;
    if (k == part_body && a.hp > 0) {
        if (s + 1 < model_count(row)) advance(a, k, cur);
    } else {
        advance(a, k, cur);
    }
    return outcome_damaged;
}

bool head_may_fly(const actor& a, s32 k, u32 outcome) {
    const s16 kind = actor_kind(a);
    if (g_scene != scene_stage_play || kind == 3 || kind == 18 || kind == 24) return false;
    if (k != part_head || a.parts[part_head].part_damage_step > 1 || outcome == outcome_no_effect) return false;
    // A flying head is a severed part: never while severing is limited.
    if (a.flags & (limit_no_severing | limit_no_model_change)) return false;
    return (u32(wqRand(0, 32767)) & 3u) == 0;
}

void apply_hit(actor& a, u32 p, s32 k) {
    g_player_hit_result[p] = outcome_none;
    const u16* row = part_damage_row(actor_kind(a), k);
    if (!row) return;   // a kind or part outside the table: nothing changes
    set_limits(a);
    u32 outcome = damage_part(a, k, row);
    if (a.flags & limit_no_outcome) outcome = outcome_none;
    if (a.flags & actor_killed) {
        if (outcome == outcome_hurt) outcome = outcome_none;
    } else if (a.hp <= 0) {
        if (head_may_fly(a, k, outcome)) {
            effect_spawn_bone_splash(&a, part_head);
            part_spawn_severed_head(&a, a.parts[part_head].part_model);
            a.parts[part_head].part_model = 0;
            a.parts[part_head].part_size = 0.0f;
        }
        a.flags |= actor_killed;
        a.killer = u8(p);
    }
    if (k == part_head || outcome != outcome_no_effect) {
        u16& shots = g_players[p].prop_shots;
        if (shots != 0xFFFF) ++shots;
    }
    g_player_hit_result[p] = outcome;
}

} // namespace

void part_order_player_hits() {
    switch (g_active_player) {
    case 0: g_hit_order[0] = 0, g_hit_order[1] = -1; break;
    case 1: g_hit_order[0] = 1, g_hit_order[1] = -1; break;
    case 2:
        if ((wqRand(0, 32767) & 1) == 0) g_hit_order[0] = 1, g_hit_order[1] = 0;
        else g_hit_order[0] = 0, g_hit_order[1] = 1;
        break;
    default: g_hit_order[0] = g_hit_order[1] = -1; break;
    }
}

void part_apply_player_hits() {
    actor* a = g_current_actor;
    if (!a) return;
    part_order_player_hits();
    for (const s32 p : g_hit_order) {
        if (p != 0 && p != 1) continue;
        const u32 bit = 1u << (p + 1);
        g_player_hit_part[p] = 0;
        g_player_hit_result[p] = outcome_none;
        if (!(a->flags & bit)) continue;
        const s32 k = a->part_hit[p];
        g_player_hit_part[p] = u32(k);
        if (!(a->flags & actor_no_part_damage)) apply_hit(*a, u32(p), k);
        if (k >= 0 && u32(k) < actor_bone_count) a->parts[k].part_flags &= ~(actor_part_hit_this_frame | bit);
    }
    // Both players' marks go, applied or not: a player out of the order cannot have shot.
    a->flags &= ~(actor_hit_this_frame | actor_hit_player0 | actor_hit_player1);
}
