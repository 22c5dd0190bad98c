// Story stage 1's boss played headless over the pack the build wrote: the run resumes at the
// lake arena (area 35), where special enemy A drops onto the bank: it is made once, counted once,
// stands in its arena on the bank with its models and motions loaded, and marks its VS Boss
// chapter reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../../tools/content/lake_arena_content.h"
#include "actor_record.h"
#include "enemy_a.h"
#include "enemy_a_content.h"
#include "event_script.h"
#include "game_runner.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_select.h"
#include "stage_services.h"
#include "task_tree.h"

namespace {

using game_runner::Runner;

constexpr u32 kBossArea = 35;
constexpr u32 kScanRight = 0xCD;

actor* the_enemy() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == enemy_a_update) return reinterpret_cast<actor*>(t);
    return nullptr;
}

u32 enemies_made() {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == enemy_a_update) ++n;
    return n;
}

// Stage 1 chosen on the select after its opening, the run resuming at the lake arena.
void enter_boss_area(Runner& r, u32 seed) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_stage());
    ASSERT_TRUE(r.run_until([] { return Runner::question_waits(); }, 600));
    g_stage_states[1] = select_stage_open;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return Runner::ring_waits(); }, 600));
    for (int turns = 0; turns < 4 && g_stage != 1; ++turns) {
        r.press(r.frame(), kScanRight);
        r.run(1);
        r.run_until([] { return Runner::ring_waits(); }, 120);
    }
    ASSERT_EQ(g_stage, 1u);
    g_next_stage = 1;
    g_next_area = kBossArea;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_stage == 1 && g_area == kBossArea; }, 1200)) << "area " << g_area;
    r.watch("enemies", [] { return s64(s32(g_enemy_count)); });
    r.watch("enemies b", [] { return s64(s32(g_enemy_count_b)); });
}

TEST(Stage1Boss, TheEnemyDropsOntoTheBankCountedOnceAndKeepsTheBossRecord) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_boss_area(r, 31));
    ASSERT_TRUE(r.run_until([] { return the_enemy() != nullptr; }, 600)) << "no enemy came\n"
                                                                          << r.lines_with("enemy A").size();
    r.run(30);
    actor* a = the_enemy();
    ASSERT_NE(a, nullptr) << "the enemy stays";
    EXPECT_EQ(enemies_made(), 1u);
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

} // namespace
