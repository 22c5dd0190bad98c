// Items 14 and 15 taken in play over the pack the build wrote: under either stage mode flag the
// stage finds an entry for every group and model it asks for, the players' avatars keep their
// own figures loaded (the next stage's set-up clears the flag: word_target_test).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "actor_record.h"
#include "actor_services.h"
#include "game_runner.h"
#include "game_state.h"
#include "model_bank.h"
#include "player_avatar.h"
#include "player_records.h"
#include "stage_services.h"
#include "../framework/model_lookups.h"

namespace {

using model_lookups::tree_models;

using game_runner::Runner;

TEST(ItemFigures, AStageStartedUnderEitherFlagFindsEveryFigure) {
    for (u32 flag : { 0x40u, 0x80u }) {
        SCOPED_TRACE(flag);
        Runner r;
        ASSERT_TRUE(r.start(47));
        ASSERT_TRUE(r.boot_to_mode_select());
        ASSERT_TRUE(r.enter_story_play());
        g_stage_mode_flags |= flag;   // the item, taken in play
        r.run(60);
        ASSERT_TRUE(g_stage_mode_flags & flag) << "the flag holds through its stage";
        for (const char* bad : { "has no entry", "has no group" })
            EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
        for (const actor* a : g_avatar_table) {
            ASSERT_NE(a, nullptr);
            std::set<u32> models;
            tree_models(g_bone_tree_table[a->model.model_type], models, 0);
            for (u32 m : models) EXPECT_TRUE(model_slot_loaded(m)) << "kind " << a->model.model_type << " model " << m;
        }
        g_stage_mode_flags &= ~flag;
    }
}

} // namespace
