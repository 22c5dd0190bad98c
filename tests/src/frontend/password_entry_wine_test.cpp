// The password entry in the real game program, reached from the options: capitals typed with
// Shift show as glyph models in the field's cells (white ink on its dark well), a whole code
// and Enter open it, say what it opened under the field and lead back to the options. With
// WQ_SHOT_DIR set, the entry with a few letters typed and the notice of the right code are
// saved there as BMP files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "src/framework/game_process_win32.h"
#include "src/framework/game_window_test_win32.h"
#include "src/framework/window_capture_win32.h"

namespace {

using wincap::Rgb;
using wincap::Shot;

bool white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

class PasswordEntry : public gamerun::GameWindowTest {
protected:
    bool press(const char* key) {
        const bool ok = gamerun::type_key(window_, key);
        Sleep(300);
        return ok;
    }
    // Capitals with Shift held, as a player types a code.
    bool type_capitals(const std::string& letters) {
        std::string actions = "keydown Shift_L sleep 0.1";
        for (char c : letters)
            actions += std::string(" keydown ") + char(c - 'A' + 'a') + " sleep 0.06 keyup " + char(c - 'A' + 'a') +
                       " sleep 0.1";
        return gamerun::xdotool_in_window(window_, actions + " keyup Shift_L");
    }
};

TEST_F(PasswordEntry, LettersShowInTheFieldAndACodeLeadsBackToTheOptions) {
    std::error_code ignored;
    std::filesystem::remove(gamerun::settings_folder() / "user.bin", ignored);
    const auto folder = gamerun::copy_game_folder("kavxj-password");
    ASSERT_NO_FATAL_FAILURE(start_to_mode_select(folder));
    Sleep(600);
    ASSERT_TRUE(turn_drum("o", drum_options)) << trace();
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(wait("options: page 0", 10000)) << trace();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(press("Down"));
    ASSERT_TRUE(press("Return"));   // Password Entry
    ASSERT_TRUE(wait("password entry: open", 10000)) << trace();
    Sleep(500);

    // The field's cells lie from x 246 on, 24.75 pixels apart, rows 241 to 269: four letters
    // put white ink in the first four; the cursor blinks in the fifth; the last two stay dark.
    ASSERT_TRUE(type_capitals("HAUN"));
    Shot shot;
    auto cell_ink = [&](int i) {
        const int x0 = 246 + i * 99 / 4;
        return wincap::count(shot, x0, 241, x0 + 22, 269, white);
    };
    bool all = false;
    for (int attempt = 0; attempt < 20 && !all; ++attempt) {
        Sleep(150);
        if (!wincap::capture(window_, "kavxj-password", shot)) continue;
        all = true;
        for (int i = 0; i < 4; ++i) all = all && cell_ink(i) >= 15;
    }
    for (int i = 0; i < 4; ++i) EXPECT_GE(cell_ink(i), 15) << "no glyph in cell " << i;
    for (int i = 5; i < 7; ++i) EXPECT_EQ(cell_ink(i), 0) << "ink in the empty cell " << i;
    shot.save("password_entry");

    ASSERT_TRUE(type_capitals("TED"));
    Sleep(1500);   // the field takes the last letters a moment after their keys: Return sooner cuts them off
    const std::string::size_type from = trace().size();
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(wait("password entry: code 13 accepted", 5000)) << trace();
    // The notice says what the code opened: the line turns green and a heading and a line of
    // white glyphs stand under the field (rows 330 to 396), for three seconds.
    Shot notice;
    int under = 0, green_cells = 0;
    for (int attempt = 0; attempt < 10 && (under < 200 || green_cells < 60); ++attempt) {
        Sleep(150);
        if (!wincap::capture(window_, "kavxj-password", notice)) continue;
        under = wincap::count(notice, 100, 330, 540, 396, white);
        green_cells = wincap::count(notice, 246, 241, 420, 269, [](Rgb c) { return c.g > 180 && c.r < 140 && c.b < 140; });
    }
    EXPECT_GE(under, 200) << "no notice under the field";
    EXPECT_GE(green_cells, 60) << "the accepted code is not shown in green";
    notice.save("password_entry_accepted");
    ASSERT_TRUE(wait_past("options: page 0", from)) << "not back in the options:\n" << trace();
}

} // namespace
