// The marathon's rules: slots, the reference pace and the time, the grades by distance, and a
// ranking list holding finished and unfinished runs.
#include <gtest/gtest.h>

#include <cmath>

#include "actor_record.h"
#include "framework_services.h"
#include "keyboard_input.h"
#include "marathon_rules.h"
#include "marathon_zombies.h"
#include "results_book.h"

namespace {

TEST(MarathonRules, DistanceGrades) {
    const struct { s32 metres, grade; } cases[] = { { 29999, 2 }, { 30000, 1 }, { 20000, 2 }, { 19999, 3 },
                                                   { 10000, 3 }, { 9999, 4 }, { 0, 4 } };
    for (const auto& c : cases) EXPECT_EQ(marathon_grade_of_metres(c.metres), c.grade) << c.metres;
}

// A run at exactly the level-2 pace takes the reference frames and shows two hours.
TEST(MarathonRules, TheLevel2PaceShowsTwoHours) {
    const f32 length = 60000.0f;
    const f64 r = marathon_reference_frames(length);
    EXPECT_NEAR(r, 60000.0 / 0.6 * std::log(1.5 / 0.9), 2.0);
    // Running the course at level 2's speeds frame by frame takes the reference frames.
    f32 scroll = 0.0f, speed = marathon_start_speed(2);
    s32 frames = 0;
    while (scroll < length && frames < 1000000) {
        scroll += speed, ++frames;
        speed = marathon_speed(marathon_start_speed(2), marathon_end_speed(2), scroll, length);
    }
    EXPECT_NEAR(f64(frames), r, 3.0);
    EXPECT_NEAR(minigame5_marathon_time(frames, r), 720000, 720000.0 / r * 3.0 + 1.0);
    const book_time t = book_time_of(minigame5_marathon_time(51093, 51093.0));
    ASSERT_EQ(t.count, 7);
    const u8 two_hours[7] = { 2, 0, 0, 0, 0, 0, 0 };
    for (u32 i = 0; i < 7; ++i) EXPECT_EQ(t.digits[i], two_hours[i]) << i;
    EXPECT_EQ(minigame5_marathon_time(100000000, r), marathon_time_cap_cs);
}

TEST(MarathonRules, EmptyCoursesAndWordsDivideByNothing) {
    EXPECT_EQ(marathon_reference_frames(0.0f), 0.0);
    EXPECT_EQ(minigame5_marathon_time(500, 0.0), 0);
    EXPECT_EQ(marathon_speed(0.6f, 1.2f, 10.0f, 0.0f), 0.6f);
    EXPECT_EQ(marathon_distance_km(10.0f, 0.0f), 0.0f);
    const marathon_slot s = marathon_measure(0, 0, marathon_romaji_char_width);
    EXPECT_EQ(s.width, 0.0f);
    EXPECT_EQ(s.caption_spacing, 0.0f);
    EXPECT_EQ(s.reading_spacing, 0.0f);
    const marathon_slot w = marathon_measure(2, 6, marathon_romaji_char_width);   // 52 vs 70.2
    EXPECT_FLOAT_EQ(w.width, 6 * 11.7f);
    EXPECT_FLOAT_EQ(w.caption_spacing, (6 * 11.7f - 52.0f) / 2.0f);
    EXPECT_FLOAT_EQ(w.reading_spacing, 0.0f);
    EXPECT_FLOAT_EQ(marathon_start_speed(7), marathon_start_speed(2)) << "a level past the table reads as 2";
}

TEST(MarathonRules, FinishedRunsRankAboveEveryDistance) {
    rank_record list{};
    const f64 r = 1000.0;
    // 31 km unfinished, then 12 km, then a finished run, then 31 km again, then a slower finish.
    EXPECT_EQ(marathon_record_result(list, false, 31.0f, 0, r).rank_position, 0);
    marathon_result m = marathon_record_result(list, false, 12.0f, 0, r);
    EXPECT_EQ(m.rank_position, 1);
    EXPECT_EQ(m.key, -1 - 12000);
    EXPECT_EQ(m.grade, 3);
    m = marathon_record_result(list, true, marathon_km_finished, 900, r);
    EXPECT_EQ(m.rank_position, 0);
    EXPECT_EQ(m.grade, 0);
    EXPECT_EQ(m.result, 648000);
    EXPECT_EQ(marathon_record_result(list, false, 31.0f, 0, r).rank_position, 2) << "a tie goes below";
    EXPECT_EQ(marathon_record_result(list, true, marathon_km_finished, 950, r).rank_position, 1);
    EXPECT_EQ(list.rows[4].value, -1 - 12000);
    EXPECT_EQ(list.plays, 5);
    EXPECT_EQ(list.history[0], 0);
    EXPECT_EQ(list.history[4], 1);
}

// An equal time and an equal distance each go below the row that holds them already.
TEST(MarathonRules, EqualKeysGoBelowTheOlderRows) {
    rank_record list{};
    const f64 r = 1000.0;
    struct Case {
        bool finished;
        f32 km;
        s32 frames;
        s32 row;
    };
    const Case cases[] = {
        { true, marathon_km_finished, 900, 0 }, { true, marathon_km_finished, 900, 1 },
        { false, 31.0f, 0, 2 },                 { false, 31.0f, 0, 3 },
    };
    for (const Case& c : cases) EXPECT_EQ(marathon_record_result(list, c.finished, c.km, c.frames, r).rank_position, c.row) << c.row;
    const s32 values[] = { 648000, 648000, -1 - 31000, -1 - 31000, 0 };
    for (u32 row = 0; row < rank_record_rows; ++row) EXPECT_EQ(list.rows[row].value, values[row]) << row;
}

// A word's zombie walks its lane from 40 at the ribbon origin to -30 at the fail line.
TEST(MarathonZombies, LaneFollowsTheWordFromOriginToFailLine) {
    const f32 origin = 300.0f, fail = 24.0f;
    const struct { f32 screen_x, lane; } cases[] = {
        { origin, 40.0f }, { fail, -30.0f }, { (origin + fail) / 2.0f, 5.0f }, { origin + 276.0f, 110.0f },
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(marathon_zombie_lane_x(c.screen_x, origin, fail), c.lane) << c.screen_x;
    EXPECT_FLOAT_EQ(marathon_zombie_lane_x(10.0f, 24.0f, 24.0f), 40.0f) << "no lane between equal lines";
}

// A right key takes a group's second part, its first once the second is off; a kind-10 zombie
// loses its head for part 1.
TEST(MarathonZombies, PartKnockedOffByAKey) {
    actor z{};
    const struct { u32 group; s32 part; } fresh[] = { { 0, 1 }, { 1, 4 }, { 2, 7 }, { 3, 11 }, { 4, 14 }, { 5, -1 } };
    for (const auto& c : fresh) EXPECT_EQ(marathon_zombie_part(&z, c.group), c.part) << c.group;
    z.parts[4].part_flags |= actor_part_lost;
    EXPECT_EQ(marathon_zombie_part(&z, 1), 3);
    z.model.model_type = 10;
    EXPECT_EQ(marathon_zombie_part(&z, 0), 2) << "kind 10's part 1 is its head";
    z.parts[1].part_flags |= actor_part_lost;
    EXPECT_EQ(marathon_zombie_part(&z, 0), 2) << "the first of the group: the head itself";
}

// The shot of a right key shows on the zombie: at the part it took once that part has been
// drawn (its view position known), else at the body's aim point.
TEST(MarathonZombies, TheAimPointMovesOntoTheZombie) {
    g_focal_scale = 640.0f;
    actor z{};
    z.aim_point[0] = 10.0f, z.aim_point[1] = 5.0f, z.aim_point[2] = -100.0f;
    z.parts[4].part_view_pos[0] = -20.0f, z.parts[4].part_view_pos[1] = 8.0f, z.parts[4].part_view_pos[2] = -50.0f;
    const struct { s8 part; s16 x, y; } cases[] = {
        { 4, -256, 102 },   // the part hit, drawn
        { 7, 64, 32 },      // a part not drawn yet: the body
        { 0, 64, 32 },      // no part
    };
    for (const auto& c : cases) {
        g_input_aims[0] = input_aim_record{};
        z.part_hit[0] = c.part;
        marathon_zombie_aim(z);
        EXPECT_EQ(g_input_aims[0].x, c.x) << int(c.part);
        EXPECT_EQ(g_input_aims[0].y, c.y) << int(c.part);
    }
}

} // namespace
