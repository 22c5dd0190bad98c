// The three-course mode's pictures (group 469): the carousel's course tiles, its title and the
// courses' descriptions, the intro's panels and frames, the sign shown while the stage clears
// and the result screen's labels and grade stamps. Part of the project's picture table (picture_content.h); the data
// pack draws them in tools/content/course_picture_art.h. The countdown, the digits and the HUD
// labels are the mini games' (group 436). The group also holds the speed figure's digits, which
// only course 0 shows over its words (speed_figure_pictures.h).
#pragma once

#include <array>

#include "picture_defs.h"
#include "speed_figure_pictures.h"
#include "wq_types.h"

inline constexpr u16 course_picture_group = 469;

enum : u16 {
    course_picture_title = 2103,
    course_picture_intro_hint = 2075,
    course_picture_clear = 2086,
    course_picture_misses = 2082,
    course_picture_result = 2087,
    course_picture_name_frame = 858,     // the intro's frame round the course's tile,
    course_picture_limits_frame = 791,   // round its grade limits
    course_picture_intro_frame = 821,    // and round its three pictures
};
// By course 0..2.
inline constexpr u16 course_name_pictures[3] = { 2077, 2076, 2078 };
inline constexpr u16 course_description_pictures[3] = { 2084, 2083, 2085 };
// The intro's three pictures of each course, top to bottom: what to type, the course's own rule,
// and its time and what it is ranked by.
inline constexpr u32 course_intro_picture_count = 3;
inline constexpr u16 course_intro_pictures[3][course_intro_picture_count] = {
    { 2102, 2098, 2080 }, { 2101, 2097, 2079 }, { 2104, 2099, 2081 } };
// The result page's course picture and header are the rankings' (group 359).
inline constexpr u16 course_result_pictures[3] = { 2095, 2094, 2096 };
inline constexpr u16 course_result_headers[3] = { 2092, 2091, 2093 };
// The result's grade stamps by grade 0..4, the letters the ranking page shows (S, A, B, C, D).
inline constexpr u16 course_stamp_pictures[5] = { 2060, 2061, 2062, 2063, 2064 };
inline constexpr s16 course_stamp_side = 64;

namespace course_picture_lists {
inline constexpr auto all = [] {
    std::array<picture_def, 28 + speed_figure_count> out{};
    u32 k = 0;
    for (u16 id : course_name_pictures) out[k++] = { id, 256, 128, 0 };
    for (u16 id : course_description_pictures) out[k++] = { id, 512, 64, 0 };
    for (const auto& course : course_intro_pictures)
        for (u16 id : course) out[k++] = { id, 512, 64, 0 };
    for (u16 id : course_stamp_pictures) out[k++] = { id, course_stamp_side, course_stamp_side, 0 };
    out[k++] = { course_picture_title, 256, 64, 0 };
    out[k++] = { course_picture_intro_hint, 512, 64, 0 };
    out[k++] = { course_picture_clear, 256, 64, 0 };
    out[k++] = { course_picture_misses, 128, 32, 0 };
    out[k++] = { course_picture_result, 256, 64, 0 };
    out[k++] = { course_picture_name_frame, 256, 128, 0 };
    out[k++] = { course_picture_limits_frame, 256, 128, 0 };
    out[k++] = { course_picture_intro_frame, 512, 256, 0 };
    for (u32 i = 0; i < speed_figure_count; ++i) out[k++] = { u16(speed_figure_first + i), speed_figure_width, speed_figure_height, 0 };
    return out;
}();
} // namespace course_picture_lists

inline constexpr picture_group_def course_picture_group_def = {
    course_picture_group, "piccourse.bin", course_picture_lists::all.data(), course_picture_lists::all.size()
};
