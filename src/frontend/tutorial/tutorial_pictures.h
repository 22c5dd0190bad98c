// The keyboard tutorial's pictures (group 548): the menu's title and lesson cards, the part
// lists, the section captions, the after-part menus, the prompts' frame, fingers and gauge, the
// results pages and ratings, and one picture per key character. Part of the project's picture
// table (picture_content.h); the data pack draws them in tools/content/tutorial_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 tutorial_picture_group = 548;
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
    { 3916, 1, 256, 64 },    // the menu's title
    { 3550, 6, 256, 32 },    // lesson 0's captions and the lesson pictures
    { 3556, 11, 256, 32 },   // lesson 0's title and its part list (selected and not)
    { 3600, 2, 256, 32 },    // back to the list
    { 3605, 1, 256, 64 },    // after lesson 3: on to free practice
    { 3629, 3, 256, 32 },    // again; lesson 1's first captions
    { 3632, 25, 256, 32 },   // lesson 1's captions, title and part list
    { 3667, 13, 64, 32 },    // ratings of a slow key
    { 3681, 2, 256, 64 },    // the results frame and the grades page
    { 3686, 12, 256, 32 },   // failed and passed notes, lesson 2's pictures and items
    { 3707, 19, 256, 32 },   // lesson 2's after-part title, lesson 3's pictures and items
    { 3750, 7, 256, 32 },    // failed, the menu's banner and the lesson descriptions
    { 3766, 9, 64, 64 },     // no finger, fingers 0..7
    { 3779, 1, 64, 64 },     // the key's frame
    { tutorial_key_picture_first, 96, 64, 64 },   // key characters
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

inline constexpr picture_group_def tutorial_picture_group_def = {
    tutorial_picture_group, "pictutor.bin", tutorial_picture_lists::all.data(), tutorial_picture_lists::all.size()
};
