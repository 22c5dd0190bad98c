// The data pack's animated figure on a real Direct3D 8 device: its limb models and its walk,
// written by the content writers into "POL.HAB" and "MOT.HAB", load through the game's jobs;
// seen from the side, the figure is drawn at motion frames 0 and 8 of its walk, and the legs'
// pixels move from under the hips to a stride. With WQ_SHOT_DIR set, both frames are saved
// there as BMP files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "actor_record.h"
#include "archive_loader.h"
#include "figure_content.h"
#include "game_device_fixture.h"
#include "frame_present.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "texture_table.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class FigureWalk : public GameOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB" }; }
    void SetUp() override {
        GameOnDevice::SetUp();
        owner_.reset(new actor{});
        g_current_actor = owner_.get();
    }
    void TearDown() override {
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        GameOnDevice::TearDown();
    }
    // One drawn frame of the game: the scene's top is the view, the model updates and draws.
    Frame draw_frame() {
        beginFrame(0, 0, 0);
        render_frame_reset();
        matrix_identity();
        model_update_draw(owner_->model, owner_->pos, owner_->parts);
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        return capture();
    }
    std::unique_ptr<actor> owner_;
};

// The figure stands 5 units in front of the viewer (128 pixels a unit) with its hips at the
// centre, turned a quarter so that it walks to the right across the screen. Root motion is off:
// the root's own travel (0.05 a data frame) carries it 25 pixels to the right by frame 8. Its
// feet are 0.9 units (115 pixels) below the hips.
constexpr u32 kUnderHips[4] = { 305, 300, 335, 360 };       // both legs at frame 0
constexpr u32 kStrideAhead[4] = { 380, 295, 420, 345 };     // the leg swung forward at frame 8
constexpr u32 kStrideBehind[4] = { 285, 320, 306, 355 };    // and the one swung back

TEST_F(FigureWalk, TheLegsPixelsMoveFromUnderTheHipsToAStride) {
    res_request_model_group(figure_group);
    res_wait_all();
    for (u32 id : figure_model_ids) ASSERT_NE(model_get_handle(id), nullptr) << id;
    owner_->model.model_type = model_type_figure;
    owner_->model.motion_id = motion_id_figure_walk;
    owner_->pos[1] = -figure_hip_height;
    owner_->pos[2] = -5.0f;
    owner_->angle_y = 0x4000;
    model_init(owner_->model, owner_->pos, owner_->parts);
    owner_->model.model_flags = model_flag_draw_bones;   // on the spot
    motion_set(owner_->model, motion_id_figure_walk);
    owner_->model.root_reference[2] = 0;

    const Frame standing = draw_frame();
    saveShot(standing, "figure_walk_frame0");
    for (int i = 0; i < 8; ++i) ++owner_->model.frame_counter, draw_frame();
    ASSERT_EQ(owner_->model.motion_frame, 8);
    const Frame stride = draw_frame();
    saveShot(stride, "figure_walk_frame8");

    EXPECT_GT(litPixels(standing, kUnderHips[0], kUnderHips[1], kUnderHips[2], kUnderHips[3]), 600u);
    EXPECT_EQ(litPixels(standing, kStrideAhead[0], kStrideAhead[1], kStrideAhead[2], kStrideAhead[3]), 0u);
    EXPECT_EQ(litPixels(standing, kStrideBehind[0], kStrideBehind[1], kStrideBehind[2], kStrideBehind[3]), 0u);
    EXPECT_GT(litPixels(stride, kStrideAhead[0], kStrideAhead[1], kStrideAhead[2], kStrideAhead[3]), 150u);
    EXPECT_GT(litPixels(stride, kStrideBehind[0], kStrideBehind[1], kStrideBehind[2], kStrideBehind[3]), 60u);
    // The head keeps its height: the walk swings the limbs.
    EXPECT_GT(litPixels(standing, 300, 120, 345, 155), 600u);
    EXPECT_GT(litPixels(stride, 325, 120, 370, 155), 600u);
}

}  // namespace
