// Every ranking a mode keeps takes that mode's best result on a freshly reset save: each drill,
// each course, each level of the passage game, the marathon (finished or not), the heading
// windows, the phrase quiz and the falling words. Each result is entered through its mode's own
// rules, at its best grade, and must take the first row of its record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "course_rules.h"
#include "drill_grading.h"
#include "drill_mode.h"
#include "drill_tables.h"
#include "marathon_rules.h"
#include "minigame17_game.h"
#include "minigame7_rules.h"
#include "passage_game_rules.h"
#include "phrase_quiz_rules.h"
#include "rank_tables.h"
#include "save_data.h"
#include "stage_services.h"
#include "user_data.h"

namespace {

// Returns a pointer into the user data itself, so a result entered through it changes the save.
// The slot counts whole records from the start of the mini-games' block.
rank_record* minigame_record(s32 slot) {
    return reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset) + slot;
}
rank_record* course_record(s32 course) { return reinterpret_cast<rank_record*>(g_user_data + rank_courses_offset) + course; }

// What one play gave: its grade, the row it took and the record it went into, which the test reads
// again to see that something was stored.
struct entered {
    s32 grade;
    s32 row;                 // 0..4, anything else not ranked
    const rank_record* record;
};
// The play is held as a function and not as a finished result, because it may run only after the
// save has been reset for its case.
struct fresh_case {
    std::string what;
    std::function<entered()> enter;
    s32 best_grade = 0;      // an unfinished marathon's best is grade 1
};

// A best-grade play of each drill area: the least that reaches grade 0.
drill_play best_drill_play(u32 area) {
    // Starts from an all-zero play and sets just the fields by which the area is graded: d, the
    // award counts or the time. Times are frames at 60 a second, so 2700 is 45 seconds and 16800
    // is 280. An area without a case is graded on the zero play.
    drill_play p{};
    switch (area) {
    case 1: p.d = 160; break;
    case 5: p.d = 120; break;
    case 7: p.d = 60; break;
    case 9: p.awards[1] = 20, p.awards[2] = 10, p.awards[3] = 10; break;
    case 11: p.awards[0] = 50; break;
    case 13: case 17: p.awards[0] = 45; break;
    case 15: p.play_frames = 2700; break;
    case 19: p.play_frames = 7200; break;
    case 21: p.awards[1] = 9, p.awards[2] = 9; break;
    case 23: p.awards[0] = 36; break;
    case 25: p.play_frames = 3600; break;
    case 3: p.play_frames = 16800; break;
    default: break;
    }
    return p;
}

std::vector<fresh_case> cases() {
    std::vector<fresh_case> out;
    // Each function copies its loop number, since it runs long after the loop has ended.
    for (s32 d = 0; d < s32(drill_count); ++d)
        out.push_back({ "drill " + std::to_string(d), [d] {
                           const u32 area = drill_rows[d].area;
                           // The grade comes from the drill's own rules, and its value and grade
                           // are then both handed to the ranking, as the record is kept for that
                           // area.
                           const drill_result r = drill_grade(area, best_drill_play(area));
                           rank_record* rec = drill_rank_record(d);
                           return entered{ r.grade, drill_rank_play(*rec, area, 0, r.value, r.grade), rec };
                       } });
    for (s32 c = 0; c < s32(course_count); ++c)
        out.push_back({ "course " + std::to_string(c), [c] {
                           rank_record* rec = course_record(c);
                           // The value is the course's limit for grade 0, so the grade is given as
                           // 0 and not worked out. For the courses the test therefore checks the
                           // row and the stored value.
                           const s32 value = course_grade_limits[c][0];
                           return entered{ 0, course_rank_play(*rec, c, value, 0), rec };
                       } });
    for (s32 level = 0; level < passage_levels; ++level)
        out.push_back({ "passage level " + std::to_string(level), [level] {
                           // The limit is in seconds and the play in frames, hence the 60. This
                           // call grades, ranks and stores in one go, so the record is only looked
                           // up afterwards.
                           const passage_result r = passage_record_result(level, true, passage_grade_limit(level, 0) * 60);
                           return entered{ r.grade, r.rank_position, passage_rank_list(level) };
                       } });
    for (const bool finished : { true, false })
        out.push_back({ finished ? "marathon finished" : "marathon unfinished", [finished] {
                           rank_record* rec = minigame_record(marathon_rank_slot);
                           // The play takes exactly the reference time. Finished, that has to give
                           // grade 0; stopped at 35 km the best possible is 1, yet it must still
                           // take the first row.
                           const f64 reference = marathon_reference_frames(20000.0f);
                           const marathon_result r = marathon_record_result(
                               *rec, finished, finished ? marathon_km_finished : 35.0f, s32(reference), reference);
                           return entered{ r.grade, r.rank_position, rec };
                       },
                       finished ? 0 : 1 });
    out.push_back({ "heading windows", [] {
                       rank_record* rec = minigame_record(3);
                       const u32 score = minigame7_grade_thresholds[0];
                       return entered{ minigame_rank_grade(score, minigame7_grade_thresholds), s32(minigame_rank_insert(*rec, score)), rec };
                   } });
    out.push_back({ "phrase quiz", [] {
                       rank_record* rec = minigame_record(7);
                       // 2400 frames are 40 seconds. A time ranks better the lower it is, so the
                       // order has to be named when it is entered.
                       const s32 frames = 2400;
                       return entered{ phrase_quiz_grade(frames), rank_record_enter(rec, frames, rank_order_low_first), rec };
                   } });
    out.push_back({ "falling words", [] {
                       rank_record* rec = minigame_record(8);
                       // The score is the first threshold itself, so this also checks that a score
                       // equal to a threshold earns its grade.
                       const u32 score = minigame17_grade_thresholds[0];
                       return entered{ minigame_rank_grade(score, minigame17_grade_thresholds), s32(minigame_rank_insert(*rec, score)), rec };
                   } });
    return out;
}

TEST(NewSaveRankings, EveryRecordTakesItsModesBestResultAtTheTop) {
    for (const fresh_case& c : cases()) {
        // Reset before every case, so that each result meets only what a new save holds and no row
        // left by an earlier case.
        save_reset_user_data();
        const entered e = c.enter();
        EXPECT_EQ(e.grade, c.best_grade) << c.what << ": not a best-grade result";
        EXPECT_EQ(e.row, 0) << c.what;
        ASSERT_NE(e.record, nullptr) << c.what;
        // Row 0 alone would not prove that anything was written, so the stored value is checked as
        // well.
        EXPECT_NE(e.record->rows[0].value, 0) << c.what;
    }
}

} // namespace
