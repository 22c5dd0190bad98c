// The data pack's zombie on a real Direct3D 8 device: its part models and motions, written by
// the content writers into "POL.HAB" and "MOT.HAB", load through the game's jobs. Facing the
// viewer it shows a head, a body, two arms held out and two legs; seen from the side its
// legs' pixels move as it walks. With WQ_SHOT_DIR set, the frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "../framework/game_device_fixture.h"
#include "actor_record.h"
#include "archive_loader.h"
#include "frame_present.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "zombie_content.h"
#include "zombie_pack_actor.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class ZombieOnDevice : public GameOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB" }; }
    void SetUp() override {
        GameOnDevice::SetUp();
        zombie_ = zombie_pack_actor();
    }
    void TearDown() override {
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        GameOnDevice::TearDown();
    }
    // Hips at the screen's centre, 40 units in front of the viewer, turned by `yaw`; on the spot.
    void start(s32 motion, u32 yaw) {
        zombie_->model.model_type = zombie_kind0;
        zombie_->model.motion_id = motion;
        zombie_->pos[0] = 0, zombie_->pos[1] = -zombie_hip_height, zombie_->pos[2] = -40.0f;
        zombie_->angle_y = yaw;
        model_init(zombie_->model, zombie_->pos, zombie_->parts);
        zombie_->model.model_flags = model_flag_draw_bones;
        motion_set(zombie_->model, motion);
    }
    Frame draw_frame() {
        beginFrame(0, 0, 0);
        render_frame_reset();
        matrix_identity();
        model_update_draw(zombie_->model, zombie_->pos, zombie_->parts);
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        return capture();
    }
    std::unique_ptr<actor> zombie_;
};

// 16 pixels a unit at 40 units: the hips at (320, 240), the head 6 to 8 units up, the feet 9
// units down, the legs 1 unit either side, the shoulders 2.4.
TEST_F(ZombieOnDevice, FacingTheViewerItShowsHeadBodyArmsAndLegs) {
    for (u32 id : zombie_model_ids) ASSERT_NE(model_get_handle(id), nullptr) << id;
    start(299, 0x8000);
    const Frame f = draw_frame();
    saveShot(f, "zombie_stand_front");
    EXPECT_GT(litPixels(f, 308, 110, 332, 135), 400u) << "head";
    EXPECT_GT(litPixels(f, 300, 180, 340, 225), 1200u) << "body";
    EXPECT_GT(litPixels(f, 296, 300, 312, 360), 600u) << "a leg";
    EXPECT_GT(litPixels(f, 328, 300, 344, 360), 600u) << "the other leg";
    EXPECT_GT(litPixels(f, 262, 150, 286, 200), 200u) << "an arm";
    EXPECT_GT(litPixels(f, 354, 150, 378, 200), 200u) << "the other arm";
    EXPECT_EQ(litPixels(f, 300, 40, 340, 90), 0u) << "nothing above the head";
    EXPECT_EQ(litPixels(f, 150, 250, 240, 400), 0u) << "nothing beside the legs";
}

TEST_F(ZombieOnDevice, SeenFromTheSideItsLegsMoveAsItWalks) {
    start(301, 0x4000);
    const Frame first = draw_frame();
    saveShot(first, "zombie_walk_side_0");
    for (int i = 0; i < 12; ++i) ++zombie_->model.frame_counter, draw_frame();
    const Frame stride = draw_frame();
    saveShot(stride, "zombie_walk_side_12");
    u32 changed = 0;
    for (u32 y = 250; y < 400; ++y)
        for (u32 x = 160; x < 480; ++x) changed += (first.pixels[y * first.pitch_words + x] & 0xFFFFFF) != 0 &&
                                                   (stride.pixels[y * stride.pitch_words + x] & 0xFFFFFF) == 0;
    EXPECT_GT(changed, 300u) << "the legs' pixels move";
    EXPECT_GT(litPixels(stride, 160, 100, 480, 240), 1000u) << "the upper body is still drawn";
}

}  // namespace
