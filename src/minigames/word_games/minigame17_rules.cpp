/*
 * Computes the game's rules from arguments and constant tables alone and keeps no state, so the
 * functions can be called in any order. The stage tables are indexed by mode and then by stage,
 * with the stage clamped before each lookup. The flight curves are generated at compile time and
 * copied into the exported array; one function turns a pattern and player into a curve index, and
 * another evaluates that curve at a given time.
 */
#include "minigame17_rules.h"

namespace {

constexpr f32 fall_speeds[2][10] = { { 0.05f, 0.08f, 0.15f, 0.05f, 0.08f, 0.15f, 0.08f, 0.15f, 0.08f, 0.15f },
                                     { 0.05f, 0.08f, 0.05f, 0.08f, 0.08f, 0.15f, 0.08f, 0.15f, 0.08f, 0.15f } };
constexpr s32 most_targets[2][10] = { { 1, 1, 1, 2, 2, 2, 3, 3, 4, 4 }, { 2, 2, 3, 3, 4, 4, 5, 5, 6, 6 } };
constexpr s32 group_sizes[2][10] = { { 4, 4, 5, 5, 6, 6, 7, 7, 8, 8 }, { 4, 4, 4, 4, 4, 4, 4, 4, 4, 4 } };
constexpr s32 groups[2][10] = { { 4, 5, 6, 4, 5, 6, 4, 5, 6, 5 }, { 4, 5, 4, 5, 4, 5, 4, 5, 4, 5 } };
constexpr s32 path_frames[2][10] = { { 180, 120, 180, 120, 180, 120, 180, 120, 180, 120 },
                                     { 180, 180, 150, 150, 120, 120, 90, 90, 60, 60 } };
constexpr s32 thresholds[10] = { 1000, 2000, 3000, 5000, 7000, 10000, 15000, 20000, 30000, 50000 };

// Stages count from 0, so 10 reads the tenth row again and -1 reads the first.
s32 clamp_stage(s32 s) { return s < 0 ? 0 : s >= minigame17_stages ? minigame17_stages - 1 : s; }

} // namespace

minigame17_stage_row minigame17_stage(s32 mode, s32 stage) {
    const s32 m = mode ? 1 : 0, s = clamp_stage(stage);
    return { fall_speeds[m][s], most_targets[m][s], group_sizes[m][s], groups[m][s], path_frames[m][s] };
}

s32 minigame17_threshold(s32 stage) { return thresholds[clamp_stage(stage)]; }

// Stages 0 to 3 pay 1000, 4 to 8 pay 2000 and the last, 9, pays 3000.
s32 minigame17_perfect_bonus(s32 stage) {
    const s32 s = clamp_stage(stage);
    return s <= 3 ? 1000 : s <= 8 ? 2000 : 3000;
}

// One player gets a category for each group size: 4 gives 27, 6 gives 29, 8 gives 31, and sizes
// outside 4 to 8 are clamped. Two players share 33 whatever the size.
s32 minigame17_formation_category(s32 mode, s32 group_size) {
    if (mode) return 33;
    const s32 n = group_size < 4 ? 4 : group_size > 8 ? 8 : group_size;
    return 27 + (n - 4);
}

// Locks win over everything else, including position, and both players are hit when both have
// locked. With both alive and no lock, x = 0 counts as player 1's side. With nobody alive the
// result is 0.
u32 minigame17_landing_victims(const u32 alive[2], const u32 locked[2], f32 x) {
    const u32 locks = (locked[0] ? 1u : 0u) | (locked[1] ? 2u : 0u);
    if (locks) return locks;
    const u32 living = (alive[0] ? 1u : 0u) | (alive[1] ? 2u : 0u);
    if (living != 3u) return living;
    return x > 0.0f ? 2u : 1u;
}

// Slots 2k and 2k + 1 give the same k. With a group size of 4, slot 5 gives k = 2 and start1 + 2,
// while slot 9 gives k = 4 and the first entry of the second group.
s32 minigame17_carrier_entry(s32 slot, s32 group_size, s32 start1, s32 start2) {
    const s32 k = slot / 2;
    return k < group_size ? start1 + k : start2 + k - group_size;
}

f32 minigame17_panel_scale(f32 y) {
    if (y < -16.0f) return 1.0f;
    const f32 s = (y + 11.0f) / 28.5f;
    return s > 0.0f ? s : 0.0f;
}

namespace {

// Player 1's curves (even) enter from the left and player 2's (odd) from the right; the 21
// shapes differ in height and depth so that a stage's groups do not repeat one line.
constexpr auto make_paths() {
    struct table { f32 p[minigame17_paths][4][4]; } t{};
    for (u32 i = 0; i < minigame17_paths; ++i) {
        // Curves 2s and 2s + 1 share shape s, and dir flips only x, which makes them mirror
        // images: curves 6 and 7 are both shape 3.
        const s32 s = s32(i / 2);
        const f32 dir = (i & 1) ? -1.0f : 1.0f;
        // The second control point alone tells the shapes apart: s % 7 sets its height and s % 3
        // its depth, and that pair of remainders does not repeat for s from 0 to 20.
        const f32 pts[4][3] = { { -46.0f * dir, 4.0f + 2.0f * f32(s % 5), -72.0f },
                                { -16.0f * dir, 16.0f - 3.0f * f32(s % 7), -40.0f - 10.0f * f32(s % 3) },
                                { 14.0f * dir, -6.0f + 4.0f * f32(s % 4), -48.0f - 5.0f * f32(s % 5) },
                                { 46.0f * dir, 6.0f + 3.0f * f32(s % 3), -76.0f } };
        for (u32 k = 0; k < 4; ++k) {
            for (u32 c = 0; c < 3; ++c) t.p[i][k][c] = pts[k][c];
            t.p[i][k][3] = 1.0f;
        }
    }
    return t;
}
constexpr auto path_table = make_paths();

} // namespace

// An array cannot be initialised from another array, so each element is spelled out. The number of
// rows must follow minigame17_paths: too few would leave all-zero curves at the end, too many
// would not compile.
const f32 minigame17_path_points[minigame17_paths][4][4] = {
#define ROW(i) { { path_table.p[i][0][0], path_table.p[i][0][1], path_table.p[i][0][2], path_table.p[i][0][3] }, \
                 { path_table.p[i][1][0], path_table.p[i][1][1], path_table.p[i][1][2], path_table.p[i][1][3] }, \
                 { path_table.p[i][2][0], path_table.p[i][2][1], path_table.p[i][2][2], path_table.p[i][2][3] }, \
                 { path_table.p[i][3][0], path_table.p[i][3][1], path_table.p[i][3][2], path_table.p[i][3][3] } }
    ROW(0),  ROW(1),  ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6),  ROW(7),  ROW(8),  ROW(9),  ROW(10), ROW(11), ROW(12), ROW(13),
    ROW(14), ROW(15), ROW(16), ROW(17), ROW(18), ROW(19), ROW(20), ROW(21), ROW(22), ROW(23), ROW(24), ROW(25), ROW(26), ROW(27),
    ROW(28), ROW(29), ROW(30), ROW(31), ROW(32), ROW(33), ROW(34), ROW(35), ROW(36), ROW(37), ROW(38), ROW(39), ROW(40), ROW(41),
#undef ROW
};

// For one player, patterns 0 to 20 take the even curves and 21 to 41 the odd ones: 25 gives 1 + 4
// * 2 = 9. For two, pattern 3 gives curve 6 to player 1 and 7 to player 2.
u32 minigame17_path_of(s32 mode, s32 pattern, s32 player) {
    s32 p;
    if (mode) p = 2 * pattern + (player ? 1 : 0);
    else p = pattern / 21 + (pattern % 21) * 2;
    return p >= 0 && p < s32(minigame17_paths) ? u32(p) : 0u;
}

void minigame17_path_point(u32 path, f32 t, f32 out[3]) {
    if (path >= minigame17_paths) path = 0;
    if (!(t >= 0.0f)) t = 0.0f;   // NaN too
    if (t > 1.0f) t = 1.0f;
    const f32 u = 1.0f - t;
    // The weights add up to 1, so t = 0 gives the first control point and t = 1 the last. At t =
    // 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const f32 w[4] = { u * u * u, 3.0f * u * u * t, 3.0f * u * t * t, t * t * t };
    const f32(*p)[4] = minigame17_path_points[path];
    for (u32 c = 0; c < 3; ++c) out[c] = w[0] * p[0][c] + w[1] * p[1][c] + w[2] * p[2][c] + w[3] * p[3][c];
}

s32 minigame17_game_total(s32 record_score, s32 stage_totals, s32 bonus_points) {
    // Widening the first operand makes both additions 64-bit, so a sum past the 32-bit range is
    // caught by the clamp below instead of overflowing.
    const s64 sum = s64(record_score) + stage_totals + bonus_points;
    return sum > 0x7FFFFFFF ? 0x7FFFFFFF : sum < 0 ? 0 : s32(sum);
}

s32 minigame17_shown(s32 value, s32 cap) { return value < 0 ? 0 : value > cap ? cap : value; }

s32 minigame17_stage_bonus(s32 stage, s32 hits, s32 possible) {
    // Without the first test a stage that offered no targets would pay the bonus, since 0 hits
    // reach 0 possible.
    return possible > 0 && hits >= possible ? minigame17_perfect_bonus(stage) : 0;
}
