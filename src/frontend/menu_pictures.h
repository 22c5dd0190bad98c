// The front end's resident pictures: the second panel picture (the first is the system group's
// side panel, 1754), the eight pieces of the window frame and the twenty tiles of the menu
// background. Part of the system group (picture_content.h); the data pack draws them in
// tools/content/menu_picture_art.h. The cut of the panel pictures lives here too, so that the
// panel layouts and the pictures they cut from cannot drift apart.
#pragma once

#include "wq_types.h"

enum : u16 {
    picture_menu_panel = 1754,          // the side panel's picture, cut by panels 0..3, 5 and 6
    picture_menu_panel_band = 1755,     // cut by panel 4 and the band of panel 6
    picture_frame_top_left = 3757,      // 3757..3764: corner, edge, corner, ... clockwise from the top left
    picture_frame_top = 3758,
    picture_frame_top_right = 3759,
    picture_frame_right = 3760,
    picture_frame_bottom_right = 3761,
    picture_frame_bottom = 3762,
    picture_frame_bottom_left = 3763,
    picture_frame_left = 3764,
    picture_menu_tile0 = 4164,          // 4164..4183: the background, row by row
};

constexpr u32 menu_frame_pieces = 8;
constexpr s32 menu_frame_piece_side = 8;
constexpr u32 menu_tile_columns = 5;
constexpr u32 menu_tile_rows = 4;
constexpr u32 menu_tile_count = menu_tile_columns * menu_tile_rows;
constexpr s32 menu_tile_side = 128;

// Both panel pictures are 64 x 128 and are cut the same way: four corners of 8 x 8 drawn at
// their own size, four edge strips stretched along their length, and the middle stretched
// both ways. The art keeps every strip the same along its stretch, so no size distorts it.
constexpr s32 menu_panel_picture_width = 64;
constexpr s32 menu_panel_picture_height = 128;
constexpr s32 menu_panel_corner = 8;
