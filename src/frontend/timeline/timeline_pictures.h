// The timeline scene's ten instruction pictures (the rows of timeline_sprites), in one picture
// group the scene loads at its set-up. Part of the project's picture table
// (picture_content.h); drawn for the data pack in tools/content/timeline_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"

inline constexpr u16 timeline_picture_group = 440;
// By row of timeline_sprites; rows 4 and 5 blink in turn.
inline constexpr u16 timeline_row_pictures[10] = { 3452, 3434, 4012, 4101, 3436, 3437, 4127, 4013, 3372, 3933 };

inline constexpr std::array<picture_def, 10> timeline_pictures = { {
    { 3452, 512, 32, 0 }, { 3434, 512, 32, 0 }, { 4012, 512, 32, 0 }, { 4101, 512, 32, 0 }, { 3436, 512, 32, 0 },
    { 3437, 512, 32, 0 }, { 4127, 512, 32, 0 }, { 4013, 512, 32, 0 }, { 3372, 256, 32, 0 }, { 3933, 512, 32, 0 },
} };
inline constexpr picture_group_def timeline_picture_group_def = { timeline_picture_group, "pictimeline.bin",
                                                                  timeline_pictures.data(), u32(timeline_pictures.size()) };
