// VS Boss played headless from the mode select over the pack the build wrote: the chapter
// select with chapter 0 reached, its fight in stage 0 typed to its end with the clock running,
// the result with a name typed and confirmed, and the way back to the VS Boss menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "actor_record.h"
#include "enemy_a.h"
#include "event_script.h"
#include "frontend_services.h"
#include "game_runner.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "model_bank.h"
#include "picture_watch.h"
#include "rank_layout.h"
#include "rank_pictures.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "user_data.h"
#include "vs_boss_pictures.h"
#include "vs_boss_select.h"
#include "vs_presenter_content.h"
#include "vs_result.h"
#include "vs_boss_entry.h"
#include "word_target.h"

namespace {

using game_runner::Runner;

using vs_boss_entry::menu_actor;
using vs_boss_entry::menu_running;
using vs_boss_entry::to_vs_boss_entry;

// A word that shows and can be typed: its romaji, or "" when none is ready.
std::string typable_word() {
    if (!g_shot_allowed) return "";
    for (actor* a : g_target_table) {
        if (!a || (a->flags & actor_killed)) continue;
        word_target* t = target_of_actor(a);
        if (!t || t->prompt.text_length == 0) continue;
        return std::string(t->prompt.text, std::min<u32>(t->prompt.text_length, typing_text_capacity));
    }
    return "";
}

TEST(VsBossRun, TheMenuTheFightTheResultAndBackToTheMenu) {
    Runner r;
    to_vs_boss_entry(r);
    if (HasFatalFailure()) return;

    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return menu_running(); }, 300)) << "no VS Boss menu";
    EXPECT_EQ(g_game_mode, 4u);
    EXPECT_EQ(g_stage, 0u);
    EXPECT_EQ(g_area, 16u);
    EXPECT_EQ(g_vs_menu.count, 5u) << "chapter 0's card five times";
    r.run(70);   // the input is held off while the menu settles
    ASSERT_TRUE(menu_running());
    // The host's parts, its calm face and the level marker are in.
    EXPECT_TRUE(model_slot_loaded(vs_presenter_model_of(2)));
    EXPECT_TRUE(model_slot_loaded(vs_presenter_calm_face));
    EXPECT_TRUE(model_slot_loaded(vs_marker_model));

    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return !menu_running(); }, 10));
    EXPECT_EQ(g_course, 0);
    EXPECT_EQ(g_scene, u32(scene_stage_play));
    const picture_watch::Watch pictures;   // the intro, the fight's clock and the result

    // The fight: every word typed as soon as it shows, until the clock has stopped.
    ASSERT_TRUE(r.run_until([] { return g_boss_fight == 1; }, 600)) << "the fight never began\n" << r.trace_text().substr(r.trace_text().size() > 6000 ? r.trace_text().size() - 6000 : 0);
    u32 words = 0;
    while (g_boss_fight && words < 40) {
        std::string word;
        if (!r.run_until([&] { return !g_boss_fight || !(word = typable_word()).empty(); }, 900)) break;
        if (!g_boss_fight) break;
        const u32 done = r.type(word, r.frame() + 1, 4);
        r.run(done - r.frame() + 2);
        ++words;
    }
    ASSERT_EQ(g_boss_fight, 0u) << "the fight did not end; enemies " << s32(g_enemy_count) << ", words " << words;
    const s32 time = g_boss_time;
    EXPECT_GT(time, 0) << "the clock ran while the fight did";
    EXPECT_EQ(g_boss_levels[0], 1u) << "level 0 of chapter 0 cleared";

    // The result, once the boss has fallen and its death camera has given the view back: the
    // time in the first row, a name typed and confirmed.
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 16; }, 1500)) << "no result; state " << g_scene_state;
    EXPECT_EQ(g_vs_result.rank, 0u);
    EXPECT_EQ(g_vs_result.entry, 1u);
    r.run(70);
    const u32 typed = r.type("aoi", r.frame() + 1, 4);
    r.run(typed - r.frame() + 2);
    // The three kana typed show in the first row and under the prompt, in the ranking font.
    r.run(1);
    auto glyphs_at = [&](f32 x, f32 y) {
        u32 n = 0;
        for (const auto& [name, args] : r.last_calls())
            if (name == "sprite_draw_uv" && args[0] == f64(picture_rank_sheet) && args[1] >= x - 1 && args[1] < x + 96 &&
                args[2] > y - 10 && args[2] < y + 10)
                ++n;
        return n;
    };
    EXPECT_EQ(glyphs_at(vs_row_name_x, vs_row_y), 3u);
    EXPECT_EQ(glyphs_at(vs_typed_name_x, vs_typed_name_y), 3u);
    r.press(r.frame(), game_runner::scan_enter);   // the confirmation, on No
    r.run(3);
    r.press(r.frame(), 0xC8);   // Up: Yes
    r.run(3);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(3);
    const rank_entry* list = reinterpret_cast<const rank_entry*>(g_user_data + rank_vsboss_lists_offset);
    EXPECT_EQ(list[0].value, time);
    EXPECT_NE(list[0].name[0], 0) << "the name was stored";
    EXPECT_EQ(g_vs_result.entry, 0u);

    // Enter starts the fade; then the VS Boss menu again.
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return menu_running(); }, 600)) << "not back at the menu; state " << g_scene_state;
    EXPECT_EQ(g_area, 16u);
    EXPECT_EQ(g_vs_menu.count, 5u);
    // The intro covered the screen and the result showed the chapter's header, from loaded groups.
    EXPECT_EQ(pictures.faults(), "");
    for (u32 id = vs_picture_intro_first; id < vs_picture_intro_first + vs_picture_intro_tiles; ++id)
        EXPECT_TRUE(pictures.drawn(id)) << "intro tile " << id << " never drawn";
    EXPECT_TRUE(pictures.drawn(vs_result_headers[0])) << "the result's column header was never drawn";
    // Everything the menu, the fight and the result ask for is in the pack, and loads.
    for (const char* fault : { "is missing", "cannot be read", "has no entry", "refused" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

// The host stands in the screen's lower left, beside the cards, wherever the stage's camera is:
// its bones are drawn in the camera's own space, and the renderer gets those matrices.
TEST(VsBossRun, TheHostStandsBesideTheCards) {
    Runner r;
    to_vs_boss_entry(r);
    if (HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return menu_running(); }, 300)) << "no VS Boss menu";
    r.run(3);
    const actor* host = menu_actor();
    ASSERT_NE(host, nullptr);
    const f32 scale = 640.0f;   // 240 / tan of the half view angle
    struct Bone {
        const char* name;
        s16 bone;
    };
    for (const Bone b : { Bone{ "head", 2 }, Bone{ "body", 1 }, Bone{ "right shoulder", 3 } }) {
        const f32* m = host->parts[b.bone].bone_matrix;
        ASSERT_LT(m[14], -1.0f) << b.name << " in front of the camera";
        const f32 x = 320.0f + scale * m[12] / -m[14], y = 240.0f - scale * m[13] / -m[14];
        EXPECT_GT(x, 0.0f) << b.name;
        EXPECT_LT(x, 216.0f) << b.name << ": left of the chosen card";
        EXPECT_GT(y, 130.0f) << b.name << ": not above the cards";
        EXPECT_LT(y, 480.0f) << b.name << ": on the screen";
        char line[96];
        std::snprintf(line, sizeof line, "load_matrix(%g,%g,%g)", double(m[12]), double(m[13]), double(m[14]));
        const std::vector<std::string>& draws = r.last_draws();
        EXPECT_NE(std::find(draws.begin(), draws.end(), line), draws.end()) << b.name << " drawn with " << line;
    }
}

// Stage 1's two boss chapters: each confirmed alone starts its fight in stage 1 (chapter 1 the
// marsh's second encounter in area 41, chapter 2 the lake's first in area 39) with the boss's
// intro and the clock; the enemy comes in the encounter's way and, once its fight has started,
// the clock runs.
TEST(VsBossRun, StageOnesChaptersStartTheirEncounters) {
    struct Case { u16 chapter; u32 area; u8 initial_state; };
    for (const Case c : { Case{ 1, 41, 1 }, Case{ 2, 39, 0 } }) {
        SCOPED_TRACE(c.chapter);
        Runner r;
        to_vs_boss_entry(r, u16(1u << c.chapter));
        if (HasFatalFailure()) return;
        r.press(r.frame(), game_runner::scan_enter);
        ASSERT_TRUE(r.run_until([] { return menu_running(); }, 300)) << "no VS Boss menu";
        r.run(70);
        r.press(r.frame(), game_runner::scan_enter);
        ASSERT_TRUE(r.run_until([] { return !menu_running(); }, 10));
        EXPECT_EQ(g_course, s8(c.chapter));
        EXPECT_EQ(g_stage, 1u);
        EXPECT_EQ(g_area, c.area);
        actor* enemy = nullptr;
        ASSERT_TRUE(r.run_until([&] {
            for (task_header* t = task_get_root()->first_pre; t; t = t->next)
                if (t->alive && t->update == enemy_a_update) enemy = reinterpret_cast<actor*>(t);
            return enemy != nullptr;
        }, 600)) << "no enemy came";
        r.run(2);
        const enemy_a_block* b = enemy_a_block_of(enemy);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->phase, c.initial_state == 1 ? 3 : 0) << "the encounter's first phase";
        ASSERT_TRUE(r.run_until([] { return g_boss_fight == 1; }, 1500)) << "the fight never began";
        r.run(120);
        EXPECT_GT(g_boss_time, 60) << "the clock runs while the fight does";
        EXPECT_TRUE(r.lines_with("has no script").empty());
        EXPECT_TRUE(r.lines_with("event script halted").empty());
    }
}

} // namespace
