// The mounted boss as the data pack holds it, shared by the game and the data-pack writer
// (tools/content/mounted_boss_pack.h): the flying mount (model type 69) and its rider (model
// type 70), one model group and one motion set with every motion either of them plays.
//
// The mount is a winged beast of boxes facing -z: the body (bone 1, model 754) carries the
// head (2) and four legs (3, 4, 6, 7) and the tail (5). Its two wings are not bones: the
// class draws them (747, 748) on the body's model 754, turned by the front legs' angles, so a
// motion flaps them by swinging bones 3 and 6. The head's model is one of the mouth frames
// 734..746 (the class adds its speaking and shouting rows to 732). The rider sits on the
// body's origin and wears a person's skeleton (human_content.h) with models of its own.
#pragma once

#include <array>
#include <initializer_list>

#include "actor_services.h"
#include "human_content.h"
#include "wq_types.h"

inline constexpr s16 mounted_boss_mount_type = 69;
inline constexpr s16 mounted_boss_rider_model_type = 70;
inline constexpr u32 mounted_boss_group = 521;
inline constexpr const char* mounted_boss_pack_name = "polmount.bin";   // in "POL.HAB"; no texture file
inline constexpr u16 mounted_boss_motion_set = 47;
inline constexpr const char* mounted_boss_motion_set_name = "mmount.bin";   // in "MOT.HAB"

inline constexpr u32 mount_bones = 8;
inline constexpr u32 mount_head_first = 734, mount_head_last = 746;   // 732 + the mouth rows' entries
inline constexpr u32 mount_head_model = 736;
inline constexpr u32 mount_wing_right = 747, mount_wing_left = 748;
inline constexpr u32 mount_body_model = 754;
// The models of bones 1..7 (the head's is its neutral mouth frame).
inline constexpr u32 mount_bone_models[mount_bones] = { 0, mount_body_model, mount_head_model, 749, 750, 751, 752, 753 };

inline constexpr u32 mounted_rider_first_model = 710;   // a person's block of human_model_count: 710..733
using mounted_rider_tree = human_tree<mounted_rider_first_model>;
inline constexpr human_model_block<mounted_rider_first_model> mounted_rider_model_ids{};

inline constexpr u32 mounted_boss_model_count = (mount_head_last - mount_head_first + 1) + 2 + 5 + 1 + human_model_count;
constexpr std::array<u32, mounted_boss_model_count> mounted_boss_make_model_ids() {
    std::array<u32, mounted_boss_model_count> out{};
    u32 n = 0;
    for (u32 id = mount_head_first; id <= mount_body_model; ++id) out[n++] = id;   // heads, wings, legs, tail, body
    for (u32 i = 0; i < human_model_count; ++i) out[n++] = mounted_rider_model_ids.id[i];
    return out;
}
inline constexpr auto mounted_boss_model_ids = mounted_boss_make_model_ids();

// The motions: the mount's 1089..1104 and the rider's moods (mounted_boss_rider_motions). The
// orb boss's winged minion and its rider play 1093 and 15 on bodies of their own, and a motion
// id names one set: the mount's dive is 1104 here and the rider's third mood 1105.
inline constexpr u16 mounted_boss_first_mount_motion = 1089, mounted_boss_last_mount_motion = 1104;
inline constexpr u16 mounted_boss_dive_motion = 1104;
inline constexpr u16 mounted_boss_rider_motion_ids[] = { 1105, 16, 18, 19, 20 };

// Mount tree: offsets in the parent's frame, the mount about 16 long and facing -z.
struct mount_tree_def {
    bone_tree_node nodes[mount_bones] = {};
    const bone_tree_node* children[mount_bones][6] = {};
    mount_tree_def() {
        static constexpr f32 offset[mount_bones][3] = {
            { 0, 0, 0 },        { 0, 0, 0 },         { 0, 2.5f, -8.0f }, { -2.4f, -1.8f, -4.5f },
            { -2.4f, -1.8f, 4.5f }, { 0, 0.8f, 7.0f }, { 2.4f, -1.8f, -4.5f }, { 2.4f, -1.8f, 4.5f },
        };
        for (u32 b = 0; b < mount_bones; ++b) {
            nodes[b].bone_id = s16(b);
            nodes[b].model_id = mount_bone_models[b];
            for (int i = 0; i < 3; ++i) nodes[b].offset[i] = offset[b][i];
        }
        link(0, { 1 });
        link(1, { 2, 3, 4, 5, 6, 7 });
    }
    void link(u32 parent, std::initializer_list<u32> kids) {
        s16 n = 0;
        for (u32 k : kids) children[parent][n++] = &nodes[k];
        nodes[parent].child_count = n;
        nodes[parent].children = children[parent];
    }
};
inline const mount_tree_def mount_tree{};
