// The shell's rules: settings values, the file's text, screen-mode tables and the survey's
// answer, the version and single-instance rules, bounded paths, the cursor counts, the window
// hook, quitting and the dialog requests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_shell.h"

namespace {

// Checks the shell's decisions as functions of plain values: settings text, mode indexes, version
// numbers, error codes and window messages come from tables, so no real window or second instance
// is needed. Where a rule acts on the system, the test passes in a replacement, such as a counting
// cursor function or a hook that counts posted closes. Much of the shell's state is global (the
// mode survey, the quit mode, the activity and close flags, the pending dialogs), so tests set
// what they depend on, and several put it back for those that follow.
struct ValueCase {
    u32 key;
    const char* value;   // null: the key is missing
    // Returned unchanged when the value is missing or empty, or the key is unknown.
    u32 current;
    u32 expected;
};
// Text that is present but out of range gives 0, not the current value, so most such rows start
// from a nonzero current value to tell the two apart. Window sizes run from 0 to 4; for the other
// two keys only the number 1 gives 1.
const ValueCase kValueCases[] = {
    { settings_key_window_size, "0", 3, 0 },
    { settings_key_window_size, "1", 0, 1 },
    { settings_key_window_size, "4", 0, 4 },
    { settings_key_window_size, "5", 2, 0 },            // beyond the table
    { settings_key_window_size, "-1", 2, 0 },
    { settings_key_window_size, "  3", 0, 3 },          // leading blanks are read
    { settings_key_window_size, "2x", 0, 2 },           // the number ends at the first other character
    { settings_key_window_size, "large", 3, 0 },        // no number reads as 0
    { settings_key_window_size, "99999999999999999999", 3, 0 },   // beyond long: any other number
    { settings_key_window_size, "4294967298", 3, 0 },   // 2^32 + 2 must not wrap to 2
    { settings_key_window_size, "", 3, 3 },             // empty: the current value stays
    { settings_key_window_size, nullptr, 2, 2 },
    { settings_key_bpp, "1", 0, 1 },
    { settings_key_bpp, "2", 1, 0 },                    // 16-bit
    { settings_key_bpp, "0", 1, 0 },
    { settings_key_bpp, "+1", 0, 1 },
    { settings_key_bpp, "4294967297", 0, 0 },           // 2^32 + 1 must not wrap to 1
    { settings_key_bpp, "", 1, 1 },
    { settings_key_fullscreen, "1", 0, 1 },
    { settings_key_fullscreen, "yes", 1, 0 },           // window mode
    { settings_key_fullscreen, "2", 1, 0 },
    { settings_key_fullscreen, "", 1, 1 },
    { settings_key_count, "1", 7, 7 },                  // no such key: nothing changes
};

TEST(Settings, ValuesFollowTheRangeRules) {
    for (const ValueCase& c : kValueCases)
        EXPECT_EQ(settings_parse_value(c.key, c.value, c.current), c.expected)
            << "key " << c.key << " value \"" << (c.value ? c.value : "(missing)") << "\"";
}

TEST(Settings, TheFileIsWrittenWithCrLfLinesAndRefusedWhenItDoesNotFit) {
    char text[128];
    ASSERT_EQ(settings_ini_format(text, sizeof text, 2, 0, 1), 1u);
    EXPECT_STREQ(text, "[GENERAL]\r\nWINDOWSIZE=2\r\nBPP=0\r\nFULLSCREEN=1\r\n");
    const u32 length = static_cast<u32>(std::strlen(text));
    char exact[64];
    // The size counts the terminating zero: the text has 46 characters, so 47 bytes are just
    // enough and 46 are refused.
    EXPECT_EQ(settings_ini_format(exact, length + 1, 2, 0, 1), 1u);
    EXPECT_EQ(settings_ini_format(exact, length, 2, 0, 1), 0u);
    // The buffer held the whole text from the call before, so the refusal itself must have emptied
    // it.
    EXPECT_STREQ(exact, "");
}

TEST(DisplayModes, ValuesComeFromTheTablesAndIndexesOutsideThemAreRefused) {
    display_mode_values v{};
    ASSERT_TRUE(display_mode_values_for(2, 0, 0, 1, &v));
    EXPECT_EQ(v.width, 1024u);
    EXPECT_EQ(v.height, 768u);
    EXPECT_EQ(v.colour_bits, 16u);
    EXPECT_EQ(v.flags, 1u | 8u);   // windowed, copy swap
    EXPECT_EQ(v.depth_bits, 32u);
    EXPECT_EQ(v.presentation, 2u);
    ASSERT_TRUE(display_mode_values_for(4, 1, 1, 0, &v));
    EXPECT_EQ(v.width, 1600u);
    EXPECT_EQ(v.colour_bits, 32u);
    EXPECT_EQ(v.flags, 8u);        // full screen
    EXPECT_EQ(v.presentation, 0u);

    // v still holds the last accepted mode; a refused call must leave every byte of it alone, not
    // fill in the fields whose indexes were good.
    const display_mode_values before = v;
    // The first four rows each put a single index one past its end, so no check can hide behind
    // another. The last is -1 as an unsigned number.
    for (const auto& bad : { std::vector<u32>{ 5, 0, 0, 0 }, { 0, 2, 0, 0 }, { 0, 0, 2, 0 }, { 0, 0, 0, 2 },
                             { 0xFFFFFFFFu, 0, 0, 0 } }) {
        EXPECT_FALSE(display_mode_values_for(bad[0], bad[1], bad[2], bad[3], &v)) << bad[0] << bad[1] << bad[2] << bad[3];
        EXPECT_EQ(std::memcmp(&v, &before, sizeof v), 0);
    }
}

class Survey : public ::testing::Test {
protected:
    // The survey and the desktop mode are globals, so modes noted by one test would otherwise
    // count as available in the next.
    void SetUp() override {
        display_survey_clear();
        g_desktop_mode = {};
    }
    void TearDown() override { display_survey_clear(); }
};

TEST_F(Survey, OnlyExactSizesAreNoted) {
    display_survey_note_mode(0, 800, 600);
    display_survey_note_mode(0, 800, 601);
    display_survey_note_mode(0, 1280, 1024);   // the test X server's only mode: none of the five
    display_survey_note_mode(6, 640, 480);     // no such row
    // The whole table is scanned, so a near miss filed under a neighbouring size would show too.
    // 800x600 is size 1.
    for (u32 row = 0; row < display_survey_rows; ++row)
        for (u32 size = 0; size < display_size_count; ++size)
            EXPECT_EQ(g_display_survey[row][size], row == 0 && size == 1 ? 1 : 0) << row << "," << size;
}

TEST_F(Survey, AvailabilityFollowsTheFormatRowsOfTheColourOrTheDesktop) {
    // Rows: 0 X8R8G8B8, 1 A8R8G8B8, 2 X1R5G5B5, 3 A1R5G5B5, 4 R5G6B5, 5 R8G8B8.
    display_survey_note_mode(1, 640, 480);    // 32-bit 640x480 by its alpha format only
    display_survey_note_mode(4, 800, 600);    // 16-bit 800x600
    display_survey_note_mode(5, 1024, 768);   // 24-bit only: neither colour index asks this row
    // 640x480 in 32 bits has been noted already, yet it does not count until the survey is marked
    // complete.
    EXPECT_EQ(display_mode_available(0, 1, 1, 0), 0u) << "an incomplete survey answers 0";
    g_display_survey_ok = 1;
    g_desktop_mode.format = 23;               // the desktop runs R5G6B5

    struct Case { u32 size, colour, fullscreen, expected; };
    // Full screen, size 0 in colour 1 is found through row 1, and size 1 in colour 0 through row
    // 4. Size 2 stands only in row 5, so both colours miss it. In a window the desktop's R5G6B5
    // leads to row 4, which has size 1 but not size 0.
    const Case cases[] = {
        { 0, 1, 1, 1 }, { 0, 0, 1, 0 }, { 1, 0, 1, 1 }, { 1, 1, 1, 0 },
        { 2, 1, 1, 0 }, { 2, 0, 1, 0 },
        { 0, 2, 1, 0 },                       // no colour index 2
        { 5, 1, 1, 0 }, { 0xFFFFFFFFu, 0, 1, 0 },   // no size 5
        // A window asks the desktop format's row, whatever the colour.
        { 1, 0, 0, 1 }, { 1, 7, 0, 1 }, { 0, 1, 0, 0 }, { 5, 0, 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(display_mode_available(c.size, c.colour, c.fullscreen, 0), c.expected)
            << c.size << "," << c.colour << "," << c.fullscreen;

    g_desktop_mode.format = 26;               // A4R4G4B4: not a surveyed format
    // Row 4 still holds 800x600, but a desktop format without a row has nothing to look up.
    EXPECT_EQ(display_mode_available(1, 0, 0, 0), 0u);
}

TEST(StartRules, TheWindowsVersionRule) {
    struct Case { u32 platform, major, minor; const char* csd; u32 expected; };
    // Against (9, 0, 5, 0, 0), then against (4, 10, 5, 1, 2).
    const Case cases[] = {
        { 2, 5, 0, "", 1 }, { 2, 4, 90, "", 0 }, { 2, 6, 1, "Service Pack 1", 1 }, { 1, 4, 10, "", 0 },
        { 1, 9, 0, "", 1 }, { 1, 10, 0, "", 1 }, { 0, 9, 9, "", 0 }, { 3, 0, 0, "", 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(app_os_version_rule(c.platform, c.major, c.minor, c.csd, 9, 0, 5, 0, 0), c.expected)
            << c.platform << " " << c.major << "." << c.minor;
    // The service pack matters only at exactly 5.1: 5.2 passes without one, and pack 9 does not
    // rescue 5.0. A null text counts as no pack, and "-3" must not turn into a large unsigned
    // number.
    const Case packs[] = {
        { 2, 5, 1, "Service Pack 2", 1 }, { 2, 5, 1, "Service Pack 1", 0 }, { 2, 5, 1, "", 0 },
        { 2, 5, 1, nullptr, 0 }, { 2, 5, 1, "Service Pack -3", 0 }, { 2, 5, 2, "", 1 }, { 2, 5, 0, "Service Pack 9", 0 },
        { 1, 4, 10, "", 1 }, { 1, 4, 9, "", 0 },
    };
    for (const Case& c : packs)
        EXPECT_EQ(app_os_version_rule(c.platform, c.major, c.minor, c.csd, 4, 10, 5, 1, 2), c.expected)
            << c.platform << " " << c.major << "." << c.minor << " " << (c.csd ? c.csd : "(null)");
}

TEST(StartRules, OnlyAlreadyExistsOrAccessDeniedMeanAnotherInstance) {
    struct Case { bool handle; u32 error; u32 expected; };
    // Windows returns a valid handle even when the mutex already exists, so the handle alone does
    // not prove a first instance; error 183 does the telling. Error 5 without a handle means that
    // the mutex exists but may not be opened. Other errors without a handle leave the question
    // open.
    const Case cases[] = {
        { true, 0, app_instance_first },     { true, 183, app_instance_second }, { false, 183, app_instance_second },
        { false, 5, app_instance_second },   { false, 0, app_instance_unknown }, { false, 6, app_instance_unknown },
        { false, 123, app_instance_unknown }, { true, 87, app_instance_first },
    };
    for (const Case& c : cases) EXPECT_EQ(app_instance_rule(c.handle, c.error), c.expected) << c.handle << " " << c.error;
}

TEST(StartRules, NamesAndPathsAreBoundedAndRefusedWhenTheyDoNotFit) {
    char name[256];
    ASSERT_EQ(app_format_mutex_name(name, sizeof name, app_mutex_name, 1), 1u);
    EXPECT_STREQ(name, "Global\\KAVXJ_GLOBAL_MUTEX");
    ASSERT_EQ(app_format_mutex_name(name, sizeof name, app_mutex_name, 0), 1u);
    EXPECT_STREQ(name, "KAVXJ_GLOBAL_MUTEX");
    // The bare name with its zero needs 19 bytes and would fit; with the prefix it needs 26, so
    // the prefix must be counted too.
    EXPECT_EQ(app_format_mutex_name(name, 20, app_mutex_name, 1), 0u);
    EXPECT_STREQ(name, "");

    char path[64];
    ASSERT_EQ(app_format_save_folder(path, sizeof path, "C:\\AppData", "VESK", "KAV XJ DOROZ"), 1u);
    EXPECT_STREQ(path, "C:\\AppData\\VESK\\KAV XJ DOROZ\\");
    // A base that already ends in a backslash, as a drive root does, gets no second one.
    ASSERT_EQ(app_format_save_folder(path, sizeof path, "D:\\", "VESK", "KAV XJ DOROZ"), 1u);
    EXPECT_STREQ(path, "D:\\VESK\\KAV XJ DOROZ\\");
    const std::string long_base(60, 'x');
    // Filling the buffer first shows that the refusal writes the empty string. The path would need
    // 60 + 19 characters and the zero, more than 64 bytes.
    std::memset(path, '?', sizeof path);
    EXPECT_EQ(app_format_save_folder(path, sizeof path, long_base.c_str(), "VESK", "KAV XJ DOROZ"), 0u);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(app_format_save_folder(path, sizeof path, nullptr, "VESK", "KAV XJ DOROZ"), 0u);
}

TEST(StartRules, TheResetSwitchIsComparedWithoutCase) {
    EXPECT_TRUE(app_arg_is_reset_switch("-ig"));
    EXPECT_TRUE(app_arg_is_reset_switch("-IG"));
    EXPECT_TRUE(app_arg_is_reset_switch("-iG"));
    // The whole argument must match: neither a longer word nor a shortened one counts.
    EXPECT_FALSE(app_arg_is_reset_switch("-igx"));
    EXPECT_FALSE(app_arg_is_reset_switch("-i"));
    EXPECT_FALSE(app_arg_is_reset_switch("ig"));
    EXPECT_FALSE(app_arg_is_reset_switch(nullptr));
    EXPECT_TRUE(app_arg_is_switch("-DEMO", app_demo_switch));
    EXPECT_TRUE(app_arg_is_switch("-Demo", app_demo_switch));
    EXPECT_FALSE(app_arg_is_switch("-dem", app_demo_switch));
    EXPECT_FALSE(app_arg_is_switch("-ig", app_demo_switch));
}

// ShowCursor as Windows keeps it: a display count, +1 or -1 a call.
s32 g_cursor_count = 0;
u32 g_cursor_calls = 0;
// Returns the count after the change, as ShowCursor does; the code under test has only this value
// to go by, as it cannot read the count otherwise.
s32 fake_show_cursor(s32 show) {
    ++g_cursor_calls;
    g_cursor_count += show ? 1 : -1;
    return g_cursor_count;
}

TEST(Cursor, ShowAndHideKeepTheCountBetweenMinusOneAndZero) {
    struct Case { s32 start; bool show; s32 expected; };
    // Showing brings a count above 0 down to 0 but raises a negative one by a single step, -5 to
    // -4. Hiding mirrors this: below -1 it climbs back to -1, while 4 drops only to 3.
    const Case cases[] = {
        { -1, true, 0 }, { 0, true, 0 }, { 3, true, 0 }, { -5, true, -4 },
        { 0, false, -1 }, { -1, false, -1 }, { -6, false, -1 }, { 4, false, 3 },
    };
    for (const Case& c : cases) {
        g_cursor_count = c.start;
        if (c.show)
            app_cursor_show_with(fake_show_cursor);
        else
            app_cursor_hide_with(fake_show_cursor);
        EXPECT_EQ(g_cursor_count, c.expected) << c.start << (c.show ? " shown" : " hidden");
    }
    // A count that never moves does not hold the game for ever.
    g_cursor_calls = 0;
    // Always answering 1 imitates a count stuck above 0, which a loop waiting for 0 would never
    // leave. The lambda captures nothing, so it counts in a global.
    app_cursor_show_with([](s32) -> s32 {
        ++g_cursor_calls;
        return 1;
    });
    EXPECT_LE(g_cursor_calls, 65u);
}

TEST(WindowHook, CloseActivationAndRefusedSystemCommands) {
    struct Case { u32 message; uintptr_t wparam; int handled; intptr_t result; };
    // When the hook returns 1, the record's result is the answer; when it returns 0, the -7 placed
    // there beforehand must survive for the default procedure to replace.
    const Case cases[] = {
        { 16, 0, 1, 1 },                          // WM_CLOSE
        { 274, 0xF100, 1, 1 },                    // the key menu (Alt alone)
        { 274, 0xF140, 1, 1 },                    // the screen saver
        { 274, 0xF170, 1, 1 },                    // monitor power-down
        { 274, 0xF020, 0, -7 },                   // minimise: the default procedure's
        { 536, 0, 1, 0x424D5144 },                // suspend queries refused
        { 536, 7, 1, 0x424D5144 },
        { 536, 4, 0, -7 },
        { 15, 0, 0, -7 },                         // WM_PAINT
    };
    for (const Case& c : cases) {
        g_close_requested = 0;
        WindowMessage record{ -7, c.message, c.wparam, 0 };
        EXPECT_EQ(app_window_hook(nullptr, c.message, c.wparam, 0, &record, nullptr), c.handled) << c.message;
        EXPECT_EQ(record.result, c.result) << c.message;
        // Closing only raises a flag. The message counts as handled because the default procedure
        // would destroy the window at once.
        EXPECT_EQ(g_close_requested, c.message == 16 ? 1u : 0u) << c.message;
    }
    struct Activation { u32 message; uintptr_t wparam; u16 active; };
    // Both WM_ACTIVATE (6) and WM_ACTIVATEAPP (28) drive the flag. Activation by a mouse click (2)
    // counts as active, an unknown state (3) does not. The hook returns 0 throughout, so the
    // default procedure still runs.
    const Activation activations[] = { { 6, 1, 1 }, { 6, 0, 0 }, { 6, 2, 1 }, { 28, 1, 1 }, { 28, 0, 0 }, { 6, 3, 0 } };
    for (const Activation& a : activations) {
        WindowMessage record{ 0, a.message, a.wparam, 0 };
        EXPECT_EQ(app_window_hook(nullptr, a.message, a.wparam, 0, &record, nullptr), 0);
        EXPECT_EQ(g_app_active, a.active) << a.message << " " << a.wparam;
    }
    // Leaves the flags as in a running, active game for the tests that follow.
    g_app_active = 1;
    g_close_requested = 0;
}

// Global because the lambda installed as the post hook captures nothing.
u32 g_posted_closes = 0;

TEST(Quit, TheQuitModeDecidesAndTheQuietQuitPostsAClose) {
    // The quit mode is global and the quiet quit changes it for good, so it is put back at the
    // end.
    const s32 saved = g_quit_enable;
    g_quit_enable = 1;
    EXPECT_EQ(app_quit_decision(), app_quit_ask);
    g_quit_enable = 2;
    EXPECT_EQ(app_quit_decision(), app_quit_never);
    g_quit_enable = -1;
    EXPECT_EQ(app_quit_decision(), app_quit_never);

    g_quit_enable = 1;
    g_posted_closes = 0;
    g_app_post_close = [] { ++g_posted_closes; };
    app_quit_without_asking();
    // Mode 0 makes the next decision quit at once, so the close that was just posted does not lead
    // to a question.
    EXPECT_EQ(g_quit_enable, 0);
    EXPECT_EQ(g_posted_closes, 1u);
    EXPECT_EQ(app_quit_decision(), app_quit_now);
    g_app_post_close = nullptr;
    app_quit_without_asking();   // no window: nothing to post to
    g_quit_enable = saved;
}

std::vector<std::string> g_answers;
void remember_yes_no(s32 yes) { g_answers.push_back(yes ? "yes" : "no"); }
// Belongs to the request that gets replaced, so its words must not turn up among the answers.
void remember_other(s32 yes) { g_answers.push_back(yes ? "other yes" : "other no"); }
void remember_ok() { g_answers.push_back("ok"); }
// Makes a new request from inside the callback, while dialog_finish_yes_no is still running.
void ask_again(s32) { dialog_request_yes_no("again", nullptr, remember_yes_no); }

TEST(Dialogs, TheLaterRequestOfAFrameIsShownAndTheAnswerReachesItsCallback) {
    g_answers.clear();
    dialog_request_yes_no("first", "caption", remember_other);
    dialog_request_yes_no("second", nullptr, remember_yes_no);
    ASSERT_EQ(g_dialog_yes_no.pending, 1);
    EXPECT_STREQ(g_dialog_yes_no.text, "second");
    // The replaced request had a caption; the null one shows that the whole request is
    // overwritten, not just its text.
    EXPECT_EQ(g_dialog_yes_no.caption, nullptr);
    dialog_finish_yes_no(6);    // IDYES
    EXPECT_EQ(g_dialog_yes_no.pending, 0);
    dialog_request_yes_no("third", nullptr, remember_yes_no);
    dialog_finish_yes_no(7);    // IDNO
    dialog_request_yes_no("fourth", nullptr, remember_yes_no);
    dialog_finish_yes_no(2);    // closed another way: not Yes
    dialog_request_ok("note", nullptr, remember_ok);
    EXPECT_EQ(g_dialog_ok.pending, 1);
    dialog_finish_ok();
    EXPECT_EQ(g_dialog_ok.pending, 0);
    // No "other yes" here: the first request's callback was dropped together with its text.
    EXPECT_EQ(g_answers, (std::vector<std::string>{ "yes", "no", "no", "ok" }));

    // A callback that asks for the next question keeps it pending.
    dialog_request_yes_no("ask", nullptr, ask_again);
    // The pending mark has to be cleared before the callback runs; clearing it afterwards would
    // wipe out the request that the callback makes.
    dialog_finish_yes_no(6);
    ASSERT_EQ(g_dialog_yes_no.pending, 1);
    EXPECT_STREQ(g_dialog_yes_no.text, "again");
    dialog_finish_yes_no(7);
    EXPECT_EQ(g_answers.back(), "no");
    dialog_request_ok(nullptr, nullptr, nullptr);
    dialog_finish_ok();          // no callback: nothing to call
    EXPECT_EQ(g_dialog_ok.pending, 0);
}

} // namespace
