// The body-part rows of the actor kinds: per kind a list of 20-byte rows {model id, offset,
// radius} ended by model id -1. The first (bone count - 1) rows give bones 1, 2, ... their
// hit spheres while they show the kind's own models; the rows after them give the damage
// models theirs. Read by the skeletal model, the hit code and the content tools.
#pragma once

#include <array>

#include "wq_types.h"

struct enemy_part_row {
    u32 model_id;      // -1 (0xFFFFFFFF) ends the list
    f32 offset[3];     // hit sphere offset in bone space
    f32 radius;
};
static_assert(sizeof(enemy_part_row) == 20);

inline constexpr u32 enemy_part_list_end = 0xFFFFFFFFu;
inline constexpr u32 enemy_part_kind_count = 128;

// The common zombie. Bones 1..15 with the kind's own models (each one below the first damage
// model of its part), then the damage models of each part; a severed stump keeps a small
// sphere.
inline constexpr enemy_part_row enemy_parts_kind0[] = {
    { 8847, { 0.0f, 1.5f, 0.0f }, 2.2f },    // torso
    { 8767, { 0.0f, 0.9f, 0.0f }, 1.2f },    // head
    { 8778, { 0.0f, -0.8f, 0.0f }, 0.9f },   // first arm: upper arm, forearm, hand
    { 8867, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 8857, { 0.0f, -0.3f, 0.0f }, 0.6f },
    { 8772, { 0.0f, -0.8f, 0.0f }, 0.9f },   // second arm
    { 8861, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 8853, { 0.0f, -0.3f, 0.0f }, 0.6f },
    { 8784, { 0.0f, 0.0f, 0.0f }, 1.6f },    // hips
    { 8791, { 0.0f, -1.2f, 0.0f }, 1.0f },   // first leg: thigh, shin, foot
    { 8761, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 8753, { 0.0f, -0.2f, 0.3f }, 0.6f },
    { 8785, { 0.0f, -1.2f, 0.0f }, 1.0f },   // second leg
    { 8755, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 8751, { 0.0f, -0.2f, 0.3f }, 0.6f },
    { 8848, { 0.0f, 1.5f, 0.0f }, 2.2f },    // torso damage
    { 8849, { 0.0f, 1.5f, 0.0f }, 2.1f },
    { 8850, { 0.0f, 1.5f, 0.0f }, 2.0f },
    { 8851, { 0.0f, 1.4f, 0.0f }, 1.9f },
    { 8852, { 0.0f, 1.2f, 0.0f }, 1.6f },
    { 8768, { 0.0f, 0.9f, 0.0f }, 1.2f },    // head damage
    { 8769, { 0.0f, 0.9f, 0.0f }, 1.1f },
    { 8770, { 0.0f, 0.8f, 0.0f }, 1.0f },
    { 8771, { 0.0f, 0.7f, 0.0f }, 0.9f },
    { 8779, { 0.0f, -0.8f, 0.0f }, 0.9f },   // first arm damage; 8783 the stump
    { 8780, { 0.0f, -0.8f, 0.0f }, 0.9f },
    { 8781, { 0.0f, -0.7f, 0.0f }, 0.8f },
    { 8782, { 0.0f, -0.6f, 0.0f }, 0.8f },
    { 8783, { 0.0f, -0.2f, 0.0f }, 0.4f },
    { 8868, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 8869, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 8870, { 0.0f, -0.7f, 0.0f }, 0.7f },
    { 8871, { 0.0f, -0.6f, 0.0f }, 0.7f },
    { 8872, { 0.0f, -0.2f, 0.0f }, 0.4f },
    { 8858, { 0.0f, -0.3f, 0.0f }, 0.6f },
    { 8859, { 0.0f, -0.3f, 0.0f }, 0.5f },
    { 8860, { 0.0f, -0.2f, 0.0f }, 0.4f },
    { 8773, { 0.0f, -0.8f, 0.0f }, 0.9f },   // second arm damage; 8777 the stump
    { 8774, { 0.0f, -0.8f, 0.0f }, 0.9f },
    { 8775, { 0.0f, -0.7f, 0.0f }, 0.8f },
    { 8776, { 0.0f, -0.6f, 0.0f }, 0.8f },
    { 8777, { 0.0f, -0.2f, 0.0f }, 0.4f },
    { 8862, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 8863, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 8864, { 0.0f, -0.7f, 0.0f }, 0.7f },
    { 8865, { 0.0f, -0.6f, 0.0f }, 0.7f },
    { 8866, { 0.0f, -0.2f, 0.0f }, 0.4f },
    { 8854, { 0.0f, -0.3f, 0.0f }, 0.6f },
    { 8855, { 0.0f, -0.3f, 0.0f }, 0.5f },
    { 8856, { 0.0f, -0.2f, 0.0f }, 0.4f },
    { 8792, { 0.0f, -1.2f, 0.0f }, 1.0f },   // legs
    { 8793, { 0.0f, -1.2f, 0.0f }, 1.0f },
    { 8794, { 0.0f, -1.1f, 0.0f }, 0.9f },
    { 8795, { 0.0f, -1.0f, 0.0f }, 0.9f },
    { 8796, { 0.0f, -0.9f, 0.0f }, 0.8f },
    { 8762, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 8763, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 8764, { 0.0f, -1.1f, 0.0f }, 0.8f },
    { 8765, { 0.0f, -1.0f, 0.0f }, 0.8f },
    { 8766, { 0.0f, -0.9f, 0.0f }, 0.7f },
    { 8754, { 0.0f, -0.2f, 0.3f }, 0.5f },
    { 8786, { 0.0f, -1.2f, 0.0f }, 1.0f },
    { 8787, { 0.0f, -1.2f, 0.0f }, 1.0f },
    { 8788, { 0.0f, -1.1f, 0.0f }, 0.9f },
    { 8789, { 0.0f, -1.0f, 0.0f }, 0.9f },
    { 8790, { 0.0f, -0.9f, 0.0f }, 0.8f },
    { 8756, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 8757, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 8758, { 0.0f, -1.1f, 0.0f }, 0.8f },
    { 8759, { 0.0f, -1.0f, 0.0f }, 0.8f },
    { 8760, { 0.0f, -0.9f, 0.0f }, 0.7f },
    { 8752, { 0.0f, -0.2f, 0.3f }, 0.5f },
    { enemy_part_list_end, { 0.0f, 0.0f, 0.0f }, 0.0f },
};

// Kind 1, the thrower: kind 0's bones in a worker's clothes, a held object in each hand (the
// hand rows name every object the hand may start with and the empty hand left after the
// throw), a first arm that can be cut off (8894, stump 8895).
inline constexpr enemy_part_row enemy_parts_kind1[] = {
    { 8882, { 0.0f, 1.5f, 0.0f }, 2.3f },    // torso
    { 8883, { 0.0f, 1.0f, 0.0f }, 1.3f },    // head, in a hard hat
    { 8884, { 0.0f, -0.8f, 0.0f }, 0.9f },   // first arm: upper arm, forearm, hand with an object
    { 8885, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 8911, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 8886, { 0.0f, -0.8f, 0.0f }, 0.9f },   // second arm
    { 8887, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 8905, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 8888, { 0.0f, 0.0f, 0.0f }, 1.6f },    // hips
    { 8889, { 0.0f, -1.2f, 0.0f }, 1.0f },   // first leg
    { 8890, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 8891, { 0.0f, -0.2f, 0.3f }, 0.6f },
    { 8892, { 0.0f, -1.2f, 0.0f }, 1.0f },   // second leg
    { 8893, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 8896, { 0.0f, -0.2f, 0.3f }, 0.6f },
    { 8894, { 0.0f, -0.8f, 0.0f }, 0.9f },   // first arm damage; 8895 the stump
    { 8895, { 0.0f, -0.2f, 0.0f }, 0.4f },
    { 8912, { 0.0f, -0.6f, 0.0f }, 0.9f },   // the other objects the first hand may hold, then empty
    { 8913, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 8916, { 0.0f, -0.3f, 0.0f }, 0.6f },
    { 8906, { 0.0f, -0.6f, 0.0f }, 0.9f },   // the same for the second hand
    { 8907, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 8910, { 0.0f, -0.3f, 0.0f }, 0.6f },
    { enemy_part_list_end, { 0.0f, 0.0f, 0.0f }, 0.0f },
};

// Kind 19, the second thrower: the same bones in a guard's uniform, five objects a hand may
// start with.
inline constexpr enemy_part_row enemy_parts_kind19[] = {
    { 9700, { 0.0f, 1.5f, 0.0f }, 2.3f },    // torso
    { 9701, { 0.0f, 1.0f, 0.0f }, 1.3f },    // head, in a peaked cap
    { 9702, { 0.0f, -0.8f, 0.0f }, 0.9f },   // first arm: upper arm, forearm, hand with an object
    { 9703, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 9722, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 9704, { 0.0f, -0.8f, 0.0f }, 0.9f },   // second arm
    { 9705, { 0.0f, -0.8f, 0.0f }, 0.8f },
    { 9714, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 9706, { 0.0f, 0.0f, 0.0f }, 1.6f },    // hips
    { 9707, { 0.0f, -1.2f, 0.0f }, 1.0f },   // first leg
    { 9708, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 9709, { 0.0f, -0.2f, 0.3f }, 0.6f },
    { 9710, { 0.0f, -1.2f, 0.0f }, 1.0f },   // second leg
    { 9712, { 0.0f, -1.2f, 0.0f }, 0.9f },
    { 9713, { 0.0f, -0.2f, 0.3f }, 0.6f },
    { 9723, { 0.0f, -0.6f, 0.0f }, 0.9f },   // the other objects of the first hand, then empty
    { 9724, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 9725, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 9726, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 9719, { 0.0f, -0.3f, 0.0f }, 0.6f },
    { 9715, { 0.0f, -0.6f, 0.0f }, 0.9f },   // the same for the second hand
    { 9716, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 9717, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 9718, { 0.0f, -0.6f, 0.0f }, 0.9f },
    { 9711, { 0.0f, -0.3f, 0.0f }, 0.6f },
    { enemy_part_list_end, { 0.0f, 0.0f, 0.0f }, 0.0f },
};

// Kind 22, the large zombie's brute (large_zombie_content.h): bones 1..15 with their own
// models, then the other looks of each arm and the stumps, so that every arm model has its hit
// sphere.
inline constexpr enemy_part_row enemy_parts_kind22[] = {
    { 10059, { 0.0f, 3.0f, 0.0f }, 3.6f },    // torso
    { 10150, { 0.0f, 1.0f, -0.4f }, 1.4f },   // head
    { 10060, { 0.0f, -0.2f, 0.0f }, 1.4f },   // first arm: shoulder, upper arm, forearm and claw
    { 10061, { 0.0f, -2.2f, 0.0f }, 1.3f },
    { 10058, { 0.0f, -2.6f, 0.0f }, 1.4f },
    { 10062, { 0.0f, -0.2f, 0.0f }, 1.4f },   // second arm
    { 10063, { 0.0f, -2.2f, 0.0f }, 1.3f },
    { 10051, { 0.0f, -2.6f, 0.0f }, 1.4f },
    { 10064, { 0.0f, 0.0f, 0.0f }, 2.2f },    // hips
    { 10065, { 0.0f, -2.6f, 0.0f }, 1.4f },   // first leg: thigh, shin, foot
    { 10066, { 0.0f, -2.2f, 0.0f }, 1.2f },
    { 10067, { 0.0f, -0.2f, -0.4f }, 0.9f },
    { 10068, { 0.0f, -2.6f, 0.0f }, 1.4f },   // second leg
    { 10069, { 0.0f, -2.2f, 0.0f }, 1.2f },
    { 10070, { 0.0f, -0.2f, -0.4f }, 0.9f },
    { 10053, { 0.0f, -2.6f, 0.0f }, 1.4f },   // the first arm's other looks, then its stump
    { 10054, { 0.0f, -2.6f, 0.0f }, 1.4f },
    { 10055, { 0.0f, -2.6f, 0.0f }, 1.5f },
    { 10052, { 0.0f, -0.4f, 0.0f }, 0.6f },
    { 10046, { 0.0f, -2.6f, 0.0f }, 1.4f },   // the same for the second arm
    { 10047, { 0.0f, -2.6f, 0.0f }, 1.4f },
    { 10048, { 0.0f, -2.6f, 0.0f }, 1.5f },
    { 10045, { 0.0f, -0.4f, 0.0f }, 0.6f },
    { enemy_part_list_end, { 0.0f, 0.0f, 0.0f }, 0.0f },
};

// Kind 24, the large zombie's wall crawler: long thin limbs; the stumps and the arms growing
// back follow.
inline constexpr enemy_part_row enemy_parts_kind24[] = {
    { 10141, { 0.0f, 2.0f, 0.0f }, 2.0f },    // torso
    { 10142, { 0.0f, 0.8f, -0.3f }, 1.0f },   // head
    { 10143, { 0.0f, -0.2f, 0.0f }, 0.8f },   // first arm: shoulder, upper arm, forearm and claw
    { 10144, { 0.0f, -2.0f, 0.0f }, 0.7f },
    { 10139, { 0.0f, -2.4f, 0.0f }, 0.8f },
    { 10145, { 0.0f, -0.2f, 0.0f }, 0.8f },   // second arm
    { 10146, { 0.0f, -2.0f, 0.0f }, 0.7f },
    { 10135, { 0.0f, -2.4f, 0.0f }, 0.8f },
    { 10147, { 0.0f, 0.0f, 0.0f }, 1.4f },    // hips
    { 10126, { 0.0f, -2.0f, 0.0f }, 0.8f },   // first leg
    { 10127, { 0.0f, -2.0f, 0.0f }, 0.7f },
    { 10128, { 0.0f, -0.2f, -0.3f }, 0.5f },
    { 10129, { 0.0f, -2.0f, 0.0f }, 0.8f },   // second leg
    { 10130, { 0.0f, -2.0f, 0.0f }, 0.7f },
    { 10131, { 0.0f, -0.2f, -0.3f }, 0.5f },
    { 10137, { 0.0f, -0.4f, 0.0f }, 0.4f },   // the stumps, then the arms growing back out of them
    { 10133, { 0.0f, -0.4f, 0.0f }, 0.4f },
    { 10140, { 0.0f, -2.4f, 0.0f }, 0.8f },
    { 10136, { 0.0f, -2.4f, 0.0f }, 0.8f },
    { enemy_part_list_end, { 0.0f, 0.0f, 0.0f }, 0.0f },
};

// Kind 76, the orb boss: rows for bones 1..5 (the core, the crest, the two hit zones the fight
// opens and closes, the mouth); the hull and the fins take no hits.
inline constexpr enemy_part_row enemy_parts_kind76[] = {
    { 2042, { 0.0f, 0.0f, 0.0f }, 4.0f }, { 2026, { 0.0f, 0.0f, 0.0f }, 0.0f }, { 2032, { 0.0f, 0.0f, 0.0f }, 6.0f },
    { 2033, { 0.0f, 0.0f, 0.0f }, 6.0f }, { 2047, { 0.0f, 0.0f, 0.0f }, 0.0f }, { enemy_part_list_end, { 0, 0, 0 }, 0 },
};

// Kind 10, the bloated zombie that bursts: kind 0's rows with its own swollen torso (8873) and,
// for the torso's damage, the belly torn open (8874, the model the burst leaves) and torn
// wider (8875).
inline constexpr u32 kind10_torso_model = 8873, kind10_torso_open_model = 8874, kind10_torso_wide_model = 8875;
namespace enemy_part_detail {
constexpr u32 kind0_row_count() {
    u32 n = 0;
    while (enemy_parts_kind0[n].model_id != enemy_part_list_end) ++n;
    return n;
}
constexpr bool kind0_torso_damage(u32 model) { return model >= 8848 && model <= 8852; }
} // namespace enemy_part_detail
inline constexpr std::array<enemy_part_row, enemy_part_detail::kind0_row_count() - 2> enemy_parts_kind10 = [] {
    std::array<enemy_part_row, enemy_part_detail::kind0_row_count() - 2> out{};
    u32 n = 0;
    for (u32 i = 0; i < enemy_part_detail::kind0_row_count(); ++i) {
        const enemy_part_row& r = enemy_parts_kind0[i];
        if (r.model_id == 8847) out[n++] = { kind10_torso_model, { 0.0f, 1.6f, -0.3f }, 2.5f };
        else if (!enemy_part_detail::kind0_torso_damage(r.model_id)) out[n++] = r;
    }
    out[n++] = { kind10_torso_open_model, { 0.0f, 1.5f, 0.0f }, 2.2f };
    out[n++] = { kind10_torso_wide_model, { 0.0f, 1.4f, 0.0f }, 2.0f };
    out[n] = { enemy_part_list_end, { 0.0f, 0.0f, 0.0f }, 0.0f };
    return out;
}();

// By kind (null: the kind has no rows). Kinds 7 and 11, the ones that kinds without rows of
// their own borrow from, share the common zombie's list.
struct enemy_part_table_set {
    const enemy_part_row* lists[enemy_part_kind_count];
    constexpr enemy_part_table_set() : lists() {
        lists[0] = enemy_parts_kind0;
        lists[1] = enemy_parts_kind1;
        lists[19] = enemy_parts_kind19;
        lists[22] = enemy_parts_kind22;
        lists[23] = enemy_parts_kind22;   // kind 23 wears the brute's body
        lists[24] = enemy_parts_kind24;
        lists[25] = enemy_parts_kind24;   // kind 25 wears the crawler's body
        lists[76] = enemy_parts_kind76;
        lists[10] = enemy_parts_kind10.data();
        lists[6] = enemy_parts_kind0;    // the stooped zombie wears kind 0's body
        lists[7] = enemy_parts_kind0;
        lists[11] = enemy_parts_kind0;
    }
};
inline constexpr enemy_part_table_set enemy_part_tables{};

// The kind's list, or null for a kind outside the table or without rows.
inline const enemy_part_row* enemy_part_list(s32 kind) {
    return kind >= 0 && u32(kind) < enemy_part_kind_count ? enemy_part_tables.lists[kind] : nullptr;
}

// Row `row` of the kind's list; null past its end (the lists are short: every walk stops at
// the end row or after 512 rows).
const enemy_part_row* enemy_part_table_row(s32 kind, s32 row);
// The first row of the kind's list with that model id; a kind without rows takes kind 7's
// (kind 13 takes kind 11's). Null when there is none.
const enemy_part_row* enemy_part_row_for_model(s32 kind, u32 model_id);
