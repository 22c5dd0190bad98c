// What the ending (stage 13) loads and draws, shared by the game and the data-pack writer
// (tools/content/ending_pack.h): its camera paths, motion sets, models, model groups and
// pictures. The figures are kind 7 wearing the title zombie's parts (title_content.h).
#pragma once

#include <array>
#include <iterator>

#include "wq_types.h"

inline constexpr u32 ending_stage = 13;

// Camera paths, both in path file 12 (global ids 257..266).
inline constexpr u32 ending_path_file = 12;
inline constexpr u32 ending_path_opening = 261;   // frames 0..120: the camera settles on the row
inline constexpr u32 ending_path_pull_away = 266; // frames 120..535: up and away at the end

// Motions of kind 7: the dance in set 49, the figures' rise in set 45.
inline constexpr u16 ending_motion_set_dance = 49;
inline constexpr u16 ending_motion_set_rise = 45;
inline constexpr s32 ending_motion_rise = 352;
inline constexpr u32 ending_rise_frames = 120;
inline constexpr s32 ending_dance_first = 257;   // 257..281
inline constexpr u32 ending_dance_count = 25;
inline constexpr s16 ending_dance_frames = 60;   // every dance motion: frames 0..60, one bar

// Models.
inline constexpr u32 ending_figure_group = 146;   // the title zombie's parts
inline constexpr u32 ending_model_lamp_unlit = 4808;
inline constexpr u32 ending_model_lamp_lit_base = 7308;   // + count 1..120: 7309..7428
inline constexpr u32 ending_lamp_lit_frames = 120;
inline constexpr u32 ending_model_set = 7108;
inline constexpr u32 ending_model_end_board = 6149;
inline constexpr u32 ending_model_title_board = 2421;     // the view quad (resident)

// Model groups: the lamps in 247, the set and the end board in 248.
inline constexpr u32 ending_lamp_group = 247;
inline constexpr const char* ending_lamp_pack_name = "polendl.bin";   // in "POL.HAB"
inline constexpr u32 ending_set_group = 248;
inline constexpr const char* ending_set_pack_name = "polends.bin";
inline constexpr auto ending_lamp_model_ids = [] {
    std::array<u32, 1 + ending_lamp_lit_frames> ids{};
    ids[0] = ending_model_lamp_unlit;
    for (u32 i = 0; i < ending_lamp_lit_frames; ++i) ids[1 + i] = ending_model_lamp_lit_base + 1 + i;
    return ids;
}();
inline constexpr u32 ending_set_model_ids[] = { ending_model_set, ending_model_end_board };
inline constexpr u32 ending_set_model_count = std::size(ending_set_model_ids);

// Pictures: the group captions (467) and the end board's words (367).
inline constexpr u32 ending_caption_group = 467;
inline constexpr u32 ending_board_group = 367;
inline constexpr u16 ending_caption_first = 3275;   // 3275..3304
inline constexpr u32 ending_caption_count = 30;
inline constexpr u16 ending_picture_thanks[3] = { 3287, 3283, 3298 };   // the three lines after the names
inline constexpr u16 ending_picture_end = 859;
