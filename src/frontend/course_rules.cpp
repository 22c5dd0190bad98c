/*
 * Turns a finished run's counts into the value it is ranked by and a grade, and files both in
 * records the caller owns. Nothing here keeps state between calls. Grades run from 0, the best, to
 * 4, while the best-grade bytes hold 4 minus the grade, so there a higher byte is better and zero
 * doubles as no record.
 */
#include "course_rules.h"

#include <cstring>

#include "rank_layout.h"

namespace {

constexpr s32 points_cap = 9999;

// The first limit reached wins and meeting it exactly counts, so the limits must descend.
s32 grade_by(s32 value, const s32 (&limits)[4]) {
    for (s32 g = 0; g < 4; ++g)
        if (value >= limits[g]) return g;
    return 4;
}

// Course 1's points. The accuracy is whole percent (trunc(100 c / k)), so every product below
// is exact in integers: c x a x 10 is c x percent / 10, and the kana method's factor 1.37
// makes c x percent x 137 / 1000. Truncated toward zero as the rule says.
s32 course1_points(const course_run_counts& c) {
    // For example, 105 keys with 100 correct and 20 words give 5 misses and 95 percent; without
    // kana input that is (9500 + 40000 - 7500) / 10 = 4200 points.
    const s64 correct = c.correct_keys;
    const s64 misses = c.keys > c.correct_keys ? s64(c.keys) - correct : 0;
    const s64 typed = correct + misses;
    const s64 percent = typed > 0 ? correct * 100 / typed : 0;
    const s64 words = c.words;
    s64 v;
    if (c.kana_input) v = (words * 200 * 1000 + correct * percent * 137 - misses * 200 * 1000) / 1000;
    else v = (correct * percent + words * 200 * 10 - misses * 150 * 10) / 10;
    if (v < 0) v = 0;
    // Only a run without a miss can pass the cap, and so reach grade 0.
    if (v > points_cap && misses != 0) v = points_cap;
    return v > 0x7FFFFFFF ? 0x7FFFFFFF : s32(v);
}

} // namespace

s32 course_of_area(u32 area) {
    for (u32 k = 0; k < course_count; ++k)
        if (course_areas[k] == area) return s32(k);
    return -1;
}

s32 course_turn(s32 selection, s32 direction) {
    const s32 n = s32(course_count);
    // The remainder keeps the sign in C++, so a step back from 0 gives -1 and needs the count
    // added to wrap to the last course.
    s32 s = (selection + (direction > 0 ? 1 : direction < 0 ? -1 : 0)) % n;
    return s < 0 ? s + n : s;
}

u8 course_level_of(const u8* best_grades, s32 course) {
    if (!best_grades || course < 0 || course >= s32(course_count)) return 0;
    return best_grades[course] > 4 ? 4 : best_grades[course];
}

course_result course_result_of(u32 area, const course_run_counts& c) {
    switch (area) {
    case 1: {
        const u64 v = u64(c.speed_total) + c.char_total;
        const s32 value = v > 0x7FFFFFFF ? 0x7FFFFFFF : s32(v);
        return { value, grade_by(value, course_grade_limits[0]) };
    }
    case 3: {
        const s32 value = course1_points(c);
        return { value, grade_by(value, course_grade_limits[1]) };
    }
    case 5: {
        const s32 t = c.frames;
        const s32(&limit)[4] = course_grade_limits[2];
        // Fewer frames are better here, so the limits ascend. A hit rules out grade 0 only: a run
        // that fast still gets grade 1.
        const s32 grade = t <= limit[0] && !c.hit ? 0 : t <= limit[1] ? 1 : t <= limit[2] ? 2 : t <= limit[3] ? 3 : 4;
        return { t, grade };
    }
    default: return { 999, 5 };
    }
}

s32 course_typing_rate(u32 count, u32 frames) {
    if (frames == 0) return 0;
    // Hundredths per second at 60 frames a second: 300 in 3600 frames gives 500. The product is
    // 64-bit because it can outgrow 32 bits.
    const u64 rate = u64(count) * 100 * 60 / frames;
    return rate > 999 ? 999 : s32(rate);
}

s32 course_average_word_frames(u32 frame_sum, u32 words) {
    if (words == 0) return 0;
    const u32 frames = frame_sum / words;
    return frames > 0x7FFFFFFF ? 0x7FFFFFFF : s32(frames);
}

s32 course_share_percent(u32 count, u32 of) {
    if (of == 0) return 0;
    const u64 share = u64(count) * 100 / of;
    return share > 999 ? 999 : s32(share);
}

void course_class_rows_of(const u32 (&speed_sum)[course_speed_classes], const u32 (&words)[course_speed_classes],
                          course_class_row (&out)[course_class_rows]) {
    for (u32 row = 0; row < course_class_rows - 1; ++row) out[row] = { speed_sum[10 - row], words[10 - row] };
    course_class_row& low = out[course_class_rows - 1];
    low = {};
    // Classes 0 to 3 share the last row, so the rows before it must end at class 4.
    for (u32 c = 0; c < 4; ++c) low.speed_sum += speed_sum[c], low.words += words[c];
}

s32 course_rank_play(rank_record& record, s32 course, s32 value, s32 grade) {
    s32 taken = course_not_ranked;
    if (value > 0 && course >= 0 && course < s32(course_count)) {
        for (u32 row = 0; row < rank_record_rows; ++row) {
            const u32 held = u32(record.rows[row].value) & rank_value_mask;
            // Course 2 ranks low times first, so an empty row's 0 must be tested apart. A tie goes
            // below the older entry.
            const bool beats = course == 2 ? (held == 0 || held > u32(value)) : held < u32(value);
            if (!beats) continue;
            std::memmove(&record.rows[row + 1], &record.rows[row], (rank_record_rows - 1 - row) * sizeof(record.rows[0]));
            record.rows[row] = {};
            record.rows[row].value = value;
            taken = s32(row);
            break;
        }
    }
    // The history and the play count advance even when the run took no row.
    std::memmove(&record.history[1], &record.history[0], rank_history_size - 1);
    record.history[0] = u8(grade < 0 ? 0 : grade > 5 ? 5 : grade);
    if (record.plays < rank_plays_max) ++record.plays;
    return taken;
}

u32 course_best_grade_store(u8* best_grades, s32 course, s32 grade) {
    if (!best_grades || course < 0 || course >= s32(course_count)) return 0;
    const s32 b = 4 - grade;
    // Grade 5 becomes -1 and is never stored.
    if (b > s32(best_grades[course]) && b < 5) {
        best_grades[course] = u8(b);
        return 1;
    }
    return 0;
}
