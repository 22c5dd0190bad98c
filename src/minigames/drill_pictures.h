// The drill mode's pictures (group 429): the ring's icons by drill id, the captions of the ring's
// families, the menu's title, the intro's hint and goal labels, the after-play sign and the
// result screen's labels. Part of the project's picture table (picture_content.h); the data
// pack draws them in tools/content/drill_picture_art.h. The countdown, the digits and the HUD
// labels are the mini games' (group 436).
#pragma once

#include <array>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 drill_picture_group = 429;

enum : u16 {
    drill_picture_title = 4234,
    drill_picture_finish = 3431,
    drill_picture_caption0 = 784,      // 784..789
    drill_picture_intro_hint = 4241,
    drill_picture_result = 4242,
    drill_picture_grade = 4243,
    drill_picture_rank = 4244,
    drill_picture_question = 4245,
    drill_picture_answer_practice = 4246,
    drill_picture_answer_menu = 4250,
    drill_picture_not_ranked = 4251,
    drill_picture_name_hint = 4252,
    drill_picture_label_time = 4253,   // the result's top row: what its figures are
    drill_picture_label_count = 4254,
    drill_picture_label_accuracy = 4255,
    drill_picture_key_hint = 4256,     // the result's key, in the name hint's place
    drill_picture_goal_none = 820,     // a goal row without a value
};
// The intro's goal rows: the unit of a value by the row's unit 0..2, how it reads by kind 0..2.
inline constexpr u16 drill_goal_unit_pictures[3] = { 841, 839, 832 };
inline constexpr u16 drill_goal_kind_pictures[3] = { 836, 834, 835 };
inline constexpr u32 drill_caption_count = 6;

// By drill id 0..13 (the rankings entry last).
inline constexpr u16 drill_icon_pictures[14] = { 4204, 4205, 4206, 4201, 4202, 4203, 4196,
                                                 4197, 4198, 4208, 4209, 4210, 4207, 4200 };

namespace drill_picture_lists {
inline constexpr auto all = [] {
    std::array<picture_def, 14 + drill_caption_count + 15 + 7> out{};
    u32 k = 0;
    for (u16 id : drill_icon_pictures) out[k++] = { id, 256, 128, 0 };
    for (u16 i = 0; i < drill_caption_count; ++i) out[k++] = { u16(drill_picture_caption0 + i), 256, 32, 0 };
    out[k++] = { drill_picture_title, 256, 64, 0 };
    out[k++] = { drill_picture_finish, 256, 64, 0 };
    out[k++] = { drill_picture_intro_hint, 512, 64, 0 };
    out[k++] = { drill_picture_result, 256, 64, 0 };
    out[k++] = { drill_picture_grade, 128, 32, 0 };
    out[k++] = { drill_picture_rank, 128, 32, 0 };
    out[k++] = { drill_picture_question, 512, 64, 0 };
    out[k++] = { drill_picture_answer_practice, 256, 32, 0 };
    out[k++] = { drill_picture_answer_menu, 256, 32, 0 };
    out[k++] = { drill_picture_not_ranked, 256, 32, 0 };
    out[k++] = { drill_picture_name_hint, 512, 32, 0 };
    out[k++] = { drill_picture_label_time, 128, 16, 0 };
    out[k++] = { drill_picture_label_count, 128, 16, 0 };
    out[k++] = { drill_picture_label_accuracy, 128, 16, 0 };
    out[k++] = { drill_picture_key_hint, 512, 32, 0 };
    out[k++] = { drill_picture_goal_none, 64, 16, 0 };
    for (u16 id : drill_goal_unit_pictures) out[k++] = { id, 32, 16, 0 };
    for (u16 id : drill_goal_kind_pictures) out[k++] = { id, 64, 16, 0 };
    return out;
}();
} // namespace drill_picture_lists

inline constexpr picture_group_def drill_picture_group_def = {
    drill_picture_group, "picdrill.bin", drill_picture_lists::all.data(), drill_picture_lists::all.size()
};
