// The node-tree animator on the three-bone fixture: a blend of four frames, the wrap at the
// motion's frame count, and the node walkers (pose only, or drawn through the actor's hook).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/channel_writer.h"
#include "../../../tools/content/model_writer.h"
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
        model_node_init(anim_, owner().pos, nodes_);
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

TEST_F(NodeAnimator, StartKeepsAnEntryTheActorHoldsAndTakesNoneFromAFullTable) {
    actor other{};
    for (auto& e : g_target_table) e = nullptr;
    g_current_actor = &owner();
    owner().target_index = -1;
    start(1);
    const s32 first = owner().target_index;
    ASSERT_GE(first, 0);
    start(1);
    u32 held = 0;
    for (const actor* e : g_target_table) held += e == &owner() ? 1 : 0;
    EXPECT_EQ(held, 1u) << "a second start took a second entry";
    EXPECT_EQ(owner().target_index, first);
    // A full table: a cleared record (index 0) must not keep pointing at another actor's entry.
    for (auto& e : g_target_table) e = &other;
    owner().target_index = 0;
    start(1);
    EXPECT_EQ(owner().target_index, -1);
    for (auto& e : g_target_table) e = nullptr;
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
        owner().pos[2] = 0;
        start(kWalk);
        anim_.draw_mode = 3 | node_draw_root_motion | (keep ? u32(node_draw_root_motion_keep_xz) : 0u);
        for (s32 c = 0; c <= 4; ++c) {
            anim_.counter = c;
            draw();
        }
        EXPECT_FLOAT_EQ(owner().pos[2], keep ? 0.0f : 20.0f) << keep;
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

namespace {

// The seam store on node 2 of the three-bone fixture (its model a single triangle, whole
// vertices 0, 1, 2; node 2's matrix a pure move by (0, 1, 2)): carry entry 5 sends kept slot 5
// into vertex 0, and node 2's keep list keeps vertex 1 in slot 5.
class NodeSeams : public NodeAnimator {
protected:
    static constexpr u32 kNodeModel = 5091;   // node 2, selection 0
    void SetUp() override {
        NodeAnimator::SetUp();
        saved_kept_ = g_model_node_kept;
        wqcontent::ModelPart part;
        wqcontent::ModelBlock block;
        block.vertices = { { 0, 0, 0, 0, 0, 1, 0, 0 }, { 1, 0, 0, 0, 0, 1, 1, 0 }, { 0, 1, 0, 0, 0, 1, 0, 1 } };
        part.blocks.push_back(block);
        wqcontent::ModelPlan plan;
        plan.parts.push_back(part);
        bytes_ = wqcontent::writeModel(plan);
        at_ = wqcontent::modelWholeVertexOffsets(bytes_);
        model_load_now(kNodeModel, bytes_.data(), u32(bytes_.size()), nullptr);
        ASSERT_NE(model_get_handle(kNodeModel), nullptr);
        for (auto& e : carry_) e = {};
        carry_[5] = { 2, 0, 0 };
        keep_entries_[0] = { 1, 5, 0 };
        keep_ = { keep_entries_, 1 };
        start(kStill);
    }
    void TearDown() override {
        g_model_node_carry = nullptr;
        g_model_node_keeps[2] = nullptr;
        g_model_node_kept = saved_kept_;
        model_release(kNodeModel);
        NodeAnimator::TearDown();
    }
    // The phase word turns 1 after node 7 on every frame; the creature sets it back itself.
    void draw_in_phase(s32 phase) {
        owner().phase = phase;
        draw();
    }
    void install() {
        g_model_node_carry = carry_;
        g_model_node_keeps[2] = &keep_;
    }
    f32* vertex(u32 i) { return reinterpret_cast<f32*>(model_get_handle(kNodeModel) + at_[i]); }
    void expect_vertex(u32 i, f32 x, f32 y, f32 z, const char* what) {
        EXPECT_FLOAT_EQ(vertex(i)[0], x) << what;
        EXPECT_FLOAT_EQ(vertex(i)[1], y) << what;
        EXPECT_FLOAT_EQ(vertex(i)[2], z) << what;
    }

    std::vector<u8> bytes_;
    std::vector<u32> at_;
    model_node_carry_entry carry_[model_node_carry_slots]{};
    model_node_keep_entry keep_entries_[2]{};
    model_node_keep_list keep_{};
    model_node_kept saved_kept_{};
};

TEST_F(NodeSeams, CarriedVertexTakesThePositionKeptOnThePreviousFrameWhilePhaseIsZero) {
    install();
    draw_in_phase(0);
    expect_vertex(0, 0, 0, 0, "nothing kept before the first frame");
    EXPECT_EQ(g_model_node_kept.valid[5], 1);
    EXPECT_FLOAT_EQ(g_model_node_kept.position[5][0], 1.0f);   // vertex 1 moved by node 2's matrix
    EXPECT_FLOAT_EQ(g_model_node_kept.position[5][1], 1.0f);
    EXPECT_FLOAT_EQ(g_model_node_kept.position[5][2], 2.0f);
    const f32 moved[3] = { 5, 6, 7 };
    std::memcpy(vertex(1), moved, sizeof moved);
    draw_in_phase(0);
    expect_vertex(0, 1, 0, 0, "the previous frame's vertex 1, not this frame's");
    draw_in_phase(0);
    expect_vertex(0, 5, 6, 7, "this frame's vertex 1 one frame later");
    u32 bits;
    std::memcpy(&bits, vertex(0), 4);
    EXPECT_EQ(bits & 1, 1u);   // still a whole vertex

    const f32 again[3] = { 8, 8, 8 };
    std::memcpy(vertex(1), again, sizeof again);
    draw_in_phase(1);
    draw_in_phase(1);
    expect_vertex(0, 5, 6, 7, "phase not 0: nothing carried");
    EXPECT_FLOAT_EQ(g_model_node_kept.position[5][0], 5.0f);   // and nothing kept
    EXPECT_FLOAT_EQ(g_model_node_kept.position[5][1], 7.0f);
}

// A bad entry refuses its whole list: the good entry beside it does not run either, and
// neither the node model nor the kept store changes.
TEST_F(NodeSeams, OutOfRangeIndexesAreRefusedWithoutTouchingMemory) {
    struct Case { const char* what; model_node_carry_entry bad_carry; model_node_keep_entry bad_keep; bool null_keep; };
    const Case cases[] = {
        { "carry vertex past the model", { 2, 0, 3 }, {}, false },
        { "carry node outside 2..6", { 7, 0, 0 }, {}, false },
        { "keep vertex past the model", {}, { 3, 6, 0 }, false },
        { "keep slot past the store", {}, { 1, u8(model_node_carry_slots), 0 }, false },
        { "keep entries missing", {}, {}, true },
    };
    draw_in_phase(0);   // the part colours settle before the snapshot
    for (const Case& c : cases) {
        for (u32 s = 0; s < model_node_carry_slots; ++s) {
            g_model_node_kept.valid[s] = 1;
            for (f32& v : g_model_node_kept.position[s]) v = 9.0f;
        }
        const bool bad_carry = c.bad_carry.node != 0;
        carry_[7] = c.bad_carry;
        keep_entries_[1] = c.bad_keep;
        keep_ = { c.null_keep ? nullptr : keep_entries_, 2 };
        g_model_node_carry = bad_carry ? carry_ : nullptr;
        g_model_node_keeps[2] = bad_carry ? nullptr : &keep_;
        const std::vector<u8> model(model_get_handle(kNodeModel), model_get_handle(kNodeModel) + bytes_.size());
        const model_node_kept kept = g_model_node_kept;
        draw_in_phase(0);
        EXPECT_EQ(std::memcmp(model.data(), model_get_handle(kNodeModel), model.size()), 0) << c.what;
        EXPECT_EQ(std::memcmp(&kept, &g_model_node_kept, sizeof kept), 0) << c.what;
    }
}

} // namespace
