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

    DWORD trace_ms_ = 20000;   // how long a trace line is waited for
    DebugMonitor monitor_;
    GameProcess game_;
    HWND window_ = nullptr;
};

} // namespace gamerun
