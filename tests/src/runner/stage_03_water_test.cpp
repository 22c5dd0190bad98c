// Stage 3's flooded crossing played headless over the pack the build wrote: the water's list
// and its two sources, the plank row floating on the moving surface with zombies wading out
// onto it and a rat on the bank; the zombies typed down, the row breaks from its far end one
// plank every ten frames, the nearest plank stays, and the stage goes on to its last fight.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "../../../tools/content/stage_scripts/stage_03_water.h"
#include "actor_record.h"
#include "ambient_critter.h"
#include "floating_planks.h"
#include "game_runner.h"
#include "game_state.h"
#include "model_bank.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wave_list.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
using game_runner::type_next_word;
using wqcontent::stage03water::kBreakFlag;
using wqcontent::stage03water::kBreakStep;
using wqcontent::stage03water::kPlankCount;
using wqcontent::stage03water::kWaterArea;
using wqcontent::stage03water::kWaterBase;

constexpr u32 kStage = 3;

std::map<s32, actor*> planks() {
    std::map<s32, actor*> out;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == float_plank_run) out[float_plank_block_of(t)->index] = reinterpret_cast<actor*>(t);
    return out;
}
u32 critters() {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next) n += t->update == ambient_critter_run;
    return n;
}

TEST(Stage3Water, ThePlanksFloatTheZombiesAreTypedDownAndTheRowBreaksInAChain) {
    Runner r;
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(kStage, s32(kWaterArea)));
    ASSERT_TRUE(r.run_until([] { return planks().size() == u32(kPlankCount); }, 900)) << "the row never floated";
    ASSERT_NE(g_wave_list, nullptr);
    EXPECT_EQ(g_wave_list->started, 2) << "the wave and the ripple";
    EXPECT_EQ(critters(), 1u);
    EXPECT_EQ(model_slot_loaded(water_plank_model), 1u);
    EXPECT_EQ(model_slot_loaded(u32(ambient_critter_first_frame)), 1u);

    // Afloat: each plank rides the surface 2.5 above it, and the surface moves.
    f32 lowest = 1e9f, highest = -1e9f;
    for (u32 n = 0; n < 60; ++n) {
        r.run(1);
        for (const auto& [k, a] : planks()) {
            const f32 y = a->pos[1];
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            EXPECT_NEAR(y, kWaterBase + float_plank_lift, 2.0f) << k;
        }
    }
    EXPECT_GT(highest - lowest, 0.2f) << "the planks bob on the waves";

    const u32 cap = r.frame() + 6000;
    while (g_area == kWaterArea && !g_event_flags[kBreakFlag] && r.frame() < cap) type_next_word(r);
    ASSERT_EQ(g_event_flags[kBreakFlag], 1) << "the zombies were never typed down";
    std::map<s32, u32> broke;
    const u32 raised = r.frame();
    r.run_until([&] {
        const auto now = planks();
        for (s32 k = 0; k < kPlankCount; ++k)
            if (!now.count(k) && !broke.count(k)) broke[k] = r.frame() - raised;
        return g_area != kWaterArea;
    }, 600);
    ASSERT_EQ(broke.size(), u32(kPlankCount - 1)) << "all but the steady plank broke";
    // The far plank breaks in the frame the flag goes up (which the watch may see only after
    // it), then one every step toward the eye.
    EXPECT_LT(broke[kPlankCount - 1], broke[kPlankCount - 2]);
    for (s32 k = 1; k + 2 < kPlankCount; ++k) EXPECT_EQ(broke[k] - broke[k + 1], u32(kBreakStep)) << k;
    EXPECT_EQ(g_area, kWaterArea + 1) << "on to the last fight";
    for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

} // namespace
