// The stage title card's pictures: for each story stage 0..6 the eight pieces of its animated
// title and its emblem, one group a stage (the card releases it when it is over), and the
// attract scene's wipe, five sets of a 640 x 480 pattern cut into 5 x 15 tiles of 128 x 32.
// Part of the project's picture table (picture_content.h); the data pack draws them in
// tools/content/title_card_picture_art.h.
//
// A title is two lines: the night's number above (pieces P0, P5, P6, P7: the line, its flash,
// its glow and its plate) and the stage's name below (P1, P2, P3, P4 likewise).
#pragma once

#include <array>
#include <iterator>

#include "picture_defs.h"
#include "wq_types.h"

inline constexpr u32 title_card_stage_count = 7;        // story stages 0..6
inline constexpr u32 title_card_piece_count = 8;
inline constexpr u16 title_card_group_first = 513;      // stages 0..5: group 513 + k
// Each stage's group; the last stage's lies before the others (groups 520 to 542 stay resident).
inline constexpr u16 title_card_groups[title_card_stage_count] = { 513, 514, 515, 516, 517, 518, 512 };

// Pieces P0..P7 of each stage (stage 1's fourth piece lies apart, after stage 5's; the last
// stage's lie before stage 0's).
inline constexpr u16 title_card_pieces[title_card_stage_count][title_card_piece_count] = {
    { 677, 678, 679, 680, 681, 682, 683, 684 },
    { 685, 686, 687, 724, 688, 689, 690, 691 },
    { 692, 693, 694, 695, 696, 697, 698, 699 },
    { 700, 701, 702, 703, 704, 705, 706, 707 },
    { 708, 709, 710, 711, 712, 713, 714, 715 },
    { 716, 717, 718, 719, 720, 721, 722, 723 },
    { 668, 669, 670, 671, 672, 673, 674, 675 },
};
inline constexpr u16 title_card_emblems[title_card_stage_count] = { 1342, 1343, 1344, 1345, 1346, 1347, 1348 };

// The two lines' pieces: P0, P5, P6, P7 carry the upper line, P1, P2, P3, P4 the lower.
constexpr bool title_card_piece_is_upper(u32 piece) { return piece == 0 || piece >= 5; }
inline constexpr s16 title_card_upper_width = 256, title_card_upper_height = 64;
inline constexpr s16 title_card_lower_width = 256, title_card_lower_height = 128;
inline constexpr s16 title_card_emblem_side = 64;

// The wipe: set s (0..4) is pictures 1375 + 75 s .. 1375 + 75 s + 74, row by row.
inline constexpr u16 title_wipe_group = 519;
inline constexpr u16 title_wipe_first = 1375;
inline constexpr u32 title_wipe_sets = 5;
inline constexpr u32 title_wipe_columns = 5, title_wipe_rows = 15;
inline constexpr u32 title_wipe_tiles = title_wipe_columns * title_wipe_rows;
inline constexpr s16 title_wipe_tile_width = 128, title_wipe_tile_height = 32;

constexpr std::array<picture_def, title_card_piece_count + 1> picture_make_title_card_pictures(u32 stage) {
    std::array<picture_def, title_card_piece_count + 1> out{};
    for (u32 k = 0; k < title_card_piece_count; ++k) {
        const bool upper = title_card_piece_is_upper(k);
        out[k] = { title_card_pieces[stage][k], upper ? title_card_upper_width : title_card_lower_width,
                   upper ? title_card_upper_height : title_card_lower_height, 0 };
    }
    out[title_card_piece_count] = { title_card_emblems[stage], title_card_emblem_side, title_card_emblem_side, 0 };
    return out;
}
inline constexpr auto picture_title_card_pictures0 = picture_make_title_card_pictures(0);
inline constexpr auto picture_title_card_pictures1 = picture_make_title_card_pictures(1);
inline constexpr auto picture_title_card_pictures2 = picture_make_title_card_pictures(2);
inline constexpr auto picture_title_card_pictures3 = picture_make_title_card_pictures(3);
inline constexpr auto picture_title_card_pictures4 = picture_make_title_card_pictures(4);
inline constexpr auto picture_title_card_pictures5 = picture_make_title_card_pictures(5);
inline constexpr auto picture_title_card_pictures6 = picture_make_title_card_pictures(6);

constexpr std::array<picture_def, title_wipe_sets * title_wipe_tiles> picture_make_title_wipe_pictures() {
    std::array<picture_def, title_wipe_sets * title_wipe_tiles> out{};
    for (u32 k = 0; k < out.size(); ++k) out[k] = { u16(title_wipe_first + k), title_wipe_tile_width, title_wipe_tile_height, 0 };
    return out;
}
inline constexpr auto picture_title_wipe_pictures = picture_make_title_wipe_pictures();

#define WQ_TITLE_CARD_GROUP(k, name)                                                                              \
    picture_group_def { title_card_groups[k], name, picture_title_card_pictures##k.data(),                      \
                        u32(picture_title_card_pictures##k.size()) }
inline constexpr picture_group_def picture_title_card_groups[title_card_stage_count] = {
    WQ_TITLE_CARD_GROUP(0, "pictitle0.bin"), WQ_TITLE_CARD_GROUP(1, "pictitle1.bin"),
    WQ_TITLE_CARD_GROUP(2, "pictitle2.bin"), WQ_TITLE_CARD_GROUP(3, "pictitle3.bin"),
    WQ_TITLE_CARD_GROUP(4, "pictitle4.bin"), WQ_TITLE_CARD_GROUP(5, "pictitle5.bin"),
    WQ_TITLE_CARD_GROUP(6, "pictitle6.bin"),
};
#undef WQ_TITLE_CARD_GROUP
inline constexpr picture_group_def picture_title_wipe_group = { title_wipe_group, "picwipe.bin",
                                                                picture_title_wipe_pictures.data(),
                                                                u32(picture_title_wipe_pictures.size()) };
