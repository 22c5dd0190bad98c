// The 3D keyboard's models in model group 540: one cap per key position, the body, the power
// lamp, the wide keys (Shift and Enter) and the lid; the word drill's room and door leaf, which
// lesson 3 draws; lesson 0's two guide hands; and the letter drill's gate. Shared by the game and the data-pack writer.
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr const char* keyboard_pack_name = "polkbd.bin";   // in "POL.HAB"; no texture file

constexpr u32 keyboard_model_group = 540;
constexpr u32 keyboard_model_cap_first = 9800;   // 48 caps
constexpr u32 keyboard_cap_models = 48;
constexpr u32 keyboard_model_body = 9850;
constexpr u32 keyboard_model_lamp = 9851;
constexpr u32 keyboard_model_wide_key = 9852;
constexpr u32 keyboard_model_lid = 5328;
constexpr u32 word_room_model = 9854;      // the ending figure's parts hold 7576
constexpr u32 word_door_leaf_model = 9853;
constexpr u32 letter_goal_model = 7650;    // the letter drill's gate, which its zombies walk through
// Lesson 0's guide: a left and a right hand resting on the home row, in the board's own frame.
constexpr u32 keyboard_model_guide_left = 7112, keyboard_model_guide_right = 7113;
constexpr f32 word_door_leaf_width = 4.0f;   // a leaf's width; a door is two leaves

inline constexpr u32 keyboard_model_count = keyboard_cap_models + 9;
inline constexpr auto keyboard_model_ids = [] {
    std::array<u32, keyboard_model_count> ids{};
    for (u32 i = 0; i < keyboard_cap_models; ++i) ids[i] = keyboard_model_cap_first + i;
    ids[keyboard_cap_models] = keyboard_model_body;
    ids[keyboard_cap_models + 1] = keyboard_model_lamp;
    ids[keyboard_cap_models + 2] = keyboard_model_wide_key;
    ids[keyboard_cap_models + 3] = keyboard_model_lid;
    ids[keyboard_cap_models + 4] = word_room_model;
    ids[keyboard_cap_models + 5] = word_door_leaf_model;
    ids[keyboard_cap_models + 6] = keyboard_model_guide_left;
    ids[keyboard_cap_models + 7] = keyboard_model_guide_right;
    ids[keyboard_cap_models + 8] = letter_goal_model;
    return ids;
}();
