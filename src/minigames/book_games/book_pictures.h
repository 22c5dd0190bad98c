// The mini games' common group (475), which every game of the hub loads: the passage game's, the
// marathon's and the phrase quiz's pictures (the paper behind the passage and the ribbon, the
// HUD's labels, the marathon's ribbon band, fail line and distance posts, the results book's
// rank banners, grade label and finish marks, the review's title, a perfect round's mark, the
// unlock notice, the passage levels' titles and the review's heads), and four quiz pictures the duels draw too.
// Listed in the project's picture table (picture_content.h); the data pack draws them in
// tools/content/book_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"
#include "quiz_pictures.h"
#include "wq_types.h"

inline constexpr u16 book_picture_group = 475;
inline constexpr u16 book_level_titles = 6;     // passage levels 0..5
inline constexpr u16 book_rank_banners = 6;     // rows 0..4, then none

enum : u16 {
    book_picture_paper = 1060,          // 8 x 8, stretched over the screen
    book_picture_label_page = 1061,
    book_picture_label_time = 1062,
    book_picture_label_split = 1063,
    book_picture_label_km = 1064,
    book_picture_ribbon = 1065,         // 8 x 8, stretched along the ribbon's rows
    book_picture_fail_line = 1066,
    book_picture_post_low = 1067,       // a distance post below 10 km
    book_picture_post_high = 1068,      // 10 km and on
    book_picture_rank0 = 1069,          // 1069..1074: rank 1..5, then no rank
    book_picture_grade = 1075,
    book_picture_finish = 1076,
    book_picture_record = 1077,         // blinks beside a finished run's time
    book_picture_review = 1078,
    book_picture_perfect = 1079,
    book_picture_unlock = 1080,
    book_picture_level0 = 1081,         // 1081..1086: the passage levels' titles
    // The passage review: its two views' titles, its column heads and its scroll arrow (drawn
    // mirrored for the left one).
    book_picture_view_pages = 1087,
    book_picture_view_total = 1088,
    book_picture_head_page = 1089,
    book_picture_head_time = 1090,
    book_picture_head_target = 1091,
    book_picture_arrow = 1092,
    book_picture_page_slash = 1094,     // between the page counter's page and its count
};

namespace book_picture_lists {
inline constexpr auto all = [] {
    std::array<picture_def, 26 + book_rank_banners + book_level_titles> out{};
    u32 k = 0;
    out[k++] = { book_picture_paper, 8, 8, 0 };
    out[k++] = { book_picture_label_page, 64, 32, 0 };
    out[k++] = { book_picture_label_time, 64, 32, 0 };
    out[k++] = { book_picture_label_split, 64, 32, 0 };
    out[k++] = { book_picture_label_km, 64, 32, 0 };
    out[k++] = { book_picture_ribbon, 8, 8, 0 };
    out[k++] = { book_picture_fail_line, 16, 128, 0 };
    out[k++] = { book_picture_post_low, 64, 64, 0 };
    out[k++] = { book_picture_post_high, 64, 64, 0 };
    for (u16 i = 0; i < book_rank_banners; ++i) out[k++] = { u16(book_picture_rank0 + i), 128, 32, 0 };
    out[k++] = { book_picture_grade, 64, 32, 0 };
    out[k++] = { book_picture_finish, 128, 32, 0 };
    out[k++] = { book_picture_record, 64, 32, 0 };
    out[k++] = { book_picture_review, 256, 32, 0 };
    out[k++] = { book_picture_perfect, 256, 64, 0 };
    out[k++] = { book_picture_unlock, 256, 64, 0 };
    for (u16 i = 0; i < book_level_titles; ++i) out[k++] = { u16(book_picture_level0 + i), 128, 32, 0 };
    out[k++] = { book_picture_view_pages, 256, 32, 0 };
    out[k++] = { book_picture_view_total, 256, 32, 0 };
    out[k++] = { book_picture_head_page, 64, 32, 0 };
    out[k++] = { book_picture_head_time, 64, 32, 0 };
    out[k++] = { book_picture_head_target, 128, 32, 0 };
    out[k++] = { book_picture_arrow, 32, 32, 0 };
    out[k++] = { book_picture_page_slash, 16, 32, 0 };
    // Every game of the hub loads this group: the quiz games' pictures that the duels (the
    // player labels, the theme's frame) draw as well.
    out[k++] = { quiz_picture_label_com, 64, 32, 0 };
    out[k++] = { quiz_picture_time, 64, 32 * quiz_sheet_rows, 0 };
    out[k++] = { quiz_picture_mark_empty, 16, 16, 0 };
    out[k++] = { quiz_picture_mark_full, 16, 16, 0 };
    if (k != out.size()) throw "the list and its size disagree";
    return out;
}();
} // namespace book_picture_lists

inline constexpr picture_group_def book_picture_group_def = {
    book_picture_group, "picbook.bin", book_picture_lists::all.data(), book_picture_lists::all.size()
};
