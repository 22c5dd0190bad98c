// The mini-game mode's pictures: the hub's icons, captions and descriptions, the countdown and
// finish signs, and the timed games' HUD (group 436). Its ring frame, pulse and arrows are the
// mode select's (group 430). Part of the project's picture table (picture_content.h); the data
// pack draws them in tools/content/minigame_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 minigame_picture_group = 436;

enum : u16 {
    minigame_picture_title = 2306,
    minigame_picture_intro = 284,
    minigame_picture_intro_keys = 4227,   // the versus screens' key hint, drawn when loaded
    minigame_picture_frame = 4195,        // the mode select's
    minigame_picture_pulse = 4194,
    minigame_picture_arrow = 4212,
    minigame_picture_ready = 3385,        // the countdown and finish signs
    minigame_picture_go = 3386,
    minigame_picture_finish = 3387,
    minigame_picture_count_left = 4230,   // "left" before a count or a time
    minigame_picture_count_unit = 4231,
    minigame_picture_time_colon = 4217,
    minigame_picture_time_point = 4219,
    minigame_picture_count_digit0 = 4134, // 4134..4143 (the VS clock's digits)
    minigame_picture_time_digit0 = 4184,  // 4184..4193
    minigame_picture_score_label = 306,
    minigame_picture_score_points = 300,
    minigame_picture_score_digit0 = 307,  // 307..316
    minigame_picture_bonus = 3388,
    minigame_picture_penalty = 3390,
    minigame_picture_popup_minus = 3395,
    minigame_picture_popup_plus = 3396,
    minigame_picture_popup_seconds = 3397,
    minigame_picture_shot_marker = 3433,  // over a target a stray shot took
};

// By menu index 0..14.
inline constexpr u16 minigame_icon_pictures[15] = { 2210, 2211, 2212, 2213, 2214, 2215, 2216, 2217,
                                                    2218, 290,  291,  292,  293,  289,  2219 };
inline constexpr u16 minigame_caption_pictures[15] = { 2221, 2222, 2223, 2224, 2225, 2226, 2227, 2228,
                                                       2229, 2230, 2231, 2232, 2234, 2233, 2235 };
inline constexpr u16 minigame_description_pictures[15] = { 2200, 2201, 2202, 2203, 2204, 2205, 2206, 2207,
                                                           2208, 287,  285,  282,  281,  283,  286 };

namespace minigame_picture_lists {
inline constexpr auto all = [] {
    std::array<picture_def, 82> out{};
    u32 k = 0;
    for (u32 i = 0; i < 15; ++i) out[k++] = { minigame_icon_pictures[i], 256, 128, 0 };
    for (u32 i = 0; i < 15; ++i) out[k++] = { minigame_caption_pictures[i], 256, 32, 0 };
    for (u32 i = 0; i < 15; ++i) out[k++] = { minigame_description_pictures[i], 512, 64, 0 };
    out[k++] = { minigame_picture_title, 256, 64, 0 };
    out[k++] = { minigame_picture_intro, 512, 64, 0 };
    out[k++] = { minigame_picture_ready, 256, 64, 0 };
    out[k++] = { minigame_picture_go, 256, 64, 0 };
    out[k++] = { minigame_picture_finish, 256, 64, 0 };
    out[k++] = { minigame_picture_count_left, 64, 32, 0 };
    out[k++] = { minigame_picture_count_unit, 64, 32, 0 };
    out[k++] = { minigame_picture_time_colon, 16, 32, 0 };
    out[k++] = { minigame_picture_time_point, 16, 32, 0 };
    for (u16 d = 0; d < 10; ++d) out[k++] = { u16(minigame_picture_time_digit0 + d), 32, 32, 0 };
    out[k++] = { minigame_picture_score_label, 64, 32, 0 };
    out[k++] = { minigame_picture_score_points, 64, 32, 0 };
    out[k++] = { minigame_picture_penalty, 32, 32, 0 };
    for (u16 d = 0; d < 10; ++d) out[k++] = { u16(minigame_picture_score_digit0 + d), 16, 32, 0 };
    out[k++] = { minigame_picture_bonus, 32, 32, 0 };
    out[k++] = { minigame_picture_popup_minus, 16, 32, 0 };
    out[k++] = { minigame_picture_popup_plus, 16, 32, 0 };
    out[k++] = { minigame_picture_popup_seconds, 64, 32, 0 };
    out[k++] = { minigame_picture_shot_marker, 32, 32, 0 };
    return out;
}();
} // namespace minigame_picture_lists

inline constexpr picture_group_def minigame_picture_group_def = {
    minigame_picture_group, "picminigame.bin", minigame_picture_lists::all.data(), minigame_picture_lists::all.size()
};
