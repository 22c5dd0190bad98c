// The models of every turning book (render_draw_page_flip): its two covers and the page faces
// the page codes name. They are one model group, the one every screen with a book loads (the
// ranking screens, the results of the courses, drills and mini games), so a book never turns
// without its pages. Shared by the game (the page-code table that the layout file carries) and
// the data pack's writer (tools/content/book_page_pack.h).
//
// A page model hangs from the spine at x = 0 and is seen from -z: drawn turned half a turn
// about y (ui_draw_page_model), it lies open on its side of the spine facing the viewer. A left
// face therefore reaches to +x in its own space, a right face to -x. A cover is a board with its
// outside toward +z and its lining toward -z, a little behind the pages so that they lie on it.
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 book_model_group = 238;
inline constexpr const char* book_pack_name = "polbook.bin";   // in "POL.HAB"; no texture file

enum : u32 {
    book_model_left_cover = 683,    // the front cover: closed over the right side at angle 0
    book_model_right_cover = 684,   // the back cover: open on the right at half a turn
    book_model_left_face = 7160,    // a page's face lying on the left of the spine
    book_model_right_face = 7161,   // on the right
};
inline constexpr u32 book_model_count = 4;
inline constexpr std::array<u32, book_model_count> book_model_ids = { book_model_left_cover, book_model_right_cover,
                                                                      book_model_left_face, book_model_right_face };

// The results books' marks, single models that the books also ask for by id, kept in the same
// pack: beside the summary's rank banner a ranked result shows a medal on its ribbon (rows 1 to 3:
// gold, silver, bronze), a rosette (rows 4 and 5), or a plain grey disc when it took no row.
enum : u32 {
    book_model_medal_first = 7075,    // 7075..7077: gold, silver, bronze
    book_model_ribbon_first = 7078,   // 7078..7080: the medals' ribbons, in the same order
    book_model_rosette = 7494,
    book_model_unranked = 7495,
};
inline constexpr u32 book_single_model_count = 8;
// In the order the books ask for them.
inline constexpr std::array<u32, book_single_model_count> book_single_model_ids = {
    book_model_rosette, book_model_unranked, 7075, 7078, 7076, 7079, 7077, 7080,
};
// The pack's models: the pages first, then the marks.
inline constexpr u32 book_pack_model_count = book_model_count + book_single_model_count;
inline constexpr std::array<u32, book_pack_model_count> book_pack_model_ids = [] {
    std::array<u32, book_pack_model_count> out{};
    for (u32 i = 0; i < book_model_count; ++i) out[i] = book_model_ids[i];
    for (u32 i = 0; i < book_single_model_count; ++i) out[book_model_count + i] = book_single_model_ids[i];
    return out;
}();

// Model space sizes: half a turn at z = 17 in front of the eye shows 8.5 units either side of
// the screen's centre, so a face of 7.6 by 11.4 leaves a margin round the open book.
inline constexpr f32 book_face_width = 7.6f;
inline constexpr f32 book_face_half_height = 5.7f;
inline constexpr f32 book_cover_margin = 0.25f;   // the boards stand out round the pages

// The page-code table: which face each code names. The ranking books pair codes 2k and 2k + 1
// (left, right); the mini games' books put 25, 26 and 28 (and 3) on the right of 10.
inline constexpr u32 book_page_code_count = 29;
inline constexpr bool book_page_code_on_right(u32 code) { return code >= 25 ? true : (code & 1) != 0; }
inline constexpr std::array<u16, book_page_code_count> book_page_code_models = [] {
    std::array<u16, book_page_code_count> out{};
    for (u32 c = 0; c < book_page_code_count; ++c)
        out[c] = u16(book_page_code_on_right(c) ? book_model_right_face : book_model_left_face);
    return out;
}();
