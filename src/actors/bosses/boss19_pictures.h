// Story stage 4's pictures, its stage picture group (which story play and the VS Boss menu load
// with the stage): the two pictures of the giant walker's entrance card, its name at x 14 and
// its title at x 224. Part of the project's picture table (picture_content.h); drawn for the
// data pack in tools/content/boss_card_art.h.
#pragma once

#include <array>

#include "picture_defs.h"

inline constexpr u16 boss19_picture_group = 503;   // stage 4's, as stage_play.cpp lists it
inline constexpr u16 boss19_picture_card_name = 359, boss19_picture_card_title = 373;
inline constexpr f32 boss19_card_name_x = 14.0f, boss19_card_title_x = 224.0f, boss19_card_y = 104.0f;
inline constexpr s16 boss19_card_width = 256, boss19_card_height = 64;
inline constexpr s16 boss19_card_name_span = s16(boss19_card_title_x - boss19_card_name_x);

inline constexpr std::array<picture_def, 2> boss19_pictures = { {
    { boss19_picture_card_name, boss19_card_width, boss19_card_height, 0 },
    { boss19_picture_card_title, boss19_card_width, boss19_card_height, 0 },
} };
inline constexpr picture_group_def boss19_picture_group_def = { boss19_picture_group, "picstage4.bin", boss19_pictures.data(),
                                                                u32(boss19_pictures.size()) };
