#include "zombie_tables.h"

namespace {

const f32 radius_table[zombie_radius_kinds] = {
    10, 15, 15, 15, 15, 15, 15, 10, 10, 10, 10, 10, 10, 10, 15, 10, 10, 10, 10, 10, 10, 10, 10, 15, 15, 10,
};

// Motion rows A..P and, per kind, the row letter of each variant 0..8.
// Entries 5 and 6: the reactions to an arm hit and a head hit.
const s32 motion_rows[16][zombie_motion_row_length] = {
    { 299, 299, 301, 293, 285, 1036, 1039 },  // A
    { 1013, 1013, 1013, 1013, 1013, 1036, 1039 },  // B
    { 1032, 1057, 1079, 1025, 1065, 1036, 1039 },  // C
    { 826, 827, 833, 825, 822, 1036, 1039 },  // D
    { 396, 396, 397, 395, 398, 1036, 1039 },  // E
    { 13, 13, 11, 11, 12, 1036, 1039 },  // F
    { 201, 200, 197, 197, 198, 1036, 1039 },  // G
    { 307, 308, 304, 305, 306, 1036, 1039 },  // H
    { 737, 738, 732, 734, 735, 1036, 1039 },  // I
    { 519, 520, 523, 1025, 521, 1036, 1039 },  // J
    { 470, 1057, 472, 469, 471, 1036, 1039 },  // K
    { 189, 190, 192, 181, 191, 1036, 1039 },  // L
    { 1111, 1112, 1108, 1108, 1106, 1036, 1039 },  // M
    { 990, 991, 995, 987, 994, 1036, 1039 },  // N
    { 992, 989, 996, 988, 993, 1036, 1039 },  // O
    { 489, 1057, 487, 488, 492, 1036, 1039 },  // P
};
const char motion_letters[zombie_kind_count][zombie_variant_count + 1] = {
    "AAABCCCCC", "CDDDDDEDF", "CGGHHHIII", "HHHIIIIII", "CGGHHHIII", "IIIIIIJKK", "IIIIIIJKK",
    "CCCCCCCGG", "CCCCCCCGG", "LLLLLLECD", "JKKMMMKNO", "KKMMMKNOC", "KKMMMKNOC", "NOCPLLLLL",
    "CPLLLLLLE", "LLLLLLECD", "LLLLLLECD", "LLLLLLECD", "LLLLLLECD", "CDDDDDEDD", "CDDDDDEDD",
};

// Attack row sets, by the digit of attack_letters. Kind 0's and kind 2's first sets are the
// reference rows; the others follow their pattern: two one-arm swings, a two-arm swing and a
// lunge that needs nothing.
const zombie_attack_row attack_sets[][zombie_attack_rows] = {
    {   // 0: kind 0
        { 281, 293, 26.0f, 30, 7, zombie_needs_arm_a, 0 },
        { 1041, 293, 22.0f, 24, 8, zombie_needs_head, 0 },
        { 283, 293, 26.0f, 38, 7, zombie_needs_none, 0 },
        { 282, 293, 36.0f, 55, 7, zombie_needs_none, 0 },
    },
    {   // 1: kind 2
        { 203, 197, 30.0f, 30, 8, zombie_needs_arm_a, 0 },
        { 202, 197, 40.0f, 25, 8, zombie_needs_arm_b, 0 },
        { 196, 197, 30.0f, 40, 8, zombie_needs_arm_a | zombie_needs_arm_b, 0 },
        { 1040, 197, 25.0f, 62, 7, zombie_needs_none, 0 },
    },
    {   // 2: walker
        { 1035, 1079, 28.0f, 30, 8, zombie_needs_arm_a, 0 },
        { 1037, 1079, 28.0f, 30, 8, zombie_needs_arm_b, 0 },
        { 1041, 1079, 24.0f, 24, 9, zombie_needs_head, 0 },
        { 1040, 1079, 25.0f, 62, 7, zombie_needs_none, 0 },
    },
    {   // 3: heavy
        { 309, 304, 32.0f, 36, 8, zombie_needs_arm_a, 0 },
        { 310, 304, 32.0f, 36, 8, zombie_needs_arm_b, 0 },
        { 311, 304, 34.0f, 40, 8, zombie_needs_arm_a | zombie_needs_arm_b, 0 },
        { 1040, 304, 25.0f, 62, 7, zombie_needs_none, 0 },
    },
    {   // 4: crawler
        { 1109, 1108, 20.0f, 20, 9, zombie_needs_head, 0 },
        { 1110, 1108, 20.0f, 16, 8, zombie_needs_arm_a, 0 },
        { 1110, 1108, 20.0f, 16, 8, zombie_needs_arm_b, 0 },
        { 1109, 1108, 22.0f, 24, 7, zombie_needs_none, 0 },
    },
};
// Per kind, the set of each variant (a digit of attack_sets).
const char attack_letters[zombie_kind_count][zombie_variant_count + 1] = {
    "000022222", "222222222", "111333333", "333333333", "111333333", "222222222", "222222222",
    "222222222", "222222222", "222222222", "222242222", "222242222", "222242222", "222222222",
    "222222222", "222222222", "222222222", "222222222", "222222222", "222222222", "222222222",
};

// Attack choices: eight rows of ten, one per loss combination of head (1) and arms (2, 4).
struct choice_set {
    u8 c[zombie_attack_choices];
};
constexpr choice_set make_kind0_choice() {
    // Row 6 is the next variant's row 2, which kind 0's first variants share.
    choice_set c{};
    const u8 row[10] = { 3, 3, 3, 6, 6, 6, 2, 2, 2, 2 };
    for (u32 l = 0; l < 8; ++l)
        for (u32 i = 0; i < 10; ++i) c.c[l * 10 + i] = l == 7 ? 3 : row[i];
    return c;
}
constexpr choice_set make_mixed_choice() {
    // Every row may be chosen whatever is lost: a swing with a lost arm plays and misses.
    choice_set c{};
    const u8 row[10] = { 0, 0, 1, 1, 2, 2, 3, 3, 3, 0 };
    for (u32 i = 0; i < zombie_attack_choices; ++i) c.c[i] = row[i % 10];
    return c;
}
constexpr choice_set kind0_choice = make_kind0_choice();
constexpr choice_set mixed_choice = make_mixed_choice();

// Flinch motions by react class (part_react_class).
const s32 react_motions[zombie_react_classes] = { 1039, 1034, 1039, 1038, 1036, 1031, 1018, 1017 };

const u32 stand_alt_chance[10] = { 1, 1, 1, 1, 1, 1, 1, 0, 0, 0 };

} // namespace

const u16 part_react_class[16] = { 0, 2, 1, 3, 3, 3, 4, 4, 4, 5, 6, 6, 6, 7, 7, 7 };

u32 zombie_kind_variant_valid(s32 kind, s32 variant) {
    return kind >= 0 && kind < zombie_kind_count && variant >= 0 && variant < zombie_variant_count ? 1 : 0;
}

f32 zombie_radius(s32 kind) {
    return kind >= 0 && u32(kind) < zombie_radius_kinds ? radius_table[kind] : 0.0f;
}

const s32* zombie_motion_row(s32 kind, s32 variant) {
    if (!zombie_kind_variant_valid(kind, variant)) return nullptr;
    return motion_rows[motion_letters[kind][variant] - 'A'];
}

const zombie_attack_row* zombie_attack_row_of(s32 kind, s32 variant, s32 row) {
    if (!zombie_kind_variant_valid(kind, variant) || row < 0) return nullptr;
    const s32 v = variant + row / s32(zombie_attack_rows);
    if (v >= zombie_variant_count) return nullptr;
    return &attack_sets[attack_letters[kind][v] - '0'][row % s32(zombie_attack_rows)];
}

s32 zombie_attack_choice(s32 kind, s32 variant, u32 lost_parts, u32 r) {
    if (!zombie_kind_variant_valid(kind, variant)) return -1;
    const choice_set& c = kind == 0 && variant == 0 ? kind0_choice : mixed_choice;
    return c.c[((u16(r) >> 4) % 10) + (lost_parts & 7) * 10];
}

s32 zombie_part_react_class(s32 part) {
    return part >= 0 && u32(part) < zombie_part_count ? part_react_class[part] : -1;
}

s32 zombie_react_motion(s32 kind, s32 variant, s32 part) {
    const s32 c = zombie_part_react_class(part);
    if (!zombie_kind_variant_valid(kind, variant) || c < 0) return 0;
    return react_motions[c];
}

const s32* zombie_react_row(s32 kind, s32 variant) {
    return zombie_kind_variant_valid(kind, variant) ? react_motions : nullptr;
}

u32 zombie_stand_alt_chance(u32 r) { return stand_alt_chance[(u16(r) >> 4) % 10]; }
