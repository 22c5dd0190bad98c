// The throwers (kinds 1 and 19) and the objects that zombies throw, as the data pack holds
// them and the game poses them, shared by the game and the data-pack writer
// (tools/content/thrower_pack.h). Both have kind 0's bones (zombie_content.h) with the models
// of their own part rows (enemy_parts_kind1, enemy_parts_kind19); a hand's first model is the
// object it holds (the skeletal model adds 0..2 for kind 1, 0..4 for kind 19, for a random
// one). Kind 1 throws a held model - 32 (first hand) or - 29 (second hand), kind 19 - 9091 or
// - 9083 (631..635); kind 20 throws 635..638.
#pragma once

#include <array>
#include <iterator>

#include "actor_services.h"
#include "enemy_part_tables.h"
#include "wq_types.h"
#include "zombie_content.h"

inline constexpr u32 zombie_thrower_group = 253;
inline constexpr const char* zombie_thrower_pack_name = "polzomth.bin";   // in "POL.HAB"; no texture file
inline constexpr s16 zombie_kind1 = 1;                                     // model type = kind
inline constexpr s16 zombie_kind19 = 19;

// Thrown objects: what each looks like (the writer draws it by its look).
enum : u8 { thrown_pipe = 0, thrown_brick, thrown_bottle, thrown_plank };
struct thrown_model_def {
    u32 model_id;
    u8 look;
};
inline constexpr thrown_model_def thrown_model_defs[] = {
    { 8879, thrown_pipe }, { 8880, thrown_brick }, { 8881, thrown_plank },    // from kind 1's first hand
    { 8876, thrown_pipe }, { 8877, thrown_brick }, { 8878, thrown_plank },    // from its second hand
    { 631, thrown_pipe }, { 632, thrown_brick }, { 633, thrown_bottle }, { 634, thrown_plank },   // kinds 19, 20
    { 635, thrown_bottle }, { 636, thrown_pipe }, { 637, thrown_brick }, { 638, thrown_plank },
};
inline constexpr u32 thrown_model_count = u32(std::size(thrown_model_defs));

// A hand that holds objects: its kind and part, the models it may start with, the empty hand
// left after the throw, and what the thrown model's id is below the held one's.
struct thrower_hand_def {
    s16 kind, part;
    u32 first_held, held_count, empty, thrown_below;
};
inline constexpr thrower_hand_def thrower_hands[] = {
    { 1, 5, 8911, 3, 8916, 32 },
    { 1, 8, 8905, 3, 8910, 29 },
    { 19, 5, 9722, 5, 9719, 9091 },
    { 19, 8, 9714, 5, 9711, 9083 },
};

// The look of the thrown model with that id, or -1.
inline constexpr s32 thrown_look_of(u32 model) {
    for (const thrown_model_def& t : thrown_model_defs)
        if (t.model_id == model) return t.look;
    return -1;
}
// The look an object has in a thrower's hand, by the held model: the look of what it throws
// from there; -1: the model holds nothing.
inline constexpr s32 zombie_thrower_held_look(u32 model) {
    for (const thrower_hand_def& h : thrower_hands)
        if (model >= h.first_held && model < h.first_held + h.held_count) return thrown_look_of(model - h.thrown_below);
    return -1;
}

namespace zombie_thrower_detail {
constexpr u32 row_count(const enemy_part_row* rows) {
    u32 n = 0;
    while (rows[n].model_id != enemy_part_list_end) ++n;
    return n;
}
} // namespace zombie_thrower_detail

// The group's models in pack order: kind 1's part rows' models, kind 19's, then the thrown
// objects.
inline constexpr u32 zombie_kind1_part_model_count = zombie_thrower_detail::row_count(enemy_parts_kind1);
inline constexpr u32 zombie_kind19_part_model_count = zombie_thrower_detail::row_count(enemy_parts_kind19);
inline constexpr u32 zombie_thrower_model_count = zombie_kind1_part_model_count + zombie_kind19_part_model_count + thrown_model_count;
inline constexpr std::array<u32, zombie_thrower_model_count> zombie_thrower_model_ids = [] {
    std::array<u32, zombie_thrower_model_count> ids{};
    u32 n = 0;
    for (u32 i = 0; i < zombie_kind1_part_model_count; ++i) ids[n++] = enemy_parts_kind1[i].model_id;
    for (u32 i = 0; i < zombie_kind19_part_model_count; ++i) ids[n++] = enemy_parts_kind19[i].model_id;
    for (u32 i = 0; i < thrown_model_count; ++i) ids[n++] = thrown_model_defs[i].model_id;
    return ids;
}();

// A copy of kind 0's bone tree whose bones show the models of another kind's part rows.
struct zombie_tree_copy {
    bone_tree_node nodes[zombie_kind0_bones] = {};
    const bone_tree_node* children[zombie_kind0_bones][3] = {};
    explicit zombie_tree_copy(const enemy_part_row* rows) { copy(&zombie_tree::root, rows, 0); }

private:
    void copy(const bone_tree_node* from, const enemy_part_row* rows, u32 depth) {
        const s16 bone = from->bone_id;
        if (depth > zombie_kind0_bones || bone < 0 || u32(bone) >= zombie_kind0_bones || from->child_count > 3) return;
        bone_tree_node& n = nodes[bone];
        n = *from;
        n.model_id = bone > 0 ? rows[bone - 1].model_id : 0;
        for (s16 i = 0; i < from->child_count; ++i) {
            copy(from->children[i], rows, depth + 1);
            children[bone][i] = &nodes[from->children[i]->bone_id];
        }
        n.children = from->child_count > 0 ? children[bone] : nullptr;
    }
};
inline const zombie_tree_copy zombie_kind1_tree{ enemy_parts_kind1 };
inline const zombie_tree_copy zombie_kind19_tree{ enemy_parts_kind19 };
