// Skeletal models and their motion tracks on a three-bone fixture: the blend from the pose on
// screen into a new motion, the half-frame rules of odd motion frames, track 1 kept to its
// sub-tree, root motion, bone matrices, and the mends for motions that cannot be had, zero
// frame counts, backward counters and long blends.
#include <gtest/gtest.h>

#include "../task_heap_environment.h"
#include "game_state.h"
#include "skeleton_fixture.h"

namespace {

using namespace skeleton;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using SkeletalModel = Skeleton;

TEST_F(SkeletalModel, BlendRunsOneNinthPerUpdateThenJumpsToTheNextFrame) {
    init(kStill);
    frame();
    motion_play(model(), kTarget, 0, 8);
    for (s32 d = 1; d <= 9; ++d) {
        model_update_draw(model(), owner().pos, owner().parts);
        const f32 t = f32(d) / 9.0f;
        EXPECT_FLOAT_EQ(model().root[0], 90.0f * t) << "d " << d;
        EXPECT_NEAR(bone(1).angles[2], 9000.0f * t, 2.0f) << "d " << d;
        EXPECT_NE(model().track_flags[0] & track_blending, 0) << "d " << d;
        EXPECT_EQ(model().motion_frame, 0);
        ++model().frame_counter;
    }
    EXPECT_FLOAT_EQ(model().root[0], 90.0f);   // the ninth update shows frame 0 in full
    model_update_draw(model(), owner().pos, owner().parts);   // d = 10
    EXPECT_EQ(model().track_flags[0] & track_blending, 0);
    EXPECT_EQ(model().frame_counter, 1);
    EXPECT_EQ(model().motion_frame, 1);
    EXPECT_NE(model().track_flags[0] & track_half_frame, 0);
}

struct FrameCase {
    s32 motion;
    s32 counter;
    s32 motion_frame;
    s32 data_frame;
    bool half;
    f32 root_x;          // 10 per data frame; halfway on a half frame
    s32 bone1_x;         // 100 per data frame, the angle rule halfway
    u8 ended, near_end;
};
const FrameCase kFrameCases[] = {
    { kLong, 68, 68, 34, false, 340, 3400, 0, 1 },
    { kLong, 67, 67, 33, true, 335, 3350, 0, 0 },
    { kLong, 69, 69, 35, false, 350, 3500, 1, 1 },
    { kLong, 70, 0, 0, false, 0, 0, 0, 0 },
    { kShort, 15, 15, 7, true, 75, 750, 0, 1 },
    { kShort, 16, 16, 8, false, 80, 800, 1, 1 },
    { kShort, 17, 0, 0, false, 0, 0, 0, 0 },
    { kShort, 1, 1, 0, true, 5, 50, 0, 0 },
    { kShort, -1, 16, 8, false, 80, 800, 1, 1 },   // a counter running backwards wraps to N
    { kShort, -2, 15, 7, true, 75, 750, 0, 1 },
};

TEST_F(SkeletalModel, MotionFramesFollowTheHalfFrameRules) {
    for (const FrameCase& c : kFrameCases) {
        init(c.motion);
        model().frame_counter = c.counter;
        model_update_draw(model(), owner().pos, owner().parts);
        EXPECT_EQ(model().motion_frame, c.motion_frame) << c.motion << " at " << c.counter;
        EXPECT_EQ(model().data_frame, c.data_frame) << c.motion << " at " << c.counter;
        EXPECT_EQ((model().track_flags[0] & track_half_frame) != 0, c.half) << c.motion << " at " << c.counter;
        EXPECT_FLOAT_EQ(model().root[0], c.root_x) << c.motion << " at " << c.counter;
        EXPECT_EQ(bone(1).angles[0], c.bone1_x) << c.motion << " at " << c.counter;
        EXPECT_EQ(model().motion_finished, c.ended) << c.motion << " at " << c.counter;
        EXPECT_EQ(model().motion_near_end, c.near_end) << c.motion << " at " << c.counter;
    }
}

TEST(MotionAngles, AngleRuleTakesTheShorterWay) {
    struct Case { s32 from, to; f32 t; s32 want; };
    const Case cases[] = {
        { 60000, 1000, 0.5f, 63268 },    // through 0, not near 30000
        { 1000, 60000, 0.5f, -2268 },    // the other way round, not reduced to 16 bits
        { 0, 32768, 0.5f, 16384 },       // exactly half a turn goes forward
        { 0, 32769, 0.5f, -16383 },
        { 100, 100, 0.25f, 100 },
        { 0x7FFFFF00, -0x7FFFFFFF + 99, 1.0f, 0x7FFFFFFF },   // past the 32-bit range: held at its end
    };
    for (const Case& c : cases) EXPECT_EQ(motion_angle_rule(c.from, c.to, c.t), c.want) << c.from << " to " << c.to;
}

TEST_F(SkeletalModel, TrackOneDrivesOnlyItsSubTreeAndHandsBackWhenItEnds) {
    init(kShort);
    model().frame_counter = 4;
    frame();
    motion_play_track1_loops(model(), 2, kArm, 0, 0, -1);   // no return blend
    EXPECT_EQ(bone(0).track, 0);
    EXPECT_EQ(bone(1).track, 0);
    EXPECT_EQ(bone(2).track, 1);
    for (int i = 0; i < 2; ++i) frame(), ++model().frame_counter1;
    EXPECT_EQ(model().active_track, 1);
    EXPECT_EQ(bone(2).angles[2], 5000);   // track 1's motion
    EXPECT_EQ(bone(1).angles[2], 0);      // track 0's motion goes on
    EXPECT_EQ(bone(1).angles[0], 300);
    while (model().active_track == 1 && model().frame_counter1 < 20) frame(), ++model().frame_counter1;
    EXPECT_EQ(model().frame_counter1, 5);   // the track ends at its frame N = 4
    EXPECT_EQ(bone(2).track, 0);
    frame();
    EXPECT_EQ(bone(2).angles[2], 0);        // back on track 0 at once
}

TEST_F(SkeletalModel, TrackOneWithAReturnBlendsBackIntoTrackZero) {
    init(kStill);
    frame();
    motion_play_track1_loops(model(), 2, kArm, 0, 0, 2);
    for (int i = 0; i < 6; ++i) frame(), ++model().frame_counter1;
    EXPECT_NE(model().track_flags[1] & track_returning, 0);
    EXPECT_EQ(model().motion_id1, kStill);
    for (int i = 0; i < 12 && model().active_track == 1; ++i) frame(), ++model().frame_counter1;
    EXPECT_EQ(model().active_track, 0);
    EXPECT_EQ(bone(2).track, 0);
}

TEST_F(SkeletalModel, RootMotionMovesTheActorTenTimesScalePerDataFrameAlongItsFacing) {
    struct Case { s16 type; u32 yaw; f32 dx, dz; };
    const Case cases[] = { { kType, 0, 0, 1 }, { kType, 0x4000, 1, 0 } };
    for (const Case& c : cases) {
        owner().angle_y = c.yaw;
        owner().pos[0] = owner().pos[2] = 0;
        init(kWalk, model_flag_draw_bones | model_flag_root_motion);
        motion_set(model(), kWalk);
        frame();   // motion frame 0: the root where the reference is
        for (s32 data = 1; data <= 5; ++data) {
            frame(), frame();   // two motion frames to a data frame
            EXPECT_NEAR(owner().pos[0], 10.0f * f32(data) * c.dx, 1e-4f) << "yaw " << c.yaw << " data " << data;
            EXPECT_NEAR(owner().pos[2], 10.0f * f32(data) * c.dz, 1e-4f) << "yaw " << c.yaw << " data " << data;
        }
    }
    // Scaled models move by their scale: model type 30 is drawn at 0.6.
    g_model_bone_counts[30] = kBones;
    const bone_tree_node* saved = g_bone_tree_table[30];
    g_bone_tree_table[30] = &kRoot;
    owner().angle_y = 0;
    owner().pos[2] = 0;
    model().model_type = 30;
    init(kWalk, model_flag_draw_bones | model_flag_root_motion);
    EXPECT_FLOAT_EQ(model().scale, 0.6f);
    motion_set(model(), kWalk);
    frame(), frame(), frame(), frame(), frame();   // motion frames 0..4: data frame 2
    EXPECT_FLOAT_EQ(owner().pos[2], 12.0f);
    g_bone_tree_table[30] = saved;
    g_model_bone_counts[30] = 0;
}

TEST_F(SkeletalModel, NoRootMotionDuringABlend) {
    init(kWalk, model_flag_draw_bones | model_flag_root_motion);
    motion_set(model(), kWalk);
    for (int i = 0; i < 5; ++i) frame();
    const f32 z = owner().pos[2];
    EXPECT_FLOAT_EQ(z, 20.0f);
    motion_play(model(), kWalk, 10, 6);   // blends from data frame 2 to data frame 5
    for (int i = 0; i < 7; ++i) {
        frame();
        EXPECT_FLOAT_EQ(owner().pos[2], z) << "blend update " << i + 1;
    }
    frame();   // the blend has ended: frame 11 is half a step past frame 10
    EXPECT_FLOAT_EQ(owner().pos[2], z + 5.0f);
}

TEST_F(SkeletalModel, BoneMatricesOfTheThreeBoneFixture) {
    owner().pos[0] = 1, owner().pos[1] = 2, owner().pos[2] = 3;
    init(kStill);
    // Bone 1 turned a quarter about x: bone 2's offset (0, 0, 2) then points down.
    static const bone_tree_node* drawn[4];
    static u32 drawn_count;
    drawn_count = 0;
    model().draw_bone = [](const bone_tree_node* n) { if (drawn_count < 4) drawn[drawn_count++] = n; };
    add(kTarget, 4, [](s32) { Frame f{}; f.root[1] = 0.5f; f.angles[1][0] = 0x4000; return f; });
    motion_set(model(), kTarget);
    model_update_draw(model(), owner().pos, owner().parts);
    const f32 root[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2.5f, 3, 1 };
    const f32 b1[16] = { 1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 1, 3.5f, 3, 1 };
    const f32 b2[16] = { 1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 1, 1.5f, 3, 1 };
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(bone(0).bone_matrix[i], root[i], 1e-5f) << "root " << i;
        EXPECT_NEAR(bone(1).bone_matrix[i], b1[i], 1e-5f) << "bone 1 " << i;
        EXPECT_NEAR(bone(2).bone_matrix[i], b2[i], 1e-5f) << "bone 2 " << i;
    }
    ASSERT_EQ(drawn_count, 2u);   // bones with models, in tree order
    EXPECT_EQ(drawn[0]->bone_id, 1);
    EXPECT_EQ(drawn[1]->bone_id, 2);
    EXPECT_EQ(bone(1).part_model, 11u);
    EXPECT_EQ(bone(2).part_model, 12u);
    // The focus bone (1) gives the actor's view-space focus point.
    EXPECT_NEAR(owner().aim_point[1], 3.5f, 1e-5f);
    EXPECT_NE(owner().flags & 0x80, 0u);   // the tree root has children
    EXPECT_EQ(matrix_depth(), 0u);
}

TEST_F(SkeletalModel, AMotionThatCannotBeHadKeepsThePose) {
    init(kArm);
    frame();
    EXPECT_EQ(bone(2).angles[2], 5000);
    motion_set(model(), kMissing);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(bone(2).angles[2], 5000);
    motion_play(model(), kMissing, 3, 4);
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(bone(1).angles[2], 5000);
    EXPECT_EQ(bone(2).angles[2], 5000);
}

TEST_F(SkeletalModel, ZeroFrameCountsAndOutOfRangeInputsGiveTheDefinedResult) {
    add(kArm, 0, [](s32) { Frame f{}; f.root[0] = 7; return f; });   // a motion of no frames
    init(kArm, model_flag_draw_bones | model_flag_root_motion);
    for (s32 c : { 0, 1, 5, -3, 0x7FFFFFFF }) {
        model().frame_counter = c;
        model_update_draw(model(), owner().pos, owner().parts);
        EXPECT_EQ(model().motion_frame, 0) << c;
        EXPECT_EQ(model().motion_finished, 1) << c;
    }
    motion_play(model(), kShort, 400, 500);   // start clamped to N, blend length to 127
    EXPECT_EQ(model().motion_frame, 16);
    EXPECT_EQ(model().blend_length[0], 127);
    motion_play(model(), kShort, -9, -5);     // start clamped to 0, blend length to 1
    EXPECT_EQ(model().motion_frame, 0);
    EXPECT_EQ(model().blend_length[0], 1);
    model().frame_counter = 0x7FFFFFFF;       // the blend start does not wrap
    motion_play(model(), kShort, 0, 3);
    EXPECT_EQ(model().blend_start[0], 0x7FFFFFFE);
    model_update_draw(model(), owner().pos, owner().parts);
}

TEST_F(SkeletalModel, ModelInitScalesAndVariantsByType) {
    struct Case { s16 type; u32 mode; s16 want_type; f32 scale; s16 part; };
    const Case cases[] = {
        { 30, 0, 30, 0.6f, -1 }, { 31, 0, 31, 0.7f, -1 }, { 56, 0, 56, 0.9f, -1 },
        { 57, 0, 57, 1.0f, -1 }, { 57, 7, 86, 1.0f, 81 }, { 58, 7, 87, 1.0f, 82 },
    };
    const u32 saved_mode = g_game_mode;
    for (const Case& c : cases) {
        g_game_mode = c.mode;
        model().model_type = c.type;
        init(kStill);
        EXPECT_EQ(model().model_type, c.want_type) << c.type;
        EXPECT_FLOAT_EQ(model().scale, c.scale) << c.type;
        if (c.part < 0) EXPECT_EQ(model().part_list, nullptr) << c.type;
        else {
            ASSERT_NE(model().part_list, nullptr) << c.type;
            EXPECT_EQ(model().part_list[0], c.part) << c.type;
            EXPECT_EQ(*model_list_end(model().part_list), -1) << c.type;
        }
        for (auto& e : g_target_table) e = nullptr;
    }
    g_game_mode = saved_mode;
}

TEST_F(SkeletalModel, NoCollisionKeepsTheHitPoints) {
    init(kStill);
    owner().parts[1].part_offset[1] = 1.0f;
    frame();
    EXPECT_FLOAT_EQ(bone(1).part_view_pos[1], 2.0f);
    owner().flags |= actor_no_collision;
    owner().pos[1] = 10;
    frame();
    EXPECT_FLOAT_EQ(bone(1).part_view_pos[1], 2.0f);
}

TEST_F(SkeletalModel, ARootWithoutChildrenLeavesTheFlagClear) {
    static const bone_tree_node lone = { 0, { 0, 0, 0 }, 0, 0, nullptr };
    g_bone_tree_table[kType] = &lone;
    init(kStill);
    EXPECT_EQ(owner().flags & 0x80, 0u);
}

} // namespace
