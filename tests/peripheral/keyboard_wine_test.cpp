// The keyboard through the DLL under Wine: keys typed with xdotool (XTest) into the focused
// main window are read in buffered mode, with repeat and the Japanese-layout text.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "wine_unix.h"
#include "wq_kernel.h"
#include "wq_peripheral.h"

namespace {

// Drives the library's keyboard and pad functions with real key strokes sent to a real window. The
// fixture starts the library and focuses one main window for the whole suite; each test then
// starts and stops the device part it needs. Strokes become visible only through the next update
// call, so the tests alternate between typing, updating and querying.
constexpr u32 kA = 0x1E, kLeftShift = 0x2A, kTwo = 0x03;

using namespace wine_unix;

class KeyboardTyped : public ::testing::Test {
protected:
    // Runs once for the suite. The order matters: the window needs the started library, and it has
    // to be visible before it can take the focus that directs typed keys to it.
    static void SetUpTestSuite() {
        ASSERT_EQ(wqInitializeEx(0x1000000, 1024), 0);
        window_ = wqCreateMainWindow();
        ASSERT_NE(window_, nullptr);
        wqSetWindowVisibility(window_, 1);
        HWND hwnd = nullptr;
        wqGetWindowNativeHandle(window_, &hwnd);
        focus_for_typing(hwnd);
    }
    // Undoes the setup in reverse, releasing the window while the library is still running.
    static void TearDownTestSuite() {
        wqReleaseWindow(window_);
        wqTerminate();
    }
    // Static because the suite-wide setup and teardown are static and have no fixture object.
    static inline KernelWindow* window_ = nullptr;
};

// A plain test without the fixture, as it needs neither window nor started library. The update
// reports an error, but the key query just returns 0, the same answer as for a key that is up.
TEST(KeyboardLibrary, UpdateWithoutStartIsABadIndex) {
    EXPECT_EQ(wqUpdateKeyStatus(0), WQ_PERIPHERAL_BAD_ARGUMENT);
    EXPECT_EQ(wqUpdateKeyStatus(1), WQ_PERIPHERAL_BAD_ARGUMENT);
    EXPECT_EQ(wqIsKeyDown(0, kA), 0u);
    u32 major = 0, minor = 0, build = 0;
    wqGetPeripheralLibraryVersion(&major, &minor, &build);
    // Packs version 2.2.11 into one number: 20000 + 200 + 11.
    EXPECT_EQ(major * 10000 + minor * 100 + build, 20211u);
}

TEST_F(KeyboardTyped, DownPushedReleasedRepeatAndText) {
    ASSERT_EQ(wqKeyboardInitialize(0), 0);
    EXPECT_EQ(wqUpdateKeyStatus(1), WQ_PERIPHERAL_BAD_ARGUMENT);
    pump_messages(100);
    wqUpdateKeyStatus(0);   // the first read may only acquire
    wqUpdateKeyStatus(0);
    // The call returns the previous setting: 0 here, and 1 when repeat is switched off further
    // down.
    EXPECT_EQ(wqEnableKeyRepeat(0, 1), 0u);
    ASSERT_EQ(wqSetKeyRepeat(0, 3, 2), 0);

    ASSERT_TRUE(xdotool("keydown a"));
    ASSERT_EQ(wqUpdateKeyStatus(0), 0);
    EXPECT_NE(wqIsKeyDown(0, kA), 0u);
    EXPECT_NE(wqIsKeyPushed(0, kA), 0u);
    u8 keys[8] = {};
    ASSERT_EQ(wqGetKeyPushed(0, keys, 8), 1u);
    EXPECT_EQ(keys[0], kA);
    // Starts at 9 so that reading 0 afterwards proves the index was written.
    u32 connected = 9;
    EXPECT_EQ(wqGetAllConnectedKeyboards(&connected, 1), 1u);
    EXPECT_EQ(connected, 0u);

    // Held with no new events: repeats at 3 updates after the push, then every 2.
    std::string repeats;
    for (int i = 1; i <= 7; ++i) {
        ASSERT_EQ(wqUpdateKeyStatus(0), 0);
        EXPECT_NE(wqIsKeyDown(0, kA), 0u);
        // One character per update puts the whole rhythm into a single comparison, so a failure
        // shows where it slipped.
        repeats += wqIsKeyPushed(0, kA) ? 'R' : '.';
    }
    EXPECT_EQ(repeats, "..R.R.R");

    ASSERT_TRUE(xdotool("keyup a"));
    ASSERT_EQ(wqUpdateKeyStatus(0), 0);
    EXPECT_EQ(wqIsKeyDown(0, kA), 0u);
    EXPECT_NE(wqIsKeyReleased(0, kA), 0u);
    ASSERT_EQ(wqGetKeyReleased(0, keys, 8), 1u);
    EXPECT_EQ(keys[0], kA);
    EXPECT_EQ(wqEnableKeyRepeat(0, 0), 1u);

    // Shift+2 is '"' on the Japanese layout (the modifiers are those held after the read).
    ASSERT_TRUE(xdotool("keydown shift key 2"));
    // The 2 went down and up before this read, yet it still yields text, because text comes from
    // the presses and not from the keys still held. Shift adds nothing to the count.
    ASSERT_EQ(wqUpdateKeyStatus(0), 0);
    char text[16] = {};
    EXPECT_EQ(wqGetInputText(0, text, sizeof text), 1u);
    EXPECT_STREQ(text, "\"");
    EXPECT_NE(wqIsKeyReleased(0, kTwo), 0u);
    // Shift is let go in a separate update. Released together with the 2, it would no longer be
    // held after the read and the text would be "2".
    ASSERT_TRUE(xdotool("keyup shift"));
    ASSERT_EQ(wqUpdateKeyStatus(0), 0);
    EXPECT_NE(wqIsKeyReleased(0, kLeftShift), 0u);

    ASSERT_TRUE(xdotool("key 2 a"));
    ASSERT_EQ(wqUpdateKeyStatus(0), 0);
    // The count leaves out the terminator.
    EXPECT_EQ(wqGetInputText(0, text, sizeof text), 2u);
    EXPECT_STREQ(text, "2a");

    EXPECT_EQ(wqKeyboardTerminate(), 0);
    EXPECT_EQ(wqUpdateKeyStatus(0), WQ_PERIPHERAL_BAD_ARGUMENT);
}

TEST_F(KeyboardTyped, PadsStartWithNoControllerAndTheKeyboardPadOnRequest) {
    ASSERT_EQ(wqPadInitialize(), 0);
    // No pad hardware here: a controller search finds nothing.
    EXPECT_EQ(wqSearchPadDevices(4, WQ_PAD_SEARCH_CONTROLLERS), 0u);
    EXPECT_EQ(wqGetPadCount(), 0u);
    // With no pad found, index 0 is a failed device here, whereas the keyboard update calls an
    // unstarted index a bad argument.
    EXPECT_EQ(wqUpdatePadStatus(0), WQ_PERIPHERAL_DEVICE_FAILED);
    EXPECT_EQ(wqGetPadType(0), 0u);
    EXPECT_EQ(wqSetPadAxisRange(5, 5), WQ_PERIPHERAL_BAD_ARGUMENT);

    // The keyboard pad is found only when asked for, and there is just one of it. This test never
    // calls wqKeyboardInitialize, so the pad works without it.
    ASSERT_EQ(wqSearchPadDevices(9, WQ_PAD_SEARCH_KEYBOARD), 1u);
    EXPECT_EQ(wqGetPadType(0), WQ_PAD_TYPE_KEYBOARD);
    u32 buttons = 0;
    EXPECT_EQ(wqGetPadProperty(0, WQ_PAD_PROPERTY_BUTTONS, &buttons), 0);
    EXPECT_EQ(buttons, 11u);
    EXPECT_EQ(wqGetPadProperty(0, WQ_PAD_PROPERTY_BUTTONS, nullptr), WQ_PERIPHERAL_BAD_ARGUMENT);
    EXPECT_EQ(wqStartPadVibration(0, 1.0f), WQ_PERIPHERAL_NO_VIBRATION);

    ASSERT_TRUE(xdotool("keydown z keydown KP_6"));
    ASSERT_EQ(wqUpdatePadStatus(0), 0);
    PadStatus status{};
    ASSERT_EQ(wqGetPadStatus(0, &status), 0);
    EXPECT_EQ(status.held, 0x40u);         // Z is raw button 0, mapped to 0x40
    EXPECT_EQ(status.pushed, 0x40u);
    // Readings of 127 and 0 also show that the refused range of 5 to 5 left the earlier range in
    // force.
    EXPECT_EQ(status.axes[0], 127);        // keypad 6
    EXPECT_EQ(status.axes[1], 0);
    EXPECT_EQ(status.axes[2], 0);          // missing axes: the range centre
    ASSERT_TRUE(xdotool("keyup z keyup KP_6"));
    ASSERT_EQ(wqUpdatePadStatus(0), 0);
    PadButtonStatus raw{};
    ASSERT_EQ(wqGetPadRawButtonStatus(0, &raw), 0);
    EXPECT_EQ(raw.held, 0u);
    // The raw status bypasses the mapping, so Z is bit 0x1 here and 0x40 in the pad status above.
    EXPECT_EQ(raw.released, 0x1u);
    wqPadTerminate();
    EXPECT_EQ(wqGetPadCount(), 0u);
}

}  // namespace
