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

s32 clamp_stage(s32 s) { return s < 0 ? 0 : s >= minigame17_stages ? minigame17_stages - 1 : s; }

} // namespace

minigame17_stage_row minigame17_stage(s32 mode, s32 stage) {
    const s32 m = mode ? 1 : 0, s = clamp_stage(stage);
    return { fall_speeds[m][s], most_targets[m][s], group_sizes[m][s], groups[m][s], path_frames[m][s] };
}

s32 minigame17_threshold(s32 stage) { return thresholds[clamp_stage(stage)]; }

s32 minigame17_perfect_bonus(s32 stage) {
    const s32 s = clamp_stage(stage);
    return s <= 3 ? 1000 : s <= 8 ? 2000 : 3000;
}

s32 minigame17_formation_category(s32 mode, s32 group_size) {
    if (mode) return 33;
    const s32 n = group_size < 4 ? 4 : group_size > 8 ? 8 : group_size;
    return 27 + (n - 4);
}

u32 minigame17_landing_victims(const u32 alive[2], const u32 locked[2], f32 x) {
    const u32 locks = (locked[0] ? 1u : 0u) | (locked[1] ? 2u : 0u);
    if (locks) return locks;
    const u32 living = (alive[0] ? 1u : 0u) | (alive[1] ? 2u : 0u);
    if (living != 3u) return living;
    return x > 0.0f ? 2u : 1u;
}

s32 minigame17_carrier_entry(s32 slot, s32 group_size, s32 start1, s32 start2) {
    const s32 k = slot / 2;
    return k < group_size ? start1 + k : start2 + k - group_size;
}

f32 minigame17_panel_scale(f32 y) {
    if (y < -16.0f) return 1.0f;
    const f32 s = (y + 11.0f) / 28.5f;
    return s > 0.0f ? s : 0.0f;
}
