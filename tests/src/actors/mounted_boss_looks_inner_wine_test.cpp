// The mounted boss on a real Direct3D 8 device, from the data pack's writers: the winged mount
// with its rider, hovering beside the giant it fights with. With WQ_SHOT_DIR set, the frame is
// saved there as a BMP file.
#include <gtest/gtest.h>

#include <vector>

#include "../../../tools/content/enemy_a_pack.h"
#include "../../../tools/content/giant_pack.h"
#include "../../../tools/content/mounted_boss_pack.h"
#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "actors_on_device.h"
#include "enemy_a_content.h"
#include "giant.h"
#include "giant_content.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "mounted_boss.h"
#include "mounted_boss_content.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class MountedBossOnDevice : public ActorsOnDevice {
protected:
    std::vector<Archive> archives() const override {
        return { { "POL.HAB", { wqcontent::enemyAPackItem(), wqcontent::mountedBossPackItem() } },
                 { "MOT.HAB", { wqcontent::giantMotionSetItem(), wqcontent::mountedBossMotionSetItem() } } };
    }
    void request() override {
        res_request_model_group(enemy_a_group);
        res_request_model_group(mounted_boss_group);
        res_request_motion_set(giant_motion_set);
        res_request_motion_set(mounted_boss_motion_set);
    }
    void SetUp() override {
        ActorsOnDevice::SetUp();
        g_game_mode = 4;   // the giant goes straight to its place
        scene_light_on();
    }
    actor* make(task_update_fn init, const void* data, u32 size) {
        actor* a = spawn(init);
        EXPECT_NE(a, nullptr);
        a->spawn_data = reinterpret_cast<const u8*>(data);
        a->spawn_data_size = size;
        return a;
    }
    mounted_boss_type_record boss_{};
    u8 giant_[giant_type_data] = {};
};

TEST_F(MountedBossOnDevice, TheMountAndItsRiderHoverBesideTheGiant) {
    for (u32 id : mounted_boss_model_ids) ASSERT_NE(model_get_handle(id), nullptr) << id;
    // The giant (variant 0, with no partner: it stands where it is put).
    giant_[1] = 0;
    actor* giant = make(giant_init, giant_, sizeof giant_);
    walk();
    giant->pos[0] = 30.0f, giant->pos[1] = -42.0f, giant->pos[2] = -140.0f;
    giant->angle_y = 0xC000;   // turned to face the boss
    Frame alone = walk();
    for (int i = 0; i < 3; ++i) alone = walk();
    const u32 giant_only = litPixels(alone, 0, 0, 320, 480);

    // The boss as scenery (variant 3): drawn with its rider, no fight.
    boss_.variant = 3;
    boss_.first_motion = 1097;
    boss_.end_path = -1;
    actor* boss = make(mounted_boss_init, &boss_, mounted_boss_type_data);
    boss->pos[0] = -22.0f, boss->pos[1] = 2.0f, boss->pos[2] = -95.0f;
    boss->angle_y = 0x5000;
    Frame f = alone;
    for (int i = 0; i < 12; ++i) f = walk();
    saveShot(f, "h5-mounted-boss-and-giant");
    EXPECT_GT(litPixels(f, 0, 0, 320, 480), giant_only + 3000u) << "the mount and rider show left of the giant";
    EXPECT_GT(litPixels(f, 320, 0, 640, 480), 3000u) << "the giant shows";
}

}  // namespace
