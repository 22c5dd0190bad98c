// The pack creatures' body as the data pack holds it, shared by the game and the data-pack writer
// (tools/content/pack_creature_pack.h): bone tree 29, a four-legged runner of ten nodes. The node
// animator draws bones 1..9 with the models of model_node_variant_models (two coats, by the
// member's selection word); bones 8 and 9 are the jaws it opens while a member leaps. The shadow
// under each member (0x1135) is a resident model of group 237, not of this group. One model
// group and one motion set: the leap, the run, the death.
#pragma once

#include <array>
#include <initializer_list>

#include "actor_services.h"
#include "pack.h"
#include "pack_water.h"
#include "wq_types.h"

inline constexpr u32 pack_model_shadow = 0x1135;
inline constexpr u32 pack_bones = 10;
// The node models in the animator's order (bone 1..9), coat 0 then coat 1 alongside.
inline constexpr u32 pack_node_models[2][pack_bones] = {
    { 0, 5089, 5091, 5093, 5095, 5097, 5099, 5085, 5103, 5101 },
    { 0, 5090, 5092, 5094, 5096, 5098, 5100, 5086, 5104, 5102 },
};
// The pool of layout 2 (pack_water_mesh_content.h) comes last, with the pack's bodies.
inline constexpr u32 pack_model_count = 2 * (pack_bones - 1) + 1;
constexpr std::array<u32, pack_model_count> pack_make_model_ids() {
    std::array<u32, pack_model_count> out{};
    for (u32 b = 1; b < pack_bones; ++b) out[2 * b - 2] = pack_node_models[0][b], out[2 * b - 1] = pack_node_models[1][b];
    out[pack_model_count - 1] = pack_water_model;
    return out;
}
inline constexpr auto pack_model_ids = pack_make_model_ids();
inline constexpr u32 pack_model_group = 555;   // 557 and 558 are marked loaded from the start
inline constexpr const char* pack_model_pack_name = "polpack.bin";   // in "POL.HAB"; no texture file
inline constexpr u16 pack_motion_set = 43;
inline constexpr const char* pack_motion_set_name = "mpack.bin";     // in "MOT.HAB"
inline constexpr s32 pack_motion_frames = 60;   // each motion; the states read well short of it

// Node placement: the root (bone 0, not drawn) carries the body (1); the body carries the head
// (2), four legs (3..6) and the tail (7); the head carries the upper (8) and lower (9) jaw.
// Units as the class's shadow: the body is about 6 long, facing -z as the draw turns it.
struct pack_tree_def {
    bone_tree_node nodes[pack_bones] = {};
    const bone_tree_node* children[pack_bones][6] = {};
    pack_tree_def() {
        static constexpr f32 offset[pack_bones][3] = {
            { 0, 0, 0 },      { 0, 2.2f, 0 },     { 0, 0.6f, -3.0f }, { -1.0f, -0.4f, -2.0f }, { 1.0f, -0.4f, -2.0f },
            { -1.0f, -0.4f, 2.0f }, { 1.0f, -0.4f, 2.0f }, { 0, 0.4f, 3.0f }, { 0, 0.2f, -1.4f }, { 0, -0.4f, -1.4f },
        };
        for (u32 b = 0; b < pack_bones; ++b) {
            nodes[b].bone_id = s16(b);
            nodes[b].model_id = pack_node_models[0][b];
            for (int i = 0; i < 3; ++i) nodes[b].offset[i] = offset[b][i];
        }
        link(0, { 1 });
        link(1, { 2, 3, 4, 5, 6, 7 });
        link(2, { 8, 9 });
    }
    void link(u32 parent, std::initializer_list<u32> kids) {
        s16 n = 0;
        for (u32 k : kids) children[parent][n++] = &nodes[k];
        nodes[parent].child_count = n;
        nodes[parent].children = children[parent];
    }
};
inline const pack_tree_def pack_tree{};
