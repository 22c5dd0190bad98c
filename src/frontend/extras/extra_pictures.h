// The extras screen's pictures in the three picture groups the screen loads while it shows:
// the board with its condition lines, marks, captions and two digit sets (490), the bonus pages
// (553) and the stage titles (554). Part of the project's picture table (picture_content.h);
// drawn for the data pack in tools/content/extra_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"

inline constexpr u16 extra_picture_group = 490;
inline constexpr u16 extra_bonus_picture_group = 553;
inline constexpr u16 extra_title_picture_group = 554;
enum : u16 {
    extra_pic_mark = 4020,             // an item's mark, 32 x 32
    extra_pic_board_back = 4021,       // 8 x 8, stretched 80 x 18.875 behind the board
    extra_pic_board_title = 4022,
    extra_pic_board_slots = 4023,      // the rule between the marks and the condition lines
    extra_pic_total_label = 4024,      // TOTAL, the count drawn at x 529 over its gap, of 30
    extra_pic_caption_first = 4025,    // 4025..4028: captions 0..3
    extra_pic_caption_digit0 = 4029,   // 4029..4038
    extra_pic_digit0 = 4039,           // 4039..4048: the board's numbers
    extra_pic_line_first = 4049,       // 4049..4053: the five conditions
    extra_pic_bonus_first = 4054,      // 4054..4059: the six bonus pages
    extra_pic_bonus_title = 4060,
    extra_pic_stage_title0 = 4063,     // 4063..4068: stage 1..6
};
inline constexpr u32 extra_caption_count = 4;
inline constexpr u32 extra_line_count = 5;
inline constexpr u32 extra_bonus_count = 6;
inline constexpr u32 extra_stage_title_count = 6;

// The sides the layout checks read: a digit is drawn 16 wide but its figure keeps to the first
// 12 columns, so digits 13 apart stand clear of each other.
inline constexpr u32 extra_digit_side = 16, extra_digit_ink = 12;
inline constexpr u32 extra_title_width = 256, extra_title_height = 64;

inline constexpr std::array<picture_def, 34> extra_pictures = { {
    { extra_pic_mark, 32, 32, 0 }, { extra_pic_board_back, 8, 8, 0 }, { extra_pic_board_title, 256, 32, 0 },
    { extra_pic_board_slots, 256, 128, 0 }, { extra_pic_total_label, 256, 32, 0 },
    { 4025, 256, 32, 0 }, { 4026, 256, 32, 0 }, { 4027, 256, 32, 0 }, { 4028, 256, 32, 0 },
    { 4029, 16, 16, 0 }, { 4030, 16, 16, 0 }, { 4031, 16, 16, 0 }, { 4032, 16, 16, 0 }, { 4033, 16, 16, 0 },
    { 4034, 16, 16, 0 }, { 4035, 16, 16, 0 }, { 4036, 16, 16, 0 }, { 4037, 16, 16, 0 }, { 4038, 16, 16, 0 },
    { 4039, 16, 16, 0 }, { 4040, 16, 16, 0 }, { 4041, 16, 16, 0 }, { 4042, 16, 16, 0 }, { 4043, 16, 16, 0 },
    { 4044, 16, 16, 0 }, { 4045, 16, 16, 0 }, { 4046, 16, 16, 0 }, { 4047, 16, 16, 0 }, { 4048, 16, 16, 0 },
    { 4049, 256, 16, 0 }, { 4050, 256, 16, 0 }, { 4051, 256, 16, 0 }, { 4052, 256, 16, 0 }, { 4053, 256, 16, 0 },
} };
inline constexpr std::array<picture_def, 7> extra_bonus_pictures = { {
    { 4054, 512, 128, 0 }, { 4055, 512, 128, 0 }, { 4056, 512, 128, 0 }, { 4057, 512, 128, 0 },
    { 4058, 512, 128, 0 }, { 4059, 512, 128, 0 }, { extra_pic_bonus_title, 512, 32, 0 },
} };
inline constexpr std::array<picture_def, 6> extra_title_pictures = { {
    { 4063, extra_title_width, extra_title_height, 0 }, { 4064, extra_title_width, extra_title_height, 0 },
    { 4065, extra_title_width, extra_title_height, 0 }, { 4066, extra_title_width, extra_title_height, 0 },
    { 4067, extra_title_width, extra_title_height, 0 }, { 4068, extra_title_width, extra_title_height, 0 },
} };
inline constexpr picture_group_def extra_picture_group_def = { extra_picture_group, "picextra.bin", extra_pictures.data(),
                                                               u32(extra_pictures.size()) };
inline constexpr picture_group_def extra_bonus_picture_group_def = {
    extra_bonus_picture_group, "picextrabonus.bin", extra_bonus_pictures.data(), u32(extra_bonus_pictures.size())
};
inline constexpr picture_group_def extra_title_picture_group_def = {
    extra_title_picture_group, "picextratitle.bin", extra_title_pictures.data(), u32(extra_title_pictures.size())
};
