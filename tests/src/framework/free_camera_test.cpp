// The free camera: the focus point from the focus table, the orbit point, the orbit rates
// and the aimed flag, the free and fixed cameras' entries.
#include <gtest/gtest.h>

#include <cmath>

#include "actor_record.h"
#include "camera_fixture.h"
#include "stage_services.h"

namespace {

class FreeCamera : public camera_test::CameraWithPaths {
protected:
    void SetUp() override {
        CameraWithPaths::SetUp();
        for (u32 i = 0; i < 4; ++i) {
            actors_[i] = {};
            actors_[i].ground_pos[0] = 10.0f * f32(i + 1);
            actors_[i].ground_pos[1] = 2.0f;   // as the actor's update leaves it: already raised
            actors_[i].height = 5.0f;          // the collision height, not added again
            actors_[i].focus_index = 0;
        }
        g_stage_view.look_at[0] = -1.0f;
    }
    void use(u32 entry, u8 focus_index = 0) {
        g_actor_focus_table[entry] = {1, &actors_[entry]};
        actors_[entry].focus_index = focus_index;
    }
    actor actors_[4];
};

// Actor i aims at its point (10 (i + 1), 2, 0), whatever its collision height.
struct FocusCase {
    u8 used[4];
    u8 marked[4];   // 255: not to be aimed at
    f32 x;
    u32 found;
};
const FocusCase kFocusCases[] = {
    {{1, 1, 0, 0}, {0, 0, 0, 0}, 15.0f, 1},      // both: the midpoint
    {{1, 1, 0, 0}, {255, 0, 0, 0}, 20.0f, 1},    // one marked: the other
    {{1, 1, 0, 0}, {0, 255, 0, 0}, 10.0f, 1},
    {{1, 1, 0, 0}, {255, 255, 0, 0}, 15.0f, 1},  // both marked: the midpoint
    {{0, 1, 1, 1}, {0, 0, 0, 0}, 20.0f, 1},      // entry 1 alone wins over 2 and 3
    {{0, 0, 1, 1}, {0, 0, 255, 0}, 35.0f, 1},    // 2 and 3: the midpoint, marks not read
    {{0, 0, 0, 1}, {0, 0, 0, 0}, 40.0f, 1},
    {{0, 0, 0, 0}, {0, 0, 0, 0}, -1.0f, 0},      // none: the record's look-at point
};

TEST_F(FreeCamera, TheFocusPointFollowsTheFocusTable) {
    for (const FocusCase& c : kFocusCases) {
        for (u32 i = 0; i < 4; ++i) {
            g_actor_focus_table[i] = {};
            if (c.used[i]) use(i, c.marked[i]);
        }
        g_focus_found = 1;
        camera_update_focus();
        EXPECT_EQ(g_focus_point[0], c.x) << &c - kFocusCases;
        EXPECT_EQ(g_focus_point[1], c.found ? 2.0f : 0.0f) << &c - kFocusCases;
        EXPECT_EQ(g_focus_found, c.found) << &c - kFocusCases;
    }
}

f32 length(const f32 v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST_F(FreeCamera, TheOrbitPointLiesAt100OnTheArcFromStartTowardTarget) {
    const f32 centre[3] = {1.0f, 2.0f, 3.0f};
    const f32 start[3] = {1.0f, 2.0f, -7.0f};     // -z from the centre
    const f32 target[3] = {41.0f, 2.0f, 3.0f};    // +x from the centre: a quarter turn away
    const f32 far_along[3] = {1.0f, 2.0f, -500.0f};
    f32 out[3];

    camera_orbit_point(centre, far_along, start, out, 1, 5);
    EXPECT_NEAR(out[0], 1.0f, 1e-3f);
    EXPECT_NEAR(out[1], 2.0f, 1e-3f);
    EXPECT_NEAR(out[2], -97.0f, 1e-3f) << "the same direction: 100 along it";

    camera_orbit_point(centre, target, start, out, 1, 0);
    EXPECT_NEAR(out[0], 101.0f, 1e-3f) << "all the way: toward the target";
    EXPECT_NEAR(out[2], 3.0f, 1e-3f);

    camera_orbit_point(centre, target, start, out, 1, 1);
    const f32 half[3] = {out[0] - centre[0], out[1] - centre[1], out[2] - centre[2]};
    EXPECT_NEAR(length(half), 100.0f, 1e-3f);
    EXPECT_NEAR(half[0], 70.71f, 0.02f) << "half the quarter turn";
    EXPECT_NEAR(half[2], -70.71f, 0.02f);
    EXPECT_NEAR(half[1], 0.0f, 1e-3f);

    // Out of the horizontal plane: the arc still runs through the plane of the three points.
    const f32 up_target[3] = {1.0f, 102.0f, 3.0f};
    camera_orbit_point(centre, up_target, start, out, 1, 2);
    EXPECT_NEAR(out[0], 1.0f, 1e-3f);
    EXPECT_NEAR(out[1] - 2.0f, 50.0f, 0.05f) << "a third of the quarter turn: sin 30";
    EXPECT_NEAR(out[2] - 3.0f, -86.60f, 0.05f);
}

// Tracking: the orbit rate comes from the angle between the look and the focus.
TEST_F(FreeCamera, TrackingPicksTheOrbitRateByAngleAndWithoutFocusAimsAtTheRecord) {
    g_camera_slots[0].command = camera_free_view_entry(6);
    ASSERT_NE(g_camera_slots[0].command, nullptr);
    camera_slot& s0 = g_camera_slots[0];
    g_stage_view.pose.eye[2] = 0.0f;
    s0.look_at[2] = -100.0f;

    const struct {
        f32 focus_x;   // at depth -100
        s16 rate;
    } cases[] = {{5.0f, 64}, {100.0f, 16}};
    for (const auto& c : cases) {
        g_enemy_count_b = 1;
        g_focus_found = 1;   // as every camera frame begins
        g_actor_focus_table[0] = {1, &actors_[0]};
        actors_[0].ground_pos[0] = c.focus_x;
        actors_[0].ground_pos[1] = -2.0f;
        actors_[0].ground_pos[2] = -100.0f;
        s0.look_at[0] = 0.0f, s0.look_at[1] = 0.0f, s0.look_at[2] = -100.0f;
        s0.command(0);
        EXPECT_EQ(g_free_camera_state, u32(free_camera_tracking));
        EXPECT_EQ(g_orbit_rate, c.rate) << c.focus_x;
    }

    // No focus and no enemy: idle. Then tracking without a focused actor aims at the record's
    // look-at point with rate 12, and the aimed flag shows once the look has arrived.
    g_actor_focus_table[0] = {};
    g_enemy_count_b = 1;
    g_stage_view.look_at[0] = 0, g_stage_view.look_at[1] = 0, g_stage_view.look_at[2] = -50.0f;
    s0.look_at[0] = 0, s0.look_at[1] = 0, s0.look_at[2] = -100.0f;
    g_camera_aimed = 0;
    g_focus_found = 1;
    s0.command(0);
    EXPECT_EQ(g_focus_found, 0u);
    EXPECT_EQ(g_orbit_rate, 12);
    EXPECT_EQ(g_camera_aimed, 1u) << "already looking along the record's look-at direction";
    g_stage_view.look_at[0] = 50.0f;
    g_camera_aimed = 0;
    g_focus_found = 1;
    s0.command(0);
    EXPECT_EQ(g_camera_aimed, 0u) << "a thirteenth of the way is not there yet";

    g_camera_override = 1;
    s0.command(0);
    EXPECT_EQ(g_free_camera_state, u32(free_camera_held));
}

TEST_F(FreeCamera, EnteringResetsOnlyWithTheStageStartsFlagAndTheFixedCameraCopiesTheRecord) {
    camera_slot& s0 = g_camera_slots[0];
    s0.frame = 42;
    g_orbit_rate = 5;
    g_free_camera_reset_on_entry = 0;
    camera_free_view_entry(6)(0);
    EXPECT_EQ(g_orbit_rate, 5) << "no reset on the first entry of a stage that did not ask for it";
    EXPECT_EQ(g_free_camera_reset_on_entry, 1u);

    g_camera_index = 3;
    g_players[0].flags = 1;
    s0.pose.eye[0] = 3.0f, s0.pose.eye[1] = 20.0f;
    s0.pose.angle[1] = 0x4000;   // looking toward -x
    camera_free_view_entry(4)(0);
    EXPECT_EQ(g_orbit_rate, 0x200);
    EXPECT_EQ(g_camera_index, 0u);
    EXPECT_EQ(g_players[0].flags & 1u, 0u);
    EXPECT_EQ(g_camera_move_left, camera_move_none);
    EXPECT_EQ(g_view_pos[1], 5.0f);
    EXPECT_EQ(g_view_angles[1], 0xC000);
    EXPECT_NEAR(g_stage_view.look_at[0], -27.0f, 1e-4f) << "30 ahead of the eye";

    g_stage_view.pose.eye[2] = -8.0f;
    s0.frame = 12;
    camera_free_view_entry(7)(0);
    EXPECT_EQ(s0.pose.eye[2], -8.0f);
    EXPECT_EQ(g_stage_view.frame, 12.0f) << "the reset takes slot 0's frame";
    EXPECT_EQ(g_focus_clear, 1u);
    g_stage_view.frame = 17.9f;
    s0.command(0);
    EXPECT_EQ(g_camera_path_frame, 17);
    g_actor_focus_table[2] = {1, &actors_[2]};
    s0.command(0);
    EXPECT_EQ(g_focus_clear, 0u);
}

// A zombie close in front of the eye, as stage 1 meets one: its update left its point at its
// reference bone (10 up) raised by its view height (4), and the camera looks straight at that
// point, its collision height (3.5) not added again. With the eye 50 above the ground the look
// goes down by atan(36 / distance).
TEST_F(FreeCamera, TrackingLooksAtACloseZombiesPointAtItsExactPitch) {
    camera_slot& s0 = g_camera_slots[0];
    s0.command = camera_free_view_entry(6);
    g_enemy_count_b = 1;
    s0.command(0);                // the entry installs the frame function
    g_orbit_rate_selector = 0;    // every rate 0: the look turns all the way in one frame
    for (const f32 distance : {20.0f, 30.0f, 60.0f}) {
        g_stage_view.pose.eye[0] = 0.0f, g_stage_view.pose.eye[1] = 50.0f, g_stage_view.pose.eye[2] = 0.0f;
        s0.look_at[0] = 0.0f, s0.look_at[1] = 50.0f, s0.look_at[2] = -100.0f;   // level, straight ahead
        actors_[0].ground_pos[0] = 0.0f, actors_[0].ground_pos[1] = 14.0f, actors_[0].ground_pos[2] = -distance;
        actors_[0].height = 3.5f;
        use(0);
        g_orbit_rate = 0;
        g_focus_found = 1;
        s0.command(0);
        ASSERT_EQ(g_free_camera_state, u32(free_camera_tracking));
        EXPECT_EQ(g_focus_point[1], 14.0f) << distance;
        const f64 down = std::atan2(36.0, f64(distance)) * 32768.0 / 3.14159265358979;
        const s32 pitch = s32(s16(u16(s0.pose.angle[0])));
        EXPECT_NEAR(f64(pitch), -down, 2.0) << distance << ": " << down * 360.0 / 65536.0 << " degrees down";
    }
}

// Idle: the camera swings back onto the path, then rides it.
TEST_F(FreeCamera, IdleSwingsBackOntoThePathThenFollowsIt) {
    g_camera_path_id = camera_test::flight_path();
    camera_slot& s0 = g_camera_slots[0];
    s0.frame = 10;
    g_stage_view.frame = 10.0f;
    s0.pose.eye[1] = 50.0f, s0.pose.eye[2] = -30.0f;
    s0.look_at[0] = 100.0f, s0.look_at[1] = 50.0f, s0.look_at[2] = -30.0f;   // looking sideways
    g_camera_slots[0].command = camera_free_view_entry(6);
    u32 frames = 0;
    while (!g_focus_clear && frames < 400) {
        s0.command(0);
        ++frames;
        EXPECT_EQ(g_free_camera_state, u32(free_camera_idle));
    }
    EXPECT_GT(frames, 20u);
    EXPECT_LT(frames, 400u);
    EXPECT_EQ(g_camera_aimed, 1u);
    EXPECT_EQ(g_camera_arrived, 1u) << "the stage's actors see the same arrival";
    EXPECT_EQ(g_aim_pending, 0u);
    camera_run_frame();
    EXPECT_EQ(g_camera_arrived, 0u) << "cleared at the start of every camera frame";
    s0.command(0);
    EXPECT_NEAR(s0.look_at[2], -130.0f, 1e-3f) << "settled: straight from the path at frame 10";
    EXPECT_NEAR(s0.pose.eye[2], -30.0f, 1e-3f);
}

}  // namespace
