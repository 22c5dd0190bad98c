// The pictures of the stage missions: the banner's letters and the captions under them, the
// wave's result, its time limit and its counter of enemies still to beat. Part of the project's
// picture table (picture_content.h); the data pack draws them in
// tools/content/mission_picture_art.h.
//
// They form group 439, one of the groups the model bank loads at its start and that an unload
// leaves in place (picture_groups.h: resident): a mission can start at any moment of a stage,
// so neither the banner nor the wave waits for a load, and the wave's unload of 439 at its end
// (which the lessons' message panel shares) takes nothing away.
#pragma once

#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 picture_mission_group_number = 439;

// The banner's letter pictures, in the order the banner table names them (M, I, N, O, S of
// "MISSION"), 64 x 64, each letter centred.
enum : u16 {
    picture_mission_letter_i = 3987,
    picture_mission_letter_m = 3988,
    picture_mission_letter_n = 3989,
    picture_mission_letter_o = 3990,
    picture_mission_letter_s = 3991,
};
inline constexpr u32 mission_letter_count = 7;
inline constexpr u32 mission_letter_pictures[5] = { 3988, 3987, 3991, 3990, 3989 };
inline constexpr u32 mission_letter_of[mission_letter_count] = { 0, 1, 2, 2, 1, 3, 4 };   // row of the pictures above
inline constexpr f32 mission_letter_x[mission_letter_count] = { 209, 251, 283, 320, 350, 388, 434 };

// The caption pairs, one per picture set: the first picture (left half, 256 x 64, drawn at x
// 192) and that id + 1 (right half, at x 448). Set 4's says "take no hit".
inline constexpr u32 mission_set_count = 7;
inline constexpr u32 mission_set_pictures[mission_set_count] = { 3330, 3332, 3999, 4018, 3336, 3338, 4016 };
// The wave counter the banner shows by set.
inline constexpr s32 mission_set_counter[mission_set_count] = { 10, 10, 8, 0, 8, 0, 3 };

enum : u16 {
    picture_wave_won = 3456,        // 256 x 64: the result band in the picture's lower half
    picture_wave_lost = 3457,
    picture_wave_timer_digit0 = 3375,    // 3375..3384: the time limit's seconds, 32 x 64
    picture_wave_counter_label = 4001,   // 256 x 64: "のこり .. 体" round the counter's digits
    picture_wave_counter_digit0 = 4002,  // 4002..4011: the counter's digits, 16 x 32
};

inline constexpr picture_def picture_mission_pictures[] = {
    { 3987, 64, 64, 0 }, { 3988, 64, 64, 0 }, { 3989, 64, 64, 0 }, { 3990, 64, 64, 0 }, { 3991, 64, 64, 0 },
    { 3330, 256, 64, 0 }, { 3331, 256, 64, 0 }, { 3332, 256, 64, 0 }, { 3333, 256, 64, 0 },
    { 3999, 256, 64, 0 }, { 4000, 256, 64, 0 }, { 4018, 256, 64, 0 }, { 4019, 256, 64, 0 },
    { 3336, 256, 64, 0 }, { 3337, 256, 64, 0 }, { 3338, 256, 64, 0 }, { 3339, 256, 64, 0 },
    { 4016, 256, 64, 0 }, { 4017, 256, 64, 0 },
    { 3456, 256, 64, 0 }, { 3457, 256, 64, 0 },
    { 3375, 32, 64, 0 }, { 3376, 32, 64, 0 }, { 3377, 32, 64, 0 }, { 3378, 32, 64, 0 }, { 3379, 32, 64, 0 },
    { 3380, 32, 64, 0 }, { 3381, 32, 64, 0 }, { 3382, 32, 64, 0 }, { 3383, 32, 64, 0 }, { 3384, 32, 64, 0 },
    { 4001, 256, 64, 0 },
    { 4002, 16, 32, 0 }, { 4003, 16, 32, 0 }, { 4004, 16, 32, 0 }, { 4005, 16, 32, 0 }, { 4006, 16, 32, 0 },
    { 4007, 16, 32, 0 }, { 4008, 16, 32, 0 }, { 4009, 16, 32, 0 }, { 4010, 16, 32, 0 }, { 4011, 16, 32, 0 },
};
inline constexpr picture_group_def picture_mission_group = { picture_mission_group_number, "picmission.bin",
                                                             picture_mission_pictures, std::size(picture_mission_pictures) };
