// The large zombie's per-variant tables: its six motions, the decision's action tables, the
// stagger motions by hit part and the corpse's hold frames. Every lookup checks its indices
// and answers a harmless value outside the tables.
#pragma once

#include "wq_types.h"

constexpr u32 large_zombie_motion_entries = 6;   // 0, 1 idle; 2, 3 walk; 4 back-off; 5 knock-down
extern const s32 large_zombie_motions[4][large_zombie_motion_entries];

// The decision's action for the variant, band 1 or 2, lost-parts row 0..7 and column 0..9;
// 7 (walk) outside the tables.
s32 large_zombie_action(s32 variant, s32 band, u32 row, u32 column);
// The stagger motion of the variant for a hit on the part; 0 outside the tables.
s32 large_zombie_stagger_motion(s32 variant, s32 part);
// The corpse's held frame of a death motion: the second of its pair when `twitch`, else the
// first. 0 for a motion without a pair (the frame is left alone).
u32 large_zombie_corpse_frame(s32 motion, bool twitch, s32* frame);
