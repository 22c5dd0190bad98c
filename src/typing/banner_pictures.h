// The banners' pictures: the stage banners that close a stage's introduction (four parts each,
// in both casts), the item banners that announce pickups, and the player labels beside them.
// Part of the project's picture table (picture_content.h); the data pack draws these in
// tools/content/banner_picture_art.h. They form the other picture group every story stage
// start loads, so a banner can show at any moment of a stage without a load of its own.
//
// The whole group has to fit the picture loader's 256 KB work copy, which decides the sizes:
// a stage banner is a band of two 128 x 32 parts (its first and second middle parts, drawn
// 128 pixels apart, so they meet) between two small 32 x 16 end marks, and an item name is
// two glyphs wide (64 x 32).
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "picture_defs.h"

inline constexpr u16 picture_banner_group_number = 497;

// The first part of each stage banner, in the order the stages name them (the cut-scene
// controller's pictures), and the second cast's replacements in the same order.
inline constexpr u32 banner_stage_count = 5;
inline constexpr u16 banner_stage_pictures[banner_stage_count] = { 3348, 3441, 4105, 4096, 3934 };
inline constexpr u16 banner_stage_second_cast_pictures[banner_stage_count] = { 3512, 3520, 3540, 3536, 3528 };
inline constexpr u32 banner_stage_parts = 4;

// The item banners' pictures, one per item name (several kinds share one).
inline constexpr u16 banner_item_pictures[] = { 3932, 3438, 4071, 3426, 3998, 3362, 4104, 3451, 3428,
                                                3440, 3360, 4128, 3458, 3439, 3509, 4084, 3453 };
inline constexpr u32 banner_item_count = u32(std::size(banner_item_pictures));

inline constexpr u16 picture_banner_label_1p = 3454;
inline constexpr u16 picture_banner_label_2p = 3455;

inline constexpr s16 banner_band_width = 128, banner_band_height = 32;   // parts 1 and 2
inline constexpr s16 banner_mark_width = 32, banner_mark_height = 16;    // parts 0 and 3
inline constexpr s16 banner_item_width = 64, banner_item_height = 32;
inline constexpr s16 banner_label_width = 32, banner_label_height = 32;

inline constexpr u32 banner_picture_count = 2 * banner_stage_count * banner_stage_parts + banner_item_count + 2;

constexpr std::array<picture_def, banner_picture_count> picture_make_banner_pictures() {
    std::array<picture_def, banner_picture_count> out{};
    u32 n = 0;
    for (const u16* firsts : { banner_stage_pictures, banner_stage_second_cast_pictures })
        for (u32 s = 0; s < banner_stage_count; ++s)
            for (u16 k = 0; k < banner_stage_parts; ++k) {
                const bool band = k == 1 || k == 2;
                out[n++] = { u16(firsts[s] + k), band ? banner_band_width : banner_mark_width,
                             band ? banner_band_height : banner_mark_height, 0 };
            }
    for (u16 id : banner_item_pictures) out[n++] = { id, banner_item_width, banner_item_height, 0 };
    out[n++] = { picture_banner_label_1p, banner_label_width, banner_label_height, 0 };
    out[n++] = { picture_banner_label_2p, banner_label_width, banner_label_height, 0 };
    return out;
}
inline constexpr auto picture_banner_pictures = picture_make_banner_pictures();
inline constexpr picture_group_def picture_banner_group = { picture_banner_group_number, "picbanner.bin",
                                                            picture_banner_pictures.data(),
                                                            u32(picture_banner_pictures.size()) };
