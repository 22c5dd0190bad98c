// Boss type 0x45's segmented bodies as the game poses them and the data pack draws them,
// shared by both: kind 72 (member 2 and the chain) with 27 bones and kind 73 (members 0 and 4,
// and the rider) with 20. Bones 0 .. chain_end form one chain, each hanging from the one
// before; the front end (chain_end) carries the two branch bones.
#pragma once

#include <array>

#include "actor_services.h"
#include "wq_types.h"

inline constexpr u32 boss45_long_bones = 27;
inline constexpr u32 boss45_short_bones = 20;
// One part model per bone from bone 1: kind 72 from 9401, kind 73 from 9431.
inline constexpr u32 boss45_long_first_model = 9401;
inline constexpr u32 boss45_short_first_model = 9431;
inline constexpr f32 boss45_segment_length = 3.5f;   // along the body's local +x

// The trio's title card (boss45_title_card.cpp) draws these in screen space: the plate that
// turns in first, the tiles that follow it and the emblem that grows once they have gone. The
// plate and the tiles are the cut-scene's two cards (cutscene_card_content.h, group 241, which
// the boss's areas load with this group); the emblem is the boss's own.
inline constexpr u32 boss45_title_plate = 2084, boss45_title_tile = 2085, boss45_title_emblem = 6438;
inline constexpr u32 boss45_title_models[3] = { boss45_title_plate, boss45_title_tile, boss45_title_emblem };

// The models: kind 72's 26 parts, kind 73's 19 and the title card's emblem, one group.
inline constexpr u32 boss45_group = 473;
inline constexpr const char* boss45_pack_name = "polboss45.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 boss45_model_count = (boss45_long_bones - 1) + (boss45_short_bones - 1) + 1;
constexpr std::array<u32, boss45_model_count> boss45_make_model_ids() {
    std::array<u32, boss45_model_count> out{};
    u32 k = 0;
    for (u32 b = 1; b < boss45_long_bones; ++b) out[k++] = boss45_long_first_model + b - 1;
    for (u32 b = 1; b < boss45_short_bones; ++b) out[k++] = boss45_short_first_model + b - 1;
    out[k++] = boss45_title_emblem;
    return out;
}
inline constexpr auto boss45_model_ids = boss45_make_model_ids();

// Their motions: one set (model_bank_tables.h lists them with their frame counts, each
// longer than the frames the roles read: the attacks past their hit frames 50, 61, 68, 70).
inline constexpr u16 boss45_motion_set = 20;
inline constexpr const char* boss45_motion_set_name = "mboss45.bin";   // in "MOT.HAB"

struct boss45_tree {
    bone_tree_node nodes[boss45_long_bones] = {};
    const bone_tree_node* children[boss45_long_bones][2] = {};

    // `bones` nodes: a chain 0 .. bones - 3, whose last carries bones - 2 and bones - 1.
    boss45_tree(u32 bones, u32 first_model) {
        if (bones < 3 || bones > boss45_long_bones) return;
        const u32 front = bones - 3;
        for (u32 b = 0; b < bones; ++b) {
            bone_tree_node& n = nodes[b];
            n.bone_id = s16(b);
            n.model_id = b > 0 ? first_model + b - 1 : 0;
            if (b > 0 && b <= front) n.offset[0] = boss45_segment_length;
        }
        nodes[bones - 2].offset[0] = 4.0f;                  // the head, ahead of the front end
        nodes[bones - 1].offset[1] = 3.0f;                  // the crest, on top of it
        for (u32 b = 0; b < front; ++b) {
            children[b][0] = &nodes[b + 1];
            nodes[b].child_count = 1;
            nodes[b].children = children[b];
        }
        children[front][0] = &nodes[bones - 2];
        children[front][1] = &nodes[bones - 1];
        nodes[front].child_count = 2;
        nodes[front].children = children[front];
    }
};
inline const boss45_tree boss45_long_tree{ boss45_long_bones, boss45_long_first_model };
inline const boss45_tree boss45_short_tree{ boss45_short_bones, boss45_short_first_model };
