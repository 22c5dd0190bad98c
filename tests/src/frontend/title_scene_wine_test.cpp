// The title in the real game program. The abort keys (Alt+F2) in a stage come back to the title
// with its logo at once, over the turning zombies; Alt+F2 there goes to the attract scene,
// which hands back to the title's opening: the zombies and the forming figure without a logo. Return jumps to the
// logo and Return again leaves for the mode select.
// With WQ_SHOT_DIR set, the logo and the opening are saved there as BMP files.
#include <gtest/gtest.h>

#include <string>

#include "../framework/game_process_win32.h"
#include "../framework/game_window_test_win32.h"
#include "../framework/window_capture_win32.h"

namespace {


using wincap::Rgb;
using wincap::Shot;

// The logo's letters (yellow) and its band (red) over the top of the screen, and the bright
// green skin of the zombies and the figure, which neither the sky, the ground's grass nor the
// ruins come near.
bool logo_ink(Rgb c) { return c.r > 200 && c.g > 180 && c.b < 120; }
bool logo_band(Rgb c) { return c.r > 150 && c.g < 60 && c.b < 60; }
bool zombie_skin(Rgb c) { return c.g > c.r + 30 && c.g > c.b + 40 && c.g > 100; }

constexpr int kLogoBottom = 130;

class TitleScene : public gamerun::GameWindowTest {
protected:
    // Waits for the trace line `what` past `from` (a length of the trace).
    bool wait_after(const std::string& what, std::string::size_type from, int tenths = 200) {
        for (int i = 0; i < tenths && trace().find(what, from) == std::string::npos; ++i) Sleep(100);
        return trace().find(what, from) != std::string::npos;
    }
    Shot shot(const char* name) {
        Shot s;
        EXPECT_TRUE(wincap::capture(window_, name, s)) << "no capture of the window";
        return s;
    }
};

TEST_F(TitleScene, TheLogoComesOverTheZombiesAndTheOpeningShowsThemWithTheFigure) {
    const auto folder = gamerun::copy_game_folder("kavxj-title");
    ASSERT_NO_FATAL_FAILURE(start_to_mode_select(folder));
    ASSERT_NO_FATAL_FAILURE(enter_arcade());
    Sleep(1000);

    // Alt+F2: the title with its logo faded in within a second, the zombies turning under it.
    std::string::size_type seen = trace().size();
    ASSERT_TRUE(type("alt+F2"));
    ASSERT_TRUE(wait_after("scene 3\n", seen)) << trace();
    // The logo fades in over its first frames; a loaded machine draws fewer of them a second.
    Shot logo;
    for (int tries = 0; tries < 16; ++tries) {
        Sleep(tries == 0 ? 1500 : 500);
        logo = shot("kavxj-title-1");
        if (wincap::count(logo, 0, 0, 640, kLogoBottom, logo_ink) > 2000 &&
            wincap::count(logo, 0, 0, 640, kLogoBottom, logo_band) > 20000)
            break;
    }
    logo.save("title_1_logo");
    EXPECT_GT(wincap::count(logo, 0, 0, 640, kLogoBottom, logo_ink), 2000) << "no logo letters";
    EXPECT_GT(wincap::count(logo, 0, 0, 640, kLogoBottom, logo_band), 20000) << "no logo band";
    EXPECT_GT(wincap::count(logo, 0, kLogoBottom, 640, 480, zombie_skin), 150) << "no zombies under the logo";

    // Alt+F2: the attract scene, then the title again from its opening.
    seen = trace().size();
    ASSERT_TRUE(type("alt+F2"));
    ASSERT_TRUE(wait_after("scene 10\n", seen)) << trace();
    seen = trace().size();
    ASSERT_TRUE(wait_after("scene 3\n", seen)) << "the attract scene did not hand back:\n" << trace();
    Sleep(4000);   // about frame 240: the figure's head, body and arms have formed
    const Shot opening = shot("kavxj-title-2");
    opening.save("title_2_opening");
    EXPECT_LT(wincap::count(opening, 0, 0, 640, kLogoBottom, logo_band), 500) << "the logo before its frame";
    EXPECT_GT(wincap::count(opening, 0, 0, 640, 480, zombie_skin), 150) << "no zombies or figure in the opening";

    // Return jumps to the logo, which fades in again over its frames (looked at until its letters
    // show, as above); Return again leaves for the mode select.
    ASSERT_TRUE(type("Return"));
    Shot jumped;
    for (int tries = 0; tries < 16; ++tries) {
        Sleep(tries == 0 ? 1500 : 500);
        jumped = shot("kavxj-title-3");
        if (wincap::count(jumped, 0, 0, 640, kLogoBottom, logo_ink) > 2000) break;
    }
    jumped.save("title_3_jumped");
    EXPECT_GT(wincap::count(jumped, 0, 0, 640, kLogoBottom, logo_ink), 2000) << "no logo after the jump:\n" << trace();
    seen = trace().size();
    ASSERT_TRUE(type("Return"));
    ASSERT_TRUE(wait_after("scene 4\n", seen)) << trace();
    Sleep(500);
    ASSERT_TRUE(type("Escape"));
    EXPECT_EQ(game_.wait_exit(20000), 0u) << trace();
}

} // namespace
