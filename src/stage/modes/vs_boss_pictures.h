// The VS Boss screens' pictures and models: the chapter select's cards, names, hints and title
// (group 363; its frame, pulse and arrows are the mode select's, group 430, and its backdrop the
// system group's), the result screen's titles, labels and column headers (group 485), the
// fight's intro grid (group 417 + stage) and its clock (group 417, stage 0's). Part of the project's picture table (picture_content.h); the
// data pack draws them in tools/content/vs_boss_picture_art.h.
#pragma once

#include <array>
#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

enum : u16 {
    vs_picture_backdrop_first = 4164,      // 4164..4183: the menus' backdrop (system group)
    vs_picture_card_frame = 4195,          // the mode select's frame
    vs_picture_pulse = 4194,               // the mode select's highlight ring
    vs_picture_arrow = 4212,
    vs_picture_card_first = 323,           // 323..333: the chapters' cards, 256 x 128 (the left 192 shown)
    vs_picture_name_first = 334,           // 334..345, then 348 and 349: the chapters' names, 256 x 32
    vs_picture_hint_levels = 4222,         // Up and Down choose the level
    vs_picture_hint_two_keyboards = 4223,
    vs_picture_hint_ending = 4224,
    vs_picture_help = 4226,                // Left and Right choose, Enter starts, Esc leaves (group 434)
    vs_picture_title = 4233,
    vs_picture_level_first = 4236,         // 4236..4240: LEVEL 1..5, the chosen level under its card
    vs_picture_result_label_first = 4080,  // 4080 time, 4081 rank, 4082 speed
    vs_picture_result_typing = 819,        // "type your name" prompt
    vs_picture_page_button_first = 810,    // 810..812: the character pages F1..F3; + 3 highlighted (821 is
                                           // the course intro's frame round its pictures)
    vs_picture_result_enter_hint = 826,    // the key that goes on while the result waits for it
    vs_picture_intro_first = 2960,         // 20 tiles of 128 x 128 per stage, 20 x stage on
    vs_picture_intro_tiles = 20,
    vs_picture_clock_digit0 = 4134,        // 4134..4143
    vs_picture_clock_colon = 1886,
    vs_picture_clock_point = 1894,
};

inline constexpr u16 vs_card_pictures[14] = { 323, 324, 324, 325, 325, 326, 326, 327, 328, 329, 330, 331, 332, 333 };
inline constexpr u16 vs_name_pictures[14] = { 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345, 348, 349 };

// Titles of the result screen by chapter 0..12 (chapter 13 takes chapter 12's). Chapters 1, 8
// and 9 use 3165..3167: the ids next to them belong to the ranking screens' group.
inline constexpr u16 vs_result_titles[13] = { 3163, 3165, 3162, 3180, 3181, 3178, 3179, 3164, 3166, 3167, 3174, 3177, 3176 };

// The result's column headers by chapter (vs_result.cpp): the chapter's boss, drawn mirrored for
// the second chapter of a boss that has two.
inline constexpr u16 vs_result_headers[10] = { 3107, 3108, 3110, 3111, 3112, 3113, 3114, 3115, 3116, 3117 };

inline constexpr u32 vs_menu_picture_groups[] = { 363, 430, 434 };
inline constexpr u16 vs_menu_picture_group = 363;
inline constexpr u16 vs_result_picture_group = 485;
inline constexpr u16 vs_intro_picture_group_first = 417;   // + stage
inline constexpr u32 vs_intro_stages = 6;

namespace vs_picture_lists {
inline constexpr auto menu = [] {
    std::array<picture_def, 11 + 14 + 5 + 4> out{};
    u32 k = 0;
    for (u16 id = 323; id <= 333; ++id) out[k++] = { id, 256, 128, 0 };
    // Drawn centred at y 100, on the cards' frame (top at 90): the name is in the picture's lower
    // half, inside the frame under its top line.
    for (u16 id : vs_name_pictures) out[k++] = { id, 256, 64, 0 };
    out[k++] = { vs_picture_hint_levels, 256, 64, 0 };   // the hints' text sits under the help line
    out[k++] = { vs_picture_hint_two_keyboards, 512, 64, 0 };
    out[k++] = { vs_picture_hint_ending, 512, 64, 0 };
    out[k++] = { vs_picture_title, 256, 64, 0 };
    for (u16 i = 0; i < 5; ++i) out[k++] = { u16(vs_picture_level_first + i), 256, 32, 0 };
    return out;
}();
inline constexpr auto result = [] {
    std::array<picture_def, 13 + 10 + 3 + 1 + 6 + 1> out{};
    u32 k = 0;
    for (u16 id : vs_result_titles) out[k++] = { id, 256, 64, 0 };
    for (u16 id : vs_result_headers) out[k++] = { id, 128, 64, 0 };
    for (u16 id = 4080; id <= 4082; ++id) out[k++] = { id, 128, 32, 0 };
    out[k++] = { vs_picture_result_typing, 512, 32, 0 };
    for (u16 i = 0; i < 6; ++i) out[k++] = { u16(vs_picture_page_button_first + i), 128, 32, 0 };
    out[k++] = { vs_picture_result_enter_hint, 256, 32, 0 };
    return out;
}();
// A stage's intro grid; stage 0's group also keeps the clock, which every stage's fight asks for.
template <u32 stage>
inline constexpr auto intro = [] {
    std::array<picture_def, vs_picture_intro_tiles + (stage == 0 ? 12 : 0)> out{};
    u32 k = 0;
    for (u16 i = 0; i < vs_picture_intro_tiles; ++i)
        out[k++] = { u16(vs_picture_intro_first + vs_picture_intro_tiles * stage + i), 128, 128, 0 };
    if constexpr (stage == 0) {
        for (u16 d = 0; d < 10; ++d) out[k++] = { u16(vs_picture_clock_digit0 + d), 32, 32, 0 };
        out[k++] = { vs_picture_clock_colon, 32, 32, 0 };
        out[k++] = { vs_picture_clock_point, 32, 32, 0 };
    }
    return out;
}();
} // namespace vs_picture_lists

inline constexpr picture_group_def vs_menu_group = { vs_menu_picture_group, "picvsmenu.bin", vs_picture_lists::menu.data(),
                                                     vs_picture_lists::menu.size() };
inline constexpr picture_group_def vs_result_group = { vs_result_picture_group, "picvsresult.bin",
                                                       vs_picture_lists::result.data(), vs_picture_lists::result.size() };
template <u32 stage>
inline constexpr picture_group_def vs_intro_group_of(const char* name) {
    return { u16(vs_intro_picture_group_first + stage), name, vs_picture_lists::intro<stage>.data(),
             vs_picture_lists::intro<stage>.size() };
}
inline constexpr picture_group_def vs_intro_groups[vs_intro_stages] = {
    vs_intro_group_of<0>("picvsintro0.bin"), vs_intro_group_of<1>("picvsintro1.bin"), vs_intro_group_of<2>("picvsintro2.bin"),
    vs_intro_group_of<3>("picvsintro3.bin"), vs_intro_group_of<4>("picvsintro4.bin"), vs_intro_group_of<5>("picvsintro5.bin"),
};
