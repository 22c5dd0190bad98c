// The players' own figures as the data pack holds them, read back through the game's loaders:
// every model group and motion set the avatars and the stage starts ask for has its entry, the
// avatars come up on their figures' parts playing their first motion, and every motion the
// avatar code plays holds the frames it reads.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "../../../tools/content/player_figure_pack.h"
#include "../../../tools/content/versus_figure_pack.h"
#include "../../../tools/content/vs_boss_model_pack.h"
#include "actor_record.h"
#include "actor_services.h"
#include "attract_scenes.h"
#include "framework_services.h"
#include "game_state.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "player_avatar.h"
#include "player_figure_content.h"
#include "player_records.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "../framework/model_folder_fixture.h"
#include "../framework/render_recorder.h"
#include "src/task_heap_environment.h"
#include "../framework/model_lookups.h"

namespace {

using model_lookups::tree_models;
using model_lookups::group_defined;
using model_lookups::set_defined;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);
std::set<u32> g_drawn;

s16 table_frames(u16 motion, u16* set) {
    for (const motion_def& d : motion_defs)
        if (d.motion == motion) {
            *set = d.set;
            return d.frame_count;
        }
    return -1;
}

// The motions the avatar code plays and the least frame count each needs: the frames the hooks
// read (the torch reaches the hand at 55, the card shows from 41) and two more, so that a hold
// at the second-to-last frame falls after them; the rest at least a second.
struct MotionNeed {
    u16 id;
    s16 least;
};
constexpr MotionNeed kMotions[] = {
    { player_motion_stand, 60 },    { player_motion_game_over, 60 }, { player_motion_walk, 30 },
    { player_motion_walk_second, 30 }, { player_motion_turn, 30 },   { player_motion_turn_second, 30 },
    { player_motion_ready, 2 },     { player_motion_pick_up, player_pick_up_hand_frame + 2 },
    { player_motion_raise, player_raise_card_frame + 2 },
};

// The kinds that stand in a player's place: the two players' own and the computer's typists.
constexpr s16 kAvatarKinds[] = { 57, 58, 86, 52, 59, 60, 63 };

TEST(PlayerFigureContent, EveryGroupAndSetTheStartsAskForHasAnEntry) {
    EXPECT_TRUE(group_defined(player_props_group)) << "stage 0's start";
    EXPECT_TRUE(group_defined(attract_model_group)) << "the attract scene";
    for (s16 kind : kAvatarKinds) {
        SCOPED_TRACE(kind);
        ASSERT_NE(g_bone_tree_table[kind], nullptr);
        std::set<u32> models;
        tree_models(g_bone_tree_table[kind], models, 0);
        ASSERT_FALSE(models.empty());
        for (u32 m : models) EXPECT_TRUE(group_defined(model_group_of(m))) << "model " << m;
        EXPECT_EQ(wqcontent::motionTableBones(u16(kind)), 16u) << "the motions' bone count";
    }
    EXPECT_TRUE(set_defined(player_figure_motion_set));
    for (const MotionNeed& m : kMotions) {
        u16 set = 0;
        EXPECT_GE(table_frames(m.id, &set), m.least) << m.id;
        EXPECT_EQ(set, player_figure_motion_set) << m.id;
    }
}

class PlayerFigurePack : public wqtest::ModelFolder {
protected:
    void SetUp() override {
        ModelFolder::SetUp();
        std::vector<wqfix::HabItemInput> pol = wqcontent::versusFigurePackItems();
        pol.push_back(wqcontent::vsHostPackItem());
        pol.push_back(wqcontent::playerPropsPackItem());
        addArchive("POL.HAB", pol);
        addArchive("MOT.HAB", { wqcontent::playerMotionSetItem() });
        hab_open_archives();
        model_bank_start();
        identity_camera();
        saved_mode_ = g_game_mode;
        g_game_mode = 0;
    }
    void TearDown() override {
        for (actor*& a : g_avatar_table) {
            if (a) task_free_block(a->model.channels), task_free_block(a);
            a = nullptr;
        }
        for (player_record& r : g_players) r.avatar = nullptr;
        g_current_actor = nullptr;
        g_game_mode = saved_mode_;
        ModelFolder::TearDown();
    }
    u32 saved_mode_ = 0;
};

// The avatars made at a stage start bring their figures' groups and the motion set: each comes
// up on its first motion, and drawn it shows all fifteen parts; every motion the code plays has
// its last data frame for every kind that plays it.
TEST_F(PlayerFigurePack, TheAvatarsComeUpOnTheirFiguresAndPlayEveryMotion) {
    player_avatars_create();
    for (u32 p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        actor* a = g_avatar_table[p];
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->model.motion_id, player_motion_stand);
        const bone_tree_node* tree = g_bone_tree_table[a->model.model_type];
        ASSERT_NE(tree, nullptr);
        std::set<u32> expected;
        tree_models(tree, expected, 0);
        for (u32 m : expected) EXPECT_TRUE(model_slot_loaded(m)) << "model " << m;
        g_drawn.clear();
        model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) { g_drawn.insert(id); });
        render_recorder::g.calls.clear();
        g_current_actor = a;
        matrix_identity();
        model_update_draw(a->model, a->pos, a->parts);
        model_bank_set_draw_watch_for_test(nullptr);
        EXPECT_EQ(g_drawn, expected) << "every part drawn";
        EXPECT_GE(render_recorder::count("draw("), expected.size()) << "and reaching the renderer";
    }
    for (const MotionNeed& m : kMotions)
        for (s16 kind : { s16(57), s16(58) })
            EXPECT_NE(motion_get_frame(kind, m.id, s32(motion_data_frames(motion_frame_count(m.id)) - 1)), nullptr)
                << "motion " << m.id << " kind " << kind;
}

// A versus match: the computer (player 1) plays in its typist's figure (kind 59, with a head of
// the roster's as the versus word's extra model), standing on the avatars' first motion; its
// group comes with it and all its parts draw.
TEST_F(PlayerFigurePack, TheComputersTypistStandsInItsPlaceInAVersusMatch) {
    u32 saved_ids[7];
    std::memcpy(saved_ids, g_opponent_ids, sizeof saved_ids);
    g_game_mode = 6;
    const u32 ids[7] = { 58, 197, 59, 198, 1, 7445, 0 };
    std::memcpy(g_opponent_ids, ids, sizeof ids);
    player_avatars_create();
    std::memcpy(g_opponent_ids, saved_ids, sizeof saved_ids);
    actor* a = g_avatar_table[1];
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->model.model_type, 59);
    EXPECT_EQ(a->model.motion_id, player_motion_stand) << "a model id is no motion";
    EXPECT_EQ(g_avatar_table[0]->model.model_type, 57) << "the human keeps its own figure";
    std::set<u32> expected;
    tree_models(g_bone_tree_table[59], expected, 0);
    g_drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        if (model_slot_loaded(id)) g_drawn.insert(id);
    });
    g_current_actor = a;
    matrix_identity();
    model_update_draw(a->model, a->pos, a->parts);
    model_bank_set_draw_watch_for_test(nullptr);
    EXPECT_EQ(g_drawn, expected) << "every part loaded and drawn";
    EXPECT_NE(motion_get_frame(59, a->model.motion_id, 0), nullptr);
}

// Stage 0's group holds the torch, which the avatar's left hand draws in the opening scene.
TEST_F(PlayerFigurePack, TheStageZeroGroupHoldsTheTorch) {
    res_request_model_group(player_props_group);
    res_wait_all();
    EXPECT_EQ(model_group_state(player_props_group), 4u);
    EXPECT_TRUE(model_slot_loaded(player_torch_model));
}

} // namespace
