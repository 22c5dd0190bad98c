// The post-game show: its phases with their cues and panel draws, the hold that the players'
// keys end, the best-players name entry of a lone story player, and where the show leads.
#include "typing_play_fixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "../../../tools/content/layout_content.h"

#include "frontend_services.h"
#include "game_update.h"
#include "layout_file.h"
#include "name_entry.h"
#include "post_game_show.h"
#include "rank_evaluation.h"
#include "menu_pictures.h"
#include "rank_pictures.h"
#include "typing_score.h"
#include "user_data.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

constexpr u32 show_cues[] = { post_game_cue_first, post_game_cue_other, post_game_cue_last, post_game_cue_leave };

struct CueAt {
    u32 frame;
    u32 cue;
    bool operator==(const CueAt& o) const { return frame == o.frame && cue == o.cue; }
};
std::ostream& operator<<(std::ostream& os, const CueAt& c) { return os << "{" << c.frame << ", 0x" << std::hex << c.cue << std::dec << "}"; }

// A run for each player given, ended at game over.
struct Show : Play {
    u32 frame = 0;
    std::vector<CueAt> cues;
    u32 saves = 0;

    explicit Show(u32 players, u32 stage6 = 0) {
        scene_request_reset();
        g_ending_bonus = 0;
        for (u32 p = 0; p < 2; ++p) {
            if (!(players >> p & 1)) continue;
            player_record& r = g_players[p];
            r.active = 1;
            r.state = 7;
            r.stage_results[0] = { 1, 0, 2000, 50.0f };
            r.stage_results[6].result = u8(stage6);
        }
        g_pad_pressed = 0;
        g_calls.clear();
        rank_post_game_evaluate();
        take();
    }
    ~Show() {
        g_pad_pressed = 0;
        scene_request_reset();
    }
    void take() {
        for (const call& c : g_calls) {
            if (c.name == "sound_play_cue")
                for (u32 cue : show_cues)
                    if (c.args[0] == cue) cues.push_back({ frame, cue });
            if (c.name == "save_user_data_if_enabled") ++saves;
        }
        g_calls.clear();
        ++frame;
    }
    void step(u32 pad = 0) {
        g_pad_pressed = pad;
        rank_post_game_show();
        g_pad_pressed = 0;
        take();
    }
    // Frames until the show leaves state 12 or asks for a scene.
    void run_to_end(u32 limit = 3000) {
        while (frame < limit && g_scene_state == 12 && g_scene_request < 0 && g_post_game_show.phase < 4) step();
    }
};

// The best-players list with every row at the given score.
void fill_best_players(s32 score) {
    for (u32 row = 0; row < rank_players_rows; ++row) {
        player_evaluation e{};
        e.score = score;
        std::memcpy(g_user_data + rank_players_offset + row * sizeof e, &e, sizeof e);
    }
}
player_evaluation best_player_row(u32 row) {
    player_evaluation e{};
    std::memcpy(&e, g_user_data + rank_players_offset + row * sizeof e, sizeof e);
    return e;
}

TEST(PostGameShow, PhasesCuesAndTheLeaveByPlayersAndStageSix) {
    struct Case {
        u32 players, stage6;
        std::vector<CueAt> cues;
    };
    // 61 frames of each transition, 600 of each hold; the transition into phase 3 leaves at once.
    const std::vector<CueAt> one = { { 0, 0x36A9 }, { 661, 0x236A9 }, { 721, 0x336A9 } };
    const std::vector<CueAt> two = { { 0, 0x36A9 }, { 661, 0x136A9 }, { 1322, 0x236A9 }, { 1382, 0x336A9 } };
    const Case cases[] = { { 1, 0, one }, { 2, 0, one }, { 3, 0, two }, { 3, 1, one } };
    for (const Case& c : cases) {
        Show show(c.players, c.stage6);
        fill_best_players(0x7FFFFFFF);   // no name entry
        EXPECT_EQ(g_scene_state, 12u);
        show.run_to_end();
        EXPECT_EQ(show.cues, c.cues) << "players " << c.players << " stage 6 " << c.stage6;
        EXPECT_EQ(g_post_game_show.phase, 4u);
        EXPECT_EQ(g_scene_request, s32(scene_game_over)) << "not the ending: the game is over";
        EXPECT_EQ(g_post_game_stage6, c.stage6);
        EXPECT_EQ(g_post_game_players, c.players);
        EXPECT_EQ(show.saves, 0u) << "nothing entered, nothing saved";
    }
}

// The x of every panel part drawn since the last take (the parts are cells of the ranking sheet).
std::vector<f64> panel_parts_x() {
    std::vector<f64> x;
    for (const call& c : g_calls)
        if (c.name == "sprite_draw_uv" && c.args[0] == f64(picture_rank_sheet)) x.push_back(c.args[1]);
    return x;
}

TEST(PostGameShow, PanelsOpenAsPagesAndTheStepGrowsInTransitionsAfterTheFirst) {
    const std::vector<u8> layouts = wqcontent::layoutFile();
    ASSERT_EQ(layout_tables_load_from(layouts.data(), u32(layouts.size())), 1u);
    {
        Show show(1);
        fill_best_players(0x7FFFFFFF);
        // Counter 30 of the first transition: the book is half open, the panel not shown yet.
        for (u32 i = 0; i < 29; ++i) show.step();
        g_calls.clear();
        rank_post_game_show();
        EXPECT_EQ(g_post_game_show.step, 0u);
        EXPECT_EQ(g_post_game_show.phase, 0u);
        EXPECT_TRUE(panel_parts_x().empty()) << "panel time 30 / 60: still opening";
        show.take();
        while (g_post_game_show.phase == 0) show.step();
        EXPECT_EQ(g_post_game_show.hold, 600u);
        g_calls.clear();
        rank_post_game_show();
        EXPECT_FALSE(panel_parts_x().empty()) << "open: the player's panel shows";
        show.take();
        show.step(0x8);   // the hold ends
        for (u32 i = 0; i < 29; ++i) show.step();
        EXPECT_EQ(g_post_game_show.step, 0u);
        show.step();
        EXPECT_EQ(g_post_game_show.step, 2u) << "at counter 30 of phase 2";
    }
    // Two players: both panels, side by side.
    Show pair(3);
    while (g_post_game_show.phase == 0) pair.step();
    g_calls.clear();
    rank_post_game_show();
    const std::vector<f64> x = panel_parts_x();
    ASSERT_FALSE(x.empty());
    const auto [left, right] = std::minmax_element(x.begin(), x.end());
    EXPECT_LT(*left, 320.0);
    EXPECT_GT(*right, 320.0);
    layout_tables_forget();
}

// The background panel stands behind the result page for as long as the page is held, and
// while a name is typed over it: nearer, it would hide every figure of the page. The figures
// are drawn with their labels.
TEST(PostGameShow, TheBackgroundPanelLiesBehindTheResultPage) {
    const std::vector<u8> layouts = wqcontent::layoutFile();
    ASSERT_EQ(layout_tables_load_from(layouts.data(), u32(layouts.size())), 1u);
    const auto check_frame = [](const char* when) {
        f64 nearest_panel = 1e9, farthest_figure = -1e9;
        u32 panels = 0, figures = 0, labels = 0;
        for (const call& c : g_calls) {
            if (c.name == "sprite_draw_params" && c.args[0] == f64(picture_rank_panel_labels)) ++labels;
            if (c.name != "sprite_draw_uv") continue;
            if (c.args[0] == f64(picture_menu_panel)) nearest_panel = std::min(nearest_panel, c.args[3]), ++panels;
            if (c.args[0] == f64(picture_rank_sheet)) farthest_figure = std::max(farthest_figure, c.args[3]), ++figures;
        }
        EXPECT_GT(panels, 0u) << when;
        EXPECT_GT(figures, 0u) << when;
        EXPECT_GT(nearest_panel, farthest_figure) << when;
        EXPECT_EQ(labels, 1u) << when << ": the figures keep their labels";
    };
    Show show(1);
    g_player_evaluations[0].score = 500;
    fill_best_players(100);
    while (g_post_game_show.phase == 0) show.step();
    for (u32 i = 0; i < 3; ++i) {   // the hold's first frames, then one late in it
        g_calls.clear();
        rank_post_game_show();
        check_frame("held");
        show.take();
    }
    while (g_post_game_show.hold > 1) show.step();
    g_calls.clear();
    rank_post_game_show();   // the hold ends: the name entry opens
    show.take();
    ASSERT_EQ(g_post_game_show.entry_state, post_game_entry_typing);
    g_calls.clear();
    rank_post_game_show();
    check_frame("typing a name");
    show.take();
    layout_tables_forget();
}

TEST(PostGameShow, TheHoldEndsOnlyOnEitherPlayersEscapeTwoOrEnter) {
    struct Case {
        u32 pad;
        bool ends;
    };
    const Case cases[] = { { 0x2, true }, { 0x4, true }, { 0x8, true }, { 0x20000, true }, { 0x80000, true },
                           { 0x10, false }, { 0x1, false }, { 0x100000, false } };
    for (const Case& c : cases) {
        Show show(1);
        fill_best_players(0x7FFFFFFF);
        while (g_post_game_show.phase == 0) show.step();
        show.step();
        show.step(c.pad);
        EXPECT_EQ(g_post_game_show.hold == 0, c.ends) << std::hex << c.pad;
        EXPECT_EQ(g_post_game_show.entry_state, post_game_entry_none) << "no entry without a place in the list";
        show.step();
        EXPECT_EQ(g_post_game_show.counter, c.ends ? 1u : 0u) << "the next transition started";
    }
}

TEST(PostGameShow, TheNameEntryOpensOnlyForALoneStoryPlayerWhoseScoreEnters) {
    struct Case {
        u32 game_mode, players, stage6;
        s32 list_above;   // the list's scores against the evaluation's
        bool opens;
    };
    const Case cases[] = {
        { 0, 1, 0, -1, true },  { 0, 2, 0, -1, true },   // either player alone
        { 0, 1, 0, 0, false },                            // equal scores rank below: a full list of them keeps it out
        { 1, 1, 0, -1, false }, { 7, 1, 0, -1, false },   // other modes
        { 0, 3, 0, -1, false },                           // two players
        { 0, 1, 1, -1, false },                           // stage 6
    };
    for (const Case& c : cases) {
        g_game_mode = c.game_mode;
        Show show(c.players, c.stage6);
        g_game_mode = c.game_mode;   // the fixture's reset ran before
        fill_best_players(g_player_evaluations[c.players == 2 ? 1 : 0].score + c.list_above);
        // On to the hold of phase 2, ending any hold before it.
        while (!(g_post_game_show.phase == 2 && g_post_game_show.hold > 0) && show.frame < 2000)
            show.step(g_post_game_show.hold > 0 ? 0x8 : 0);
        ASSERT_EQ(g_post_game_show.phase, 2u);
        show.step(0x8);
        EXPECT_EQ(g_post_game_show.entry_state == post_game_entry_typing, c.opens)
            << "mode " << c.game_mode << " players " << c.players << " stage 6 " << c.stage6;
        if (c.opens) {
            EXPECT_EQ(g_name_entry_variant, 11u);
            EXPECT_EQ(g_post_game_show.entry_row, 0);
        }
        if (g_post_game_show.entry_state == post_game_entry_typing) text_cancel_name_entry();
        g_game_mode = 0;
    }
}

TEST(PostGameShow, AnEnteredNameGoesIntoTheListAndIsSavedWhenTheShowEnds) {
    Show show(1);
    fill_best_players(100);
    g_player_evaluations[0].score = 500;
    while (g_post_game_show.phase != 2 || g_post_game_show.hold == 0) show.step();
    show.step(0x8);
    ASSERT_EQ(g_post_game_show.entry_state, post_game_entry_typing);

    // The show waits while the name is typed: no transition, no cue.
    for (u32 i = 0; i < 700; ++i) show.step();
    EXPECT_EQ(g_post_game_show.entry_state, post_game_entry_typing);
    EXPECT_EQ(show.cues.size(), 1u);
    press(0, { key_of('K') });
    show.step();
    press(0, { key_of('A') });
    show.step();
    press(0, { key_code_enter });
    show.step();
    release_keys();
    EXPECT_EQ(g_post_game_show.entry_state, 2);
    const player_evaluation e = best_player_row(0);
    EXPECT_EQ(e.score, 500);
    EXPECT_STREQ(e.name, "\x82\xa9") << "the name typed";
    EXPECT_EQ(best_player_row(1).score, 100) << "the old first row moved down";

    // Three more frames settle the entry, the next makes it -1; then the last transition.
    for (s32 want : { 3, 4, 5, post_game_entry_done }) {
        show.step();
        EXPECT_EQ(g_post_game_show.entry_state, want);
    }
    g_calls.clear();
    show.run_to_end();
    EXPECT_EQ(g_post_game_show.phase, 4u);
    ASSERT_GE(show.cues.size(), 3u);
    EXPECT_EQ(show.cues.back().cue, post_game_cue_leave);
    EXPECT_EQ(show.saves, 1u);
    EXPECT_EQ(g_post_game_show.entry_state, post_game_entry_none) << "cleared by the save";
}

TEST(PostGameShow, TheScoreNameEntryFollowsOnlyAfterTheEndingWhenATotalRanks) {
    struct Case {
        u32 stage;
        bool ranks;
        u32 two_player_stage;
        u8 rankings_off;
        bool entry;
    };
    const Case cases[] = {
        { 13, true, 0, 0, true },
        { 12, true, 0, 0, false },
        { 13, false, 0, 0, false },
        { 13, true, 1, 0, false },
        { 13, true, 0, 1, false },
    };
    for (const Case& c : cases) {
        Show show(1);
        g_stage = c.stage;
        g_two_player_stage = c.two_player_stage;
        g_user_data[offsetof(user_data, setting_4)] = c.rankings_off;
        if (c.ranks) score_add(0, 950, 0);
        g_player_evaluations[0].score = 1;   // out of the best-players list
        fill_best_players(1000);
        show.run_to_end();
        EXPECT_EQ(g_scene_state, c.entry ? 13u : 12u) << "stage " << c.stage << " ranks " << c.ranks;
        EXPECT_EQ(g_scene_request, c.entry ? -1 : s32(scene_game_over));
        g_two_player_stage = 0;
    }
}

} // namespace
