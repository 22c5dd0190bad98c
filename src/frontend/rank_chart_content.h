// The five-axis chart models of the result panels, shared by the game (rank_chart.cpp) and the
// data pack's writer (tools/content/rank_chart_pack.h): one model per side, in model group 243
// (loaded with the AC Players Result page and the post-game panels). Each vertex's u coordinate
// names the outline point it takes (the models are untextured); the game moves the vertices to
// the points scaled by the player's grades before it draws.
#pragma once

#include <array>

#include "wq_types.h"

inline constexpr u32 rank_chart_group = 243;
inline constexpr const char* rank_chart_pack_name = "polrank.bin";   // in "POL.HAB"
inline constexpr u32 rank_chart_model0 = 5517;                       // + the row's side byte
inline constexpr u32 rank_chart_model_count = 2;
inline constexpr std::array<u32, rank_chart_model_count> rank_chart_model_ids = { 5517, 5518 };

inline constexpr u32 rank_chart_point_count = 6;
inline constexpr f32 rank_chart_points[rank_chart_point_count][2] = {
    { 0.54f, -0.744f }, { 0.0f, 0.0f }, { -0.54f, -0.744f }, { 0.864f, 0.276f }, { 0.0f, 0.912f }, { -0.864f, 0.276f },
};
// The grade (1..5: byte 2 + grade of the row) that scales each point; 0 for the centre.
inline constexpr u8 rank_chart_point_grades[rank_chart_point_count] = { 4, 0, 5, 3, 1, 2 };
// The outline in turning order, for the fan of triangles round the centre (point 1).
inline constexpr u8 rank_chart_outline[5] = { 4, 3, 0, 2, 5 };
