// The player meets their own clone: story stage 0 typed headless to its tally leaves today's
// clone file in the run's save folder with the stage's figures, and the clone mode's list on
// its screen shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_record.h"
#include "clone_list.h"
#include "clone_typist.h"
#include "game_runner.h"
#include "game_state.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "player_clone.h"
#include "save_files.h"
#include "stage_services.h"
#include "typing_records.h"
#include "typist_roster.h"
#include "versus_controller.h"
#include "versus_screen.h"
#include "word_typing.h"
#include "zombie.h"

namespace {

using game_runner::Runner;

const save_date kToday = { 2026, 3, 14, 10, 0, 0 };

bool not_a_zombie(const actor* a) { return a->task.update != zombie_update; }

// The clone screen's controller runs (the typist model's actor with a work block).
bool clone_screen_up(task_header* list) {
    for (task_header* t = list; t; t = t->next) {
        if (!t->alive) continue;
        const actor* a = reinterpret_cast<const actor*>(t);
        if (t->update && a->model.model_type == vs_model_kind && a->class_block) return true;
        if (clone_screen_up(t->first_pre) || clone_screen_up(t->first_child)) return true;
    }
    return false;
}

TEST(CloneRecordingRun, AStoryStageTypedToItsTallyLeavesTodaysCloneAndTheCloneListShowsIt) {
    save_files_set_date_for_test(&kToday);
    Runner r;
    ASSERT_TRUE(r.start(11));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    ASSERT_EQ(g_game_mode, 0u);
    ASSERT_EQ(g_stage, 0u);

    // The zombies' words typed as they show, one key every five frames; once the gate's wave is
    // won the players' autoplay finishes what is left, and Enter steps through the tally.
    const u32 cap = r.frame() + 6000;
    while (r.frame() < cap && (r.frame() % 30 != 0 || r.lines_with("wave: won").empty()))
        game_runner::type_next_word(r, not_a_zombie);
    ASSERT_FALSE(r.lines_with("wave: won").empty()) << "the gate's wave was not won; area " << g_area;
    for (u32 f = r.frame() + 60; f < r.frame() + 3000; f += 60) r.press(f, game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_stage_end == 1; }, 3000)) << "stage 0 never cleared; area " << g_area;

    // Today's file, number 0 in an empty folder, holds the stage: this run's first stage, so
    // its figures are the run's totals.
    // The tally's results are committed as the cleared state runs.
    ASSERT_TRUE(r.run_until([] { return g_players[0].stage_results[0].result == 1; }, 600)) << "no stage result";
    char name[clone_name_length + 1];
    ASSERT_EQ(clone_find_by_date(kToday.year, kToday.month, kToday.day, name, sizeof name), 1u) << "no clone of today";
    EXPECT_STREQ(name, "000_2026_03_14.BIN");
    player_clone_header h{};
    std::vector<u8> payload(clone_payload_size);
    ASSERT_EQ(clone_load_by_number(0, &h, payload.data()), 1u);
    EXPECT_EQ(h.sample_count, 1u);
    const player_record& p = g_players[0];
    const clone_stats_row totals = clone_stats_row_of(payload.data(), 0, 0);
    EXPECT_EQ(totals.frames, p.typing_time);
    EXPECT_EQ(totals.keys, p.typed_count);
    EXPECT_EQ(totals.attempts, p.run_keys);
    EXPECT_EQ(totals.hits, p.run_correct_keys);
    EXPECT_EQ(totals.reaction_frames, p.word_frames);
    EXPECT_EQ(totals.reactions, p.words_timed);
    EXPECT_GT(totals.keys, 20u);
    EXPECT_GT(totals.reactions, 0u);
    const clone_stats_row stage0 = clone_stats_row_of(payload.data(), 0, clone_stage_row(0));
    EXPECT_EQ(stage0.frames, totals.frames) << "stage 0's own row";

    // The clone types as the run did: a key every five frames is 720 keys a minute.
    ASSERT_EQ(clone_load_current(), 1u);
    u16 stats[18] = {};
    clone_get_typing_stats(stats);
    EXPECT_GE(stats[0], 600);
    EXPECT_LE(stats[0], 720);
    EXPECT_EQ(stats[2], 10000) << "every key right";
    std::printf("clone of the run: %u keys a minute, %u.%02u %%, reaction %u frames\n", stats[0], stats[2] / 100,
                stats[2] % 100, stats[4]);

    // The clone mode's screen lists it.
    g_mode_select_last_code = menu_code_kids;
    scene_goto(scene_mode_select);
    r.run(2);
    ASSERT_EQ(menu_list_code_at(*menu_mode_task_work()->list, g_menu_mode_cursor), menu_code_kids);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return clone_screen_up(task_get_root()->first_pre) && g_area == u32(vs_area_clone); }, 300))
        << "no clone screen; stage " << g_stage << " area " << g_area;
    EXPECT_EQ(g_game_mode, 12u);
    r.run(20);   // the screen's set-up builds the list
    ASSERT_EQ(g_clone_list_count, 1);
    const clone_list_entry& e = g_clone_list[0];
    EXPECT_EQ(e.valid, 1u);
    EXPECT_EQ(e.record_number, 0u);
    EXPECT_EQ(e.date_key, 20260314u);
    EXPECT_EQ(clone_stats_row_of(e.statistics, 0, 0).keys, totals.keys);
    // And the ten typists' roster brings it as slot 9, at the run's speed.
    typist_roster_build(0);
    EXPECT_EQ(g_typist_params[9][typist_speed_low], stats[0]);
    r.stop();
    save_files_set_date_for_test(nullptr);
}

} // namespace
