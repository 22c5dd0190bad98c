// Stage 6's rooftop creatures and stage 5's depot on a real Direct3D 8 device, from the data
// pack's writers and seen from the eyes their areas stand the camera at: diving flyers taking
// off from the roof ridge and climbing out of the stairwell, creatures with riders on their
// numbered path while the flock takes off ahead, and the depot's fires, crate stack, parked cart
// and blasts. Each scene must light more of the screen than the empty frame. With WQ_SHOT_DIR
// set, the frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/stage_scripts/stage_05_depot.h"
#include "../../../tools/content/stage_scripts/stage_06_sky.h"
#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "../actors/actors_on_device.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "diver_model_content.h"
#include "diving_flyers.h"
#include "flyer_content.h"
#include "flying_creatures.h"
#include "framework_services.h"
#include "game_state.h"
#include "gimmicks.h"
#include "matrix_transforms.h"
#include "orb_boss_content.h"
#include "path_rig_content.h"
#include "prop_content.h"
#include "resource_queue.h"
#include "stage_services.h"

namespace {

using namespace wine_frame;
namespace sky = wqcontent::stage06sky;
namespace depot = wqcontent::stage05depot;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class RooftopsOnDevice : public ActorsOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB" }; }
    void request() override {
        for (u32 group : { diver_model_group, orb_boss_group, set_piece_model_group, prop_tree_model_group }) res_request_model_group(group);
        res_request_motion_set(flyer_motion_set);
    }
    void SetUp() override {
        ActorsOnDevice::SetUp();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_game_mode = 4;
        g_player_count = 1;
        g_enemy_count = g_enemy_count_b = 0;
        g_minor_enemy_diver = -1;
        g_camera_path_frame = 0;
        scene_light_on();
    }
    // Every camera slot's eye at `eye` looking at `at`, as the area's still path puts it; the
    // creatures take off only in the players' view (view kind 2).
    void look(const f32 eye[3], const f32 at[3]) {
        for (camera_slot& s : g_camera_slots) {
            std::memcpy(s.pose.eye, eye, sizeof s.pose.eye);
            camera_look_at(&s.pose, at, 0);
        }
        camera_build_views();
        g_view_kind = 2;
    }
    static actor* spawner(task_update_fn update, const f32 at[3]) {
        actor* a = spawn(update);
        if (a) std::memcpy(a->pos, at, sizeof a->pos), a->hp = a->hp_initial = 1;
        return a;
    }
    static actor* diver_spawner(s32 layout, u16 index, const sky::Perch& p) {
        const f32 at[3] = { p.x, p.y, p.z };
        actor* a = spawner(minor_enemy_init, at);
        if (a) a->variant = layout, a->hp = s16(index + 1);
        return a;
    }
};

TEST_F(RooftopsOnDevice, TheRidgesFlyersTakeOffAndComeDownTheirPath) {
    for (u32 id : diver_model_ids) ASSERT_NE(model_get_handle(id), nullptr) << id;
    look(sky::kRidgeView.eye, sky::kRidgeView.look);
    const Frame empty = walk();
    for (u16 i = 0; i < 2; ++i) ASSERT_NE(diver_spawner(sky::kRidgeLayout, i, sky::kRidgePerches[i]), nullptr);
    Frame f = empty;
    for (int i = 0; i < 40; ++i) f = walk();   // the first leaves its perch, the second takes off
    saveShot(f, "g4-ridge-flyers");
    EXPECT_EQ(g_enemy_count, 2u);
    EXPECT_GT(litPixels(f, 0, 0, 640, 480), litPixels(empty, 0, 0, 640, 480) + 200u) << "the flyers show";
}

TEST_F(RooftopsOnDevice, TheStairwellsGroupClimbsOutOnItsPaths) {
    look(sky::kStairView.eye, sky::kStairView.look);
    const Frame empty = walk();
    for (u16 i = 0; i < 2; ++i) ASSERT_NE(diver_spawner(sky::kStairLayout, i, sky::kStairPerches[i]), nullptr);
    Frame f = empty;
    for (int i = 0; i < 40; ++i) f = walk();
    saveShot(f, "g4-stairwell-flyers");
    EXPECT_GT(litPixels(f, 0, 0, 640, 480), litPixels(empty, 0, 0, 640, 480) + 1500u) << "the flyers show";
}

TEST_F(RooftopsOnDevice, CreaturesWithRidersFlyTheirPathWhileTheFlockTakesOff) {
    for (u32 id : orb_boss_minion_part_models) ASSERT_NE(model_get_handle(id), nullptr) << id;
    look(sky::kFlockView.eye, sky::kFlockView.look);
    const Frame empty = walk();
    const f32 from[3] = { sky::kFlockFrom.x, sky::kFlockFrom.y, sky::kFlockFrom.z };
    actor* flock = spawner(enemy_type46_init, from);
    ASSERT_NE(flock, nullptr);
    flock->variant = 1;
    for (s16 n = 1; n <= 2; ++n) {
        const f32 origin[3] = {};
        actor* one = spawner(enemy_type46_init, origin);
        ASSERT_NE(one, nullptr);
        one->variant = 0;
        one->hp = n;
        one->model.model_type = sky::kTakeOffPathSet;
    }
    Frame f = empty;
    for (int i = 0; i < 45; ++i) f = walk();
    saveShot(f, "g4-take-off");
    EXPECT_EQ(g_enemy_count, 2u) << "the numbered two; the flock counts for nothing";
    EXPECT_GT(litPixels(f, 0, 0, 640, 480), litPixels(empty, 0, 0, 640, 480) + 3000u) << "the creatures show";
}

TEST_F(RooftopsOnDevice, TheDepotsFiresStackCartAndBlastsShow) {
    const f32 eye[3] = { 0.0f, 50.0f, 0.0f }, at[3] = { 0.0f, 40.0f, -100.0f };   // the corridor's mouth
    look(eye, at);
    const Frame empty = walk();
    static const u32 fire_out[1] = { 1u | u32(depot::kFiresOutFrame) << 16 };   // mode 1: out at that path frame
    static const u32 stack[5] = { depot::kStackModel, 0, 0, 0xFFFFFFFFu, u32(depot::kStackGoneFlag) << 8 };
    static const u32 cart[1] = { depot::kCartModel };
    static const u32 blast_frame[1] = { 0 };
    struct Piece {
        gimmick_kind kind;
        const f32* at;
        const u32* data;
        u32 size;
    };
    const f32 cart_at[3] = { depot::kCartStop[0], depot::kCartStop[1], depot::kCartStop[2] };
    const Piece pieces[] = {
        { gimmick_kind_fire, depot::kFireAt, fire_out, 4 },
        { gimmick_kind_fire_quiet, depot::kQuietFireAt, fire_out, 4 },
        { gimmick_kind_timed_model, depot::kStackAt, stack, 18 },
        { gimmick_kind_static, cart_at, cart, 4 },
        { gimmick_kind_timed_blast, depot::kGasAt, blast_frame, 4 },
        { gimmick_kind_explosion_quiet, depot::kFarDrumAt, nullptr, 0 },
    };
    for (const Piece& p : pieces) {
        actor* a = spawner(gimmick_init, p.at);
        ASSERT_NE(a, nullptr);
        a->spawn_param = u16(p.kind);
        a->spawn_data = reinterpret_cast<const u8*>(p.data);
        a->spawn_data_size = p.size;
    }
    Frame f = empty;
    for (int i = 0; i < 100; ++i) f = walk();   // past the blasts: the fires, the stack and the cart
    saveShot(f, "g4-depot");
    EXPECT_GT(litPixels(f, 0, 0, 640, 480), litPixels(empty, 0, 0, 640, 480) + 6000u) << "the depot's pieces show";
}

}  // namespace
