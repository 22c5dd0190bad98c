// Two people of the story's scripted moments who only stand by and fret (model types 66 and 67),
// as the data pack holds them and the game poses them, shared by the game and the data-pack
// writer (tools/content/face_people_pack.h).
//
// They are built like the people who change their faces (face_people_content.h): the survivor's
// skeleton with bone 5, the survivor's right hand, worn on the head as a face plate of eyes and
// brows, the hand drawn with the forearm. They play the survivor's motions and the two nervous
// ones in its set (survivor_motion_start, survivor_motion_fret), at whose start a bead of sweat
// shows on the face for three frames and falls from it (the scene humans' part hook).
#pragma once

#include "face_people_content.h"
#include "wq_types.h"

inline constexpr u32 bystander_group = 328;
inline constexpr const char* bystander_pack_name = "polbyst.bin";   // in "POL.HAB"; no texture file
inline constexpr u32 bystander_count = 2;
inline constexpr u32 bystander_models_each = face_people_bones - 1;   // bones 1..15, bone 5 the calm face

struct bystander_def {
    s16 model_type;
    u32 first_model;   // bones 1..15 show first_model .. first_model + 14
};
inline constexpr bystander_def bystanders[bystander_count] = {
    { 66, 9500 },   // a young man in a yellow raincoat
    { 67, 9515 },   // an older woman in a brown cardigan
};
using bystander66_tree = face_person_tree<bystanders[0].first_model>;
using bystander67_tree = face_person_tree<bystanders[1].first_model>;

// The group's models in pack order: each person's bones.
inline constexpr u32 bystander_model_count = bystander_count * bystander_models_each;
struct bystander_ids {
    u32 id[bystander_model_count];
    constexpr bystander_ids() : id() {
        u32 n = 0;
        for (const bystander_def& p : bystanders)
            for (u32 i = 0; i < bystander_models_each; ++i) id[n++] = p.first_model + i;
    }
};
inline constexpr bystander_ids bystander_model_ids{};
