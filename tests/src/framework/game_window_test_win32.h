// A GoogleTest fixture for tests that start the real game program and play it through its
// window: the debug-output monitor that reads the program's trace, the program, its window,
// and keys typed into it through the rig's X tools. Each test starts from default settings.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "game_process_win32.h"

namespace gamerun {

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(monitor_.ready()) << "no debug-output monitor";
        std::error_code ignored;
        std::filesystem::remove(settings_folder() / "KaVXJDoroz.INI", ignored);
    }
    std::string trace() { return monitor_.text(game_.pid()); }
    bool wait(const std::string& what) { return wait(what, trace_ms_); }
    bool wait(const std::string& what, DWORD ms) { return monitor_.wait_for(game_.pid(), what, ms) >= 0; }
    bool seen(const std::string& what) { return trace().find(what) != std::string::npos; }
    bool type(const std::string& key) { return type_key(window_, key.c_str()); }

    // Starts the program from the folder and waits for the mode select and the program's window
    // (call with ASSERT_NO_FATAL_FAILURE). The window takes the focus while the splash shows: the
    // first key would otherwise wait half a second and more for it.
    void start_to_mode_select(const std::filesystem::path& folder) {
        ASSERT_TRUE(game_.start(folder));
        window_ = game_.window(window_class, boot_ms);
        ASSERT_NE(window_, nullptr) << "no window; the game traced:\n" << trace();
        ASSERT_TRUE(gamerun::hold_focus(window_));
        ASSERT_TRUE(wait("scene 4\n", boot_ms)) << "no mode select; the game traced:\n" << trace();
    }
    // Enter on the mode select's first entry, Arcade: stage play begins. A story run opens with
    // the stage select: Enter on the question's Yes, then Enter on the ring's front stage, and
    // stage 0 goes on. A folder without stage scripts has no select.
    void enter_arcade() {
        const std::string::size_type from = trace().size();
        Sleep(600);   // the drum takes keys once it has come up
        ASSERT_TRUE(type("Return"));
        ASSERT_TRUE(wait_past("scene 6\n", from)) << trace();
        for (DWORD waited = 0;; waited += 100) {
            const std::string text = trace();
            if (text.find("has no script", from) != std::string::npos) return;
            if (text.find("stage select: the question waits", from) != std::string::npos) break;
            ASSERT_LT(waited, trace_ms_) << "no stage select:\n" << text;
            Sleep(100);
        }
        ASSERT_TRUE(type("Return"));
        ASSERT_TRUE(wait_past("stage select: the ring waits on stage 0", from)) << trace();
        ASSERT_TRUE(type("Return"));
        ASSERT_TRUE(wait_past("stage select: stage 0 chosen", from)) << trace();
    }
    // Leaves the title (already on screen) for the mode select, a "scene 4" line past `from`.
    // The title takes no key for its first 30 frames, longer than a second when a loaded machine
    // slows its frames, and a key it takes during its opening only skips to the logo (it traces
    // the jump): Enter until the logo has come, then Enter again, a second and a half apart,
    // until the mode select comes (its drum takes no key at first, so a last Enter in flight
    // does nothing there).
    bool title_to_mode_select(std::string::size_type from) {
        auto past = [this, from](const char* what) { return trace().find(what, from) != std::string::npos; };
        for (int presses = 0; presses < 12 && !past("title: the opening jumps to the logo") && !past("scene 4\n");
             ++presses) {
            if (!type("Return")) return false;
            for (int i = 0; i < 8 && !past("title: the opening jumps to the logo") && !past("scene 4\n"); ++i) Sleep(100);
        }
        for (int presses = 0; presses < 12; ++presses) {
            if (past("scene 4\n")) return true;
            if (!type("Return")) return false;
            for (int i = 0; i < 15; ++i) {
                if (past("scene 4\n")) return true;
                Sleep(100);
            }
        }
        return false;
    }
    // A letter on the mode select's drum (the game's letter keys) turns it to `entry` (a menu
    // code): true once it rests there. It takes no Enter while it turns, and a loaded machine
    // slows its turn past any fixed wait.
    bool turn_drum(const char* letter, unsigned entry) {
        const std::string::size_type from = trace().size();
        return type(letter) && wait_past("mode select: the drum rests on entry " + std::to_string(entry) + "\n", from);
    }
    static constexpr unsigned drum_options = 11, drum_mini_game = 15, drum_exit = 14, drum_original = 16;

    // A trace line that appears past `from` (a length of the trace).
    bool wait_past(const std::string& what, std::string::size_type from) {
        for (DWORD waited = 0; waited < trace_ms_; waited += 100) {
            if (trace().find(what, from) != std::string::npos) return true;
            Sleep(100);
        }
        return trace().find(what, from) != std::string::npos;
    }

    static constexpr DWORD boot_ms = 60000;   // a fresh prefix makes the first start slow
    static constexpr const char* window_class = "KAV XJ DOROZ";

    DWORD trace_ms_ = 20000;   // how long a trace line is waited for
    DebugMonitor monitor_;
    GameProcess game_;
    HWND window_ = nullptr;
};

} // namespace gamerun
