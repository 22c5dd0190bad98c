// The game-over scene's pictures (part of the project's picture table, picture_content.h; drawn
// for the data pack in tools/content/game_over_picture_art.h): the words GAME OVER, which fade in
// over the dimmed scene, and three marks that flash over them before the words stretch away.
#pragma once

#include "picture_defs.h"

inline constexpr u16 game_over_picture_group = 370;

enum : u16 {
    picture_game_over_words = 1362,    // GAME OVER, centred on the screen
    picture_game_over_claws = 1363,    // three torn streaks across
    picture_game_over_splash = 1364,   // a spatter, drawn twice as wide and half as tall again
    picture_game_over_crack = 1365,    // a crack running out from a point
};

inline constexpr picture_def game_over_pictures[] = {
    { picture_game_over_words, 512, 128, 0 },
    { picture_game_over_claws, 256, 256, 0 },
    { picture_game_over_splash, 256, 128, 0 },
    { picture_game_over_crack, 256, 256, 0 },
};
inline constexpr picture_group_def picture_game_over_group = { game_over_picture_group, "picgover.bin", game_over_pictures,
                                                               4 };
