// The drill mode played headless from the mode select over the pack the build wrote: the drill
// menu on stage 7, the thirty-word drill started, played to its result, ranked with a name,
// and the menu again with the play counted and the level raised; the drill that ends when a
// zombie walks past the line, lost by not typing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "camera_slots.h"
#include "drill_grading.h"
#include "drill_entry.h"
#include "drill_mode.h"
#include "drill_pictures.h"
#include "drill_tables.h"
#include "game_runner.h"
#include "game_state.h"
#include "game_update.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "rank_layout.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_tree.h"
#include "user_data.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

constexpr u32 scan_up = 0xC8, scan_down = 0xD0;

using drill_entry::at;
using drill_entry::in_menu;
using drill_entry::start_drill;
using drill_entry::to_menu;

// Whether the last frame drew the picture.
bool drawn_now(const Runner& r, u32 picture) {
    for (const auto& [name, args] : r.last_calls())
        if (name == "sprite_draw_params" && u32(args[0]) == picture) return true;
    return false;
}

// The intro's goal rows: each goal's digits (16 wide at half size) end at least 4 pixels short
// of their unit, so that a goal ending in a narrow "1" does not read as part of the unit.
TEST(DrillModeRun, TheIntroKeepsEachGoalsDigitsClearOfItsUnit) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return at(drill_intro_step); }, 900));
    r.run(5);
    std::map<f64, f64> unit_x, digits_end;   // by row y
    for (const auto& [name, args] : r.last_calls()) {
        if (name != "sprite_draw_params" || args.size() < 3) continue;
        const u32 picture = u32(args[0]);
        for (u16 unit : drill_goal_unit_pictures)
            if (picture == unit) unit_x[args[2]] = args[1];
        if (picture >= minigame_picture_time_digit0 && picture < minigame_picture_time_digit0 + 10u && args[1] > 380.0)
            digits_end[args[2]] = std::max(digits_end[args[2]], args[1] + 16.0);
    }
    ASSERT_EQ(unit_x.size(), 5u) << "a unit on each of the five rows";
    for (const auto& [y, x] : unit_x) {
        ASSERT_TRUE(digits_end.count(y)) << "no goal on row " << y;
        EXPECT_LE(digits_end[y], x - 4.0) << "row " << y;
    }
}

TEST(DrillModeRun, ThirtyWordsPlayedRankedWithANameAndTheMenuAgain) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    const u8 levels_before = g_user_data[user_data_drill_levels];
    rank_record expected = *drill_rank_record(0);   // a new save's default rows
    r.press(r.frame(), game_runner::scan_right, 60);
    r.run(70);
    EXPECT_EQ(g_drill.selection, 1) << "a held key moves the ring once";
    r.press(r.frame(), game_runner::scan_left);
    r.run(12);
    start_drill(r, 0);
    if (HasFatalFailure()) return;
    EXPECT_EQ(g_area, 25u);
    EXPECT_EQ(g_user_data[user_data_drill_play_counts], 1) << "area 25's start was counted";
    for (u32 n = 0; !g_event_flags[minigame_flag_quit] && n < 6000; ++n) game_runner::type_next_word(r);
    ASSERT_TRUE(g_event_flags[minigame_flag_quit]) << "the play did not end; words " << g_players[0].awards[0];
    EXPECT_EQ(g_players[0].awards[0], 30);
    ASSERT_TRUE(r.run_until([] { return at(drill_result_step); }, 900)) << "no result screen";
    EXPECT_EQ(g_drill.rank, drill_rank_insert(expected, 25, 0, g_drill.play_frames)) << "a time: a shorter one is better";
    ASSERT_LT(g_drill.rank, 5);
    EXPECT_LE(g_drill.grade, 4);
    EXPECT_EQ(g_drill.value, g_drill.play_frames);
    EXPECT_GE(g_user_data[user_data_drill_levels], levels_before);
    EXPECT_EQ(g_user_data[user_data_drill_levels], u8(4 - g_drill.grade));
    // The top row's figures have their labels; while a name is typed the page asks for it.
    r.run(12);
    EXPECT_TRUE(drawn_now(r, drill_picture_label_time) && drawn_now(r, drill_picture_label_accuracy));
    EXPECT_FALSE(drawn_now(r, drill_picture_label_count));
    EXPECT_TRUE(drawn_now(r, drill_picture_name_hint));
    EXPECT_FALSE(drawn_now(r, drill_picture_key_hint));
    // The name: typed, Enter, the first choice, Enter.
    r.run(r.type("aki", r.frame() + 1, 4) - r.frame() + 2);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(3);
    r.press(r.frame(), scan_up);
    r.run(3);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_drill.entry == drill_entry_none; }, 60));
    const rank_record* rec = drill_rank_record(0);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->rows[g_drill.rank].value, g_drill.play_frames);
    EXPECT_EQ(std::string(rec->rows[g_drill.rank].name), "\x82\xa0\x82\xab") << "the name was stored as typed";
    EXPECT_EQ(rec->plays, 1);
    EXPECT_EQ(rec->history[0], g_drill.grade);
    // Past the result, the question: Down (back to the menu) and Enter. The page says which key.
    r.run(12);
    EXPECT_TRUE(drawn_now(r, drill_picture_key_hint)) << "the result waits for Enter and does not say so";
    EXPECT_FALSE(drawn_now(r, drill_picture_name_hint));
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return at(drill_followup_step) && g_drill.follow_state == 1; }, 600));
    r.press(r.frame(), scan_down);
    r.run(3);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_menu, 900)) << "no menu again; area " << g_area;
    EXPECT_EQ(g_drill.selection, 0) << "the menu comes back on the drill played";
    EXPECT_TRUE(r.lines_with("cannot be read").empty());
    EXPECT_TRUE(r.lines_with("is missing").empty()) << r.lines_with("is missing")[0];
    EXPECT_TRUE(r.lines_with("has no entry").empty()) << r.lines_with("has no entry")[0];
    EXPECT_TRUE(r.lines_with("halted").empty()) << r.lines_with("halted")[0];
    EXPECT_TRUE(r.lines_with("has no row").empty()) << "the street is drawn: " << r.lines_with("has no row")[0];
    EXPECT_TRUE(r.lines_with("drill").empty()) << r.lines_with("drill")[0];
}

// The player's defeats are the shots that hit an enemy's body: each zombie typed down counts one,
// and the timed drill of area 5 shows and is graded on them.
TEST(DrillModeRun, DefeatsCountedAndGradedInTheTimedDrill) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    g_camera_override = 1;   // as the end of an earlier round leaves it
    start_drill(r, 1);   // area 5
    if (HasFatalFailure()) return;
    ASSERT_EQ(g_area, 5u);
    for (u32 n = 0; !g_event_flags[minigame_flag_quit] && n < 8000; ++n) game_runner::type_next_word(r);
    ASSERT_TRUE(g_event_flags[minigame_flag_quit]) << "the play did not end";
    EXPECT_EQ(g_drill.play_frames, 5400);
    EXPECT_GT(g_players[0].awards[0], 4) << "the pairs kept coming";
    const s32 d = g_players[0].prop_shots;
    EXPECT_GE(d, s32(g_players[0].awards[0]) - 1) << "every zombie typed down is a defeat";
    EXPECT_GT(d, 0);
    ASSERT_TRUE(r.run_until([] { return at(drill_result_step); }, 900)) << "no result screen";
    drill_play p{};
    p.d = d;
    EXPECT_EQ(g_drill.value, d) << "graded on the defeats";
    r.run(2);
    EXPECT_TRUE(drawn_now(r, drill_picture_label_count)) << "a count is named as one";
    EXPECT_FALSE(drawn_now(r, drill_picture_label_time));
    EXPECT_EQ(g_drill.grade, drill_grade(5, p).grade);
}

TEST(DrillModeRun, TheLineIsLostWhenAZombieWalksPastIt) {
    Runner r;
    to_menu(r);
    if (HasFatalFailure()) return;
    start_drill(r, 4);   // area 19
    if (HasFatalFailure()) return;
    EXPECT_EQ(g_area, 19u);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[minigame_flag_quit] != 0; }, 3000)) << "the line held untyped";
    EXPECT_EQ(g_round_outcome, 1);
    ASSERT_TRUE(r.run_until([] { return at(drill_result_step); }, 900));
    EXPECT_EQ(g_drill.value, g_drill.play_frames);
    EXPECT_EQ(g_drill.grade, 4) << "lost within seconds";
    EXPECT_TRUE(r.lines_with("drill spawner").empty()) << r.lines_with("drill spawner")[0];
}

} // namespace
