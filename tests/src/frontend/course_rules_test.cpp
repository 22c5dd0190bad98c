// The three-course mode's rules: the carousel's turns, each course's value and grade at its
// limits (the points cap that only a run without a miss passes, a hit in course 2), the
// ranking's ties and refusals with the history and the play count, and the best grade kept.
#include <gtest/gtest.h>

#include "course_rules.h"
#include "rank_layout.h"

namespace {

// Three courses in a ring, with one byte of best grade for each. A course outside 0..2 has no byte
// and reads as level 0. Areas 1, 3 and 5 hold the courses; an area between them gives -1.
TEST(CourseRules, TheCarouselWrapsAndShowsTheBestGrade) {
    EXPECT_EQ(course_turn(0, -1), 2) << "left from course 0 is course 2";
    EXPECT_EQ(course_turn(2, 1), 0);
    EXPECT_EQ(course_turn(1, 1), 2);
    const u8 best[3] = { 1, 0, 5 };
    EXPECT_EQ(course_level_of(best, course_turn(0, -1)), 4) << "course 2's byte, 5 read as 4";
    EXPECT_EQ(course_level_of(best, 0), 1);
    EXPECT_EQ(course_level_of(best, 3), 0);
    EXPECT_EQ(course_of_area(3), 1);
    EXPECT_EQ(course_of_area(2), -1);
}

TEST(CourseRules, ValuesAndGradesAtTheirLimits) {
    struct value_case {
        const char* what;
        u32 area;
        course_run_counts c;
        s32 value, grade;
    };
    // Counts left out of a row are zero. Course 0 adds its first two counts. Course 1's rows fit
    // keys * 10 * percent + words * 200 - misses * 150: 500 right of 520 is 96 percent, so 4800 +
    // 2000 - 3000 = 3800. With kana keys it is 5000 * 1.37 * 0.96 + 2000 - 20 * 200 = 4576. Course
    // 2 is a time in frames, 60 to the second, where less is better, and a hit alone turns grade 0
    // into 1.
    const value_case cases[] = {
        { "course 0 at 9500", 1, { 9000, 500 }, 9500, 0 },
        { "course 0 just below", 1, { 9000, 499 }, 9499, 1 },
        { "course 0 below 4000", 1, { 3999, 0 }, 3999, 4 },
        { "course 1 without a miss passes the cap", 3, { 0, 0, 1000, 1000, 30, 0 }, 16000, 0 },
        { "course 1 with one miss stops at 9999", 3, { 0, 0, 1000, 1001, 30, 0 }, 9999, 1 },
        { "course 1 romaji: 96 percent", 3, { 0, 0, 500, 520, 10, 0 }, 3800, 4 },
        { "course 1 kana keys: the 1.37 factor and misses at 200", 3, { 0, 0, 500, 520, 10, 1 }, 4576, 4 },
        { "course 1 below 0 is 0", 3, { 0, 0, 10, 100, 0, 0 }, 0, 4 },
        { "course 1 without a key: words only", 3, { 0, 0, 0, 0, 3, 0 }, 600, 4 },
        { "course 2 at 60 seconds without a hit", 5, { 0, 0, 0, 0, 0, 0, 3600, 0 }, 3600, 0 },
        { "course 2 at 60 seconds after a hit", 5, { 0, 0, 0, 0, 0, 0, 3600, 1 }, 3600, 1 },
        { "course 2 just past 60 seconds", 5, { 0, 0, 0, 0, 0, 0, 3601, 0 }, 3601, 1 },
        { "course 2 at 80 seconds", 5, { 0, 0, 0, 0, 0, 0, 4800, 0 }, 4800, 3 },
        { "course 2 past 80 seconds", 5, { 0, 0, 0, 0, 0, 0, 4801, 0 }, 4801, 4 },
        { "no course", 7, { 9999, 9999 }, 999, 5 },
    };
    for (const value_case& c : cases) {
        const course_result r = course_result_of(c.area, c.c);
        EXPECT_EQ(r.value, c.value) << c.what;
        EXPECT_EQ(r.grade, c.grade) << c.what;
    }
}

// Fills the rows from the top and leaves the rest at 0, which the ranking treats as empty. Nothing
// is sorted or bounds-checked here: pass the values best first, and no more than the record has
// rows.
rank_record rows_of(std::initializer_list<s32> values) {
    rank_record r{};
    u32 k = 0;
    for (s32 v : values) r.rows[k++].value = v;
    return r;
}

// The second argument chooses the order: course 2 ranks times, lowest first, and the others rank
// points, highest first. The last argument is the grade that goes into the history.
TEST(CourseRules, EqualResultsEnterBelowAndEveryPlayCounts) {
    rank_record times = rows_of({ 3000, 3600 });
    times.rows[0].name[0] = 'A';
    EXPECT_EQ(course_rank_play(times, 2, 3000, 0), 1) << "an equal time enters below";
    EXPECT_EQ(times.rows[0].name[0], 'A');
    EXPECT_EQ(times.rows[2].value, 3600);
    // The rows are now 3000, 3000 and 3600, so 9000 lands in row 3. The 0 there must be read as
    // empty, not as an unbeatable time.
    EXPECT_EQ(course_rank_play(times, 2, 9000, 4), 3) << "an empty row takes any time";
    times.rows[0].value = 2000 | 0x10000000;   // a writer's flag bit is not part of the value
    // With the flag masked off, row 0 is 2000 and 2500 goes below it. Compared raw, row 0 would
    // look far slower and 2500 would wrongly take first place.
    EXPECT_EQ(course_rank_play(times, 2, 2500, 1), 1);

    rank_record points = rows_of({ 9000, 8000, 7000, 6000, 5000 });
    EXPECT_EQ(course_rank_play(points, 0, 8000, 1), 2) << "an equal score enters below";
    // 9000, 8000, 8000, 7000, 6000: the new row pushes the lower ones down and 5000 falls off the
    // end.
    EXPECT_EQ(points.rows[4].value, 6000) << "the fifth dropped";
    EXPECT_EQ(course_rank_play(points, 1, 100, 4), course_not_ranked);
    rank_record empty{};
    EXPECT_EQ(course_rank_play(empty, 2, 0, 4), course_not_ranked) << "a result of 0 never enters, not even an empty row";
    EXPECT_EQ(empty.rows[0].value, 0);
    EXPECT_EQ(empty.history[0], 4) << "but it is a play";
    EXPECT_EQ(empty.plays, 1);

    rank_record full = rows_of({ 1 });
    // Set to the highest count the record keeps, so that the next play tests the limit.
    full.plays = 99;
    full.history[0] = 3;
    course_rank_play(full, 0, 5, 2);
    EXPECT_EQ(full.plays, 99) << "a hundredth play leaves the count at 99";
    EXPECT_EQ(full.history[0], 2);
    EXPECT_EQ(full.history[1], 3) << "and still moves the history";
}

// A stored byte is better when higher, while a grade is better when lower: grade 0 is stored as 4.
// Grade 2 therefore can't replace the 3 already there. The return value tells whether the byte was
// written; grade 5 and course 3 are refused.
TEST(CourseRules, OnlyABetterGradeIsKept) {
    u8 best[3] = { 3, 0, 0 };
    EXPECT_EQ(course_best_grade_store(best, 0, 2), 0u);
    EXPECT_EQ(best[0], 3);
    EXPECT_EQ(course_best_grade_store(best, 0, 0), 1u);
    EXPECT_EQ(best[0], 4);
    EXPECT_EQ(course_best_grade_store(best, 1, 5), 0u) << "grade 5 is no grade";
    EXPECT_EQ(best[1], 0);
    EXPECT_EQ(course_best_grade_store(best, 3, 0), 0u);
}

} // namespace

// The statistics page's rate, word time and share divide by what the run counted, which may
// be nothing: a run with no typing time, no timed word or no target shows 0, not a fault.
TEST(CourseRules, StatisticsFiguresAreZeroOverNothing) {
    struct figure_case {
        const char* what;
        // The three figures share one signature, so a single table can run them all.
        s32 (*figure)(u32, u32);
        u32 a, b;
        s32 expected;
    };
    // The rate is in hundredths of a key per second, from frames at 60 a second: 300 * 6000 / 3600
    // = 500. One key in 7 frames gives 857.14, cut to 857, and 1000 keys in 600 frames would be
    // 1000, held at 999. The share is cut as well: 400 / 13 = 30.
    const figure_case cases[] = {
        { "rate: 300 keys in 60 s is 5.00 a second", course_typing_rate, 300, 3600, 500 },
        { "rate truncates", course_typing_rate, 1, 7, 857 },
        { "rate at most 9.99", course_typing_rate, 1000, 600, 999 },
        { "rate with no typing time", course_typing_rate, 50, 0, 0 },
        { "word time: 900 frames over 10 words", course_average_word_frames, 900, 10, 90 },
        { "word time with no word", course_average_word_frames, 900, 0, 0 },
        { "share: 4 of 13", course_share_percent, 4, 13, 30 },
        { "share of no target", course_share_percent, 4, 0, 0 },
    };
    for (const figure_case& c : cases) EXPECT_EQ(c.figure(c.a, c.b), c.expected) << c.what;
}

TEST(CourseRules, SpeedClassesListFromTheFastestWithTheSlowFourTogether) {
    u32 sums[course_speed_classes], words[course_speed_classes];
    // Each class gets its own sum and word count, so a row filled from the wrong class can't match
    // by chance.
    for (u32 k = 0; k < course_speed_classes; ++k) sums[k] = 100 * k + 5, words[k] = k + 1;
    course_class_row rows[course_class_rows];
    course_class_rows_of(sums, words, rows);
    // Row 0 is class 10: 100 * 10 + 5. The rows go down one class at a time to class 4 in row 6,
    // and row 7 adds up classes 0 to 3.
    EXPECT_EQ(rows[0].speed_sum, 1005u);
    EXPECT_EQ(rows[0].words, 11u);
    EXPECT_EQ(rows[6].speed_sum, 405u);   // class 4
    EXPECT_EQ(rows[7].speed_sum, 5u + 105u + 205u + 305u);
    EXPECT_EQ(rows[7].words, 1u + 2u + 3u + 4u);
}
