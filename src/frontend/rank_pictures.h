// The ranking screens' common pictures (group 481, loaded with every ranking screen and the
// post-game panels): the players' column headers and their backing, the ranking sheet whose
// cells the ranking layouts cut (rank_sheets.h), the history graph's points and line, and
// the ranking menu's letters. Part of the project's picture table (picture_content.h); the
// data pack draws them in tools/content/rank_picture_art.h.
#pragma once

#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

enum : u16 {
    picture_rank_header0 = 105,             // 105, 106: the players' column headers
    picture_rank_header_beginner0 = 2023,   // 2023, 2024: the Beginner table's
    picture_rank_header_backing = 4076,
    picture_rank_panel_labels = 4077,       // 512 x 512: what each figure of a player's result panel is
    picture_rank_line = 1368,               // 8 x 8 white, stretched to a segment and tinted
    picture_rank_point_few = 1371,          // a history point while the record has fewer than 9 plays
    picture_rank_point_many = 1372,
    picture_rank_sheet = 3807,              // 256 x 512: the ranking font, digits and marks
    picture_rank_capital0 = 3781,           // 3781..3806: the menu's A..Z, 16 x 16
    picture_rank_small0 = 2617,             // 2617..2642: the menu's a..z
};

inline constexpr u16 picture_rank_group_number = 481;

inline constexpr picture_def picture_rank_pictures[] = {
    { 105, 128, 64, 0 },  { 106, 128, 64, 0 },  { 2023, 128, 64, 0 }, { 2024, 128, 64, 0 },
    { 4076, 128, 128, 0 }, { 4077, 512, 512, 0 }, { 1368, 8, 8, 0 },    { 1371, 16, 16, 0 },  { 1372, 16, 16, 0 },
    { 3807, 256, 512, 0 },
    { 3781, 16, 16, 0 }, { 3782, 16, 16, 0 }, { 3783, 16, 16, 0 }, { 3784, 16, 16, 0 }, { 3785, 16, 16, 0 },
    { 3786, 16, 16, 0 }, { 3787, 16, 16, 0 }, { 3788, 16, 16, 0 }, { 3789, 16, 16, 0 }, { 3790, 16, 16, 0 },
    { 3791, 16, 16, 0 }, { 3792, 16, 16, 0 }, { 3793, 16, 16, 0 }, { 3794, 16, 16, 0 }, { 3795, 16, 16, 0 },
    { 3796, 16, 16, 0 }, { 3797, 16, 16, 0 }, { 3798, 16, 16, 0 }, { 3799, 16, 16, 0 }, { 3800, 16, 16, 0 },
    { 3801, 16, 16, 0 }, { 3802, 16, 16, 0 }, { 3803, 16, 16, 0 }, { 3804, 16, 16, 0 }, { 3805, 16, 16, 0 },
    { 3806, 16, 16, 0 },
    { 2617, 16, 16, 0 }, { 2618, 16, 16, 0 }, { 2619, 16, 16, 0 }, { 2620, 16, 16, 0 }, { 2621, 16, 16, 0 },
    { 2622, 16, 16, 0 }, { 2623, 16, 16, 0 }, { 2624, 16, 16, 0 }, { 2625, 16, 16, 0 }, { 2626, 16, 16, 0 },
    { 2627, 16, 16, 0 }, { 2628, 16, 16, 0 }, { 2629, 16, 16, 0 }, { 2630, 16, 16, 0 }, { 2631, 16, 16, 0 },
    { 2632, 16, 16, 0 }, { 2633, 16, 16, 0 }, { 2634, 16, 16, 0 }, { 2635, 16, 16, 0 }, { 2636, 16, 16, 0 },
    { 2637, 16, 16, 0 }, { 2638, 16, 16, 0 }, { 2639, 16, 16, 0 }, { 2640, 16, 16, 0 }, { 2641, 16, 16, 0 },
    { 2642, 16, 16, 0 },
};
inline constexpr picture_group_def picture_rank_group = { picture_rank_group_number, "picrank.bin", picture_rank_pictures,
                                                          std::size(picture_rank_pictures) };
