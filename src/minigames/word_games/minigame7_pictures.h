// Game 7's own pictures (group 480, loaded while it plays): the heading windows' frames, one for
// a binding window (its group's zombies must not be shot) and one for a free window. Each is a
// 128 x 128 window drawn centred on its slot, the heading's glyphs laid across its middle. Part
// of the project's picture table (picture_content.h); drawn for the data pack in
// tools/content/duel_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 minigame7_picture_group = 480;

enum : u16 {
    minigame7_picture_binding = 2360,
    minigame7_picture_free = 2413,
};
inline constexpr u16 minigame7_picture_side = 128;

inline constexpr std::array<picture_def, 2> minigame7_pictures = { {
    { minigame7_picture_binding, minigame7_picture_side, minigame7_picture_side, 0 },
    { minigame7_picture_free, minigame7_picture_side, minigame7_picture_side, 0 },
} };
inline constexpr picture_group_def minigame7_picture_group_def = { minigame7_picture_group, "picmg7.bin",
                                                                   minigame7_pictures.data(), u32(minigame7_pictures.size()) };
