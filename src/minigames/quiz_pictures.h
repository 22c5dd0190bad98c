// The quiz games' pictures (group 476): the question pictures of game 1 and their board, the
// question box, the HUD's labels, marks and digits (the computer's label, the time label and the
// two marks lie in the mini games' common group 475, since the duels and game 7 draw them too), the answer panels, game 11's card faces and
// the result pages' titles. Listed in the project's picture table (picture_content.h); the data
// pack draws them in tools/content/quiz_picture_art.h.
#pragma once

#include <array>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u16 quiz_picture_group = 476;
inline constexpr u16 quiz_question_pictures = 50;   // items of the question picture list

enum : u16 {
    quiz_picture_first = 1800,        // 1800..1849: the question pictures, 128 x 128
    quiz_picture_board = 1853,        // the frame behind the question picture
    quiz_picture_box = 2818,          // the question box, stretched to its text
    quiz_picture_typed_box = 2182,    // one box per typed character
    quiz_picture_count_frame = 2357,  // "questions left"
    quiz_picture_label_1p = 2358,
    quiz_picture_label_2p = 2359,
    quiz_picture_label_com = 2373,   // 2360 is game 7's binding window
    quiz_picture_digit0 = 2361,       // 2361..2370
    quiz_picture_panel = 2340,        // a player's answer panel
    quiz_picture_prompt = 2341,       // "Enter to answer"
    quiz_picture_wrong = 2342,
    quiz_picture_right = 2343,
    quiz_picture_wins = 2344,
    quiz_picture_draw = 2345,
    quiz_picture_points = 2346,
    quiz_picture_rate = 2347,
    quiz_picture_total = 2348,        // the stage totals a tie of right answers shows
    quiz_picture_card_back = 2371,
    quiz_picture_card_face = 2372,
    quiz_picture_time = 2411,         // a sheet of labels: TIME, then 1P, 2P and COM for the duels
    quiz_picture_mark_empty = 2412,
    quiz_picture_mark_full = 2374,   // 2413 is game 7's free window
    quiz_picture_result = 3369,
};

// The rows of the label sheet (quiz_picture_time), 64 x 32 each: the labels, then what the theme
// duel's board and history cut from it (a round slot, empty on the left half and won on the
// right, and each side's history row plate); the last row is left clear.
enum : u32 { quiz_sheet_row_time, quiz_sheet_row_1p, quiz_sheet_row_2p, quiz_sheet_row_com, quiz_sheet_row_slots,
             quiz_sheet_row_plate_1p, quiz_sheet_row_plate_2p, quiz_sheet_row_clear, quiz_sheet_rows };
inline constexpr u32 quiz_sheet_width = 64, quiz_sheet_row_height = 32;

namespace quiz_picture_lists {
inline constexpr auto all = [] {
    std::array<picture_def, quiz_question_pictures + 28> out{};
    u32 k = 0;
    for (u16 i = 0; i < quiz_question_pictures; ++i) out[k++] = { u16(quiz_picture_first + i), 128, 128, 0 };
    out[k++] = { quiz_picture_board, 128, 128, 0 };
    out[k++] = { quiz_picture_box, 64, 64, 0 };
    out[k++] = { quiz_picture_typed_box, 32, 32, 0 };
    out[k++] = { quiz_picture_count_frame, 256, 64, 0 };
    out[k++] = { quiz_picture_label_1p, 64, 32, 0 };
    out[k++] = { quiz_picture_label_2p, 64, 32, 0 };
    for (u16 d = 0; d < 10; ++d) out[k++] = { u16(quiz_picture_digit0 + d), 16, 32, 0 };
    out[k++] = { quiz_picture_panel, 256, 64, 0 };
    out[k++] = { quiz_picture_prompt, 256, 32, 0 };
    out[k++] = { quiz_picture_wrong, 32, 32, 0 };
    out[k++] = { quiz_picture_right, 32, 32, 0 };
    out[k++] = { quiz_picture_wins, 256, 32, 0 };   // VICTORY at scale 4 is 168 wide
    out[k++] = { quiz_picture_draw, 128, 32, 0 };
    out[k++] = { quiz_picture_points, 64, 32, 0 };
    out[k++] = { quiz_picture_rate, 64, 32, 0 };
    out[k++] = { quiz_picture_total, 64, 32, 0 };
    out[k++] = { quiz_picture_card_back, 64, 64, 0 };
    out[k++] = { quiz_picture_card_face, 64, 64, 0 };
    out[k++] = { quiz_picture_result, 256, 64, 0 };
    return out;
}();
} // namespace quiz_picture_lists

inline constexpr picture_group_def quiz_picture_group_def = {
    quiz_picture_group, "picquiz.bin", quiz_picture_lists::all.data(), quiz_picture_lists::all.size()
};
