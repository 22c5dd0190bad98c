// The pouncing critter as the data pack holds it, shared by the game and the data-pack writer
// (tools/content/critter_pack.h): a low six-eyed crawler of boxes on model type 37, one model
// group and one motion set with the motions its states play, each longer than the frames they
// read (the stride's push at 18 and stop at 44, the pounce's leap at 30 and landing at 60).
//
// Bones: the body (1) carries the head (2) and four legs (3..6). The head's model is one of
// the thirty pulse frames from critter_head_first_model, swelling as the pulse rises; the
// class sets it every frame.
#pragma once

#include <array>
#include <initializer_list>

#include "actor_services.h"
#include "pouncing_critter.h"
#include "wq_types.h"

inline constexpr s16 critter_model_type = 37;
inline constexpr u32 critter_group = 522;
inline constexpr const char* critter_pack_name = "polcritr.bin";   // in "POL.HAB"; no texture file
inline constexpr u16 critter_motion_set = 42;
inline constexpr const char* critter_motion_set_name = "mcritter.bin";   // in "MOT.HAB"

inline constexpr u32 critter_bones = 7;
inline constexpr u32 critter_head_frames = 30;
inline constexpr u32 critter_body_first_model = critter_head_first_model + critter_head_frames;   // 3055..3059
inline constexpr u32 critter_bone_models[critter_bones] = {
    0, critter_body_first_model, critter_head_first_model, critter_body_first_model + 1, critter_body_first_model + 2,
    critter_body_first_model + 3, critter_body_first_model + 4,
};
inline constexpr u32 critter_model_count = critter_head_frames + 5;
constexpr std::array<u32, critter_model_count> critter_make_model_ids() {
    std::array<u32, critter_model_count> out{};
    for (u32 i = 0; i < critter_model_count; ++i) out[i] = critter_head_first_model + i;
    return out;
}
inline constexpr auto critter_model_ids = critter_make_model_ids();

struct critter_tree_def {
    bone_tree_node nodes[critter_bones] = {};
    const bone_tree_node* children[critter_bones][6] = {};
    critter_tree_def() {
        static constexpr f32 offset[critter_bones][3] = {
            { 0, 0, 0 }, { 0, 1.2f, 0 }, { 0, 0.3f, -2.2f }, { -1.3f, -0.2f, -1.2f },
            { 1.3f, -0.2f, -1.2f }, { -1.3f, -0.2f, 1.2f }, { 1.3f, -0.2f, 1.2f },
        };
        for (u32 b = 0; b < critter_bones; ++b) {
            nodes[b].bone_id = s16(b);
            nodes[b].model_id = critter_bone_models[b];
            for (int i = 0; i < 3; ++i) nodes[b].offset[i] = offset[b][i];
        }
        s16 n = 0;
        nodes[0].child_count = 1;
        children[0][0] = &nodes[1];
        nodes[0].children = children[0];
        for (u32 k : { 2u, 3u, 4u, 5u, 6u }) children[1][n++] = &nodes[k];
        nodes[1].child_count = n;
        nodes[1].children = children[1];
    }
};
inline const critter_tree_def critter_tree{};
