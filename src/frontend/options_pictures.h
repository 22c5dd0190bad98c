// The options screen's pictures. Group 415, shared with the ranking menu, holds the tiled
// backdrop (one 640 x 512 image in twenty 128 x 128 tiles, five a row) and the menu's bitmap
// font; group 486 the options' own: the page titles, EXIT, the Input Method values, the
// "best time" caption and the two-byte glyphs of the menu text. Part of the project's picture
// table (picture_content.h); the data pack draws them in tools/content/options_picture_art.h.
#pragma once

#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

enum : u16 {
    picture_options_tile0 = 241,        // 241..260: the backdrop, row by row
    picture_options_digit0 = 2414,      // 2414..2423: 0..9
    picture_options_capital_a = 2424,   // 2424..2426: A..C
    picture_options_colon = 2427,
    picture_options_capital_d = 2428,   // 2428..2435: D..K
    picture_options_kana_keys = 2436,   // Input Method 1
    picture_options_capital_l = 2437,   // 2437..2443: L..R
    picture_options_romaji = 2444,      // Input Method 0
    picture_options_capital_s = 2445,
    picture_options_small_a = 2446,     // 2446..2457: a..l
    picture_options_slash = 2458,
    picture_options_small_m = 2459,     // 2459..2472: m..z
    picture_options_capital_t = 2473,   // 2473..2479: T..Z
    picture_options_tilde = 2548,
    picture_options_best_time = 2254,   // the whole caption ベストタイム
    picture_options_glyph_first = 2255, // 2255..2296: two-byte glyphs (2258 and 2259 unused)
    picture_options_glyph_last = 2296,
    picture_options_exit = 2564,
    picture_options_title_game = 3317,
    picture_options_title_main = 4235,
};

inline constexpr u32 options_tile_columns = 5;
inline constexpr u32 options_tile_rows = 4;
inline constexpr u32 options_tile_side = 128;
inline constexpr u32 options_tile_count = options_tile_columns * options_tile_rows;

inline constexpr u16 picture_options_shared_group_number = 415;
inline constexpr u16 picture_options_group_number = 486;

// One-byte letters are 16 x 32: the capitals' ink on rows 6..25 of the picture, the small
// letters drawn 7 pixels higher in theirs (the text drawing puts them 7 lower).
inline constexpr picture_def picture_options_shared_pictures[] = {
    { 241, 128, 128, 0 }, { 242, 128, 128, 0 }, { 243, 128, 128, 0 }, { 244, 128, 128, 0 }, { 245, 128, 128, 0 },
    { 246, 128, 128, 0 }, { 247, 128, 128, 0 }, { 248, 128, 128, 0 }, { 249, 128, 128, 0 }, { 250, 128, 128, 0 },
    { 251, 128, 128, 0 }, { 252, 128, 128, 0 }, { 253, 128, 128, 0 }, { 254, 128, 128, 0 }, { 255, 128, 128, 0 },
    { 256, 128, 128, 0 }, { 257, 128, 128, 0 }, { 258, 128, 128, 0 }, { 259, 128, 128, 0 }, { 260, 128, 128, 0 },
    { 2414, 16, 32, 0 }, { 2415, 16, 32, 0 }, { 2416, 16, 32, 0 }, { 2417, 16, 32, 0 }, { 2418, 16, 32, 0 },
    { 2419, 16, 32, 0 }, { 2420, 16, 32, 0 }, { 2421, 16, 32, 0 }, { 2422, 16, 32, 0 }, { 2423, 16, 32, 0 },
    { 2424, 16, 32, 0 }, { 2425, 16, 32, 0 }, { 2426, 16, 32, 0 }, { 2427, 16, 32, 0 }, { 2428, 16, 32, 0 },
    { 2429, 16, 32, 0 }, { 2430, 16, 32, 0 }, { 2431, 16, 32, 0 }, { 2432, 16, 32, 0 }, { 2433, 16, 32, 0 },
    { 2434, 16, 32, 0 }, { 2435, 16, 32, 0 },
    { 2437, 16, 32, 0 }, { 2438, 16, 32, 0 }, { 2439, 16, 32, 0 }, { 2440, 16, 32, 0 }, { 2441, 16, 32, 0 },
    { 2442, 16, 32, 0 }, { 2443, 16, 32, 0 },
    { 2445, 16, 32, 0 }, { 2446, 16, 32, 0 }, { 2447, 16, 32, 0 }, { 2448, 16, 32, 0 }, { 2449, 16, 32, 0 },
    { 2450, 16, 32, 0 }, { 2451, 16, 32, 0 }, { 2452, 16, 32, 0 }, { 2453, 16, 32, 0 }, { 2454, 16, 32, 0 },
    { 2455, 16, 32, 0 }, { 2456, 16, 32, 0 }, { 2457, 16, 32, 0 }, { 2458, 16, 32, 0 }, { 2459, 16, 32, 0 },
    { 2460, 16, 32, 0 }, { 2461, 16, 32, 0 }, { 2462, 16, 32, 0 }, { 2463, 16, 32, 0 }, { 2464, 16, 32, 0 },
    { 2465, 16, 32, 0 }, { 2466, 16, 32, 0 }, { 2467, 16, 32, 0 }, { 2468, 16, 32, 0 }, { 2469, 16, 32, 0 },
    { 2470, 16, 32, 0 }, { 2471, 16, 32, 0 }, { 2472, 16, 32, 0 }, { 2473, 16, 32, 0 }, { 2474, 16, 32, 0 },
    { 2475, 16, 32, 0 }, { 2476, 16, 32, 0 }, { 2477, 16, 32, 0 }, { 2478, 16, 32, 0 }, { 2479, 16, 32, 0 },
    { 2548, 16, 32, 0 },
};
inline constexpr picture_group_def picture_options_shared_group = {
    picture_options_shared_group_number, "picmenufont.bin", picture_options_shared_pictures,
    std::size(picture_options_shared_pictures)
};

// Two-byte glyphs are 32 x 32 with the glyph in the left 22 pixels: drawn 1.4 times as wide,
// they fill the 32-pixel advance.
inline constexpr picture_def picture_options_pictures[] = {
    { 2254, 256, 32, 0 },
    { 2255, 32, 32, 0 }, { 2256, 32, 32, 0 }, { 2257, 32, 32, 0 }, { 2260, 32, 32, 0 }, { 2261, 32, 32, 0 },
    { 2262, 32, 32, 0 }, { 2263, 32, 32, 0 }, { 2264, 32, 32, 0 }, { 2265, 32, 32, 0 }, { 2266, 32, 32, 0 },
    { 2267, 32, 32, 0 }, { 2268, 32, 32, 0 }, { 2269, 32, 32, 0 }, { 2270, 32, 32, 0 }, { 2271, 32, 32, 0 },
    { 2272, 32, 32, 0 }, { 2273, 32, 32, 0 }, { 2274, 32, 32, 0 }, { 2275, 32, 32, 0 }, { 2276, 32, 32, 0 },
    { 2277, 32, 32, 0 }, { 2278, 32, 32, 0 }, { 2279, 32, 32, 0 }, { 2280, 32, 32, 0 }, { 2281, 32, 32, 0 },
    { 2282, 32, 32, 0 }, { 2283, 32, 32, 0 }, { 2284, 32, 32, 0 }, { 2285, 32, 32, 0 }, { 2286, 32, 32, 0 },
    { 2287, 32, 32, 0 }, { 2288, 32, 32, 0 }, { 2289, 32, 32, 0 }, { 2290, 32, 32, 0 }, { 2291, 32, 32, 0 },
    { 2292, 32, 32, 0 }, { 2293, 32, 32, 0 }, { 2294, 32, 32, 0 }, { 2295, 32, 32, 0 }, { 2296, 32, 32, 0 },
    { 2436, 128, 32, 0 },
    { 2444, 128, 32, 0 },
    { 2564, 128, 32, 0 },
    { 3317, 512, 64, 0 },
    { 4235, 512, 64, 0 },
};
inline constexpr picture_group_def picture_options_group = { picture_options_group_number, "picoptions.bin",
                                                             picture_options_pictures, std::size(picture_options_pictures) };

// The two-byte characters the menu text has pictures for, in the order of its table, with
// their pictures.
struct options_glyph_picture {
    u16 code;   // Shift-JIS, lead byte high
    u16 picture;
};
inline constexpr options_glyph_picture options_glyph_pictures[] = {
    { 0x8B89, 2255 }, { 0x838C, 2260 }, { 0x8378, 2256 }, { 0x838B, 2257 }, { 0x8C9B, 2274 }, { 0x9640, 2269 },
    { 0x914F, 2296 }, { 0x95B6, 2262 }, { 0x936B, 2293 }, { 0x9152, 2265 }, { 0x9190, 2278 }, { 0x95FB, 2270 },
    { 0x8FE4, 2271 }, { 0x8B4C, 2275 }, { 0x9196, 2267 }, { 0x82EA, 2285 }, { 0x8381, 2279 }, { 0x838D, 2286 },
    { 0x8358, 2290 }, { 0x906C, 2283 }, { 0x8AD4, 2266 }, { 0x8EB8, 2289 }, { 0x8A69, 2272 }, { 0x9656, 2261 },
    { 0x82BF, 2263 }, { 0x82E1, 2294 }, { 0x82F1, 2281 }, { 0x82B1, 2276 }, { 0x82EB, 2287 }, { 0x8E52, 2288 },
    { 0x9EA3, 2291 }, { 0x91E5, 2264 }, { 0x9576, 2295 }, { 0x9785, 2284 }, { 0x90B6, 2292 }, { 0x96E5, 2280 },
    { 0x8C59, 2273 }, { 0x93FA, 2282 }, { 0x967B, 2268 }, { 0x8D91, 2277 },
};
inline constexpr u32 options_glyph_picture_count = std::size(options_glyph_pictures);

// ベストタイム: drawn whole as one picture.
inline constexpr const char* options_best_time_text = "\x83\x78\x83\x58\x83\x67\x83\x5e\x83\x43\x83\x80";
