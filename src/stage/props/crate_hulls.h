// The hulls the tumbling crates test against the ground (i16 triples in thousandths of a unit,
// in the model's own axes): the floating crate's, one of the two lid halves it bursts into, and
// the box pair's box. Shared by the game, the model writer (tools/content/crate_model_pack.h
// builds the models round these sizes) and the tests that hold the two together.
//
// The crate is a cube 7.35 on a side hanging from the middle of its top (its floor lies 7.35
// below its place), six rings of eight points from the top down, so that it rolls onto a side.
// A lid half is a plank panel 7.35 by 2.8, 0.4 thick, about its middle: both faces as 5 x 5
// grids, then the five points of its long middle line. The pair's box stands on its origin
// (its model is drawn lifted 0.8, the feet of the closed item boxes' models lying at -0.8),
// 6.9 across and 6.3 tall: its eight corners, the bottom four first.
#pragma once

#include "wq_types.h"

inline constexpr f32 crate_side = 7.35f;             // the floor lies this far below the crate's place
inline constexpr u32 crate_hull_points = 48;
inline constexpr u32 lid_hull_points = 55;
inline constexpr u32 box_pair_hull_points = 8;
inline constexpr f32 lid_half_length = 3.675f, lid_half_depth = 1.4f, lid_half_thickness = 0.2f;
inline constexpr f32 box_pair_half_width = 3.45f, box_pair_height = 6.3f;
inline constexpr f32 box_pair_model_lift = 0.8f;

inline constexpr s16 g_crate_hull[crate_hull_points][3] = {
    { -3675, 0, -3675 }, { 0, 0, -3675 }, { 3675, 0, -3675 }, { 3675, 0, 0 }, { 3675, 0, 3675 },
    { 0, 0, 3675 }, { -3675, 0, 3675 }, { -3675, 0, 0 }, { -3675, -1470, -3675 }, { 0, -1470, -3675 },
    { 3675, -1470, -3675 }, { 3675, -1470, 0 }, { 3675, -1470, 3675 }, { 0, -1470, 3675 },
    { -3675, -1470, 3675 }, { -3675, -1470, 0 }, { -3675, -2940, -3675 }, { 0, -2940, -3675 },
    { 3675, -2940, -3675 }, { 3675, -2940, 0 }, { 3675, -2940, 3675 }, { 0, -2940, 3675 },
    { -3675, -2940, 3675 }, { -3675, -2940, 0 }, { -3675, -4410, -3675 }, { 0, -4410, -3675 },
    { 3675, -4410, -3675 }, { 3675, -4410, 0 }, { 3675, -4410, 3675 }, { 0, -4410, 3675 },
    { -3675, -4410, 3675 }, { -3675, -4410, 0 }, { -3675, -5880, -3675 }, { 0, -5880, -3675 },
    { 3675, -5880, -3675 }, { 3675, -5880, 0 }, { 3675, -5880, 3675 }, { 0, -5880, 3675 },
    { -3675, -5880, 3675 }, { -3675, -5880, 0 }, { -3675, -7350, -3675 }, { 0, -7350, -3675 },
    { 3675, -7350, -3675 }, { 3675, -7350, 0 }, { 3675, -7350, 3675 }, { 0, -7350, 3675 },
    { -3675, -7350, 3675 }, { -3675, -7350, 0 },
};

inline constexpr s16 g_lid_hull[lid_hull_points][3] = {
    { -3675, -200, -1400 }, { -3675, -200, -700 }, { -3675, -200, 0 }, { -3675, -200, 700 },
    { -3675, -200, 1400 }, { -1837, -200, -1400 }, { -1837, -200, -700 }, { -1837, -200, 0 },
    { -1837, -200, 700 }, { -1837, -200, 1400 }, { 0, -200, -1400 }, { 0, -200, -700 }, { 0, -200, 0 },
    { 0, -200, 700 }, { 0, -200, 1400 }, { 1837, -200, -1400 }, { 1837, -200, -700 }, { 1837, -200, 0 },
    { 1837, -200, 700 }, { 1837, -200, 1400 }, { 3675, -200, -1400 }, { 3675, -200, -700 },
    { 3675, -200, 0 }, { 3675, -200, 700 }, { 3675, -200, 1400 }, { -3675, 200, -1400 },
    { -3675, 200, -700 }, { -3675, 200, 0 }, { -3675, 200, 700 }, { -3675, 200, 1400 },
    { -1837, 200, -1400 }, { -1837, 200, -700 }, { -1837, 200, 0 }, { -1837, 200, 700 },
    { -1837, 200, 1400 }, { 0, 200, -1400 }, { 0, 200, -700 }, { 0, 200, 0 }, { 0, 200, 700 },
    { 0, 200, 1400 }, { 1837, 200, -1400 }, { 1837, 200, -700 }, { 1837, 200, 0 }, { 1837, 200, 700 },
    { 1837, 200, 1400 }, { 3675, 200, -1400 }, { 3675, 200, -700 }, { 3675, 200, 0 }, { 3675, 200, 700 },
    { 3675, 200, 1400 }, { -3675, 0, 0 }, { -1837, 0, 0 }, { 0, 0, 0 }, { 1837, 0, 0 }, { 3675, 0, 0 },
};

inline constexpr s16 g_box_pair_hull[box_pair_hull_points][3] = {
    { -3450, 0, -3450 }, { 3450, 0, -3450 }, { 3450, 0, 3450 }, { -3450, 0, 3450 },
    { -3450, 6300, -3450 }, { 3450, 6300, -3450 }, { 3450, 6300, 3450 }, { -3450, 6300, 3450 },
};
