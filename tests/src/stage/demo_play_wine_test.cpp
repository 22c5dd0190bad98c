// The demo in the real game program, started with the demo switch (-demo) so that the boot
// splash hands over to it at once: it plays stage 0's street by itself (zombies walk up under
// their word panels and the demo's typists finish the words), and a press of Enter leaves it
// for the title. The way there without the switch (the idle title, the timeline scene, then
// the demo) is followed frame by frame by the headless runner's demo test.
// With WQ_SHOT_DIR set, the demo is saved there as a BMP file.
#include <gtest/gtest.h>

#include <string>

#include "../framework/game_process_win32.h"
#include "../framework/game_window_test_win32.h"
#include "../framework/window_capture_win32.h"

namespace {

using wincap::Rgb;
using wincap::Shot;

// The zombie's greenish skin and brown shirt under the stage's light: nothing in the street
// (grey walls and road, dark sky, yellow lines) has either hue.
bool zombie_colour(Rgb c) {
    const bool skin = c.g > c.r + 6 && c.g > c.b + 20 && c.g > 40;
    const bool shirt = c.r > c.g + 6 && c.g > c.b + 6 && c.r > 50 && c.r < 200;
    return skin || shirt;
}

class DemoPlay : public gamerun::GameWindowTest {
protected:
    DemoPlay() { trace_ms_ = 30000; }
    size_t count(const std::string& what) {
        const std::string text = trace();
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    bool wait_count(const std::string& what, size_t n, DWORD ms) {
        for (DWORD waited = 0;; waited += 100) {
            if (count(what) >= n) return true;
            if (waited >= ms) return false;
            Sleep(100);
        }
    }
};

TEST_F(DemoPlay, TheDemoPlaysTheStreetAndEnterLeavesItForTheTitle) {
    const auto folder = gamerun::copy_game_folder("kavxj-demo");
    ASSERT_TRUE(game_.start(folder, "-demo"));
    ASSERT_TRUE(wait("scene 5\n", boot_ms)) << "the boot splash did not hand over to the demo:\n" << trace();
    window_ = game_.window(window_class, 5000);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(wait("stage 0: area 4 starts")) << trace();
    ASSERT_TRUE(wait(" graded: ")) << "the demo's typists finished no word:\n" << trace();

    Shot demo;
    int zombie = 0;
    for (int attempt = 0; attempt < 10 && zombie < 400; ++attempt) {
        Sleep(300);
        ASSERT_TRUE(wincap::capture(window_, "kavxj-demo", demo));
        zombie = wincap::count(demo, 0, 60, 640, 480, zombie_colour);
    }
    demo.save("demo_1_street");
    EXPECT_GE(zombie, 400) << "no zombie in the demo";
    const size_t splashes = count("scene 15\n");

    ASSERT_TRUE(type("Return"));
    ASSERT_TRUE(wait_count("scene 3\n", 1, 5000)) << "Enter did not leave the demo for the title:\n" << trace();
    EXPECT_EQ(count("scene 15\n"), splashes) << "the demo ran to its end and on to the splash instead";
}

} // namespace
