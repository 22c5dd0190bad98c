// Special enemy A's pictures, the picture group of story stage 1 (its stage picture group, which
// story play and the VS Boss menu load with the stage): the two halves of its name that the
// cut-scene of its appearance fades in, and the four parts of its title card (the withdrawal
// shows the same row), with the second cast's row for game mode 7. Part of the project's
// picture table (picture_content.h); drawn for the data pack in
// tools/content/enemy_a_picture_art.h.
#pragma once

#include <array>

#include "enemy_a_content.h"
#include "picture_defs.h"

inline constexpr s16 enemy_a_name_width = 256, enemy_a_name_height = 64;     // each half
inline constexpr s16 enemy_a_title_width = 128, enemy_a_title_height = 32;   // each of four parts
inline constexpr u32 enemy_a_title_parts = 4;

inline constexpr std::array<picture_def, 2 + 2 * enemy_a_title_parts> enemy_a_pictures = { {
    { enemy_a_picture_name_left, enemy_a_name_width, enemy_a_name_height, 0 },
    { enemy_a_picture_name_right, enemy_a_name_width, enemy_a_name_height, 0 },
    { u16(enemy_a_picture_title + 0), enemy_a_title_width, enemy_a_title_height, 0 },
    { u16(enemy_a_picture_title + 1), enemy_a_title_width, enemy_a_title_height, 0 },
    { u16(enemy_a_picture_title + 2), enemy_a_title_width, enemy_a_title_height, 0 },
    { u16(enemy_a_picture_title + 3), enemy_a_title_width, enemy_a_title_height, 0 },
    { u16(enemy_a_picture_title_cast2 + 0), enemy_a_title_width, enemy_a_title_height, 0 },
    { u16(enemy_a_picture_title_cast2 + 1), enemy_a_title_width, enemy_a_title_height, 0 },
    { u16(enemy_a_picture_title_cast2 + 2), enemy_a_title_width, enemy_a_title_height, 0 },
    { u16(enemy_a_picture_title_cast2 + 3), enemy_a_title_width, enemy_a_title_height, 0 },
} };
inline constexpr picture_group_def enemy_a_picture_group_def = { enemy_a_picture_group, "picenema.bin", enemy_a_pictures.data(),
                                                                 u32(enemy_a_pictures.size()) };
