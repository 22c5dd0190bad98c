// The word duels' and the falling words' own pictures, in four picture groups: the duels' turn
// markers and turn banners and the theme duel's theme frame (478, loaded by games 9 and 13 while
// they play), the result pages'
// outcome banners (466) and column heads (483), loaded by the duels' and game 17's results, and
// game 17's sheet of headings (479) for its formation title, stage results and finish. The
// duels' player labels and game 7's windows are the quiz games' pictures of the mini games'
// common group (475, book_pictures.h). Part of the project's picture table (picture_content.h);
// drawn for the data pack in tools/content/duel_picture_art.h.
#pragma once

#include <array>

#include "layouts.h"
#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 duel_picture_group = 478;
inline constexpr u16 duel_result_picture_group = 466;
inline constexpr u16 duel_heading_picture_group = 483;
inline constexpr u16 minigame17_picture_group = 479;

enum : u16 {
    duel_picture_turn_1p = 0,            // whose turn: player 1, player 2, the computer
    duel_picture_turn_2p = 1,
    duel_picture_turn_com = 747,
    duel_picture_banner_1p_repeat = 194, // game 9's banner: repeat the chain, or (chain empty) a first word
    duel_picture_banner_1p_first = 195,
    duel_picture_banner_2p_repeat = 196,
    duel_picture_banner_2p_first = 197,
    duel_picture_attack_mark = 2070,     // game 13: over a zombie whose word was hidden as it attacks
    duel_picture_theme_frame = 4441,     // game 13: the frame round the theme, cut into caps and a stretched middle
    duel_picture_result_plate = 4432,    // the outcome banner's plate, grown in over 32 frames
    duel_picture_result_1p = 4433,       // the outcome words laid on it
    duel_picture_result_2p = 4434,
    duel_picture_result_com = 4435,
    duel_picture_result_draw = 4436,
    duel_picture_head_1p = 4437,         // over the result pages' two columns
    duel_picture_head_2p = 4438,
    duel_picture_head_com = 4439,
    minigame17_picture_sheet = 3986,     // four 32-pixel rows: formation, stage clear, finish, game over
};

inline constexpr std::array<picture_def, 9> duel_pictures = { {
    { duel_picture_turn_1p, 128, 32, 0 }, { duel_picture_turn_2p, 128, 32, 0 }, { duel_picture_turn_com, 128, 32, 0 },
    { duel_picture_banner_1p_repeat, 256, 32, 0 }, { duel_picture_banner_1p_first, 256, 32, 0 },
    { duel_picture_banner_2p_repeat, 256, 32, 0 }, { duel_picture_banner_2p_first, 256, 32, 0 },
    { duel_picture_attack_mark, 32, 32, 0 }, { duel_picture_theme_frame, 64, 64, 0 },
} };
inline constexpr std::array<picture_def, 5> duel_result_pictures = { {
    { duel_picture_result_plate, 256, 64, 0 }, { duel_picture_result_1p, 256, 32, 0 }, { duel_picture_result_2p, 256, 32, 0 },
    { duel_picture_result_com, 256, 32, 0 }, { duel_picture_result_draw, 256, 32, 0 },
} };
inline constexpr std::array<picture_def, 3> duel_heading_pictures = { {
    { duel_picture_head_1p, 64, 32, 0 }, { duel_picture_head_2p, 64, 32, 0 }, { duel_picture_head_com, 64, 32, 0 },
} };
inline constexpr std::array<picture_def, 1> minigame17_pictures = { { { minigame17_picture_sheet, 256, 128, 0 } } };

inline constexpr picture_group_def duel_picture_group_def = { duel_picture_group, "picduel.bin", duel_pictures.data(),
                                                              u32(duel_pictures.size()) };
inline constexpr picture_group_def duel_result_picture_group_def = {
    duel_result_picture_group, "picduelresult.bin", duel_result_pictures.data(), u32(duel_result_pictures.size())
};
inline constexpr picture_group_def duel_heading_picture_group_def = {
    duel_heading_picture_group, "picduelhead.bin", duel_heading_pictures.data(), u32(duel_heading_pictures.size())
};
inline constexpr picture_group_def minigame17_picture_group_def = {
    minigame17_picture_group, "picmg17.bin", minigame17_pictures.data(), u32(minigame17_pictures.size())
};

// Game 17's sheet rows.
enum : u32 { minigame17_row_formation, minigame17_row_stage_clear, minigame17_row_finish, minigame17_row_game_over,
             minigame17_sheet_rows };
inline constexpr u32 minigame17_sheet_row_height = 32;
