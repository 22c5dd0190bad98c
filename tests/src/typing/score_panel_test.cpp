// The Arcade score panels: each playing player's plate slides in from its side over 30 frames
// (x = 15 - 320 t for player 0, 455 + 320 t for player 1, t from 1 to 0), rests there while the
// player plays, and slides back out the same way when the stage hides the HUD or the player
// drops out. Only game mode 0 has them.
#include "typing_play_fixture.h"

#include <vector>

#include "picture_content.h"
#include "player_score_panel.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

// The x of each player's plate this frame; -1 when it was not drawn.
struct PlateFrame {
    f64 x[2] = { -1, -1 };
};
PlateFrame run_frame() {
    g_calls.clear();
    task_run_tree(task_get_root());
    PlateFrame f;
    for (const call& c : g_calls)
        if (c.name == "sprite_draw" && (c.args[0] == picture_score_plate0 || c.args[0] == picture_score_plate0 + 1))
            f.x[u32(c.args[0]) - picture_score_plate0] = c.args[1];
    return f;
}

f64 expected_x(u32 player, u32 steps_out) {
    const f64 t = f64(steps_out) / 30.0;
    return player == 0 ? 15.0 - 320.0 * t : 455.0 + 320.0 * t;
}

TEST(ScorePanel, APlayingPlayersPlateSlidesInOverThirtyFramesAndOutAgain) {
    Play play;
    g_game_mode = 0;
    g_stage_flags = 0;
    g_players[0].state = player_state_playing;
    g_players[1].state = player_state_not_playing;
    ASSERT_NE(player_score_panel_create(), nullptr);

    for (u32 k = 1; k <= 30; ++k) {
        const PlateFrame f = run_frame();
        EXPECT_NEAR(f.x[0], expected_x(0, 30 - k), 1e-3) << "frame " << k << " of the slide in";
        EXPECT_EQ(f.x[1], -1) << "player 1 does not play: no plate";
    }
    EXPECT_NEAR(run_frame().x[0], 15.0, 1e-3) << "at rest";

    // Player 1 joins: its plate comes in from the right while player 0's stays.
    g_players[1].state = player_state_playing;
    for (u32 k = 1; k <= 30; ++k) {
        const PlateFrame f = run_frame();
        EXPECT_NEAR(f.x[1], expected_x(1, 30 - k), 1e-3) << "frame " << k;
        EXPECT_NEAR(f.x[0], 15.0, 1e-3);
    }

    // The tally hides the HUD: both plates slide out, each frame a thirtieth further, and are
    // gone at the thirtieth.
    g_stage_flags |= 0x10;
    for (u32 k = 1; k < 30; ++k) {
        const PlateFrame f = run_frame();
        for (u32 p = 0; p < 2; ++p) EXPECT_NEAR(f.x[p], expected_x(p, k), 1e-3) << "player " << p << " frame " << k;
    }
    const PlateFrame gone = run_frame();
    EXPECT_EQ(gone.x[0], -1);
    EXPECT_EQ(gone.x[1], -1);
}

TEST(ScorePanel, OnlyGameModeZeroHasThePanels) {
    Play play;
    for (u32 mode : { 1u, 3u, 7u, 11u }) {
        g_game_mode = mode;
        EXPECT_EQ(player_score_panel_create(), nullptr) << mode;
    }
}

} // namespace
