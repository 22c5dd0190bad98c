// The keyboard tutorial's pictures. Group 548, loaded with a lesson: the part lists, the section
// captions, the after-part menus, the heads-up prompts, the explanations, the prompts' frame,
// fingers and gauge, the results pages and ratings, and one picture per key character. Group 489, loaded with the
// lesson menu: its title, banner, lesson cards and descriptions (its backdrop and panel are the
// system group's; its card frame, pulsing ring and arrows the mode select's, group 430; its key
// hints the mode select's texts, group 434). Part of the project's picture table (picture_content.h); the data pack draws them in tools/content/tutorial_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 tutorial_picture_group = 548;
inline constexpr u16 tutorial_menu_picture_group = 489;
// The lesson menu's pictures.
enum : u16 {
    tutorial_menu_picture_title = 3916,
    tutorial_menu_picture_banner = 3751,     // shown first, with the key hint 4227
    tutorial_menu_picture_about0 = 3752,     // 3752..3755: what each lesson teaches
    tutorial_menu_picture_closed = 3756,     // a lesson not open yet
    tutorial_menu_picture_card0 = 3928,      // 3928..3931: the carousel's lesson cards
};
// 2650..2745: characters 0x20..0x7F (ids from 2960 on are the VS Boss intro grids).
inline constexpr u16 tutorial_key_picture_first = 2650;

// The countdown gauge of a key prompt, two rows of 32: the word TIME and an empty trough, and
// below them the trough filled, of which the prompt shows as much as is left of the round.
inline constexpr u16 tutorial_picture_gauge = 3927;
inline constexpr s32 tutorial_gauge_trough_x = 96, tutorial_gauge_trough_y = 8;
inline constexpr s32 tutorial_gauge_trough_w = 152, tutorial_gauge_trough_h = 16;

namespace tutorial_picture_lists {
// {first id, count, width, height}
struct run {
    u16 first, count, width, height;
};
inline constexpr run runs[] = {
    { 3550, 6, 256, 32 },    // lesson 0's captions and the lesson pictures
    { 3556, 11, 256, 32 },   // lesson 0's title and its part list (selected and not)
    { 3567, 2, 256, 32 },    // the explanation of lesson 0's demonstration
    { 3600, 2, 256, 32 },    // back to the list
    { 3605, 1, 256, 64 },    // after lesson 3: on to free practice
    { 3629, 3, 256, 32 },    // again; lesson 1's first captions
    { 3632, 25, 256, 32 },   // lesson 1's captions, title and part list
    { 3667, 13, 64, 32 },    // ratings of a slow key
    { 3681, 2, 256, 64 },    // the results frame and the grades page
    { 3683, 1, 256, 32 },    // a review of the slowest keys
    { 3686, 12, 256, 32 },   // failed and passed notes, lesson 2's pictures and items
    { 3707, 19, 256, 32 },   // lesson 2's after-part title, lesson 3's pictures and items
    { 3750, 1, 256, 32 },    // failed
    { 3766, 9, 64, 64 },     // no finger, fingers 0..7
    { 3779, 1, 64, 64 },     // the key's frame
    { tutorial_key_picture_first, 96, 64, 64 },   // key characters
    { 3920, 1, 256, 32 },    // the heads-up prompts: look, type the lit key, Enter goes on
    { 3922, 1, 256, 32 },
    { 3924, 1, 256, 32 },
    { 3926, 1, 256, 32 },    // passed
    { tutorial_picture_gauge, 1, 256, 64 },   // the countdown gauge: its label and trough, under them its fill
};
inline constexpr auto all = [] {
    constexpr u32 total = [] {
        u32 n = 0;
        for (const run& r : runs) n += r.count;
        return n;
    }();
    std::array<picture_def, total> out{};
    u32 k = 0;
    for (const run& r : runs)
        for (u16 i = 0; i < r.count; ++i) out[k++] = { u16(r.first + i), s16(r.width), s16(r.height), 0 };
    return out;
}();
} // namespace tutorial_picture_lists

inline constexpr picture_def tutorial_menu_pictures[] = {
    { tutorial_menu_picture_title, 256, 64, 0 },
    { tutorial_menu_picture_banner, 256, 32, 0 },
    { tutorial_menu_picture_about0, 256, 32, 0 },     { tutorial_menu_picture_about0 + 1, 256, 32, 0 },
    { tutorial_menu_picture_about0 + 2, 256, 32, 0 }, { tutorial_menu_picture_about0 + 3, 256, 32, 0 },
    { tutorial_menu_picture_closed, 256, 32, 0 },
    // Name plates like the mode select's: drawn on its frame, 256 x 128 over its 212 x 208.
    { tutorial_menu_picture_card0, 256, 128, 0 },     { tutorial_menu_picture_card0 + 1, 256, 128, 0 },
    { tutorial_menu_picture_card0 + 2, 256, 128, 0 }, { tutorial_menu_picture_card0 + 3, 256, 128, 0 },
};
inline constexpr picture_group_def tutorial_menu_picture_group_def = {
    tutorial_menu_picture_group, "pictutormenu.bin", tutorial_menu_pictures,
    sizeof(tutorial_menu_pictures) / sizeof(tutorial_menu_pictures[0])
};

inline constexpr picture_group_def tutorial_picture_group_def = {
    tutorial_picture_group, "pictutor.bin", tutorial_picture_lists::all.data(), tutorial_picture_lists::all.size()
};
