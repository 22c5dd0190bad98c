// Breakable glass (prop kind 40): the twenty sets of panes and where each pane stands. A set's
// panes stand at built-in places, so a stage that places a set builds its scenery round them:
// variant 0 the upper windows of a house front (offsets turned and moved as a group), variant 1
// the street's twelve shop windows (each remembered once broken), the others rows of windows,
// screens, lamps and bottles. Shared by the game and the tests that check the tables agree.
#pragma once

#include <iterator>

#include "wq_types.h"

inline constexpr s32 glass_variant_count = 20;
inline constexpr u32 glass_shard_count = 40;

// Panes per variant.
inline constexpr u8 glass_set_counts[glass_variant_count] = { 8, 12, 4, 15, 9, 2, 6, 2, 1, 2, 3, 3, 4, 1, 1, 12, 1, 3, 2, 2 };

// The whole pane's model by variant (its broken model follows it). Variant 1's panes take the
// broken one from the start once a pane of theirs has been broken in the stage.
inline constexpr u32 glass_house_window_model = 4783;
inline constexpr u16 glass_models[glass_variant_count] = {
    4783, 6299, 6299, 6299, 6299, 6235, 514, 6235, 6021, 6299, 6299, 6293, 6291, 6446, 6446, 6299, 7693, 7693, 7693, 7693,
};
// Variant 9 draws a frame round each pane too, unrotated, at a place of its own.
inline constexpr u32 glass_frame_model_step = 150;
inline constexpr f32 glass_frame_places[2][3] = { { 86.2678f, -11.4758f, -232.219f }, { 127.8322f, -11.4758f, -232.219f } };

// The shards' scale by variant, in hundredths.
inline constexpr u8 glass_shard_scales[glass_variant_count] = {
    70, 125, 125, 125, 125, 100, 70, 100, 100, 125, 125, 70, 70, 100, 100, 70, 70, 70, 125, 125,
};

// Variant 0's panes: the offsets (x, z) of the row, turned by its yaw about the house's corner.
inline constexpr f32 glass_house_corner[3] = { 16.473f, 16.821f, 4.749f };
inline constexpr s32 glass_house_yaw = 0x278D;

// A pane's place: (x, y, z); variant 1 also its angles in degrees (x, yaw, z); variant 0 only x
// and z (its offset).
struct glass_row {
    f32 x, y, z;
    f32 angle_x = 0, yaw = 0, angle_z = 0;
};

inline constexpr glass_row glass_rows_0[] = {
    { 18.942f, 0.0f, 2.629f }, { 13.342f, 0.0f, 2.629f }, { 7.742f, 0.0f, 2.629f }, { 2.142f, 0.0f, 2.629f },
    { 18.942f, 0.0f, -6.2f }, { 13.342f, 0.0f, -6.2f }, { 7.742f, 0.0f, -6.2f }, { 2.142f, 0.0f, -6.2f },
};
inline constexpr glass_row glass_rows_1[] = {
    { -22.0f, 0.0f, -20.0f, 0.0f, 90.0f, 0.0f }, { -22.0f, 0.0f, -34.0f, 0.0f, 90.0f, 0.0f },
    { -22.0f, 0.0f, -48.0f, 0.0f, 90.0f, 0.0f }, { -22.0f, 0.0f, -62.0f, 0.0f, 90.0f, 0.0f },
    { -22.0f, 0.0f, -76.0f, 0.0f, 90.0f, 0.0f }, { -22.0f, 0.0f, -90.0f, 0.0f, 90.0f, 0.0f },
    { 22.0f, 0.0f, -27.0f, 0.0f, -90.0f, 0.0f }, { 22.0f, 0.0f, -41.0f, 0.0f, -90.0f, 0.0f },
    { 22.0f, 0.0f, -55.0f, 0.0f, -90.0f, 0.0f }, { 22.0f, 0.0f, -69.0f, 0.0f, -90.0f, 0.0f },
    { 22.0f, 0.0f, -83.0f, 0.0f, -90.0f, 0.0f }, { 22.0f, 0.0f, -97.0f, 0.0f, -90.0f, 0.0f },
};
inline constexpr glass_row glass_rows_2[] = {
    { -18.0f, 0.0f, -40.0f }, { -6.0f, 0.0f, -40.0f }, { 6.0f, 0.0f, -40.0f }, { 18.0f, 0.0f, -40.0f },
};
inline constexpr glass_row glass_rows_3[] = {
    { -84.0f, 0.0f, -70.0f }, { -72.0f, 0.0f, -70.0f }, { -60.0f, 0.0f, -70.0f }, { -48.0f, 0.0f, -70.0f },
    { -36.0f, 0.0f, -70.0f }, { -24.0f, 0.0f, -70.0f }, { -12.0f, 0.0f, -70.0f }, { 0.0f, 0.0f, -70.0f },
    { 12.0f, 0.0f, -70.0f }, { 24.0f, 0.0f, -70.0f }, { 36.0f, 0.0f, -70.0f }, { 48.0f, 0.0f, -70.0f },
    { 60.0f, 0.0f, -70.0f }, { 72.0f, 0.0f, -70.0f }, { 84.0f, 0.0f, -70.0f },
};
inline constexpr glass_row glass_rows_4[] = {
    { -48.0f, 0.0f, -100.0f }, { -36.0f, 0.0f, -100.0f }, { -24.0f, 0.0f, -100.0f },
    { -12.0f, 0.0f, -100.0f }, { 0.0f, 0.0f, -100.0f }, { 12.0f, 0.0f, -100.0f }, { 24.0f, 0.0f, -100.0f },
    { 36.0f, 0.0f, -100.0f }, { 48.0f, 0.0f, -100.0f },
};
inline constexpr glass_row glass_rows_5[] = {
    { -6.0f, 0.0f, -130.0f }, { 6.0f, 0.0f, -130.0f },
};
inline constexpr glass_row glass_rows_6[] = {
    { -30.0f, 0.0f, -160.0f }, { -18.0f, 0.0f, -160.0f }, { -6.0f, 0.0f, -160.0f }, { 6.0f, 0.0f, -160.0f },
    { 18.0f, 0.0f, -160.0f }, { 30.0f, 0.0f, -160.0f },
};
inline constexpr glass_row glass_rows_7[] = {
    { -6.0f, 0.0f, -190.0f }, { 6.0f, 0.0f, -190.0f },
};
inline constexpr glass_row glass_rows_8[] = {
    { 0.0f, 0.0f, -220.0f },
};
inline constexpr glass_row glass_rows_9[] = {
    { 86.2678f, -11.4758f, -232.219f }, { 127.8322f, -11.4758f, -232.219f },
};
inline constexpr glass_row glass_rows_10[] = {
    { -12.0f, 3.0f, -280.0f }, { 0.0f, 3.0f, -280.0f }, { 12.0f, 3.0f, -280.0f },
};
inline constexpr glass_row glass_rows_11[] = {
    { -12.0f, 3.0f, -310.0f }, { 0.0f, 3.0f, -310.0f }, { 12.0f, 3.0f, -310.0f },
};
inline constexpr glass_row glass_rows_12[] = {
    { -18.0f, 3.0f, -340.0f }, { -6.0f, 3.0f, -340.0f }, { 6.0f, 3.0f, -340.0f }, { 18.0f, 3.0f, -340.0f },
};
inline constexpr glass_row glass_rows_13[] = {
    { 0.0f, 0.0f, -370.0f },
};
inline constexpr glass_row glass_rows_14[] = {
    { 0.0f, 0.0f, -400.0f },
};
inline constexpr glass_row glass_rows_15[] = {
    { -66.0f, 0.0f, -430.0f }, { -54.0f, 0.0f, -430.0f }, { -42.0f, 0.0f, -430.0f },
    { -30.0f, 0.0f, -430.0f }, { -18.0f, 0.0f, -430.0f }, { -6.0f, 0.0f, -430.0f }, { 6.0f, 0.0f, -430.0f },
    { 18.0f, 0.0f, -430.0f }, { 30.0f, 0.0f, -430.0f }, { 42.0f, 0.0f, -430.0f }, { 54.0f, 0.0f, -430.0f },
    { 66.0f, 0.0f, -430.0f },
};
inline constexpr glass_row glass_rows_16[] = {
    { 0.0f, 3.0f, -460.0f },
};
inline constexpr glass_row glass_rows_17[] = {
    { -12.0f, 3.0f, -490.0f }, { 0.0f, 3.0f, -490.0f }, { 12.0f, 3.0f, -490.0f },
};
inline constexpr glass_row glass_rows_18[] = {
    { -6.0f, 0.0f, -520.0f }, { 6.0f, 0.0f, -520.0f },
};
inline constexpr glass_row glass_rows_19[] = {
    { -6.0f, 0.0f, -550.0f }, { 6.0f, 0.0f, -550.0f },
};

struct glass_rows_span {
    const glass_row* rows;
    u32 count;
};
inline constexpr glass_rows_span glass_places[glass_variant_count] = {
    { glass_rows_0, u32(std::size(glass_rows_0)) }, { glass_rows_1, u32(std::size(glass_rows_1)) },
    { glass_rows_2, u32(std::size(glass_rows_2)) }, { glass_rows_3, u32(std::size(glass_rows_3)) },
    { glass_rows_4, u32(std::size(glass_rows_4)) }, { glass_rows_5, u32(std::size(glass_rows_5)) },
    { glass_rows_6, u32(std::size(glass_rows_6)) }, { glass_rows_7, u32(std::size(glass_rows_7)) },
    { glass_rows_8, u32(std::size(glass_rows_8)) }, { glass_rows_9, u32(std::size(glass_rows_9)) },
    { glass_rows_10, u32(std::size(glass_rows_10)) }, { glass_rows_11, u32(std::size(glass_rows_11)) },
    { glass_rows_12, u32(std::size(glass_rows_12)) }, { glass_rows_13, u32(std::size(glass_rows_13)) },
    { glass_rows_14, u32(std::size(glass_rows_14)) }, { glass_rows_15, u32(std::size(glass_rows_15)) },
    { glass_rows_16, u32(std::size(glass_rows_16)) }, { glass_rows_17, u32(std::size(glass_rows_17)) },
    { glass_rows_18, u32(std::size(glass_rows_18)) }, { glass_rows_19, u32(std::size(glass_rows_19)) },
};

// Per-pane looks of variants 11 and 12 (scale and yaw by pane; a pane past the row keeps scale
// 1 and yaw 0), and the single panes of 13 and 14.
inline constexpr f32 glass_scales_11[3] = { 1.7575f, 0.5946f, 1.0f };
inline constexpr s32 glass_yaws_11[3] = { 0, 10638, -31395 };
inline constexpr f32 glass_scales_12[3] = { 0.72f, 0.72f, 0.906f };
inline constexpr s32 glass_yaws_12[3] = { 3129, 3129, 29830 };
inline constexpr f32 glass_draw_scale_13[3] = { 0.8058f, 1.282f, 1.0f };
inline constexpr f32 glass_draw_scale_14[3] = { 1.1958f, 0.8459f, 0.8f };
inline constexpr s32 glass_angles_14[3] = { -5085, -16679, 5086 };
