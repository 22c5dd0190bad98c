// The password entry run headless over the generated pack with keys, reached from the options
// as a player reaches it: a code typed with Shift shows as glyph models, Enter opens what it
// opens, saves and goes back to the options; a wrong code is refused and stays for editing;
// Escape leaves with nothing opened.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend_services.h"
#include "game_runner.h"
#include "model_bank.h"
#include "options_screen.h"
#include "password_scene.h"
#include "user_data.h"
#include "vs_result.h"

namespace {

using game_runner::Runner;

constexpr u32 scan_down = 0xD0, scan_left_shift = 0x2A;

bool cue_played(const Runner& r, u32 cue) {
    for (const auto& call : r.last_calls())
        if (call.first == "sound_play_cue" && !call.second.empty() && u32(call.second[0]) == cue) return true;
    return false;
}

u32 progress_flags() {
    u32 v;
    std::memcpy(&v, g_user_data + user_data_progress_flags, sizeof v);
    return v;
}

// Boots to the mode select, opens the options and takes their Password Entry row.
void open_password_entry(Runner& r) {
    ASSERT_TRUE(r.start(5));
    ASSERT_TRUE(r.boot_to_mode_select());
    r.run(2);
    scene_goto(scene_options);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_options && g_scene_state == 1; }, 200));
    for (u32 i = 0; i < 3; ++i) {
        r.press(r.frame(), scan_down);
        r.run(2);
    }
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_password && g_scene_state == 1; }, 200))
        << "the options' fourth row leads to the password entry";
}

// Types the capitals with Shift held, a key every three frames, and runs until they are in.
void type_shifted(Runner& r, const char* letters) {
    u32 f = r.frame();
    r.key(f++, scan_left_shift, true);
    for (const char* c = letters; *c; ++c, f += 3) r.press(f, game_runner::scan_of_char(char(*c - 'A' + 'a')));
    r.key(f, scan_left_shift, false);
    r.run(f + 2 - r.frame());
}

// Presses a key and runs the frame that reads it.
void press_now(Runner& r, u32 scan) {
    r.press(r.frame(), scan);
    r.run(1);
}

TEST(PasswordScene, ACodeTypedWithShiftOpensItsContentSavesAndGoesBackToTheOptions) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(open_password_entry(r));
    ASSERT_EQ(progress_flags() & 0x200, 0u);
    type_shifted(r, "EXPERTS");
    EXPECT_EQ(std::string(g_name_input_line.text), "\x12XP\x12RTS") << "Shift+E is stored as byte 18";
    for (u32 i = 0; i < 7; ++i) EXPECT_EQ(model_slot_loaded(password_glyph_first_slot + i), 1u) << "glyph " << i;

    press_now(r, game_runner::scan_enter);
    EXPECT_TRUE(cue_played(r, password_cue_accepted));
    EXPECT_EQ(progress_flags() & 0x200, 0x200u) << "Expert Drill is open";
    EXPECT_EQ(r.count_last_calls("save_user_data_if_enabled"), 1u);
    EXPECT_TRUE(r.run_until([] { return g_scene == scene_options && g_scene_state == 1; }, 200));
    EXPECT_EQ(g_options_page_fn, options_page_main);
    EXPECT_EQ(progress_flags() & 0x200, 0x200u);
}

TEST(PasswordScene, AWrongCodeIsRefusedAndEscapeLeavesWithNothingOpened) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(open_password_entry(r));
    const std::vector<u8> before(g_user_data, g_user_data + user_data_size);
    type_shifted(r, "EXPERT");
    press_now(r, game_runner::scan_enter);
    EXPECT_TRUE(cue_played(r, password_cue_refused));
    EXPECT_EQ(r.count_last_calls("save_user_data_if_enabled"), 0u);
    r.run(10);
    EXPECT_EQ(g_scene, u32(scene_password)) << "the entry stays";
    EXPECT_EQ(std::string(g_name_input_line.text), "\x12XP\x12RT") << "the text stays for editing";

    press_now(r, game_runner::scan_escape);
    EXPECT_TRUE(cue_played(r, password_cue_back));
    EXPECT_EQ(r.count_last_calls("save_user_data_if_enabled"), 1u) << "passed to the save all the same";
    EXPECT_TRUE(r.run_until([] { return g_scene == scene_options && g_scene_state == 1; }, 200));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), g_user_data)) << "nothing opened";
}

} // namespace
