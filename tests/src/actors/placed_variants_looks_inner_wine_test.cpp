// The variants our stages place in areas of their own, on a real Direct3D 8 device from the data
// pack, each in its scenery and seen from where its area's view stands: the second mounted boss
// talking beside its giant in the ravine, the word giant in its yard, the giant walker on its low
// loader and stepping down onto its field, and the two packs of runners in the street, laid out by
// their areas. Each must light its part of the screen; with WQ_SHOT_DIR set, the frames are saved
// there as BMP files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "../../../tools/content/giant_yard_scenery.h"
#include "../../../tools/content/stage_scripts/stage_04_boss19_route_b_paths.h"
#include "../../../tools/content/stage_scripts/stage_06_second_mount_paths.h"
#include "../../../tools/content/stage_scripts/story_pack_areas.h"
#include "../framework/camera_at_origin.h"
#include "../framework/game_device_fixture.h"
#include "../framework/live_actor.h"
#include "actor_record.h"
#include "boss19.h"
#include "boss19_content.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "enemy_a_content.h"
#include "framework_services.h"
#include "game_state.h"
#include "giant.h"
#include "giant_content.h"
#include "giant_partner.h"
#include "gimmicks.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "mounted_boss.h"
#include "mounted_boss_content.h"
#include "pack.h"
#include "pack_content.h"
#include "path_rig_content.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "scenery_tables.h"
#include "stage_services.h"
#include "task_tree.h"

namespace {

using namespace wine_frame;

// Plays each scene frame by frame and judges it by its picture: a frame of the scenery alone is
// kept, the actors are made and walked, and a later capture must differ from the first in enough
// pixels of a rectangle. The fixture loads the models, motions and paths, then starts an empty
// task tree. look_from comes before the first walk, because walk places the scenery by the eye it
// stores. Globals such as ground height, stage and area are set before the actors whose setup
// depends on them.
const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

// Pixels of the rectangle [x0, x1) x [y0, y1) that the actors changed from the frame of the
// scenery alone (a channel off by more than 24): the scenery lights most of the screen itself.
u32 changedPixels(const Frame& with, const Frame& without, u32 x0, u32 y0, u32 x1, u32 y1) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) {
            const Rgb a = with.at(x, y), b = without.at(x, y);
            // A pixel counts once however many of its channels differ, and a difference of exactly
            // 24 does not count.
            n += std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24;
        }
    return n;
}

class PlacedVariantsOnDevice : public GameOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB", "CAM.HAB" }; }
    void SetUp() override {
        GameOnDevice::SetUp();
        for (u32 group : { enemy_a_group, mounted_boss_group, boss19_group, pack_model_group, set_piece_model_group })
            res_request_model_group(group);
        // The cast to u32 gives the list one element type, which the braced range needs; each
        // value is narrowed again for the call.
        for (u32 motions : { u32(giant_motion_set), u32(mounted_boss_motion_set), u32(boss19_motion_set), u32(pack_motion_set) })
            res_request_motion_set(u16(motions));
        for (s16 model : { scenery_model_ravine, scenery_model_giant_yard, scenery_model_boss19_field, scenery_model_floor_street,
                           scenery_model_left_wall_near, scenery_model_right_wall_near })
            res_request_model(u32(model));
        res_wait_all();
        task_free_all();
        task_start_tree(nullptr);
        // The paths the actors follow live in the task heap: loaded after it is started afresh.
        path_bank_reset();
        for (u32 file : { 9u, 10u, 20u }) res_request_path(file);
        // A second wait, because the paths were requested after the first one had finished.
        res_wait_all();
        for (auto& e : g_target_table) e = nullptr;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_scene = 0;   // no words: the look only
        g_game_mode = 0;
        g_player_count = 1;
        g_active_player = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        light_params_init(&g_light_state);
        light_params_init(&g_light_state_b);
    }
    void TearDown() override {
        // The tasks go first, then the tables and pointers that could still name their actors, and
        // the base fixture last. Otherwise the next test would start with stale targets, flags or
        // a stale carrier.
        task_free_all();
        path_bank_reset();
        for (auto& e : g_target_table) e = nullptr;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_current_actor = nullptr;
        g_rider_carrier = {};
        GameOnDevice::TearDown();
    }
    // Every camera slot's eye at `eye`, looking along -z, as the area's view stands (near enough).
    void look_from(const f32 eye[3]) {
        wqtest::camera_slots_at_origin();
        // The view carries the negated eye and the world matrix its inverse, with no rotation in
        // either. An eye at (0, 6, 10) gives the view translation (0, -6, -10), so the world
        // origin lies 10 units ahead along -z and 6 below.
        for (camera_slot& s : g_camera_slots) {
            s.view[12] = -eye[0], s.view[13] = -eye[1], s.view[14] = -eye[2];
            s.world[12] = eye[0], s.world[13] = eye[1], s.world[14] = eye[2];
            std::memcpy(s.pose.eye, eye, sizeof s.pose.eye);
        }
        std::memcpy(eye_, eye, sizeof eye_);
        std::memcpy(g_view_pos, eye, sizeof g_view_pos);
    }
    // One frame with the scenery piece drawn first.
    Frame walk(s16 scenery = -1) {
        // g_camera_path_frame is not advanced here; a test that follows a camera path must step it
        // itself.
        beginFrame(0, 0, 0);
        render_frame_reset();
        matrix_identity();
        // The same move into view space as in look_from, for the scenery that is drawn before any
        // actor has run.
        matrix_translate(-eye_[0], -eye_[1], -eye_[2]);
        collide_clear_lists();
        // A negative id, the default, draws no scenery.
        if (scenery >= 0) model_draw(u32(scenery));
        task_run_tree(task_get_root());
        // Ended tasks are released only after the whole tree has run, so the walk never steps
        // through a freed one.
        task_free_ended();
        // Queued draws reach the device here, so the flush must come before the scene ends and the
        // picture is captured.
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        ++g_frame_count;
        ++g_stage_frame_count;
        return capture();
    }
    static actor* make(task_update_fn init, const void* data, u32 size) {
        actor* a = wqtest::live_actor_task(init);
        EXPECT_NE(a, nullptr);
        // Only the pointer is kept, so the caller's record must stay in scope for as long as the
        // actor is walked.
        a->spawn_data = reinterpret_cast<const u8*>(data);
        a->spawn_data_size = size;
        return a;
    }
    f32 eye_[3] = {};
};

TEST_F(PlacedVariantsOnDevice, TheSecondMountedBossTalksBesideItsGiantInTheRavine) {
    using namespace wqcontent::stage06second;
    look_from(kEye);
    g_ground_height = kGround;
    g_camera_path_id = kViewPath;
    g_camera_path_frame = s32(kFirstViewFrame);
    // The reference is taken before any actor exists; made later, it would hide the very pixels
    // the test counts.
    const Frame empty = walk(scenery_model_ravine);
    u8 giant_data[giant_type_data] = {};
    giant_data[1] = 1;
    giant_data[6] = giant_data[7] = 0xFF;   // no end path
    actor* giant = make(giant_init, giant_data, sizeof giant_data);
    mounted_boss_type_record boss_data{};
    boss_data.variant = 2;
    boss_data.first_motion = 1092;
    boss_data.end_path = -1;
    boss_data.fight_hp = 160;
    actor* boss = make(mounted_boss_init, &boss_data, sizeof boss_data);
    // The first walk lets the init tasks run. The boss's block is checked after it, because the
    // companion link is written into that block.
    walk(scenery_model_ravine);
    ASSERT_NE(mounted_boss_block_of(boss), nullptr);
    mounted_boss_block_of(boss)->companion = actor_ref_to(giant);   // no event table here to spawn it from
    // The pair is linked both ways: the boss holds the giant as its companion, and the giant gets
    // the boss as its partner.
    giant_partner_attach(giant, actor_ref_to(boss));
    Frame f = walk(scenery_model_ravine);
    // The camera path is stepped by hand, one frame a walk, up to 140 frames past the moment both
    // are in place, which leaves time for the talk to begin.
    for (; g_camera_path_frame < s32(kInPlaceFrame) + 140; ++g_camera_path_frame) f = walk(scenery_model_ravine);
    EXPECT_NEAR(giant->pos[0], kGiantPlace[0], 0.01f);
    EXPECT_NEAR(boss->pos[0], kTalkPlace[0], 1.0f);
    EXPECT_EQ(mounted_boss_block_of(boss)->face_mode, 1) << "its rider talks";
    // The rectangle holds 240 x 360 = 86400 pixels, so 4000 is a little under 5 percent of it.
    EXPECT_GT(changedPixels(f, empty, 200, 40, 440, 400), 4000u) << "neither shows in the ravine";
    saveShot(f, "g3-second-mounted-boss-and-giant");
}

TEST_F(PlacedVariantsOnDevice, TheWordGiantStandsInItsYardAndRoars) {
    look_from(wqcontent::kGiantYardEye);
    g_ground_height = wqcontent::kGiantYardPlace[1];
    g_game_mode = 9;
    const Frame empty = walk(scenery_model_giant_yard);
    u8 giant_data[giant_type_data] = {};
    // The ravine's giant has 1 in this byte; with 2 the same init makes the yard's giant.
    giant_data[1] = 2;
    giant_data[6] = giant_data[7] = 0xFF;
    actor* giant = make(giant_init, giant_data, sizeof giant_data);
    // Set before the first walk, so the health is there when the giant's code first runs.
    giant->hp = giant->hp_initial = 60;
    walk(scenery_model_giant_yard);
    // Raised only after the giant has had its first walk, so it begins with the intro still on and
    // then sees it end.
    g_event_flags[0xF1] = 1;   // the course's intro is over
    Frame f = walk(scenery_model_giant_yard);
    for (u32 i = 0; i < 240; ++i) f = walk(scenery_model_giant_yard);
    // The margin allows three units of movement along z plus rounding.
    EXPECT_NEAR(giant->pos[2], wqcontent::kGiantYardPlace[2], 3.01f);
    EXPECT_GT(changedPixels(f, empty, 200, 40, 440, 400), 4000u) << "no giant in the yard";
    saveShot(f, "g3-word-giant-in-its-yard");
}

TEST_F(PlacedVariantsOnDevice, TheGiantWalkerRidesInOnItsLoaderAndStepsDown) {
    // The eye stands 150 units in front of the drop point on the +z side and 34 above the ground,
    // so a look along -z takes in both the ride and the landing.
    const f32 eye[3] = { wqcontent::kRouteBDrop[0] + 10.0f, wqcontent::kBoss19Ground + 34.0f, wqcontent::kRouteBDrop[2] + 150.0f };
    look_from(eye);
    g_ground_height = wqcontent::kBoss19Ground;
    g_stage = 4;
    const Frame empty = walk(scenery_model_boss19_field);
    gimmick_carrier_data loader_data{};
    loader_data.model = 6929;
    loader_data.mesh_id = -1;
    loader_data.radius = 20.0f;
    loader_data.path = wqcontent::kRouteBCarrierPath;
    loader_data.end_time = wqcontent::kRouteBLoaderEnd;
    loader_data.blast_time = -1.0f;
    loader_data.riders_off_time = -1;
    // The largest signed 32-bit value, a frame the test cannot reach, so the loader is not ended
    // by its frame count.
    loader_data.end_frame = 0x7FFFFFFF;
    // This is the flag the test raises later to let the walker off.
    loader_data.riders_off_flag = 30;
    loader_data.end_flag = 31;
    actor* loader = make(gimmick_init, &loader_data, sizeof loader_data);
    loader->spawn_param = gimmick_kind_carrier;
    // The loader runs one frame before the boss is made, so it is already there to be ridden.
    walk(scenery_model_boss19_field);
    boss19_type_record boss_data{};
    boss_data.model_type = u8(boss19_model_type);
    boss_data.start_state = 1;
    for (u32& v : boss_data.part_values) v = boss19_no_part;
    boss_data.leave_path = -1;
    actor* boss = make(boss19_init, &boss_data, sizeof boss_data);
    boss->pos[1] = 1.0f;
    boss->hp = boss->hp_initial = 300;
    Frame riding = walk(scenery_model_boss19_field);
    // Stops about 20 frames short of the arrival, so the carried flag and the first shot are taken
    // while the loader is still on its way.
    for (u32 i = 0; i < u32(wqcontent::kRouteBArrive) - 20; ++i) riding = walk(scenery_model_boss19_field);
    // Fatal on failure, because the lines below read through this pointer.
    ASSERT_NE(g_boss19, nullptr);
    EXPECT_NE(g_boss19->ctl_flags & boss19_carried, 0u) << "it rides the loader";
    EXPECT_GT(changedPixels(riding, empty, 100, 40, 540, 440), 4000u) << "no walker on its loader";
    saveShot(riding, "g3-giant-walker-on-its-loader");
    // 40 more frames take the loader some 20 past its arrival, so it has stopped before the walker
    // is told to leave.
    for (u32 i = 0; i < 40; ++i) walk(scenery_model_boss19_field);
    g_event_flags[30] = 1;   // the show: it steps down
    Frame down = walk(scenery_model_boss19_field);
    for (u32 i = 0; i < 80; ++i) down = walk(scenery_model_boss19_field);
    EXPECT_EQ(g_boss19->ctl_flags & boss19_carried, 0u) << "it stepped down";
    // The wide margin accepts the steps down from the loader, but not a landing far from where it
    // stopped.
    EXPECT_NEAR(boss->pos[2], wqcontent::kRouteBDrop[2], 30.0f) << "it steps down where the loader stopped";
    saveShot(down, "g3-giant-walker-steps-down-on-route-b");
}

// One pass of the pack test: the area by pointer, so it must outlive the loop, and the name used
// for both the trace and the saved shot.
struct PackShot {
    const wqcontent::storypacks::PackArea* area;
    const char* name;
};

TEST_F(PlacedVariantsOnDevice, EachPackRunsIntoTheStreetLaidOutByItsArea) {
    for (const PackShot& c : { PackShot{ &wqcontent::storypacks::kStreetCrossing, "g3-pack-layout-3-crossing" },
                               PackShot{ &wqcontent::storypacks::kStreetFan, "g3-pack-layout-4-fanning-out" } }) {
        SCOPED_TRACE(c.name);
        const f32 eye[3] = { 0.0f, 6.0f, 10.0f };   // low, so that the small runners stand out in the look along -z
        look_from(eye);
        g_ground_height = 0.0f;
        g_stage = c.area->stage;
        // Stage and area are set before the spawner, since the pack's size and layout follow from
        // them.
        g_area = u16(c.area->area);
        const Frame empty = walk(scenery_model_floor_street);
        // Made without a spawn record: position and variant are all that the test gives the
        // spawner.
        actor* spawner = wqtest::live_actor_task(pack_init);
        spawner->pos[0] = c.area->x;
        spawner->pos[2] = c.area->z;
        spawner->variant = 1;
        Frame f = walk(scenery_model_floor_street);
        for (u32 i = 0; i < 150; ++i) f = walk(scenery_model_floor_street);
        u32 members = 0;
        for (u32 i = 0; i < pack_member_max; ++i) {
            const actor* m = pack_member(i);
            // A slot may be empty or hold an actor with no block yet; neither counts, and the
            // layout is not read from them.
            if (!m || !m->class_block) continue;
            ++members;
            EXPECT_EQ(pack_work_of(const_cast<actor*>(m))->layout, c.area->stage == 1 ? 3 : 4);
        }
        // The 1 matches the player count from SetUp, so the whole pack must still be present after
        // 151 walks.
        EXPECT_EQ(s32(members), pack_size(c.area->stage, c.area->area, 1));
        // The runners are small: 600 pixels of a 640 x 360 area is about a quarter of a percent.
        EXPECT_GT(changedPixels(f, empty, 0, 120, 640, 480), 600u) << "no runner in the street";
        saveShot(f, c.name);
        // The tree is emptied between passes, or the first pack would still be running in the
        // second pass's reference frame.
        task_free_all();
        task_start_tree(nullptr);
    }
}

} // namespace
