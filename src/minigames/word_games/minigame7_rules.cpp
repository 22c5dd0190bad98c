/*
 * Answers window, level and ranking questions from fixed tables and caller-owned records; apart
 * from the two calls that change a rank record, the functions only read. The level and start-frame
 * lookups share one clock, so a later start option drops the player into a later level row. The
 * window queries index all five windows, so the caller must pass the whole array. Grading and
 * inserting a score are independent of each other.
 */
#include "minigame7_rules.h"

#include <cstring>
#include <iterator>

#include "rank_layout.h"

namespace {

constexpr minigame7_level fixed_rows[] = {
    { 0, 0, 1, 0.0f, 1 },      { 3600, 0, 2, 0.0f, 1 },   { 7200, 0, 3, 0.0f, 1 },
    { 10800, 0, 4, 0.1f, 1 },  { 14400, 0, 5, 0.1f, 1 },  { 18000, 0, 5, 0.1f, 2 },
    { 21600, 0, 5, 0.1f, 3 },  { 25200, 0, 5, 0.1f, 4 },  { 28800, 0, 5, 0.1f, 5 },
};
constexpr u32 level_rows = 24;
// Rows 10..24 rise by one typing level every 3600 frames.
struct level_table {
    minigame7_level rows[level_rows];
    constexpr level_table() : rows{} {
        for (u32 i = 0; i < std::size(fixed_rows); ++i) rows[i] = fixed_rows[i];
        // Row numbers count from one here: n = 10 starts at 32400 with typing level 1, n = 24 at
        // 82800 with level 15.
        for (u32 n = 10; n <= level_rows; ++n) rows[n - 1] = { 32400 + 3600 * (n - 10), s32(n - 9), 5, 0.1f, 5 };
    }
};
constexpr level_table levels;

constexpr s32 slot_orders[5][minigame7_windows] = {
    { 2, 1, 3, 0, 4 }, { 1, 3, 2, 0, 4 }, { 2, 0, 4, 1, 3 }, { 1, 3, 0, 4, 2 }, { 2, 0, 4, 1, 3 },
};
constexpr u32 start_frames[] = { 0, 3600, 7200, 10800 };

} // namespace

const u32 minigame7_grade_thresholds[5] = { 50, 30, 15, 10, 5 };

const minigame7_level& minigame7_level_of(u32 frame) {
    u32 row = 0;
    for (u32 i = 0; i < level_rows; ++i)
        if (levels.rows[i].start_frame <= frame) row = i;
    return levels.rows[row];
}

u32 minigame7_start_frame(u8 option) { return start_frames[option < std::size(start_frames) ? option : std::size(start_frames) - 1]; }

s32 minigame7_open_slot(const minigame7_window* w, s32 max_windows) {
    const s32 m = max_windows < 1 ? 1 : max_windows > 5 ? 5 : max_windows;
    // Each order lists all five slots, so a free slot is returned even when m windows are already
    // open; the limit itself is not enforced here.
    for (s32 slot : slot_orders[m - 1])
        if (w[slot].state == minigame7_window_empty) return slot;
    return -1;
}

u32 minigame7_owner_in_group(s32 heading, s32 owner) {
    // The heading entry is outside its own group: heading 80 takes owner 81 but not 80. The 64-bit
    // sum keeps a large heading from overflowing.
    return s64(heading) < owner && s64(owner) <= s64(heading) + minigame7_group_size ? 1 : 0;
}

u32 minigame7_window_binds(const minigame7_window* w, s32 owner) {
    for (u32 i = 0; i < minigame7_windows; ++i)
        if (w[i].binding && w[i].state == minigame7_window_shown && minigame7_owner_in_group(w[i].heading, owner)) return 1;
    return 0;
}

u32 minigame7_heading_taken(const minigame7_window* w, s32 slot, s32 heading) {
    for (s32 i = 0; i < s32(minigame7_windows); ++i)
        if (i != slot && w[i].state != minigame7_window_empty && w[i].heading == heading) return 1;
    return 0;
}

s32 minigame_rank_grade(u32 score, const u32* thresholds) {
    for (s32 g = 0; g < 5; ++g)
        if (score >= thresholds[g]) return g;
    return 5;
}

u32 minigame_rank_insert(rank_record& t, u32 score) {
    const auto value = [&t](u32 row) { return u32(t.rows[row].value) & rank_value_mask; };
    // Once this test is passed, the search stops at the last row at the latest, so the move stays
    // inside the table. A score of 30 lands below an existing 30.
    if (score <= value(rank_record_rows - 1)) return minigame_rank_not_ranked;
    u32 at = 0;
    while (at < rank_record_rows && value(at) >= score) ++at;
    std::memmove(&t.rows[at + 1], &t.rows[at], (rank_record_rows - 1 - at) * sizeof(rank_entry));
    t.rows[at] = rank_entry{};
    t.rows[at].value = s32(score);
    return at;
}

void minigame_rank_history_push(rank_record& t, s32 grade) {
    std::memmove(t.history + 1, t.history, rank_history_size - 1);
    t.history[0] = u8(grade);
    if (t.plays < rank_plays_max) ++t.plays;
}
