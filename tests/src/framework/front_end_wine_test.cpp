// The front end in the real game program, played through its window with the rig's X tools. A
// new player loses stage 0, declines to continue, types a name on the result panels, passes the
// title to the mode select and quits from its Exit entry. Started again, the program looks into
// the options and leaves them untouched (they save nothing), and shows that name on top of the
// best-players page of the rankings, reached through the options. The two runs are two tests, each its own
// CTest piece, the second after the first.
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
// Where the first run keeps its saved settings for the second: other Wine tests that run between
// the two pieces write or remove the shared settings file.
std::filesystem::path kept_settings() { return std::filesystem::temp_directory_path() / "kavxj-front-end-user.bin"; }
// Replaces `to` by a copy of `from` (the runtime's overwriting copy refuses an existing file).
void copy_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ignored;
    std::filesystem::remove(to, ignored);
    std::filesystem::copy_file(from, to);
}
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

// The first run: stage 0 lost, the name typed and saved, the title, Exit. It leaves the saved
// name in the settings folder for the next test (its CTest piece runs after this one).
TEST_F(FrontEnd, ANameEnteredAfterStage0IsSavedAndTheTitleLeadsToExit) {
    std::error_code ignored;
    std::filesystem::remove(gamerun::settings_folder() / "user.bin", ignored);
    std::filesystem::remove(kept_settings(), ignored);
    const auto folder = gamerun::copy_game_folder("kavxj-front-end");

    ASSERT_NO_FATAL_FAILURE(start_to_mode_select(folder));
    ASSERT_NO_FATAL_FAILURE(enter_arcade());
    // Three strikes end the play and the continue countdown starts at 9. A player who will not
    // go on runs it down with Escape, a digit a press (from 7 on; quick taps, as the presses on
    // 9 and 8 do nothing), and leaves the evaluation page with Enter instead of waiting for it:
    // the name is asked for then.
    ASSERT_TRUE(wait("stage play: the continue countdown runs", kStageLostMs)) << trace();
    for (int n = 0; n < 120 && !seen("stage play: the continue countdown ran out"); ++n)
        ASSERT_TRUE(gamerun::xdotool_in_window(window_, "keydown Escape sleep 0.12 keyup Escape"));
    ASSERT_TRUE(wait("stage play: the continue countdown ran out")) << trace();
    ASSERT_TRUE(wait("post-game: phase 2 holds")) << trace();
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_TRUE(wait("post-game: a name for best-players row 0")) << trace();
    ASSERT_TRUE(gamerun::type_keys(window_, "tarou"));
    // The name line takes the last letters a moment after their keys: Return sooner cuts them off.
    ASSERT_TRUE(wait(std::string("name entry: \"") + kTarou + "\"")) << trace();
    const std::string::size_type named = trace().size();
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_TRUE(wait(std::string("post-game: best-players row 0: \"") + kTarou + "\"")) << trace();
    // The save after the name: the start wrote the file too.
    ASSERT_TRUE(wait_past(kSaved, named)) << "the name was not saved:\n" << trace();

    // The game-over scene leads to the title, sooner once it takes Escape; a press skips the
    // title's opening, the next leaves it.
    ASSERT_TRUE(wait("game over: a key leaves from here", 40000)) << trace();
    ASSERT_TRUE(press(window_, "Escape"));
    ASSERT_TRUE(wait("scene 3\n")) << trace();
    ASSERT_TRUE(title_to_mode_select(trace().size())) << "the title did not lead to the mode select:\n" << trace();

    // E turns the drum to Exit; confirming it ends the program.
    Sleep(600);
    ASSERT_TRUE(turn_drum("e", drum_exit)) << trace();
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_EQ(game_.wait_exit(20000), 0u) << "Exit did not end the program:\n" << trace();
    copy_over(gamerun::settings_folder() / "user.bin", kept_settings());
}

// The program started again over the saved name: the options opened and left untouched save
// nothing, and the options' Rankings show the name on top of the best-players page.
TEST_F(FrontEnd, TheSavedNameShowsInTheRankingsAfterARestart) {
    ASSERT_TRUE(std::filesystem::exists(kept_settings())) << "no saved name: the first run's test did not run before this one";
    copy_over(kept_settings(), gamerun::settings_folder() / "user.bin");
    const auto folder = gamerun::copy_game_folder("kavxj-front-end");
    ASSERT_NO_FATAL_FAILURE(start_to_mode_select(folder));

    // O turns the drum to Options; the game settings are opened and left as they were.
    Sleep(600);
    ASSERT_TRUE(turn_drum("o", drum_options)) << trace();
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_TRUE(wait("scene 12\n")) << trace();
    ASSERT_TRUE(wait("options: page 0", 10000)) << trace();
    ASSERT_TRUE(press(window_, "Return"));   // Game Setting
    ASSERT_TRUE(wait("options: page 1", 5000)) << trace();
    ASSERT_TRUE(press(window_, "Escape"));   // back, the working values dropped
    ASSERT_TRUE(wait_nth("options: page 0", 2, 5000)) << trace();
    ASSERT_TRUE(press(window_, "Escape"));   // leaves the options
    ASSERT_TRUE(wait_nth("scene 4\n", 2, 10000)) << trace();
    // (Entering the mode select writes the system data whatever happened; the options' own save
    // is the one that names itself.)
    EXPECT_FALSE(seen("options: the user data changed")) << "the options saved settings nobody changed:\n" << trace();

    // The options' Rankings, the best-players page. The drum came back on Options (where O
    // would turn it on to the next entry of that letter).
    const std::string::size_type reopened = trace().size();
    Sleep(600);
    ASSERT_TRUE(press(window_, "Return"));
    ASSERT_TRUE(wait_past("options: page 0", reopened)) << trace();
    ASSERT_TRUE(press(window_, "Down"));
    ASSERT_TRUE(press(window_, "Down"));
    ASSERT_TRUE(press(window_, "Return"));   // Rankings
    ASSERT_TRUE(wait("scene 17\n")) << trace();
    Sleep(500);
    ASSERT_TRUE(press(window_, "Down"));
    ASSERT_TRUE(press(window_, "Down"));
    ASSERT_TRUE(press(window_, "Return"));   // the best-players category
    const std::string row = std::string("rank page: players row 0: ") + kTarou;
    ASSERT_TRUE(wait(row)) << "the name is not on the page:\n" << trace();
    // The page opens over frames, slower on a loaded machine: look again until it is lit (up
    // to about six seconds after the first look).
    Sleep(1200);
    auto lit = [](const wincap::Shot& s) {
        return wincap::count(s, 0, 0, 640, 480, [](wincap::Rgb c) { return c.r + c.g + c.b > 200; });
    };
    wincap::Shot page;
    wincap::capture_until(window_, "kavxj-front-end", page, [&lit](const wincap::Shot& s) { return lit(s) > 500; });
    page.save("front_end_rankings_players");
    EXPECT_GT(lit(page), 500) << "the page is blank";
    TerminateProcess(game_.handle(), 0);
}

} // namespace
