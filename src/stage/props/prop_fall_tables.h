// The places the falling props are set out from: the six water posts, the rows of the
// knock-over set (kind 38) and of the stack set (kind 39), and the hulls the knock-over prop
// and the rocking drum (kind 49) turn on. Shared by the behaviours and their tests.
#pragma once

#include "wq_types.h"

// Degrees to an angle16, truncated toward zero (the set rows keep their angles in degrees).
constexpr s32 prop_angle_from_degrees(f32 degrees) { return s32(f64(degrees) * 65536.0 / 360.0); }

constexpr u32 water_post_count = 6;
constexpr f32 water_post_places[water_post_count][2] = {   // x, z
    { -475.2f, -1230.4f }, { -466.3f, -1222.4f }, { -453.1f, -1257.9f },
    { -441.1f, -1257.9f }, { -421.3f, -1230.1f }, { -411.2f, -1224.4f },
};

// A row of a knock-over or stack set: where the piece stands and how it is turned.
struct prop_set_row {
    f32 x, y, z;
    f32 angle_x, yaw, angle_z;   // degrees
};

// Kind 38: tyres stood on end in a line down the street, each leaning a little differently. Our
// rows: they stand on the street of stage 5's props yard, between 100 and 128 ahead of its eye.
constexpr u32 knockover_row_count = 9;
constexpr prop_set_row knockover_rows[knockover_row_count] = {
    { -10.000f, 1.620f, -100.647f, -104.851f, 0.0f, 90.0f },
    { -9.882f, 1.620f, -104.088f, -98.226f, 0.0f, 90.0f },
    { -10.086f, 1.620f, -107.396f, -107.514f, 0.0f, 90.0f },
    { -9.947f, 1.620f, -110.871f, -101.033f, 0.0f, 90.0f },
    { -10.031f, 1.620f, -114.218f, -95.647f, 0.0f, 90.0f },
    { -9.865f, 1.620f, -117.690f, -103.902f, 0.0f, 90.0f },
    { -9.993f, 1.620f, -121.044f, -99.318f, 0.0f, 90.0f },
    { -10.108f, 1.620f, -124.463f, -106.275f, 0.0f, 90.0f },
    { -9.919f, 1.620f, -127.830f, -100.760f, 0.0f, 90.0f },
};

// Kind 39: eight stacks of tyres; stack k stands (40 - 2k) / 5 high (stack_segments). Our rows:
// across the back of stage 5's props yard, about 152 ahead of its eye, the bottom tyre lying flat
// on the street.
constexpr u32 stack_row_count = 8;
constexpr prop_set_row stack_rows[stack_row_count] = {
    { 11.817f, 0.463f, -152.000f, -75.859f, 0.0f, 90.0f },
    { 8.322f, 0.463f, -152.527f, -82.114f, 0.0f, 90.0f },
    { 4.905f, 0.463f, -152.158f, -78.630f, 0.0f, 90.0f },
    { 1.460f, 0.463f, -152.642f, -85.402f, 0.0f, 90.0f },
    { -1.988f, 0.463f, -152.266f, -77.215f, 0.0f, 90.0f },
    { -5.447f, 0.463f, -152.433f, -80.966f, 0.0f, 90.0f },
    { -8.889f, 0.463f, -152.085f, -76.541f, 0.0f, 90.0f },
    { -12.351f, 0.463f, -152.576f, -83.790f, 0.0f, 90.0f },
};
constexpr u32 stack_segments_max = 8;
// Segments of stack k: trunc(8 - 0.4k), kept in integers so that k = 5 gives 6.
constexpr u32 stack_segments(u32 k) { return k < stack_row_count ? (40u - 2u * k) / 5u : 0u; }

// The knock-over tyre's box (thousandths): the corners of its tread and sides.
constexpr u32 knockover_hull_count = 8;
constexpr s16 knockover_hull[knockover_hull_count][3] = {
    { -1620, -463, -1620 }, { 1620, -463, -1620 }, { -1620, -463, 1620 }, { 1620, -463, 1620 },
    { -1620, 463, -1620 },  { 1620, 463, -1620 },  { -1620, 463, 1620 },  { 1620, 463, 1620 },
};

// The drum's rim (thousandths, y 0): thirteen points round a circle of radius 1.5; the first
// is where it stands on at rest.
constexpr u32 rocker_hull_count = 13;
constexpr s16 rocker_hull[rocker_hull_count][3] = {
    { 1500, 0, 0 },      { 1326, 0, 701 },   { 842, 0, 1241 },   { 181, 0, 1489 },
    { -532, 0, 1402 },   { -1123, 0, 995 },  { -1456, 0, 359 },  { -1456, 0, -359 },
    { -1123, 0, -995 },  { -532, 0, -1402 }, { 181, 0, -1489 },  { 842, 0, -1241 },
    { 1326, 0, -701 },
};
