// The built-in places of the scenery props: the static sets of kind 50, the eight wheels of
// kind 29 and the flag group of kind 45, with the model ids their flipbooks step over. Shared
// by the game and the data-pack writer (which builds the models these rows name); the tests
// hold every row to the rules below.
#pragma once

#include <array>
#include <cstddef>

#include "wq_types.h"

// ---- Kind 50: static sets, one per variant (the placement's parameter) ----

struct static_set_row {
    s16 model;
    f32 x, y, z;
    s32 angle_x, yaw, angle_z;   // angle16
};

inline constexpr u32 static_set_count = 6;
inline constexpr std::array<u32, static_set_count> static_set_sizes = { 7, 11, 4, 5, 6, 5 };
inline constexpr u32 static_set_scaled_variant = 5;   // its rows take a z scale of their own

inline constexpr static_set_row static_set_rows_0[] = {
    { 6002, -496.34f, 41.444f, -1332.726f, 0, -14498, 0 },
    { 6003, -488.1f, 41.444f, -1340.2f, 0, -14498, 0 },
    { 6004, -479.9f, 41.444f, -1347.6f, 0, -14498, 0 },
    { 6005, -503.6f, 45.2f, -1322.4f, 0, -6144, 0 },
    { 6006, -471.2f, 38.5f, -1356.9f, 0, 2048, 0 },
    { 6007, -492.0f, 52.8f, -1336.5f, 0, -14498, 0 },
    { 6008, -483.5f, 52.8f, -1344.0f, 0, -14498, 0 },
};
inline constexpr static_set_row static_set_rows_1[] = {
    { 6009, -560.0f, 44.0f, -1410.0f, 0, 8192, 0 },       { 6009, -548.0f, 44.0f, -1410.0f, 0, 8192, 0 },
    { 6009, -536.0f, 44.0f, -1410.0f, 0, 8192, 0 },       { 6010, -560.0f, 44.0f, -1398.0f, 0, 0, 0 },
    { 6010, -548.0f, 44.0f, -1398.0f, 0, 0, 0 },          { 6010, -536.0f, 44.0f, -1398.0f, 0, 0, 0 },
    { 6011, -524.0f, 44.0f, -1404.0f, 0, 16384, 0 },      { 6011, -572.0f, 44.0f, -1404.0f, 0, -16384, 0 },
    { 6012, -548.0f, 56.0f, -1404.0f, 0, 0, 0 },          { 6002, -584.0f, 44.0f, -1420.0f, 0, 4096, 0 },
    { 6002, -512.0f, 44.0f, -1420.0f, 0, -4096, 0 },
};
inline constexpr static_set_row static_set_rows_2[] = {
    { 6741, -668.0f, 45.0f, -1580.5f, 0, 24576, 0 },
    { 6742, -655.0f, 45.0f, -1586.0f, 0, 24576, 0 },
    { 6741, -681.0f, 45.0f, -1575.0f, 0, 24576, 0 },
    { 6743, -668.0f, 45.0f, -1560.0f, 0, 8192, 0 },
};
inline constexpr static_set_row static_set_rows_3[] = {
    { 6005, -720.0f, 40.0f, -1650.0f, 0, 0, 0 },        { 6005, -730.0f, 40.0f, -1650.0f, 0, 0, 0 },
    { 6006, -740.0f, 40.0f, -1652.0f, 0, 12288, 0 },    { 6007, -725.0f, 48.0f, -1650.0f, 0, 0, 0 },
    { 6003, -750.0f, 40.0f, -1660.0f, 0, -8192, 0 },
};
inline constexpr static_set_row static_set_rows_4[] = {
    { 6010, -800.0f, 42.0f, -1700.0f, 0, 0, 0 },        { 6010, -812.0f, 42.0f, -1700.0f, 0, 0, 0 },
    { 6011, -824.0f, 42.0f, -1700.0f, 0, 16384, 0 },    { 6012, -806.0f, 54.0f, -1700.0f, 0, 0, 0 },
    { 6004, -790.0f, 42.0f, -1712.0f, 0, 32768, 0 },    { 6008, -818.0f, 54.0f, -1700.0f, 0, 0, 0 },
};
inline constexpr static_set_row static_set_rows_5[] = {
    { 6744, -880.0f, 41.0f, -1780.0f, 0, 0, 0 },        { 6744, -880.0f, 41.0f, -1795.0f, 0, 0, 0 },
    { 6744, -880.0f, 41.0f, -1810.0f, 0, 0, 0 },        { 6744, -868.0f, 41.0f, -1786.0f, 0, 16384, 0 },
    { 6744, -868.0f, 41.0f, -1802.0f, 0, 16384, 0 },
};
// Variant 5's z scales, row by row.
inline constexpr f32 static_set_z_scales[] = { 0.6f, 1.0f, 0.5f, 0.715f, 0.715f };

inline constexpr const static_set_row* static_set_rows[static_set_count] = {
    static_set_rows_0, static_set_rows_1, static_set_rows_2, static_set_rows_3, static_set_rows_4, static_set_rows_5,
};
static_assert(std::size(static_set_rows_0) == static_set_sizes[0]);
static_assert(std::size(static_set_rows_1) == static_set_sizes[1]);
static_assert(std::size(static_set_rows_2) == static_set_sizes[2]);
static_assert(std::size(static_set_rows_3) == static_set_sizes[3]);
static_assert(std::size(static_set_rows_4) == static_set_sizes[4]);
static_assert(std::size(static_set_rows_5) == static_set_sizes[5]);
static_assert(std::size(static_set_z_scales) == static_set_sizes[static_set_scaled_variant]);

// ---- Kind 52: the static pair, two models either side of the placement ----

inline constexpr s16 static_pair_models[2] = { 6249, 6250 };
inline constexpr f32 static_pair_points[2][3] = { { -9.29f, 11.5f, 22.68f }, { 9.29f, 11.5f, 22.68f } };

// ---- Kind 29: the wheel set; wheel i draws model wheel_model_first + i ----

inline constexpr u32 wheel_count = 8;
inline constexpr s16 wheel_model_first = 7537;
inline constexpr f32 wheel_places[wheel_count][3] = {
    { -907.0f, 151.0f, -1306.0f }, { -907.0f, 151.0f, -1276.0f }, { -907.0f, 151.0f, -1246.0f },
    { -907.0f, 151.0f, -1216.0f }, { -877.0f, 163.0f, -1291.0f }, { -877.0f, 163.0f, -1231.0f },
    { -937.0f, 151.0f, -1261.0f }, { -937.0f, 151.0f, -1231.0f },
};
// Wheels 4 and 5 turn about the vertical; 3 and 7 are axles nobody sees.
inline constexpr bool wheel_turns_yaw(u32 i) { return i == 4 || i == 5; }
inline constexpr bool wheel_drawn(u32 i) { return i != 3 && i != 7; }

// ---- Kind 45: the flag group ----

inline constexpr u32 flag_group_count = 11;
inline constexpr u32 flag_group_late = 5;   // the first five show only once the show-all counter is set
inline constexpr f32 flag_group_height = 65.0f;
inline constexpr s32 flag_group_yaw_late = 0x145E, flag_group_yaw_early = 0x3C4D;
inline constexpr s16 flag_group_models[flag_group_count] = { 6150, 6151, 6152, 6153, 6150, 6151, 6150, 6152, 6153, 6150, 6151 };
inline constexpr f32 flag_group_places[flag_group_count][2] = {
    { -668.69f, -496.78f }, { -661.01f, -500.97f }, { -654.8f, -504.37f }, { -645.08f, -509.68f },
    { -633.72f, -515.88f }, { -515.26f, -439.06f }, { -514.46f, -447.77f }, { -515.82f, -454.82f },
    { -515.82f, -465.85f }, { -511.64f, -478.74f }, { -510.89f, -487.03f },
};
// The poles: model 6154 under a flag of each row.
inline constexpr s16 flag_pole_model = 6154;
struct flag_pole_place {
    f32 x, z;
    s32 yaw;
};
inline constexpr flag_pole_place flag_pole_places[2] = { { -515.82f, -454.82f, 0x3C4D }, { -654.8f, -504.37f, 0x145E } };
// The cloths whose vertices wave: 6150 + k for k = 0..3.
inline constexpr u32 flag_cloth_count = 4;

// ---- Kinds 6 and 10: the looping flipbooks ----

struct flipbook_step {
    s16 from, to;
};
// Ids with no model in the run, stepped over (and the ends of the loops, checked first).
inline constexpr flipbook_step flipbook_loops[] = { { 4296, 4247 }, { 4402, 4393 } };
inline constexpr flipbook_step flipbook_gaps[] = {
    { 4247, 4249 }, { 4248, 4249 }, { 4259, 4261 }, { 4260, 4261 }, { 4264, 4266 },
    { 4265, 4266 }, { 4276, 4277 }, { 4281, 4282 }, { 4292, 4294 }, { 4293, 4294 },
};
inline constexpr s16 flipbook_first_kind6 = 4247, flipbook_first_kind10 = 4393;
