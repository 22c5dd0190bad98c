// The versus modes' selection screens: their pictures in two groups. Group 492 holds the clone
// screen's backdrop and details (grade letters and emblems, stars, digits, the input-method
// panels) and the character screen's title, cards, profiles and medals; group 468 holds the
// typist screen's cards, names, profiles and intro, and what the clone screen (which loads
// both) shares with it: the grade cards (S is the first typist's card) and the empty card. The
// frame, the pulsing ring and the arrows are the mode select's (group 430), the key hint its
// texts' (group 434), the menus' backdrop the system group's. Part of the project's picture
// table (picture_content.h); the data pack draws them in tools/content/versus_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"
#include "wq_types.h"

enum : u16 {
    vs_pic_clone_tile0 = 726,          // 726..745: the clone screen's backdrop, row by row
    vs_pic_menu_tile0 = 4164,          // the menus' backdrop (system group)
    vs_pic_ring = 4194,                // the mode select's highlight ring: the details' pulsing title
    vs_pic_frame = 4195,               // the mode select's frame: every card's
    vs_pic_arrow = 4212,
    vs_pic_wait_hint = 4227,           // Left, Right, Enter, Esc: shown while the model talks (group 434)
    vs_pic_input_kana = 4270,          // the details panel by input method
    vs_pic_input_romaji = 4271,
    vs_pic_clone_intro = 4272,         // the clone screen's words while the model talks
    vs_pic_clone_title = 4273,
    vs_pic_grade_d = 4288,             // grade cards: D, C, B, (F and E) 4291, A 4292, S 4341
    vs_pic_grade_c = 4289,
    vs_pic_grade_b = 4290,
    vs_pic_grade_fe = 4291,
    vs_pic_grade_a = 4292,
    vs_pic_digit0 = 4293,              // 4293..4302: digits 0..9, 16 x 32
    vs_pic_dash = 4303,
    vs_pic_star = 4304,
    vs_pic_letter_f = 4305,            // 4305..4311: grade letters F..S, 32 x 32
    vs_pic_medal0 = 4313,              // 4313..4317: the medals of stages 0..4
    vs_pic_chara_title = 4318,
    vs_pic_empty_card = 4319,          // an empty clone entry, a locked typist
    vs_pic_typist_profile0 = 4320,     // 4320..4339: the typists' profiles, kana keys then romaji
    vs_pic_typist_intro = 4340,
    vs_pic_grade_s = 4341,             // also the first typist's card
    vs_pic_typist_name0 = 4353,        // 4353..4362: the typists' names
    vs_pic_typist_title = 4363,
    vs_pic_chara_card0 = 4364,         // 4364..4368: the five characters' cards
    vs_pic_chara_profile0 = 4369,      // 4369..4373: their profiles
    vs_pic_chara_locked = 4374,
    vs_pic_medal5 = 4375,              // stage 5's medal: 4313 + 5 is the character screen's title
    vs_pic_emblem_f = 4376,            // 4376..4382: the overall grade's emblem F..S, 64 x 64
};

inline constexpr u16 vs_clone_picture_group = 492;
inline constexpr u16 vs_typist_picture_group = 468;

// The typists' cards, names and profiles by slot (profiles: romaji, kana keys).
// Slot 9, today's clone, has pictures of its own: a player's clone is not the ninth typist.
inline constexpr u16 vs_typist_cards[10] = { 4341, 4342, 4345, 4348, 4347, 4343, 4344, 4349, 4350, 4346 };
inline constexpr u16 vs_typist_names[10] = { 4353, 4354, 4357, 4359, 4360, 4355, 4356, 4361, 4362, 4358 };
inline constexpr u16 vs_typist_profiles_romaji[10] = { 4321, 4323, 4329, 4333, 4335, 4325, 4327, 4337, 4339, 4351 };
inline constexpr u16 vs_typist_profiles_kana[10] = { 4320, 4322, 4328, 4332, 4334, 4324, 4326, 4336, 4338, 4352 };

// A grade's card in the clone carousel, F..S.
inline constexpr u16 vs_grade_cards[7] = { vs_pic_grade_fe, vs_pic_grade_fe, vs_pic_grade_d, vs_pic_grade_c,
                                           vs_pic_grade_b,  vs_pic_grade_a,  vs_pic_grade_s };

namespace vs_picture_lists {
inline constexpr auto clone_group = [] {
    std::array<picture_def, 20 + 6 + 10 + 3 + 7 + 5 + 5 + 5 + 7> out{};
    u32 k = 0;
    for (u16 i = 0; i < 20; ++i) out[k++] = { u16(vs_pic_clone_tile0 + i), 128, 128, 0 };
    out[k++] = { vs_pic_clone_title, 256, 64, 0 };
    out[k++] = { vs_pic_chara_title, 256, 64, 0 };
    out[k++] = { vs_pic_input_kana, 512, 128, 0 };
    out[k++] = { vs_pic_input_romaji, 512, 128, 0 };
    out[k++] = { vs_pic_clone_intro, 512, 64, 0 };
    out[k++] = { vs_pic_chara_locked, 128, 128, 0 };
    for (u16 i = 0; i < 10; ++i) out[k++] = { u16(vs_pic_digit0 + i), 16, 32, 0 };
    out[k++] = { vs_pic_dash, 16, 32, 0 };
    out[k++] = { vs_pic_star, 32, 32, 0 };
    out[k++] = { vs_pic_medal5, 32, 32, 0 };
    for (u16 i = 0; i < 7; ++i) out[k++] = { u16(vs_pic_letter_f + i), 32, 32, 0 };
    for (u16 i = 0; i < 5; ++i) out[k++] = { u16(vs_pic_medal0 + i), 32, 32, 0 };
    for (u16 i = 0; i < 5; ++i) out[k++] = { u16(vs_pic_chara_card0 + i), 128, 128, 0 };
    for (u16 i = 0; i < 5; ++i) out[k++] = { u16(vs_pic_chara_profile0 + i), 512, 128, 0 };
    for (u16 i = 0; i < 7; ++i) out[k++] = { u16(vs_pic_emblem_f + i), 64, 64, 0 };
    return out;
}();
inline constexpr auto typist_group = [] {
    std::array<picture_def, 10 + 10 + 22 + 3 + 5> out{};
    u32 k = 0;
    for (u16 id : { 4341, 4342, 4343, 4344, 4345, 4346, 4347, 4348, 4349, 4350 }) out[k++] = { id, 128, 128, 0 };
    for (u16 id : { 4353, 4354, 4355, 4356, 4357, 4358, 4359, 4360, 4361, 4362 }) out[k++] = { id, 256, 32, 0 };
    for (u16 i = 0; i < 20; ++i) out[k++] = { u16(vs_pic_typist_profile0 + i), 512, 128, 0 };
    for (u16 id : { vs_typist_profiles_romaji[9], vs_typist_profiles_kana[9] }) out[k++] = { id, 512, 128, 0 };
    out[k++] = { vs_pic_typist_intro, 512, 64, 0 };
    out[k++] = { vs_pic_typist_title, 256, 64, 0 };
    out[k++] = { vs_pic_empty_card, 128, 128, 0 };
    for (u16 id : { vs_pic_grade_d, vs_pic_grade_c, vs_pic_grade_b, vs_pic_grade_fe, vs_pic_grade_a })
        out[k++] = { id, 128, 128, 0 };
    return out;
}();
} // namespace vs_picture_lists

inline constexpr picture_group_def vs_clone_group = { vs_clone_picture_group, "picvsclone.bin",
                                                      vs_picture_lists::clone_group.data(),
                                                      vs_picture_lists::clone_group.size() };
inline constexpr picture_group_def vs_typist_group = { vs_typist_picture_group, "picvstypist.bin",
                                                       vs_picture_lists::typist_group.data(),
                                                       vs_picture_lists::typist_group.size() };
