// The caption banner's plate (word_panels.h draws it centred at (320, 360) under the banner's
// caption row), in a group of its own: every fight that slides a caption banner in asks for this
// group (the orb boss's bonus letters, boss type 0x45's trio), so the plate shows whichever stage
// the banner comes in. Part of the project's picture table (picture_content.h); drawn for the
// data pack in tools/content/caption_banner_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"

inline constexpr u16 caption_banner_picture_group = 450;
inline constexpr u16 caption_banner_plate = 2817;
inline constexpr s16 caption_banner_plate_width = 256, caption_banner_plate_height = 64;
// The plate's rails and caps, in the middle of the picture: as wide as a caption of seven
// characters. The lives rows stand at the plate's height (the HUD's default lowering is
// negative), and a plate across the screen ran through their icons; five lives reach 204 pixels
// in from either side, clear of these 192.
inline constexpr s16 caption_banner_plate_shown = 192;
inline constexpr std::array<picture_def, 1> caption_banner_pictures = { {
    { caption_banner_plate, caption_banner_plate_width, caption_banner_plate_height, 0 },
} };
inline constexpr picture_group_def caption_banner_picture_group_def = {
    caption_banner_picture_group, "piccbanner.bin", caption_banner_pictures.data(), u32(caption_banner_pictures.size()) };
