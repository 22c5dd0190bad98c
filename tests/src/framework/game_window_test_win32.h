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
    // (call with ASSERT_NO_FATAL_FAILURE).
    void start_to_mode_select(const std::filesystem::path& folder) {
        ASSERT_TRUE(game_.start(folder));
        ASSERT_TRUE(wait("scene 4\n", boot_ms)) << "no mode select; the game traced:\n" << trace();
        window_ = game_.window(window_class, 5000);
        ASSERT_NE(window_, nullptr);
    }
    // Enter on the mode select's first entry, Arcade: stage play begins.
    void enter_arcade() {
        ASSERT_TRUE(type("Return"));
        ASSERT_TRUE(wait("scene 6\n")) << trace();
    }

    static constexpr DWORD boot_ms = 60000;   // a fresh prefix makes the first start slow
    static constexpr const char* window_class = "KAV XJ DOROZ";

    DWORD trace_ms_ = 20000;   // how long a trace line is waited for
    DebugMonitor monitor_;
    GameProcess game_;
    HWND window_ = nullptr;
};

} // namespace gamerun
