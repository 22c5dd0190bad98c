// The nine built-in box walls (prop kind 0): where each box of a set stands, what it holds and
// which boxes below carry it. Places are absolute world places in tenths (a wall stands where
// its set says, wherever the placement lies); a box is 7.54 wide and tall, so a stacked box
// stands 7.54 above the one below (set 7's wall stands 14.9 lower than the ground).
//
// What must hold (tested): the row counts below; a box on the ground has no support and a
// stacked box one or two on the level just below it, within a box's width; boxes on one level
// keep a box's width apart; one item kind at most in each set (the wall's item count set-up
// keeps the last kind's count).
#pragma once

#include <array>

#include "wq_types.h"

constexpr u32 box_wall_set_count = 9;
constexpr u32 box_wall_rows_max = 9;          // slots per set
constexpr f32 box_wall_step = 7.540296f;      // a box's height: one level
constexpr f32 box_wall_set7_drop = 14.9f;

struct box_wall_row {
    s16 x10, z10;        // place x 10
    s8 item;             // item kind, 0 none
    s8 spare;            // copied into a counter, read by nothing
    s8 level;            // 0 on the ground, 1 and 2 stacked
    s8 supports;         // 0..2
    s8 support[2];       // rows of the supporting boxes
};
static_assert(sizeof(box_wall_row) == 10);

struct box_wall_set {
    const box_wall_row* rows;
    u32 count;
};

// Set 0: three boxes in a row, the item in the loose one, one box on the other two.
inline constexpr box_wall_row box_wall_set_0[] = {
    { -1200, -5050, 4, 0, 0, 0, { 0, 0 } }, { -1375, -5050, 0, 0, 0, 0, { 0, 0 } },
    { -1460, -5050, 0, 0, 0, 0, { 0, 0 } }, { -1410, -5050, 0, 0, 1, 2, { 1, 2 } },
};
// Set 1: two boxes side by side.
inline constexpr box_wall_row box_wall_set_1[] = {
    { -1000, -5450, 0, 0, 0, 0, { 0, 0 } }, { -910, -5450, 3, 0, 0, 0, { 0, 0 } },
};
// Set 2: one box on two, in stage 5's props yard.
inline constexpr box_wall_row box_wall_set_2[] = {
    { -300, -1300, 0, 0, 0, 0, { 0, 0 } }, { -215, -1300, 0, 0, 0, 0, { 0, 0 } },
    { -257, -1300, 8, 0, 1, 2, { 0, 1 } },
};
// Set 3: a pyramid, four on the ground, three on them, two on top.
inline constexpr box_wall_row box_wall_set_3[] = {
    { -1300, -6250, 4, 0, 0, 0, { 0, 0 } }, { -1215, -6250, 0, 0, 0, 0, { 0, 0 } },
    { -1130, -6250, 0, 0, 0, 0, { 0, 0 } }, { -1045, -6250, 0, 0, 0, 0, { 0, 0 } },
    { -1257, -6250, 4, 0, 1, 2, { 0, 1 } }, { -1172, -6250, 0, 0, 1, 2, { 1, 2 } },
    { -1087, -6250, 0, 0, 1, 2, { 2, 3 } }, { -1215, -6250, 0, 0, 2, 2, { 4, 5 } },
    { -1130, -6250, 4, 0, 2, 2, { 5, 6 } },
};
// Set 4: broken by the script, never by shots; its stacked boxes fall with fixed yaws.
inline constexpr box_wall_row box_wall_set_4[] = {
    { -600, -6650, 0, 0, 0, 0, { 0, 0 } }, { -515, -6650, 0, 0, 0, 0, { 0, 0 } },
    { -430, -6650, 0, 0, 0, 0, { 0, 0 } }, { -557, -6650, 0, 0, 1, 2, { 0, 1 } },
    { -472, -6650, 0, 0, 1, 2, { 1, 2 } },
};
// Set 5: a box on the right-hand one of two.
inline constexpr box_wall_row box_wall_set_5[] = {
    { -1000, -7050, 0, 0, 0, 0, { 0, 0 } }, { -915, -7050, 0, 0, 0, 0, { 0, 0 } },
    { -915, -7050, 3, 0, 1, 1, { 1, 0 } },
};
// Set 6: a tower of three.
inline constexpr box_wall_row box_wall_set_6[] = {
    { -600, -7450, 0, 0, 0, 0, { 0, 0 } }, { -600, -7450, 0, 0, 1, 1, { 0, 0 } },
    { -600, -7450, 4, 0, 2, 1, { 1, 0 } },
};
// Set 7: a small pyramid in a dip, the item in the top box.
inline constexpr box_wall_row box_wall_set_7[] = {
    { -1300, -7850, 0, 0, 0, 0, { 0, 0 } }, { -1215, -7850, 0, 0, 0, 0, { 0, 0 } },
    { -1130, -7850, 0, 0, 0, 0, { 0, 0 } }, { -1257, -7850, 0, 0, 1, 2, { 0, 1 } },
    { -1172, -7850, 0, 0, 1, 2, { 1, 2 } }, { -1215, -7850, 2, 0, 2, 2, { 3, 4 } },
};
// Set 8: four on the ground, three on them.
inline constexpr box_wall_row box_wall_set_8[] = {
    { -600, -8250, 0, 0, 0, 0, { 0, 0 } }, { -515, -8250, 0, 0, 0, 0, { 0, 0 } },
    { -430, -8250, 0, 0, 0, 0, { 0, 0 } }, { -345, -8250, 0, 0, 0, 0, { 0, 0 } },
    { -557, -8250, 3, 0, 1, 2, { 0, 1 } }, { -472, -8250, 0, 0, 1, 2, { 1, 2 } },
    { -387, -8250, 3, 0, 1, 2, { 2, 3 } },
};

inline constexpr std::array<box_wall_set, box_wall_set_count> box_wall_sets = { {
    { box_wall_set_0, std::size(box_wall_set_0) }, { box_wall_set_1, std::size(box_wall_set_1) },
    { box_wall_set_2, std::size(box_wall_set_2) }, { box_wall_set_3, std::size(box_wall_set_3) },
    { box_wall_set_4, std::size(box_wall_set_4) }, { box_wall_set_5, std::size(box_wall_set_5) },
    { box_wall_set_6, std::size(box_wall_set_6) }, { box_wall_set_7, std::size(box_wall_set_7) },
    { box_wall_set_8, std::size(box_wall_set_8) },
} };

// The row of a set, null outside the tables.
constexpr const box_wall_row* box_wall_row_at(s32 set, s32 row) {
    if (set < 0 || u32(set) >= box_wall_set_count) return nullptr;
    if (row < 0 || u32(row) >= box_wall_sets[u32(set)].count) return nullptr;
    return &box_wall_sets[u32(set)].rows[row];
}
