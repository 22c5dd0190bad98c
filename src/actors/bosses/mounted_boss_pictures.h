// The mounted boss's pictures, a group of their own that its area loads with the boss: the
// caption banner of its first attack run (four parts, as the stage banners are cut, with the
// second cast's row for game mode 7), the warning that opens each run and the countdown's
// three numbers (3359 shows first). Its entrance banner is 3348, a stage banner of the group
// every story stage loads. Part of the project's picture table (picture_content.h); drawn for
// the data pack in tools/content/mounted_boss_picture_art.h (the entrance card in
// tools/content/boss_card_art.h).
#pragma once

#include <array>

#include "banner_pictures.h"
#include "picture_defs.h"

inline constexpr u16 mounted_boss_picture_group = 506;
inline constexpr u16 mounted_boss_picture_entrance = 3348;      // in the banner group
inline constexpr u16 mounted_boss_picture_run_caption = 3352;   // 3352..3355
inline constexpr u16 mounted_boss_picture_run_caption_cast2 = 3516;   // 3516..3519, game mode 7
inline constexpr u16 mounted_boss_picture_warning = 3356;
inline constexpr u16 mounted_boss_picture_count_one = 3357;     // 3357, 3358, 3359: 1, 2, 3
inline constexpr s16 mounted_boss_warning_width = 256, mounted_boss_warning_height = 64;
inline constexpr s16 mounted_boss_count_width = 64, mounted_boss_count_height = 128;
inline constexpr u16 mounted_boss_picture_card_name = 356, mounted_boss_picture_card_title = 370;
inline constexpr s16 mounted_boss_card_name_width = 256, mounted_boss_card_title_width = 128;
inline constexpr s16 mounted_boss_card_height = 64;
inline constexpr s16 mounted_boss_card_name_span = 526 - 310;   // shown before the title starts

constexpr std::array<picture_def, 2 * banner_stage_parts + 6> mounted_boss_make_pictures() {
    std::array<picture_def, 2 * banner_stage_parts + 6> out{};
    u32 n = 0;
    for (u16 first : { mounted_boss_picture_run_caption, mounted_boss_picture_run_caption_cast2 })
        for (u16 k = 0; k < banner_stage_parts; ++k) {
            const bool band = k == 1 || k == 2;
            out[n++] = { u16(first + k), band ? banner_band_width : banner_mark_width,
                         band ? banner_band_height : banner_mark_height, 0 };
        }
    out[n++] = { mounted_boss_picture_warning, mounted_boss_warning_width, mounted_boss_warning_height, 0 };
    for (u16 k = 0; k < 3; ++k)
        out[n++] = { u16(mounted_boss_picture_count_one + k), mounted_boss_count_width, mounted_boss_count_height, 0 };
    out[n++] = { mounted_boss_picture_card_name, mounted_boss_card_name_width, mounted_boss_card_height, 0 };
    out[n++] = { mounted_boss_picture_card_title, mounted_boss_card_title_width, mounted_boss_card_height, 0 };
    return out;
}
inline constexpr auto mounted_boss_pictures = mounted_boss_make_pictures();
inline constexpr picture_group_def mounted_boss_picture_group_def = {
    mounted_boss_picture_group, "picmount.bin", mounted_boss_pictures.data(), u32(mounted_boss_pictures.size()) };
