// Special enemy A as the data pack holds it, read back through the game's own loaders: its tree
// with the leg lengths the leg solver assumes, its heart and shutter sequences, every motion its
// states play at least as long as the frames they read, and poses that do what the states rely
// on (gaits carry it forward, back-offs back, the collapse sinks the chest far below the feet).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "../../../tools/content/enemy_a_pack.h"
#include "../../../tools/content/picture_pack.h"
#include "actor_record.h"
#include "actor_services.h"
#include "archive_loader.h"
#include "camera_slots.h"
#include "enemy_a.h"
#include "enemy_a_content.h"
#include "picture_content.h"
#include "stage_play.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "../framework/model_folder_fixture.h"
#include "src/task_heap_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

const bone_tree_node* find_bone(const bone_tree_node* node, s16 bone, u32 depth = 0) {
    if (!node || depth > 32) return nullptr;
    if (node->bone_id == bone) return node;
    for (s16 i = 0; i < node->child_count; ++i)
        if (const bone_tree_node* n = find_bone(node->children[i], bone, depth + 1)) return n;
    return nullptr;
}

const model_group_def* group_of(u32 group) {
    for (const model_group_def& g : model_group_defs)
        if (g.group == group) return &g;
    return nullptr;
}

// The class draws each leg itself: it moves 8.432 down the thigh to the knee and 9.514 down the
// shin to the ankle, so the tree's joints must lie exactly there, and every bone shows a model of
// the enemy's group, none twice.
TEST(EnemyAContent, TheTreeHasTheLegsTheSolverAssumesAndAModelPerBone) {
    const bone_tree_node* root = g_bone_tree_table[enemy_a_model_type];
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(wqcontent::motionTableBones(u16(enemy_a_model_type)), enemy_a_bones);
    const model_group_def* group = group_of(enemy_a_group);
    ASSERT_NE(group, nullptr);
    const std::set<u32> in_group(group->model_ids, group->model_ids + group->model_count);
    std::set<u32> seen;
    for (s16 bone = 1; bone < s16(enemy_a_bones); ++bone) {
        const bone_tree_node* n = find_bone(root, bone);
        ASSERT_NE(n, nullptr) << "bone " << bone;
        EXPECT_TRUE(in_group.count(n->model_id)) << "bone " << bone;
        EXPECT_TRUE(seen.insert(n->model_id).second) << "bone " << bone;
    }
    struct Leg {
        s16 thigh, shin, foot;
    };
    for (const Leg& leg : { Leg{ 13, 14, 15 }, Leg{ 10, 11, 12 } }) {
        SCOPED_TRACE(leg.thigh);
        const bone_tree_node* thigh = find_bone(root, leg.thigh);
        ASSERT_EQ(thigh->child_count, 1);
        EXPECT_EQ(thigh->children[0]->bone_id, leg.shin);
        const bone_tree_node* shin = thigh->children[0];
        EXPECT_EQ(shin->offset[0], 0.0f);
        EXPECT_FLOAT_EQ(shin->offset[1], -8.432f);
        EXPECT_EQ(shin->offset[2], 0.0f);
        ASSERT_EQ(shin->child_count, 1);
        EXPECT_EQ(shin->children[0]->bone_id, leg.foot);
        EXPECT_FLOAT_EQ(shin->children[0]->offset[1], -9.514f);
    }
    for (u32 id = 770; id <= 844; ++id) EXPECT_TRUE(in_group.count(id)) << id;
    EXPECT_EQ(in_group.size(), seen.size() + (844 - 770 + 1)) << "no model left over";
    const model_group_def* defeat = group_of(49);
    ASSERT_NE(defeat, nullptr);
    EXPECT_GT(defeat->model_count, 0u);
}

// Shut (805) the plates cover the heart's middle; open (844) they leave the whole hollow clear.
// The heart swells from 770 to 804.
TEST(EnemyAContent, TheShutterCoversTheHeartShutAndClearsItOpen) {
    auto covers = [](const wqcontent::ModelPlan& plan, float x, float y) {
        for (const wqcontent::ModelPart& part : plan.parts) {
            float lo[2] = { 1e9f, 1e9f }, hi[2] = { -1e9f, -1e9f };
            for (const wqcontent::ModelBlock& b : part.blocks)
                for (const wqcontent::ModelVertex& v : b.vertices) {
                    lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
                    lo[1] = std::min(lo[1], v.y), hi[1] = std::max(hi[1], v.y);
                }
            if (x >= lo[0] && x <= hi[0] && y >= lo[1] && y <= hi[1]) return true;
        }
        return false;
    };
    const float h = wqcontent::kEnemyAHollowHalf, y = wqcontent::kEnemyAHeartY;
    const wqcontent::ModelPlan shut = wqcontent::enemyAModel(805), open = wqcontent::enemyAModel(844);
    for (float x : { -h + 0.1f, -0.1f, 0.1f, h - 0.1f }) {
        EXPECT_TRUE(covers(shut, x, y)) << x;
        EXPECT_FALSE(covers(open, x, y)) << x;
    }
    EXPECT_FALSE(covers(wqcontent::enemyAModel(824), 0.0f, y)) << "half open shows the heart's middle";
    EXPECT_LT(wqcontent::enemyAModel(770).bounds[3], wqcontent::enemyAModel(804).bounds[3]) << "the heart swells";
    EXPECT_THROW(wqcontent::enemyAModel(845), std::runtime_error);
}

// Each motion the states play, with the least frame count their frame checks need (a state that
// waits for frame F of a motion needs it to reach F; one that waits for count - 1 after a check at
// F needs F + 2). The strike is 199 frames by its timing.
struct MotionNeed {
    u16 id;
    s16 least;
};
const MotionNeed kNeeds[] = {
    { 21, 61 }, { 22, 83 }, { 25, 83 }, { 26, 76 }, { 27, 31 }, { 28, 41 },   // gaits: their foot marks
    { 29, 16 }, { 30, 1 },  { 31, 2 },  { 32, 51 }, { 33, 22 }, { 34, 1 },    // collapse at 15; flinch at 20
    { 35, 1 },  { 36, 1 },  { 37, 1 },  { 38, 12 }, { 39, 62 }, { 40, 91 },   // dive at 10; get-up at 60; rise at 90
    { 41, 76 }, { 42, 11 }, { 43, 2 },  { 44, 1 },  { 45, 111 }, { 46, 1 },   // clock 75; restarts 2..10
    { 47, 46 }, { 48, 11 }, { 49, 11 }, { 50, 1 },  { 52, 106 }, { 53, 131 },  // landing marks to 45; leap marks to 130
    { 54, 36 }, { 55, 13 }, { 56, 26 }, { 57, 1 },  { 58, 12 }, { 59, 12 }, { 60, 42 },
};

TEST(EnemyAContent, EveryMotionTheStatesPlayIsInItsSetAndLongEnough) {
    for (const MotionNeed& m : kNeeds) {
        EXPECT_GE(wqcontent::motionTableFrameCount(m.id), m.least) << m.id;
        bool in_set = false;
        for (const motion_def& d : motion_defs) in_set = in_set || (d.motion == m.id && d.set == enemy_a_motion_set);
        EXPECT_TRUE(in_set) << m.id;
    }
    EXPECT_EQ(wqcontent::motionTableFrameCount(51), 199);
    EXPECT_EQ(wqcontent::motionSetList(enemy_a_motion_set).size(), std::size(kNeeds) + 1) << "and the strike, no more";
}

// The cut-scene's name halves and the title card's parts lie in stage 1's picture group (which
// story play and the VS Boss menu load with the stage), in no other group, and each is drawn.
TEST(EnemyAContent, ItsPicturesAreStageOnesGroupAndDrawn) {
    std::vector<u16> ids = { 357, 371 };
    for (u16 k = 0; k < 4; ++k) ids.push_back(u16(3445 + k)), ids.push_back(u16(3524 + k));
    ASSERT_GE(stage_picture_group(1), 0);
    for (u16 id : ids) {
        SCOPED_TRACE(id);
        u32 homes = 0;
        const picture_def* def = nullptr;
        for (u32 d = 0; d < picture_groups_defined_count; ++d)
            for (u32 k = 0; k < picture_groups_defined[d].count; ++k)
                if (picture_groups_defined[d].pictures[k].id == id) {
                    ++homes;
                    def = &picture_groups_defined[d].pictures[k];
                    EXPECT_EQ(picture_groups_defined[d].group, u32(stage_picture_group(1)));
                }
        ASSERT_EQ(homes, 1u);
        const wqcontent::PictureCanvas c = wqcontent::drawPicture(*def);
        u32 inked = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) inked += c.at(x, y) != 0;
        EXPECT_GT(inked, u32(c.width() * c.height() / 20)) << "drawn";
    }
    EXPECT_NE(wqcontent::drawPicture({ 3445, 128, 32, 0 }).at(64, 16), wqcontent::drawPicture({ 3524, 128, 32, 0 }).at(64, 16))
        << "the second cast's row looks different";
    // The block alphabet has no letter it is not given: a name spelt with one would show a gap.
    for (const char* word : { wqcontent::kEnemyANameWordLeft, wqcontent::kEnemyANameWordRight, wqcontent::kEnemyATitleWord })
        for (const char* c = word; *c; ++c)
            if (*c != ' ') EXPECT_NE(wqcontent::blockGlyph(*c), nullptr) << word << ": '" << *c << "'";
}

class EnemyAPack : public wqtest::ModelFolder {
protected:
    void SetUp() override {
        ModelFolder::SetUp();
        addArchive("POL.HAB", { wqcontent::contentModelPackItem(), wqcontent::enemyAPackItem(), wqcontent::enemyADefeatPackItem() });
        addArchive("TEX.HAB", { wqcontent::contentTextureItem() });
        addArchive("MOT.HAB", { wqcontent::enemyAMotionSetItem() });
        hab_open_archives();
        model_bank_start();
        identity_camera();
        beast_.reset(new actor{});
        beast_->target_index = -1;
        beast_->scale = 1.0f;
        g_current_actor = beast_.get();
        res_request_model_group(enemy_a_group);
        res_request_model_group(enemy_a_defeat_group);
        res_request_motion_set(enemy_a_motion_set);
        res_wait_all();
    }
    void TearDown() override {
        if (beast_) {
            model_free_channels(*beast_);
            task_free_block(beast_->model.channels);
        }
        g_current_actor = nullptr;
        ModelFolder::TearDown();
    }
    void start(s32 motion, bool root_motion = false) {
        beast_->model = {};
        beast_->model.model_type = enemy_a_model_type;
        beast_->model.motion_id = motion;
        std::memset(beast_->pos, 0, sizeof beast_->pos);
        model_init(beast_->model, beast_->pos, beast_->parts);
        motion_set(beast_->model, motion);
        if (root_motion) beast_->model.model_flags |= model_flag_root_motion;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            matrix_identity();
            model_update_draw(beast_->model, beast_->pos, beast_->parts);
            ++beast_->model.frame_counter;
        }
    }
    // A bone's origin, or a point of its own frame.
    const f32* at(s16 bone) const { return &beast_->parts[bone].bone_matrix[12]; }
    f32 sole_y(s16 foot) const {
        const f32* m = beast_->parts[foot].bone_matrix;
        return m[13] - enemy_a_ankle_drop * m[5];
    }
    std::unique_ptr<actor> beast_;
};

TEST_F(EnemyAPack, EveryModelLoadsAndEveryMotionHoldsItsFrames) {
    for (u32 id : enemy_a_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    for (u32 id : enemy_a_defeat_model_ids) EXPECT_TRUE(model_slot_flags(id) & model_slot_drawable) << id;
    ASSERT_EQ(motion_set_state(enemy_a_motion_set), u32(motion_set_loaded));
    for (u16 id : wqcontent::motionSetList(enemy_a_motion_set)) {
        const s16 n = motion_frame_count(id);
        EXPECT_NE(motion_get_frame(enemy_a_model_type, id, s32(motion_data_frames(n) - 1)), nullptr) << id;
    }
}

// Standing, both soles touch the ground, so the legs' ground following starts from rest; the
// chest stands well above a man's head.
TEST_F(EnemyAPack, StandingItsSolesAreOnTheGround) {
    start(35);
    frames(1);
    for (s16 foot : { 12, 15 }) EXPECT_NEAR(sole_y(foot), 0.0f, 0.5f) << foot;
    EXPECT_GT(at(enemy_a_bone_head)[1], 30.0f);
}

// The stalk gaits carry it forward (-z), the back-offs and the stagger back (+z): the states only
// steer and rely on the motion to close or open the distance. After its dive it treads water in
// place until the view is on it.
TEST_F(EnemyAPack, GaitsCarryItForwardAndBackOffsBack) {
    struct Way {
        s32 motion;
        f32 sign;   // -1 forward, +1 back, 0 in place
    };
    for (const Way& w : { Way{ 21, -1 }, Way{ 25, -1 }, Way{ 26, -1 }, Way{ 27, -1 }, Way{ 28, -1 }, Way{ 44, -1 },
                          Way{ 55, 1 }, Way{ 56, 1 }, Way{ 60, 1 }, Way{ 37, 0 } }) {
        start(w.motion, true);
        frames(1);
        const f32 z0 = beast_->pos[2];
        frames(motion_frame_count(w.motion));
        if (w.sign == 0.0f) EXPECT_NEAR(beast_->pos[2], z0, 1.0f) << w.motion << ": treading water where it dived";
        else EXPECT_GT((beast_->pos[2] - z0) * w.sign, 8.0f) << w.motion;
        EXPECT_NEAR(beast_->pos[0], 0.0f, 0.5f) << w.motion;
    }
}

// The collapse ends with the chest far below the feet it stood on (it falls back off the edge
// into the water); the roar opens the jaw; the leap tucks the feet up at its held frame 65.
TEST_F(EnemyAPack, TheCollapseSinksTheRoarGapesAndTheLeapTucks) {
    start(29);
    frames(motion_frame_count(29));
    EXPECT_LT(at(enemy_a_bone_chest)[1], -15.0f);
    // The jaw's tip (6 units ahead of its hinge) against the snout's (6 ahead of the head's joint).
    auto gape = [this] {
        const f32* jm = beast_->parts[enemy_a_bone_jaw].bone_matrix;
        const f32* hm = beast_->parts[enemy_a_bone_head].bone_matrix;
        return (hm[13] - 6.0f * hm[9]) - (jm[13] - 6.0f * jm[9]);
    };
    start(35);
    frames(1);
    const f32 shut = gape();
    start(31);
    frames(motion_frame_count(31) / 2);
    EXPECT_GT(gape(), shut + 2.0f) << "the jaw hangs open";
    start(53);
    frames(1);
    const f32 feet_standing = at(15)[1] - at(enemy_a_bone_pelvis)[1];
    frames(64);
    EXPECT_GT(at(15)[1] - at(enemy_a_bone_pelvis)[1], feet_standing + 3.0f) << "the feet tucked up";
}

} // namespace
