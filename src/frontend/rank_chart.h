// The five-axis chart of a player's evaluation grades on the result panels.
#pragma once

#include "rank_evaluation.h"
#include "wq_types.h"

// Moves every whole vertex of a chart model (model data of `size` bytes) to its outline point
// scaled by (5 - g) / 5, g the grade of the point's axis (0..4; a larger byte counts as 4);
// the centre keeps scale 1. A vertex naming no point is left alone. The vertices moved; 0 for
// data that does not hold a whole model.
u32 rank_chart_shape(u8* model, u32 size, const player_evaluation& row);

// Where the chart's centre stands in view space, by the panel's side (0 left, 1 right).
constexpr f32 rank_chart_side_x[2] = { -2.304f, 2.376f };
constexpr f32 rank_chart_y = 0.048f, rank_chart_z = -10.0f;

// The chart model of the row's side, shaped and drawn translucent at the panel's side (0 left,
// 1 right), scaled by alpha. Nothing while the model is not loaded.
void rank_player_chart_draw(const player_evaluation* row, u32 side, f32 alpha);
