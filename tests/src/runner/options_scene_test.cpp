// The options screen run headless over the generated pack with keys: the game page's working
// values (EXIT commits, Back drops them, Default fills them without storing), where the
// cursor goes on a confirm, the save at the scene's end only when the user data changed, the
// ways out (the mode select, the mini-game hub, the rankings and the password entry and back),
// and the screen page on a display that offers no listed mode, its two question machines
// answered through their callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app_shell.h"
#include "frontend_services.h"
#include "game_runner.h"
#include "minigame_services.h"
#include "options_pictures.h"
#include "options_screen.h"
#include "picture_groups.h"
#include "resource_queue.h"
#include "texture_table.h"
#include "typing_records.h"
#include "user_data.h"

namespace {

using game_runner::Runner;

constexpr u32 scan_up = 0xC8, scan_down = 0xD0, scan_left = 0xCB, scan_right = 0xCD;
constexpr s32 idyes = 6, idno = 7;

// One key pressed and the frame after it run.
void tap(Runner& r, u32 scan, u32 times = 1) {
    for (u32 i = 0; i < times; ++i) {
        r.press(r.frame(), scan);
        r.run(2);
    }
}

bool cue_played(const Runner& r, u32 cue) {
    for (const auto& call : r.last_calls())
        if (call.first == "sound_play_cue" && !call.second.empty() && u32(call.second[0]) == cue) return true;
    return false;
}

// tap, telling whether the frame that read the key played the cue.
bool tap_plays(Runner& r, u32 scan, u32 cue) {
    r.press(r.frame(), scan);
    r.run(1);
    const bool played = cue_played(r, cue);
    r.run(1);
    return played;
}

// Boots to the mode select, then the options, running on the main page.
void open_options(Runner& r, u32 seed = 7) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    r.run(2);
    scene_goto(scene_options);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_options && g_scene_state == 1; }, 200)) << "the options never ran";
    ASSERT_EQ(g_options_page_fn, options_page_main);
}

// From the main page: the game page's first setting flipped and kept through EXIT, back on the
// main page.
void change_a_game_setting(Runner& r) {
    tap(r, game_runner::scan_enter);
    tap(r, scan_right);
    tap(r, scan_up);
    tap(r, game_runner::scan_enter);
    ASSERT_EQ(g_options_page_fn, options_page_main);
}

s8 cursor() { return g_options_work[options_cursor]; }

std::vector<u8> user_data_now() { return std::vector<u8>(g_user_data, g_user_data + user_data_size); }

// Offsets that differ between the user data and a copy.
std::vector<u32> changed_offsets(const std::vector<u8>& before) {
    std::vector<u32> out;
    for (u32 i = 0; i < user_data_size; ++i)
        if (g_user_data[i] != before[i]) out.push_back(i);
    return out;
}

TEST(OptionsScene, GamePageStoresOnlyThroughExit) {
    Runner r;
    g_user_data[user_data_input_method] = 0;
    open_options(r);
    g_user_data[12] = 255;   // free play: held as 0 on the page, stored back as 255
    const std::vector<u8> before = user_data_now();

    tap(r, game_runner::scan_enter);
    ASSERT_EQ(g_options_page_fn, options_page_game);
    EXPECT_EQ(g_options_work[options_credit], 0);
    tap(r, scan_down, 4);
    tap(r, game_runner::scan_enter);
    EXPECT_EQ(g_options_page_fn, options_page_main);
    EXPECT_EQ(cursor(), 0) << "EXIT leaves the cursor on Game Setting";
    EXPECT_TRUE(changed_offsets(before).empty()) << "in and out by EXIT without a change";

    // Changes dropped by Back.
    tap(r, game_runner::scan_enter);
    tap(r, scan_right);
    EXPECT_EQ(g_options_work[options_input_method], 1);
    tap(r, scan_down);
    tap(r, scan_left);
    EXPECT_EQ(g_options_work[options_word_size], s8(g_user_data[user_data_word_size] == 0 ? 1 : 0));
    tap(r, scan_down);
    tap(r, scan_right);
    EXPECT_EQ(g_options_work[options_violence], s8(g_user_data[user_data_violence] == 0 ? 4 : 0));
    tap(r, game_runner::scan_escape);
    EXPECT_EQ(g_options_page_fn, options_page_main);
    EXPECT_EQ(cursor(), 0);
    EXPECT_TRUE(changed_offsets(before).empty()) << "Back drops the working values";

    // A change stored by EXIT, and nothing else with it.
    tap(r, game_runner::scan_enter);
    tap(r, scan_right);
    tap(r, game_runner::scan_enter);   // confirm on a setting: the cursor goes to EXIT
    EXPECT_EQ(cursor(), 4);
    tap(r, game_runner::scan_enter);
    EXPECT_EQ(g_options_page_fn, options_page_main);
    EXPECT_EQ(changed_offsets(before), std::vector<u32>{ user_data_input_method });
    EXPECT_EQ(g_user_data[user_data_input_method], 1);
    EXPECT_EQ(g_user_data[12], 255);
}

TEST(OptionsScene, ConfirmOnASettingJumpsToExitButNotOnDefault) {
    Runner r;
    open_options(r);
    tap(r, game_runner::scan_enter);
    ASSERT_EQ(g_options_page_fn, options_page_game);
    const s8 expected[4] = { 4, 4, 4, 3 };
    for (s32 row = 0; row < 4; ++row) {
        tap(r, scan_down, 5);   // five rows: back where it was
        while (cursor() != row) tap(r, scan_down);
        tap(r, game_runner::scan_enter);
        EXPECT_EQ(cursor(), expected[row]) << "row " << row;
        EXPECT_EQ(g_options_page_fn, options_page_game) << "row " << row;
    }
}

TEST(OptionsScene, DefaultFillsTheWorkingValuesAndStoresThemAtExit) {
    Runner r;
    open_options(r);
    const u8 odd[14] = { 4, 0, 1, 4, 0, 1, 0, 0, 1, 0, 221, 0, 7, 0 };
    std::memcpy(g_user_data, odd, sizeof odd);
    g_user_data[0x5E8] ^= 0x5A;   // a spelling preference of the player's own
    const std::vector<u8> before = user_data_now();

    tap(r, game_runner::scan_enter);
    tap(r, scan_down, 3);
    EXPECT_TRUE(tap_plays(r, game_runner::scan_enter, options_cue_default));
    EXPECT_EQ(cursor(), 3) << "Default keeps the cursor";
    const s8 defaults[][2] = { { options_difficulty, 2 }, { options_lives, 2 },  { options_credit, 3 },
                               { options_input_method, 0 }, { options_setting_8, 0 }, { options_word_size, 1 },
                               { options_violence, 0 } };
    for (const auto& d : defaults) EXPECT_EQ(g_options_work[d[0]], d[1]) << "working value " << int(d[0]);
    EXPECT_TRUE(changed_offsets(before).empty()) << "nothing stored before EXIT, the preferences included";

    tap(r, scan_down);
    tap(r, game_runner::scan_enter);
    EXPECT_EQ((changed_offsets(before)), (std::vector<u32>{ 0, 1, 3, 5, 7, 8, 12 }));
    const u8 stored[13] = { 2, 2, 1, 0, 0, 0, 0, 1, 0, 0, 221, 0, 3 };
    EXPECT_EQ(0, std::memcmp(g_user_data, stored, sizeof stored));
}

// Leaving by EXIT or by Back on the main page: the mode select, or the mini-game hub when a
// mini game sent the player; the options' own save only when the user data changed (a request
// for the mode select saves once of its own).
TEST(OptionsScene, LeavingSavesOnlyAChangeAndGoesWhereThePlayerCameFrom) {
    struct Case {
        bool by_back;
        u32 return_request;
        bool change;
        u32 scene;
        u32 saves;
    };
    const Case cases[] = {
        { false, 0, false, scene_mode_select, 1 },
        { false, 1, false, scene_stage_play, 0 },
        { true, 1, true, scene_stage_play, 1 },
        { true, 0, true, scene_mode_select, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.by_back ? "Back" : "EXIT") + (c.change ? ", changed" : "") + ", request " +
                     std::to_string(c.return_request));
        Runner r;
        open_options(r);
        minigame_return_request = c.return_request;
        g_players[0].state = 5;
        if (c.change) ASSERT_NO_FATAL_FAILURE(change_a_game_setting(r));
        if (c.by_back) {
            tap(r, game_runner::scan_escape);
        } else {
            tap(r, scan_up);
            ASSERT_EQ(cursor(), 4);
            tap(r, game_runner::scan_enter);
        }
        // The key's frame, then the scene's last frame, the one counted.
        EXPECT_EQ(g_scene, c.scene);
        EXPECT_EQ(r.count_last_calls("save_user_data_if_enabled"), c.saves);
        if (c.scene == scene_stage_play) {
            EXPECT_EQ(g_game_mode, 10u);
            EXPECT_EQ(g_area_resume, 0u);
            EXPECT_EQ(g_players[0].state, 0);
        }
        minigame_return_request = 0;
    }
}

void expect_pictures_made() {
    EXPECT_EQ(picture_group_state(picture_options_group_number), picture_group_loaded);
    EXPECT_EQ(picture_group_state(picture_options_shared_group_number), picture_group_loaded);
    for (u32 picture : { u32(picture_options_tile0), u32(picture_options_capital_a), u32(picture_options_title_main) }) {
        u32 group = 0, entry = 0;
        ASSERT_TRUE(picture_lookup_id(s32(picture), &group, &entry));
        EXPECT_NE(tex_get_handle(entry), nullptr) << "picture " << picture << " has its texture";
    }
}

// The rankings and the password entry, reached from the main page, lead back to the options by
// the scene route; a setting stored before going there is saved on the way out.
TEST(OptionsScene, RankingsAndPasswordEntryComeBackToTheOptions) {
    struct Case {
        s32 row;
        u32 scene;
        bool change;
    };
    for (const Case c : { Case{ 2, scene_rank_screens, true }, Case{ 3, scene_password, false } }) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        Runner r;
        open_options(r);
        rank_screen_entry = 5;
        if (c.change) ASSERT_NO_FATAL_FAILURE(change_a_game_setting(r));
        tap(r, scan_down, u32(c.row));
        r.press(r.frame(), game_runner::scan_enter);
        r.run(1);
        EXPECT_EQ(r.count_last_calls("save_user_data_if_enabled"), c.change ? 1u : 0u);
        EXPECT_EQ(g_scene, c.scene);
        if (c.scene == scene_rank_screens) EXPECT_EQ(rank_screen_entry, 1u);
        // Both wait for the player: Escape leaves either.
        for (u32 tries = 0; tries < 20 && g_scene != scene_options; ++tries) {
            r.run(30);
            if (g_scene == scene_rank_screens || g_scene == scene_password) tap(r, game_runner::scan_escape);
        }
        EXPECT_TRUE(r.run_until([] { return g_scene == scene_options && g_scene_state == 1; }, 600))
            << "no way back to the options";
        EXPECT_EQ(g_options_page_fn, options_page_main);
        EXPECT_EQ(cursor(), c.row) << "the cursor is back on the row that left";
        expect_pictures_made();
    }
}

// The shared group (the ranking menu loads it too) left loaded by another scene: the scene
// change dropped its textures, and the options make them again.
TEST(OptionsScene, PicturesAnotherSceneLeftLoadedAreMadeAgain) {
    Runner r;
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    res_request_picture_group(picture_options_shared_group_number);
    res_wait_all();
    r.run(2);
    scene_goto(scene_options);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_options && g_scene_state == 1; }, 200));
    expect_pictures_made();
}

// ---- The screen page.

struct ScreenPage {
    Runner r;
    void open(u32 size = 0, u32 colour = 1) {
        open_options(r);
        g_display_survey_ok = 0;   // no survey: no mode is listed
        g_window_size = size, g_bpp_index = colour, g_fullscreen = 0, g_display_extra = 0;
        tap(r, scan_down);
        tap(r, game_runner::scan_enter);
        ASSERT_EQ(g_options_page_fn, options_page_display);
    }
    void to_row(s32 row) {
        while (cursor() != row) tap(r, scan_down);
    }
};

TEST(OptionsScreenPage, WithoutAListedModeStepsAreRefusedAndIndexesStay) {
    struct Case {
        u32 size, colour;
        s32 row;
        u32 scan;
    };
    const Case cases[] = {
        { 0, 1, 0, scan_right }, { 0, 1, 0, scan_left }, { 4, 1, 0, scan_right }, { 4, 1, 0, scan_left },
        { 2, 0, 1, scan_right }, { 2, 1, 1, scan_left }, { 2, 1, 1, scan_right },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " colour " + std::to_string(c.colour) + " row " +
                     std::to_string(c.row));
        ScreenPage p;
        p.open(c.size, c.colour);
        p.to_row(c.row);
        tap(p.r, c.scan);
        EXPECT_EQ(g_options_work[options_size], s8(c.size));
        EXPECT_EQ(g_options_work[options_colour], s8(c.colour));
    }
}

TEST(OptionsScreenPage, StepsGoToTheNearestListedSize) {
    ScreenPage p;
    p.open(0, 1);
    g_display_survey_ok = 1;
    g_desktop_mode.format = display_survey_formats[0];
    std::memset(g_display_survey, 0, sizeof g_display_survey);
    g_display_survey[0][0] = g_display_survey[0][2] = 1;   // windowed 640x480 and 1024x768
    tap(p.r, scan_right);
    EXPECT_EQ(g_options_work[options_size], 2);
    EXPECT_TRUE(tap_plays(p.r, scan_right, options_cue_refused));
    EXPECT_EQ(g_options_work[options_size], 2) << "nothing listed above";
    tap(p.r, scan_left);
    EXPECT_EQ(g_options_work[options_size], 0);
    g_display_survey_ok = 0;
}

TEST(OptionsScreenPage, ExitAsksChangesAndRevertsOrKeeps) {
    ScreenPage p;
    p.open(0, 1);
    p.to_row(2);
    tap(p.r, scan_right);   // full screen, asked of nobody
    EXPECT_EQ(g_options_work[options_fullscreen], 1);
    p.to_row(4);
    tap(p.r, game_runner::scan_enter);
    ASSERT_TRUE(g_dialog_yes_no.pending);
    EXPECT_STREQ(g_dialog_yes_no.text, "\x89\xf0\x91\x9c\x93\x78\x82\xcc\x95\xcf\x8d\x58\x82\xf0\x8e\xc0\x8d\x73\x82\xb5"
                                       "\x82\xc4\x82\xe0\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48");
    EXPECT_STREQ(g_dialog_yes_no.caption, "\x8a\x6d\x94\x46");

    // Back while the question is open keeps the page, so the answer reaches its machine.
    tap(p.r, game_runner::scan_escape);
    EXPECT_EQ(g_options_page_fn, options_page_display);

    dialog_finish_yes_no(idyes);
    p.r.run(1);
    EXPECT_EQ(g_fullscreen, 1u) << "the mode changed";
    p.r.run(1);
    ASSERT_TRUE(g_dialog_yes_no.pending) << "keep it?";
    EXPECT_STREQ(g_dialog_yes_no.text, "\x82\xb1\x82\xcc\x90\xdd\x92\xe8\x82\xf0\x95\xdb\x91\xb6\x82\xb5\x82\xc4\x82\xe0"
                                       "\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48");
    dialog_finish_yes_no(idno);
    p.r.run(1);
    EXPECT_EQ(g_fullscreen, 0u) << "the previous mode again";
    p.r.run(1);
    ASSERT_TRUE(g_dialog_ok.pending);
    EXPECT_STREQ(g_dialog_ok.text, "\x89\xf0\x91\x9c\x93\x78\x82\xf0\x95\xcf\x8d\x58\x91\x4f\x82\xcc\x8f\xf3\x91\xd4\x82"
                                   "\xc9\x96\xdf\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42");
    dialog_finish_ok();
    EXPECT_EQ(g_options_work[options_fullscreen], 0) << "the working values are the mode in use";
    EXPECT_EQ(options_exit_dialog, 0);
    tap(p.r, game_runner::scan_enter);
    EXPECT_FALSE(g_dialog_yes_no.pending);
    EXPECT_EQ(g_options_page_fn, options_page_main) << "nothing to change: straight back";
    EXPECT_EQ(cursor(), 1);

    // Kept: the page stays, and a second EXIT goes back without questions.
    tap(p.r, game_runner::scan_enter);
    ASSERT_EQ(g_options_page_fn, options_page_display);
    p.to_row(2);
    tap(p.r, scan_right);
    p.to_row(4);
    tap(p.r, game_runner::scan_enter);
    dialog_finish_yes_no(idyes);
    p.r.run(2);
    dialog_finish_yes_no(idyes);
    p.r.run(1);
    EXPECT_EQ(g_fullscreen, 1u);
    EXPECT_EQ(g_options_page_fn, options_page_display);
    tap(p.r, game_runner::scan_enter);
    EXPECT_FALSE(g_dialog_yes_no.pending);
    EXPECT_EQ(g_options_page_fn, options_page_main);
}

TEST(OptionsScreenPage, DefaultAsksThenChangesOrIsRefusedWhenInUse) {
    ScreenPage p;
    p.open(3, 1);   // the default here is 640x480, 16-bit (32-bit is not listed), windowed
    p.to_row(3);
    tap(p.r, game_runner::scan_enter);
    ASSERT_TRUE(g_dialog_yes_no.pending);
    EXPECT_STREQ(g_dialog_yes_no.text,
                 "\x89\xf0\x91\x9c\x93\x78\x82\xcc\x82\xf0\x83\x66\x83\x74\x83\x48\x83\x8b\x83\x67\x90\xdd\x92\xe8\x82\xc9"
                 "\x95\xcf\x8d\x58\x82\xb5\x82\xc4\x82\xe0\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48");
    dialog_finish_yes_no(idno);
    p.r.run(2);
    EXPECT_EQ(g_window_size, 3u) << "No changes nothing";
    EXPECT_EQ(options_default_dialog, 0);

    tap(p.r, game_runner::scan_enter);
    dialog_finish_yes_no(idyes);
    p.r.run(1);
    EXPECT_EQ(g_window_size, 0u);
    EXPECT_EQ(g_bpp_index, 0u);
    EXPECT_EQ(g_options_work[options_size], 0);
    EXPECT_EQ(g_options_work[options_colour], 0);
    p.r.run(1);
    ASSERT_TRUE(g_dialog_ok.pending);
    EXPECT_STREQ(g_dialog_ok.text, "\x89\xf0\x91\x9c\x93\x78\x82\xf0\x83\x66\x83\x74\x83\x48\x83\x8b\x83\x67\x82\xcc\x90"
                                   "\xdd\x92\xe8\x82\xc9\x96\xdf\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42");
    dialog_finish_ok();
    EXPECT_EQ(options_default_dialog, 0);

    EXPECT_TRUE(tap_plays(p.r, game_runner::scan_enter, options_cue_refused));
    EXPECT_FALSE(g_dialog_yes_no.pending) << "the defaults are in use";
}

} // namespace
