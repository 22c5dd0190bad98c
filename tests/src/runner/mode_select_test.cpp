// The mode select run headless over the generated pack: the drum's turns and letter jumps,
// the strips' slots, confirm and back, the auto-move latch, the cursor's way back by the
// last entry, the idle fall-back to the title, Doubles refused on one keyboard, Arcade into
// stage play with one credit and no resume point of an earlier run, and an entry whose mode
// is not built showing its panel only.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "credits.h"
#include "frontend_services.h"
#include "game_runner.h"
#include "minigame_services.h"
#include "menu_mode_select.h"
#include "player_records.h"
#include "save_data.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "user_data.h"

namespace {

using game_runner::Runner;

// DirectInput scan codes of the arrows.
constexpr u32 scan_up = 0xC8, scan_down = 0xD0, scan_left = 0xCB, scan_right = 0xCD;

menu_mode_work& work() {
    menu_mode_work* w = menu_mode_task_work();
    if (!w) {
        ADD_FAILURE() << "no menu task";
        static menu_mode_work none{};
        return none;
    }
    return *w;
}

void set_progress(u32 flags, u16 chapters) {
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    std::memcpy(g_user_data + user_data_chapter_word, &chapters, sizeof chapters);
}

// Boots to the mode select's drum, at rest and taking keys.
void boot(Runner& r, u32 progress = 0, u16 chapters = 0) {
    g_mode_select_last_code = 0;   // as after the title
    ASSERT_TRUE(r.start(7));
    ASSERT_TRUE(r.boot_to_mode_select());
    set_progress(progress, chapters);
    r.run(2);
    ASSERT_EQ(g_scene_state, u32(menu_mode_state_drum));
}

// Presses a key and runs until the drum or strip is at rest again; the frames each move of
// the drum took, in order, and the positions it passed (with `path`).
std::vector<u32> press_and_settle(Runner& r, u32 scan, u32 cap = 120, std::vector<s16>* path = nullptr) {
    std::vector<u32> moves;
    r.press(r.frame(), scan);
    u32 moving = 0;
    for (u32 i = 0; i < cap; ++i) {
        const s16 before = g_menu_mode_cursor;
        r.step();
        if (g_menu_mode_cursor != before && path) path->push_back(g_menu_mode_cursor);
        if (g_menu_mode_cursor != before && moving) moves.push_back(moving), moving = 0;
        if (work().motion != 0) ++moving;
        else if (moving) moves.push_back(moving), moving = 0;
        if (i > 2 && work().motion == 0 && work().target < 0) break;
    }
    return moves;
}

u8 cursor_code() { return menu_list_code_at(*work().list, g_menu_mode_cursor); }

TEST(ModeSelect, ADrumMoveTakesEightFramesTurningTheRing1024AFrame) {
    Runner r;
    boot(r);
    ASSERT_EQ(g_menu_mode_cursor, 0);
    EXPECT_EQ(work().ring_angle, 0u);
    r.press(r.frame(), scan_down);
    std::vector<u32> angles;
    for (u32 i = 0; i < 12; ++i) {
        r.step();
        angles.push_back(work().ring_angle);
    }
    // The frame of the press starts the move; the eight frames after it turn the ring.
    EXPECT_EQ(g_menu_mode_cursor, 1);
    const std::vector<u32> expected = { 0, 0xE000 + 7 * 1024, 0xE000 + 6 * 1024, 0xE000 + 5 * 1024, 0xE000 + 4 * 1024,
                                        0xE000 + 3 * 1024, 0xE000 + 2 * 1024, 0xE000 + 1024, 0xE000, 0xE000, 0xE000, 0xE000 };
    EXPECT_EQ(angles, expected);
    EXPECT_FLOAT_EQ(g_menu_mode_ring_scale[1], 1.6f);
    EXPECT_FLOAT_EQ(g_menu_mode_ring_scale[0], 1.0f);
    EXPECT_FLOAT_EQ(g_menu_mode_ring_tint[0], 0.5f);

    // Up goes back, wrapping below the first position to the last.
    press_and_settle(r, scan_up);
    press_and_settle(r, scan_up);
    EXPECT_EQ(g_menu_mode_cursor, 7);
    EXPECT_EQ(work().ring_angle, u32(-7 * 8192) & 0xFFFF);
}

TEST(ModeSelect, LetterJumpsTakeFourFramesAnEntryAndEightForTheLast) {
    Runner r;
    boot(r);
    struct Case {
        char letter;
        u8 from_code;
        u8 to_code;
        std::vector<s16> path;
        std::vector<u32> moves;
    };
    const Case cases[] = {
        { 'a', menu_code_arcade, menu_code_attack, { 1, 2, 3 }, { 4, 4, 8 } },      // A on Arcade: Attack
        { 'o', menu_code_attack, menu_code_options, { 4, 5, 6 }, { 4, 4, 8 } },
        { 'o', menu_code_options, menu_code_original, { 7, 0, 1 }, { 4, 4, 8 } },   // O on Options: Original
        { 'p', menu_code_original, menu_code_practice, { 0, 7, 6, 5 }, { 4, 4, 4, 8 } },   // half way: toward lower
        { 'e', menu_code_practice, menu_code_exit, { 6, 7 }, { 4, 8 } },
        { 'a', menu_code_exit, menu_code_arcade, { 0 }, { 8 } },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(cursor_code(), c.from_code) << c.letter;
        std::vector<s16> path;
        const std::vector<u32> moves = press_and_settle(r, game_runner::scan_of_char(c.letter), 120, &path);
        EXPECT_EQ(path, c.path) << c.letter << " from " << int(c.from_code);
        EXPECT_EQ(cursor_code(), c.to_code) << c.letter;
        EXPECT_EQ(moves, c.moves) << c.letter << " from " << int(c.from_code);
    }
}

TEST(ModeSelect, ATwoEntryStripRepeatsItsEntriesAndItsSlotsConfirmByListPosition) {
    Runner r;
    boot(r);   // Expert Drill hidden: the Practice strip has two entries, Drill and the goal courses
    press_and_settle(r, game_runner::scan_of_char('p'));
    ASSERT_EQ(cursor_code(), menu_code_practice);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(2);
    ASSERT_EQ(g_scene_state, u32(menu_mode_state_strip));
    ASSERT_EQ(g_menu_mode_pictures, &menu_mode_strip_record_of(menu_list_practice));
    std::vector<u32> items, xs;
    for (const menu_mode_slot& s : g_menu_mode_slots) items.push_back(s.item), xs.push_back(u32(s32(s.x)));
    EXPECT_EQ(items, std::vector<u32>({ 0, 2, 0, 2, 0, 2 }));   // item indexes: the goal courses are the third item
    EXPECT_EQ(xs, std::vector<u32>({ 0, 210, 420, 630, u32(-420), u32(-210) }));

    // Two slides right: ten frames each, the slots move 21 a frame and wrap.
    for (u32 k = 0; k < 2; ++k) press_and_settle(r, scan_right, 30);
    EXPECT_EQ(g_menu_mode_cursor, 2);
    EXPECT_FLOAT_EQ(g_menu_mode_slots[2].x, 0.0f);
    EXPECT_NEAR(g_menu_mode_slots[2].tint, 1.0f, 1e-4f);
    EXPECT_NEAR(g_menu_mode_slots[1].tint, 0.3f, 1e-4f);

    // Back returns to the drum on the entry that opened the strip.
    r.press(r.frame(), game_runner::scan_escape);
    r.run(2);
    EXPECT_EQ(g_scene_state, u32(menu_mode_state_drum));
    EXPECT_EQ(cursor_code(), menu_code_practice);
    EXPECT_EQ(g_scene, u32(scene_mode_select)) << "back in a strip does not leave the program";

    // An entry whose mode is not ready (the Tutorial's, taken out for the test): its panel
    // shows, nothing starts and no credit is taken; Enter closes it again.
    press_and_settle(r, game_runner::scan_of_char('t'));
    ASSERT_EQ(cursor_code(), menu_code_tutorial);
    menu_mode_set_playable_for_test(menu_mode_game_mode(menu_code_tutorial), 0);
    credit_set(2);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(30);
    EXPECT_EQ(g_scene, u32(scene_mode_select));
    EXPECT_EQ(work().panel_open, 1);
    EXPECT_EQ(work().panel_code, menu_code_tutorial);
    EXPECT_EQ(credit_count(0), 2u);
    EXPECT_EQ(g_game_mode, 0u);
    EXPECT_EQ(g_mode_select_last_code, 0u);
    EXPECT_EQ(r.lines_with("is not ready yet").size(), 1u);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(30);
    EXPECT_EQ(work().panel_open, 0);
    EXPECT_EQ(g_scene, u32(scene_mode_select));
    EXPECT_EQ(credit_count(0), 2u);
    menu_mode_set_playable_for_test(menu_mode_game_mode(menu_code_tutorial), 1);

    // Slot 3 of the Practice strip is list position 1: the goal courses on stage 10, which
    // Enter starts.
    press_and_settle(r, game_runner::scan_of_char('p'));
    ASSERT_EQ(cursor_code(), menu_code_practice);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(2);
    ASSERT_EQ(g_scene_state, u32(menu_mode_state_strip));
    for (u32 k = 0; k < 3; ++k) press_and_settle(r, scan_right, 30);
    credit_set(2);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_stage_play; }, 30));
    EXPECT_EQ(g_game_mode, 9u);
    EXPECT_EQ(g_mode_select_last_code, menu_code_goal_courses) << "slot 3 confirms list position 1";
}

TEST(ModeSelect, TheAutoMoveLatchTakesTheDirectionAfterSixtyFramesOfPresses) {
    Runner r;
    boot(r);
    press_and_settle(r, game_runner::scan_of_char('o'));
    press_and_settle(r, game_runner::scan_of_char('o'));
    r.press(r.frame(), game_runner::scan_enter);
    r.run(2);
    ASSERT_EQ(g_scene_state, u32(menu_mode_state_strip));
    // The strip's step driven frame by frame with the pad words it reads.
    menu_mode_work& w = work();
    const auto step = [&](u32 pressed) {
        g_pad_pressed = pressed;
        menu_mode_sub_step(w);
    };
    for (u32 i = 0; i < 59; ++i) {
        step(pad_bit_right);
        ASSERT_EQ(w.latch, 0) << i;
    }
    step(pad_bit_right);
    EXPECT_EQ(w.latch, menu_strip_right) << "the sixtieth frame of presses";
    EXPECT_EQ(w.latch_count, 0u);
    w.motion = menu_strip_rest;
    const s16 before = g_menu_mode_cursor;
    step(0);
    EXPECT_EQ(w.latch, 0) << "a frame without Left or Right clears the latch";
    EXPECT_EQ(g_menu_mode_cursor, before) << "and the strip stays";

    for (u32 i = 0; i < 60; ++i) step(i % 2 ? pad_bit_left : pad_bit_right);
    EXPECT_EQ(w.latch, menu_strip_left) << "the direction of the sixtieth frame's press";
    w.motion = menu_strip_rest;
    const s16 at = g_menu_mode_cursor;
    step(pad_bit_left | pad_bit_enter);
    EXPECT_EQ(w.latch, 0) << "Enter clears the latch";
    EXPECT_EQ(g_menu_mode_cursor, at) << "and a press with Enter does not slide";
    g_pad_pressed = 0;
}

TEST(ModeSelect, TheCursorComesBackByTheLastEntry) {
    struct Case {
        u16 last_code;
        u32 progress;
        u16 chapters;
        u32 state;
        u8 drum_code;
        s32 strip_item;   // -1: no strip
    };
    const Case cases[] = {
        { menu_code_vs_boss, 0x40, 1, menu_mode_state_strip, menu_code_attack, 0 },   // VS Boss shown
        { menu_code_kids, 0x40, 1, menu_mode_state_strip, menu_code_attack, 2 },
        { menu_code_doubles, 0, 0, menu_mode_state_strip, menu_code_original, 2 },
        { menu_code_expert_drill, 0x200, 0, menu_mode_state_strip, menu_code_practice, 1 },
        { menu_code_goal_courses, 0, 0, menu_mode_state_strip, menu_code_practice, 2 },
        { menu_code_rankings, 0, 0, menu_mode_state_drum, menu_code_options, -1 },
        { menu_code_mini_game, 0, 0, menu_mode_state_drum, menu_code_mini_game, -1 },
    };
    Runner r;
    boot(r);
    for (const Case& c : cases) {
        set_progress(c.progress, c.chapters);
        g_mode_select_last_code = c.last_code;
        scene_goto(scene_mode_select);
        r.run(2);
        ASSERT_EQ(g_scene_state, c.state) << c.last_code;
        if (c.strip_item < 0) {
            EXPECT_EQ(cursor_code(), c.drum_code) << c.last_code;
            continue;
        }
        EXPECT_EQ(menu_list_code_at(menu_mode_list(menu_list_main), g_menu_mode_main_cursor), c.drum_code) << c.last_code;
        EXPECT_EQ(g_menu_mode_slots[g_menu_mode_cursor].item, u32(c.strip_item)) << c.last_code;
    }
    g_mode_select_last_code = 0;
}

TEST(ModeSelect, ThreeMinutesIdleFallBackToTheTitleAndASaveMessageHoldsTheCountAtZero) {
    Runner r;
    boot(r);
    save_msg_set_state_for_test(3);
    work().idle = 500;
    r.run(20);
    EXPECT_EQ(work().idle, 0u);
    save_msg_set_state_for_test(0);
    r.run(20);
    EXPECT_EQ(work().idle, 20u);

    work().idle = menu_mode_idle_limit - 3;
    r.run(2);
    EXPECT_EQ(work().idle, menu_mode_idle_limit - 1);
    EXPECT_EQ(g_scene, u32(scene_mode_select));
    r.step();   // the 10800th idle frame
    EXPECT_EQ(g_scene, u32(scene_title)) << "the abort's reset and the title";
}

TEST(ModeSelect, DoublesIsRefusedOnOneKeyboard) {
    Runner r;
    boot(r);
    ASSERT_LT(key_count_keyboards(), 2);
    press_and_settle(r, game_runner::scan_of_char('o'));
    press_and_settle(r, game_runner::scan_of_char('o'));
    r.press(r.frame(), game_runner::scan_enter);
    r.run(2);
    press_and_settle(r, scan_right, 30);
    press_and_settle(r, scan_right, 30);
    ASSERT_EQ(menu_list_code_at(*work().list, g_menu_mode_cursor), menu_code_doubles);
    r.press(r.frame(), game_runner::scan_enter);
    r.step();
    EXPECT_EQ(r.count_last_calls("sound_play_cue"), 1u);
    r.run(20);
    EXPECT_EQ(g_scene, u32(scene_mode_select));
    EXPECT_EQ(g_scene_state, u32(menu_mode_state_strip));
    EXPECT_EQ(work().panel_open, 0);
    EXPECT_EQ(g_pair_start_flags[0] | g_pair_start_flags[1], 0u);
    EXPECT_EQ(g_game_mode, 0u);
}

TEST(ModeSelect, ConfirmOnArcadeStartsStagePlayWithOneCredit) {
    Runner r;
    g_next_stage = 6;   // as the last run's ending left it: stage 6 to start at area 4
    g_next_area = 4;
    boot(r);
    EXPECT_EQ(g_next_stage, 0u) << "a run begun at the mode select resumes no stage of an earlier one";
    EXPECT_EQ(g_next_area, 0u);
    g_user_data[offsetof(user_data, setting_12)] = 3;   // the credit option: four credits
    ASSERT_EQ(cursor_code(), menu_code_arcade);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_stage_play; }, 3));
    EXPECT_EQ(credit_count(0), 3u);
    EXPECT_EQ(g_game_mode, 0u);
    EXPECT_EQ(g_mode_select_last_code, menu_code_arcade);
    ASSERT_TRUE(r.run_until([] { return g_scene_state == stage_state_running; }, 120));
    EXPECT_EQ(g_stage, 0u);
    EXPECT_EQ(g_area, 0u);
    r.run(60);
    EXPECT_EQ(g_players[0].state, 5) << "player 0 plays";
}

} // namespace

namespace {

// Every play entry whose mode the build marks playable starts stage play in that mode and
// the stage runs its first area; the hidden entries are shown for the try.
TEST(ModeSelect, TheEntriesMarkedPlayableReallyPlay) {
    struct Case {
        u8 code;
        u32 list;
    };
    const Case cases[] = {
        { menu_code_standard, menu_list_original },   { menu_code_kids, menu_list_attack },
        { menu_code_attack_extra, menu_list_attack }, { menu_code_typing_masters, menu_list_attack },
    };
    for (const Case& c : cases) {
        const s32 mode = menu_mode_game_mode(c.code);
        ASSERT_EQ(menu_mode_is_playable(mode), 1u) << int(c.code);
        Runner r;
        boot(r);
        // Open the entry's strip with every entry shown and the cursor on the entry.
        g_mode_select_last_code = c.code;
        scene_goto(scene_mode_select);
        r.run(2);
        menu_list& list = menu_mode_list(c.list);
        std::memset(list.hidden, 0, sizeof list.hidden);
        menu_list_build_visible(list);
        for (u32 p = 0; p < list.visible_count; ++p)
            if (menu_list_code_at(list, s32(p)) == c.code) g_menu_mode_cursor = s16(p);
        menu_mode_list_enter(work());
        ASSERT_EQ(menu_list_code_at(*work().list, g_menu_mode_cursor), c.code);
        r.press(r.frame(), game_runner::scan_enter);
        ASSERT_TRUE(r.run_until([] { return g_scene == scene_stage_play; }, 3)) << int(c.code);
        EXPECT_EQ(g_game_mode, u32(mode));
        ASSERT_TRUE(r.run_until([] { return g_scene_state == stage_state_running; }, 200)) << int(c.code);
        r.run(300);
        EXPECT_EQ(g_scene, u32(scene_stage_play)) << int(c.code);
        EXPECT_EQ(g_stage, 0u) << int(c.code);
        EXPECT_EQ(g_players[0].state, 5) << int(c.code);
        r.stop();
    }
    g_mode_select_last_code = 0;
}

} // namespace

namespace {

TEST(ModeSelect, AMiniGameAskingToBePlayedAgainGoesStraightBackIntoStagePlay) {
    Runner r;
    boot(r);
    g_game_mode = 0;
    minigame_return_request = 4;
    scene_goto(scene_mode_select);
    r.step();   // the change to the mode select
    r.step();   // its set-up asks for stage play instead
    EXPECT_EQ(g_scene, u32(scene_stage_play));
    EXPECT_EQ(g_game_mode, 10u);
    EXPECT_EQ(g_area_resume, 0u);
    EXPECT_EQ(menu_mode_task_work(), nullptr) << "no menu is made";
    minigame_return_request = 0;
    r.stop();
}

} // namespace
