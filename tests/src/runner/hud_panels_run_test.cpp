// Word panels and the HUD, headless over the pack the build wrote: stage 0 and stage 1 played
// word by word with the words left to come near, and a VS Boss fight with its clock, each frame's
// panels checked as the layout draws them against every HUD element that shows in that frame
// (lives, credit panels, combo counters, the clock), all from the game's own layout functions;
// the words drawn over the frame's figures and effects; crowds of panels (stage 4's ride, stage
// 6's flock) kept apart where they are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "boss45_trio_typing.h"
#include "game_runner.h"
#include "hud_layout.h"
#include "matrix_transforms.h"
#include "menu_mode_lists.h"
#include "model_bank.h"
#include "name_entry.h"
#include "menu_mode_select.h"
#include "panel_frame.h"
#include "panel_layout.h"
#include "pause_screen.h"
#include "player_avatar.h"
#include "player_records.h"
#include "render_queue.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "story_area_start.h"
#include "task_tree.h"
#include "game_state.h"
#include "user_data.h"
#include "vs_boss_entry.h"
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
    u32 panel_frame = 0;            // the last frame that drew a panel
};
panel_check g_check;

screen_rect grown(const screen_rect& r, f32 by) { return { r.left - by, r.top - by, r.right + by, r.bottom + by }; }

void observe(const word_target&, const screen_rect& panel) {
    ++g_check.panels;
    g_check.panel_frame = g_frame_count;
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

// In a frame that shows word panels and a shot's flash, the flash (a model at the eye's depth 1,
// drawn with the frame) comes before the depth clear of the top pass and the panels after it, so
// that nothing nearer the eye covers a word.
struct flash_order {
    u32 frames = 0;   // frames looked at
    std::vector<std::string> faults;
};
s64 check_flash_under_words(flash_order& o) {
    if (o.frames >= 25 || g_check.panel_frame != g_frame_count || !player_muzzle_flash_on(0)) return 0;
    ++o.frames;
    const std::vector<std::string>& lines = render_recorder::g.calls.lines();
    s64 flash = -1, clear = -1, draws_after = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("load_matrix(", 0) == 0 && l.size() > 4 && l.compare(l.size() - 4, 4, ",-1)") == 0) flash = s64(i);
        if (l == "clear(2)") clear = s64(i), draws_after = 0;
        if (l.rfind("draw(", 0) == 0 && clear >= 0) ++draws_after;
    }
    if ((flash < 0 || clear < flash || draws_after == 0) && o.faults.size() < 5)
        o.faults.push_back("frame " + std::to_string(g_frame_count) + ": flash at call " + std::to_string(flash) +
                           ", depth clear at " + std::to_string(clear) + ", " + std::to_string(draws_after) + " draws after it");
    return 1;
}

TEST(HudPanelsRun, StageZeroWordsStayClearOfTheLivesTheCreditPanelAndTheCombo) {
    Runner r;
    Observed observed;
    ASSERT_TRUE(r.start(11));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    flash_order order;
    r.watch("flash under words", [&order] { return check_flash_under_words(order); });
    play_words(r, 11, 6000, 90);
    EXPECT_GT(order.frames, 10u) << "frames with a flash beside words";
    for (const std::string& f : order.faults) ADD_FAILURE() << f;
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

// Panels in crowds, where the layout has work: each frame's panels keep apart, and each is drawn
// where the layout placed it (its frame's top middle at the middle of its rectangle: a panel is
// drawn farther than the panels before it, which moves it on the screen).
struct crowd_check {
    u32 frame = 0;
    std::vector<screen_rect> rects;   // this frame's, in drawing order
    u32 tops_seen = 0;                // of this frame's frames, the top middles drawn
    u32 crowded_frames = 0;           // frames with three panels or more
    u32 last_crowded = 0;
    std::vector<std::string> faults;
};
crowd_check g_crowd;

void crowd_fault(const std::string& f) {
    if (g_crowd.faults.size() < 10) g_crowd.faults.push_back("frame " + std::to_string(g_frame_count) + ": " + f);
}

void observe_crowd(const word_target&, const screen_rect& r) {
    if (g_crowd.frame != g_frame_count) g_crowd = { g_frame_count, {}, 0, g_crowd.crowded_frames, g_crowd.last_crowded, g_crowd.faults };
    for (const screen_rect& o : g_crowd.rects)
        if (screen_rects_meet(o, r))
            crowd_fault("a panel at " + std::to_string(s32(r.left)) + "," + std::to_string(s32(r.top)) + " meets one at " +
                        std::to_string(s32(o.left)) + "," + std::to_string(s32(o.top)));
    g_crowd.rects.push_back(r);
    if (g_crowd.rects.size() >= 3 && g_crowd.last_crowded != g_frame_count) {
        ++g_crowd.crowded_frames;
        g_crowd.last_crowded = g_frame_count;
    }
}

void watch_frame_tops(const char*, u32 model, f32) {
    if (model != panel_frame_models[0][1] || g_crowd.frame != g_frame_count) return;
    if (g_crowd.tops_seen >= g_crowd.rects.size()) return;   // a grade's ghost of a finished word
    const screen_rect& r = g_crowd.rects[g_crowd.tops_seen++];
    const f32* m = matrix_top();
    if (m[14] >= 0) return;
    const f32 x = 320 - g_focal_scale * m[12] / m[14];
    if (std::fabs(x - (r.left + r.right) / 2) > 1.0f)
        crowd_fault("a frame drawn at x " + std::to_string(s32(x)) + ", its panel's middle at " +
                    std::to_string(s32((r.left + r.right) / 2)));
}

struct crowd_case {
    const char* what;
    u32 stage;
    u32 area;
    u32 seed;
};

TEST(HudPanelsRun, CrowdedPanelsKeepApartWhereTheyAreDrawn) {
    const crowd_case cases[] = {
        { "stage 4's ride", 4, 3, 47 },
        { "stage 6's flock", 6, 1, 66 },
    };
    for (const crowd_case& c : cases) {
        Runner r;
        g_crowd = crowd_check{};
        panel_layout_set_observer(observe_crowd);
        // Stage 6 is not on the ring: the story's first question leads there.
        if (c.stage == 6) {
            ASSERT_TRUE(game_runner::start_story_at_area(r, c.seed, c.stage, c.area)) << c.what;
        } else {
            ASSERT_TRUE(r.start(c.seed) && r.boot_to_mode_select() && r.enter_story_at_stage(c.stage, s32(c.area))) << c.what;
        }
        model_bank_set_draw_watch_for_test(watch_frame_tops);
        play_words(r, 25, 5000, 60);
        model_bank_set_draw_watch_for_test(nullptr);
        panel_layout_set_observer(nullptr);
        EXPECT_GT(g_crowd.crowded_frames, 20u) << c.what << ": frames with three panels or more";
        for (const std::string& f : g_crowd.faults) ADD_FAILURE() << c.what << ": " << f;
    }
}

// The HUD's own items keep apart too: the caption banner that a fight slides in at the foot of the
// screen (the trio's real word) stays clear of the lives rows, whose default height lifts them to
// the banner's, and of the combo counters; the trio's words stay clear of all of them.
TEST(HudPanelsRun, TheTriosBannerKeepsClearOfTheLivesAndTheCombo) {
    Runner r;
    Observed observed;
    vs_boss_entry::to_vs_boss_entry(r, 1u << 3);
    if (HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return vs_boss_entry::menu_running(); }, 300)) << "no VS Boss menu";
    r.run(70);   // the input is held off while the menu settles
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_boss45.phase == boss45_phase_fight; }, 2500)) << "the fight never started";
    u32 banner_frames = 0;
    std::vector<std::string> meets;
    for (u32 f = 0; f < 3000 && g_boss45.phase == boss45_phase_fight && g_players[0].lives > 0; ++f) {
        boss45_typing::type_real_word_step(r);
        hud_rect_list hud;
        hud_rects_collect(&hud);
        for (u32 i = 0; i < hud.count; ++i) {
            if (hud.rects[i].element != hud_element_overlay) continue;
            ++banner_frames;
            for (u32 j = 0; j < hud.count; ++j) {
                const hud_rect& h = hud.rects[j];
                if (h.element == hud_element_overlay || !screen_rects_meet(hud.rects[i].rect, h.rect) || meets.size() >= 5) continue;
                const screen_rect& b = hud.rects[i].rect;
                char line[160];
                std::snprintf(line, sizeof line, "frame %u: the banner %.0f,%.0f-%.0f,%.0f meets element %u at %.0f,%.0f-%.0f,%.0f",
                              g_frame_count, b.left, b.top, b.right, b.bottom, h.element, h.rect.left, h.rect.top,
                              h.rect.right, h.rect.bottom);
                meets.push_back(line);
            }
        }
    }
    EXPECT_GT(banner_frames, 200u) << "frames with the banner";
    for (const std::string& f : meets) ADD_FAILURE() << f;
    EXPECT_TRUE(g_check.faults.empty()) << faults();
    EXPECT_GT(g_check.panels, 300u);
}

} // namespace

