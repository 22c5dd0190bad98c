// The survivor and the window figure as the data pack holds them, read back through the game's
// own loaders: their trees on the zombie's skeleton, the head's nine faces, every motion the
// route scripts and the motion figure play with its frame count, and poses that read as what
// they are named for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "../../../tools/content/human_pack.h"
#include "../../../tools/content/zombie_pack.h"
#include "actor_record.h"
#include "actor_services.h"
#include "archive_loader.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "human_content.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_figure.h"
#include "motion_tracks.h"
#include "render_queue.h"
#include "../framework/render_recorder.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "zombie_content.h"
#include "../framework/model_folder_fixture.h"
#include "src/task_heap_environment.h"

namespace {

namespace rr = render_recorder;
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct Person {
    const char* name;
    s16 model_type;
    u32 group;
    u16 set;
    u32 first;
};
const Person kPeople[] = {
    { "survivor", survivor_model_type, survivor_group, survivor_motion_set, survivor_first_model },
    { "window figure", window_figure_model_type, window_figure_group, window_figure_motion_set, window_figure_first_model },
};

void tree_bones(const bone_tree_node* node, s16 parent, std::vector<std::pair<s16, s16>>& out, std::map<s16, u32>& models,
                u32 depth) {
    ASSERT_LT(depth, 32u);
    out.push_back({ node->bone_id, parent });
    models[node->bone_id] = node->model_id;
    for (s16 i = 0; i < node->child_count; ++i) tree_bones(node->children[i], node->bone_id, out, models, depth + 1);
}

// The route character and the followers find the head, the body and the feet where the zombie
// has them; each bone shows its own model of the person's group, none twice.
TEST(HumanContent, TreesFollowTheZombieSkeletonWithTheirOwnModels) {
    std::vector<std::pair<s16, s16>> zombie;
    std::map<s16, u32> zombie_models;
    tree_bones(g_bone_tree_table[zombie_kind0], -1, zombie, zombie_models, 0);
    for (const Person& p : kPeople) {
        SCOPED_TRACE(p.name);
        const bone_tree_node* root = g_bone_tree_table[p.model_type];
        ASSERT_NE(root, nullptr);
        std::vector<std::pair<s16, s16>> bones;
        std::map<s16, u32> models;
        tree_bones(root, -1, bones, models, 0);
        EXPECT_EQ(bones, zombie);
        EXPECT_EQ(wqcontent::motionTableBones(u16(p.model_type)), human_bones);
        std::set<u32> seen;
        const model_group_def* group = nullptr;
        for (const model_group_def& g : model_group_defs)
            if (g.group == p.group) group = &g;
        ASSERT_NE(group, nullptr);
        const std::set<u32> in_group(group->model_ids, group->model_ids + group->model_count);
        for (const auto& [bone, model] : models) {
            if (bone == 0) continue;
            EXPECT_TRUE(in_group.count(model)) << "bone " << bone << " model " << model;
            EXPECT_TRUE(seen.insert(model).second) << "bone " << bone;
        }
        // The face sets add 0..9 to the head model: all ten lie in the group, and none is
        // another bone's model.
        for (u32 face = 0; face < human_faces; ++face) {
            EXPECT_TRUE(in_group.count(models[2] + face)) << "face " << face;
            if (face > 0) {
                EXPECT_FALSE(seen.count(models[2] + face)) << "face " << face;
            }
        }
        EXPECT_EQ(in_group.size(), seen.size() + human_faces - 1) << "no model left over";
    }
}

// The motions the route scripts (by id) and the motion figure's sequences play, with frame
// counts long enough to read as a scene.
struct MotionNeed {
    u16 id;
    u16 set;
    s16 frames;
};
const MotionNeed kMotions[] = {
    { 701, survivor_motion_set, 60 }, { 702, survivor_motion_set, 48 }, { 703, survivor_motion_set, 32 },
    { 704, survivor_motion_set, 60 }, { 705, survivor_motion_set, 40 }, { 706, survivor_motion_set, 90 },
    { 707, survivor_motion_set, 60 }, { 708, survivor_motion_set, 90 },
    { 803, window_figure_motion_set, 40 }, { 805, window_figure_motion_set, 30 }, { 806, window_figure_motion_set, 60 },
    { 808, window_figure_motion_set, 90 }, { 809, window_figure_motion_set, 40 }, { 810, window_figure_motion_set, 40 },
    { 812, window_figure_motion_set, 24 }, { 813, window_figure_motion_set, 50 }, { 814, window_figure_motion_set, 40 },
};

TEST(HumanContent, EverySequenceMotionIsListedAndTheWriterRefusesOneWithoutAMaker) {
    std::set<u16> listed;
    for (const MotionNeed& m : kMotions) listed.insert(m.id);
    for (u32 row = 0; row < motion_figure_rows; ++row)
        for (u32 e = 0; e < motion_figure_entries; ++e) {
            const s16 id = motion_figure_sequences[row][e];
            if (id >= 0) {
                EXPECT_TRUE(listed.count(u16(id))) << id;
            }
        }
    EXPECT_EQ(window_figure_model_type, motion_figure_model_type);
    std::map<std::uint16_t, wqcontent::HumanFrameFn> makers = wqcontent::survivorMotionMakers();
    EXPECT_NO_THROW(wqcontent::humanMotionsFrom(survivor_motion_set, u16(survivor_model_type), makers));
    makers.erase(survivor_motion_shot);
    EXPECT_THROW(wqcontent::humanMotionsFrom(survivor_motion_set, u16(survivor_model_type), makers), std::runtime_error);
}

class HumanPack : public wqtest::ModelFolder {
protected:
    void SetUp() override {
        ModelFolder::SetUp();
        addArchive("POL.HAB", { wqcontent::contentModelPackItem(), wqcontent::survivorPackItem(), wqcontent::windowFigurePackItem() });
        addArchive("TEX.HAB", { wqcontent::contentTextureItem() });
        addArchive("MOT.HAB", { wqcontent::survivorMotionSetItem(), wqcontent::windowFigureMotionSetItem() });
        hab_open_archives();
        model_bank_start();
        identity_camera();
        person_.reset(new actor{});
        person_->target_index = -1;
        person_->scale = 1.0f;
        g_current_actor = person_.get();
        for (const Person& p : kPeople) {
            res_request_model_group(p.group);
            res_request_motion_set(p.set);
        }
        res_wait_all();
    }
    void TearDown() override {
        if (person_) {
            model_free_channels(*person_);
            task_free_block(person_->model.channels);
        }
        g_current_actor = nullptr;
        ModelFolder::TearDown();
    }
    void start(s16 model_type, s32 motion) {
        person_->model = {};
        person_->model.model_type = model_type;
        person_->model.motion_id = motion;
        std::memset(person_->pos, 0, sizeof person_->pos);
        model_init(person_->model, person_->pos, person_->parts);
        motion_set(person_->model, motion);
    }
    void frame() {
        matrix_identity();
        model_update_draw(person_->model, person_->pos, person_->parts);
        ++person_->model.frame_counter;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    const f32* at(s16 bone) const { return &person_->parts[bone].bone_matrix[12]; }
    std::unique_ptr<actor> person_;
};

TEST_F(HumanPack, EveryModelDrawsAndEveryMotionHoldsItsFrames) {
    for (const Person& p : kPeople) {
        for (u32 i = 0; i < human_model_count; ++i) {
            EXPECT_TRUE(model_slot_flags(p.first + i) & model_slot_drawable) << p.name << " " << p.first + i;
        }
        EXPECT_EQ(motion_set_state(p.set), u32(motion_set_loaded)) << p.name;
    }
    for (const MotionNeed& m : kMotions) {
        EXPECT_EQ(motion_frame_count(m.id), m.frames) << m.id;
        EXPECT_EQ(motion_set_of(m.id), m.set) << m.id;
        const s16 type = m.set == survivor_motion_set ? survivor_model_type : window_figure_model_type;
        EXPECT_NE(motion_get_frame(type, m.id, s32(motion_data_frames(m.frames) - 1)), nullptr) << m.id;
    }
    start(survivor_model_type, survivor_motion_stand);
    rr::g.calls.clear();
    frame();
    EXPECT_GE(rr::count("draw("), 15u) << "every part drawn";
}

// Standing, the person is upright with its feet on the ground; the walk and the run carry it
// along its facing (-z), the run faster.
TEST_F(HumanPack, TheSurvivorStandsWalksAndRuns) {
    start(survivor_model_type, survivor_motion_stand);
    frame();
    EXPECT_GT(at(2)[1], 13.0f) << "head up";
    for (s16 foot : { 12, 15 }) EXPECT_NEAR(at(foot)[1], 0.2f, 0.4f) << foot;
    for (s16 hand : { 5, 8 }) EXPECT_LT(at(hand)[1], at(9)[1]) << "hands hang by the hips";
    f32 stride[2] = {};
    for (int i = 0; i < 2; ++i) {
        const s32 motion = i ? survivor_motion_run : survivor_motion_walk;
        start(survivor_model_type, motion);
        person_->model.model_flags |= model_flag_root_motion;
        frame();
        const f32 z0 = person_->pos[2];
        frames(motion_frame_count(motion));
        stride[i] = z0 - person_->pos[2];
        EXPECT_NEAR(person_->pos[0], 0.0f, 1e-3f) << motion;
    }
    EXPECT_GT(stride[0], 6.0f) << "the walk moves it forward";
    EXPECT_GT(stride[1] / 32.0f, 1.4f * stride[0] / 48.0f) << "the run is faster";
}

// Each gesture puts the hands and head where its name says, at a frame in its middle.
TEST_F(HumanPack, GesturesReadAsTheirNames) {
    // Waving and cowering: both hands above the head.
    for (s32 motion : { s32(survivor_motion_wave), s32(survivor_motion_cower) }) {
        start(survivor_model_type, motion);
        frames(20);
        for (s16 hand : { 5, 8 }) EXPECT_GT(at(hand)[1], at(2)[1]) << motion << " hand " << hand;
    }
    start(survivor_model_type, survivor_motion_cower);
    frames(20);
    EXPECT_LT(at(2)[1], 11.0f) << "crouched low";
    // Shot down: lying on the ground at the end, and still.
    start(survivor_model_type, survivor_motion_shot);
    frames(89);
    EXPECT_LT(at(2)[1], 3.0f) << "the head lies on the ground";
    const f32 lying = at(2)[2];
    frame();
    EXPECT_NEAR(at(2)[2], lying, 1e-3f);
    // The window figure points forward and down; hides its face in its hands.
    start(window_figure_model_type, window_figure_point);
    frames(10);
    EXPECT_LT(at(5)[2], at(3)[2] - 4.0f) << "the right hand reaches forward";
    EXPECT_LT(at(5)[1], at(3)[1]) << "and down";
    start(window_figure_model_type, window_figure_sob);
    frames(10);
    for (s16 hand : { 5, 8 }) EXPECT_NEAR(at(hand)[1], at(2)[1] + 1.0f, 2.5f) << hand;
    start(window_figure_model_type, window_figure_hop);
    frames(12);
    EXPECT_GT(at(9)[1], human_hip_height + 1.0f) << "off the ground";
}

} // namespace
