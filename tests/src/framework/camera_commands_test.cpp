// Camera commands and slots: the timing of the command queue (path moves frame by frame, commands
// that finish at once, waits), the checks on what a command names, and the views built from
// every slot's eye and angles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera_fixture.h"
#include "player_avatar.h"
#include "typing_services.h"

namespace {

using camera_test::CameraWithPaths;
using camera_test::flight_path;
using wqtest::TraceLog;

// A command record as the event script holds it: opcode, word, the word's parameters.
std::vector<u32> record(u32 word, std::initializer_list<s32> params) {
    // 0x2A leads every record, so the command word sits at index 1 and its parameters follow.
    // Signed parameters are cast to u32, so -1 is stored as 0xFFFFFFFF.
    std::vector<u32> r = {0x2A, word};
    for (s32 p : params) r.push_back(u32(p));
    return r;
}

// Fixture for commands that go through slot 0's queue. A queued command needs one frame to be
// taken and starts in the next, so most tests run a frame before they look for an effect.
class CameraCommands : public CameraWithPaths {
protected:
    void SetUp() override {
        CameraWithPaths::SetUp();
        camera_select_mode(2, 4);   // a view kind whose frame runs the dispatcher
    }
    // Queues records kept alive for the test, as the script's are.
    void queue(std::vector<u32> r) {
        // Store the record first: the queue is handed a pointer into the stored vector, while the
        // argument r is gone once this helper returns.
        records_.push_back(std::move(r));
        ASSERT_EQ(camera_queue_command(records_.back().data()), 1u);
    }
    std::vector<std::vector<u32>> records_ = [] {
        std::vector<std::vector<u32>> v;
        v.reserve(32);   // queued pointers stay valid
        return v;
    }();
};

TEST_F(CameraCommands, APathMoveShowsOneFrameAFrameAndTheNextCommandStartsOnItsLast) {
    // The parameters are first frame, last frame, path and flags. Frames 10 to 12 take three
    // camera frames, with 2, 1 and 0 moves left, and the eye goes to z = -30, -33 and -36.
    queue(record(0x40, {10, 12, s32(flight_path()), 0}));
    queue(record(0x14, {3}));
    camera_run_frame();   // taken this frame, starts in the next (state 2 after the reset)
    EXPECT_EQ(g_camera_move_left, camera_move_none);
    const s32 shown[3] = {10, 11, 12};
    for (u32 i = 0; i < 3; ++i) {
        camera_run_frame();
        EXPECT_EQ(g_camera_path_frame, shown[i]);
        EXPECT_EQ(g_camera_move_left, 2 - s32(i));
        EXPECT_NEAR(g_camera_slots[0].pose.eye[2], -3.0f * f32(shown[i]), 1e-3f) << "the path's eye";
        EXPECT_EQ(g_camera_index, i < 2 ? 0u : 3u) << "the next command starts in the frame that shows 12";
    }
    EXPECT_EQ(g_camera_busy, 0u);
    EXPECT_EQ(g_camera_slots[0].command, camera_command_idle);
}

TEST_F(CameraCommands, ASingleFramePathAndTwoInstantCommandsAllTakeEffectInOneFrame) {
    // First and last frame are equal, so the path has no moves left in the frame it starts. The
    // slot choice and the player command behind it then run in that same frame.
    queue(record(0x40, {20, 20, s32(flight_path()), 0}));
    queue(record(0x14, {1}));
    queue(record(0x10, {1}));
    EXPECT_EQ(g_camera_busy, 3u);
    camera_run_frame();
    // Taking a command does not lower the count. It falls only when commands finish, here all
    // three in the next frame.
    EXPECT_EQ(g_camera_busy, 3u);
    camera_run_frame();
    EXPECT_EQ(g_camera_path_frame, 20);
    EXPECT_NEAR(g_camera_slots[0].pose.eye[2], -60.0f, 1e-3f);
    EXPECT_EQ(g_camera_index, 1u);
    EXPECT_EQ(g_players[0].flags & 1u, 1u);
    EXPECT_EQ(g_players[1].flags & 1u, 1u);
    EXPECT_EQ(g_camera_busy, 0u);
}

// Here 0x13 is the wait and 0x14 the slot choice behind it, so g_camera_index shows when the wait
// lets go.
TEST_F(CameraCommands, AWaitOfThreeEndsOnTheThirdFrameAndAWaitOfZeroHoldsTheQueue) {
    queue(record(0x13, {3}));
    queue(record(0x14, {2}));
    camera_run_frame();   // taken
    camera_run_frame();   // started
    for (u32 frame = 1; frame <= 3; ++frame) {
        // Checked before the frame runs, so the third pass still sees slot 0. The third call then
        // ends the wait and starts the slot choice within the same frame.
        EXPECT_EQ(g_camera_index, 0u) << frame;
        camera_run_frame();
    }
    EXPECT_EQ(g_camera_index, 2u) << "the wait ended on the third frame after it started";

    // A wait of zero has no frame on which it ends. Twenty frames leave both commands counted,
    // until camera_end_running_command releases the wait and the next frame runs the slot choice.
    queue(record(0x13, {0}));
    queue(record(0x14, {4}));
    for (u32 frame = 0; frame < 20; ++frame) camera_run_frame();
    EXPECT_EQ(g_camera_index, 2u);
    EXPECT_EQ(g_camera_busy, 2u);
    camera_end_running_command();
    camera_run_frame();
    EXPECT_EQ(g_camera_index, 4u);
    EXPECT_EQ(g_camera_busy, 0u);
}

TEST_F(CameraCommands, APresetHoldsForItsFramesThenFinishes) {
    // The first parameter is the number of frames to hold and the second the preset. The frame
    // that starts the preset counts as one of the two, so the slot choice runs one frame later.
    queue(record(0x20, {2, 2}));
    queue(record(0x14, {1}));
    camera_run_frame();
    camera_run_frame();
    EXPECT_FLOAT_EQ(g_camera_slots[0].pose.eye[0], -94.0f);
    EXPECT_EQ(g_focus_clear, 1u);
    EXPECT_EQ(g_camera_index, 0u);
    camera_run_frame();
    EXPECT_EQ(g_camera_index, 1u) << "finished on its second frame";
    EXPECT_FLOAT_EQ(g_camera_slots[0].pose.eye[2], -257.0f);
}

// A command takes only the parameters its word carries; the slot's others read 0.
TEST_F(CameraCommands, OnlyTheCarriedParametersAreCopied) {
    // Written out by hand so that stray values follow the single parameter of 0x14. A copy of
    // fixed length would bring the 77s into param[1] and beyond.
    queue({0x2A, 0x14, 1, 77, 77, 77, 77, 77, 77, 77});
    camera_run_frame();
    EXPECT_EQ(g_camera_slots[0].param[0], 1);
    for (u32 i = 1; i < camera_param_count; ++i) EXPECT_EQ(g_camera_slots[0].param[i], 0) << i;
}

struct RefusedCase {
    std::vector<u32> rec;
    const char* what;
};

TEST_F(CameraCommands, CommandsNamingWhatDoesNotExistAreRefusedAndTheQueueGoesOn) {
    // Each case is accepted by the queue and refused only when it starts. The 0x10 command queued
    // behind it shows that a refusal still finishes the command, as the busy count reaches 0.
    const RefusedCase cases[] = {
        {record(0x14, {5}), "slot 5"},
        {record(0x14, {-1}), "slot -1"},
        {record(0x20, {1, 3}), "preset 3"},
        {record(0x12, {2}), "avatar hook 2"},
        {record(0x21, {5, 0}), "free view 5"},
        {record(0x11, {8}), "view (2, 8)"},
    };
    for (const RefusedCase& c : cases) {
        camera_commands_reset();
        g_camera_index = 0;
        g_players[0].avatar_hook = nullptr;
        queue(c.rec);
        queue(record(0x10, {1}));
        camera_run_frame();
        camera_run_frame();
        EXPECT_EQ(g_camera_index, 0u) << c.what;
        EXPECT_EQ(g_players[0].avatar_hook, nullptr) << c.what;
        // Variant 4 is what SetUp selected, so the refused view (2, 8) must leave it in place.
        EXPECT_EQ(g_view_variant, 4u) << c.what;
        EXPECT_EQ(g_camera_busy, 0u) << c.what << ": the queue went on";
        EXPECT_NE(TraceLog::take(), "") << c.what;
        g_players[0].flags = 0;
    }
    // An unknown word is turned away by the call itself, which returns 0, unlike the bad
    // parameters above.
    const std::vector<u32> unknown = record(0x16, {0});
    EXPECT_EQ(camera_queue_command(unknown.data()), 0u);
    EXPECT_EQ(camera_start_slot_command(5, record(0x14, {1}).data()), 0u);
    // Slot 0 exists but is refused here, because its commands come through the queue.
    EXPECT_EQ(camera_start_slot_command(0, record(0x14, {1}).data()), 0u);
    EXPECT_NE(TraceLog::take(), "");
}

TEST_F(CameraCommands, AFullRingRefusesTheSixteenthCommandInsteadOfLosingTheOthers) {
    // The ring takes one command fewer than its size, so fifteen fit. Slot choices finish at once,
    // which lets all of them run in the single frame after they are taken.
    for (u32 i = 0; i < camera_ring_size - 1; ++i) queue(record(0x14, {s32(i % camera_slot_count)}));
    const std::vector<u32> one_more = record(0x14, {4});
    EXPECT_EQ(camera_queue_command(one_more.data()), 0u);
    EXPECT_NE(TraceLog::take(), "");
    EXPECT_EQ(g_camera_busy, camera_ring_size - 1);
    camera_run_frame();
    camera_run_frame();
    EXPECT_EQ(g_camera_busy, 0u) << "all fifteen ran";
    // The last command queued has i = 14, and 14 % 5 gives slot 4.
    EXPECT_EQ(g_camera_index, (camera_ring_size - 2) % camera_slot_count);
}

TEST_F(CameraCommands, ASecondSlotRunsItsOwnCommandAndGoesIdle) {
    const std::vector<u32> path = record(0x40, {30, 31, s32(flight_path()), 0});
    // A command started directly on a slot has no frame in which it is only taken: the first
    // camera frame already shows path frame 30, with the eye at z = -90.
    ASSERT_EQ(camera_start_slot_command(1, path.data()), 1u);
    camera_run_frame();
    EXPECT_EQ(g_camera_slots[1].frame, 30);
    EXPECT_NEAR(g_camera_slots[1].pose.eye[2], -90.0f, 1e-3f);
    camera_run_frame();
    EXPECT_EQ(g_camera_slots[1].frame, 31);
    EXPECT_EQ(g_camera_slots[1].command, camera_command_idle);
    EXPECT_EQ(g_camera_busy, 0u) << "slot 0's count is not touched";
}

// A remembered path (flags bit 1) is what the stage view's path mode then plays.
TEST_F(CameraCommands, ARememberedPathFeedsTheStageViewsPathMode) {
    g_camera_path_frame = 4;
    // A first frame of -1 means go on from the frame now shown: g_camera_path_frame is 4, so the
    // remembered range is 5 to 7.
    queue(record(0x40, {-1, 7, s32(flight_path()), 2}));
    camera_run_frame();
    camera_run_frame();
    EXPECT_EQ(g_stage_view.path_start, 5);
    EXPECT_EQ(g_stage_view.path_end, 7);
    EXPECT_EQ(g_camera_busy, 0u);
    camera_select_mode(2, 6);
    g_view_path_advance = 1;
    // The stage view steps before it shows, so a start of 5 gives 6 first. It then stays on the
    // end frame 7 with nothing left to move.
    const s32 frames[] = {6, 7, 7};
    const s32 left[] = {1, 0, 0};
    for (u32 i = 0; i < 3; ++i) {
        camera_update_stage_view();
        EXPECT_EQ(g_stage_view.frame, f32(frames[i])) << i;
        EXPECT_EQ(g_camera_move_left, left[i]) << i;
    }
    EXPECT_NEAR(g_view_pos[2], -21.0f, 1e-3f);
    EXPECT_NEAR(g_view_pos[1], 35.0f, 1e-3f) << "the eye height less 15";
    EXPECT_EQ(g_view_angles[1], 0x8000) << "the camera looks down -z at yaw 0; the view is the half turn";
    // With the ground flag set, the view height is the ground height and no longer comes from the
    // path's eye.
    g_view_ground_flag = 1;
    g_ground_height = 3.5f;
    g_stage_view.path_end = 8;
    camera_update_stage_view();
    EXPECT_EQ(g_view_pos[1], 3.5f);

    // Inclusive: one frame past the end, then -1.
    g_stage_view.path_start = 8;
    camera_select_mode(2, 7);
    camera_update_stage_view();
    EXPECT_EQ(g_stage_view.frame, 9.0f);
    EXPECT_EQ(g_camera_move_left, -1);
    camera_update_stage_view();
    EXPECT_EQ(g_stage_view.frame, 9.0f);
}

TEST_F(CameraCommands, TheViewsAreTheInverseOfTheWorldMatricesAndTheAnglesAreReduced) {
    // Several angles lie outside the signed 16-bit range, where 65536 is a full turn. 40000 must
    // come back as about -25536 and 70000 as about 4464.
    const s32 angles[camera_slot_count][3] = {
        {0, 0, 0}, {0x1234, 40000, -300}, {-0x3000, 0x7FFF, 0x8000}, {100, -100, 70000}, {0x3F00, 0xC000, 5}};
    for (u32 i = 0; i < camera_slot_count; ++i) {
        camera_slot& s = g_camera_slots[i];
        s.pose.eye[0] = 10.0f * f32(i) - 7.0f;
        s.pose.eye[1] = 3.0f + f32(i);
        s.pose.eye[2] = -25.0f * f32(i);
        for (u32 k = 0; k < 3; ++k) s.pose.angle[k] = angles[i][k];
    }
    g_camera_index = 2;
    camera_build_views();
    for (u32 i = 0; i < camera_slot_count; ++i) {
        const camera_slot& s = g_camera_slots[i];
        for (u32 k = 0; k < 3; ++k) {
            EXPECT_GE(s.pose.angle[k], -32768) << i;
            EXPECT_LE(s.pose.angle[k], 32767) << i;
        }
        for (u32 r = 0; r < 4; ++r)
            for (u32 c = 0; c < 4; ++c) {
                f32 sum = 0;
                // Row r of the view times column c of the world matrix. The product must be the
                // identity, which also checks the translation, as every slot has its own eye.
                for (u32 k = 0; k < 4; ++k) sum += s.view[4 * r + k] * s.world[4 * k + c];
                EXPECT_NEAR(sum, r == c ? 1.0f : 0.0f, 2e-4f) << "slot " << i << " at " << r << "," << c;
            }
    }
    EXPECT_NEAR(g_camera_slots[1].pose.angle[1], 40000 - 65536, 2);
    EXPECT_NEAR(g_camera_slots[3].pose.angle[2], 70000 - 65536, 2);
    f32 top[16];
    matrix_get(top);
    for (u32 k = 0; k < 16; ++k) EXPECT_EQ(top[k], g_camera_slots[2].view[k]) << "the displayed view is the top";
    EXPECT_EQ(camera_displayed_view(), g_camera_slots[2].view);
}

// A shake nods the displayed view up by aiming at a point above the line of sight; the others
// keep their aim.
TEST_F(CameraCommands, TheShakeNodsOnlyTheDisplayedSlot) {
    for (camera_slot& s : g_camera_slots) s.pose = {};
    g_camera_index = 1;
    g_camera_shake_height = 100;
    camera_build_views();
    EXPECT_EQ(g_camera_slots[0].pose.angle[0], 0);
    // atan(0.1) is about 5.7 degrees, or 1040 of the 65536 units in a turn. The bounds 0x300 and
    // 0x440 are 768 and 1088.
    EXPECT_GT(g_camera_slots[1].pose.angle[0], 0x300);   // about atan(0.1)
    EXPECT_LT(g_camera_slots[1].pose.angle[0], 0x440);
}

TEST_F(CameraCommands, ViewSelectionsRunTheirSetUpAndBadCellsAreRefused) {
    camera_select_mode(1, 3);
    EXPECT_EQ(g_camera_index, 2u);
    EXPECT_EQ(stage_view_current_mode(), u32(stage_view_from_camera));
    EXPECT_EQ(g_players[1].avatar_hook, player_avatar_follow_eye);
    camera_select_mode(2, 5);
    EXPECT_EQ(stage_view_current_mode(), u32(stage_view_push_mode));
    EXPECT_EQ(g_players[0].state_hook, player_hit_display_start);
    camera_set_mode(1, 1);
    EXPECT_EQ(g_view_kind, 2u) << "set changes the pending selection only";
    EXPECT_EQ(g_view_kind_pending, 1u);
    // The pending selection is taken over while the views are built, so kind and variant change
    // here and not in camera_set_mode.
    camera_build_views();
    EXPECT_EQ(g_view_kind, 1u);
    EXPECT_EQ(g_view_variant, 1u);
    // Empties the log, so that the text found after each bad cell comes from that cell's own
    // refusal.
    TraceLog::take();
    // Covers kinds and variants outside the table. 0xFFFFFFFF is -1 as a signed number and would
    // slip past a signed check of the upper bound alone.
    const u32 bad[][2] = {{0, 1}, {3, 0}, {2, 8}, {5, 0}, {1, 9}, {0xFFFFFFFF, 0}};
    for (const auto& cell : bad) {
        camera_select_mode(cell[0], cell[1]);
        EXPECT_EQ(g_view_kind, 1u) << cell[0] << "," << cell[1];
        EXPECT_EQ(g_view_variant, 1u) << cell[0] << "," << cell[1];
        EXPECT_NE(TraceLog::take(), "");
    }
}

}  // namespace
