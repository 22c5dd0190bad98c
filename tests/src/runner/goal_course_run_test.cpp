// The goal courses played headless from the mode select over the pack the build wrote: the
// course menu on stage 10, the counted course played to its clear, a timed course lost on the
// first hit, each through its tally back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "actor_record.h"
#include "game_runner.h"
#include "game_state.h"
#include "framework_services.h"
#include "giant.h"
#include "goal_controller.h"
#include "area_scenery.h"
#include "model_bank.h"
#include "scenery_tables.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "picture_watch.h"
#include "texture_table.h"
#include "task_tree.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "player_records.h"
#include "stage_play.h"
#include "stage_services.h"
#include "street_hits.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_typing.h"

namespace {

// Ten seconds from the start of the course before an untyped first word strikes.
constexpr u32 kFairStartFrames = 600;

using game_runner::Runner;

constexpr u32 goal_stage = 10;

void set_limit(u32 course, u32 value) {
    std::memcpy(g_user_data + offsetof(user_data, course_limits_a) + 4 * course, &value, sizeof value);
}

bool in_menu() { return g_stage == goal_stage && g_area == 0 && g_goal_card_count == s32(goal_card_count) && g_goal.menu_frame >= 5; }

// The code under the mode select's cursor (a strip's slot taken as its list position).
u8 cursor_code() {
    const menu_mode_work* w = menu_mode_task_work();
    if (!w || !w->list || !w->list->visible_count) return 0xFF;
    return menu_list_code_at(*w->list, g_menu_mode_cursor % w->list->visible_count);
}

// Boots to the mode select and opens the course menu as a player does: P turns the drum to
// Practice, Enter opens its strip (Drill and the goal courses while Expert Drill is hidden),
// Right brings the goal courses' card, Enter starts them.
void to_menu(Runner& r) {
    g_mode_select_last_code = 0;   // as after the title: the drum, not the strip of an earlier run
    ASSERT_TRUE(r.start(17));
    ASSERT_TRUE(r.boot_to_mode_select());
    const u32 progress = 0;
    std::memcpy(g_user_data + user_data_progress_flags, &progress, sizeof progress);
    g_goal_card_count = 0;   // a menu of an earlier run in this program is not this one's
    r.run(2);
    r.press(r.frame(), game_runner::scan_of_char('p'));
    r.run(60);
    ASSERT_EQ(cursor_code(), menu_code_practice);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(4);
    ASSERT_EQ(g_scene_state, u32(menu_mode_state_strip));
    r.press(r.frame(), game_runner::scan_right);
    r.run(14);
    ASSERT_EQ(cursor_code(), menu_code_goal_courses);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_menu, 900)) << "no course menu; stage " << g_stage << " area " << g_area;
    EXPECT_EQ(g_game_mode, 9u);
    EXPECT_EQ(g_mode_select_last_code, menu_code_goal_courses);
}

// Enter on the menu's card, and the course's area past its intro.
void start_course(Runner& r, u32 course) {
    for (u32 turns = 0; g_goal.card != s32(course); ++turns) {
        ASSERT_LT(turns, 5u);
        r.press(r.frame(), game_runner::scan_right);
        r.run(12);
    }
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([course] { return g_area == goal_course_areas[course] && g_event_flags[goal_flag_intro_done]; }, 900))
        << "course " << course << " did not start; area " << g_area;
}

// Through the clear phase and the tally back to the menu.
bool back_to_menu(Runner& r) {
    for (u32 n = 0; n < 80 && !in_menu(); ++n) {
        r.press(r.frame(), game_runner::scan_enter);
        r.run_until(in_menu, 60);
    }
    return in_menu();
}

// Each picture is in a loaded group and has its texture: a picture of a group nobody asked
// for, or of no group at all, draws nothing and says nothing.
void expect_pictures_shown(std::initializer_list<u32> ids, const char* where) {
    for (u32 id : ids) {
        u32 group = 0, entry = 0;
        if (!picture_lookup_id(s32(id), &group, &entry)) {
            ADD_FAILURE() << where << ": picture " << id << " is in no group";
            continue;
        }
        EXPECT_EQ(picture_group_state(group), picture_group_loaded) << where << ": picture " << id << "'s group " << group;
        EXPECT_NE(tex_get_handle(entry), nullptr) << where << ": picture " << id << " has no texture";
    }
}

TEST(GoalCourseRun, TheCountedCourseIsPlayedToItsClear) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    set_limit(0, 2);
    start_course(r, 0);
    if (HasFatalFailure()) return;
    for (u32 f = 0; !g_event_flags[goal_flag_ended] && f < 4000; ++f) game_runner::type_next_word(r);
    ASSERT_EQ(g_event_flags[goal_flag_ended], 1) << "the course did not end";
    EXPECT_EQ(g_players[0].awards[0], 2);
    EXPECT_EQ(g_players[0].hits_taken, 0u);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[goal_flag_clear] != 0; }, 600)) << "the stage never let the clear go on";
    ASSERT_TRUE(back_to_menu(r)) << "no menu after the tally; area " << g_area;
    EXPECT_EQ(g_goal.card, 0) << "the menu opens on the card played";
    expect_pictures_shown({ 322, 288, 4194, 4195, goal_title_pictures[0], goal_course_pictures[0] }, "menu after a course");
    for (const char* trouble : { "cannot be read", "is missing", "has no entry", "halted", "no script" })
        for (const std::string& line : r.lines_with(trouble)) ADD_FAILURE() << line;
}

// The first course a newcomer picks ends on the first hit: its zombies start far enough down
// the street, one behind the other, that an untyped first word strikes only after a fair while.
TEST(GoalCourseRun, TheCountedCourseGivesANewcomerTimeBeforeTheFirstStrike) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    start_course(r, 0);
    if (HasFatalFailure()) return;
    const u32 from = r.frame();
    ASSERT_TRUE(r.run_until([] { return g_players[0].hits_taken > 0; }, 3000)) << "untyped zombies never struck";
    EXPECT_GE(r.frame() - from, kFairStartFrames) << "the first zombie struck too soon";   // 510 frames from 70 units
    ASSERT_TRUE(back_to_menu(r)) << "the lost course did not return to the menu";
}

TEST(GoalCourseRun, ATimedCourseIsLostOnTheFirstHit) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    start_course(r, 1);
    if (HasFatalFailure()) return;
    // Nobody types: the first zombie to reach the players ends the course.
    ASSERT_TRUE(r.run_until([] { return g_event_flags[goal_flag_ended] != 0; }, 6000)) << "no hit ended the course";
    EXPECT_GT(g_players[0].hits_taken, 0u);
    EXPECT_LT(g_goal.timer, s32(goal_limit(1)));
    ASSERT_TRUE(back_to_menu(r));
    EXPECT_EQ(g_goal.card, 1);
}

// The fifth course: nobody types, the zombies walk up the street to the players and strike
// (a hit does not end this course), none leaving the street, and the hit costs 5 seconds: the penalty shows for 60
// frames, then moves a second into the clock every third frame.
TEST(GoalCourseRun, CourseFoursZombiesReachThePlayersAndAHitCostsFiveSeconds) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    start_course(r, 4);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game_runner::carriers_come_up_the_street_until(r, [] { return g_goal_penalty.state == goal_change_hold; }, 3000));
    EXPECT_GT(g_players[0].hits_taken, 0u);
    const s32 before = g_goal.timer;
    r.run(80);
    EXPECT_EQ(g_goal.timer - before, 80 + 5 * 60) << "the hit's 5 seconds are in the clock";
    EXPECT_FALSE(g_event_flags[goal_flag_ended]) << "a hit does not end the fifth course";
}

TEST(GoalCourseRun, TheMenuAndTheRunHaveTheirPicturesAndTheRunItsStreet) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    expect_pictures_shown({ 322, 288, 4194, 4195, 4212, 4227 }, "menu");
    for (u32 c = 0; c < goal_card_count; ++c)
        expect_pictures_shown({ goal_title_pictures[c], goal_course_pictures[c], goal_help_pictures[c] }, "menu card");
    start_course(r, 4);
    if (HasFatalFailure()) return;
    expect_pictures_shown({ 3432, 3429, 299, 3388, 3390, 3395, 3396, 3397 }, "course run");
    // The course stands on the street: its scenery row is there and the road under the players is loaded.
    const scenery_row* row = area_scenery_row(g_area_scenery);
    ASSERT_NE(row, nullptr) << "no scenery on stage " << g_stage << " area " << g_area_scenery;
    EXPECT_EQ(g_area_scenery, scenery_stage0_street);
    EXPECT_NE(model_get_handle(u32(scenery_model_floor_street)), nullptr) << "the street's road is not loaded";
}

// The HUD's lives row shows on a course: only the fifth course's area goes without it, and the
// stage start of these courses loads no picture group of its own.
TEST(GoalCourseRun, TheLivesRowShowsOnACourse) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    start_course(r, 0);
    if (HasFatalFailure()) return;
    picture_watch::Watch pictures;
    r.run(300);
    EXPECT_TRUE(pictures.drawn(picture_player_label0)) << "the lives label was not drawn";
    EXPECT_EQ(pictures.faults(), "");
}

// The giant of the running course, null while none runs.
actor* find_giant() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == giant_update) return reinterpret_cast<actor*>(t);
    return nullptr;
}

TEST(GoalCourseRun, TheSequenceGiantSwingsAtThePlayersAndEndsItsCourse) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    start_course(r, 3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until([] { return find_giant() && find_giant()->state == giant_state_combat; }, 600))
        << "no giant came to fight";
    // Nobody types: its word's time runs out and it swings.
    ASSERT_TRUE(r.run_until([] { return find_giant() && (find_giant()->flags & actor_attacking); }, 3000))
        << "the giant never swung";
    EXPECT_GE(find_giant()->model.motion_id, giant_motion_attack_a);
    EXPECT_LE(find_giant()->model.motion_id, giant_motion_attack_c);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[goal_flag_ended] != 0; }, 600)) << "its swing did not end the course";
    EXPECT_GT(g_players[0].hits_taken, 0u);
    for (const char* trouble : { "cannot be read", "is missing", "has no entry", "halted", "no script" })
        for (const std::string& line : r.lines_with(trouble)) ADD_FAILURE() << line;
    ASSERT_TRUE(back_to_menu(r));
}

} // namespace

namespace {

actor* find_guide() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == goal_menu_run) return reinterpret_cast<actor*>(t);
    return nullptr;
}

struct ScreenBox {
    f32 left, top, right, bottom;
};

// The screen box of each drawn part of the guide: its model's bounding sphere where the bone
// was drawn, projected.
std::vector<ScreenBox> guide_boxes(const actor& g) {
    std::vector<ScreenBox> out;
    for (const actor_part& p : g.parts) {
        if (p.part_model <= 1 || !model_get_handle(p.part_model)) continue;
        f32 sphere[4];
        model_get_bounds(p.part_model, sphere);
        const f32* m = p.bone_matrix;
        const f32 c[3] = { m[0] * sphere[0] + m[4] * sphere[1] + m[8] * sphere[2] + m[12],
                           m[1] * sphere[0] + m[5] * sphere[1] + m[9] * sphere[2] + m[13],
                           m[2] * sphere[0] + m[6] * sphere[1] + m[10] * sphere[2] + m[14] };
        if (c[2] >= -1.0f) continue;
        const f32 k = g_focal_scale / -c[2];
        const f32 radius = sphere[3] * std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) * k;
        const f32 x = 320.0f + c[0] * k, y = 240.0f - c[1] * k;
        out.push_back({ x - radius, y - radius, x + radius, y + radius });
    }
    return out;
}

} // namespace

// While its opening panel shows, the guide stands at the foot of the screen under the cards:
// the left card (its frame from (6, 90), 212 x 208) stays in view.
TEST(GoalCourseRun, TheGuideLeavesTheLeftCardInView) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    const ScreenBox left_card = { 6.0f, 90.0f, 218.0f, 298.0f };
    u32 frames = 0;
    while (!g_goal.guide_done && frames < 300) {
        r.run(1);
        ++frames;
        const actor* g = find_guide();
        ASSERT_NE(g, nullptr);
        const std::vector<ScreenBox> boxes = guide_boxes(*g);
        ASSERT_GT(boxes.size(), 10u) << "the guide's parts are drawn";
        f32 top = 1e9f;
        for (const ScreenBox& b : boxes) top = std::min(top, b.top);
        if (g_goal.guide_timer <= 180) EXPECT_LT(top, 400.0f) << "the guide stands in view while it speaks";
        for (const ScreenBox& b : boxes)
            ASSERT_FALSE(b.left < left_card.right && b.right > left_card.left && b.top < left_card.bottom && b.bottom > left_card.top)
                << "timer " << g_goal.guide_timer << ": a part at (" << b.left << ", " << b.top << ")-(" << b.right << ", "
                << b.bottom << ") covers the left card";
    }
    EXPECT_GT(frames, 150u) << "the panel's time";
}
