// Word panels and the HUD, headless over the pack the build wrote: stage 0 and stage 1 played
// word by word with the words left to come near, and a VS Boss fight with its clock, each frame's
// panels checked as the layout draws them against every HUD element that shows in that frame
// (lives, credit panels, combo counters, the clock), all from the game's own layout functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game_runner.h"
#include "hud_layout.h"
#include "menu_mode_lists.h"
#include "name_entry.h"
#include "menu_mode_select.h"
#include "panel_layout.h"
#include "pause_screen.h"
#include "player_records.h"
#include "render_queue.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "game_state.h"
#include "user_data.h"
#include "vs_boss_select.h"
#include "vs_result.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

struct panel_check {
    u32 panels = 0;                 // panels drawn
    u32 near_hud = 0;               // of them, within 24 pixels of an element: the layout had work
    std::set<u8> elements;          // HUD elements seen beside a panel
    std::vector<std::string> faults;
};
panel_check g_check;

screen_rect grown(const screen_rect& r, f32 by) { return { r.left - by, r.top - by, r.right + by, r.bottom + by }; }

void observe(const word_target&, const screen_rect& panel) {
    ++g_check.panels;
    hud_rect_list hud;
    hud_rects_collect(&hud);
    bool near = false;
    for (u32 i = 0; i < hud.count; ++i) {
        const hud_rect& h = hud.rects[i];
        g_check.elements.insert(h.element);
        near = near || screen_rects_meet(grown(panel, 24), h.rect);
        if (!screen_rects_meet(panel, h.rect) || g_check.faults.size() >= 10) continue;
        char line[200];
        std::snprintf(line, sizeof line, "frame %u: panel %.0f,%.0f-%.0f,%.0f meets element %u of player %u at %.0f,%.0f-%.0f,%.0f",
                      g_frame_count, panel.left, panel.top, panel.right, panel.bottom, h.element, h.player, h.rect.left,
                      h.rect.top, h.rect.right, h.rect.bottom);
        g_check.faults.push_back(line);
    }
    if (near) ++g_check.near_hud;
}

struct Observed {
    Observed() {
        g_check = panel_check{};
        panel_layout_set_observer(observe);
    }
    ~Observed() { panel_layout_set_observer(nullptr); }
};

std::string faults() {
    std::string s;
    for (const std::string& f : g_check.faults) s += f + "\n";
    return s;
}

// Types words as they show, each after `wait` frames on screen so that its enemy comes near and
// its panel low, for `words` words or `frames` frames.
void play_words(Runner& r, u32 words, u32 frames, u32 wait) {
    const u32 end = r.frame() + frames;
    for (u32 n = 0; n < words && r.frame() < end && g_players[0].lives > 0;) {
        if (game_runner::typable_word().empty()) {
            r.run(1);
            continue;
        }
        r.run(wait);
        game_runner::type_next_word(r);
        ++n;
    }
}

TEST(HudPanelsRun, StageZeroWordsStayClearOfTheLivesTheCreditPanelAndTheCombo) {
    Runner r;
    Observed observed;
    ASSERT_TRUE(r.start(11));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    play_words(r, 11, 6000, 90);
    EXPECT_TRUE(g_check.faults.empty()) << faults();
    EXPECT_GT(g_check.panels, 500u);
    EXPECT_GT(g_check.near_hud, 0u) << "no panel came near the HUD";
    for (u8 e : { hud_element_lives, hud_element_credit, hud_element_combo })
        EXPECT_TRUE(g_check.elements.count(e)) << "element " << u32(e) << " never showed beside a panel";
}

TEST(HudPanelsRun, StageOneWordsStayClearOfTheHud) {
    Runner r;
    Observed observed;
    ASSERT_TRUE(r.start(5));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(1));
    play_words(r, 10, 5000, 90);
    EXPECT_TRUE(g_check.faults.empty()) << faults();
    EXPECT_GT(g_check.panels, 300u);
    EXPECT_TRUE(g_check.elements.count(hud_element_lives));
}

// The rectangle of the pause panel in one paused frame: the union of the vertices of the draws at
// the panel's sprite depth; false when none is drawn.
bool paused_panel_rect(game_runner::Runner& r, screen_rect* out) {
    render_recorder::g.primitives.clear();
    render_recorder::g.keep_primitives = true;
    r.run(1);
    render_recorder::g.keep_primitives = false;
    const std::vector<std::vector<u8>> draws = std::move(render_recorder::g.primitives);
    const f32 z = render_sprite_z(pause_panel_depth);
    bool found = false;
    for (const std::vector<u8>& d : draws) {
        for (size_t at = 0; at + sizeof(render_screen_vertex) <= d.size(); at += sizeof(render_screen_vertex)) {
            render_screen_vertex v;
            std::memcpy(&v, d.data() + at, sizeof v);
            if (std::fabs(v.z - z) > 1e-6f) break;
            const screen_rect p = { v.x, v.y, v.x, v.y };
            *out = found ? screen_rect_union(*out, p) : p;
            found = true;
        }
    }
    return found;
}

// The pause shows the frame it stopped on again; its panel lies clear of every word panel of that
// frame. The run pauses again and again while words come near, so that panels stand where the
// pause panel lies by default (the middle of the pausing player's half).
TEST(HudPanelsRun, ThePausePanelLeavesEveryWordPanelOfTheStoppedFrameInSight) {
    Runner r;
    ASSERT_TRUE(r.start(11));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    // The word panels of the last frame the layout drew.
    static std::vector<screen_rect> shown;
    static u32 shown_frame = 0;
    shown.clear();
    struct Observer {
        Observer() {
            panel_layout_set_observer([](const word_target&, const screen_rect& rect) {
                if (g_frame_count != shown_frame) shown.clear();
                shown_frame = g_frame_count;
                shown.push_back(rect);
            });
        }
        ~Observer() { panel_layout_set_observer(nullptr); }
    } observer;
    const screen_rect home = screen_rect_centred(160, 240, 256, 128);
    u32 pauses = 0, home_covered = 0;
    for (u32 n = 0; n < 14 && g_players[0].lives > 0 && r.frame() < 9000;) {
        if (game_runner::typable_word().empty()) {
            r.run(1);
            continue;
        }
        for (u32 k = 0; k < 4 && g_players[0].lives > 0; ++k) {
            shown.clear();
            r.run(15);
            if (!game_is_stage_playing() || shown.empty() || shown_frame != g_frame_count) continue;
            const std::vector<screen_rect> stopped = shown;
            r.press(r.frame(), game_runner::scan_pause);
            r.run(1);
            ASSERT_EQ(g_paused, 1u) << "frame " << r.frame() << ": no pause";
            screen_rect panel{};
            ASSERT_TRUE(paused_panel_rect(r, &panel)) << "frame " << r.frame() << ": no pause panel";
            ++pauses;
            bool covered = false;
            for (const screen_rect& w : stopped) {
                covered = covered || screen_rects_meet(home, w);
                EXPECT_FALSE(screen_rects_meet(panel, w))
                    << "frame " << r.frame() << ": the pause panel " << panel.left << "," << panel.top << "-" << panel.right << ","
                    << panel.bottom << " covers a word panel at " << w.left << "," << w.top << "-" << w.right << "," << w.bottom;
            }
            home_covered += covered;
            r.press(r.frame(), game_runner::scan_pause);
            r.run(1);
            ASSERT_EQ(g_paused, 0u) << "frame " << r.frame() << ": the pause did not end";
        }
        game_runner::type_next_word(r);
        ++n;
    }
    EXPECT_GT(pauses, 20u);
    EXPECT_GT(home_covered, 0u) << "no word panel ever stood where the pause panel lies by default";
}

actor* vs_menu_actor() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == vs_boss_select_run) return reinterpret_cast<actor*>(t);
    return nullptr;
}

TEST(HudPanelsRun, VsBossWordsStayClearOfTheClock) {
    Runner r;
    Observed observed;
    ASSERT_TRUE(r.start(21));
    ASSERT_TRUE(r.boot_to_mode_select());
    const u32 flags = 0x40;
    const u16 chapters = 1;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    std::memcpy(g_user_data + user_data_chapter_word, &chapters, sizeof chapters);
    for (s32 k = 0; k < 5; ++k) vs_rank_insert(0, 90000 + 600 * k);   // slower times: the run ranks first
    g_mode_select_last_code = menu_code_vs_boss;
    scene_goto(scene_mode_select);
    r.run(2);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return vs_menu_actor() != nullptr; }, 300)) << "no VS Boss menu";
    r.run(70);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_boss_fight == 1; }, 900)) << "the fight never began";
    play_words(r, 40, 5000, 60);
    EXPECT_TRUE(g_check.faults.empty()) << faults();
    EXPECT_GT(g_check.panels, 200u);
    EXPECT_TRUE(g_check.elements.count(hud_element_clock)) << "the clock never showed beside a panel";
    ASSERT_EQ(g_boss_fight, 0u) << "the fight did not end";

    // The result: a name typed, then Enter asks whether to keep it. In the frame that asks, the
    // question's dialog (its sprites at the name entry's own depths) is drawn after every
    // sprite of the best-times table (at depth 0.2), with the depth test off, so that the
    // table's nearer digits cannot cut it.
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 16; }, 900)) << "no result; state " << g_scene_state;
    ASSERT_LT(g_vs_result.rank, vs_result_rows);
    r.run(70);
    r.run(r.type("aoi", r.frame() + 1, 4) - r.frame() + 2);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(3);
    ASSERT_EQ(g_vs_result.entry, 3u) << "no question";
    render_recorder::g.primitives.clear();
    render_recorder::g.keep_primitives = true;
    r.run(1);
    render_recorder::g.keep_primitives = false;
    const std::vector<std::vector<u8>> draws = std::move(render_recorder::g.primitives);
    const std::vector<std::string>& calls = r.last_draws();
    const f32 table_z = render_sprite_z(0.2f);
    auto in_dialog = [](f32 z) {
        for (f32 d : { name_entry_dim_depth, name_entry_panel_depth, name_entry_label_depth, name_entry_text_depth })
            if (std::fabs(z - render_sprite_z(d)) < 1e-6f) return true;
        return false;
    };
    s32 last_table = -1, first_dialog = -1;
    u32 dialog_draws = 0, tested_dialog_draws = 0;
    u32 depth_test = 1, draw_index = 0;
    std::set<std::pair<f32, f32>> time_rows;   // top and bottom of each row's time digits
    for (const std::string& c : calls) {
        if (c.rfind("cap(6,", 0) == 0) depth_test = c == "cap(6,0)" ? 0 : 1;   // the depth test's capability
        if (c.rfind("draw(", 0) != 0) continue;
        const u32 i = draw_index++;
        if (i >= draws.size() || draws[i].size() < sizeof(render_screen_vertex)) continue;
        render_screen_vertex v;
        std::memcpy(&v, draws[i].data(), sizeof v);
        if (std::fabs(v.z - table_z) < 1e-4f && v.x >= vs_row_rank_x - 1) {
            last_table = s32(i);
            // A time digit's quad: its top and bottom edges (the first and the third vertex).
            if (v.x >= vs_row_time_x - 1 && draws[i].size() >= 3 * sizeof(render_screen_vertex)) {
                render_screen_vertex low;
                std::memcpy(&low, draws[i].data() + 2 * sizeof low, sizeof low);
                time_rows.insert({ std::min(v.y, low.y), std::max(v.y, low.y) });
            }
        }
        if (in_dialog(v.z)) {
            if (first_dialog < 0) first_dialog = s32(i);
            ++dialog_draws;
            tested_dialog_draws += depth_test;
        }
    }
    ASSERT_EQ(draw_index, draws.size());
    ASSERT_GE(last_table, 0) << "no table drawn";
    ASSERT_GT(dialog_draws, 3u) << "no question drawn";
    EXPECT_GT(first_dialog, last_table) << "the question is drawn under the best-times table";
    EXPECT_EQ(tested_dialog_draws, 0u) << "of " << dialog_draws << " question draws";
    // The table's rows keep apart: no row's digits reach into the next row's.
    ASSERT_GE(time_rows.size(), 6u) << "the run's time and the five before it";
    for (auto a = time_rows.begin(), b = std::next(a); b != time_rows.end(); ++a, ++b)
        EXPECT_LE(a->second, b->first) << "a row of digits " << a->first << ".." << a->second << " over the next, from "
                                       << b->first;
}

} // namespace
