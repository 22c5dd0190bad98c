// The drills' grading, level and ranking rules: grades by area at their thresholds, the lost
// area-3 drill, levels that only rise, and where a result enters the five rows.
#include <gtest/gtest.h>

#include "drill_grading.h"
#include "rank_layout.h"

namespace {

TEST(DrillGrading, GradesByAreaAtTheirThresholds) {
    struct grade_case {
        u32 area;
        drill_play play;
        // The measure and grade expected back; 999 comes with grade 4 both for a hit in area 3 and
        // for area 27, whatever the play holds.
        s32 value, grade;
    };
    // Boundaries are inclusive and their direction depends on the area: area 1 needs at least 160
    // for grade 0, area 3 at most 16800. Areas 15 and 19 both read the second field, but 15
    // rewards a small value and 19 a large one. Area 9 sums 10 + 5 + 5 = 20, leaving out the 99.
    const grade_case cases[] = {
        { 1, { 160, 0, 0, {} }, 160, 0 },     { 1, { 159, 0, 0, {} }, 159, 1 },      { 1, { 15, 0, 0, {} }, 15, 4 },
        { 3, { 0, 16800, 0, {} }, 16800, 0 }, { 3, { 0, 16801, 0, {} }, 16801, 1 }, { 3, { 0, 90000, 0, {} }, 90000, 3 },
        { 3, { 0, 100, 1, {} }, 999, 4 },     // a hit: grade 4 whatever the time
        { 9, { 0, 0, 0, { 99, 10, 5, 5 } }, 20, 1 },   // awards 1..3, not 0
        { 15, { 0, 2700, 0, {} }, 2700, 0 },  { 15, { 0, 10801, 0, {} }, 10801, 4 },
        { 19, { 0, 7200, 0, {} }, 7200, 0 },  { 19, { 0, 1799, 0, {} }, 1799, 4 },
        { 21, { 0, 0, 0, { 0, 1, 0, 9 } }, 1, 3 },     // awards 1 and 2 only
        { 25, { 0, 7200, 0, {} }, 7200, 3 },  { 25, { 0, 7201, 0, {} }, 7201, 4 },
        { 27, { 500, 500, 0, { 500, 0, 0, 0 } }, 999, 4 },   // no drill measures area 27
    };
    for (const grade_case& c : cases) {
        const drill_result r = drill_grade(c.area, c.play);
        EXPECT_EQ(r.value, c.value) << c.area;
        EXPECT_EQ(r.grade, c.grade) << c.area << " " << c.value;
    }
}

// A grade earns 4 minus itself as a level, so grade 0 earns 4 and grade 4 earns 0; the stored
// level changes only when the earned one is higher.
TEST(DrillGrading, LevelsOnlyRiseAndArea3sNewLevelAwardsItsPassword) {
    u8 levels[drill_level_count] = {};
    levels[4] = 3;
    EXPECT_EQ(drill_level_update(levels, 4, 2), 0u);   // grade 2 earns 2: the level stays 3
    EXPECT_EQ(levels[4], 3);
    drill_level_update(levels, 4, 0);
    EXPECT_EQ(levels[4], 4);
    EXPECT_EQ(drill_level_update(levels, 12, 4), 0u) << "level 0 again awards nothing";
    EXPECT_EQ(drill_level_update(levels, 12, 3), 1u);
    EXPECT_EQ(drill_level_update(levels, 12, 3), 0u) << "the same level again";
    EXPECT_EQ(drill_level_update(levels, 13, 0), 0u);   // past the table: nothing written
    // A grade outside 0 to 4 must leave the level as it was.
    EXPECT_EQ(drill_level_update(levels, 2, 9), 0u);
    EXPECT_EQ(levels[2], 0);
}

// Fills rows from the top and leaves the rest zero, which counts as empty; pass no more values
// than the record has rows.
rank_record rows_of(std::initializer_list<s32> values) {
    rank_record r{};
    u32 k = 0;
    for (s32 v : values) r.rows[k++].value = v;
    return r;
}

TEST(DrillGrading, ResultsEnterBelowEqualRowsAndTimesTakeEmptyRows) {
    // Counts rank high to low: inserting 40 gives 50, 40, 40, 30, 20. The name marks the older 40,
    // showing that it keeps row 1.
    rank_record counts = rows_of({ 50, 40, 30, 20, 10 });
    counts.rows[1].name[0] = 'A';
    EXPECT_EQ(drill_rank_insert(counts, 11, 0, 40), 2) << "equal to row 1: below it";
    EXPECT_EQ(counts.rows[1].name[0], 'A');
    EXPECT_EQ(counts.rows[3].value, 30);
    EXPECT_EQ(counts.rows[4].value, 20) << "the fifth dropped";
    EXPECT_EQ(drill_rank_insert(counts, 11, 0, 5), drill_not_ranked);

    // Times rank low to high, so a zero row must be treated as empty; compared as a time, it would
    // beat 9000.
    rank_record times = rows_of({ 3000, 4000 });
    EXPECT_EQ(drill_rank_insert(times, 15, 0, 3500), 1);
    EXPECT_EQ(drill_rank_insert(times, 15, 0, 9000), 3) << "an empty row takes any time";
    EXPECT_EQ(drill_rank_insert(times, 15, 0, 3000), 1) << "equal to the best: below it";

    rank_record area3 = rows_of({});
    // The third argument marks the drill as lost. Without that check, 999 would take the empty
    // first row as a very fast time.
    EXPECT_EQ(drill_rank_insert(area3, 3, 1, 999), drill_not_ranked) << "a lost area-3 drill is not ranked";
    EXPECT_EQ(area3.rows[0].value, 0);
    EXPECT_EQ(drill_rank_insert(area3, 3, 0, 17000), 0);
}

} // namespace
