// The mode select's pictures: the drum's ring backdrop (75 tiles of 128 x 32 forming one
// 640 x 480 image), and the strips' backdrop, frame, highlight, arrow, titles, captions,
// labels and explanations. Four groups, each small enough packed for the picture loader's
// work copy. Part of the project's picture table (picture_content.h); the data pack draws
// them in tools/content/menu_mode_picture_art.h.
#pragma once

#include <array>
#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

enum : u16 {
    picture_mode_ring_tile0 = 2105,       // 2105..2179: the ring backdrop, row by row
    picture_mode_strip_tile0 = 4144,      // 4144..4163: the strip backdrop, row by row
    picture_mode_frame = 4195,            // a slot's frame, 212 x 208 at the top left of 256 x 256
    picture_mode_highlight = 4194,        // the ring round the cursor's frame, drawn centred
    picture_mode_arrow = 4212,            // points left; mirrored on the right
    picture_mode_explanation0 = 2307,     // 2307..2315: a sentence on each mode
    picture_mode_label0 = 2316,           // 2316..2324: a slot's name plate
    picture_mode_caption0 = 2325,         // 2325..2333: the cursor entry's name in Japanese
    picture_mode_title0 = 2334,           // 2334..2336: the strips' headings
    picture_mode_not_yet = 2337,          // the panel of an entry whose mode is not built yet
    // The Practice strip's third entry, the goal courses, came after the runs above were
    // numbered: its name plate, caption and sentence stand apart.
    picture_mode_goal_label = 2338,
    picture_mode_goal_caption = 2339,
    picture_mode_goal_explanation = 2300,
    // The key hints of the menus that load these texts (the versus screens, the goal courses,
    // the mini-game hub, the lesson menu): Left and Right choose, Enter starts, Esc leaves.
    picture_mode_keys_help = 4226,
    picture_mode_keys_hint = 4227,
};

constexpr u32 mode_ring_tile_columns = 5, mode_ring_tile_rows = 15;
constexpr u32 mode_ring_tile_count = mode_ring_tile_columns * mode_ring_tile_rows;
constexpr s32 mode_ring_tile_width = 128, mode_ring_tile_height = 32;
constexpr u32 mode_strip_tile_columns = 5, mode_strip_tile_rows = 4;
constexpr u32 mode_strip_tile_count = mode_strip_tile_columns * mode_strip_tile_rows;
constexpr s32 mode_strip_tile_side = 128;
constexpr u32 mode_strip_entry_total = 9;   // 3 + 4 + 2 entries
constexpr u32 mode_strip_count = 3;
// The visible frame inside its picture: the highlight and the labels are placed by it.
constexpr s32 mode_frame_width = 212, mode_frame_height = 208;
// The Attack strip's first label is drawn 29 pixels right of and a pixel above the others'
// place; its art is drawn that much the other way, so that its name still sits in the middle
// of its frame.
constexpr u16 picture_mode_label_shifted = picture_mode_label0 + 3;
constexpr s32 mode_label_x = 192, mode_label_y = 131;
constexpr s32 mode_label_shifted_x = 221, mode_label_shifted_y = 130;
// The arrows blink over the neighbour slots: a label keeps its name and caption below the
// arrow's rows (the arrow is drawn at y 136, the labels at 131).
constexpr s32 mode_arrow_y = 136, mode_arrow_ink_top = 8, mode_arrow_ink_bottom = 56;
constexpr s32 mode_label_name_row = 62, mode_label_caption_row = 88;
// The highlight pulses to 1.05 times its size about the frame's centre: its ring lies inside
// the frame's border, so that at full size it stays below the caption over the frames.
constexpr s32 mode_highlight_inset = 5;
// The not-yet panel's visible part inside its 512 x 128 picture.
constexpr s32 mode_not_yet_width = 400, mode_not_yet_height = 96;

inline constexpr u16 picture_mode_ring_group_number = 474;
inline constexpr u16 picture_mode_strip_group_number = 430;
inline constexpr u16 picture_mode_text_group_number = 434;
inline constexpr u16 picture_mode_explain_group_number = 472;

namespace menu_mode_picture_lists {
template <u32 N>
constexpr std::array<picture_def, N> run(u16 first, s16 w, s16 h) {
    std::array<picture_def, N> out{};
    for (u32 i = 0; i < N; ++i) out[i] = { u16(first + i), w, h, 0 };
    return out;
}
inline constexpr auto ring = run<mode_ring_tile_count>(picture_mode_ring_tile0, mode_ring_tile_width, mode_ring_tile_height);
inline constexpr auto strip = [] {
    std::array<picture_def, mode_strip_tile_count + 3> out{};
    const auto tiles = run<mode_strip_tile_count>(picture_mode_strip_tile0, mode_strip_tile_side, mode_strip_tile_side);
    for (u32 i = 0; i < mode_strip_tile_count; ++i) out[i] = tiles[i];
    out[mode_strip_tile_count] = { picture_mode_frame, 256, 256, 0 };
    out[mode_strip_tile_count + 1] = { picture_mode_highlight, 256, 256, 0 };
    out[mode_strip_tile_count + 2] = { picture_mode_arrow, 64, 64, 0 };
    return out;
}();
inline constexpr auto text = [] {
    std::array<picture_def, mode_strip_count + 2 * mode_strip_entry_total + 4> out{};
    u32 k = 0;
    for (const auto& p : run<mode_strip_count>(picture_mode_title0, 256, 32)) out[k++] = p;
    for (const auto& p : run<mode_strip_entry_total>(picture_mode_caption0, 512, 32)) out[k++] = p;
    for (const auto& p : run<mode_strip_entry_total>(picture_mode_label0, 256, 128)) out[k++] = p;
    out[k++] = { picture_mode_goal_caption, 512, 32, 0 };
    out[k++] = { picture_mode_goal_label, 256, 128, 0 };
    out[k++] = { picture_mode_keys_help, 512, 32, 0 };   // drawn at x 144: its text keeps within 496 pixels
    out[k++] = { picture_mode_keys_hint, 512, 32, 0 };
    return out;
}();
inline constexpr auto explain = [] {
    std::array<picture_def, mode_strip_entry_total + 2> out{};
    u32 k = 0;
    for (const auto& p : run<mode_strip_entry_total>(picture_mode_explanation0, 512, 64)) out[k++] = p;
    out[k++] = { picture_mode_not_yet, 512, 128, 0 };
    out[k++] = { picture_mode_goal_explanation, 512, 64, 0 };
    return out;
}();
} // namespace menu_mode_picture_lists

inline constexpr picture_group_def picture_mode_ring_group = { picture_mode_ring_group_number, "picmodering.bin",
                                                               menu_mode_picture_lists::ring.data(),
                                                               menu_mode_picture_lists::ring.size() };
inline constexpr picture_group_def picture_mode_strip_group = { picture_mode_strip_group_number, "picmodestrip.bin",
                                                                menu_mode_picture_lists::strip.data(),
                                                                menu_mode_picture_lists::strip.size() };
inline constexpr picture_group_def picture_mode_text_group = { picture_mode_text_group_number, "picmodetext.bin",
                                                               menu_mode_picture_lists::text.data(),
                                                               menu_mode_picture_lists::text.size() };
inline constexpr picture_group_def picture_mode_explain_group = { picture_mode_explain_group_number, "picmodeexplain.bin",
                                                                  menu_mode_picture_lists::explain.data(),
                                                                  menu_mode_picture_lists::explain.size() };
