/*
 * Holds the large zombie's fixed choices as tables and answers lookups into them: the next action
 * state, the stagger motion for a hit part, and the frame a corpse is held on. The action lookup
 * goes by variant, band, lost parts and a column from 0 to 9, and yields a state number for the
 * state table. The lookups keep no state and check their input, so an unknown key gives a default
 * or a 0 return and never reads past a table.
 */
#include "large_zombie_tables.h"

const s32 large_zombie_motions[4][large_zombie_motion_entries] = {
    { 324, 324, 342, 342, 312, 977 },
    { 7, 7, 10, 10, 4, 975 },
    { 475, 481, 482, 477, 476, 483 },
    { 561, 561, 562, 563, 312, 977 },
};

namespace {

using row = s8[10];

// Variant 0, band 1: leaps to the walls and the ceiling while whole, fewer as arms go.
constexpr row v0_b1_whole = { 14, 14, 14, 15, 15, 15, 16, 16, 16, 12 };
// Each row has ten columns, so how often a state is repeated is its weight when the column is
// drawn evenly: here seven leaps to a surface, two leap attacks and one walk.
constexpr row v0_b1_arm5_lost = { 14, 14, 14, 14, 14, 14, 14, 12, 12, 7 };
constexpr row v0_b1_arm8_lost = { 15, 15, 15, 15, 15, 15, 15, 12, 12, 7 };
constexpr row v0_b1_row6 = { 12, 12, 12, 12, 12, 12, 12, 12, 12, 7 };
constexpr row v0_b1_row7 = { 7, 7, 7, 7, 7, 12, 12, 12, 12, 7 };
constexpr row v0_b2_whole = { 7, 7, 7, 7, 7, 7, 7, 7, 7, 13 };
constexpr row v0_b2_armless = { 7, 7, 7, 7, 7, 13, 13, 13, 13, 13 };
constexpr row v1_whole = { 7, 7, 7, 31, 31, 31, 31, 31, 31, 31 };
constexpr row v3_whole = { 7, 31, 31, 31, 31, 31, 31, 31, 31, 31 };
constexpr row walk_only = { 7, 7, 7, 7, 7, 7, 7, 7, 7, 7 };

// [variant][band - 1][lost_parts & 7]
const s8* const action_rows[4][2][8] = {
    { { v0_b1_whole, v0_b1_whole, v0_b1_arm5_lost, v0_b1_arm5_lost, v0_b1_arm8_lost, v0_b1_arm8_lost, v0_b1_row6,
        v0_b1_row7 },
      { v0_b2_whole, v0_b2_whole, v0_b2_whole, v0_b2_whole, v0_b2_whole, v0_b2_whole, v0_b2_armless, v0_b2_armless } },
    { { v1_whole, v1_whole, v1_whole, v1_whole, v1_whole, v1_whole, walk_only, walk_only },
      { v1_whole, v1_whole, v1_whole, v1_whole, v1_whole, v1_whole, walk_only, walk_only } },
    { { walk_only, walk_only, walk_only, walk_only, walk_only, walk_only, walk_only, walk_only },
      { walk_only, walk_only, walk_only, walk_only, walk_only, walk_only, walk_only, walk_only } },
    { { v3_whole, v3_whole, v3_whole, v3_whole, v3_whole, v3_whole, walk_only, walk_only },
      { v3_whole, v3_whole, v3_whole, v3_whole, v3_whole, v3_whole, walk_only, walk_only } },
};

// Groups by part 0..15, then the motions by group.
constexpr s8 stagger_group[16] = { 0, 2, 1, 3, 3, 3, 4, 4, 4, 5, 6, 6, 6, 7, 7, 7 };
constexpr s32 stagger_motions[2][8] = {
    { 978, 974, 978, 981, 982, 978, 973, 972 },   // variants 0, 1, 3
    { 484, 484, 484, 486, 485, 484, 484, 484 },   // variant 2
};

// `usual` and `twitch` are two frames of the same motion; the caller's flag picks between them.
struct hold_pair {
    s32 motion;
    s32 usual;
    s32 twitch;
};
constexpr hold_pair hold_pairs[] = {
    { 314, 48, 40 },   { 315, 74, 70 },  { 483, 18, 21 },  { 977, 44, 35 },   { 1042, 104, 98 }, { 1043, 96, 84 },
    { 1044, 76, 75 },  { 1045, 160, 152 }, { 1046, 83, 80 }, { 1047, 83, 82 }, { 1048, 94, 91 },  { 1049, 73, 70 },
};

} // namespace

s32 large_zombie_action(s32 variant, s32 band, u32 row_index, u32 column) {
    // Anything out of range falls back to 7, the walk. In range, variant 0, band 1, row 2, column
    // 7 reads v0_b1_arm5_lost and gives 12, a leap attack.
    if (variant < 0 || variant > 3 || band < 1 || band > 2 || row_index > 7 || column > 9) return 7;
    return action_rows[variant][band - 1][row_index][column];
}

s32 large_zombie_stagger_motion(s32 variant, s32 part) {
    if (variant < 0 || variant > 3 || part < 0 || part > 15) return 0;
    // The part is first reduced to a group, then the group picks the motion: part 4 is group 3,
    // which gives 981, or 486 for variant 2.
    return stagger_motions[variant == 2 ? 1 : 0][stagger_group[part]];
}

// Motion 314 gives frame 48, or 40 with twitch. For a motion not in the list it returns 0 and
// leaves *frame unwritten, so the caller must check the result first.
u32 large_zombie_corpse_frame(s32 motion, bool twitch, s32* frame) {
    for (const hold_pair& h : hold_pairs) {
        if (h.motion != motion) continue;
        *frame = twitch ? h.twitch : h.usual;
        return 1;
    }
    return 0;
}
