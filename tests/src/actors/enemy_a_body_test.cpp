// Special enemy A's body: the angle helpers, the foot marks, the two-bone leg solve, the
// ground following, the pulse and the shutter schedule, and the legs as they are drawn.
#include <utility>
#include <vector>

#include "angle_math.h"
#include "enemy_a_fixture.h"
#include "enemy_a_legs.h"
#include "matrix_transforms.h"
#include "motion_tracks.h"
#include "skeletal_model.h"

namespace {

using namespace enemy_a_fixture;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// A second kind whose leg B hangs from 3 lower on a shin 2 shorter: its ankle ends 1 below
// leg A's, and the leg as the solver draws it (the full lengths) reaches the ground bent.
constexpr s16 kShortKind = 71;
constexpr u32 kFootBModel = 9012;
const bone_tree_node kFootB2 = { kFootBModel, { 0, -7.514f, 0 }, 12, 0, nullptr };
const bone_tree_node* const kShinB2Children[] = { &kFootB2 };
const bone_tree_node kShinB2 = { 9011, { 0, -8.432f, 0 }, 11, 1, kShinB2Children };
const bone_tree_node* const kThighB2Children[] = { &kShinB2 };
const bone_tree_node kThighB2 = { 9010, { 3, kHipHeight - 3.0f, 0 }, 10, 1, kThighB2Children };
const bone_tree_node* const kRoot2Children[] = { &kPart[1], &kThighA, &kThighB2 };
const bone_tree_node kRoot2 = { 0, { 0, 0, 0 }, 0, 3, kRoot2Children };

class EnemyABody : public EnemyA {
protected:
    void SetUp() override {
        EnemyA::SetUp();
        saved_short_ = g_bone_tree_table[kShortKind];
        g_bone_tree_table[kShortKind] = &kRoot2;
    }
    void TearDown() override {
        g_bone_tree_table[kShortKind] = saved_short_;
        EnemyA::TearDown();
    }
    // One frame of the body alone (no state, no fence).
    static void body(actor* a) {
        current(a);
        enemy_a_draw_body(a);
    }
    const bone_tree_node* saved_short_ = nullptr;
};

TEST_F(EnemyABody, CosineAngleIsTheLawOfCosinesWithItsLimits) {
    struct Case {
        f32 a, b, c, e, g;
        s32 angle;
    };
    const Case cases[] = {
        { 1, 1, 1, 1, 1, 10922 },        // an equilateral triangle: 60 degrees
        { 3, 1, 1, 1, 1, 21845 },        // cos -0.5: 120 degrees
        { 2, 1, 1, 1, 1, 0x4000 },       // a right angle
        { 0, 1, 1, 1, 1, 0 },            // cos 1
        { 0, 4, 4, 1, 1, 0 },            // past 1
        { 9, 1, 1, 1, 1, 0x8000 },       // past -1
        { 5, 1, 1, 0, 2, 0x8000 },       // a side of length 0: the limit by the sign, no NaN
        { 1, 1, 1, 2, 0, 0 },
        { 2, 1, 1, 0, 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(enemy_a_cosine_angle(c.a, c.b, c.c, c.e, c.g), c.angle, 1) << c.a << " " << c.e << " " << c.g;
}

TEST_F(EnemyABody, AngleApproachTakesTheShortWay) {
    struct Case {
        s32 target, angle;
        f32 factor;
        s32 after;
    };
    const Case cases[] = {
        { 0x1000, 0, 0.5f, 0x800 },
        { 0, 0x1000, 0.5f, 0x800 },
        { 0xF000, 0x1000, 0.5f, 0 },          // 0xE000 ahead is 0x2000 behind
        { 0x1000, 0xF000, 0.5f, 0x10000 },    // and the other way: the sum is not reduced
        { 0x8000, 0, 0.5f, 0x4000 },          // exactly half a turn counts forward
        { 3, 0, 0.5f, 1 },                    // truncated
        { -3, 0, 0.5f, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(enemy_a_angle_approach(c.target, c.angle, c.factor), c.after) << c.target << " " << c.angle;
}

TEST_F(EnemyABody, FootModeIsTheFirstMarkNotYetPassed) {
    struct Case {
        s32 index, frame, mode;
    };
    const Case cases[] = {
        { 9, 0, 0 }, { 9, 2, 0 }, { 9, 3, 6 }, { 9, 13, 6 }, { 9, 14, 4 }, { 9, 50, 2 }, { 9, 51, 0 }, { 9, 900, 0 },
        { 6, 0, 6 }, { 28, 7, 2 }, { 28, 8, 3 }, { 28, 42, 2 }, { 29, 10, 0 },
        { 30, 0, 6 }, { -1, 0, 6 }, { 32767, 5, 6 },   // outside the table: no foot stands
    };
    for (const Case& c : cases) EXPECT_EQ(enemy_a_foot_mode(c.index, c.frame), c.mode) << c.index << " @" << c.frame;
}

// The leg drawn with the solver's angles: the end of the shin as drawing puts it.
void leg_end(const f32 thigh[16], const enemy_a_leg_angles& t, s32 bend, f32 out[3]) {
    matrix_push(thigh);
    matrix_rotate_y(t.hip_yaw);
    matrix_rotate_x(t.hip_pitch);
    matrix_translate(0, -enemy_a_thigh_length, 0);
    matrix_rotate_x(t.knee + bend);
    matrix_translate(0, -enemy_a_shin_length, 0);
    matrix_get_position(out);
    matrix_pop(1);
}

TEST_F(EnemyABody, LegSolveBringsTheAnkleOntoAReachableTarget) {
    f32 thigh[16];
    stage_test::identity(thigh);
    thigh[12] = 4.0f;
    thigh[13] = 18.0f;
    thigh[14] = -200.0f;
    const f32 targets[][3] = {
        { 4.0f, 0.5f, -200.0f },     // straight below, a little short
        { 4.0f, 6.0f, -204.0f },     // in front and up: the knee bends
        { 4.0f, 4.0f, -195.0f },     // behind
        { 7.0f, 3.0f, -203.0f },     // to a side and in front: the hip turns
        { 0.0f, 2.0f, -196.0f },
    };
    for (const auto& target : targets) {
        const enemy_a_leg_angles t = enemy_a_leg_targets(thigh, target, 0);
        f32 end[3];
        leg_end(thigh, t, 0, end);
        for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(end[i], target[i], 0.02f) << target[0] << "," << target[1] << "," << target[2];
    }
    // The pose's own knee bend is taken out of the knee target.
    const f32 target[3] = { 4.0f, 6.0f, -204.0f };
    EXPECT_EQ(enemy_a_leg_targets(thigh, target, 0x300).knee, enemy_a_leg_targets(thigh, target, 0).knee - 0x300);
}

TEST_F(EnemyABody, TargetWithinAUnitOfTheThighAxisTurnsNoHip) {
    f32 thigh[16];
    stage_test::identity(thigh);
    thigh[13] = 18.0f;
    struct Case {
        f32 x, z;
        bool turns;
    };
    const Case cases[] = { { 0.5f, -4.0f, false }, { 4.0f, -0.9f, false }, { -0.99f, 0.99f, false }, { 4.0f, -4.0f, true },
                           { -1.0f, 1.0f, true } };
    for (const Case& c : cases) {
        const f32 target[3] = { c.x, 3.0f, c.z };
        EXPECT_EQ(enemy_a_leg_targets(thigh, target, 0).hip_yaw != 0, c.turns) << c.x << "," << c.z;
    }
}

TEST_F(EnemyABody, KneeBendOfThePoseIsTheShinTurnedInItsThigh) {
    f32 thigh[16], shin[16];
    for (const s32 bend : { 0, 0x800, -0x1800 }) {
        matrix_push(nullptr);
        matrix_identity();
        matrix_rotate_y(0x2000);
        matrix_translate(1, 18, -5);
        matrix_get(thigh);
        matrix_translate(0, -enemy_a_thigh_length, 0);
        matrix_rotate_x(bend);
        matrix_get(shin);
        matrix_pop(1);
        EXPECT_NEAR(enemy_a_pose_knee_bend(thigh, shin), bend, 2) << bend;
    }
}

TEST_F(EnemyABody, FootNotPlantedIsBroughtOntoTheGroundOnlyWhenItWouldSink) {
    struct Case {
        u32 planted;
        f32 ankle, ground, offset;
        u32 target;
    };
    const Case cases[] = {
        { 1, 3.0f, 0.0f, 0.0f, 1 },     // a planted foot always
        { 0, -0.5f, 0.0f, 0.2f, 1 },    // it would end 0.3 below
        { 0, -0.5f, 0.0f, 0.6f, 0 },    // the lift takes it clear
        { 0, 0.0f, 0.0f, 0.0f, 0 },     // touching is not sinking
    };
    for (const Case& c : cases)
        EXPECT_EQ(enemy_a_foot_has_target(c.planted, c.ankle, c.ground, c.offset), c.target) << c.ankle << " " << c.offset;
}

// Foot A stands (marks record 4 at frame 0) with its ankle on the ground; foot B does not.
// Where foot B's ankle hangs lower (kind 71) it would sink, so it is bent onto the ground;
// level with foot A (kind 70) it is left as posed.
TEST_F(EnemyABody, SinkingFootIsDrawnOnTheGround) {
    struct Case {
        s16 kind;
        bool lifted;
    };
    for (const Case& c : { Case{ kShortKind, true }, Case{ kKind, false } }) {
        actor* a = spawn();
        a->model.model_type = c.kind;
        current(a);
        model_init(a->model, a->pos, a->parts);
        a->model.draw_bone = nullptr;
        a->flags |= 0x4000;   // the clock held at frame 0
        a->pos[1] = 1.196f;
        enemy_a_block& b = block(a);
        b.marks_index = 4;
        for (s32 i = 0; i < 24; ++i) {
            stage_test::g_draws.clear();
            body(a);
        }
        EXPECT_NEAR(a->pos[1], 1.196f, 1e-4f);
        EXPECT_EQ(b.knee_b != 0, c.lifted) << c.kind;
        EXPECT_EQ(b.hip_pitch_b != 0, c.lifted) << c.kind;
        if (!c.lifted) continue;
        const auto feet = draws_of(kFootBModel);
        ASSERT_EQ(feet.size(), 1u);
        EXPECT_NEAR(feet[0].matrix[13], 0.0f, 0.05f) << "foot B's drawn end reaches the ground";
    }
}

TEST_F(EnemyABody, BodyFollowsTheGroundByAtMostThreeTenthsAFrame) {
    struct Case {
        s16 marks;
        f32 start;
        f32 after[3];
    };
    const Case cases[] = {
        { 6, 5.0f, { 4.7f, 4.4f, 4.1f } },          // no foot planted: the ground under pos
        { 6, -1.0f, { -0.7f, -0.4f, -0.1f } },
        { 6, 0.1f, { 0.0f, 0.0f, 0.0f } },
        { 11, 1.0f, { 1.196f, 1.196f, 1.196f } },   // both planted: foot A's ankle onto the ground
        { 11, 3.0f, { 2.7f, 2.4f, 2.1f } },
    };
    for (const Case& c : cases) {
        actor* a = spawn();
        block(a).marks_index = c.marks;
        a->pos[1] = c.start;
        for (const f32 y : c.after) {
            body(a);
            EXPECT_NEAR(a->pos[1], y, 1e-4f) << c.marks << " from " << c.start;
        }
    }
}

TEST_F(EnemyABody, WithoutGroundFollowingTheCorrectionsEaseBackToZero) {
    struct Case {
        u32 flags;
        u32 mode;
        bool blend;
        const char* what;
    };
    const Case cases[] = {
        { 0x20000, 0, false, "no ground following" },
        { 0, 0x2, false, "no leg contact points" },
        { 0, 0, true, "a motion blend" },
    };
    for (const Case& c : cases) {
        actor* a = spawn();
        enemy_a_block& b = block(a);
        a->flags |= c.flags;
        b.mode |= c.mode;
        b.marks_index = 6;   // no foot planted: only the blend keeps the body from following
        if (c.blend) motion_play(a->model, 36, 0, 10);
        b.knee_a = 0x1000;
        b.hip_pitch_b = -0x800;
        b.hip_yaw_a = 0x400;
        a->pos[1] = 5.0f;
        body(a);
        EXPECT_EQ(b.knee_a, 0x800) << c.what;
        EXPECT_EQ(b.hip_pitch_b, -0x400) << c.what;
        EXPECT_EQ(b.hip_yaw_a, 0x200) << c.what;
        EXPECT_EQ(a->pos[1], 5.0f) << c.what;
        EXPECT_EQ(b.body_offset, 0.0f) << c.what;
    }
}

TEST_F(EnemyABody, PulseSwellsInThirtyFourFramesAndRestsThirty) {
    actor* a = spawn();
    std::vector<s16> shown;
    for (s32 i = 0; i < 2 * (34 + 30) + 5; ++i) {
        body(a);
        shown.push_back(block(a).pulse_model);
    }
    std::vector<s16> expected;
    for (s16 m = 771; m <= 804; ++m) expected.push_back(m);
    expected.insert(expected.end(), 30, 804);
    for (s16 m = 803; m >= 770; --m) expected.push_back(m);
    expected.insert(expected.end(), 30, 770);
    for (s16 m = 771; m <= 775; ++m) expected.push_back(m);
    EXPECT_EQ(shown, expected);
}

// Runs of the shutter: (what it shows, frames), 'o' fully open, 's' shut, 'm' moving.
std::vector<std::pair<char, s32>> shutter_runs(actor* a, s32 frames, std::vector<u32>* word_bits) {
    std::vector<std::pair<char, s32>> runs;
    for (s32 i = 0; i < frames; ++i) {
        g_current_actor = a;
        g_enemy_a_block = enemy_a_block_of(a);
        enemy_a_draw_body(a);
        const enemy_a_block& b = *enemy_a_block_of(a);
        const char what = enemy_a_shutter_is_open(&b) ? 'o' : enemy_a_shutter_is_shut(&b) ? 's' : 'm';
        if (word_bits) word_bits->push_back(a->word_class & 0x10000);
        if (runs.empty() || runs.back().first != what) runs.push_back({ what, 0 });
        ++runs.back().second;
    }
    return runs;
}

TEST_F(EnemyABody, ShutterAtLevelFifteenKeepsItsSchedule) {
    g_typing_level = 15;
    actor* a = spawn();
    block(a).shutter_speed = 5.0f;   // as a reaction leaves it: shut, opening at the level's speed
    std::vector<u32> bits;
    const auto runs = shutter_runs(a, 700, &bits);
    // Each move takes 8 frames, the last of which shows the end reached; then the rest.
    const std::vector<std::pair<char, s32>> expected = {
        { 'm', 7 }, { 'o', 91 }, { 'm', 7 }, { 's', 91 }, { 'm', 7 }, { 'o', 61 }, { 'm', 7 }, { 's', 91 },
        { 'm', 7 }, { 'o', 700 - 7 * 5 - 91 * 3 - 61 },
    };
    EXPECT_EQ(runs, expected);
    // The word cannot be typed from the moment the shutter is shut until it is fully open.
    EXPECT_EQ(bits[7], 0u);
    EXPECT_EQ(bits[7 + 91 + 7], 0x10000u);
    EXPECT_EQ(bits[7 + 91 + 7 + 91 + 6], 0x10000u) << "still while it opens";
    EXPECT_EQ(bits[7 + 91 + 7 + 91 + 7], 0u);
    EXPECT_EQ(bits.back(), 0u);
    EXPECT_EQ(block(a).shutter_cycle, 2);
}

TEST_F(EnemyABody, HeldShutterStaysWhereItIs) {
    actor* a = spawn();
    enemy_a_block& b = block(a);
    b.shutter_model = 820;
    b.shutter_delay = -1;
    for (s32 i = 0; i < 40000; ++i) {
        current(a);
        enemy_a_draw_body(a);
    }
    EXPECT_EQ(b.shutter_model, 820) << "a hold outlasts the range of the delay";
    EXPECT_LT(b.shutter_delay, 0);
}

TEST_F(EnemyABody, DrawsTheBodyPartsWithPulseAndShutterOnPartOne) {
    actor* a = spawn();
    a->model.model_type = kShortKind;
    current(a);
    model_init(a->model, a->pos, a->parts);
    a->model.draw_bone = nullptr;
    a->parts[1].part_model = 9001;
    stage_test::g_draws.clear();
    body(a);
    const auto part1 = draws_of(9001);
    ASSERT_EQ(part1.size(), 1u);
    const auto pulse = draws_of(u32(block(a).pulse_model));
    const auto shutter = draws_of(u32(block(a).shutter_model));
    ASSERT_EQ(pulse.size(), 1u);
    ASSERT_EQ(shutter.size(), 1u);
    EXPECT_EQ(pulse[0].matrix[13], part1[0].matrix[13]);
    EXPECT_EQ(shutter[0].matrix[13], part1[0].matrix[13]);
    EXPECT_EQ(draws_of(9010).size(), 1u);
    EXPECT_EQ(draws_of(9011).size(), 1u);
    a->model.model_flags &= ~u32(model_flag_draw_bones);
    stage_test::g_draws.clear();
    body(a);
    EXPECT_TRUE(stage_test::g_draws.empty()) << "a model that is not drawn draws nothing";
}

} // namespace
