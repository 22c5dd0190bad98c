// The figures of items 14 and 15 (stage mode flags 0x40 and 0x80) read back from their packs
// through the game's loaders: what the bank loads in place of the players' groups 196 and 197 has
// its entries and loads whole, the scene humans of characters 57 and 58 draw on the figures they
// become with their worn bodies, and the players' avatars, which keep their own kinds, still draw.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "../../../tools/content/item_figure_pack.h"
#include "../../../tools/content/player_figure_pack.h"
#include "../../../tools/content/title_pack.h"
#include "../../../tools/content/versus_figure_pack.h"
#include "../../../tools/content/vs_boss_model_pack.h"
#include "actor_record.h"
#include "actor_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "item_figure_content.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "model_channels.h"
#include "motion_bank.h"
#include "player_avatar.h"
#include "player_records.h"
#include "scene_human.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "../framework/model_folder_fixture.h"
#include "src/task_heap_environment.h"
#include "../framework/model_lookups.h"

namespace {

using model_lookups::tree_models;
using model_lookups::group_defined;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);
std::set<u32> g_drawn;

constexpr u32 kFlags[] = { 0x40, 0x80 };

class ItemFigurePack : public wqtest::ModelFolder {
protected:
    void SetUp() override {
        ModelFolder::SetUp();
        std::vector<wqfix::HabItemInput> pol = wqcontent::versusFigurePackItems();
        pol.push_back(wqcontent::vsHostPackItem());
        pol.push_back(wqcontent::titleZombiePackItem());
        for (wqfix::HabItemInput& item : wqcontent::itemFigurePackItems()) pol.push_back(std::move(item));
        addArchive("POL.HAB", pol);
        addArchive("MOT.HAB", { wqcontent::playerMotionSetItem() });
        hab_open_archives();
        model_bank_start();
        identity_camera();
        saved_mode_ = g_game_mode, saved_flags_ = g_stage_mode_flags, saved_stage_ = g_stage;
        g_game_mode = 1, g_stage = 2;
    }
    void TearDown() override {
        for (actor*& a : g_avatar_table) {
            if (a) task_free_block(a->model.channels), task_free_block(a);
            a = nullptr;
        }
        for (player_record& r : g_players) r.avatar = nullptr;
        g_current_actor = nullptr;
        g_game_mode = saved_mode_, g_stage_mode_flags = saved_flags_, g_stage = saved_stage_;
        ModelFolder::TearDown();
    }
    // Draws the model and gives the ids drawn while loaded.
    static std::set<u32> draw(actor& a) {
        g_drawn.clear();
        model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
            if (model_slot_loaded(id)) g_drawn.insert(id);
        });
        g_current_actor = &a;
        matrix_identity();
        model_update_draw(a.model, a.pos, a.parts);
        model_bank_set_draw_watch_for_test(nullptr);
        return g_drawn;
    }
    u32 saved_mode_ = 0, saved_flags_ = 0, saved_stage_ = 0;
};

// Whatever the bank queues for groups 196 and 197 under each flag, groups and models, has its
// entry in the tables and is loaded once the queue has run.
TEST_F(ItemFigurePack, TheGroupsAndModelsTheFlagsSwapInLoadWhole) {
    for (u32 flag : kFlags) {
        SCOPED_TRACE(flag);
        g_stage_mode_flags = flag;
        res_request_model_group(196);
        res_request_model_group(197);
        std::vector<res_job> queued;
        for (u32 i = 0; const res_job* job = res_queue_job(i); ++i) queued.push_back(*job);
        ASSERT_GE(queued.size(), 4u);
        res_wait_all();
        for (const res_job& job : queued) {
            if (job.type == res_job_model_group_load) {
                EXPECT_NE(job.argument, 197u) << "the flag swaps 197";
                EXPECT_TRUE(group_defined(job.argument)) << "group " << job.argument;
                EXPECT_EQ(model_group_state(job.argument), 4u) << "group " << job.argument;
            } else {
                EXPECT_NE(model_group_of(job.argument), model_group_none) << "model " << job.argument;
                EXPECT_TRUE(model_slot_loaded(job.argument)) << "model " << job.argument;
            }
        }
        res_queue_reset();
        model_bank_shutdown();
        model_bank_start();
    }
}

// A scene human of character 57 or 58 becomes another kind under each flag and wears that
// flag's body on bone 1: every part it draws is loaded, the worn body among them.
TEST_F(ItemFigurePack, ThePlayersCharactersDrawAsTheFiguresTheyBecome) {
    for (u32 flag : kFlags) {
        g_stage_mode_flags = flag;
        res_request_model_group(196);
        res_request_model_group(197);
        res_request_motion_set(player_figure_motion_set);
        res_wait_all();
        for (s32 character : { 57, 58 }) {
            SCOPED_TRACE(testing::Message() << flag << " character " << character);
            u32 substituted = 0;
            const s16 kind = human_pick_model(character, &substituted);
            ASSERT_EQ(substituted, 1u);
            ASSERT_NE(g_bone_tree_table[kind], nullptr);
            actor a{};
            a.model.model_type = kind;
            a.model.motion_id = player_motion_stand;
            g_current_actor = &a;
            model_init(a.model, a.pos, a.parts);
            model_apply_mode_variant(a.model);
            ASSERT_NE(a.model.bones, nullptr);
            std::set<u32> expected;
            tree_models(g_bone_tree_table[kind], expected, 0);
            for (const bone_tree_node* n = g_bone_tree_table[kind]; n; n = n->child_count ? n->children[0] : nullptr)
                if (n->bone_id == 1) expected.erase(n->model_id);
            expected.insert(a.model.bones[1].part_model);
            EXPECT_EQ(draw(a), expected) << "every part loaded and drawn";
            EXPECT_NE(motion_get_frame(kind, player_motion_stand, 0), nullptr) << "the players' motions fit";
            task_free_block(a.model.channels);
        }
        res_queue_reset();
        model_bank_shutdown();
        model_bank_start();
    }
}

// The avatars keep kinds 57 and 58 under either flag: their own parts load and all of them draw.
TEST_F(ItemFigurePack, TheAvatarsKeepTheirOwnFiguresUnderEitherFlag) {
    for (u32 flag : kFlags) {
        g_stage_mode_flags = flag;
        player_avatars_create();
        for (u32 p = 0; p < 2; ++p) {
            SCOPED_TRACE(testing::Message() << flag << " player " << p);
            actor* a = g_avatar_table[p];
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->model.model_type, s16(57 + p));
            std::set<u32> expected;
            tree_models(g_bone_tree_table[a->model.model_type], expected, 0);
            EXPECT_EQ(draw(*a), expected) << "every part loaded and drawn";
        }
        for (actor*& a : g_avatar_table) {
            if (a) task_free_block(a->model.channels), task_free_block(a);
            a = nullptr;
        }
        res_queue_reset();
        model_bank_shutdown();
        model_bank_start();
    }
}

} // namespace
