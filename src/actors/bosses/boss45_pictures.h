// Boss type 0x45's pictures, story stage 2's picture group (loaded with the stage): the four
// parts of the band the chain lays across the screen as it comes (drawn 128 pixels apart),
// the second cast's band for game mode 7 and the two pictures of the trio's title card. Part
// of the project's picture table (picture_content.h); drawn for the data pack in
// tools/content/boss45_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"

inline constexpr u16 boss45_picture_group = 501;
inline constexpr u16 boss45_picture_band = 4109;         // the chain's band, four parts
inline constexpr u16 boss45_picture_band_cast2 = 3544;   // game mode 7's
inline constexpr u32 boss45_band_parts = 4;
// The title card's two pictures, side by side under its models.
inline constexpr u16 boss45_picture_title_name = 358, boss45_picture_title_word = 372;
inline constexpr s16 boss45_title_width = 128, boss45_title_height = 32;
inline constexpr s16 boss45_band_width = 128, boss45_band_height = 32;   // each part

inline constexpr std::array<picture_def, 2 * boss45_band_parts + 2> boss45_pictures = { {
    { u16(boss45_picture_band + 0), boss45_band_width, boss45_band_height, 0 },
    { u16(boss45_picture_band + 1), boss45_band_width, boss45_band_height, 0 },
    { u16(boss45_picture_band + 2), boss45_band_width, boss45_band_height, 0 },
    { u16(boss45_picture_band + 3), boss45_band_width, boss45_band_height, 0 },
    { u16(boss45_picture_band_cast2 + 0), boss45_band_width, boss45_band_height, 0 },
    { u16(boss45_picture_band_cast2 + 1), boss45_band_width, boss45_band_height, 0 },
    { u16(boss45_picture_band_cast2 + 2), boss45_band_width, boss45_band_height, 0 },
    { u16(boss45_picture_band_cast2 + 3), boss45_band_width, boss45_band_height, 0 },
    { boss45_picture_title_name, boss45_title_width, boss45_title_height, 0 },
    { boss45_picture_title_word, boss45_title_width, boss45_title_height, 0 },
} };
inline constexpr picture_group_def boss45_picture_group_def = { boss45_picture_group, "picstage2.bin", boss45_pictures.data(),
                                                                u32(boss45_pictures.size()) };
