// The loading backdrop (part of the project's picture table, picture_content.h; drawn for the
// data pack in tools/content/loading_backdrop_art.h): twenty 128 x 128 tiles, four rows of five,
// that cover the screen while a stage loads (hud_draw_tile_backdrop). Tile 0 is picture 2383,
// tile 1 picture 2388 and tile i from 2 on picture 2393 + i. The last two of those ids are the
// mini games' label and mark sheets (quiz_pictures.h), so this group holds the first eighteen
// tiles and the bottom-right corner shows the cleared screen, which the backdrop's dark
// bottom edge meets.
#pragma once

#include <array>

#include "picture_defs.h"

inline constexpr u16 loading_backdrop_group = 410;
inline constexpr u32 loading_backdrop_columns = 5, loading_backdrop_rows = 4;
inline constexpr u32 loading_backdrop_own_tiles = 18;
inline constexpr s16 loading_backdrop_tile_side = 128;

constexpr u16 loading_backdrop_tile_picture(u32 tile) { return tile == 0 ? 2383 : tile == 1 ? 2388 : u16(2393 + tile); }

constexpr std::array<picture_def, loading_backdrop_own_tiles> loading_backdrop_make_pictures() {
    std::array<picture_def, loading_backdrop_own_tiles> out{};
    for (u32 i = 0; i < loading_backdrop_own_tiles; ++i)
        out[i] = { loading_backdrop_tile_picture(i), loading_backdrop_tile_side, loading_backdrop_tile_side, 0 };
    return out;
}
inline constexpr auto loading_backdrop_pictures = loading_backdrop_make_pictures();
inline constexpr picture_group_def picture_loading_backdrop_group = { loading_backdrop_group, "picload.bin",
                                                                      loading_backdrop_pictures.data(),
                                                                      loading_backdrop_own_tiles };
