// The node-tree animator on the three-bone fixture: a blend of four frames, the wrap at the
// motion's frame count, and the node walkers (pose only, or drawn through the actor's hook).
#include <gtest/gtest.h>

#include <vector>

#include "../task_heap_environment.h"
#include "game_state.h"
#include "node_animator.h"
#include "skeleton_fixture.h"

namespace {

using namespace skeleton;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

std::vector<s16> g_hooked;

class NodeAnimator : public Skeleton {
protected:
    void SetUp() override {
        Skeleton::SetUp();
        owner().scale_word = 1.0f;
        anim_ = {};
        anim_.tree_index = kType;
        g_hooked.clear();
    }
    void start(s32 motion) {
        model_node_set_motion(anim_, motion);
        model_node_init(anim_, owner().position, nodes_);
    }
    void draw() { model_node_draw(anim_, nullptr, nodes_); }

    model_node_anim anim_{};
    model_node_record nodes_[model_node_capacity]{};
};

TEST_F(NodeAnimator, FourBlendFramesThenTheMotionGoesOnFromItsStart) {
    start(kStill);
    EXPECT_EQ(anim_.draw_mode, 3u);
    EXPECT_EQ(owner().draw_hook, model_node_draw_hook);
    draw();
    model_node_play_motion(anim_, kTarget, 2, 4);
    EXPECT_EQ(anim_.counter, 1);
    EXPECT_EQ(anim_.blend_length, 5);
    for (s32 c = 1; c <= 4; ++c) {
        draw();
        EXPECT_NE(anim_.flags & node_blending, 0) << c;
        EXPECT_FLOAT_EQ(anim_.root[0], 90.0f * f32(c) / 5.0f) << c;
        ++anim_.counter;
    }
    draw();
    EXPECT_EQ(anim_.flags & node_blending, 0);
    EXPECT_NE(anim_.flags & node_blend_finished, 0);
    EXPECT_EQ(anim_.counter, 2);        // the start frame
    EXPECT_EQ(anim_.motion_frame, 2);
    EXPECT_FLOAT_EQ(anim_.root[0], 90.0f);
    ++anim_.counter;
    draw();
    EXPECT_EQ(anim_.flags & node_blend_finished, 0);   // cleared on the next advance
}

TEST_F(NodeAnimator, MotionFramesWrapAtTheFrameCount) {
    start(kShort);
    struct Case { s32 counter, frame; };
    for (const Case& c : { Case{ 15, 15 }, Case{ 16, 0 }, Case{ 17, 1 }, Case{ -1, 15 } }) {
        anim_.counter = c.counter;
        draw();
        EXPECT_EQ(anim_.motion_frame, c.frame) << c.counter;
    }
    model_node_set_motion(anim_, kMissing);   // never loaded: the pose stays
    g_motion_frame_counts[kMissing] = 0;      // and no frames: frame 0
    anim_.counter = 7;
    draw();
    EXPECT_EQ(anim_.motion_frame, 0);
}

TEST_F(NodeAnimator, PoseOnlyWalkerKeepsMatricesAndCallsNoHook) {
    start(kTarget);
    owner().draw_hook = [](const bone_tree_node* n) { g_hooked.push_back(n->bone_id); };
    for (u32 mode : { 2u, 0u }) {
        anim_.draw_mode = mode;
        for (auto& n : nodes_) n.matrix[13] = -99.0f;
        g_hooked.clear();
        draw();
        if (mode == 2) {
            EXPECT_TRUE(g_hooked.empty());
            EXPECT_NEAR(nodes_[1].matrix[13], 1.0f, 1e-5f);   // bone 1 sits 1 unit above the root
            EXPECT_NEAR(nodes_[2].matrix[13], 1.0f, 1e-5f);
        } else {
            EXPECT_EQ(g_hooked, (std::vector<s16>{ 1, 2 }));
            EXPECT_FLOAT_EQ(nodes_[2].matrix[13], -99.0f);    // drawing walkers keep nothing
        }
    }
    EXPECT_EQ(nodes_[1].model_id, model_node_variant_models[0][1]);
    EXPECT_EQ(matrix_depth(), 0u);
}

TEST_F(NodeAnimator, RootMotionMovesTheActorUnlessItKeepsItsPlace) {
    for (u32 keep : { 0u, 1u }) {
        owner().position[2] = 0;
        start(kWalk);
        anim_.draw_mode = 3 | node_draw_root_motion | (keep ? node_draw_root_motion_keep_xz : 0);
        for (s32 c = 0; c <= 4; ++c) {
            anim_.counter = c;
            draw();
        }
        EXPECT_FLOAT_EQ(owner().position[2], keep ? 0.0f : 20.0f) << keep;
    }
}

} // namespace

namespace {

// The opening nodes of tree 29 in scene 6: their x angles come from the actor's opening
// factor, and a factor far out of range gives angles held at the ends of the 32-bit range.
TEST_F(NodeAnimator, TheOpeningFactorTurnsNodesEightAndNine) {
    static const bone_tree_node nine = { 5101, { 0, 0, 1 }, 9, 0, nullptr };
    static const bone_tree_node* const eight_children[] = { &nine };
    static const bone_tree_node eight = { 5103, { 0, 1, 0 }, 8, 1, eight_children };
    static const bone_tree_node* const root_children[] = { &eight };
    static const bone_tree_node root = { 0, { 0, 0, 0 }, 0, 1, root_children };
    const bone_tree_node* saved_tree = g_bone_tree_table[29];
    const s16 saved_bones = g_model_bone_counts[29];
    const u32 saved_scene = g_scene;
    g_bone_tree_table[29] = &root;
    g_model_bone_counts[29] = kBones;
    g_scene = 6;
    anim_.tree_index = 29;
    start(kStill);
    anim_.draw_mode = 2;
    owner().flags |= 0x10000000;
    struct Case { f32 w; s32 eight, nine; };
    for (const Case& c : { Case{ 0.5f, 57343, -47103 }, Case{ 0.0f, 65535, -65535 },
                           Case{ 1e30f, s32(-0x7FFFFFFF - 1), 0x7FFFFFFF } }) {
        owner().opening = c.w;
        draw();
        EXPECT_EQ(nodes_[8].angles[0], c.eight) << c.w;
        EXPECT_EQ(nodes_[9].angles[0], c.nine) << c.w;
    }
    owner().flags &= ~0x10000000u;
    owner().opening = 0.5f;
    draw();
    EXPECT_EQ(nodes_[8].angles[0], s32(-0x7FFFFFFF - 1));   // not read without the flag: the pose stays
    g_bone_tree_table[29] = saved_tree;
    g_model_bone_counts[29] = saved_bones;
    g_scene = saved_scene;
}

} // namespace
