// The timed panel of event opcode 105 run in a task tree: the time a hit costs (down to the
// last seconds), which messages Enter shortens, the countdown held while message 2 shows, the
// players kept alive, and the closing sequence after time is up down to the done flag.
#include <gtest/gtest.h>

#include <cstring>

#include "event_message_panel.h"
#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "message_panel_control.h"
#include "player_records.h"
#include "src/task_heap_environment.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"

namespace {

// Registered by a global's initializer so that it happens before the tests run. GoogleTest takes
// ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Runs the real update function as a task in a fresh tree, one tree pass per frame. The panel
// talks to the game through globals, so SetUp resets those the tests depend on before it creates
// the task.
struct Panel : ::testing::Test {
    task_header* task = nullptr;
    void SetUp() override {
        task_free_all();
        task_start_tree(nullptr);
        g_game_mode = 1;
        g_player_count = 1;
        g_active_player = 0;
        std::memset(g_players, 0, sizeof g_players);
        g_message_number = 0;
        g_message_panel_open = 1;
        g_message_panel_closing = g_message_panel_running = g_message_panel_digits = 0;
        g_message_panel_done = 0;
        g_player_damaged = 0;
        g_pad_held = 0;
        // -1 means that neither player has a target locked.
        g_target_player_lock[0] = g_target_player_lock[1] = -1;
        task = task_create(event_message_panel_update, task_size_with<event_message_panel_work>());
        ASSERT_NE(task, nullptr);
        // Clearing has to come before the two start values, which it would otherwise wipe.
        task_clear_work(task);
        w().countdown = message_panel_countdown_start;
        w().hold = message_panel_hold_start;
    }
    void TearDown() override {
        // A key still held would reach the first frame of the next test.
        g_pad_held = 0;
        task_free_all();
    }
    // Points into the task's own memory, so it may be used only while the task lives. The closing
    // test, which ends the task, doesn't call it after that frame.
    event_message_panel_work& w() { return *task_work<event_message_panel_work>(task); }
    static void frame() { task_run_tree(task_get_root()); }
    void frames(u32 n) {
        for (u32 i = 0; i < n; ++i) frame();
    }
};

// The running flag stays 0 here, so the countdown doesn't move by itself and each change comes
// from the penalty. After the wait it takes 60 frames on every third frame, five times at most:
// 1000 - 5 * 60 = 700.
TEST_F(Panel, AHitCostsFiveSecondsAndNearTheEndLeavesFiveFrames) {
    struct Case {
        s32 left, after_first, after_second, after_all;
    };
    // 100 frames: one second off (40 left), then the countdown goes to 5 and the penalty stops.
    for (const Case c : { Case{ 100, 40, 5, 5 }, Case{ 1000, 940, 880, 700 } }) {
        SCOPED_TRACE(c.left);
        w().countdown = c.left;
        // Both cases use the same task, so the penalty is put back to idle before each one.
        w().hit_phase = 0;
        w().hit_timer = 0;
        g_player_damaged = 1;
        frame();
        EXPECT_EQ(g_player_damaged, 0u);
        EXPECT_FLOAT_EQ(w().hit_alpha, 1.0f);
        frames(90);   // the penalty shows before it takes anything
        EXPECT_EQ(w().countdown, c.left);
        frames(3);
        EXPECT_EQ(w().countdown, c.after_first);
        frames(3);
        EXPECT_EQ(w().countdown, c.after_second);
        // More than enough for the three seconds left, which take 9 frames. The extra frames show
        // that the penalty stops by itself and returns to phase 0.
        frames(30);
        EXPECT_EQ(w().countdown, c.after_all);
        EXPECT_EQ(w().hit_phase, 0u);
    }
}

// Phase 1 is a message fully shown and phase 2 its way out. Enter, bit 0x8 of the held keys, moves
// messages 3 and 4 on at once, while 1 and 2 stay in phase 1.
TEST_F(Panel, EnterShortensEveryMessageButTheTimedOnes) {
    g_message_panel_running = 1;
    for (u32 message : { 1u, 2u, 4u, 3u }) {
        SCOPED_TRACE(message);
        g_message_number = message;
        g_pad_held = 0;
        frames(25);   // faded in
        ASSERT_EQ(w().phase, 1u);
        g_pad_held = 0x8;
        frame();
        const bool held = message == 1 || message == 2;
        EXPECT_EQ(w().phase, held ? 1u : 2u);
        g_pad_held = 0;
        // Releasing the key and dropping the message for one frame lets the next message start
        // from its own fade-in.
        g_message_number = 0;
        frame();
    }
}

// The hold doesn't rest on the running flag alone. Message 2 clears the flag, but even when the
// flag is set again the countdown must not move until the message is gone.
TEST_F(Panel, MessageTwoStopsTheCountdownWhileItShows) {
    g_message_panel_running = 1;
    frames(10);
    EXPECT_EQ(w().countdown, message_panel_countdown_start - 10);
    g_message_number = 2;
    frame();
    EXPECT_EQ(g_message_panel_running, 0u);
    g_message_panel_running = 1;   // started again while the message shows: still held
    const s32 held = w().countdown;
    frames(20);
    EXPECT_EQ(w().countdown, held);
}

// Lives go back to 4 in every frame, for both players in a two-player game and otherwise only for
// the active one. The same frame sets the typing level to 2.
TEST_F(Panel, PlayersKeepTheirLives) {
    struct Case {
        s16 players;
        s32 active;
        s16 lives0, lives1;
    };
    for (const Case c : { Case{ 2, 2, 4, 4 }, Case{ 1, 1, 0, 4 }, Case{ 1, 0, 4, 0 } }) {
        g_player_count = c.players;
        g_active_player = c.active;
        // Zeroed for each case, so that a 4 left by the case before can't pass for a refill.
        g_players[0].lives = g_players[1].lives = 0;
        frame();
        EXPECT_EQ(g_players[0].lives, c.lives0) << c.players << " " << c.active;
        EXPECT_EQ(g_players[1].lives, c.lives1) << c.players << " " << c.active;
        EXPECT_EQ(g_typing_level, 2);
    }
}

TEST_F(Panel, TimeUpShowsMessageOneThenClosesAndRaisesTheDoneFlag) {
    g_message_panel_running = 1;
    g_message_panel_digits = 1;
    w().countdown = 4;
    frames(2);   // 4 -> 2 by the countdown
    EXPECT_EQ(w().time_up, 0u);
    // The third frame finds the countdown at 2 and declares time up instead of counting on. It
    // opens message 1, stops the clock and starts the red tint.
    frame();
    EXPECT_EQ(w().time_up, 1u);
    EXPECT_EQ(g_message_number, 1u);
    EXPECT_EQ(g_message_panel_running, 0u);
    EXPECT_EQ(g_light_faders[light_fader_tint_red].target, 0.5f);
    EXPECT_EQ(g_light_faders_b[light_fader_tint_red + 2].active, 1u);
    EXPECT_EQ(w().countdown, 2) << "pinned while the message holds";
    u32 frame_count = 0;
    // The limit turns a closing sequence that never ends into a failed assertion, which prints the
    // phase it stuck in, instead of a test that hangs.
    while (!g_message_panel_done && frame_count < 2000) {
        frame();
        ++frame_count;
    }
    ASSERT_EQ(g_message_panel_done, 1u) << "phase " << w().phase;
    EXPECT_EQ(g_message_number, 0u);
    EXPECT_EQ(w().countdown, 1);
    EXPECT_EQ(g_message_panel_digits, 0u);
    EXPECT_EQ(g_light_faders[light_fader_tint_red + 1].target, 0.0f);
}

// One frame must do it all: the message is cleared and the task leaves the tree. The panel was the
// only task under the root, so the root's list is empty afterwards.
TEST_F(Panel, ClosingEndsTheTaskAndClearsTheMessage) {
    g_message_number = 5;
    g_message_panel_closing = 1;
    frame();
    EXPECT_EQ(g_message_number, 0u);
    EXPECT_EQ(task_get_root()->first_pre, nullptr);
}

// Picture 0 stands for nothing to draw. The valid numbers start at 1 and end below the count, so
// the count itself is already outside. The largest u32 would be -1 if compared as signed and slip
// under an upper limit.
TEST(PanelPictures, MessageNumbersOutsideTheTableShowNothing) {
    EXPECT_EQ(message_panel_picture(0), 0u);
    EXPECT_NE(message_panel_picture(1), 0u);
    EXPECT_EQ(message_panel_picture(message_panel_message_count), 0u);
    EXPECT_EQ(message_panel_picture(0xFFFFFFFFu), 0u);
}

} // namespace
