// Story stage 1's boss played headless over the pack the build wrote: the run resumes at the
// lake arena (area 35), where special enemy A drops onto the bank: it is made once, counted once,
// stands in its arena on the bank with its models and motions loaded, and marks its VS Boss
// chapter reached. Typing its word whenever the shutter over its heart is open fells it: it
// shows itself (flag 9), fights (flag 10), is defeated (flag 17) and sinks into the water, the
// counts come back to none once each, the view turns to the water, the body is taken away and
// the stage goes on to the second encounter. Left alone, it strikes until the last life is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../../tools/content/lake_arena_content.h"
#include "../../../tools/content/stage_scripts/stage_01_boss_paths.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "enemy_a.h"
#include "enemy_a_content.h"
#include "event_script.h"
#include "enemy_a_run.h"
#include "game_runner.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_select.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"
#include "word_typing.h"
#include "task_tree.h"

namespace {

using game_runner::Runner;
using game_runner::the_enemy_a;
using wqcontent::kLakeEndPath;

constexpr u32 kBossArea = 35;

// Stage 1 chosen on the select after its opening, the run resuming at the lake arena.
void enter_boss_area(Runner& r, u32 seed) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(1, kBossArea)) << "area " << g_area;
    r.watch("enemies", [] { return s64(s32(g_enemy_count)); });
    r.watch("enemies b", [] { return s64(s32(g_enemy_count_b)); });
}

TEST(Stage1Boss, TheEnemyDropsOntoTheBankCountedOnceAndKeepsTheBossRecord) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_boss_area(r, 31));
    ASSERT_TRUE(r.run_until([] { return the_enemy_a() != nullptr; }, 600)) << "no enemy came\n"
                                                                          << r.lines_with("enemy A").size();
    r.run(30);
    actor* a = the_enemy_a();
    ASSERT_NE(a, nullptr) << "the enemy stays";
    EXPECT_EQ(game_runner::enemies_a_made(), 1u);
    EXPECT_EQ(a->model.model_type, enemy_a_model_type);
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_enemy_count_b, 1u);
    EXPECT_NEAR(a->pos[0], wqcontent::kLakeX, 1.0f);
    EXPECT_NEAR(a->pos[1], wqcontent::kLakeGround, 3.0f) << "on the bank";
    EXPECT_GT(a->pos[2], wqcontent::kLakeBackZ) << "inside the arena";
    EXPECT_LT(a->pos[2], wqcontent::kLakeFrontZ);
    EXPECT_TRUE(stage_chapter_reached(2)) << "area 35 keeps the second chapter's boss record";
    for (u32 id : enemy_a_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    EXPECT_EQ(motion_set_state(enemy_a_motion_set), u32(motion_set_loaded));
    EXPECT_TRUE(r.lines_with("event script halted").empty());
    EXPECT_TRUE(r.lines_with("enemy A:").empty()) << r.lines_with("enemy A:").front();
}

TEST(Stage1Boss, TypedWhileTheShutterIsOpenItFallsSinksAndTheStageGoesOnToTheMarsh) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_boss_area(r, 37));
    game_runner::enemy_a_panel_watch panel;
    r.watch("panel", [&] {
        panel.update();
        return s64(panel.silent_changes);
    });
    s32 lowest = 0;
    u32 drops = 0;
    s32 last_count = -1;
    u32 defeat_frame = 0, sink_frame = 0;
    r.watch("lowest", [&] {
        if (g_event_flags[17] && !defeat_frame) defeat_frame = r.frame();
        const enemy_a_block* b = the_enemy_a() ? enemy_a_block_of(the_enemy_a()) : nullptr;
        if (b && (b->mode & enemy_a_legs_off) && !sink_frame) sink_frame = r.frame();
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
        if (last_count > 0 && s32(g_enemy_count) < last_count) ++drops;
        last_count = s32(g_enemy_count);
        return s64(lowest);
    });
    ASSERT_TRUE(r.run_until([] { return g_event_flags[9] != 0; }, 1200)) << "it never showed itself";
    ASSERT_TRUE(r.run_until([] { return g_event_flags[10] != 0; }, 1200)) << "the fight never started";
    u32 words = 0;
    const u32 cap = r.frame() + 20000;
    while (!g_event_flags[17] && r.frame() < cap && g_players[0].lives > 0) words += game_runner::type_enemy_a_word(r);
    ASSERT_TRUE(g_event_flags[17]) << "not defeated after " << words << " words; lives " << g_players[0].lives;
    EXPECT_GE(words, 8u) << "eight words of 30 hit points";
    EXPECT_EQ(panel.silent_changes, 0u) << "its panel changed word with no word finished";
    // Stragglers come along the bank while the body sinks: the beaten enemy has left the second
    // count, which holds them alone; typed down, they leave the counts too.
    r.run(2);
    const u32 stragglers = g_enemy_count_b;
    EXPECT_GT(stragglers, 0u) << "no stragglers after the defeat";
    const u32 until = r.frame() + 1200;
    while (g_enemy_count != 0 && r.frame() < until)
        if (!game_runner::type_straggler_word(r)) r.run(1);
    ASSERT_EQ(g_enemy_count, 0u) << "it never left the count";
    // It backs off the bank and its chest goes under the water's surface soon after the defeat
    // (a body that never meets water would be let go only after ten seconds).
    ASSERT_NE(sink_frame, 0u) << "it never sank";
    EXPECT_LT(sink_frame - defeat_frame, 300u);
    ASSERT_TRUE(r.run_until([] { return the_enemy_a() == nullptr; }, 600)) << "the body was never taken away";
    EXPECT_EQ(drops, 1u + stragglers) << "the enemy and each straggler left the count once";
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_camera_path_id, kLakeEndPath);
    ASSERT_TRUE(r.run_until([] { return g_area == 37; }, 600)) << "the stage did not go on to the marsh";
    EXPECT_EQ(g_stage_end, 0u) << "no tally yet";
    EXPECT_EQ(lowest, 0) << "no count below none";
    EXPECT_TRUE(r.lines_with("event script halted").empty());
}

// Its word says whether it takes keys: closed (the shutter over its heart shut or opening) the
// panel shows dimmed and a key at it is a miss as at any word; open, the same key locks the
// word and begins it.
TEST(Stage1Boss, AKeyAtItsClosedWordIsAMissAndItsOpenWordTakesTheKey) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_boss_area(r, 37));
    game_runner::enemy_a_panel_watch panel;
    r.watch("panel", [&] {
        panel.update();
        return s64(panel.view);
    });
    ASSERT_TRUE(r.run_until([] { return g_event_flags[10] != 0; }, 1200)) << "the fight never started";
    using game_runner::panel_view;
    ASSERT_TRUE(r.run_until([&] { return panel.view == panel_view::closed; }, 3000)) << "its word never showed closed";
    ASSERT_EQ(g_target_player_lock[0], -1);
    const game_runner::key_outcome at_closed = game_runner::press_at_enemy_a_word(r, panel.word);
    EXPECT_TRUE(at_closed.missed) << "a key at the closed word " << panel.word << " left no trace";
    EXPECT_FALSE(at_closed.taken);

    ASSERT_TRUE(r.run_until([&] { return panel.view == panel_view::open; }, 3000)) << "its word never opened";
    ASSERT_EQ(g_target_player_lock[0], -1);
    const game_runner::key_outcome at_open = game_runner::press_at_enemy_a_word(r, panel.word);
    EXPECT_TRUE(at_open.taken) << "the open word " << panel.word << " took no key";
    EXPECT_FALSE(at_open.missed);
}

TEST(Stage1Boss, LeftAloneItStrikesUntilTheLastLifeIsGone) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_boss_area(r, 41));
    r.watch("lives", [] { return s64(g_players[0].lives); });
    const s16 lives = g_players[0].lives;
    ASSERT_GT(lives, 0);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[10] != 0; }, 1500)) << "the fight never started";
    ASSERT_TRUE(r.run_until([] { return g_players[0].lives == 0; }, 20000)) << "lives left " << g_players[0].lives;
    EXPECT_FALSE(g_event_flags[17]) << "it was never defeated";
    EXPECT_NE(the_enemy_a(), nullptr);
}

} // namespace
