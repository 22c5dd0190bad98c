// Stage 6's creatures on a real Direct3D 8 device, from the data pack's writers: a group of
// winged creatures with their riders circling ahead of the viewer and a passing one flying off,
// and the leaping swimmers hopping in, show their bodies where they fly and swim. With
// WQ_SHOT_DIR set, the frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "actors_on_device.h"
#include "flyer_content.h"
#include "flying_creatures.h"
#include "leaper_model_content.h"
#include "leaping_creature.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "orb_boss_content.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class CreaturesOnDevice : public ActorsOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB" }; }
    void request() override {
        res_request_model_group(orb_boss_group);
        res_request_model_group(leaper_model_group);
        res_request_motion_set(flyer_motion_set);
    }
    void SetUp() override {
        ActorsOnDevice::SetUp();
        g_game_mode = 4;
        g_player_count = 1;
        g_enemy_count = g_enemy_count_b = 0;
        scene_light_on();   // both creatures are drawn under scene light 1
        g_leaper_surface_y = -20.0f;   // the swimmers glide above it, drawn whole
    }
    static actor* spawn(task_update_fn init, f32 x, f32 y, f32 z) {
        actor* a = ActorsOnDevice::spawn(init);
        if (!a) return nullptr;
        a->pos[0] = x, a->pos[1] = y, a->pos[2] = z;
        a->hp = a->hp_initial = 1;
        return a;
    }
};

TEST_F(CreaturesOnDevice, TheWingedCreaturesCircleWithTheirRidersAndOnePassesAway) {
    for (u32 id : orb_boss_minion_part_models) ASSERT_NE(model_get_handle(id), nullptr) << id;
    const Frame empty = walk();
    actor* group = spawn(enemy_type46_init, 0.0f, 4.0f, -70.0f);
    ASSERT_NE(group, nullptr);
    group->variant = 2;
    actor* passing = spawn(enemy_type48_init, 22.0f, 14.0f, -45.0f);
    ASSERT_NE(passing, nullptr);
    Frame f = empty;
    for (int i = 0; i < 40; ++i) f = walk();
    saveShot(f, "h4-stage6-flyers");
    EXPECT_EQ(g_enemy_count, 4u) << "four circling (the passing one is counted by nothing)";
    EXPECT_GT(litPixels(f, 120, 40, 520, 440), litPixels(empty, 120, 40, 520, 440) + 3000u) << "the circle shows";
    EXPECT_GT(litPixels(f, 400, 0, 640, 240), litPixels(empty, 400, 0, 640, 240) + 300u) << "the passing one, up and right";
}

TEST_F(CreaturesOnDevice, TheSwimmersHopTowardTheEye) {
    for (u32 id : leaper_model_ids) ASSERT_NE(model_get_handle(id), nullptr) << id;
    const Frame empty = walk();
    // They swim toward an eye off to the right, so the view sees them side on.
    for (camera_slot& c : g_camera_slots) c.pose.eye[0] = 60.0f, c.pose.eye[2] = -12.0f;
    static const leaper_type_data data = { 0.1f, 0.1f, 1.5f, 2, leaper_kind_plain, 4, 2, 40 };
    const f32 at[3][3] = { { -3.5f, -2.2f, -10.0f }, { 0.5f, -1.6f, -13.0f }, { 3.5f, -2.4f, -9.0f } };
    for (const auto& p : at) {
        actor* a = spawn(leaper_init, p[0], p[1], p[2]);
        ASSERT_NE(a, nullptr);
        a->spawn_data = reinterpret_cast<const u8*>(&data);
        a->spawn_data_size = leaper_type_data_size;
    }
    Frame f = empty;
    for (int i = 0; i < 30; ++i) f = walk();
    saveShot(f, "h4-stage6-swimmers");
    EXPECT_EQ(g_enemy_count, 3u);
    EXPECT_GT(litPixels(f, 100, 240, 540, 480), litPixels(empty, 100, 240, 540, 480) + 2000u) << "the swimmers show below the eye";
}

}  // namespace
