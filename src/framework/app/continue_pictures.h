// The continue countdown's pictures (part of the project's picture table, picture_content.h;
// drawn for the data pack in tools/content/continue_picture_art.h): the CONTINUE? panel with
// the key that continues, the countdown's ten digits, and the GAME OVER label a player gets
// while the other plays on. Stage play draws the panel and a digit over the whole screen, a
// player's own countdown draws them smaller over its half.
//
// Their group is one of the resident groups every stage start of the story and versus modes
// loads (the model bank's picture preload list), so a lost wave can show them at any moment.
#pragma once

#include <iterator>

#include "picture_defs.h"

inline constexpr u16 continue_picture_group = 455;

enum : u16 {
    picture_continue_digit0 = 198,      // 198..207: the digits 0..9
    picture_continue_panel = 748,       // CONTINUE? and the key that continues
    picture_player_game_over = 1366,    // one player's GAME OVER label
};

inline constexpr s16 continue_panel_width = 256, continue_panel_height = 128;
inline constexpr s16 continue_digit_width = 64, continue_digit_height = 128;

inline constexpr picture_def continue_pictures[] = {
    { picture_continue_digit0 + 0, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_digit0 + 1, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_digit0 + 2, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_digit0 + 3, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_digit0 + 4, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_digit0 + 5, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_digit0 + 6, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_digit0 + 7, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_digit0 + 8, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_digit0 + 9, continue_digit_width, continue_digit_height, 0 },
    { picture_continue_panel, continue_panel_width, continue_panel_height, 0 },
    { picture_player_game_over, 256, 64, 0 },
};
inline constexpr picture_group_def picture_continue_group = { continue_picture_group, "piccont.bin", continue_pictures,
                                                              u32(std::size(continue_pictures)) };
