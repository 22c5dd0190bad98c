// The mounted boss on a real Direct3D 8 device, from the data pack's writers: the winged mount
// with its rider, hovering beside the giant it fights with. With WQ_SHOT_DIR set, the frame is
// saved there as a BMP file.
#include <gtest/gtest.h>

#include <vector>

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
#include "mounted_boss_pictures.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "player_records.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "task_tree.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class MountedBossOnDevice : public ActorsOnDevice {
protected:
    // The pack's models, motions and pictures: the boss, its mount and the rider's picture group.
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB", "TEX.HAB" }; }
    void request() override {
        res_request_model_group(enemy_a_group);
        res_request_model_group(mounted_boss_group);
        res_request_motion_set(giant_motion_set);
        res_request_motion_set(mounted_boss_motion_set);
        res_request_picture_group(mounted_boss_picture_group);
    }
    void SetUp() override {
        ActorsOnDevice::SetUp();
        g_game_mode = 4;   // the giant goes straight to its place
        scene_light_on();
    }
    void TearDown() override {
        g_active_player = 0;
        picture_groups_reset_for_test();   // its textures go with the device
        ActorsOnDevice::TearDown();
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

// Before a run the countdown's numbers show over the screen's middle, 3 first; nobody playing,
// nothing shows.
TEST_F(MountedBossOnDevice, TheCountdownBeforeARunShowsOverTheBoss) {
    ASSERT_EQ(picture_group_state(mounted_boss_picture_group), picture_group_loaded);
    boss_ = {};
    boss_.variant = 2;
    boss_.first_motion = 1097;
    boss_.end_path = -1;
    boss_.fight_hp = boss_.angry_hp = boss_.phase_hp = 100;
    actor* boss = make(mounted_boss_init, &boss_, mounted_boss_type_data);
    walk();
    boss->hp = boss->hp_initial = 100;
    actor_set_state(boss, mounted_boss_attack_runs);
    boss->step = 8;
    boss->pos[0] = -40.0f, boss->pos[1] = -5.0f, boss->pos[2] = -95.0f;
    boss->angle_y = 0x5000;
    g_active_player = -1;
    const Frame before = walk();
    boss->timer = 0;
    g_active_player = 0;
    const Frame counting = walk();
    saveShot(counting, "h3-mounted-boss-countdown");
    // The 3's lit segments, right of the boss, where nothing was before.
    EXPECT_EQ(litPixels(before, 300, 160, 420, 320), 0u);
    EXPECT_GT(litPixels(counting, 300, 160, 420, 320), 400u) << "the countdown's 3 shows";
}

}  // namespace
