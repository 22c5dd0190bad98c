// The stage view's modes: the glide between the two avatars, the push, the view from the camera
// and the follow of the stage-view record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "actor_record.h"
#include "camera_fixture.h"
#include "keyboard_input.h"
#include "typing_services.h"

namespace {

// Saves the globals the tests change and gives both players avatars that belong to the fixture.
// gtest builds a new fixture for each test, so the avatars start zeroed, and the pointers in
// g_players are good only while that test runs.
class StageView : public ::testing::Test {
protected:
    void SetUp() override {
        saved_players_ = g_player_count;
        saved_active_ = g_active_player;
        saved_pad_ = g_pad_pressed;
        camera_test::reset_camera_state();
        g_players[0].avatar = &avatars_[0];
        g_players[1].avatar = &avatars_[1];
    }
    void TearDown() override {
        camera_test::reset_camera_state();
        g_player_count = saved_players_;
        g_active_player = saved_active_;
        g_pad_pressed = saved_pad_;
    }
    actor avatars_[2] = {};
    s16 saved_players_ = 0;
    s32 saved_active_ = 0;
    u32 saved_pad_ = 0;
};

struct GlideCase {
    u32 yaw_a, yaw_b;
    s32 expected;
};
// A full turn is 0x10000. In the first case the yaws lie 0x2000 apart across the half turn, so the
// middle is 0x7000 + 0x1000 = 0x8000, where a plain signed average would give 0 and face the
// opposite way.
const GlideCase kGlideCases[] = {
    {0x7000, u32(-0x7000), 0x8000},   // across the half turn, the short way
    {0x1000, 0x3000, 0x2000},
    {u32(-0x1000), 0x1000, 0},        // across zero
};

TEST_F(StageView, TheGlideTakesTheMiddleOfBothAvatarsTheShortWay) {
    g_player_count = 2;
    camera_select_mode(1, 1);
    for (const GlideCase& c : kGlideCases) {
        avatars_[0].angle_y = c.yaw_a;
        avatars_[1].angle_y = c.yaw_b;
        avatars_[0].pos[0] = 10.0f, avatars_[1].pos[0] = 30.0f;
        avatars_[0].pos[2] = -4.0f, avatars_[1].pos[2] = 8.0f;
        // One update lands exactly on the middle, (10 + 30) / 2 = 20 and (-4 + 8) / 2 = 2, so the
        // result does not depend on where the previous case left the view.
        camera_update_stage_view();
        EXPECT_EQ(g_view_angles[1], c.expected) << std::hex << c.yaw_a << " " << c.yaw_b;
        EXPECT_EQ(g_view_pos[0], 20.0f);
        EXPECT_EQ(g_view_pos[2], 2.0f);
    }
    EXPECT_EQ(g_players[0].state_hook, player_avatar_update);

    // One player: that player's avatar as it is.
    g_player_count = 1;
    // Avatar 1 still holds the last glide case, x 30 and yaw 0x1000, and the view must copy these
    // without averaging.
    g_active_player = 1;
    camera_update_stage_view();
    EXPECT_EQ(g_view_pos[0], 30.0f);
    EXPECT_EQ(g_view_angles[1], 0x1000);
    g_active_player = 2;   // nobody alone: the view stays
    // A marker value that matches neither avatar, so any write by the update would show.
    g_view_pos[0] = 5.0f;
    camera_update_stage_view();
    EXPECT_EQ(g_view_pos[0], 5.0f);
}

// From (0, y, 10) the push yaw is 0: thirty frames slide the view about 7.73 toward -z, and
// the velocity falls to zero.
TEST_F(StageView, APushSlidesTheViewBackAlongItsYawAndAPressMeanwhileIsIgnored) {
    // Depth comes from the camera's eye but height does not: with the camera at 60 the view still
    // starts at 0 - 15 = -15, taken from the stage-view record.
    g_camera_slots[0].pose.eye[2] = 10.0f;
    g_camera_slots[0].pose.eye[1] = 60.0f;
    camera_select_mode(2, 5);
    EXPECT_EQ(g_view_push.yaw, 0);
    EXPECT_EQ(g_view_pos[1], -15.0f) << "the record's eye height less 15";
    g_pad_pressed = 0x20000;
    camera_update_stage_view();
    g_pad_pressed = 0;
    // The frame that takes the press is already the first of the thirty. The rest are 14, one with
    // the ignored press, and 14 more, which brings the count to 0.
    EXPECT_EQ(g_view_push.frames_left, 29);
    for (u32 i = 0; i < 14; ++i) camera_update_stage_view();
    g_pad_pressed = 0x20000;   // during the push
    camera_update_stage_view();
    g_pad_pressed = 0;
    for (u32 i = 0; i < 14; ++i) camera_update_stage_view();
    EXPECT_EQ(g_view_push.frames_left, 0);
    EXPECT_EQ(g_view_push.request, 0u) << "the press during the push was not kept";
    EXPECT_NEAR(g_view_pos[2], 10.0f - 7.7333f, 1e-3f);
    EXPECT_NEAR(g_view_pos[0], 0.0f, 1e-6f);
    EXPECT_NEAR(g_view_push.velocity[2], 0.0f, 1e-6f);
    // Had the second press been stored, this extra update would begin a new push and move the
    // view.
    camera_update_stage_view();
    EXPECT_NEAR(g_view_pos[2], 10.0f - 7.7333f, 1e-3f) << "nothing moves without a press";
}

TEST_F(StageView, FromTheCameraTheViewStands15UnitsDownTheCamerasUpAxisFacingBack) {
    camera_slot& s0 = g_camera_slots[0];
    s0.pose.eye[0] = 5.0f, s0.pose.eye[1] = 40.0f, s0.pose.eye[2] = -20.0f;
    // With up along -x, 15 units down that axis means +15 in x: 5 + 15 = 20, while y and z keep
    // the camera's values.
    s0.pose.angle[2] = 0x4000;   // rolled a quarter turn: its up axis is world -x
    camera_build_views();
    camera_select_mode(1, 3);
    camera_update_stage_view();
    EXPECT_NEAR(g_view_pos[0], 20.0f, 1e-4f);
    EXPECT_NEAR(g_view_pos[1], 40.0f, 1e-4f);
    EXPECT_NEAR(g_view_pos[2], -20.0f, 1e-4f);
    // The camera's own yaw is 0, so facing back is half a turn, 0x8000.
    EXPECT_EQ(g_view_angles[1], 0x8000);
}

TEST_F(StageView, FollowTakesTheCamerasEyeOnceThenTheRecord) {
    g_camera_slots[0].pose.eye[0] = 7.0f;
    g_camera_slots[0].pose.eye[1] = 20.0f;
    camera_select_mode(2, 4);
    // The first update uses the camera slot: x 7 and height 20 - 15 = 5. Later updates read the
    // stage-view record instead.
    camera_update_stage_view();
    EXPECT_EQ(g_view_pos[0], 7.0f);
    EXPECT_EQ(g_view_pos[1], 5.0f);
    EXPECT_EQ(g_camera_move_left, -1);
    g_stage_view.pose.eye[0] = -3.0f;
    // With the ground flag set, the height is the ground height itself, 2, without the 15 taken
    // off.
    g_view_ground_flag = 1;
    g_ground_height = 2.0f;
    camera_update_stage_view();
    EXPECT_EQ(g_view_pos[0], -3.0f);
    EXPECT_EQ(g_view_pos[1], 2.0f);
    camera_view_reset();
    camera_update_stage_view();
    EXPECT_EQ(g_view_pos[0], 0.0f) << "no mode after the reset";
}

}  // namespace
