// The common zombie's class tables: the reference rows, every kind and variant covered, and
// the accessors' refusal of indexes from damaged data.
#include <gtest/gtest.h>

#include "zombie_tables.h"

namespace {

TEST(ZombieTables, RadiusByKind) {
    // Radii are listed for 26 kinds, more than have motion and attack rows: those accept kind 20
    // and refuse 21.
    const f32 want[26] = { 10, 15, 15, 15, 15, 15, 15, 10, 10, 10, 10, 10, 10,
                           10, 15, 10, 10, 10, 10, 10, 10, 10, 10, 15, 15, 10 };
    for (s32 k = 0; k < 26; ++k) EXPECT_EQ(zombie_radius(k), want[k]) << k;
    // The first index on either side of the list gets 0.0, not the nearest kind's radius.
    EXPECT_EQ(zombie_radius(-1), 0.0f);
    EXPECT_EQ(zombie_radius(26), 0.0f);
}

TEST(ZombieTables, MotionRowsByKindAndVariant) {
    // Only a row's first five entries are compared. The row goes on past them: the reactions test
    // reads row[4 + react_part] with react_part up to 2, so up to entry 6.
    struct Case { s32 kind, variant; s32 row[5]; };
    const Case cases[] = {
        { 0, 0, { 299, 299, 301, 293, 285 } },      // A
        { 0, 3, { 1013, 1013, 1013, 1013, 1013 } }, // B
        { 0, 8, { 1032, 1057, 1079, 1025, 1065 } }, // C
        { 1, 8, { 13, 13, 11, 11, 12 } },           // F
        { 2, 1, { 201, 200, 197, 197, 198 } },      // G
        { 3, 0, { 307, 308, 304, 305, 306 } },      // H
        { 5, 7, { 470, 1057, 472, 469, 471 } },     // K
        { 10, 3, { 1111, 1112, 1108, 1108, 1106 } },// M
        { 10, 8, { 992, 989, 996, 988, 993 } },     // O
        { 13, 3, { 489, 1057, 487, 488, 492 } },    // P
        { 14, 8, { 396, 396, 397, 395, 398 } },     // E
        { 18, 0, { 189, 190, 192, 181, 191 } },     // L
        { 20, 8, { 826, 827, 833, 825, 822 } },     // D
        { 6, 6, { 519, 520, 523, 1025, 521 } },     // J
        { 11, 6, { 990, 991, 995, 987, 994 } },     // N
    };
    for (const Case& c : cases) {
        const s32* row = zombie_motion_row(c.kind, c.variant);
        // A null row has to end the test here, because the loop below reads through the pointer.
        ASSERT_NE(row, nullptr) << c.kind << "/" << c.variant;
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(row[i], c.row[i]) << c.kind << "/" << c.variant << " entry " << i;
    }
}

TEST(ZombieTables, EveryKindAndVariantHasRowsAndNothingElseDoes) {
    for (s32 k = 0; k < zombie_kind_count; ++k) {
        for (s32 v = 0; v < zombie_variant_count; ++v) {
            EXPECT_NE(zombie_motion_row(k, v), nullptr) << k << "/" << v;
            EXPECT_GT(zombie_radius(k), 0.0f);
            for (s32 r = 0; r < 4; ++r) EXPECT_NE(zombie_attack_row_of(k, v, r), nullptr) << k << "/" << v << "/" << r;
            for (u32 lost = 0; lost < 8; ++lost) {
                // The choice goes by the draw above its low four bits, so steps of 16 visit each
                // of the ten slots once: 0 is slot 0, 16 is slot 1, 144 is slot 9.
                for (u32 draw = 0; draw < 160; draw += 16) {
                    const s32 c = zombie_attack_choice(k, v, lost, draw);
                    // The refusal value is -1, and the mask below would turn it into row 255, so
                    // the sign is checked before the choice is used.
                    ASSERT_GE(c, 0);
                    // Every choice names a row that exists.
                    EXPECT_NE(zombie_attack_row_of(k, v, c & 0xFF), nullptr) << k << "/" << v << " choice " << c;
                }
            }
            // Part 15 is the last one with a motion; 16 is refused with 0 further down.
            EXPECT_NE(zombie_react_motion(k, v, 15), 0);
        }
    }
    struct Bad { s32 kind, variant; };
    // The first four pairs each step just past one bound, a kind of -1 or 21 or a variant of -1 or
    // 9, with the other index valid. The last pair breaks both bounds.
    for (const Bad b : { Bad{ -1, 0 }, Bad{ 21, 0 }, Bad{ 0, -1 }, Bad{ 0, 9 }, Bad{ 127, 127 } }) {
        EXPECT_EQ(zombie_kind_variant_valid(b.kind, b.variant), 0u);
        EXPECT_EQ(zombie_motion_row(b.kind, b.variant), nullptr);
        EXPECT_EQ(zombie_attack_row_of(b.kind, b.variant, 0), nullptr);
        // Row 0 is a real row, so a refused choice has to be negative, while a refused motion is
        // 0.
        EXPECT_EQ(zombie_attack_choice(b.kind, b.variant, 0, 0), -1);
        EXPECT_EQ(zombie_react_motion(b.kind, b.variant, 0), 0);
    }
    // A row index counts on from the variant's first row, four rows to a variant, and may run into
    // the next variant. Variant 8 has none after it, so its index 4 is refused.
    EXPECT_EQ(zombie_attack_row_of(0, 8, 4), nullptr);   // past the last variant's rows
    EXPECT_EQ(zombie_attack_row_of(0, 0, -1), nullptr);
    EXPECT_EQ(zombie_react_motion(0, 0, 16), 0);
}

// A failed ASSERT returns only from this helper, which keeps the null pointer from being read; the
// calling test goes on to its next row.
void expect_row(const zombie_attack_row* r, s16 attack, s16 approach, f32 reach, s16 frame, s16 kind, u16 mask) {
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->attack_motion, attack);
    EXPECT_EQ(r->approach_motion, approach);
    EXPECT_EQ(r->reach, reach);
    EXPECT_EQ(r->hit_frame, frame);
    EXPECT_EQ(r->hit_kind, kind);
    EXPECT_EQ(r->parts_mask, mask);
}

TEST(ZombieTables, ReferenceAttackRowsAndChoices) {
    expect_row(zombie_attack_row_of(0, 0, 2), 283, 293, 26.0f, 38, 7, 0x8);
    expect_row(zombie_attack_row_of(0, 0, 3), 282, 293, 36.0f, 55, 7, 0x8);
    expect_row(zombie_attack_row_of(2, 0, 0), 203, 197, 30.0f, 30, 8, 0x2);
    expect_row(zombie_attack_row_of(2, 0, 1), 202, 197, 40.0f, 25, 8, 0x4);
    expect_row(zombie_attack_row_of(2, 0, 2), 196, 197, 30.0f, 40, 8, 0x6);
    expect_row(zombie_attack_row_of(2, 0, 3), 1040, 197, 25.0f, 62, 7, 0x8);
    // Kind 0 variant 0 chooses 3 3 3 6 6 6 2 2 2 2 for every loss but the last; choice 6 is
    // the next variant's row 2, the same swing.
    const s32 want[10] = { 3, 3, 3, 6, 6, 6, 2, 2, 2, 2 };
    for (u32 lost = 0; lost < 7; ++lost)
        for (u32 i = 0; i < 10; ++i) EXPECT_EQ(zombie_attack_choice(0, 0, lost, i << 4), want[i]) << lost << "," << i;
    // Index 6 from variant 0 is 4 + 2, so it lands on row 2 of variant 1. Comparing the pointers
    // shows it is the same table entry, not just one with equal values.
    EXPECT_EQ(zombie_attack_row_of(0, 0, 6), zombie_attack_row_of(0, 1, 2));
    // Only the low 16 bits of the draw and the low three bits of the losses count.
    EXPECT_EQ(zombie_attack_choice(0, 0, 8, 0x10030), 6);
}

TEST(ZombieTables, ReactMotionsByPartClassAndStandChance) {
    // Neighbouring parts share a motion: 0-1, 2, 3-5, 6-8, 9, 10-12 and 13-15.
    const s32 want[16] = { 1039, 1039, 1034, 1038, 1038, 1038, 1036, 1036, 1036, 1031, 1018, 1018, 1018, 1017, 1017, 1017 };
    for (s32 p = 0; p < 16; ++p) EXPECT_EQ(zombie_react_motion(0, 0, p), want[p]) << p;
    u32 alt = 0;
    // The chance comes back as 0 or 1, so the sum counts the slots that take the alternative,
    // seven in ten. The two checks after it place the edge: slot 6 (draw 96) still takes it, slot
    // 7 (draw 112) does not.
    for (u32 i = 0; i < 10; ++i) alt += zombie_stand_alt_chance(i << 4);
    EXPECT_EQ(alt, 7u);
    EXPECT_EQ(zombie_stand_alt_chance(6 << 4), 1u);
    EXPECT_EQ(zombie_stand_alt_chance(7 << 4), 0u);
}

} // namespace
