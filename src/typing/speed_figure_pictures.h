// The speed figure's digits (hud_draw_speed_number): ten digits in each of four inks, the
// picture of digit d in an ink being the ink's picture + 4 x d, so that the forty pictures
// 3942..3981 interleave. Speeds of 100 and more blink between the fast and the blink ink, 80 to
// 99 show in the good ink, lower speeds in the plain one. Only the first course of the
// three-course mode shows the figure, so its pictures belong to the course mode's group
// (course_pictures.h), which the data pack draws in tools/content/course_picture_art.h.
#pragma once

#include "wq_types.h"

enum : u16 {
    speed_figure_ink_fast = 3942,
    speed_figure_ink_good = 3943,
    speed_figure_ink_plain = 3944,
    speed_figure_ink_blink = 3945,
};
inline constexpr u16 speed_figure_first = speed_figure_ink_fast;
inline constexpr u32 speed_figure_inks = 4;
inline constexpr u32 speed_figure_count = 10 * speed_figure_inks;
inline constexpr u16 speed_figure_width = 16, speed_figure_height = 32;
