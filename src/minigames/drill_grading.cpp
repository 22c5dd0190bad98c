/*
 * Turns what a drill's play kept into a value, a grade, a level and a place in the ranking. The
 * area picks which count or time is measured, and the value is then compared with four limits
 * running from the hardest to the easiest. Area 3 is graded apart, by its time alone once its
 * outcome is 0. Ranking asks again whether small values win, so the area and outcome passed there
 * must be those used for grading.
 */
#include "drill_grading.h"

#include <cstring>

#include "rank_layout.h"

namespace {

constexpr s32 no_value = 999;

// Thresholds of grades 0..3; anything else is grade 4.
struct grade_row {
    u32 area;
    bool at_most;        // the value must be at most the threshold (times), else at least
    s32 limits[4];
};
constexpr grade_row grade_rows[] = {
    { 1, false, { 160, 128, 32, 16 } },   { 5, false, { 120, 100, 80, 40 } }, { 7, false, { 60, 50, 30, 18 } },
    { 9, false, { 40, 20, 10, 5 } },      { 11, false, { 50, 40, 25, 12 } }, { 13, false, { 45, 30, 15, 10 } },
    { 15, true, { 2700, 5400, 7200, 10800 } }, { 17, false, { 45, 30, 20, 10 } }, { 19, false, { 7200, 3600, 2700, 1800 } },
    { 21, false, { 18, 8, 4, 1 } },       { 23, false, { 36, 24, 16, 8 } },  { 25, true, { 3600, 4800, 6000, 7200 } },
};

s32 measured(u32 area, const drill_play& p) {
    switch (area) {
    case 1: case 5: case 7: return p.d;
    case 9: return p.awards[1] + p.awards[2] + p.awards[3];
    case 11: case 13: case 17: case 23: return p.awards[0];
    case 15: case 19: case 25: return p.play_frames;
    case 21: return p.awards[1] + p.awards[2];
    default: return no_value;
    }
}

u32 row_value(const rank_entry& e) { return e.value & rank_value_mask; }

} // namespace

drill_result drill_grade(u32 area, const drill_play& play) {
    if (area == 3) {
        // A hit loses the drill: grade 4 whatever the time, and nothing to rank.
        if (play.outcome != 0) return { no_value, 4 };
        const s32 t = play.play_frames;
        return { t, t <= 16800 ? 0 : t <= 19200 ? 1 : t <= 21600 ? 2 : 3 };
    }
    const s32 v = measured(area, play);
    for (const grade_row& r : grade_rows) {
        if (r.area != area) continue;
        // The limits run from strict to lenient, so the first one met gives the best grade earned.
        // In area 21 a value of 9 misses 18 but reaches 8, which is grade 1; in area 15, 5400
        // frames fails 2700 and meets 5400, also grade 1.
        for (s32 g = 0; g < 4; ++g)
            if (r.at_most ? v <= r.limits[g] : v >= r.limits[g]) return { v, g };
        return { v, 4 };
    }
    return { no_value, 4 };
}

bool drill_smaller_is_better(u32 area, s32 outcome) { return (area == 3 && outcome == 0) || area == 15 || area == 25; }

u32 drill_level_update(u8* levels, u32 drill, s32 grade) {
    if (!levels || drill >= drill_level_count || grade < 0 || grade > 4) return 0;
    const u8 before = levels[drill] > 4 ? 4 : levels[drill];   // a stored 5 counts as 4
    const u8 earned = u8(4 - grade);
    if (earned > before) levels[drill] = earned;
    return drill == 12 && levels[drill] != before && levels[drill] > 0 ? 1 : 0;
}

s32 drill_rank_insert(rank_record& record, u32 area, s32 outcome, s32 value) {
    if (area == 3 && outcome != 0) return drill_not_ranked;
    const bool smaller = drill_smaller_is_better(area, outcome);
    const u32 v = u32(value);
    for (u32 row = 0; row < rank_record_rows; ++row) {
        const u32 held = row_value(record.rows[row]);
        // Where larger is better, a value of 0 never enters, since 0 beats not even an empty row.
        const bool beats = smaller ? (held == 0 || v < held) : v > held;
        if (!beats) continue;
        // Rows shift before the new one is written, or the beaten entry would be lost. With five
        // rows, taking row 1 moves three entries to rows 2..4; taking row 4 moves none.
        std::memmove(&record.rows[row + 1], &record.rows[row], (rank_record_rows - 1 - row) * sizeof(rank_entry));
        record.rows[row] = rank_entry{};
        record.rows[row].value = value;
        return s32(row);
    }
    return drill_not_ranked;
}
