// The goal controller: the course menu's input timing, repeat and wrap, the variant a confirm
// plays, the settings it reads, and the course run's goal rules, panels, time changes, caps,
// clear phase and abort.
#include "stage_fixture.h"

#include <algorithm>

#include "event_script.h"
#include "game_update.h"
#include "goal_controller.h"
#include "keyboard_input.h"
#include "minigame_hub.h"
#include "player_records.h"
#include "spawn_commands.h"
#include "stage_services.h"
#include "street_line.h"
#include "typing_records.h"

using namespace stage_test;

namespace {

// Runs the goal controller frame by frame and checks the globals and the update function it leaves
// behind. Menu tests make it with open(0) and feed it pads through press(). Course tests mostly
// start from course(), which jumps past the intro, then write player records, the timer or keys
// before the next frame(). The phase a run has reached is read from the task's update function.
// The state lives in globals, so SetUp resets it, and tests that make several controllers free and
// restart the task tree in between.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Each mask has the same bit set in its low and its high 16 bits: 0x80008 is 0x0008 in both
// halves.
constexpr u32 pad_confirm = 0x80008, pad_cancel = 0x20002, pad_left = 0x400040, pad_right = 0x800080;

// The user data is a plain byte block, so the value is copied into its 4-byte slot. The course is
// not range checked; the tests pass 0 to 4.
void set_limit(u32 course, u32 value) {
    std::memcpy(g_user_data + offsetof(user_data, course_limits_a) + 4 * course, &value, 4);
}

class Goal : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        // Copied before the limits below are written, so TearDown can put the block back.
        saved_user_.assign(g_user_data, g_user_data + user_data_size);
        // Course 0's entry is a count of awards, while course 2's is compared with the frame
        // timer: at 60 frames a second, 7200 is two minutes.
        const u32 limits[5] = { 30, 7200, 7200, 7200, 5400 };
        for (u32 c = 0; c < 5; ++c) set_limit(c, limits[c]);
        std::memset(g_drill_levels, 0, sizeof g_drill_levels);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_goal_last_card = 0;
        g_pad_pressed = g_pad_held = 0;
        g_scene_request = -1;
        // Differs from the 1 an abort leaves, so the Alt+F3 test sees a real change.
        g_scene_state = 2;
        g_area = 0;
        g_active_player = 0;
        g_player_damaged = 0;
        g_hud_display = 0;
        g_spawn_group = -1;
        for (player_record& p : g_players) {
            p.hits_taken = 0;
            std::memset(p.awards, 0, sizeof p.awards);
            p.prop_shots = 0;
            p.escaper_count = 0;
            // One life is the neutral value: in course 4 a second life is turned into time on the
            // next frame.
            p.lives = p.lives_shown = 1;
            p.state = player_state_playing;
        }
        key_set_pressed(0, 0);
        key_set_modifiers(0, 0);
    }
    void TearDown() override {
        g_pad_pressed = g_pad_held = 0;
        key_set_pressed(0, 0);
        key_set_modifiers(0, 0);
        std::memcpy(g_user_data, saved_user_.data(), user_data_size);
        std::memset(g_drill_levels, 0, sizeof g_drill_levels);
        g_scene_request = -1;
        Stage::TearDown();
    }
    // The controller as the spawn code makes it; hit points 0 open the menu, 1 a course run.
    actor* open(s16 mode) {
        actor* a = reinterpret_cast<actor*>(task_create(goal_controller_init, sizeof(actor)));
        task_clear_work(&a->task);
        // The mode must be in place before frame() first runs goal_controller_init. That frame
        // counts as frame 1 in the menu's timing.
        a->hp = a->hp_initial = mode;
        frame();
        return a;
    }
    void press(u32 pads) {
        // Set for a single frame and cleared after it, so a plain frame() sees no input. Calls in
        // a row act as a held button, and press(0) is an idle frame.
        g_pad_pressed = g_pad_held = pads;
        frame();
        g_pad_pressed = g_pad_held = 0;
    }
    bool menu_running() { return tasks_with(goal_menu_run) == 1; }
    u32 cues(u32 cue) { return u32(std::count(g_cues.begin(), g_cues.end(), cue)); }
    // A course run already past its intro in the area.
    actor* course(u16 area) {
        // Course n runs in area 2n + 1: areas 1, 3, 5 and 9 are courses 0, 1, 2 and 4.
        g_area = area;
        actor* a = open(1);
        // Replacing the update function skips the intro. With the timer at 0, the next frame()
        // brings it to 1.
        a->task.update = goal_course_run;
        g_goal.timer = 0;
        return a;
    }
    std::vector<u8> saved_user_;
};

TEST_F(Goal, TheMenuTakesNoConfirmOrCancelInItsFirstFourFrames) {
    for (u32 pad : { pad_confirm, pad_cancel }) {
        // The second pad needs a fresh controller, as the first one's menu is gone and the frame
        // count must start again at 1.
        task_free_all();
        task_start_tree(nullptr);
        g_scene_request = -1;
        open(0);                             // frame 1
        for (u32 f = 2; f <= 4; ++f) {
            press(pad);
            EXPECT_TRUE(menu_running()) << f;
        }
        press(pad);                          // frame 5
        EXPECT_FALSE(menu_running()) << pad;
    }
    EXPECT_EQ(g_scene_request, s32(scene_mode_select));   // the cancel
}

// Arrows do not share the confirm's wait: the first press comes right after open() and already
// moves a card.
TEST_F(Goal, AHeldArrowMovesACardEveryTenFramesAndTheRowWraps) {
    open(0);
    // Right reported for 60 frames in a row: a card on the first frame and every ten after.
    std::vector<s32> cards;
    for (u32 f = 0; f < 60; ++f) {
        press(pad_right);
        cards.push_back(g_goal.card);
    }
    EXPECT_EQ(cards[0], 1);
    EXPECT_EQ(cards[9], 1);
    EXPECT_EQ(cards[10], 2);
    EXPECT_EQ(cards[50], 1);                          // 0 -> 1 2 3 4 0 1: wrapped past the last
    EXPECT_EQ(g_goal_state.repeat_dir, 1);            // latched on the 60th frame
    // One frame without the arrow releases the latch, so the next press counts as a new one.
    press(0);
    EXPECT_EQ(g_goal_state.repeat_dir, 0);
    for (u32 f = 0; f < 12; ++f) press(0);            // let the carousel come to rest
    press(pad_left);
    EXPECT_EQ(g_goal.card, 0);
    for (u32 f = 0; f < 12; ++f) press(0);
    press(pad_left);
    EXPECT_EQ(g_goal.card, 4);                        // left of card 0
    // Ten frames move each card by one place: at rest the cards are 210 apart again.
    for (u32 f = 0; f < 12; ++f) press(0);
    EXPECT_FLOAT_EQ(g_goal_cards[4].scale, 1.0f);
    EXPECT_NEAR(g_goal_cards[4].x, 0.0f, 1e-3);
    // Card 0 follows card 4 in the wrapped row, so it rests one place to the right.
    EXPECT_NEAR(g_goal_cards[0].x, 210.0f, 1e-3);
}

TEST_F(Goal, ConfirmPlaysTheShownCardsSettingAndGoesToItsArea) {
    struct Case {
        s8 last_card;
        u32 moves_right;
        u8 setting;     // the chosen card's stored variant
        u16 area;
        s8 group;
    };
    const Case cases[] = {
        { 2, 0, 3, 5, 3 },     // unmoved: the shown card's own setting, not 0
        { 0, 1, 5, 3, 4 },     // a stored 5 plays as 4
        { 4, 1, 9, 1, 4 },     // damaged: kept to the table
        { 9, 0, 1, 1, 1 },     // a remembered card out of range opens on card 0
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        std::memset(g_drill_levels, 0, sizeof g_drill_levels);
        g_goal_last_card = c.last_card;
        // Mirrors the expected choice: a remembered 9 falls back to 0, and 4 moved once right
        // gives 5, which the % 5 below wraps to card 0.
        const s32 shown = (c.last_card >= 0 && c.last_card < 5 ? c.last_card : 0) + s32(c.moves_right);
        // Only the chosen card gets a setting; the others stay 0, so reading the wrong card would
        // give group 0 and fail.
        g_drill_levels[goal_variant_setting_first + u32(shown % 5)] = c.setting;
        open(0);
        for (u32 i = 0; i < c.moves_right; ++i) press(pad_right);
        // Lets the carousel settle and also passes the opening frames in which a confirm is
        // ignored.
        for (u32 f = 0; f < 12; ++f) press(0);
        press(pad_confirm);
        EXPECT_FALSE(menu_running());
        EXPECT_EQ(g_area, c.area) << int(c.last_card);
        EXPECT_EQ(g_area_resume, c.area);
        EXPECT_EQ(g_spawn_group, c.group) << int(c.last_card);
        EXPECT_EQ(g_goal_last_card, s8(shown % 5));
    }
}

TEST_F(Goal, CourseZeroEndsOnTheFirstHitEvenNearItsCount) {
    actor* a = course(1);
    g_players[0].awards[0] = 29;            // one short of 30
    // 29 awards alone do not end the run, so the end on the next frame comes from the hit.
    frame();
    EXPECT_EQ(a->task.update, goal_course_run);
    g_players[0].hits_taken = 1;
    frame();
    EXPECT_EQ(a->task.update, goal_end_run);
    EXPECT_EQ(g_event_flags[goal_flag_ended], 1);
    EXPECT_EQ(g_lesson_result, 0);
}

TEST_F(Goal, TwoPlayersCountTogether) {
    g_active_player = 2;
    actor* a = course(1);
    g_players[0].awards[0] = 15;
    g_players[1].awards[0] = 14;
    frame();
    EXPECT_EQ(a->task.update, goal_course_run);
    g_players[1].awards[0] = 15;            // 30 together
    frame();
    EXPECT_EQ(a->task.update, goal_end_run);
    // Written only after the run has ended, because on course 0 a hit would end it by itself and
    // hide the shared count.
    g_players[0].hits_taken = 0;
    g_players[1].hits_taken = 2;
    g_players[1].prop_shots = 3;
    g_players[0].prop_shots = 4;
    // With two players the record combines both: hits 0 and 2 give 2, prop shots 4 and 3 give 7.
    const player_record* r = goal_acting_record();
    EXPECT_EQ(r->hits_taken, 2u);
    EXPECT_EQ(r->prop_shots, 7);
}

TEST_F(Goal, TimedCoursesEndAtTheirLimitAndRaiseTheLevelAgainstTheFirstLimit) {
    set_limit(2, 100);
    actor* a = course(5);
    // Each frame adds one before the limit is checked: 99 goes on, 100 ends the run.
    g_goal.timer = 98;
    frame();
    EXPECT_EQ(a->task.update, goal_course_run);
    frame();                                 // 100
    EXPECT_EQ(a->task.update, goal_end_run);
    // The level follows course 1's limit, and a limit of 0 reads as two minutes.
    for (u32 limit1 : { 7200u, 0u }) {
        task_free_all();
        task_start_tree(nullptr);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        // Only course 1's limit varies while course 2 is played, so a level taken from course 2's
        // own limit would not show the 0 case.
        set_limit(1, limit1);
        set_limit(2, 7200);
        course(5);
        g_goal.timer = 3599;
        // Cleared so that the 9 from the first pass cannot satisfy the second.
        g_typing_level = 0;
        frame();
        EXPECT_EQ(g_typing_level, 9) << limit1;   // half of 7200: 8.5 rounded
    }
}

TEST_F(Goal, CountersAndTheTimerStopAtTheirCaps) {
    course(1);
    // Raised so that 1500 awards stay below course 0's count, which is 30 by default.
    set_limit(0, 5000);
    g_players[0].awards[0] = 1500;
    g_players[0].prop_shots = 1200;
    g_players[0].escaper_count = 4000;
    g_goal.timer = goal_timer_cap;
    frame();
    EXPECT_EQ(g_players[0].awards[0], 999);
    EXPECT_EQ(g_players[0].prop_shots, 999);
    EXPECT_EQ(g_players[0].escaper_count, 999u);
    EXPECT_EQ(g_goal.timer, goal_timer_cap);
}

TEST_F(Goal, TheTimePanelTicksAtThreeTwoAndOneSecondsAndSoundsAtZero) {
    struct Case {
        s32 frames;
        u32 cue;       // 0: none
    };
    const Case cases[] = { { 181, 0 }, { 180, 0xA00A9 }, { 120, 0xA00A9 }, { 60, 0xA00A9 }, { 59, 0 }, { 0, 0x2000019C } };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison also catches a cue played twice. The tick
        // belongs to the exact frame: 180 sounds, 181 and 59 do not.
        g_cues.clear();
        goal_panel_draw(7, c.frames);
        if (c.cue) EXPECT_EQ(g_cues, std::vector<u32>{ c.cue }) << c.frames;
        else EXPECT_TRUE(g_cues.empty()) << c.frames;
    }
}

TEST_F(Goal, CourseFourCostsFiveSecondsAHitPaidEveryThirdFrame) {
    course(9);
    g_player_damaged = 1;
    std::vector<s32> extra;   // the timer beyond the frames played
    for (s32 f = 1; f <= 90; ++f) {
        if (f == 30) g_player_damaged = 1;   // a second hit while the first is shown: nothing more
        frame();
        // The timer gains one a frame by itself; subtracting f leaves only the penalty.
        extra.push_back(g_goal.timer - f);
    }
    EXPECT_EQ(extra[59], 0);                  // held for 60 frames
    std::vector<s32> steps;
    for (u32 i = 60; i < extra.size(); ++i)
        if (extra[i] != extra[i - 1]) steps.push_back(s32(i) - 60);
    // Indices count from frame 61, so the steps fall on frames 63, 66, 69, 72 and 75. Together
    // they add 300 frames, five seconds.
    EXPECT_EQ(steps, (std::vector<s32>{ 2, 5, 8, 11, 14 }));
    EXPECT_EQ(extra.back(), 300);
    EXPECT_EQ(g_goal_penalty.state, goal_change_idle);
}

TEST_F(Goal, AnExtraLifeInCourseFourGivesThreeSecondsAndIsTakenBack) {
    course(9);
    g_goal.timer = 1000;
    g_players[0].lives = 2;
    frame();
    EXPECT_EQ(g_players[0].lives, 1);
    for (u32 f = 0; f < 80; ++f) frame();
    // 81 frames have run since the timer was set to 1000, and the life takes off 180, three
    // seconds: 901.
    EXPECT_EQ(g_goal.timer, 1000 + 81 - 180);
}

TEST_F(Goal, CourseFourHoldsItsWordCarriersAtTheLineJustInsideTheirReach) {
    course(9);
    struct Case {
        f32 z;
        u32 flags;
        u32 word_class;
        f32 z_after;
    };
    const Case cases[] = {
        { -10.0f, actor_alive, 0, street_line_in_reach },             // past the line: set back on it
        { -30.0f, actor_alive, 0, -30.0f },                           // still coming: left alone
        { -10.0f, actor_alive | actor_attacking, 0, -10.0f },         // striking
        { -10.0f, actor_alive, word_class_word_off, -10.0f },
        { -10.0f, 0, 0, -10.0f },                                     // not alive
    };
    std::vector<actor*> actors;
    for (u32 i = 0; i < std::size(cases); ++i) {
        actor* t = make_actor(0, 1);
        t->pos[0] = 12.0f;
        t->pos[2] = cases[i].z;
        t->flags = cases[i].flags;
        t->word_class = cases[i].word_class;
        t->task.owner = actor_tag_word_target;   // a word's carrier
        // Shifted by one because the controller skips entry 0, which is filled separately below.
        g_target_table[i + 1] = t;
        actors.push_back(t);
    }
    actor* entry0 = make_actor(0, 1);
    entry0->pos[2] = -10.0f;
    entry0->task.owner = actor_tag_word_target;
    g_target_table[0] = entry0;   // entry 0 is not looked at
    frame();
    for (u32 i = 0; i < std::size(cases); ++i) {
        EXPECT_FLOAT_EQ(actors[i]->pos[2], cases[i].z_after) << i;
        EXPECT_FLOAT_EQ(actors[i]->pos[0], 12.0f) << i << ": a carrier keeps its place across the street";
    }
    EXPECT_FLOAT_EQ(entry0->pos[2], -10.0f);
    EXPECT_EQ(g_typing_level, 13);
    // The table is global and would otherwise keep pointers to this test's actors.
    for (actor*& t : g_target_table) t = nullptr;
}

TEST_F(Goal, TheClearPhaseWaitsForTheStagesSignalThenTallies) {
    actor* a = course(3);
    // The limit is 7200 frames away, so it is the hit that ends course 1 here.
    g_players[0].hits_taken = 1;
    frame();
    for (u32 f = 0; f < 5; ++f) frame();
    EXPECT_EQ(g_event_flags[goal_flag_content], 1);
    ASSERT_EQ(a->task.update, goal_clear_run);
    for (u32 f = 0; f < 300; ++f) frame();
    EXPECT_EQ(a->task.update, goal_clear_run);   // no 0xF5 yet
    // The signal alone moves the phase on; the 300 frames before it only used up the minimum wait.
    g_event_flags[goal_flag_clear] = 1;
    frame();
    EXPECT_EQ(g_goal.clear_stage, 1u);
    EXPECT_EQ(a->task.update, goal_tally_start);   // past 180 frames already: on at once
    frame();
    EXPECT_EQ(a->task.update, goal_tally_run);
}

TEST_F(Goal, AltF3AbortsAtOnceWithoutTheTally) {
    course(3);
    key_set_pressed(0, 60);
    key_set_modifiers(0, 4);
    // Set to a nonzero area so that its return to 0 can be seen.
    g_area_resume = 3;
    frame();
    EXPECT_EQ(tasks_with(goal_course_run), 0u);
    EXPECT_EQ(tasks_with(goal_end_run), 0u);
    for (u32 f : { 0xF0, 0xF1, 0xF2, 0xF4, 0xF6 }) EXPECT_EQ(g_event_flags[f], 1) << f;
    // The clear flag, 0xF5, stays down because the abort skips the clear phase.
    EXPECT_EQ(g_event_flags[goal_flag_clear], 0);
    EXPECT_EQ(g_area, 0);
    EXPECT_EQ(g_area_resume, 0);
    EXPECT_EQ(g_scene_state, 1u);
}

} // namespace
