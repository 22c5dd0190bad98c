// The password entry run headless over the generated pack with keys, reached from the options
// as a player reaches it: a code typed with Shift shows as glyph models, Enter opens what it
// opens, saves and goes back to the options; a wrong code is refused and stays for editing;
// Escape leaves with nothing opened.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "frontend_services.h"
#include "matrix_transforms.h"
#include "game_runner.h"
#include "model_bank.h"
#include "options_screen.h"
#include "password_codes.h"
#include "password_pictures.h"
#include "password_scene.h"
#include "render_states.h"
#include "user_data.h"
#include "vs_result.h"

namespace {

using game_runner::Runner;

constexpr u32 scan_down = 0xD0, scan_left_shift = 0x2A, scan_backspace = 0x0E;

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

std::set<u32> pictures_of(const Runner& r) {
    std::set<u32> out;
    for (const auto& c : r.last_calls())
        if (c.first == "sprite_draw_params" && !c.second.empty()) out.insert(u32(c.second[0]));
    return out;
}

// A right code says what it opened: the notice's heading and the line for that code show
// under the field while the line takes no keys; then the entry saves and goes back to the
// options, with the cursor on the row that opened the entry.
TEST(PasswordScene, ACodeTypedWithShiftOpensItsContentSaysWhatAndGoesBackToTheOptions) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(open_password_entry(r));
    ASSERT_EQ(progress_flags() & 0x200, 0u);
    type_shifted(r, "EXPERTS");
    EXPECT_EQ(std::string(g_name_input_line.text), "\x12XP\x12RTS") << "Shift+E is stored as byte 18";
    for (u32 i = 0; i < 7; ++i) EXPECT_EQ(model_slot_loaded(password_glyph_first_slot + i), 1u) << "glyph " << i;
    EXPECT_EQ(pictures_of(r).count(picture_password_notice_heading), 0u) << "no notice before a code is right";

    press_now(r, game_runner::scan_enter);
    EXPECT_TRUE(cue_played(r, password_cue_accepted));
    EXPECT_EQ(progress_flags() & 0x200, 0x200u) << "Expert Drill is open";
    for (u32 f = 0; f < 120; ++f) {
        const std::set<u32> seen = pictures_of(r);
        ASSERT_EQ(seen.count(picture_password_notice_heading), 1u) << "frame " << f;
        ASSERT_EQ(seen.count(picture_password_notice_expert), 1u) << "frame " << f;
        ASSERT_EQ(g_scene, u32(scene_password)) << "frame " << f;
        r.press(r.frame(), scan_backspace);   // the line takes no keys meanwhile
        r.run(1);
    }
    EXPECT_EQ(std::string(g_name_input_line.text), "\x12XP\x12RTS");
    EXPECT_EQ(r.count_last_calls("save_user_data_if_enabled"), 0u);
    EXPECT_TRUE(r.run_until([] { return g_scene != scene_password; }, 120)) << "the notice holds no longer than 3 s";
    EXPECT_EQ(r.count_last_calls("save_user_data_if_enabled"), 1u);
    EXPECT_TRUE(r.run_until([] { return g_scene == scene_options && g_scene_state == 1; }, 200));
    EXPECT_EQ(g_options_page_fn, options_page_main);
    EXPECT_EQ(g_options_work[options_cursor], 3) << "back on Password Entry";
    EXPECT_EQ(progress_flags() & 0x200, 0x200u);
}

// Each code's notice names what it opened; Enter, once the notice has stood a moment, leaves.
TEST(PasswordScene, EachNoticeNamesWhatItsCodeOpenedAndEnterCutsItShort) {
    struct Case {
        s32 code;
        u32 line;
    };
    const Case cases[] = { { 7, picture_password_notice_vs_boss }, { 23, picture_password_notice_arcade },
                           { 6, picture_password_notice_attack_versus } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Runner r;
        ASSERT_NO_FATAL_FAILURE(open_password_entry(r));
        type_shifted(r, unlock_code_table[c.code]);
        press_now(r, game_runner::scan_enter);
        EXPECT_TRUE(cue_played(r, password_cue_accepted));
        EXPECT_EQ(pictures_of(r).count(c.line), 1u);
        press_now(r, game_runner::scan_enter);
        EXPECT_EQ(g_scene, u32(scene_password)) << "a second Enter at once is the first one held";
        r.run(30);
        press_now(r, game_runner::scan_enter);
        EXPECT_EQ(r.count_last_calls("save_user_data_if_enabled"), 1u) << "Enter leaves";
        EXPECT_TRUE(r.run_until([] { return g_scene == scene_options && g_scene_state == 1; }, 200));
    }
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

// Where the first character's glyph was drawn this frame and with what tint.
struct glyph_seen {
    bool drawn = false;
    f32 x = 0, tint_green = 0;
};
glyph_seen g_first_glyph;
void watch_first_glyph(const char*, u32 model, f32) {
    if (model != password_glyph_first_slot) return;
    g_first_glyph = { true, matrix_top()[12], g_render.tint[1] };
}
glyph_seen first_glyph_next_frame(Runner& r, u32 scan = 0) {
    g_first_glyph = {};
    model_bank_set_draw_watch_for_test(watch_first_glyph);
    if (scan) press_now(r, scan);
    else r.run(1);
    model_bank_set_draw_watch_for_test(nullptr);
    return g_first_glyph;
}

// A refused code is seen as well as heard: the line shakes in red, then settles where it was
// with its text, ready for editing.
TEST(PasswordScene, AWrongCodeShakesTheLineInRedThenItSettles) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(open_password_entry(r));
    type_shifted(r, "EXPERT");
    const glyph_seen rest = first_glyph_next_frame(r);
    ASSERT_TRUE(rest.drawn);
    EXPECT_FLOAT_EQ(rest.tint_green, 1.0f);
    const glyph_seen refused = first_glyph_next_frame(r, game_runner::scan_enter);
    ASSERT_TRUE(refused.drawn);
    EXPECT_TRUE(cue_played(r, password_cue_refused));
    EXPECT_GT(std::fabs(refused.x - rest.x), 0.05f) << "the line is thrown aside";
    EXPECT_LT(refused.tint_green, 0.5f) << "and drawn in red";
    const glyph_seen swung = first_glyph_next_frame(r);
    EXPECT_LT((refused.x - rest.x) * (swung.x - rest.x), 0.0f) << "it swings from side to side";
    r.run(40);
    const glyph_seen settled = first_glyph_next_frame(r);
    EXPECT_FLOAT_EQ(settled.x, rest.x);
    EXPECT_FLOAT_EQ(settled.tint_green, 1.0f);
    EXPECT_EQ(std::string(g_name_input_line.text), "\x12XP\x12RT");
}

} // namespace
