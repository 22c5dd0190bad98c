// The thrower (kind 1) and the objects that zombies throw, as the data pack holds them and the
// game poses them, shared by the game and the data-pack writer (tools/content/thrower_pack.h).
// Kind 1 has kind 0's bones (zombie_content.h) with the models of its own part rows
// (enemy_parts_kind1); a hand's first model is the object it holds (the skeletal model adds
// 0..2 for a random one). The thrown objects: kind 1's, a held model - 32 (first hand) or
// - 29 (second hand); kinds 19 and 20 throw 631..638.
#pragma once

#include <array>

#include "actor_services.h"
#include "enemy_part_tables.h"
#include "wq_types.h"
#include "zombie_content.h"

inline constexpr u32 zombie_kind1_group = 253;
inline constexpr const char* zombie_kind1_pack_name = "polzomk1.bin";   // in "POL.HAB"; no texture file
inline constexpr s16 zombie_kind1 = 1;                                    // model type = kind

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

// The look an object has in a kind 1 hand, by the held model; -1: the model holds nothing.
inline constexpr s32 zombie_kind1_held_look(u32 model) {
    if (model >= 8911 && model <= 8913) return s32(model - 8911) == 2 ? thrown_plank : s32(model - 8911);
    if (model >= 8905 && model <= 8907) return s32(model - 8905) == 2 ? thrown_plank : s32(model - 8905);
    return -1;
}

namespace zombie_kind1_detail {
constexpr u32 part_model_count() {
    u32 n = 0;
    while (enemy_parts_kind1[n].model_id != enemy_part_list_end) ++n;
    return n;
}
} // namespace zombie_kind1_detail

// The group's models in pack order: the part rows' models, then the thrown objects.
inline constexpr u32 zombie_kind1_part_model_count = zombie_kind1_detail::part_model_count();
inline constexpr u32 zombie_kind1_model_count = zombie_kind1_part_model_count + thrown_model_count;
inline constexpr std::array<u32, zombie_kind1_model_count> zombie_kind1_model_ids = [] {
    std::array<u32, zombie_kind1_model_count> ids{};
    for (u32 i = 0; i < zombie_kind1_part_model_count; ++i) ids[i] = enemy_parts_kind1[i].model_id;
    for (u32 i = 0; i < thrown_model_count; ++i) ids[zombie_kind1_part_model_count + i] = thrown_model_defs[i].model_id;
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
