// The game's keyboard device under Wine: keys typed with xdotool (XTest) into the focused
// main window reach the key states and key records through DirectInput.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "game_state.h"
#include "keyboard_input.h"
#include "wine_unix.h"
#include "wq_kernel.h"

namespace {

using namespace wine_unix;

// The input step of the game's frame.
void frame() {
    input_poll_keyboard();
    input_pad_update();
    key_records_build();
    input_take_signals();
}

// Runs frames until `done` holds, pumping messages between them: under load Wine may deliver
// xdotool's events later than the pump that follows it. False when they never come.
template <typename Done> bool frames_until(Done done) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; pump_messages(20)) {
        frame();
        if (done()) return true;
    }
    return false;
}

std::string held(u32 player) {
    std::string s;
    const u8* keys = key_held_keys(player);
    for (u32 i = 0; i < key_held_max && keys[i] != 0; ++i) s += static_cast<char>(keys[i]);
    return s;
}

class KeyboardDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(wqInitializeEx(0x1000000, 1024), 0);
        window_ = wqCreateMainWindow();
        ASSERT_NE(window_, nullptr);
        wqSetWindowVisibility(window_, 1);
        HWND hwnd = nullptr;
        wqGetWindowNativeHandle(window_, &hwnd);
        focus_for_typing(hwnd);
    }
    static void TearDownTestSuite() {
        input_com_release();
        wqReleaseWindow(window_);
        wqTerminate();
    }
    static inline KernelWindow* window_ = nullptr;
};

TEST_F(KeyboardDevice, TypedKeysReachTheKeyRecords) {
    g_scene = scene_stage_play;
    // The cooperative level (non-exclusive, foreground, no Windows key) and every other
    // set-up call are accepted, and the focused window acquires the device.
    ASSERT_EQ(key_device_create(), 0);
    EXPECT_EQ(key_device_create(), 0);   // a second set-up keeps the device
    input_devices_init();
    input_reset_all();
    frame();
    EXPECT_EQ(key_count_keyboards(), 1);

    ASSERT_TRUE(xdotool("keydown a"));
    ASSERT_TRUE(frames_until([] { return !held(0).empty(); }));
    EXPECT_EQ(key_get_pressed(0), 0x04);
    EXPECT_EQ(held(0), "\x04");
    frame();
    EXPECT_EQ(key_get_pressed(0), 0);
    EXPECT_EQ(held(0), "\x04");
    EXPECT_EQ(g_key_records[0].holds[0].frames, 1);
    ASSERT_TRUE(xdotool("keyup a"));
    EXPECT_TRUE(frames_until([] { return held(0).empty(); }));

    // Shift is a key of its own, then the digit under it gives its shifted character.
    ASSERT_TRUE(xdotool("keydown shift keydown 2"));
    ASSERT_TRUE(frames_until([] { return key_get_modifiers(0) != 0; }));
    EXPECT_EQ(key_get_pressed(0), key_code_left_shift);
    EXPECT_EQ(key_get_modifiers(0), key_mod_left_shift);
    ASSERT_TRUE(frames_until([] { return key_get_pressed(0) != 0; }));
    EXPECT_EQ(key_get_pressed(0), 0x1F);
    EXPECT_EQ(key_to_ascii(key_get_pressed(0), key_get_modifiers(0)), '"');
    EXPECT_EQ(held(0), std::string("\x1F\x90"));
    ASSERT_TRUE(xdotool("keyup 2 keyup shift"));
    EXPECT_TRUE(frames_until([] { return held(0).empty() && key_get_modifiers(0) == 0; }));
    EXPECT_EQ(key_get_modifiers(0), 0);

    // Arrows and Enter become pad bits of the keyboard's player.
    ASSERT_TRUE(xdotool("keydown Return"));
    ASSERT_TRUE(frames_until([] { return g_pad_held != 0; }));
    EXPECT_EQ(g_pad_held, pad_bit_enter);
    EXPECT_EQ(g_pad_pressed, pad_bit_enter);
    ASSERT_TRUE(xdotool("keyup Return"));
    EXPECT_TRUE(frames_until([] { return g_pad_held == 0; }));

    // One key typed twice straight after (TOUFU's U, F, U at a typist's pace): the release
    // between reaches the device first, so the second press is a press of its own, read a
    // frame after the first.
    u32 presses = 0;
    ASSERT_TRUE(run_xdotool("keydown d sleep 0.25 keyup d"));
    ASSERT_TRUE(run_xdotool("keydown d sleep 0.25 keyup d"));
    frames_until([&presses] {
        presses += key_get_pressed(0) == 0x07 ? 1 : 0;
        return presses == 2 && held(0).empty();
    });
    EXPECT_EQ(presses, 2u);
    EXPECT_EQ(held(0), "");

    // Once released, the device is gone and the drains leave the key states alone.
    input_com_release();
    ASSERT_TRUE(xdotool("keydown b"));
    frame();
    EXPECT_EQ(held(0), "");
    ASSERT_TRUE(xdotool("keyup b"));
    g_scene = 0;
}

}  // namespace
