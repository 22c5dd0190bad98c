// The front end in the real game program, played through its window with the rig's X tools. A
// new player loses stage 0, types a name on the result panels, passes the title to the mode
// select, looks into the options and leaves them untouched (they save nothing), and quits from
// the mode select's Exit entry. Started again, the program shows that name on top of the
// best-players page of the rankings, reached through the options.
// With WQ_SHOT_DIR set, the rankings page is saved there as a BMP file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "game_process_win32.h"
#include "game_window_test_win32.h"
#include "window_capture_win32.h"

namespace {

constexpr DWORD kStageLostMs = 120000;   // three strikes of stage 0's zombies, words left untyped
constexpr const char* kSaved = "save: \"user.bin\" written";
// たろう in Shift-JIS: what "tarou" types in the name line.
constexpr const char* kTarou = "\x82\xbd\x82\xeb\x82\xa4";

class FrontEnd : public gamerun::GameWindowTest {
protected:
    FrontEnd() { trace_ms_ = 20000; }
    // Waits for the n-th occurrence (from 1) of a trace line.
    bool wait_nth(const std::string& what, size_t n, DWORD ms) {
        for (DWORD waited = 0;; waited += 100) {
            if (count(what) >= n) return true;
            if (waited >= ms) return false;
            Sleep(100);
        }
    }
    size_t count(const std::string& what) {
        const std::string text = trace();
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

// One named key through the rig: xdotool's key names ("Return", "Down", "o").
bool press(HWND window, const char* name) {
    const bool ok = gamerun::type_key(window, name);
    Sleep(250);
    return ok;
}

TEST_F(FrontEnd, ANameEnteredAfterStage0ShowsInTheRankingsAfterARestart) {
    std::error_code ignored;
    std::filesystem::remove(gamerun::settings_folder() / "user.bin", ignored);
    const auto folder = gamerun::copy_game_folder("kavxj-front-end");

    // ---- First run: stage 0 lost, the name typed, the title, the options, Exit.
    ASSERT_NO_FATAL_FAILURE(start_to_mode_select(folder));
    ASSERT_NO_FATAL_FAILURE(enter_arcade());
    ASSERT_TRUE(wait("post-game: a name for best-players row 0", kStageLostMs)) << trace();
    ASSERT_TRUE(gamerun::type_keys(window_, "tarou"));
    Sleep(300);
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_TRUE(wait(std::string("post-game: best-players row 0: \"") + kTarou + "\"")) << trace();
    ASSERT_TRUE(wait(kSaved)) << "the name was not saved:\n" << trace();

    // The game-over scene leads to the title; a press skips its opening, the next leaves it.
    ASSERT_TRUE(wait("scene 3\n", 40000)) << trace();
    Sleep(500);
    ASSERT_TRUE(press(window_, "Return"));
    Sleep(500);
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_TRUE(wait_nth("scene 4\n", 2, 10000)) << "the title did not lead to the mode select:\n" << trace();

    // O turns the drum to Options; the game settings are opened and left as they were.
    Sleep(600);
    ASSERT_TRUE(press(window_, "o"));
    Sleep(600);
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_TRUE(wait("scene 12\n")) << trace();
    ASSERT_TRUE(wait("options: page 0", 10000)) << trace();
    ASSERT_TRUE(press(window_, "Return"));   // Game Setting
    ASSERT_TRUE(wait("options: page 1", 5000)) << trace();
    ASSERT_TRUE(press(window_, "Escape"));   // back, the working values dropped
    ASSERT_TRUE(wait_nth("options: page 0", 2, 5000)) << trace();
    ASSERT_TRUE(press(window_, "Escape"));   // leaves the options
    ASSERT_TRUE(wait_nth("scene 4\n", 3, 10000)) << trace();
    // (Entering the mode select writes the system data whatever happened; the options' own save
    // is the one that names itself.)
    EXPECT_FALSE(seen("options: the user data changed")) << "the options saved settings nobody changed:\n" << trace();

    // E turns the drum to Exit; confirming it ends the program.
    Sleep(600);
    ASSERT_TRUE(press(window_, "e"));
    Sleep(600);
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_EQ(game_.wait_exit(20000), 0u) << "Exit did not end the program:\n" << trace();

    // ---- Second run: the options' Rankings, the best-players page.
    gamerun::GameProcess again;
    ASSERT_TRUE(again.start(folder));
    const auto trace2 = [&] { return monitor_.text(again.pid()); };
    ASSERT_GE(monitor_.wait_for(again.pid(), "scene 4\n", boot_ms), 0) << trace2();
    window_ = again.window(window_class, 5000);
    ASSERT_NE(window_, nullptr);
    Sleep(600);
    ASSERT_TRUE(press(window_, "o"));
    Sleep(600);
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_GE(monitor_.wait_for(again.pid(), "options: page 0", 20000), 0) << trace2();
    ASSERT_TRUE(press(window_, "Down"));
    ASSERT_TRUE(press(window_, "Down"));
    ASSERT_TRUE(press(window_, "Return"));   // Rankings
    ASSERT_GE(monitor_.wait_for(again.pid(), "scene 17\n", 20000), 0) << trace2();
    Sleep(500);
    ASSERT_TRUE(press(window_, "Down"));
    ASSERT_TRUE(press(window_, "Down"));
    ASSERT_TRUE(press(window_, "Return"));   // the best-players category
    const std::string row = std::string("rank page: players row 0: ") + kTarou;
    ASSERT_GE(monitor_.wait_for(again.pid(), row, 20000), 0) << "the name is not on the page:\n" << trace2();
    Sleep(1200);   // the page has opened
    wincap::Shot page;
    ASSERT_TRUE(wincap::capture(window_, "kavxj-front-end", page));
    page.save("front_end_rankings_players");
    EXPECT_GT(wincap::count(page, 0, 0, 640, 480, [](wincap::Rgb c) { return c.r + c.g + c.b > 200; }), 500)
        << "the page is blank";
    TerminateProcess(again.handle(), 0);
}

} // namespace
