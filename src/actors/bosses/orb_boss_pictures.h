// Story stage 3's pictures, its stage picture group (which story play loads with the stage):
// the two halves of the orb boss's name that the cut-scene of its introduction fades in. The
// plate the bonus letters' caption banner slides in over is the banner's own
// (caption_banner_pictures.h). Part of the project's picture table (picture_content.h);
// drawn for the data pack in tools/content/orb_boss_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"

inline constexpr u16 orb_boss_picture_group = 502;   // stage 3's, as stage_play.cpp lists it
inline constexpr u16 orb_boss_picture_name_left = 361, orb_boss_picture_name_right = 375;
inline constexpr s16 orb_boss_name_width = 256, orb_boss_name_height = 64;   // each half
// Where the introduction's cut-scene sets each half, by its top-left corner on the 640-wide
// screen. The second half begins before the first one's picture ends and runs past the screen's
// edge, so the words of each are laid out inside what shows of it.
inline constexpr f32 orb_boss_name_left_x = 310.0f, orb_boss_name_left_y = 80.0f;
inline constexpr f32 orb_boss_name_right_x = 526.0f, orb_boss_name_right_y = 84.0f;
inline constexpr s16 orb_boss_name_left_span = s16(orb_boss_name_right_x - orb_boss_name_left_x);
inline constexpr s16 orb_boss_name_right_shown = s16(640.0f - orb_boss_name_right_x);

inline constexpr std::array<picture_def, 2> orb_boss_pictures = { {
    { orb_boss_picture_name_left, orb_boss_name_width, orb_boss_name_height, 0 },
    { orb_boss_picture_name_right, orb_boss_name_width, orb_boss_name_height, 0 },
} };
inline constexpr picture_group_def orb_boss_picture_group_def = { orb_boss_picture_group, "picorbb.bin", orb_boss_pictures.data(),
                                                                  u32(orb_boss_pictures.size()) };
