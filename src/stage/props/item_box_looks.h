// The twelve looks of the boxes that hold an item, shared by the item box (prop kind 4) and the
// floating box (kind 43): the model tree that opens, its motion, the cue of the opening, the
// shot radius and the height of the shot point above the box's place.
#pragma once

#include "wq_types.h"

struct item_box_look {
    s16 tree;
    s16 motion;
    u32 cue;          // played when the box opens
    s16 radius;
    s16 height;       // of the shot point above the box's place
};

inline constexpr s32 item_box_look_count = 12;
inline constexpr item_box_look g_item_box_looks[item_box_look_count] = {
    { 5, 514, 0x2B16A9, 6, 6 },  { 17, 505, 0x1A16A9, 6, 6 }, { 7, 508, 0x1D16A9, 6, 6 },
    { 0, 512, 0x1A16A9, 5, 5 },  { 19, 507, 0x1A16A9, 5, 5 }, { 22, 507, 0x1A16A9, 5, 5 },
    { 20, 515, 0x2B16A9, 6, 6 }, { 6, 512, 0x1A16A9, 5, 5 },  { 26, 508, 0x1D16A9, 6, 6 },
    { 27, 508, 0x1D16A9, 6, 6 }, { 23, 514, 0x2B16A9, 6, 6 }, { 0, 0, 0x2B16A9, 1, 1 },
};
