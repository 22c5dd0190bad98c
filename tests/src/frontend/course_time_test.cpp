// The stray shot at a locked target taken once and its marker, and the course run's time
// changes: a bonus's trigger only while its popup is idle, a penalty's whenever it comes, the
// popup's 60 frames, then one second every third frame into the elapsed frames (60 more for a
// penalty, 60 fewer for a bonus, never below 0); course 2 pays every hit, the last ones when
// its thirteenth target falls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../task_heap_environment.h"
#include "actor_record.h"
#include "course_mode.h"
#include "course_pictures.h"
#include "course_rules.h"
#include "drill_mode.h"
#include "framework_services.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "player_records.h"
#include "stage_services.h"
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
    course_time_penalty(5, 1);   // a trigger while it shows is paid too
    for (s32 f = 0; f < 59; ++f) course_time_penalty(0, 0);
    EXPECT_EQ(controller->timer, 1000) << "nothing moves while it shows";
    for (s32 f = 0; f < 3; ++f) course_time_penalty(0, 0);
    EXPECT_EQ(controller->timer, 1060) << "the first second, on the third frame of the fade";
    run(course_time_penalty);
    EXPECT_EQ(controller->timer, 1480);
    EXPECT_EQ(g_course_time.net_seconds, -8);
}

TEST_F(time_fixture, ABonusWhileItsPopupShowsAddsNothing) {
    controller->timer = 1000;
    course_time_bonus(3, 1);
    course_time_bonus(5, 1);
    run(course_time_bonus);
    EXPECT_EQ(controller->timer, 820);
    EXPECT_EQ(g_course_time.bonus_seconds, 3u);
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

// Course 2, run frame by frame: twelve targets down, hits at the frames given, and the
// thirteenth target falls `end` frames after the run began. Its time holds every frame run
// and 5 seconds for each hit, paid by the popup or, still pending, when the run ends.
TEST_F(time_fixture, CourseTwosTimeHoldsFiveSecondsForEveryHit) {
    struct Case {
        const char* what;
        std::vector<s32> hits;
        s32 end;
    };
    const Case cases[] = {
        { "hits 10 frames apart", { 100, 110 }, 400 },
        { "hits 70 frames apart", { 100, 170 }, 400 },
        { "hits far apart", { 100, 300 }, 600 },
        { "a hit 30 frames before the end", { 370 }, 400 },
        { "a hit in the last frame", { 400 }, 400 },
        { "no hit", {}, 400 },
    };
    task_header* task = task_create(no_update, sizeof(actor));
    ASSERT_NE(task, nullptr);
    actor* a = reinterpret_cast<actor*>(task);
    g_area = 5;
    g_active_player = 0;
    for (const Case& c : cases) {
        course_time_changes_clear();
        g_event_flags[minigame_flag_quit] = 0;
        a->timer = 0;
        task->update = course_run_step;
        g_players[0] = player_record{};
        g_players[0].awards[0] = u16(course_targets - 1);
        g_player_damaged = 0;
        for (s32 f = 1; f <= c.end; ++f) {
            for (s32 h : c.hits) g_player_damaged |= h == f ? 1u : 0u;
            if (f == c.end) g_players[0].awards[0] = u16(course_targets);
            course_run_step(task);
            ASSERT_EQ(task->update == course_run_step, f < c.end) << c.what << " frame " << f;
        }
        EXPECT_EQ(g_course_mode.final_frames, c.end + 300 * s32(c.hits.size())) << c.what;
    }
    task_free_all();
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
