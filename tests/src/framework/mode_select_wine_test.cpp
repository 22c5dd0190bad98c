// The mode select in the real game program: the drum shows its lettered plate at the cursor
// over the ring backdrop, Down and Enter open the Original strip with its highlighted frame
// and its explanation, Esc goes back to the drum and Esc there ends the program. With
// WQ_SHOT_DIR set, the drum and the strip are saved there as BMP files.
#include <gtest/gtest.h>

#include <string>

#include "game_process_win32.h"
#include "game_window_test_win32.h"
#include "window_capture_win32.h"

namespace {


using wincap::Rgb;
using wincap::Shot;

bool gold(Rgb c) { return c.r > 170 && c.g > 140 && c.b < 120 && c.r > c.b + 80; }
bool red_ring(Rgb c) { return c.r > c.g + 25 && c.r > c.b + 15; }
bool yellow(Rgb c) { return c.r > 200 && c.g > 200 && c.b < 110; }
bool panel_blue(Rgb c) { return c.b > 90 && c.b > c.r + 50; }

class ModeSelect : public gamerun::GameWindowTest {
protected:
    // Captures until the test counts at least `least` pixels in the box (the frame may not be
    // on screen yet); the last capture stays in `shot`.
    template <class Test>
    int capture_until(Shot& shot, const char* name, int x0, int y0, int x1, int y1, Test test, int least) {
        int n = 0;
        wincap::capture_until(window_, name, shot,
                              [&](const Shot& s) { return (n = wincap::count(s, x0, y0, x1, y1, test)) >= least; }, 20);
        return n;
    }
    // A short press: the drum turns on for as long as Up or Down is held, so the rig's usual
    // quarter-second press would turn it more than once.
    bool tap(const char* key) {
        return gamerun::xdotool_in_window(window_, std::string("keydown ") + key + " sleep 0.05 keyup " + key);
    }
};

TEST_F(ModeSelect, TheDrumShowsItsPlateAndTheStripItsFramesAndExplanation) {
    const auto folder = gamerun::copy_game_folder("kavxj-modesel");
    ASSERT_TRUE(game_.start(folder));
    ASSERT_TRUE(wait("scene 4: mode select", boot_ms)) << "no mode select; the game traced:\n" << trace();
    window_ = game_.window(window_class, 5000);
    ASSERT_NE(window_, nullptr);

    // The Arcade plate faces the eye in the middle, its gold rim round a blue face; the red
    // rings of the backdrop fill the sides.
    Shot drum;
    EXPECT_GE(capture_until(drum, "kavxj-modesel-drum", 100, 170, 540, 310, gold, 400), 400) << "no plate at the cursor";
    EXPECT_GE(wincap::count(drum, 0, 0, 90, 480, red_ring), 3000) << "no ring backdrop";
    EXPECT_GE(wincap::count(drum, 200, 200, 440, 260, panel_blue), 1500) << "no plate face";
    drum.save("modesel_drum");

    // Down turns to Original; Enter opens its strip: the cursor's frame is ringed in yellow
    // and the explanation panel stands below the strip.
    const std::string::size_type before_turn = trace().size();
    ASSERT_TRUE(tap("Down"));
    ASSERT_TRUE(wait_past("mode select: the drum rests on entry " + std::to_string(drum_original) + "\n", before_turn))
        << trace();
    ASSERT_TRUE(tap("Return"));
    ASSERT_TRUE(wait("mode select: strip 1 opens")) << trace();
    Shot strip;
    EXPECT_GE(capture_until(strip, "kavxj-modesel-strip", 200, 80, 440, 100, yellow, 600), 600) << "no highlighted frame";
    EXPECT_GE(wincap::count(strip, 80, 345, 560, 400, panel_blue), 8000) << "no explanation panel";
    EXPECT_LT(wincap::count(strip, 0, 0, 90, 480, red_ring), 300) << "the drum's backdrop is still up";
    strip.save("modesel_strip");

    // Esc returns to the drum, and Esc on the drum ends the program.
    ASSERT_TRUE(tap("Escape"));
    ASSERT_TRUE(wait("mode select: back to the drum")) << trace();
    Shot back;
    EXPECT_GE(capture_until(back, "kavxj-modesel-back", 0, 0, 90, 480, red_ring, 3000), 3000) << "not back on the drum";
    ASSERT_TRUE(tap("Escape"));
    EXPECT_EQ(game_.wait_exit(20000), 0u) << trace();
    // The splash's voice and the drum's and strip's cues all found their files in the copy.
    EXPECT_EQ(trace().find("cannot be read"), std::string::npos) << trace();
}

} // namespace
