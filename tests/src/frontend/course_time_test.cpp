// The stray shot at a locked target taken once and its marker, and the course run's time
// changes: a trigger only while its popup is idle, the popup's 60 frames, then one second every
// third frame into the elapsed frames (60 more for a penalty, 60 fewer for a bonus, never below 0).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../task_heap_environment.h"
#include "actor_record.h"
#include "course_mode.h"
#include "course_pictures.h"
#include "drill_mode.h"
#include "framework_services.h"
#include "game_state.h"
#include "minigame_pictures.h"
#include "player_records.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

struct shot_fixture : ::testing::Test {
    std::unique_ptr<actor> target = std::make_unique<actor>();
    void SetUp() override {
        g_active_player = 0;
        g_players[0].stray_shot = 0;
        g_target_player_lock[0] = -1;
        for (actor*& t : g_target_table) t = nullptr;
    }
    void TearDown() override { g_target_table[3] = nullptr; }
};

TEST_F(shot_fixture, TheShotIsTakenOnceAndFlashesTheLockedTarget) {
    EXPECT_EQ(menu_take_shot_target(), nullptr) << "no shot";
    g_players[0].stray_shot = 1;
    EXPECT_EQ(menu_take_shot_target(), nullptr) << "a shot without a locked target";
    EXPECT_EQ(g_players[0].stray_shot, 0u) << "is still taken";
    g_target_table[3] = target.get();
    g_target_player_lock[0] = 3;
    g_players[0].stray_shot = 1;
    EXPECT_EQ(menu_take_shot_target(), target.get());
    EXPECT_EQ(target->flash, 16.0f);
    EXPECT_EQ(menu_take_shot_target(), nullptr) << "once";
    g_players[0].stray_shot = 1;
    g_target_player_lock[0] = 16;   // an entry past the table
    EXPECT_EQ(menu_take_shot_target(), nullptr);
}

std::vector<f64> g_marker_ys;   // y of each shot marker drawn
void record_marker(const char* name, const f64* args, u32 count) {
    if (!std::strcmp(name, "sprite_draw") && count >= 3 && args[0] == minigame_picture_shot_marker) g_marker_ys.push_back(args[2]);
}
void no_update(task_header*) {}

// A taken target shows its marker for 16 frames, blinking every 4 (8 frames drawn), the lift
// raising it on the screen; then nothing more.
TEST_F(shot_fixture, TheTakenTargetShowsABlinkingMarkerForSixteenFrames) {
    task_header* task = task_create(no_update, sizeof(actor));
    ASSERT_NE(task, nullptr);
    actor* t = reinterpret_cast<actor*>(task);
    t->view_pos[0] = 10.0f;
    t->view_pos[1] = 0.0f;
    t->view_pos[2] = -100.0f;
    g_focal_scale = 400.0f;
    g_target_table[3] = t;
    g_target_player_lock[0] = 3;
    g_standin_call_hook = record_marker;
    for (f32 lift : { 0.0f, 48.0f }) {
        g_marker_ys.clear();
        shot_markers_clear();
        g_players[0].stray_shot = 1;
        ASSERT_EQ(menu_take_shot_target(), t);
        for (u32 frame = 0; frame < 24; ++frame) shot_markers_draw(lift);
        ASSERT_EQ(g_marker_ys.size(), 8u) << "lift " << lift;
        EXPECT_FLOAT_EQ(g_marker_ys[0], 224.0f - (24.0f + lift) * 4.0f) << "over the target's head";
    }
    g_standin_call_hook = nullptr;
    g_target_table[3] = nullptr;
}

struct time_fixture : ::testing::Test {
    std::unique_ptr<actor> controller = std::make_unique<actor>();
    void SetUp() override {
        course_time_changes_clear();
        g_current_actor = controller.get();
        g_area = 3;
    }
    // Frames until the popup is idle again, animating it as the run does each frame.
    s32 run(void (*change)(s32, u32), s32 limit = 200) {
        s32 n = 0;
        while (n < limit) {
            change(0, 0);
            ++n;
            bool idle = true;
            for (const minigame_popup& p : g_course_time.popups) idle = idle && p.state == 0;
            if (idle) break;
        }
        return n;
    }
};

TEST_F(time_fixture, APenaltyShowsSixtyFramesThenAddsItsSecondsThreeFramesApart) {
    controller->timer = 1000;
    course_time_penalty(3, 1);
    course_time_penalty(5, 1);   // a trigger while it shows adds nothing
    for (s32 f = 0; f < 59; ++f) course_time_penalty(0, 0);
    EXPECT_EQ(controller->timer, 1000) << "nothing moves while it shows";
    for (s32 f = 0; f < 3; ++f) course_time_penalty(0, 0);
    EXPECT_EQ(controller->timer, 1060) << "the first second, on the third frame of the fade";
    run(course_time_penalty);
    EXPECT_EQ(controller->timer, 1180);
    EXPECT_EQ(g_course_time.net_seconds, -3);
}

TEST_F(time_fixture, ABonusGivesItsSecondsBackButNeverBelowNothing) {
    controller->timer = 1000;
    course_time_bonus(5, 1);
    run(course_time_bonus);
    EXPECT_EQ(controller->timer, 700);
    EXPECT_EQ(g_course_time.bonus_seconds, 5u);
    controller->timer = 90;
    course_time_bonus(3, 1);
    run(course_time_bonus);
    EXPECT_EQ(controller->timer, 0);
}

TEST_F(time_fixture, AHitSinceTheLastCheckCostsFiveSeconds) {
    controller->timer = 0;
    g_player_damaged = 1;
    course_penalty_check(controller.get());
    EXPECT_EQ(g_player_damaged, 0u);
    while (g_course_time.popups[course_popup_penalty].state != 0) course_penalty_check(controller.get());
    EXPECT_EQ(controller->timer, 300);
}

TEST(CourseStamp, EntriesByCourseAndGrade) {
    struct row { s32 course, grade; u32 entry; };
    for (const row& r : { row{ 0, 0, 4 }, row{ 2, 0, 6 }, row{ 1, 1, 0 }, row{ 1, 4, 3 }, row{ 0, 5, 3 } })
        EXPECT_EQ(course_stamp_entry_of(r.course, r.grade), r.entry) << r.course << " " << r.grade;
}

// The stamp shows the grade the ranking page spells (the letters S..D of grades 0..4), and once
// landed it sits between the play's value row (down to y 130) and the history graph (from 182),
// right of the grade letter (x 500) and inside the page's frame (x 612), so it covers no row.
TEST(CourseStamp, ShowsThePagesGradeAndLandsClearOfTheRows) {
    for (s32 course = 0; course < 3; ++course)
        for (s32 grade = 0; grade < 5; ++grade) {
            const course_stamp_entry& e = course_stamp_table[course_stamp_entry_of(course, grade)];
            EXPECT_EQ(e.picture, course_stamp_pictures[grade]) << course << " " << grade;
            const f32 half = 0.5f * f32(course_stamp_side) * e.scale;
            EXPECT_GE(e.y - half, 130.0f) << grade;
            EXPECT_LE(e.y + half, 182.0f) << grade;
            EXPECT_GE(e.x - half, 520.0f) << grade;
            EXPECT_LE(e.x + half, 612.0f) << grade;
        }
}

} // namespace
