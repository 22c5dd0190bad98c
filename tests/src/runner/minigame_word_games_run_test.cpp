// The word games played headless from the hub over the pack the build wrote. In the two duels
// player 1 plays the computer and types only the life box's word: the race decides who starts,
// the idle player's turns run out, the zombies take its one life, and the result leads back to
// the hub (in the chain duel the retired zombies stand while it shows). The heading windows are played by typing every word that shows.
// Every picture and model each game draws is loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "actor_record.h"
#include "game_runner.h"
#include "large_zombie_content.h"
#include "game_state.h"
#include "hud_display.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "banner_pictures.h"
#include "book_pictures.h"
#include "matrix_transforms.h"
#include "minigame13_board.h"
#include "minigame13_game.h"
#include "minigame17_game.h"
#include "minigame7_game.h"
#include "minigame7_pictures.h"
#include "minigame9_game.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "minigame_services.h"
#include "model_bank.h"
#include "model_watch.h"
#include "panel_layout.h"
#include "picture_content.h"
#include "picture_watch.h"
#include "duel_pictures.h"
#include "quiz_pictures.h"
#include "rank_pictures.h"
#include "sprites.h"
#include "stage_play.h"
#include "stage_services.h"
#include "text_glyph_models.h"
#include "texture_table.h"
#include "typing_records.h"
#include "user_data.h"
#include "event_script.h"
#include "event_tables.h"
#include "camera_slots.h"
#include "word_target.h"
#include "word_source.h"
#include "word_typing.h"
#include "vs_first_turn.h"
#include "typing_player.h"

namespace {

using game_runner::Runner;
constexpr u32 scan_up = 0xC8;   // the arrow key up

bool in_hub() { return g_stage == minigame_stage && g_area == 0 && g_minigame_menu.count > 0 && g_enemy_count == 1; }

// From the mode select's Mini Game entry to the hub.
void enter_hub(Runner& r) {
    g_mode_select_last_code = menu_code_mini_game;
    scene_goto(scene_mode_select);
    r.run(2);
    g_minigame_menu.count = 0;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_hub, 600)) << "no hub; stage " << g_stage << " area " << g_area;
}

void to_hub_with_every_game(Runner& r) {
    ASSERT_TRUE(r.start(57));
    ASSERT_TRUE(r.boot_to_mode_select());
    enter_hub(r);
    if (::testing::Test::HasFatalFailure()) return;
    const u16 all = 0x3FFF;
    std::memcpy(g_user_data + user_data_minigame_unlock, &all, sizeof all);
    g_scene_state = stage_state_restart;
    g_minigame_menu.count = 0;
    ASSERT_TRUE(r.run_until(in_hub, 300));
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

// Through the end wait and the two result pages to the hub.
bool result_to_hub(Runner& r) {
    if (!r.run_until([] { return g_event_flags[minigame_flag_ended] != 0; }, 600)) return false;
    for (u32 n = 0; n < 60 && !in_hub(); ++n) {
        r.press(r.frame(), game_runner::scan_enter);
        r.run_until(in_hub, 60);
    }
    return in_hub();
}

// Player 1 types the life box's word; the race is over once the game has its first side.
bool take_life_box(Runner& r, bool (*decided)()) {
    for (u32 frames = r.frame() + 3000; r.frame() < frames;) {
        if (decided()) return true;
        game_runner::type_next_word(r);
    }
    return decided();
}

void expect_clean_trace(Runner& r) {
    EXPECT_TRUE(r.lines_with("halted").empty()) << r.lines_with("halted")[0];
    EXPECT_TRUE(r.lines_with("Assert Failed").empty()) << r.lines_with("Assert Failed")[0];
}

// The models a result page drew.
std::set<u32> g_result_models;
void keep_result_model(u32 model) { g_result_models.insert(model); }

// The menu font's capitals a frame drew, in draw order.
std::string capitals_drawn(const Runner& r) {
    std::string out;
    for (const auto& c : r.last_calls()) {
        if ((c.first != "sprite_draw_params" && c.first != "sprite_draw_uv") || c.second.empty()) continue;
        const u32 id = u32(s32(c.second[0]));
        if (id >= picture_rank_capital0 && id < picture_rank_capital0 + 26u) out += char('A' + (id - picture_rank_capital0));
    }
    return out;
}

// A word added to the chain sends a trail of the side's glints from its zombie to the banner:
// the head (the first glint of a frame) of each frame of the flight, by shot timer.
struct ChainTrail {
    s32 last_timer = -1;
    u32 glints = 0;
    std::vector<std::pair<s32, std::array<f32, 3>>> heads;
};
ChainTrail g_chain_trail;
void follow_chain_trail(u32 model) {
    const actor* c = g_minigame9.controller;
    if (!c || c->state != 5 || model != hud_model_extra_life[g_minigame9.side & 1]) return;
    ++g_chain_trail.glints;
    if (g_chain_trail.last_timer == g_minigame9.shot_timer) return;
    g_chain_trail.last_timer = g_minigame9.shot_timer;
    f32 at[3];
    matrix_get_position(at);
    g_chain_trail.heads.push_back({ g_minigame9.shot_timer, { at[0], at[1], at[2] } });
}

TEST(MinigameWordGamesRun, ChainDuelAgainstTheComputerEndsWhenTheIdlePlayerLoses) {
    Runner r;
    to_hub_with_every_game(r);
    if (HasFatalFailure()) return;
    start_game(r, 9);
    if (HasFatalFailure()) return;
    picture_watch::Watch pictures;
    model_watch::Watch models;
    ASSERT_EQ(g_minigame9.computer, 1u);
    ASSERT_TRUE(take_life_box(r, [] { return g_minigame9.controller && g_minigame9.controller->state >= 2; }))
        << "nobody took the life box; first turn " << g_vs_first_turn.state << " targets " << minigame_targets_count();
    ASSERT_TRUE(r.run_until([] { return g_minigame9.controller && g_minigame9.controller->state == 4; }, 1200))
        << "the zombies never stood for a turn; word zombies " << minigame_targets_count();
    // The sides' labels: one row each of the label sheet, whole on the screen's top corners.
    r.run(1);
    u32 labels = 0;
    for (const auto& c : r.last_calls()) {
        if (c.first != "sprite_draw_uv" || c.second.size() < 10 || u32(c.second[0]) != quiz_picture_time) continue;
        ++labels;
        const f64 x = c.second[1], y = c.second[2], half_w = 0.5 * quiz_sheet_width * c.second[4],
                  half_h = 0.5 * quiz_sheet_row_height * quiz_sheet_rows * c.second[5];
        EXPECT_NEAR(half_h, 16.0, 0.01) << "one row of the sheet";
        EXPECT_TRUE(x - half_w >= 0.0 && x + half_w <= 640.0 && y - half_h >= 0.0 && y + half_h <= 120.0)
            << "a label at " << x << ", " << y;
    }
    EXPECT_EQ(labels, 2u) << "player 1's label and the computer's";
    // The zombies of the last turn, kept as checked handles: the end retires them.
    std::vector<std::pair<task_header*, u32>> zombies;
    for (actor* a : g_target_table)
        if (a && actor_kind(*a) == large_zombie_kind_brute) zombies.push_back({ &a->task, a->task.serial });
    ASSERT_FALSE(zombies.empty());
    ASSERT_TRUE(r.run_until([] { return g_players[0].lives < 1; }, 6000)) << "player 1 kept its life";
    EXPECT_GE(g_minigame9.chain.length, 0);

    // Retired, they back off and then stand while the result shows: none walks on at the players.
    ASSERT_TRUE(r.run_until([] { return g_event_flags[minigame_flag_ended] != 0; }, 600));
    r.run(150);
    std::vector<std::array<f32, 3>> before;
    for (auto [task, serial] : zombies) {
        const actor* a = reinterpret_cast<const actor*>(task_checked(task, serial));
        before.push_back(a ? std::array<f32, 3>{ a->pos[0], a->pos[1], a->pos[2] } : std::array<f32, 3>{});
    }
    // Meanwhile the result's numbers stand on the screen (the page places them from its centre),
    // and the first page shows the word of each row: every glyph model of it drawn.
    g_result_models.clear();
    models.on_draw = keep_result_model;
    u32 numbers = 0;
    for (u32 f = 0; f < 150; ++f) {
        r.run(1);
        for (const auto& c : r.last_calls()) {
            if (c.first != "sprite_draw" || c.second.size() < 3) continue;
            const u32 pic = u32(c.second[0]);
            if (pic < minigame_picture_score_digit0 || pic >= minigame_picture_score_digit0 + 10u) continue;
            ++numbers;
            EXPECT_TRUE(c.second[1] >= 0.0 && c.second[1] < 640.0 && c.second[2] >= 0.0 && c.second[2] < 480.0)
                << "a result number at " << c.second[1] << ", " << c.second[2];
        }
    }
    EXPECT_GT(numbers, 0u) << "the result shows its numbers";
    models.on_draw = nullptr;
    for (s32 row = 0; row <= g_minigame9.n; ++row) {
        const s32* ids = minigame9_result_row_glyphs(row);
        ASSERT_NE(ids, nullptr);
        EXPECT_NE(ids[0], 0) << "row " << row << " has no word";
        for (u32 j = 0; j < 16 && ids[j]; ++j) EXPECT_TRUE(g_result_models.count(u32(ids[j]))) << "row " << row << " glyph " << j;
    }
    u32 standing = 0;
    for (size_t i = 0; i < zombies.size(); ++i) {
        const actor* a = reinterpret_cast<const actor*>(task_checked(zombies[i].first, zombies[i].second));
        if (!a) continue;
        ++standing;
        const f32 dx = a->pos[0] - before[i][0], dz = a->pos[2] - before[i][2];
        EXPECT_LT(dx * dx + dz * dz, 1.0f) << "zombie " << i << " walked on";
    }
    EXPECT_GT(standing, 0u) << "the retired zombies stay on the stage";
    // Each retired zombie that decided again was traced once, by the range's slot check.
    for (const std::string& l : r.lines_with("Assert Failed"))
        EXPECT_NE(l.find("kav_minigame05(769)"), std::string::npos) << l;
    EXPECT_LE(r.lines_with("Assert Failed").size(), zombies.size());

    ASSERT_TRUE(result_to_hub(r)) << "game 9 did not come back to the hub";
    EXPECT_TRUE(r.lines_with("halted").empty()) << r.lines_with("halted")[0];
    // The turn markers and banners, the labels and the result's heads and outcome, all loaded.
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_EQ(models.faults(), "");
    for (u32 pic : { u32(duel_picture_turn_1p), u32(duel_picture_banner_1p_first), u32(duel_picture_result_plate), u32(duel_picture_result_com) })
        EXPECT_TRUE(pictures.drawn(pic)) << "picture " << pic;
}

TEST(MinigameWordGamesRun, ChainDuelAddedWordSendsItsTrailToTheBanner) {
    Runner r;
    to_hub_with_every_game(r);
    if (HasFatalFailure()) return;
    start_game(r, 9);
    if (HasFatalFailure()) return;
    model_watch::Watch models;
    g_chain_trail = {};
    models.on_draw = follow_chain_trail;
    ASSERT_TRUE(take_life_box(r, [] { return g_minigame9.controller && g_minigame9.controller->state >= 2; }));
    // Player 1 adds a word on its turn (or the computer on its own) and the flight runs out.
    for (u32 frames = r.frame() + 3000; r.frame() < frames;) {
        const actor* c = g_minigame9.controller;
        if (!c) break;
        if (g_minigame9.chain.length > 0 && !(c->state == 5 && g_minigame9.shot_timer <= 60)) break;
        if (c->state == 4 && g_minigame9.side == 0) game_runner::type_next_word(r);
        else r.run(1);
    }
    ASSERT_GT(g_minigame9.chain.length, 0) << "no word was added";
    // The added word flew its trail, which came down where the banner shows the word (x 320,
    // y 450 on the screen, 640 pixels a unit at depth 1), its glints drawn while loaded.
    ASSERT_FALSE(g_chain_trail.heads.empty()) << "no trail flew";
    EXPECT_GT(g_chain_trail.glints, g_chain_trail.heads.size()) << "glints follow the head";
    u32 landed = 0;
    for (const auto& [timer, at] : g_chain_trail.heads) {
        if (timer < 54) continue;
        ++landed;
        EXPECT_NEAR(320.0f + 640.0f * at[0] / -at[2], 320.0f, 1.0f) << "timer " << timer;
        EXPECT_NEAR(240.0f - 640.0f * at[1] / -at[2], 450.0f, 1.0f) << "timer " << timer;
    }
    EXPECT_GT(landed, 0u);
    EXPECT_EQ(models.faults(), "");
    // Then player 1 stands idle to the end of the match, and the game goes back to the hub.
    ASSERT_TRUE(r.run_until([] { return g_players[0].lives < 1; }, 6000)) << "player 1 kept its life";
    ASSERT_TRUE(r.run_until([] { return g_event_flags[minigame_flag_ended] != 0; }, 600));
    ASSERT_TRUE(result_to_hub(r)) << "game 9 did not come back to the hub";
}

// Alt+F2, the abort keys: the game goes to the title whatever it is doing.
constexpr u32 scan_alt = 0x38, scan_f2 = 0x3C;
void leave_by_abort(Runner& r) {
    r.key(r.frame(), scan_alt, true);
    r.press(r.frame() + 1, scan_f2);
    r.key(r.frame() + 3, scan_alt, false);
}

// Title, then the mode select's Mini Game entry, after a game was left by Alt+F2.
void back_to_hub_from_title(Runner& r) {
    for (u32 n = 0; n < 10 && g_scene != scene_mode_select; ++n) {
        r.press(r.frame() + 3, game_runner::scan_enter);
        r.boot_to_mode_select(30);
    }
    ASSERT_EQ(g_scene, u32(scene_mode_select)) << "Enter on the title";
    enter_hub(r);
}

bool some_target_owned() {
    for (actor* a : g_target_table)
        if (a && target_is_word_actor(&a->task) && minigame_target_owner_get(a) > 0) return true;
    return false;
}

// A player who leaves the chain duel mid-turn for the title leaves nothing of it behind: the
// scene change dropped the task heap, and with it the owner table, the who-starts message and
// the chain, so no pointer of the game's is left to them. The theme duel played next makes its
// own table and deals its words by it.
TEST(MinigameWordGamesRun, ADuelLeftMidMatchLeavesNoBlockToTheNextGame) {
    Runner r;
    to_hub_with_every_game(r);
    if (HasFatalFailure()) return;
    start_game(r, 9);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(take_life_box(r, [] { return g_minigame9.controller && g_minigame9.controller->state >= 2; }));
    ASSERT_TRUE(r.run_until([] { return g_minigame9.controller && g_minigame9.controller->state == 4; }, 1200));
    bool owned = false;
    for (s32 slot = 0; slot < s32(target_table_size); ++slot) owned = owned || minigame_owner_at(slot) >= 0;
    ASSERT_TRUE(owned) << "the turn's zombies hold no words";
    ASSERT_NE(g_minigame9.chain.words, nullptr);
    ASSERT_NE(g_vs_first_turn.text, nullptr);

    leave_by_abort(r);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_title; }, 30)) << "Alt+F2 in the chain duel";
    for (s32 slot = 0; slot < s32(target_table_size); ++slot) EXPECT_EQ(minigame_owner_at(slot), -1) << "slot " << slot;
    EXPECT_EQ(g_minigame9.chain.words, nullptr);
    EXPECT_EQ(g_minigame9.controller, nullptr);
    EXPECT_EQ(g_vs_first_turn.glyphs, nullptr);
    EXPECT_EQ(g_vs_first_turn.text, nullptr);

    back_to_hub_from_title(r);
    if (HasFatalFailure()) return;
    start_game(r, 13);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(take_life_box(r, [] { return g_minigame13.controller && g_minigame13.controller->state >= 2; }));
    ASSERT_TRUE(r.run_until(some_target_owned, 1200)) << "no word of the theme was dealt";
    ASSERT_TRUE(r.run_until([] { return g_minigame13.controller && g_minigame13.controller->state == 5; }, 1200));
    expect_clean_trace(r);
}

// The heading windows and the falling words left in mid-match for the title leave nothing of
// theirs behind: the windows, the group order and the copied word list went with the task heap,
// and the falling words' cue replacement no longer answers for the game.
TEST(MinigameWordGamesRun, HeadingWindowsAndFallingWordsLeftMidMatchLeaveNoBlock) {
    Runner r;
    to_hub_with_every_game(r);
    if (HasFatalFailure()) return;
    start_game(r, 7);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until([] { return g_minigame7_windows && g_minigame7.group_order && minigame_targets_count() > 0; }, 1200))
        << "the heading windows never played";
    leave_by_abort(r);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_title; }, 30)) << "Alt+F2 in the heading windows";
    EXPECT_EQ(g_minigame7_windows, nullptr);
    EXPECT_EQ(g_minigame7.group_order, nullptr);
    EXPECT_EQ(g_minigame7.controller, nullptr);

    back_to_hub_from_title(r);
    if (HasFatalFailure()) return;
    start_game(r, 17);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until([] { return g_minigame17.scores && g_minigame17.words && minigame_targets_count() > 0; }, 1200))
        << "the falling words never played; state " << g_minigame17.state;
    ASSERT_EQ(minigame17_replaces_cues(), 1u);
    leave_by_abort(r);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_title; }, 30)) << "Alt+F2 in the falling words";
    EXPECT_EQ(g_minigame17.scores, nullptr);
    EXPECT_EQ(g_minigame17.words, nullptr);
    EXPECT_EQ(minigame17_word_count(), 0);
    EXPECT_EQ(g_minigame17.controller, nullptr);
    EXPECT_EQ(g_minigame17.replace_cues, 0u);

    // The heading windows again, from a new set-up: they play, and no freed block is touched.
    back_to_hub_from_title(r);
    if (HasFatalFailure()) return;
    start_game(r, 7);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until([] { return g_minigame7_windows && minigame_targets_count() > 0; }, 1200));
    EXPECT_TRUE(r.lines_with("halted").empty());
}

// The theme duel's board and history on each frame of a turn: the labels, w + 1 slots a side
// with the wins filled, every history plate (the sheet's parts), every word shot so far in the
// round on its side's row as glyph models, and the theme's characters as glyph models.
bool not_of_the_theme(const actor* a) {
    return !minigame13_valid(g_minigame13.used, minigame_target_owner_get(const_cast<actor*>(a)));
}

struct BoardCheck {
    std::string fault;
    u32 frames = 0, words = 0;
    void look(Runner& r) {
        const actor* c = g_minigame13.controller;
        if (!c || c->state < 4 || c->state > 6 || !fault.empty()) return;
        const s32 slots = std::min(g_minigame13.win_option + 1, s32(minigame13_board_slots));
        const s32 expected = 2 + 2 * slots + std::min(g_minigame13.wins[0], slots) + std::min(g_minigame13.wins[1], slots) +
                             2 * minigame13_history_rows;
        s32 parts = 0;
        for (const auto& call : r.last_calls())
            if (call.first == "sprite_draw_uv" && !call.second.empty() && u32(call.second[0]) == quiz_picture_time) ++parts;
        if (parts != expected) fault = "frame " + std::to_string(r.frame()) + ": " + std::to_string(parts) + " parts of the sheet, not " + std::to_string(expected);
        for (s32 side = 0; side < 2; ++side)
            for (s32 row = 0; row < minigame13_history_rows; ++row) {
                if (g_minigame13.history[side][row] < 0) continue;
                const s32 id = g_minigame13.history_glyphs[side][row][0];
                if (!id || !model_slot_loaded(u32(id)))
                    fault = "side " + std::to_string(side) + " row " + std::to_string(row) + ": its word has no glyph model";
                words = std::max(words, u32(1));
            }
        // The theme, in from the round's start: a glyph model for each of its characters.
        u32 j = 0;
        for (const u8* p = reinterpret_cast<const u8*>(g_minigame13.theme_text); p && p[0] >= 0x81 && p[1] && fault.empty(); p += 2, ++j) {
            const s32 id = j < minigame13_theme_glyphs ? g_minigame13.theme_glyphs[j] : 0;
            if (!id || !model_slot_loaded(u32(id))) fault = "theme character " + std::to_string(j) + " has no glyph model";
        }
        if (j == 0) fault = "no theme";
        // Its frame: three parts of the duels' frame picture round every one of those glyphs.
        f64 x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        u32 frame_parts = 0;
        for (const auto& call : r.last_calls()) {
            if (call.first != "sprite_draw_uv" || call.second.size() < 6 || u32(call.second[0]) != duel_picture_theme_frame) continue;
            ++frame_parts;
            const f64 w = 64.0 * call.second[4], h = 64.0 * call.second[5];   // placed by its top-left corner
            x0 = std::min(x0, call.second[1]), x1 = std::max(x1, call.second[1] + w);
            y0 = std::min(y0, call.second[2]), y1 = std::max(y1, call.second[2] + h);
        }
        if (frame_parts != 3 && fault.empty()) fault = "frame " + std::to_string(r.frame()) + ": " + std::to_string(frame_parts) + " parts of the theme frame";
        for (u32 k = 0; k < j && fault.empty(); ++k) {
            f32 gx, gy;
            minigame13_theme_glyph_place(s32(k), &gx, &gy);
            if (gx < x0 || gy < y0 || gx + minigame13_theme_glyph_side > x1 || gy + minigame13_theme_glyph_side > y1)
                fault = "theme character " + std::to_string(k) + " lies outside its frame (" + std::to_string(x0) + ", " +
                        std::to_string(y0) + ") .. (" + std::to_string(x1) + ", " + std::to_string(y1) + ")";
        }
        ++frames;
    }
};

// The first valid shot's trail, followed through the draws of its side's glint: the head of
// each frame of the flight (the first glint drawn), how many glints flew, whether the word's
// glyphs showed in the row before the trail landed, and where the row draws its first glyph
// once it has.
struct Flight {
    u32 glyph = 0;              // the flown word's first glyph model
    s32 side = -1, row = -1;
    s32 last_timer = -1;
    u32 glints = 0;
    bool glyph_before_landing = false;
    std::vector<std::array<f32, 3>> heads;
    std::array<f32, 3> rest{};
    bool rested = false;
};
Flight g_flight;
void follow_flight(u32 model) {
    const actor* c = g_minigame13.controller;
    if (!c || g_flight.rested) return;
    f32 at[3];
    matrix_get_position(at);
    const s32 row = g_minigame13.words_played / 2;
    if (c->state == 7 && g_minigame13.trail_timer < 61 && row < minigame13_history_rows) {
        const s32 side = g_minigame13.side;
        if (g_flight.side < 0) g_flight.side = side, g_flight.row = row, g_flight.glyph = u32(g_minigame13.history_glyphs[side][row][0]);
        if (side != g_flight.side || row != g_flight.row) return;
        if (model == g_flight.glyph) g_flight.glyph_before_landing = true;
        if (model != hud_model_extra_life[side]) return;
        ++g_flight.glints;
        if (g_flight.last_timer == g_minigame13.trail_timer) return;
        g_flight.last_timer = g_minigame13.trail_timer;
        g_flight.heads.push_back({ at[0], at[1], at[2] });
    } else if (g_flight.side >= 0 && model == g_flight.glyph && c->state >= 4 && c->state <= 6) {
        g_flight.rest = { at[0], at[1], at[2] };
        g_flight.rested = true;
    }
}
f32 distance(const std::array<f32, 3>& a, const std::array<f32, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(MinigameWordGamesRun, ThemeDuelAgainstTheComputerEndsWithTheMatch) {
    Runner r;
    to_hub_with_every_game(r);
    if (HasFatalFailure()) return;
    std::set<u32> hub_pictures;
    {
        picture_watch::Watch hub;
        r.run(30);
        hub_pictures = hub.all_drawn();
    }
    start_game(r, 13);
    if (HasFatalFailure()) return;
    picture_watch::Watch pictures;
    model_watch::Watch models;
    g_flight = {};
    models.on_draw = follow_flight;
    ASSERT_EQ(g_minigame13.computer, 1u);
    ASSERT_TRUE(take_life_box(r, [] { return g_minigame13.controller && g_minigame13.controller->state >= 2; }))
        << "nobody took the life box; first turn " << g_vs_first_turn.state;
    // Player 1 shoots a word of the theme on its first turns, so that the history holds words.
    BoardCheck board;
    for (u32 frames = r.frame() + 3000; r.frame() < frames && g_minigame13.words_played < 3;) {
        const actor* c = g_minigame13.controller;
        if (c && c->state == 5 && g_minigame13.side == 0) game_runner::type_next_word(r, not_of_the_theme);
        else r.run(1);
        board.look(r);
    }
    ASSERT_TRUE(r.run_until([&] { return board.look(r), g_minigame13.wins[0] + g_minigame13.wins[1] > 0; }, 6000))
        << "no round was decided; state " << (g_minigame13.controller ? g_minigame13.controller->state : -1) << " x "
        << g_minigame13.theme_scroll[0] << " theme " << (g_minigame13.theme_text ? g_minigame13.theme_text : "-") << " update "
        << (g_minigame13.controller && g_minigame13.controller->task.update == minigame13_main_step);
    // The match goes on until a side has more round wins than the win option.
    const s32 w = g_minigame13.win_option;
    ASSERT_TRUE(r.run_until([&] { return board.look(r), g_minigame13.wins[0] > w || g_minigame13.wins[1] > w; }, 20000))
        << "wins " << g_minigame13.wins[0] << ":" << g_minigame13.wins[1] << " of " << w;
    // The first page: per side the six award counters by grade, their total and the accuracy.
    ASSERT_TRUE(r.run_until([] { return g_minigame13.controller && g_minigame13.controller->task.update == minigame13_result_step &&
                                        g_minigame13.controller->state == 2; }, 900));
    r.run(1);
    EXPECT_EQ(capitals_drawn(r), "SABCDETOTALACCURACYSABCDETOTALACCURACY");
    ASSERT_TRUE(result_to_hub(r)) << "game 13 did not come back to the hub";
    expect_clean_trace(r);
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_EQ(models.faults(), "");
    EXPECT_TRUE(pictures.drawn(duel_picture_result_plate)) << "the outcome banner";
    EXPECT_EQ(board.fault, "");
    EXPECT_GT(board.frames, 0u) << "the board was never seen in a turn";
    EXPECT_GT(board.words, 0u) << "no word came into the history";
    // The shot word's trail of glints flew from its zombie onto its row: a head on each of the
    // flight's 60 drawn frames, far from the row at first and on it from the 54th on, where the
    // row shows the word only once the trail is in.
    ASSERT_TRUE(g_flight.rested) << "the flown word never showed in its row";
    ASSERT_EQ(g_flight.heads.size(), 60u);
    EXPECT_GT(g_flight.glints, g_flight.heads.size()) << "glints follow the head";
    EXPECT_FALSE(g_flight.glyph_before_landing) << "the word showed in its row before its trail landed";
    EXPECT_GT(distance(g_flight.heads.front(), g_flight.rest), 1.0f) << "the word started on its row";
    for (size_t i = 53; i < g_flight.heads.size(); ++i)
        EXPECT_LT(distance(g_flight.heads[i], g_flight.rest), 1e-4f) << "flight frame " << i + 1;
    // Beside what the hub shows, the game draws only pictures of the groups loaded for it: the
    // duels' and the word games' common ones while it plays, the result pages' after it (their
    // banners, heads and the ranking screens' letters), and those of the mini-game runner, the
    // players' banners and the permanent frames.
    const std::set<u32> own_groups = { book_picture_group, duel_picture_group, duel_result_picture_group, duel_heading_picture_group,
                                       picture_rank_group_number, minigame_picture_group, picture_banner_group_number,
                                       picture_group_system };
    for (u32 pic : pictures.all_drawn()) {
        u32 group = 0, entry = 0;
        if (hub_pictures.count(pic) || !picture_lookup_id(s32(pic), &group, &entry)) continue;
        EXPECT_TRUE(own_groups.count(group)) << "picture " << pic << " of group " << group;
    }
    EXPECT_FALSE(pictures.drawn(quiz_picture_mark_empty)) << "game 1's empty mark";
}

// On the last frame drawn, every shown window drew each character of its heading as a glyph
// whose texture is made (a glyph model that could not be built leaves its window blank).
struct HeadingCheck {
    std::string fault;
    u32 glyphs_seen = 0;
    void look(Runner& r) {
        const minigame7_window* w = g_minigame7_windows;
        const actor* c = g_minigame7.controller;
        // The windows are drawn while they fill and hold, not after the fatal lock.
        if (!w || !c || (c->state != 1 && c->state != 2) || !fault.empty()) return;
        std::multiset<u32> drawn;
        for (const auto& c : r.last_calls())
            if (c.first == "sprite_draw_slot" && !c.second.empty()) drawn.insert(u32(c.second[0]));
        for (u32 i = 0; i < minigame7_windows && fault.empty(); ++i) {
            if (w[i].state != minigame7_window_shown) continue;
            const word_entry* heading = word_get(2, w[i].heading);
            const std::string where = "window " + std::to_string(i) + " (heading " + std::to_string(w[i].heading) + ")";
            if (!heading || !heading->text) {
                fault = where + " has no heading word";
                return;
            }
            u32 j = 0;
            for (const u8* p = reinterpret_cast<const u8*>(heading->text); p[0] >= 0x81 && p[1]; p += 2, ++j) {
                const s32 id = j < minigame7_glyphs ? w[i].glyphs[j] : 0;
                const u32 index = u32(id - s32(text_glyph_model_first));
                if (id == 0) fault = where + ": character " + std::to_string(j) + " has no glyph model";
                else if (!drawn.count(index)) fault = where + ": glyph " + std::to_string(id) + " was not drawn";
                else if (!tex_get_handle(sprite_slot_entry_base + index)) fault = where + ": glyph " + std::to_string(id) + " has no texture";
                if (!fault.empty()) return;
                ++glyphs_seen;
            }
        }
    }
};

// Mini game 7 played by typing every word that shows: sooner or later a zombie of a binding
// window is locked, which ends the play; the ranked result and its name entry lead back.
TEST(MinigameWordGamesRun, HeadingWindowsEndOnTheFatalLockAndRankThePlay) {
    Runner r;
    to_hub_with_every_game(r);
    if (HasFatalFailure()) return;
    start_game(r, 7);
    if (HasFatalFailure()) return;
    picture_watch::Watch pictures;
    model_watch::Watch models;
    HeadingCheck headings;
    for (u32 frames = r.frame() + 12000; r.frame() < frames && !g_event_flags[minigame_flag_ended];) {
        game_runner::type_next_word(r);
        headings.look(r);
    }
    ASSERT_TRUE(g_event_flags[minigame_flag_ended]) << "the play did not end; words " << g_minigame7.words_handed;
    EXPECT_EQ(headings.fault, "");
    EXPECT_GT(headings.glyphs_seen, 0u) << "no shown window drew its heading";
    EXPECT_GT(g_minigame7.words_handed, 0);
    EXPECT_GE(g_minigame7.binding_count, 1);
    EXPECT_GE(g_minigame7.fatal_owner, 0) << "the play ends on the lock of a binding window's zombie";
    ASSERT_TRUE(r.run_until([] { return g_minigame7.controller && g_minigame7.controller->task.update == minigame7_result_step; }, 600));
    // Page 1, page 2 (with the name entry when ranked: Enter, Up to yes, Enter), then out.
    for (u32 n = 0; n < 80 && !in_hub(); ++n) {
        const u32 key = g_minigame7.result.name_state == 3 ? scan_up : game_runner::scan_enter;
        r.press(r.frame(), key);
        r.run_until(in_hub, 40);
    }
    ASSERT_TRUE(in_hub()) << "game 7 did not come back to the hub";
    expect_clean_trace(r);
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_EQ(models.faults(), "");
    EXPECT_TRUE(pictures.drawn(minigame7_picture_binding)) << "a binding window's frame";
}

} // namespace
