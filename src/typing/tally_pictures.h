// The stage-clear tally's pictures.
// Part of the project's picture table (picture_content.h); the data pack draws these in
// tools/content/tally_picture_art.h.
#pragma once

#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

enum : u16 {
    picture_tally_heading_stage = 2900,    // headings, 128 x 32
    picture_tally_heading_result = 2901,
    picture_tally_heading_lesson = 2902,
    picture_tally_label_base = 2903,       // row labels, 128 x 16
    picture_tally_label_rescue = 2904,
    picture_tally_label_bonus = 2905,
    picture_tally_label_accuracy = 2906,
    picture_tally_label_grade_e = 2907,    // 2907..2912: grades E, D, C, B, A, S
    picture_tally_label_total = 2913,      // 128 x 32 (Japanese from the font), like the next two
    picture_tally_label_top = 2914,        // before the percentile
    picture_tally_label_deviation = 2915,
    picture_tally_digit0 = 2916,           // 2916..2925: digits 0..9, 16 x 16
    picture_tally_percent = 2926,
    picture_tally_point = 2927,            // the deviation's decimal point
    picture_tally_label_words = 2928,      // 128 x 16: the words graded, under the grade rows
    picture_tally_key_hint = 2929,         // 128 x 16: the key a waiting tally goes on with
    picture_tally_mark = 2940,             // one of the marks the reveal steps show, 16 x 16
    picture_tally_extra_life = 2941,       // 64 x 16
    picture_tally_win_mark0 = 2942,        // a result mark of value 0, then of value 1; 128 x 16
    picture_tally_win_mark1 = 2943,
    picture_tally_player1 = 2944,          // column tags of the two-player layout, 32 x 16
    picture_tally_player2 = 2945,
};
constexpr u32 tally_digit_width = 16;

inline constexpr picture_def picture_tally_pictures[] = {
    { picture_tally_heading_stage, 128, 32, 0 },
    { picture_tally_heading_result, 128, 32, 0 },
    { picture_tally_heading_lesson, 128, 32, 0 },
    { picture_tally_label_base, 128, 16, 0 },
    { picture_tally_label_rescue, 128, 16, 0 },
    { picture_tally_label_bonus, 128, 16, 0 },
    { picture_tally_label_accuracy, 128, 16, 0 },
    { 2907, 128, 16, 0 }, { 2908, 128, 16, 0 }, { 2909, 128, 16, 0 },
    { 2910, 128, 16, 0 }, { 2911, 128, 16, 0 }, { 2912, 128, 16, 0 },
    { picture_tally_label_total, 128, 32, 0 },
    { picture_tally_label_top, 64, 32, 0 },
    { picture_tally_label_deviation, 128, 32, 0 },
    { 2916, 16, 16, 0 }, { 2917, 16, 16, 0 }, { 2918, 16, 16, 0 }, { 2919, 16, 16, 0 }, { 2920, 16, 16, 0 },
    { 2921, 16, 16, 0 }, { 2922, 16, 16, 0 }, { 2923, 16, 16, 0 }, { 2924, 16, 16, 0 }, { 2925, 16, 16, 0 },
    { picture_tally_percent, 16, 16, 0 },
    { picture_tally_point, 16, 16, 0 },
    { picture_tally_label_words, 128, 16, 0 },
    { picture_tally_key_hint, 128, 16, 0 },
    { picture_tally_mark, 16, 16, 0 },
    { picture_tally_extra_life, 64, 16, 0 },
    { picture_tally_win_mark0, 128, 16, 0 },
    { picture_tally_win_mark1, 128, 16, 0 },
    { picture_tally_player1, 32, 16, 0 },
    { picture_tally_player2, 32, 16, 0 },
};
inline constexpr picture_group_def picture_tally_group = { 444, "pictally.bin", picture_tally_pictures, std::size(picture_tally_pictures) };
