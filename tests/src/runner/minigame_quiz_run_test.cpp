// The quiz games played headless from the hub over the pack the build wrote: the picture quiz
// against the computer, a wrong answer that locks the player, then right answers typed in
// romaji until the match is won, its two result pages, and the hub again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game_runner.h"
#include "game_state.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "menu_panels.h"
#include "menu_pictures.h"
#include "minigame1.h"
#include "minigame11.h"
#include "minigame_hub.h"
#include "minigame_quiz.h"
#include "minigame_services.h"
#include "panel_layout.h"
#include "picture_watch.h"
#include "quiz_pictures.h"
#include "screen_rect.h"
#include "stage_play.h"
#include "stage_services.h"
#include "user_data.h"

namespace {

using game_runner::Runner;

bool in_hub() { return g_stage == minigame_stage && g_area == 0 && g_minigame_menu.count > 0 && g_enemy_count == 1; }

void to_hub(Runner& r) {
    ASSERT_TRUE(r.start(47));
    ASSERT_TRUE(r.boot_to_mode_select());
    g_mode_select_last_code = menu_code_mini_game;
    scene_goto(scene_mode_select);
    r.run(2);
    g_minigame_menu.count = 0;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_hub, 600)) << "no hub; stage " << g_stage << " area " << g_area;
}

void start_game(Runner& r, s32 game) {
    const s32 index = minigame_menu_index_of(game);
    r.run(10);
    for (u32 turns = 0; minigame_menu_selected_index(g_minigame_menu) != index; ++turns) {
        ASSERT_LT(turns, 15u) << "game " << game << " is not on the ring";
        r.press(r.frame(), game_runner::scan_right);
        r.run(12);
    }
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([game] { return g_area == u32(game) && g_event_flags[minigame_flag_started]; }, 900))
        << "game " << game << " did not start; area " << g_area;
}

// A result page lies on its panel: every picture of the frame stands in front of the panel's
// pieces (depths grow away from the viewer; the panel in front hid the whole page, an empty blue
// screen), the title keeps below the panel's frame line, and once the page takes a key it says
// so.
bool drawn_now(const Runner& r, u32 picture, f64* y = nullptr) {
    for (const auto& [name, args] : r.last_calls())
        if (name == "sprite_draw_params" && u32(args[0]) == picture) {
            if (y) *y = args[2];
            return true;
        }
    return false;
}
void expect_result_page_readable(Runner& r, const char* game) {
    r.run(2);
    EXPECT_FALSE(drawn_now(r, quiz_picture_prompt)) << game << ": the page does not take a key yet";
    f64 nearest_panel = 1e9, farthest_picture = -1e9;
    for (const auto& [name, args] : r.last_calls()) {
        if (name == "sprite_draw_uv" && u32(args[0]) == picture_menu_panel) nearest_panel = std::min(nearest_panel, args[3]);
        else if (name == "sprite_draw_params") farthest_picture = std::max(farthest_picture, args[3]);
    }
    ASSERT_LT(nearest_panel, 1e9) << game << ": no panel";
    ASSERT_GT(farthest_picture, -1e9) << game << ": no picture";
    EXPECT_LT(farthest_picture, nearest_panel) << game << ": the panel hides the page";
    f64 title_y = 0;
    ASSERT_TRUE(drawn_now(r, quiz_picture_result, &title_y)) << game;
    const f64 inside_top = menu_panel_layout(3)->parts[0].y;
    EXPECT_GE(title_y - 32.0, inside_top) << game << ": the title (centred, 64 rows) crosses the panel's frame line";
    r.run(90);
    EXPECT_TRUE(drawn_now(r, quiz_picture_prompt)) << game << ": the page waits for Enter and does not say so";
}

// Enter, the romaji, Enter: one key every 3 frames.
void answer(Runner& r, const std::string& romaji) {
    r.press(r.frame() + 1, game_runner::scan_enter);
    r.run(4);
    r.run(r.type(romaji, r.frame() + 1) - r.frame() + 1);
    r.press(r.frame() + 1, game_runner::scan_enter);
    r.run(4);
}

bool back_to_hub(Runner& r) {
    for (u32 n = 0; n < 40 && !in_hub(); ++n) {
        r.press(r.frame(), game_runner::scan_enter);
        r.run_until(in_hub, 40);
    }
    return in_hub();
}

TEST(MinigameQuizRun, PictureQuizAgainstTheComputerToItsResult) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    minigame_option_set(0, 1, 3);   // level 3: a short question time, a fast computer
    picture_watch::Watch pictures;
    start_game(r, 1);
    if (HasFatalFailure()) return;
    const u32 open = 5;
    ASSERT_TRUE(r.run_until([] { return g_minigame1.state == 5; }, 1200)) << "no question opened; state " << g_minigame1.state;
    EXPECT_EQ(g_minigame1.count, 5);
    EXPECT_GT(g_minigame1.zombies, 0) << "the area's script sends the question's zombies";

    // A wrong answer: locked out, and still so 290 frames later.
    answer(r, "zzz");
    ASSERT_EQ(g_quiz.players[0].state, quiz_locked);
    r.run_until([] { return g_minigame1.state != open; }, 290);
    if (g_minigame1.state == open) {
        EXPECT_EQ(g_quiz.players[0].state, quiz_locked);
    }

    // Then each question answered right as soon as it opens, until the third right answer.
    for (u32 questions = 0; g_minigame1.state < 9 && questions < 6; ++questions) {
        ASSERT_TRUE(r.run_until([] { return g_minigame1.state == 5 || g_minigame1.state >= 9; }, 3000))
            << "state " << g_minigame1.state;
        if (g_minigame1.state >= 9) break;
        if (g_quiz.players[0].state != quiz_idle) {
            r.run_until([] { return g_minigame1.state != 5; }, 2000);
            continue;
        }
        const typing_prompt& p = g_minigame1.prompts[0];
        answer(r, std::string(p.text, p.text_length));
        r.run_until([] { return g_minigame1.state != 5 && g_minigame1.state != 6; }, 1500);
    }
    ASSERT_TRUE(r.run_until([] { return g_minigame1.state >= 9; }, 4000)) << "the match did not end";
    EXPECT_EQ(g_quiz.players[0].right_answers, 3u) << "the match ends at the third right answer";
    EXPECT_LE(g_minigame1.q, 5);
    EXPECT_GE(g_minigame1.q, 3);
    ASSERT_TRUE(r.run_until([] { return g_minigame1.state == 10; }, 900)) << "no result page";
    expect_result_page_readable(r, "game 1");
    // As a tie of right answers: the second page shows both stage totals under their label.
    g_quiz.players[1].right_answers = g_quiz.players[0].right_answers;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([&r] { return drawn_now(r, quiz_picture_wins) || drawn_now(r, quiz_picture_draw); }, 200))
        << "no second page";
    f64 label_y = 0;
    EXPECT_TRUE(drawn_now(r, quiz_picture_total, &label_y)) << "the tie's totals have no label";
    u32 totals_digits = 0;
    for (const auto& [name, args] : r.last_calls())
        if (name == "sprite_draw_params" && args[0] >= quiz_picture_digit0 && args[0] < quiz_picture_digit0 + 10 && args[2] == label_y)
            ++totals_digits;
    EXPECT_GE(totals_digits, 2u) << "the two totals on the label's row";
    ASSERT_TRUE(back_to_hub(r)) << "the hub did not come back; state " << g_minigame1.state;
    EXPECT_EQ(minigame_menu_selected_index(g_minigame_menu), 0);
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_TRUE(pictures.drawn(quiz_picture_board) && pictures.drawn(quiz_picture_result));
    EXPECT_TRUE(r.lines_with("cannot be read").empty()) << r.lines_with("cannot be read")[0];
    EXPECT_TRUE(r.lines_with("is missing").empty());
    EXPECT_TRUE(r.lines_with("halted").empty());
}

std::vector<screen_rect> g_laid_out;   // the word panels the layout drew this frame

// Nobody answers: every frame of the first questions, no word panel meets the question box.
TEST(MinigameQuizRun, WordPanelsKeepClearOfTheQuestionBox) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    minigame_option_set(0, 1, 0);   // level 0: a slow computer, long questions
    start_game(r, 1);
    if (HasFatalFailure()) return;
    panel_layout_set_observer([](const word_target&, const screen_rect& rect) { g_laid_out.push_back(rect); });
    u32 shared_frames = 0, met = 0;
    for (u32 frame = 0; frame < 2400 && g_minigame1.state < 9; ++frame) {
        g_laid_out.clear();
        r.run(1);
        screen_rect box;
        if (!minigame1_question_box_rect(&box) || g_laid_out.empty()) continue;
        ++shared_frames;
        for (const screen_rect& p : g_laid_out) {
            if (!screen_rects_meet(p, box)) continue;
            if (++met <= 3)
                ADD_FAILURE() << "frame " << r.frame() << ": panel " << p.left << "," << p.top << ".." << p.right << ","
                              << p.bottom << " meets the box " << box.left << "," << box.top << ".." << box.right << ","
                              << box.bottom;
        }
    }
    panel_layout_set_observer(nullptr);
    EXPECT_EQ(met, 0u);
    EXPECT_GT(shared_frames, 300u) << "the box and the panels were seldom on the screen together";
}

TEST(MinigameQuizRun, CardQuizAgainstTheComputerToItsResult) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    const u16 all = 0x3FFF;
    std::memcpy(g_user_data + user_data_minigame_unlock, &all, sizeof all);
    minigame_option_set(5, 6, 1);   // a grid of 2 x 2
    minigame_option_set(5, 1, 0);   // level 0: a slow computer
    g_scene_state = stage_state_restart;   // the hub again, with every game
    g_minigame_menu.count = 0;
    ASSERT_TRUE(r.run_until(in_hub, 300));
    picture_watch::Watch pictures;
    start_game(r, 11);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until([] { return g_minigame11.state == 3; }, 600)) << "state " << g_minigame11.state;
    EXPECT_EQ(g_minigame11.n, 2);
    EXPECT_EQ(g_quiz.length_limit, 5);

    answer(r, "zz");
    EXPECT_EQ(g_quiz.players[0].state, quiz_locked);
    r.run_until([] { return g_minigame11.state != 3; }, 4000);

    for (u32 questions = 0; g_minigame11.state < 6 && questions < 6; ++questions) {
        ASSERT_TRUE(r.run_until([] { return g_minigame11.state == 3 || g_minigame11.state >= 6; }, 3000))
            << "state " << g_minigame11.state;
        if (g_minigame11.state >= 6) break;
        const typing_prompt& p = g_minigame11.joined_prompt;
        answer(r, std::string(p.text, p.text_length));
        r.run_until([] { return g_minigame11.state != 3 && g_minigame11.state != 4; }, 1500);
    }
    ASSERT_TRUE(r.run_until([] { return g_minigame11.state >= 6; }, 4000)) << "the match did not end";
    EXPECT_EQ(g_quiz.players[0].right_answers, 3u);
    EXPECT_EQ(g_minigame11.answer_ms[0][0], -1) << "the first question was not answered by player 1";
    EXPECT_GT(g_minigame11.answer_ms[0][g_minigame11.q - 1], 0);
    ASSERT_TRUE(r.run_until([] { return g_minigame11.state == 7; }, 900)) << "no result page";
    expect_result_page_readable(r, "game 11");
    ASSERT_TRUE(back_to_hub(r)) << "the hub did not come back; state " << g_minigame11.state;
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_TRUE(pictures.drawn(quiz_picture_card_back) && pictures.drawn(quiz_picture_result));
    EXPECT_TRUE(r.lines_with("cannot be read").empty()) << r.lines_with("cannot be read")[0];
    EXPECT_TRUE(r.lines_with("halted").empty());
}

} // namespace
