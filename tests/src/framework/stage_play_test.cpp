// The stage-play and game-over state machines: the set-up wait, where the run goes when both
// players are out, the continue countdown, the stage clear by game mode, the VS Boss course,
// the typing-level step and the game-over sprite sequence.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "credits.h"
#include "frontend_services.h"
#include "game_over.h"
#include "game_update.h"
#include "light_faders.h"
#include "scene_fixture.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "typing_services.h"

using namespace scene_test;

namespace {

// gtest takes ownership of the registered environment and deletes it after the run. The pointer
// exists only so that the registration happens during static initialisation, before the tests
// start.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// Puts the stage-play machine into its set-up state with player 0 in play (state 5, three lives)
// and player 1 out (state 9, no lives). Tests change only what their case needs and then drive the
// machine frame by frame through step().
class StagePlay : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        g_scene = scene_stage_play;
        g_scene_state = stage_state_setup;
        g_stage_root = nullptr;
        g_players[0].state = 5;
        g_players[1].state = 9;
        g_players[0].lives = 3;
        g_players[1].lives = 0;
        // The current count and the last seen count must start equal. A difference between them is
        // read as a join or a leave and would move the typing level on the first stage frame.
        g_player_count = g_player_count_seen = 1;
        g_active_player = 0;
        credit_clear();
    }
    void step() { stage_play_scene_step(); }
    // Reads a word by copying its bytes, so the offset needs no alignment. The value comes out in
    // the machine's own byte order.
    u32 user_word(u32 offset) {
        u32 v;
        std::memcpy(&v, g_user_data + offset, sizeof v);
        return v;
    }
};

TEST_F(StagePlay, TheSetUpWaits30FramesThenStartsTheStageByGameMode) {
    struct Case {
        u32 mode;
        u16 stage;
        u16 area;
    };
    // Stage and area expected after the wait. Modes 2, 3, 8, 9 and 10 take the area from
    // g_area_resume (7 here), mode 4 starts at area 16 whatever the resume area is, and modes 0, 1
    // and 11 start at stage 0, area 0.
    const Case cases[] = {
        { 0, 0, 0 }, { 1, 0, 0 }, { 2, 8, 7 }, { 3, 7, 7 }, { 4, 0, 16 },
        { 8, 9, 7 }, { 9, 10, 7 }, { 10, 16, 7 }, { 11, 0, 0 },
    };
    for (const Case& c : cases) {
        g_game_mode = c.mode;
        g_scene_state = stage_state_setup;
        // The presets for stage, area and typing level appear in no expected result, so a value
        // the set-up failed to write shows up as a mismatch.
        g_area_resume = 7;
        g_stage = 3;
        g_area = 3;
        g_typing_level = 9;
        // Counting from 1 gives 29 steps, all of which must leave the state alone. The separate
        // step after the checks is the thirtieth and does the whole set-up.
        for (u32 i = 1; i < 30; ++i) step();
        EXPECT_EQ(g_scene_state, u32(stage_state_setup)) << "mode " << c.mode;
        EXPECT_EQ(g_stage, 3u) << "nothing is set up during the wait";
        step();
        EXPECT_EQ(g_scene_state, u32(stage_state_running)) << "mode " << c.mode;
        EXPECT_EQ(g_stage, c.stage) << "mode " << c.mode;
        EXPECT_EQ(g_area, c.area) << "mode " << c.mode;
        EXPECT_EQ(g_typing_level, 1);
        // The play clock starts at 1, not 0. The typing-level test relies on the same start when
        // it expects 2 after one stage frame.
        EXPECT_EQ(g_play_time, 1u);
        EXPECT_NE(g_stage_root, nullptr);
        EXPECT_FALSE(tree_empty()) << "the stage tree is built";
        EXPECT_EQ(g_skip_flip, 1u) << "the half-built frame is not shown";
        // Cleared by hand so that the next case has to raise the flag again; otherwise the first
        // case would satisfy the check for the rest.
        g_skip_flip = 0;
    }
}

TEST_F(StagePlay, BothPlayersOutContinueOrEndByGameModeAndCredit) {
    struct Case {
        u32 scene;
        u32 mode;
        s32 credits;   // -1 free play
        u32 expect;
    };
    // In scene 6 the continue is offered only in the rows with mode 0, 1, 5 or 11 and at least one
    // credit. Both scene 5 rows offer it without a credit, even in mode 2, which never gets it in
    // scene 6.
    const Case cases[] = {
        { 6, 0, 0, stage_state_game_over_look },   { 6, 0, 1, stage_state_continue_start },
        { 6, 1, 1, stage_state_continue_start },   { 6, 5, 2, stage_state_continue_start },
        { 6, 6, 0, stage_state_game_over_look },   { 6, 7, -1, stage_state_game_over_look },   // versus: no continue
        { 6, 11, 0, stage_state_game_over_look },  { 6, 11, 1, stage_state_continue_start },
        { 6, 2, 1, stage_state_game_over_look },   { 6, 3, -1, stage_state_game_over_look },
        { 6, 4, 1, stage_state_game_over_look },   { 6, 8, 1, stage_state_game_over_look },
        { 6, 9, 1, stage_state_game_over_look },   { 6, 10, 1, stage_state_game_over_look },
        { 6, 12, 1, stage_state_game_over_look },  { 5, 2, 0, stage_state_continue_start },
        { 5, 0, 0, stage_state_continue_start },
    };
    for (const Case& c : cases) {
        g_scene = c.scene;
        g_game_mode = c.mode;
        credit_set(c.credits);
        g_players[0].state = 4;
        g_players[1].state = 9;
        g_scene_state = stage_state_running;
        // The timer is not reset between cases, so each case compares against its own starting
        // value.
        const u32 timer = g_scene_timer;
        step();
        EXPECT_EQ(g_scene_state, c.expect) << "scene " << c.scene << " mode " << c.mode << " credits " << c.credits;
        EXPECT_EQ(g_scene_timer, timer + 1) << "the stage frame runs in every case";
    }
    // One player still in play: the stage goes on.
    g_players[1].state = 5;
    // The last case left the machine in the continue state, so running is set again. Player 0 is
    // still in state 4 here: a single player in state 5 is enough to keep the stage going.
    g_scene_state = stage_state_running;
    step();
    EXPECT_EQ(g_scene_state, u32(stage_state_running));
}

// The digit shown in this frame's continue picture.
s32 shown_digit() {
    // Searches from the newest call back, so the digit drawn last wins. Pictures 198 to 207 stand
    // for 0 to 9, for example 205 gives 7, and -1 means no digit was drawn. Callers clear g_calls
    // before the step, or a digit from an earlier frame would be found.
    for (auto it = g_calls.rbegin(); it != g_calls.rend(); ++it) {
        if (it->name != "sprite_draw") continue;
        const s32 picture = static_cast<s32>(it->args[0]);
        if (picture >= 198 && picture <= 207) return picture - 198;
    }
    return -1;
}

TEST_F(StagePlay, TheContinueDigitCountsDownFrom9AboutEvery91Frames) {
    g_players[0].state = 4;
    g_scene_state = stage_state_continue_start;
    step();
    ASSERT_EQ(g_scene_state, u32(stage_state_continue_countdown));

    std::vector<std::pair<s32, u32>> runs;   // digit, frames shown
    // Ten digits of about 91 frames need some 910 steps, so the limit of 2000 only ends a
    // countdown that is stuck.
    for (u32 i = 0; i < 2000 && g_scene_state == stage_state_continue_countdown; ++i) {
        g_calls.clear();
        step();
        const s32 d = shown_digit();
        // Equal digits in a row are merged into one run. The step that leaves the countdown is
        // recorded too: had it drawn no digit, a -1 entry would make eleven runs, so the ten
        // expected runs also show that 0 is still drawn on the last frame.
        if (runs.empty() || runs.back().first != d) runs.push_back({ d, 0 });
        ++runs.back().second;
    }
    ASSERT_EQ(runs.size(), 10u);
    for (u32 i = 0; i < 10; ++i) {
        EXPECT_EQ(runs[i].first, s32(9 - i));
        EXPECT_GE(runs[i].second, 90u) << "digit " << runs[i].first;
        EXPECT_LE(runs[i].second, 92u) << "digit " << runs[i].first;
    }
    EXPECT_EQ(g_scene_state, u32(stage_state_results));
    EXPECT_EQ(g_players[0].active, 2) << "the run ended by an expired continue";
}

TEST_F(StagePlay, TheSkipCannotSkip9And8AndACreditStartsAgainAt9) {
    g_players[0].state = 4;
    g_scene_state = stage_state_continue_start;
    step();
    // Runs one frame with the given buttons and returns its digit. The pad word is cleared after
    // the step, so a press lasts exactly one frame.
    auto frame_with = [&](u32 pad) {
        g_pad_pressed = pad;
        g_calls.clear();
        step();
        g_pad_pressed = 0;
        return shown_digit();
    };
    EXPECT_EQ(frame_with(0x2), 9);
    EXPECT_EQ(frame_with(0), 9) << "9 cannot be skipped";
    // Ends by consuming the first frame that shows 8, so the press that follows falls on the
    // second frame of that digit.
    while (frame_with(0) == 9) {}
    EXPECT_EQ(frame_with(0x2), 8);
    EXPECT_EQ(frame_with(0), 8) << "8 cannot be skipped";
    while (frame_with(0) == 8) {}
    // Bit 0x20000 is player 1's skip and 0x2 is player 0's. Player 1 is in state 9, so the press
    // must do nothing.
    EXPECT_EQ(frame_with(0x20000), 7) << "player 1 is not continuing";
    // A skip shows one frame late: the frame with the press still draws 7 and the next one draws
    // 6. Seeing 7 here therefore also proves that player 1's press on the frame before was
    // ignored.
    EXPECT_EQ(frame_with(0x2), 7);
    EXPECT_EQ(frame_with(0), 6) << "the skip ended digit 7";

    // The count stood at 6 with no credit, so the rise from 0 to 1 is what restarts it.
    credit_set(1);
    EXPECT_EQ(frame_with(0), 9) << "a credit gives the whole countdown again";
    // The word has to be consumed when it is taken. If it stayed set and kept restarting the
    // count, the loop below would never leave 9, and the second write of 1 could not act as a new
    // change.
    g_continue_change[1] = 1;
    while (frame_with(0) == 9) {}
    g_continue_change[1] = 1;
    EXPECT_EQ(frame_with(0), 9) << "so does a change word";

    // A player back in play ends the countdown.
    g_players[0].state = 5;
    step();
    EXPECT_EQ(g_scene_state, u32(stage_state_running));
}

TEST_F(StagePlay, TheTypingLevelFollowsJoinsLeavesAndThePeriod) {
    game_set_stage_counters();
    ASSERT_EQ(g_typing_level, 1);
    g_player_count = g_player_count_seen = 1;

    // Each player who joins adds 4 to the level and each who leaves takes 4 away: 1 + 4 = 5 here,
    // and 5 - 4 = 1 after the leave below.
    g_player_count = 2;   // a player joins
    game_run_stage_frame(nullptr);
    EXPECT_EQ(g_typing_level, 5);
    EXPECT_EQ(g_play_time, 2u);

    // Moves the clock well past 1, so that the 1 expected after the leave can only come from a
    // restart.
    for (u32 i = 0; i < 100; ++i) game_run_stage_frame(nullptr);
    g_player_count = 1;   // and leaves: the period starts again
    game_run_stage_frame(nullptr);
    EXPECT_EQ(g_typing_level, 1);
    EXPECT_EQ(g_play_time, 1u);

    // One frame short of a period must not raise the level. The 100 frames run before the leave
    // would have brought the rise forward if they still counted.
    for (u32 i = 0; i < typing_level_period - 1; ++i) game_run_stage_frame(nullptr);
    EXPECT_EQ(g_typing_level, 1) << "a whole period after the leave";
    game_run_stage_frame(nullptr);
    EXPECT_EQ(g_typing_level, 2);

    // With player 0 alone active, four lives count as strong, and the level goes from 2 to 4 in
    // one period.
    g_players[0].lives = 4;   // a strong player gains two
    for (u32 i = 0; i < typing_level_period; ++i) game_run_stage_frame(nullptr);
    EXPECT_EQ(g_typing_level, 4);
    // Active player 2 means both play, and their lives are judged together. The 4 + 1 = 5 lives
    // fall short of strong for two, so the level gains only one, from 4 to 5.
    g_active_player = 2;
    g_players[1].lives = 1;   // together 5: not strong
    for (u32 i = 0; i < typing_level_period; ++i) game_run_stage_frame(nullptr);
    EXPECT_EQ(g_typing_level, 5);

    // The last seen count is 1, so four players join at once: 5 + 4 * 4 = 21, which is cut to 15.
    g_player_count = 5;   // +16 at once stops at 15
    game_run_stage_frame(nullptr);
    EXPECT_EQ(g_typing_level, 15);
    // A requested change is applied once and then zeroed. Here 15 - 40 would be negative, so the
    // level stops at 0.
    g_typing_level_delta = -40;
    game_run_stage_frame(nullptr);
    EXPECT_EQ(g_typing_level, 0);
    EXPECT_EQ(g_typing_level_delta, 0);
}

TEST_F(StagePlay, TheStageFrameCountsTheTimersDown) {
    g_invulnerable_timer[0] = 2;
    g_invulnerable_timer[1] = 0;
    g_player_countdown[1] = 1;
    g_play_timer_on = 0;
    g_play_time = 7;
    // Three frames run past both short timers, which checks that a timer stops at zero instead of
    // wrapping, and that one already at zero stays there.
    for (u32 i = 0; i < 3; ++i) game_run_stage_frame(nullptr);
    EXPECT_EQ(g_invulnerable_timer[0], 0u);
    EXPECT_EQ(g_invulnerable_timer[1], 0u);
    EXPECT_EQ(g_player_countdown[1], 0);
    EXPECT_EQ(g_play_time, 7u) << "the clock is off";
}

TEST_F(StagePlay, AClearedStageGoesOnByGameModeAndUnlocks) {
    struct Case {
        u32 mode;
        u16 stage;
        u32 expect_state;
        u32 expect_stage;
        u32 expect_unlock;
    };
    // For story rows that go on, g_stage returns to 0 and the stage to play next is kept in
    // g_next_stage, so clearing stage 3 expects 0 here and 4 there. The unlock is a single bit
    // that depends on mode and stage: bit 3 for mode 0 stage 3, bit 7 for mode 1 stage 2.
    const Case cases[] = {
        { 0, 0, stage_state_restart, 0, 0x1 },
        { 0, 3, stage_state_restart, 0, 0x8 },
        { 0, 5, stage_state_ending, 0, 0 },         // next stage 6: the ending
        { 0, 6, stage_state_results, 0, 0 },        // next stage 7: the results
        { 1, 2, stage_state_extras, 0, 0x80 },
        { 11, 1, stage_state_extras, 0, 0x10000 },
        { 7, 0, stage_state_setup, 0, 0x400 },      // a versus run: back to the mode's screen
        { 6, 5, stage_state_setup, 5, 0 },
        { 6, 0, stage_state_setup, 0, 0 },
        { 12, 2, stage_state_setup, 2, 0 },
        { 2, 8, stage_state_restart, 8, 0 },
        { 3, 7, stage_state_restart, 7, 0 },
        { 8, 9, stage_state_restart, 9, 0 },
        { 9, 10, stage_state_restart, 10, 0 },
        { 10, 16, stage_state_restart, 16, 0 },
    };
    for (const Case& c : cases) {
        // Unlock and progress bits live in the user data and would carry over, so each case starts
        // from zeroed words and sees only its own bits.
        std::memset(g_user_data + user_data_unlock_bits, 0, 4);
        std::memset(g_user_data + user_data_progress_flags, 0, 4);
        std::memset(g_user_data + user_data_chapter_word, 0, 2);
        g_game_mode = c.mode;
        g_stage = c.stage;
        g_area = 4;   // the area the stage ended in
        // A value no case expects, so the 0 checked below must have been written by the clear.
        g_next_area = 9;
        g_players[0].state = 5;
        g_scene_state = stage_state_cleared;
        // The clear takes two frames: the first records the result and moves to after_clear, the
        // second picks the state to go on to.
        step();
        EXPECT_EQ(g_scene_state, u32(stage_state_after_clear));
        step();
        EXPECT_EQ(g_scene_state, c.expect_state) << "mode " << c.mode << " stage " << c.stage;
        EXPECT_EQ(g_stage, c.expect_stage) << "mode " << c.mode << " stage " << c.stage;
        EXPECT_EQ(user_word(user_data_unlock_bits), c.expect_unlock) << "mode " << c.mode << " stage " << c.stage;
        // Modes 6 and 7 count as story for the progress flag and as versus for the stage count
        // further down, which is why the versus test there comes first.
        const bool story = c.mode <= 1 || (c.mode >= 5 && c.mode <= 7) || c.mode == 11;
        EXPECT_EQ(user_word(user_data_progress_flags), story && c.stage <= 5 ? 0x40u : 0u) << "mode " << c.mode;
        // A clear reaches no chapter: the bosses mark their own as the story meets them.
        EXPECT_EQ(stage_chapter_reached(0), 0u) << "mode " << c.mode << " stage " << c.stage;
        if (c.expect_state == stage_state_results) {
            EXPECT_EQ(g_players[0].state, 4) << "players still playing continue";
        }
        const bool versus = c.mode == 6 || c.mode == 7 || c.mode == 12;
        if (versus) EXPECT_EQ(g_run_stage_count, c.stage + 1u) << "the stage the run ended at, from 1";
        else if (story && c.stage <= 6) {
            EXPECT_EQ(g_next_stage, c.stage + 1u);
            EXPECT_EQ(g_next_area, 0u) << "the next stage starts at its first area";
        }
    }
}

TEST_F(StagePlay, StoryStagesMarkThePassedAndTheNextOnes) {
    // Clearing stage 3 sets entries 0 to 2 to 2 and entry 3 to 1. The 2 already in entry 5 must
    // survive, since a stage passed earlier does not become unpassed.
    const u32 before[6] = { 0, 0, 2, 0, 0, 2 };
    std::copy(before, before + 6, g_stage_states);
    g_game_mode = 0;
    g_stage = 3;
    g_scene_state = stage_state_cleared;
    step();
    EXPECT_EQ(std::vector<u32>(g_stage_states, g_stage_states + 6), std::vector<u32>({ 2, 2, 2, 1, 0, 2 }));

    g_stage = 4;   // stage 4 awards password 22
    g_scene_state = stage_state_cleared;
    step();
    EXPECT_TRUE(password_is_awarded(22));
    password_sprites_release();
}

TEST_F(StagePlay, GameMode4FinishesAfterItsNinthCourseStep) {
    g_game_mode = 4;
    // Resume area 1 selects the whole course. The end of the test uses 0 to get a single fight.
    g_area_resume = 1;
    g_course = 0;
    // Stage and area after each of the first eight clears. The ninth clear has no entry because it
    // ends the course.
    const u16 expect[8][2] = { { 1, 41 }, { 1, 39 }, { 2, 15 }, { 2, 17 }, { 3, 27 }, { 3, 29 }, { 4, 9 }, { 5, 21 } };
    for (u32 i = 0; i < 9; ++i) {
        // The restart state is never run here; the test jumps straight to the next clear. g_course
        // is left alone in the loop, so the steps advance only through the machine's own counting.
        g_scene_state = stage_state_cleared;
        step();
        step();
        if (i < 8) {
            EXPECT_EQ(g_scene_state, u32(stage_state_restart)) << "step " << i + 1;
            EXPECT_EQ(g_stage, expect[i][0]) << "step " << i + 1;
            EXPECT_EQ(g_area, expect[i][1]) << "step " << i + 1;
        } else {
            EXPECT_EQ(g_scene_state, u32(stage_state_course_final)) << "the ninth step";
        }
    }
    // A single fight (any other resume area) ends after its stage.
    g_area_resume = 0;
    // With the course back at its first step, only the resume area can explain the immediate end.
    g_course = 0;
    g_scene_state = stage_state_cleared;
    step();
    step();
    EXPECT_EQ(g_scene_state, u32(stage_state_course_final));
}

TEST_F(StagePlay, TheGameOverLookLeavesForTheResultsOnItsSecondFrame) {
    // Both modes share the first frame, which sets fog and tint and moves to the leave state. They
    // part on the second: mode 4 requests the game-over scene, mode 0 goes to the results state.
    for (u32 mode : { 0u, 4u }) {
        g_game_mode = mode;
        g_scene_request = -1;
        g_scene_state = stage_state_game_over_look;
        g_typist_count = 1;
        step();
        EXPECT_EQ(g_scene_state, u32(stage_state_leave));
        EXPECT_EQ(g_light_state.fog_red, 255);
        EXPECT_FLOAT_EQ(g_light_state.fog_start, -600.0f);
        EXPECT_FLOAT_EQ(g_light_faders_b[light_fader_tint_alpha].current, 1.0f);
        step();
        if (mode == 4) {
            EXPECT_EQ(g_scene_request, s32(scene_game_over));
        } else {
            EXPECT_EQ(g_scene_state, u32(stage_state_results));
        }
        EXPECT_EQ(g_typist_count_seen, 1);
    }
}

TEST_F(StagePlay, AStateOutsideTheTableRunsNothing) {
    g_scene_state = 19;
    const u32 timer = g_scene_timer;
    step();
    // The largest unsigned value would pass as -1 in a signed check against the table's upper end,
    // so the comparison has to be unsigned.
    g_scene_state = 0xFFFFFFFF;
    step();
    EXPECT_EQ(g_scene_state, 0xFFFFFFFFu);
    EXPECT_EQ(g_scene_timer, timer);

    g_scene = scene_game_over;
    g_scene_state = 7;
    game_over_scene_step();
    EXPECT_EQ(g_scene_state, 7u);
    EXPECT_EQ(g_scene_request, -1);
}

// ---------------------------------------------------------------------------------------
// Game over

class GameOver : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        g_scene = scene_game_over;
        g_scene_state = 0;
        g_players[0].state = 4;
        g_players[1].state = 9;
    }
};

TEST_F(GameOver, TheGameOverTaskStartsTheSpriteMoversOfTheTable) {
    struct Mover {
        u32 frame;
        std::vector<f64> args;
    };
    // Task frame and full argument list of each spawn, in order. After the opening one, spawns
    // come every 5 frames from 290 to 315.
    const Mover expected[] = {
        { 0, { 1362, 320.0, 240.0, 1.0, 1.0, 0.0, 300, 0, 2 } },
        { 290, { 1363, 340.0, 260.0, 1.0, 1.0, 1.0, 20, 0, 0 } },
        { 295, { 1364, 310.0, 250.0, 2.0, 1.5, 1.0, 20, 0, 0 } },
        { 300, { 1365, 320.0, 230.0, 1.0, 1.0, 1.0, 20, 0, 0 } },
        { 305, { 1363, 290.0, 210.0, 1.0, 1.0, 1.0, 20, 0, 0 } },
        { 310, { 1365, 350.0, 270.0, 1.0, 1.0, 1.0, 20, 0, 0 } },
        { 315, { 1362, 320.0, 240.0, 1.0, 1.0, 1.0, 20, 1, 1 } },
    };

    std::vector<Mover> seen;
    u32 task_frame = 0;
    bool started = false;
    bool ended = false;
    for (u32 i = 0; i < 700 && g_scene_request < 0; ++i) {
        g_calls.clear();
        // Read before the step, because the step may already move on to the next state.
        const u32 state = g_scene_state;
        game_over_scene_step();
        frame_present();
        if (state == 2) {
            EXPECT_EQ(g_players[0].state, 6) << "the continuing player is out";
        }
        // Counting starts on the step after state 4, so task_frame is 1 on the task's frame 0.
        // That is why 1 is subtracted wherever a frame is recorded.
        if (state == 4) started = true;
        else if (started && !ended) ++task_frame;
        for (const call& c : g_calls)
            if (c.name == "sprite_spawn_mover") seen.push_back({ task_frame - 1, c.args });
        if (started && !ended) {
            bool alive = false;
            // The task is recognised by its update function, so its end is seen as that function's
            // absence from the root's list.
            for (task_header* t = task_get_root()->first_pre; t; t = t->next)
                if (t->update == game_over_task_update) alive = true;
            // On the step of state 4 itself the count is still 0, and a task missing from the list
            // then is not taken for one that has ended.
            if (task_frame > 0 && !alive) {
                ended = true;
                EXPECT_EQ(task_frame - 1, 345u) << "the task ends itself at its frame 345";
            }
        }
    }
    // Must stop the test on a mismatch, since the loop below indexes the expected table by the
    // number of movers seen.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (u32 i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].frame, expected[i].frame) << "mover " << i;
        EXPECT_EQ(seen[i].args, expected[i].args) << "mover " << i;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(g_scene_request, s32(scene_title)) << "story play goes on along the route";
}

TEST_F(GameOver, TheSideModesGoBackToStagePlayAndTheSkipShortensTheWait) {
    g_game_mode = 3;
    u32 frames = 0;
    for (; frames < 700 && g_scene_request < 0; ++frames) {
        g_pad_pressed = g_scene_state == 5 ? 0x20000 : 0;
        // Replacing the task's update with a no-op keeps the player's own logic from changing
        // state 6 before the sequence ends.
        if (g_scene_state == 5 && g_players[0].task) {
            // The player is still in the game-over pose when the sequence ends.
            g_players[0].task->update = game_nop;
            g_players[0].state = 6;
        }
        game_over_scene_step();
        frame_present();
    }
    g_pad_pressed = 0;
    EXPECT_EQ(g_scene_request, s32(scene_stage_play));
    EXPECT_EQ(g_players[0].state, 0) << "the player in the game-over pose joins again";
    EXPECT_EQ(g_players[1].state, 9) << "the player who did not play stays out";
    // The press is held on every frame of state 5. The upper bound shows that it shortens the
    // sequence; the lower one catches a skip accepted too early.
    EXPECT_LT(frames, 250u) << "the skip ended the sequence from below 175 frames left";
    EXPECT_GT(frames, 190u);
}

} // namespace
