// The zombie's kind 0 as the data pack holds it, read back through the game's own loaders:
// its bone tree, its part models and damaged copies, and
// motions long enough for every frame the zombie's states read; posed, it stands with its
// arms out and its feet on the ground, and walks forward.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "../../../tools/content/zombie_pack.h"
#include "actor_record.h"
#include "actor_services.h"
#include "archive_loader.h"
#include "camera_slots.h"
#include "frame_present.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "render_queue.h"
#include "../framework/render_recorder.h"
#include "render_states.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "texture_table.h"
#include "zombie_content.h"
#include "zombie_pack_actor.h"
#include "../framework/model_folder_fixture.h"
#include "src/task_heap_environment.h"

namespace {

namespace rr = render_recorder;
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Bone, parent, in the depth-first order the zombie code relies on.
struct BoneCase { s16 bone, parent; };
const BoneCase kTree[] = {
    { 0, -1 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 3 }, { 5, 4 }, { 6, 1 }, { 7, 6 }, { 8, 7 },
    { 9, 0 }, { 10, 9 }, { 11, 10 }, { 12, 11 }, { 13, 9 }, { 14, 13 }, { 15, 14 },
};

void walk(const bone_tree_node* node, s16 parent, std::vector<BoneCase>& out, u32 depth) {
    ASSERT_LT(depth, 32u);
    out.push_back({ node->bone_id, parent });
    for (s16 i = 0; i < node->child_count; ++i) walk(node->children[i], node->bone_id, out, depth + 1);
}

TEST(ZombieContent, TheTreeHasSixteenBonesInOrderEachWithItsFirstModel) {
    const bone_tree_node* root = g_bone_tree_table[zombie_kind0];
    ASSERT_NE(root, nullptr);
    std::vector<BoneCase> bones;
    walk(root, -1, bones, 0);
    ASSERT_EQ(bones.size(), std::size(kTree));
    for (size_t i = 0; i < bones.size(); ++i) {
        EXPECT_EQ(bones[i].bone, kTree[i].bone) << "position " << i;
        EXPECT_EQ(bones[i].parent, kTree[i].parent) << "bone " << kTree[i].bone;
    }
    EXPECT_EQ(wqcontent::motionTableBones(u16(zombie_kind0)), 16u) << "motion frames carry every bone";
    // Each bone shows the model its part row names, so that it has a hit sphere.
    std::vector<const bone_tree_node*> stack = { root };
    while (!stack.empty()) {
        const bone_tree_node* n = stack.back();
        stack.pop_back();
        for (s16 i = 0; i < n->child_count; ++i) stack.push_back(n->children[i]);
        if (n->bone_id == 0) EXPECT_EQ(n->model_id, 0u);
        else EXPECT_EQ(n->model_id, enemy_parts_kind0[n->bone_id - 1].model_id) << "bone " << n->bone_id;
    }
}

// The pack draws every model a bone or a damage step shows, so no limb vanishes at a hit.
TEST(ZombieContent, ThePackHoldsEveryModelTheTablesName) {
    const std::set<u32> pack(zombie_model_ids.begin(), zombie_model_ids.end());
    EXPECT_EQ(pack.size(), zombie_model_ids.size()) << "no model twice";
    for (s16 bone = 1; bone < 16; ++bone) EXPECT_TRUE(pack.count(zombie_kind0_first_model(bone))) << "bone " << bone;
    for (const auto& row : part_damage_kind0.row)
        for (u16 v : row)
            if (v > 2) {
                EXPECT_TRUE(pack.count(v)) << v;
            }
    // The writer knows each model's part and look.
    for (u32 id : zombie_model_ids) {
        const wqcontent::ZombieLook l = wqcontent::zombieLookOf(id);
        EXPECT_GE(l.part, 1) << id;
        EXPECT_LE(l.look, l.steps) << id;
    }
}

// The motions the zombie's states play and the least frame count each needs (the frames the
// states compare with, the attacks' hit frames and the corpses' held frames).
struct MotionNeed { u16 id; s16 least; };
const MotionNeed kMotions[] = {
    { 1013, 1 }, { 299, 3 }, { 301, 1 }, { 293, 1 }, { 285, 1 }, { 282, 56 }, { 283, 39 },
    { 1017, 1 }, { 1018, 1 }, { 1031, 1 }, { 1034, 1 }, { 1036, 1 }, { 1038, 1 }, { 1039, 1 },
    { 1042, 105 }, { 1043, 97 }, { 1044, 77 }, { 1045, 161 }, { 1046, 84 }, { 1047, 84 }, { 1048, 95 }, { 1049, 74 },
    // The scripted entries: rise (events at 21, 27), climb out (22, 35), the pounce's leap record
    // (to 40), the jump records (to 99 and 98), the crouch-and-jump's flight (35), the held and
    // landing corpses (1073 to 68, 1072 to 72, 1107 to 43), 966's cue at 38, the tackle's leap (38).
    { 1041, 25 }, { 186, 28 }, { 180, 36 }, { 187, 1 }, { 300, 1 }, { 393, 40 }, { 297, 99 }, { 970, 98 },
    { 964, 36 }, { 999, 2 }, { 1072, 73 }, { 1074, 1 }, { 1073, 69 }, { 963, 1 }, { 966, 39 }, { 188, 31 },
    { 189, 1 }, { 179, 31 }, { 458, 1 }, { 462, 1 }, { 464, 1 }, { 466, 1 }, { 605, 1 }, { 672, 1 }, { 1028, 1 },
    { 459, 1 }, { 463, 46 }, { 465, 46 }, { 471, 1 }, { 1109, 38 }, { 1110, 17 }, { 1107, 44 }, { 1112, 1 },
    // Riders (thrown off from 15), wandering bodies, and the thrower's rows and throws (hit at 30,
    // the lunge at 62; motion 11's step cues up to 30).
    { 1055, 1 }, { 1029, 16 }, { 1078, 1 }, { 1080, 1 }, { 1082, 1 },
    { 1032, 1 }, { 1057, 1 }, { 1079, 1 }, { 1025, 38 }, { 1065, 1 }, { 826, 1 }, { 827, 1 }, { 833, 1 },
    { 825, 28 }, { 822, 1 }, { 13, 1 }, { 11, 31 }, { 12, 1 }, { 1035, 31 }, { 1037, 31 }, { 1040, 63 },
};

TEST(ZombieContent, TheWriterRefusesAPlayedMotionWithoutFrames) {
    std::map<std::uint16_t, wqcontent::ZombieFrameFn> makers = wqcontent::zombieMotionMakers();
    EXPECT_NO_THROW(wqcontent::zombieMotionsFrom(makers));
    makers.erase(1045);
    EXPECT_THROW(wqcontent::zombieMotionsFrom(makers), std::runtime_error);
}

class ZombiePack : public wqtest::ModelFolder {
protected:
    void SetUp() override {
        ModelFolder::SetUp();
        addArchive("POL.HAB", { wqcontent::contentModelPackItem(), wqcontent::zombiePackItem() });
        addArchive("TEX.HAB", { wqcontent::contentTextureItem() });
        addArchive("MOT.HAB", { wqcontent::zombieMotionSetItem() });
        hab_open_archives();
        model_bank_start();
        identity_camera();
        zombie_ = zombie_pack_actor();
    }
    void TearDown() override {
        if (zombie_) {
            model_free_channels(*zombie_);
            task_free_block(zombie_->model.channels);
        }
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        ModelFolder::TearDown();
    }
    void start(s32 motion) {
        zombie_->model.model_type = zombie_kind0;
        zombie_->model.motion_id = motion;
        model_init(zombie_->model, zombie_->pos, zombie_->parts);
        motion_set(zombie_->model, motion);
    }
    void frame() {
        matrix_identity();
        model_update_draw(zombie_->model, zombie_->pos, zombie_->parts);
        ++zombie_->model.frame_counter;
    }
    // A bone's origin: the translation of the matrix it was drawn with (view = world here).
    const f32* at(s16 bone) const { return &zombie_->parts[bone].bone_matrix[12]; }
    std::unique_ptr<actor> zombie_;
};

TEST_F(ZombiePack, EveryPartModelAndDamagedCopyDraws) {
    for (u32 id : zombie_model_ids) {
        EXPECT_NE(model_get_handle(id), nullptr) << id;
        EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    }
    start(299);
    rr::g.calls.clear();
    frame();
    EXPECT_GE(rr::count("draw("), 15u) << "every part drawn";
}

TEST_F(ZombiePack, MotionsAreLongEnoughAndHoldTheirLastFrame) {
    for (const MotionNeed& m : kMotions) {
        const s32 n = motion_frame_count(m.id);
        EXPECT_GE(n, m.least) << m.id;
        EXPECT_EQ(motion_set_of(m.id), motion_set_zombie) << m.id;
        EXPECT_NE(motion_get_frame(zombie_kind0, m.id, s32(motion_data_frames(n) - 1)), nullptr) << m.id;
    }
    EXPECT_EQ(motion_set_state(motion_set_zombie), u32(motion_set_loaded));
}

TEST_F(ZombiePack, ItStandsWithItsArmsOutHeadUpAndFeetOnTheGround) {
    start(299);
    frame();
    for (s16 hand : { zombie_bone_hand_right, zombie_bone_hand_left }) {
        const s16 shoulder = hand == zombie_bone_hand_right ? zombie_bone_upper_arm_right : zombie_bone_upper_arm_left;
        EXPECT_LT(at(hand)[2], at(shoulder)[2] - 4.0f) << "the arms reach forward (-z)";
        EXPECT_GT(at(hand)[1], at(zombie_bone_hips)[1]) << "held up, not hanging";
    }
    EXPECT_GT(at(zombie_bone_upper_arm_right)[0], 0.0f) << "right is +x";
    EXPECT_LT(at(zombie_bone_upper_arm_left)[0], 0.0f);
    EXPECT_GT(at(zombie_bone_head)[1], 13.0f);
    for (s16 foot : { zombie_bone_foot_right, zombie_bone_foot_left }) EXPECT_NEAR(at(foot)[1], 0.2f, 0.3f);
    // The part rows give the bones their hit spheres.
    for (s16 bone = 1; bone < 16; ++bone) EXPECT_GT(zombie_->parts[bone].part_size, 0.0f) << bone;
}

TEST_F(ZombiePack, TheWalkCarriesItForwardWithItsLegsSwinging) {
    start(301);
    zombie_->model.model_flags |= model_flag_root_motion;
    frame();
    const f32 z0 = zombie_->pos[2];
    std::vector<s32> thigh;
    for (int i = 0; i < 96; ++i) {   // one stride
        frame();
        thigh.push_back(zombie_->parts[zombie_bone_thigh_right].angles[0]);
    }
    EXPECT_LT(zombie_->pos[2], z0 - 6.0f) << "a stride moves it along -z";
    EXPECT_NEAR(zombie_->pos[0], 0.0f, 1e-3f);
    const auto [lo, hi] = std::minmax_element(thigh.begin(), thigh.end());
    EXPECT_GT(*hi - *lo, 6000) << "the legs swing";
}

TEST_F(ZombiePack, DeathsLieItDownAndAttacksStrikeAtTheirHitFrames) {
    for (s32 death : { 1042, 1046, 1048 }) {
        start(death);
        for (int i = 0; i < 80; ++i) frame();
        EXPECT_LT(at(zombie_bone_head)[1], 4.0f) << death << ": the head lies near the ground";
    }
    // At the hit frame the hands come down in front of the body, well below where they were raised.
    for (const auto& [attack, hit] : { std::pair<s32, s32>{ 282, 55 }, std::pair<s32, s32>{ 283, 38 } }) {
        start(attack);
        f32 highest = -1e9f;
        for (s32 f = 0; f <= hit; ++f) {
            frame();
            highest = std::max(highest, at(zombie_bone_hand_right)[1]);
        }
        EXPECT_LT(at(zombie_bone_hand_right)[1], highest - 2.0f) << attack;
        EXPECT_LT(at(zombie_bone_hand_right)[2], at(zombie_bone_body)[2]) << attack;
    }
}

// The scripted entries show at the frames their states react to what the states expect: where
// the head is (y) tells lying, crouching, climbing and standing apart.
struct PoseCase { s32 motion, frame; s16 bone; f32 lowest, highest; const char* what; };
const PoseCase kPoses[] = {
    { 1041, 5, zombie_bone_head, -1.0f, 4.0f, "lying" },
    { 186, 5, zombie_bone_head, -1.0f, 4.0f, "still lying" },
    { 186, 58, zombie_bone_head, 13.0f, 20.0f, "risen" },
    { 180, 1, zombie_bone_head, -8.0f, 5.0f, "below the edge" },
    { 180, 58, zombie_bone_head, 13.0f, 20.0f, "climbed out" },
    { 187, 10, zombie_bone_head, 4.0f, 12.0f, "crouched" },
    { 297, 60, zombie_bone_foot_right, 0.8f, 6.0f, "feet drawn up in the air" },
    { 1073, 60, zombie_bone_head, -1.0f, 4.0f, "landed face down" },
    { 1029, 58, zombie_bone_head, -1.0f, 4.0f, "thrown off" },
    { 1055, 10, zombie_bone_hips, 3.0f, 7.0f, "seated" },
};

TEST_F(ZombiePack, ScriptedEntriesHoldTheirPosesAtTheirKeyFrames) {
    for (const PoseCase& c : kPoses) {
        start(c.motion);
        for (s32 f = 0; f <= c.frame; ++f) frame();
        EXPECT_GE(at(c.bone)[1], c.lowest) << c.motion << " at " << c.frame << ": " << c.what;
        EXPECT_LE(at(c.bone)[1], c.highest) << c.motion << " at " << c.frame << ": " << c.what;
    }
    // A throw flings the hand forward and down from its highest point by the hit frame (30).
    for (const auto& [motion, hand] : { std::pair<s32, s16>{ 1035, zombie_bone_hand_right }, std::pair<s32, s16>{ 1037, zombie_bone_hand_left } }) {
        start(motion);
        f32 highest = -1e9f;
        for (s32 f = 0; f <= 30; ++f) {
            frame();
            highest = std::max(highest, at(hand)[1]);
        }
        EXPECT_LT(at(hand)[1], highest - 2.0f) << motion;
        EXPECT_LT(at(hand)[2], at(zombie_bone_body)[2]) << motion;
    }
}

} // namespace
