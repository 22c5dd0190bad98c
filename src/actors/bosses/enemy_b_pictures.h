// Story stage 5's pictures, its stage picture group (which story play and the VS Boss menu load
// with the stage): the two pictures of special enemy B's entrance card, its name at x 14 and
// its title at x 264, and the four parts of the title that closes its appearance, laid out as
// the stage banners are (with the second cast's row for game mode 7). Part of the project's
// picture table (picture_content.h); drawn for the data pack in tools/content/boss_card_art.h
// (the card) and tools/content/enemy_b_picture_art.h (the title).
#pragma once

#include <array>

#include "banner_pictures.h"
#include "picture_defs.h"

inline constexpr u16 enemy_b_picture_group = 504;   // stage 5's, as stage_play.cpp lists it
inline constexpr u16 enemy_b_picture_card_name = 360, enemy_b_picture_card_title = 374;
inline constexpr f32 enemy_b_card_name_x = 14.0f, enemy_b_card_title_x = 264.0f, enemy_b_card_y = 104.0f;
inline constexpr s16 enemy_b_card_width = 256, enemy_b_card_height = 64;
inline constexpr s16 enemy_b_card_name_span = s16(enemy_b_card_title_x - enemy_b_card_name_x);
inline constexpr u16 enemy_b_picture_title = 3938;         // 3938..3941
inline constexpr u16 enemy_b_picture_title_cast2 = 3532;   // 3532..3535, game mode 7

constexpr std::array<picture_def, 2 + 2 * banner_stage_parts> enemy_b_make_pictures() {
    std::array<picture_def, 2 + 2 * banner_stage_parts> out{};
    out[0] = { enemy_b_picture_card_name, enemy_b_card_width, enemy_b_card_height, 0 };
    out[1] = { enemy_b_picture_card_title, enemy_b_card_width, enemy_b_card_height, 0 };
    u32 n = 2;
    for (u16 first : { enemy_b_picture_title, enemy_b_picture_title_cast2 })
        for (u16 k = 0; k < banner_stage_parts; ++k) {
            const bool band = k == 1 || k == 2;
            out[n++] = { u16(first + k), band ? banner_band_width : banner_mark_width,
                         band ? banner_band_height : banner_mark_height, 0 };
        }
    return out;
}
inline constexpr auto enemy_b_pictures = enemy_b_make_pictures();
inline constexpr picture_group_def enemy_b_picture_group_def = { enemy_b_picture_group, "picstage5.bin", enemy_b_pictures.data(),
                                                                 u32(enemy_b_pictures.size()) };
