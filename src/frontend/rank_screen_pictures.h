// The ranking screens' own pictures (group 359, loaded by scene 17 and the mini-game hub's
// ranking page): the menu's title and exit line, the chapter, course, drill, VS Boss and
// mini-game headers and pictures. Part of the project's picture table (picture_content.h);
// the data pack draws them in tools/content/rank_screen_picture_art.h. The menu's backdrop
// tiles (241..260) are group 415's, the options screen's.
#pragma once

#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

enum : u16 {
    picture_rank_menu_title = 3320,        // 256 x 32, top-left at (344, 16)
    picture_rank_menu_exit = 3138,         // 128 x 32, centred under the categories
    picture_rank_chapter0 = 3151,          // 3151..3155: the chapters' pictures, 64 x 64
    picture_rank_chapter_header0 = 3132,   // 3132..3136: the chapters' headers, 128 x 64
    picture_rank_drill_header = 3137,
    picture_rank_vsboss_header = 3139,
    picture_rank_course_header0 = 2091,    // 2091..2093
    picture_rank_course0 = 2094,           // 2094..2096
    picture_rank_minigame_header0 = 1357,  // 1357..1361
    picture_rank_minigame_icon0 = 3156,    // 3156..3160, one a header, 32 x 32
    picture_rank_level_plate = 3161,       // "LV" before a level's number, 32 x 16
};
constexpr u32 rank_backdrop_group = 415;
constexpr u32 rank_backdrop_tile0 = 241;   // 241..260: five 128-pixel tiles a row, four rows
constexpr u32 rank_chapter_pictures = 5;
constexpr u32 rank_course_pictures = 3;
constexpr u32 rank_minigame_headers = 5;

inline constexpr u16 picture_rank_screen_group_number = 359;

inline constexpr picture_def picture_rank_screen_pictures[] = {
    { 3320, 256, 32, 0 }, { 3138, 128, 32, 0 },
    { 3151, 64, 64, 0 },  { 3152, 64, 64, 0 },  { 3153, 64, 64, 0 },  { 3154, 64, 64, 0 },  { 3155, 64, 64, 0 },
    { 3132, 128, 64, 0 }, { 3133, 128, 64, 0 }, { 3134, 128, 64, 0 }, { 3135, 128, 64, 0 }, { 3136, 128, 64, 0 },
    { 3137, 128, 64, 0 }, { 3139, 128, 64, 0 },
    { 2091, 128, 64, 0 }, { 2092, 128, 64, 0 }, { 2093, 128, 64, 0 },
    { 2094, 64, 64, 0 },  { 2095, 64, 64, 0 },  { 2096, 64, 64, 0 },
    { 1357, 128, 64, 0 }, { 1358, 128, 64, 0 }, { 1359, 128, 64, 0 }, { 1360, 128, 64, 0 }, { 1361, 128, 64, 0 },
    { 3156, 32, 32, 0 },  { 3157, 32, 32, 0 },  { 3158, 32, 32, 0 },  { 3159, 32, 32, 0 },  { 3160, 32, 32, 0 },
    { 3161, 32, 16, 0 },
};
inline constexpr picture_group_def picture_rank_screen_group = {
    picture_rank_screen_group_number, "picrankscr.bin", picture_rank_screen_pictures, std::size(picture_rank_screen_pictures)
};
