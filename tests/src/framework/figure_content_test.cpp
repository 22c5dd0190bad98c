// The data pack's animated figure and banner prop, loaded through the game's own jobs: the
// figure's limbs follow its walk, and the banner cloth's free corners follow the pole's top
// through the attachment channel made from the game's channel table, which matches what the
// channel writer makes from the cloth's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../../../tools/content/figure_pack.h"
#include "actor_record.h"
#include "archive_loader.h"
#include "model_folder_fixture.h"
#include "figure_content.h"
#include "framework_services.h"
#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_channels.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "render_queue.h"
#include "render_recorder.h"
#include "render_states.h"
#include "resource_queue.h"
#include "camera_slots.h"
#include "skeletal_model.h"
#include "stage_word_figure.h"
#include "task_tree.h"
#include "texture_table.h"
#include "src/task_heap_environment.h"

namespace {

namespace rr = render_recorder;
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

TEST(FigureContent, TheGamesChannelTableIsWhatTheWriterMakes) {
    const std::vector<u8> written = wqcontent::bannerChannel();
    ASSERT_EQ(written.size(), sizeof banner_channel_words);
    EXPECT_EQ(std::memcmp(written.data(), banner_channel_words, written.size()), 0);
    const std::vector<u8> cloth = wqcontent::writeModel(wqcontent::bannerCloth());
    EXPECT_EQ(model_channel_check(written.data(), u32(written.size()), u32(cloth.size())), model_channel_ok);
}

class FigurePack : public wqtest::ModelFolder {
protected:
    void SetUp() override {
        ModelFolder::SetUp();
        addBuiltArchive("POL.HAB");
        addBuiltArchive("MOT.HAB");
        hab_open_archives();
        owner_.reset(new actor{});
        g_current_actor = owner_.get();
        res_request_model_group(figure_group);
        res_wait_all();
    }
    void TearDown() override {
        if (owner_) {
            model_free_channels(*owner_);
            task_free_block(owner_->model.channels);   // the entry block goes with the actor's task
        }
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        ModelFolder::TearDown();
    }
    void start(s16 type, s32 motion) {
        owner_->model.model_type = type;
        owner_->model.motion_id = motion;
        owner_->pos[2] = -6;
        model_init(owner_->model, owner_->pos, owner_->parts);
        motion_set(owner_->model, motion);
    }
    void frame() {
        matrix_identity();
        model_update_draw(owner_->model, owner_->pos, owner_->parts);
        ++owner_->model.frame_counter;
    }
    std::unique_ptr<actor> owner_;
};

TEST_F(FigurePack, TheFiguresLimbsFollowItsWalk) {
    for (u32 id : figure_model_ids) EXPECT_NE(model_get_handle(id), nullptr) << id;
    start(model_type_figure, motion_id_figure_walk);
    rr::g.calls.clear();
    frame();
    EXPECT_GE(rr::count("draw("), 9u) << "every limb drawn";
    const f32 arm_at_0 = owner_->parts[figure_bone_arm_left].bone_matrix[9];
    const f32 thigh_at_0 = owner_->parts[figure_bone_thigh_left].bone_matrix[9];
    for (int i = 0; i < 8; ++i) frame();   // motion frame 8: a quarter of the stride
    const actor_part& arm = owner_->parts[figure_bone_arm_left];
    const actor_part& thigh = owner_->parts[figure_bone_thigh_left];
    // The left thigh swings forward and the left arm back, by their angles at data frame 4.
    EXPECT_NEAR(arm_at_0, 0.0f, 1e-5f);
    EXPECT_NEAR(thigh_at_0, 0.0f, 1e-5f);
    EXPECT_EQ(thigh.angles[0], wqcontent::angleOf(0.09));
    EXPECT_EQ(arm.angles[0], wqcontent::angleOf(-0.08));
    EXPECT_NEAR(thigh.bone_matrix[9], -std::sin(0.09 * 6.283185307179586), 1e-3);
    EXPECT_NEAR(arm.bone_matrix[9], std::sin(0.08 * 6.283185307179586), 1e-3);
    // Root motion carried the figure forward 0.05 a data frame.
    EXPECT_NEAR(owner_->pos[2], -6.0f + 0.2f, 1e-5f);
}

// The stage's stand-in figure walks on the spot: its legs swing from frame to frame while its
// feet stay where they stood.
TEST_F(FigurePack, TheStageFigureWalksOnTheSpot) {
    task_free_all();
    identity_camera();
    stage_word_figure_start();
    res_wait_all();
    std::vector<s32> thigh;
    std::vector<f32> drawn_x;   // where the first limb is drawn across the view (the walk's way)
    for (u32 f = 0; f < 40; ++f) {   // more than a loop of the walk
        rr::g.calls.clear();
        task_run_tree(task_get_root());
        task_header* task = task_get_root()->first_pre;
        ASSERT_NE(task, nullptr);
        const actor& figure = *reinterpret_cast<const actor*>(task);
        thigh.push_back(figure.parts[figure_bone_thigh_left].angles[0]);
        const std::vector<std::string> loads = rr::only({ "load_matrix(" });
        ASSERT_FALSE(loads.empty()) << "frame " << f << " draws nothing";
        drawn_x.push_back(std::stof(loads[0].substr(std::strlen("load_matrix("))));
    }
    EXPECT_NE(thigh[1], thigh[9]) << "the legs do not move";
    EXPECT_NE(thigh[5], thigh[9]);
    for (f32 x : drawn_x) EXPECT_NEAR(x, drawn_x[0], 0.05f) << "the figure left its spot";
    task_free_all();
}

TEST_F(FigurePack, TheBannersFreeCornersFollowThePolesTop) {
    start(model_type_banner, motion_id_banner_sway);
    ASSERT_EQ(owner_->model.channel_count, 1);
    for (int i = 0; i < 5; ++i) frame();   // motion frame 4: data frame 2, the sway at its widest
    ASSERT_EQ(owner_->model.channels[0].started, 1);
    const u8* cloth = model_get_handle(model_id_banner_cloth);
    ASSERT_NE(cloth, nullptr);
    f32 top[3], bottom[3];
    std::memcpy(top, cloth + banner_cloth_vertex_offset(1), sizeof top);
    std::memcpy(bottom, cloth + banner_cloth_vertex_offset(3), sizeof bottom);
    const f64 turn = f64(wqcontent::angleOf(0.06)) * 6.283185307179586 / 65536.0;
    EXPECT_NEAR(top[0], std::cos(turn), 1e-4);
    EXPECT_NEAR(top[1], 2.0, 1e-4);
    EXPECT_NEAR(top[2], -std::sin(turn), 1e-4);
    EXPECT_NEAR(bottom[1], 1.5, 1e-4);
    EXPECT_NEAR(bottom[2], -std::sin(turn), 1e-4);
    // The pole side stays where the writer put it.
    f32 fixed[3];
    std::memcpy(fixed, cloth + banner_cloth_vertex_offset(0), sizeof fixed);
    EXPECT_NEAR(fixed[2], 0.0f, 1e-6f);
}

} // namespace
