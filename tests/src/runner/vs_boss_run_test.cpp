// VS Boss played headless from the mode select over the pack the build wrote: the chapter
// select with chapter 0 reached, its fight in stage 0 typed to its end with the clock running,
// the result with a name typed and confirmed, and the way back to the VS Boss menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "actor_record.h"
#include "event_script.h"
#include "frontend_services.h"
#include "game_runner.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "model_bank.h"
#include "rank_layout.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "user_data.h"
#include "vs_boss_select.h"
#include "vs_presenter_content.h"
#include "vs_result.h"
#include "word_target.h"

namespace {

using game_runner::Runner;

bool menu_running() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == vs_boss_select_run) return true;
    return false;
}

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
    ASSERT_TRUE(r.start(21));
    ASSERT_TRUE(r.boot_to_mode_select());
    // Stage 0 was cleared once: chapter 0 is reached.
    const u32 flags = 0x40;
    const u16 chapters = 1;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    std::memcpy(g_user_data + user_data_chapter_word, &chapters, sizeof chapters);
    std::memset(g_user_data + rank_vsboss_lists_offset, 0, rank_vsboss_lists * rank_vsboss_list_rows * sizeof(rank_entry));
    g_mode_select_last_code = menu_code_vs_boss;
    scene_goto(scene_mode_select);
    r.run(2);
    ASSERT_EQ(menu_list_code_at(*menu_mode_task_work()->list, g_menu_mode_cursor), menu_code_vs_boss);

    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return menu_running(); }, 300)) << "no VS Boss menu";
    EXPECT_EQ(g_game_mode, 4u);
    EXPECT_EQ(g_stage, 0u);
    EXPECT_EQ(g_area, 16u);
    EXPECT_EQ(g_vs_menu.count, 5u) << "chapter 0's card five times";
    r.run(70);   // the input is held off while the menu settles
    ASSERT_TRUE(menu_running());
    // The host's parts, its card hand and the level marker are in.
    EXPECT_TRUE(model_slot_loaded(vs_presenter_model_of(2)));
    EXPECT_TRUE(model_slot_loaded(vs_presenter_card_hand));
    EXPECT_TRUE(model_slot_loaded(vs_marker_model));

    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return !menu_running(); }, 10));
    EXPECT_EQ(g_course, 0);
    EXPECT_EQ(g_scene, u32(scene_stage_play));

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

    // The result: the time in the first row, a name typed and confirmed.
    ASSERT_TRUE(r.run_until([] { return g_scene_state == 16; }, 600)) << "no result; state " << g_scene_state;
    EXPECT_EQ(g_vs_result.rank, 0u);
    EXPECT_EQ(g_vs_result.entry, 1u);
    r.run(70);
    const u32 typed = r.type("aoi", r.frame() + 1, 4);
    r.run(typed - r.frame() + 2);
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
}

} // namespace
