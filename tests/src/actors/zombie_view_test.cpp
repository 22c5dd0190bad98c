// Where a zombie is seen from: the model draw takes its reference bone's world point each
// frame, the view position and the on-screen test follow it, and the height the update adds
// sits on that fresh point instead of piling up frame after frame.
#include <gtest/gtest.h>

#include <cmath>

#include "actor_registry.h"
#include "camera_slots.h"
#include "skeletal_model.h"
#include "zombie_class_fixture.h"

namespace {

using zombie_class_fixture::Data;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Bone 1 (the body) 5 above the root, bone 2 (the head) 2 above it, bone 9 (the waist) 3 above
// the root: only heights, so the zombie's turn about y leaves each bone over its feet.
const bone_tree_node kHead = { 8002, { 0, 2, 0 }, 2, 0, nullptr };
const bone_tree_node* const kBodyChildren[] = { &kHead };
const bone_tree_node kBody = { 8001, { 0, 5, 0 }, 1, 1, kBodyChildren };
const bone_tree_node kWaist = { 8009, { 0, 3, 0 }, 9, 0, nullptr };
const bone_tree_node* const kRootChildren[] = { &kBody, &kWaist };
const bone_tree_node kRoot = { 0, { 0, 0, 0 }, 0, 2, kRootChildren };

constexpr f32 kEye[3] = { 10.0f, 20.0f, 30.0f };
constexpr f32 kBodyHeight = 5.0f;     // bone 1 over the feet
constexpr f32 kViewHeight = 4.0f;     // what the zombie's update adds to its ground point

class ZombieView : public zombie_class_fixture::Zombies {
protected:
    void SetUp() override {
        Zombies::SetUp();
        g_bone_tree_table[0] = &kRoot;   // the fixture's TearDown puts the table back
        saved_slot_ = g_camera_slots[0];
        saved_index_ = g_camera_index;
        saved_focal_ = g_focal_scale;
        g_camera_index = 0;
        g_camera_shake_height = 0;
        g_focal_scale = 240.0f;
        g_zombie_close_signal = 0;
        look(0);
    }
    void TearDown() override {
        g_camera_slots[0] = saved_slot_;
        g_camera_index = saved_index_;
        g_focal_scale = saved_focal_;
        g_zombie_close_signal = 0;
        Zombies::TearDown();
    }
    // The camera at kEye turned by yaw, its view on top of the stack as the camera task leaves it.
    void look(s32 yaw) {
        camera_slot& s = g_camera_slots[0];
        for (u32 i = 0; i < 3; ++i) s.pose.eye[i] = kEye[i];
        s.pose.angle[0] = s.pose.angle[2] = 0;
        s.pose.angle[1] = yaw;
        camera_build_views();
    }
    // A frame of the game: the camera's view first, then the tasks.
    void frame() {
        camera_build_views();
        walk();
    }
    actor* spawned(f32 x, f32 z) {
        actor* a = spawn(Data(0, 0, 1), x, z);
        frame();   // constructed
        frame();   // one update
        return a;
    }

    camera_slot saved_slot_{};
    u32 saved_index_ = 0;
    f32 saved_focal_ = 0;
};

// A camera turned by 0 or a half turn about y sees a world offset d as (s dx, dy, s dz), s = +-1,
// whichever way the rotation turns.
struct ViewCase {
    s32 yaw;
    f32 x, z;
    u32 on_screen;
    const char* what;
};
const ViewCase kViewCases[] = {
    { 0, -42.0f, -120.0f, 1, "ahead, left of centre" },
    { 0, 400.0f, -120.0f, 0, "ahead, far off to the right" },
    { 0x8000, -42.0f, -120.0f, 0, "behind the turned camera" },
    { 0x8000, -42.0f, 180.0f, 1, "ahead of the turned camera" },
};

TEST_F(ZombieView, ViewPositionIsTheBodyInViewSpaceAndDecidesTheScreenTest) {
    for (const ViewCase& c : kViewCases) {
        look(c.yaw);
        actor* a = spawned(c.x, c.z);
        ASSERT_FALSE(ended(a)) << c.what;
        const f32 s = c.yaw == 0 ? 1.0f : -1.0f;
        const f32 tolerance = 0.05f;   // the angle tables turn a half turn within 1e-4 of a radian
        const f32 want[3] = { s * (a->pos[0] - kEye[0]), a->pos[1] + kBodyHeight - kEye[1], s * (a->pos[2] - kEye[2]) };
        for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(a->view_pos[i], want[i], tolerance) << c.what << " axis " << i;
        EXPECT_EQ(actor_is_on_screen(a), c.on_screen) << c.what;
        // The camera-space point of the reference bone, which the view margin test reads.
        for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(a->prev_view_pos[i], want[i], tolerance) << c.what << " axis " << i;
        task_free_all();
        task_start_tree(nullptr);
        for (auto& e : g_target_table) e = nullptr;
    }
}

// The ground point is taken afresh every frame, so the height the update adds is there once:
// also while the reference bone has lost its model (a shot-off part is still posed).
TEST_F(ZombieView, GroundPointStaysOnTheBodyFrameAfterFrame) {
    actor* a = spawned(-42.0f, -120.0f);
    for (u32 f = 0; f < 300 && !ended(a); ++f) {
        if (f == 150) a->parts[1].part_model = 0;
        frame();
        ASSERT_NEAR(a->ground_pos[1], a->pos[1] + kBodyHeight + kViewHeight, 1e-3f) << "frame " << f;
        ASSERT_NEAR(a->ground_pos[0], a->pos[0], 1e-3f) << "frame " << f;
        ASSERT_NEAR(a->ground_pos[2], a->pos[2], 1e-3f) << "frame " << f;
    }
    EXPECT_FALSE(ended(a));
}

// Which bone the zombie is seen by, and when its world point is taken 3.5 lower (variant 5, or
// a crawler near unless enraged); the camera-space point never is.
struct BoneCase {
    s32 variant;
    u32 behaviour;
    u32 close_signal;
    f32 height;     // of the bone over the feet
    f32 lowered;
    const char* what;
};
const BoneCase kBoneCases[] = {
    { 0, 0, 0, 5.0f, 0.0f, "the body" },
    { 0, 0x10000000, 0, 7.0f, 0.0f, "carried: the head" },
    { 5, 0, 0, 3.0f, 3.5f, "variant 5: the waist, lowered" },
    { 0, 0, 1, 3.0f, 3.5f, "a crawler near: the waist, lowered" },
    { 0, 0x2000000, 1, 3.0f, 0.0f, "a crawler near, enraged: the waist" },
    { 4, 0, 1, 5.0f, 3.5f, "a crawler near, variant 4: the body, lowered" },
};

TEST_F(ZombieView, ReferenceBoneByVariantAndFlags) {
    actor* a = spawned(-42.0f, -120.0f);
    for (const BoneCase& c : kBoneCases) {
        a->variant = c.variant;
        a->behaviour_flags = 0x60000000 | c.behaviour;
        g_zombie_close_signal = c.close_signal;
        g_current_actor = a;
        matrix_set(camera_displayed_view());
        model_update_draw(a->model, a->pos, a->parts);
        EXPECT_NEAR(a->ground_pos[0], a->pos[0], 1e-3f) << c.what;
        EXPECT_NEAR(a->ground_pos[1], a->pos[1] + c.height - c.lowered, 1e-3f) << c.what;
        EXPECT_NEAR(a->ground_pos[2], a->pos[2], 1e-3f) << c.what;
        EXPECT_NEAR(a->prev_view_pos[1], a->pos[1] + c.height - kEye[1], 1e-3f) << c.what;
    }
}

// A tree without the reference bone is seen by its root (here at the feet), never by the
// world's origin.
TEST_F(ZombieView, WithoutTheReferenceBoneTheRootStandsIn) {
    g_bone_tree_table[0] = &zombie_class_fixture::kRoot;   // the head alone
    actor* a = spawned(-42.0f, -120.0f);
    EXPECT_NEAR(a->ground_pos[0], a->pos[0], 1e-3f);
    EXPECT_NEAR(a->ground_pos[1], a->pos[1] + kViewHeight, 1e-3f);
    EXPECT_NEAR(a->ground_pos[2], a->pos[2], 1e-3f);
    EXPECT_EQ(actor_is_on_screen(a), 1u);
}

} // namespace
