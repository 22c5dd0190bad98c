// Story stage 3's pictures, its stage picture group (which story play loads with the stage):
// the two halves of the orb boss's name that the cut-scene of its introduction fades in; and
// the group the bonus letters request when they come, which holds the plate the letters'
// caption banner slides in over. Part of the project's picture table (picture_content.h);
// drawn for the data pack in tools/content/orb_boss_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"

inline constexpr u16 orb_boss_picture_group = 502;   // stage 3's, as stage_play.cpp lists it
inline constexpr u16 orb_boss_picture_name_left = 361, orb_boss_picture_name_right = 375;
inline constexpr s16 orb_boss_name_width = 256, orb_boss_name_height = 64;   // each half

inline constexpr std::array<picture_def, 2> orb_boss_pictures = { {
    { orb_boss_picture_name_left, orb_boss_name_width, orb_boss_name_height, 0 },
    { orb_boss_picture_name_right, orb_boss_name_width, orb_boss_name_height, 0 },
} };
inline constexpr picture_group_def orb_boss_picture_group_def = { orb_boss_picture_group, "picorbb.bin", orb_boss_pictures.data(),
                                                                  u32(orb_boss_pictures.size()) };

// The letters' group: the caption banner's plate (word_panels.h draws it centred at (320, 360)
// under the banner's caption row). Its middle is clear, so the caption reads whatever the draw
// order of the glyphs and the plate.
inline constexpr u16 orb_boss_letter_picture_group = 450;
inline constexpr u16 orb_boss_picture_banner_plate = 2817;
inline constexpr s16 orb_boss_banner_plate_width = 512, orb_boss_banner_plate_height = 64;
inline constexpr std::array<picture_def, 1> orb_boss_letter_pictures = { {
    { orb_boss_picture_banner_plate, orb_boss_banner_plate_width, orb_boss_banner_plate_height, 0 },
} };
inline constexpr picture_group_def orb_boss_letter_picture_group_def = {
    orb_boss_letter_picture_group, "picorbl.bin", orb_boss_letter_pictures.data(), u32(orb_boss_letter_pictures.size()) };
