// The mini-game hub in the real game program: M and Enter on the mode select open the hub on
// stage 16 with its ring of icons; Right turns the ring to game 19 and Enter starts it. Nobody
// types, so the zombies come on until one strikes, which ends the play; the game's result page
// follows, Enter leaves it, and the hub comes back. The program's trace names the ring's front
// entry, the game started, the end of its play and its result. With WQ_SHOT_DIR set, the hub
// and the result page are saved there as BMP files.
#include <gtest/gtest.h>

#include <string>

#include "../framework/game_process_win32.h"
#include "../framework/game_window_test_win32.h"
#include "../framework/window_capture_win32.h"

namespace {

using wincap::Rgb;
using wincap::Shot;

constexpr DWORD kPlayMs = 40000;   // the countdown, then two zombies walking up to strike

// Anything but the near-black of an empty frame; the yellow of the frame round the ring's front
// icon and of the result's title; the blue of the result's panel.
bool lit(Rgb c) { return c.r + c.g + c.b > 120; }
bool yellow(Rgb c) { return c.r > 200 && c.g > 200 && c.b < 110; }
bool panel_blue(Rgb c) { return c.b > 90 && c.b > c.r + 50; }

class MinigameHub : public gamerun::GameWindowTest {
protected:
    bool press(const char* key) {
        const bool ok = gamerun::type_key(window_, key);
        Sleep(300);
        return ok;
    }
    // Captures until the frame has at least `least` lit pixels (it may still be fading in).
    int capture_lit(Shot& shot, const char* name, int least) {
        int n = 0;
        wincap::capture_until(window_, name, shot, [&](const Shot& s) { return (n = wincap::count(s, 0, 0, 640, 480, lit)) >= least; }, 20);
        return n;
    }
};

TEST_F(MinigameHub, ReachedFromTheModeSelectAGameStartedAndPlayedToItsResultPage) {
    const auto folder = gamerun::copy_game_folder("kavxj-hub");
    ASSERT_NO_FATAL_FAILURE(start_to_mode_select(folder));
    Sleep(600);
    ASSERT_TRUE(turn_drum("m", drum_mini_game)) << trace();
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(wait("mini-game hub: 8 entries")) << "no hub:\n" << trace();

    Shot hub;
    EXPECT_GE(capture_lit(hub, "kavxj-hub-ring", 100000), 100000) << "the hub's screen is dark";
    // The hub fades in and its ring comes after the stage's first frames: on a loaded machine a
    // first capture may show the stage without the ring, so look again for up to six seconds.
    int framed = wincap::count(hub, 210, 85, 435, 305, yellow);
    if (framed < 1500)
        wincap::capture_until(window_, "kavxj-hub-ring", hub,
                              [&framed](const Shot& s) { return (framed = wincap::count(s, 210, 85, 435, 305, yellow)) >= 1500; }, 40);
    EXPECT_GE(framed, 1500) << "no frame round the ring's front icon";
    hub.save("minigame_hub");

    // One press of Right turns the ring by one entry; game 19 is on it by default.
    for (int turns = 0; turns < 10 && !seen("mini-game hub: game 19 at the front"); ++turns) ASSERT_TRUE(press("Right"));
    ASSERT_TRUE(seen("mini-game hub: game 19 at the front")) << trace();
    Sleep(300);
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(wait("mini-game hub: game 19 starts")) << trace();

    // No word is typed: the first strike ends the play, and the result follows.
    ASSERT_TRUE(wait("round over: stage 16 area 19", kPlayMs)) << "the play did not end:\n" << trace();
    ASSERT_TRUE(wait("mini-game 19: the result", kPlayMs)) << "no result page:\n" << trace();
    // The page comes in over frames, its title after its panel: a loaded machine draws them
    // slower, so look again until both are there (up to about ten seconds).
    Sleep(1500);
    Shot result;
    EXPECT_GE(capture_lit(result, "kavxj-hub-result", 20000), 20000) << "the result page is dark";
    wincap::capture_until(window_, "kavxj-hub-result", result, [](const Shot& s) {
        return wincap::count(s, 40, 60, 600, 440, panel_blue) >= 100000 && wincap::count(s, 200, 30, 340, 70, yellow) >= 300;
    }, 50);
    EXPECT_GE(wincap::count(result, 40, 60, 600, 440, panel_blue), 100000) << "no result panel";
    EXPECT_GE(wincap::count(result, 200, 30, 340, 70, yellow), 300) << "no result title";
    result.save("minigame_result");

    // Enter turns the result's rows and pages until the hub is back.
    for (int n = 0; n < 30 && !seen("mini-game 19: back to the hub"); ++n) ASSERT_TRUE(press("Return"));
    const std::string::size_type back = trace().find("mini-game 19: back to the hub");
    ASSERT_NE(back, std::string::npos) << trace();
    ASSERT_TRUE(wait_past("mini-game hub: 8 entries", back)) << "the hub did not come back:\n" << trace();
    EXPECT_EQ(trace().find("cannot be read"), std::string::npos) << trace();
    EXPECT_EQ(trace().find("is missing"), std::string::npos) << trace();
    TerminateProcess(game_.handle(), 0);
}

} // namespace
