// The people of the story's scripted moments who change their faces (model types 61 and 62), as
// the data pack holds them and the game poses them, shared by the game and the data-pack writer
// (tools/content/face_people_pack.h).
//
// They stand on the survivor's skeleton and play its motions (human_content.h), with one bone
// put to another use: bone 5, the survivor's right hand, is their face, a plate of eyes and brows
// worn in front of the head, which the scripts' face command (op 9) swaps for one of the
// character's three expressions of the face table. The right hand is drawn with the forearm, and
// what the motions hold in it goes there (figure_hands.h).
// The head (bone 2) carries the mouth, which the talking face mode swaps for one of seven open
// mouths from the character's lip base.
#pragma once

#include "actor_services.h"
#include "human_content.h"
#include "wq_types.h"

inline constexpr u32 face_people_group = 327;
inline constexpr const char* face_people_pack_name = "polfaces.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 face_people_count = 2;
inline constexpr u32 face_people_bones = human_bones;
inline constexpr u32 face_people_expressions = 3;   // a face table row: calm, startled, grim
inline constexpr u32 face_people_lips = 7;          // the lip table's values 0..6
inline constexpr s16 face_people_face_bone = 5;
// A person's models: bones 1..15 (bone 5 the calm face), its expressions and its open mouths.
inline constexpr u32 face_people_models_each = (face_people_bones - 1) + face_people_expressions + face_people_lips;

struct face_person_def {
    s16 model_type;
    u32 first_model;        // bones 1..15 show first_model .. first_model + 14
    s16 face_row;           // its row of the face table (op 9's a)
    u32 first_expression;   // the row's three models
    u32 lip_base;           // the talking head's base
};
inline constexpr face_person_def face_people[face_people_count] = {
    { 61, 9460, 4, 3452, 3434 },   // a woman in a green anorak
    { 62, 9480, 5, 3211, 3191 },   // a man in a grey coat
};

// The survivor's tree with the right hand moved to the face: bone 5 sits on the head.
template <u32 first> struct face_person_tree {
    static constexpr u32 m(s16 bone) { return bone <= 0 || u32(bone) >= face_people_bones ? 0u : first + u32(bone - 1); }
    using limbs = human_limbs<face_person_tree>;
    static inline const bone_tree_node face = { m(5), { 0, 0, 0 }, 5, 0, nullptr };
    static inline const bone_tree_node* const head_children[] = { &face };
    static inline const bone_tree_node head = { m(2), { 0, 5.4f, 0 }, 2, 1, head_children };
    static inline const bone_tree_node forearm_right = { m(4), { 0, -3.3f, 0 }, 4, 0, nullptr };
    static inline const bone_tree_node* const upper_arm_right_children[] = { &forearm_right };
    static inline const bone_tree_node upper_arm_right = { m(3), { 2.4f, 4.8f, 0 }, 3, 1, upper_arm_right_children };
    static inline const bone_tree_node* const body_children[] = { &head, &upper_arm_right, &limbs::upper_arm_left };
    static inline const bone_tree_node body = { m(1), { 0, 0.4f, 0 }, 1, 3, body_children };
    static inline const bone_tree_node* const root_children[] = { &body, &limbs::hips };
    static inline const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 2, root_children };
};
using face_person61_tree = face_person_tree<face_people[0].first_model>;
using face_person62_tree = face_person_tree<face_people[1].first_model>;

// The group's models in pack order: each person's bones, expressions and open mouths.
inline constexpr u32 face_people_model_count = face_people_count * face_people_models_each;
struct face_people_ids {
    u32 id[face_people_model_count];
    constexpr face_people_ids() : id() {
        u32 n = 0;
        for (const face_person_def& p : face_people) {
            for (u32 i = 0; i + 1 < face_people_bones; ++i) id[n++] = p.first_model + i;
            for (u32 i = 0; i < face_people_expressions; ++i) id[n++] = p.first_expression + i;
            for (u32 i = 0; i < face_people_lips; ++i) id[n++] = p.lip_base + i;
        }
    }
};
inline constexpr face_people_ids face_people_model_ids{};
