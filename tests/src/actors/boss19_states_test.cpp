// The giant walker's states: the strike table, the player test that holds it back, the turn
// on the spot, the knockdown's pose and landing, the death countdown and the pause.
#include <array>
#include <cmath>
#include <map>

#include "boss19_fixture.h"
#include "angle_math.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "motion_set_format.h"
#include "motion_tracks.h"
#include "skeletal_model.h"
#include "task_tree.h"
#include "wq_math.h"
#include "zombie_bits.h"

namespace {

using namespace boss19_fixture;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Lets a test replace entries of the global motion table with poses of its own, and call one state
// function at a time without the rest of the boss's update.
class Boss19States : public Boss19 {
protected:
    void TearDown() override {
        // The replaced slots point into data_, which dies with the fixture, so the old ones must
        // go back first. Each test adds a given motion id once; a second add would save the test's
        // own slot as the old one.
        for (auto& [id, slot] : saved_slots_) g_motion_slots[id] = slot;
        if (saved_bones_ >= 0) g_model_bone_counts[kKind] = saved_bones_;
        Boss19::TearDown();
    }
    // Motion m of frame count n whose data frames all hold one pose (root offset, bone angles).
    void add_motion(s32 m, s16 n, const f32 root[3], const std::vector<std::pair<s32, std::array<s16, 3>>>& bones) {
        // -1 means nothing is saved yet. Without this test a second motion would save the 16 set
        // below as the original bone count.
        if (saved_bones_ < 0) saved_bones_ = g_model_bone_counts[kKind];
        g_model_bone_counts[kKind] = 16;
        saved_slots_.push_back({ m, g_motion_slots[m] });
        set_length(m, n);
        const u32 frames = motion_data_frames(n);
        const u32 size = motion_frame_size(16);
        std::vector<u32>& words = data_[m];
        // The buffer is made of u32 so that the header and frames are 4-byte aligned. Four header
        // bytes come first, then the frames: in frame 0 the root offset is at byte 4 and bone 1's
        // angles are at 4 + 12 + 6 = 22.
        words.assign((4 + frames * size) / 4, 0);
        u8* bytes = reinterpret_cast<u8*>(words.data());
        const motion_header h = { u16(frames), 16, motion_kind_frames };
        std::memcpy(bytes, &h, sizeof h);
        for (u32 d = 0; d < frames; ++d) {
            std::memcpy(bytes + 4 + d * size, root, 12);
            for (const auto& [bone, angles] : bones) std::memcpy(bytes + 4 + d * size + 12 + 6 * bone, angles.data(), 6);
        }
        // The slot keeps a raw pointer into the vector. Adding other motions to the map does not
        // move this vector's storage, so the pointer holds until teardown.
        g_motion_slots[m] = { bytes, u32(words.size() * 4), 2 };
    }
    // The world rotation of a bone hanging from the root (or the root itself, bone 0).
    static void world_turn(const actor* a, s32 bone, f32 out[16]) {
        // Only rotations are composed, the actor's first, then the root's, then the bone's, so
        // positions do not enter the comparison. The push and pop leave the caller's matrix stack
        // as it was.
        matrix_push(nullptr);
        matrix_identity();
        model_rotate_ordered(a->model.rotation_order, s32(a->angle_x), s32(a->angle_y), s32(a->angle_z));
        for (s32 b : { 0, bone }) {
            const s32* r = a->parts[b].angles;
            matrix_rotate_z(r[2]);
            matrix_rotate_y(r[1]);
            matrix_rotate_x(r[0]);
            // For the root the list is { 0, 0 }, and without this break its angles would be
            // applied twice.
            if (bone == 0) break;
        }
        matrix_get(out);
        matrix_pop(1);
    }
    static s32 heading_of(const f32 m[16]) {   // the yaw of the local +Z axis (row 2)
        return angle_from_radians(wqArcTan2(m[8], m[10]));
    }
    static void joint(const actor* a, s32 bone, f32 out[3]) { zombie_view_to_world(&a->parts[bone].bone_matrix[12], out); }

    std::vector<std::pair<s32, motion_slot>> saved_slots_;
    std::map<s32, std::vector<u32>> data_;
    s16 saved_bones_ = -1;
    actor* standing() {
        actor* a = spawn(90, 23);
        current(a);
        return a;
    }
    // Runs exactly one call of the current state's function, so a test can set motion_frame and
    // ctl_step itself between calls.
    static void run(actor* a) { boss19_state_table[ctl(a).ctl_state](a); }
};

TEST_F(Boss19States, StrikeTable) {
    struct Case {
        u8 state;
        s32 motion;
        s16 typists;
        s8 victim;
        s32 turn_frame;     // a frame inside the turn
        s32 outside_frame;  // a frame outside it
        s32 turn;
        s32 hit_frame;
        u8 next;
    };
    // The frames bracket each turn window: state 15 turns at 40 and 50 but not at 39 or 51, state
    // 16 at 30 and 40 but not at 29 or 41, state 17 at 20 and 30 but not at 19 or 31.
    const Case cases[] = {
        { 15, 103, 1, 0, 45, 51, 96, 55, 4 },
        { 15, 103, 2, 1, 40, 39, 192, 55, 4 },
        { 15, 103, 2, 0, 50, 39, 0, 55, 4 },
        { 16, 124, 2, 0, 30, 41, -96, 48, 4 },
        { 16, 124, 2, 1, 40, 29, 96, 48, 4 },
        { 16, 124, 1, 0, 35, 29, 0, 48, 4 },
        { 17, 125, 2, 1, 20, 31, 96, 38, 5 },
        { 17, 125, 2, 0, 30, 19, -96, 38, 5 },
    };
    for (const Case& k : cases) {
        set_length(k.motion, 80);
        actor* a = standing();
        g_typist_count = k.typists;
        g_player_count = k.typists;
        a->victim = k.victim;
        ctl(a).ctl_state = k.state;
        ctl(a).ctl_step = 0;
        run(a);
        EXPECT_EQ(a->model.motion_id, k.motion) << int(k.state);
        // Taken after the call that starts the strike, so the difference below covers a single
        // frame of turning.
        const u32 yaw = a->angle_y;
        a->model.motion_frame = k.turn_frame;
        run(a);
        // The angles are unsigned, so a turn of -96 comes out as 0xFFFFFFA0 and the cast makes it
        // negative again.
        EXPECT_EQ(s32(a->angle_y - yaw), k.turn) << int(k.state) << " victim " << int(k.victim);
        const u32 yaw2 = a->angle_y;
        a->model.motion_frame = k.outside_frame;
        run(a);
        EXPECT_EQ(a->angle_y, yaw2) << int(k.state) << " frame " << k.outside_frame;
        g_players[k.victim].hits_taken = 0;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        // Set by hand so that the hit frame can be seen to clear it.
        a->flags |= boss19_flag_no_reaction;
        a->model.motion_frame = k.hit_frame;
        run(a);
        EXPECT_EQ(g_players[k.victim].hits_taken, 1u) << int(k.state);
        EXPECT_EQ(a->flags & boss19_flag_no_reaction, 0u);
        // The motion is 80 frames long, so 79 is its last frame, where the strike gives way to the
        // next state.
        a->model.motion_frame = 79;
        run(a);
        EXPECT_EQ(ctl(a).ctl_state, k.next) << int(k.state);
        EXPECT_EQ(ctl(a).ctl_step, 0);
    }
}

TEST_F(Boss19States, StrikeDoesNoDamageOnceTheRowIsDone) {
    set_length(103, 80);
    actor* a = standing();
    a->victim = 0;
    ctl(a).ctl_state = 15;
    run(a);
    // Set only after the strike has started, so the strike itself runs as usual and frame 55,
    // which does damage in the table test, is the one being held back.
    ctl(a).ctl_flags |= boss19_row_done;
    a->model.motion_frame = 55;
    run(a);
    EXPECT_EQ(g_players[0].hits_taken, 0u);
}

TEST_F(Boss19States, PlayerOnHisLastLifeAndTargetedHoldsTheBossBack) {
    actor* a = standing();
    struct Case {
        s16 lives;
        u32 targeted;
        s16 players;
        u8 after;
    };
    // The first case meets all three conditions: one life, targeted, a single player. Each other
    // case breaks just one of them, and that is enough to send the boss on to state 5.
    const Case cases[] = { { 1, 1, 1, 14 }, { 2, 1, 1, 5 }, { 1, 0, 1, 5 }, { 1, 1, 2, 5 } };
    for (const Case& k : cases) {
        g_players[0].lives = k.lives;
        g_player_targeted[0] = k.targeted;
        g_player_count = k.players;
        ctl(a).ctl_state = 14;
        ctl(a).ctl_step = 1;
        run(a);
        EXPECT_EQ(ctl(a).ctl_state, k.after) << k.lives << " " << k.targeted << " " << k.players;
    }
}

TEST_F(Boss19States, KnockdownLandsExactlyOnTheGround) {
    set_length(115, 80);
    for (f32 height : { 0.5f, 40.0f, 300.0f }) {
        actor* a = standing();
        g_ground_height = 3.25f;
        a->pos[1] = height + g_ground_height;
        ctl(a).ctl_state = 21;
        ctl(a).ctl_step = 0;
        // The limit ends the loop if the fall never lands; the step check after it then fails.
        for (u32 f = 0; f < 2000 && ctl(a).ctl_step < 2; ++f) run(a);
        EXPECT_EQ(ctl(a).ctl_step, 2) << height;
        // An exact float comparison: the landing must set the ground height itself, not stop
        // somewhere near it. The start heights range from 0.5 to 300 above the ground, so the last
        // step of the fall differs.
        EXPECT_EQ(a->pos[1], 3.25f) << height;
        EXPECT_EQ(a->flags & boss19_flag_frozen, 0u);
    }
}

// The turn motion leaves the body turned and leaning; at its end the turn becomes the boss's
// own: the boss then faces where the body faced and no bone moves on the screen.
TEST_F(Boss19States, TurnOnTheSpotGivesTheBodysTurnToTheBoss) {
    const f32 still[3] = { 0, 0, 0 };
    add_motion(120, 20, still, {});
    set_length(109, 40);
    actor* a = standing();
    a->angle_y = 0x1000;
    ctl(a).ctl_state = 10;
    ctl(a).ctl_step = 0;
    run(a);
    ASSERT_EQ(a->model.motion_id, 120);
    const s32 pose[3][3] = { { 0x900, 0x3800, 0x700 }, { 0x200, 0x100, 0 }, { 0, 0x300, -0x180 } };
    const s32 bones[3] = { 0, 1, 9 };
    // Written after the state has started, so this stands for the pose the turn motion leaves: the
    // body turned by 0x3800 and leaning, with two bones bent.
    for (u32 i = 0; i < 3; ++i) std::memcpy(a->parts[bones[i]].angles, pose[i], sizeof pose[i]);
    f32 before[3][16];
    for (u32 i = 0; i < 3; ++i) world_turn(a, bones[i], before[i]);
    a->model.motion_frame = 19;
    run(a);
    EXPECT_EQ(ctl(a).ctl_state, 4);
    EXPECT_EQ(ctl(a).ctl_step, 1);
    EXPECT_EQ(a->model.motion_id, 109);
    EXPECT_FLOAT_EQ(ctl(a).target_x, 70.0f);
    EXPECT_EQ(ctl(a).ctl_count, 16);
    for (u32 i = 0; i < 3; ++i) {
        f32 after[16];
        world_turn(a, bones[i], after);
        // Angles are whole units of 1/65536 turn, about 0.0001 radian each, so converting the pose
        // may round a little; the tolerance allows for some twenty units.
        for (u32 k = 0; k < 16; ++k) EXPECT_NEAR(after[k], before[i][k], 2e-3f) << "bone " << bones[i] << " element " << k;
    }
    // The s16 cast wraps the difference, so headings on either side of zero compare as close. Four
    // units are about 0.02 degrees.
    const s32 facing = s32(s16(heading_of(before[0]) - s32(s16(a->angle_y))));
    EXPECT_LE(std::abs(facing), 4) << "the boss faces where its body faced";
}

// The knockdown's pose is set at once; the boss moves so that its chest stays where it was.
TEST_F(Boss19States, KnockdownKeepsTheChestWhereItWas) {
    const f32 low[3] = { 0, -6, 0 };
    add_motion(115, 80, low, { { 0, { 0x2000, 0, 0 } }, { 1, { 0x400, 0, 0 } } });
    actor* a = standing();
    a->pos[0] = 10.0f;
    a->pos[1] = 20.0f;
    a->angle_y = 0x2800;
    a->parts[0].angles[0] = -0x600;
    a->parts[0].angles[1] = 0x300;
    a->model.root[1] = 5.0f;
    // The joint is read from the bone matrices, so the boss must be drawn before its position can
    // be measured.
    boss19_draw(a);
    f32 before[3];
    joint(a, 1, before);
    const f32 pos_before[3] = { a->pos[0], a->pos[1], a->pos[2] };
    ctl(a).ctl_state = 21;
    ctl(a).ctl_step = 0;
    run(a);
    EXPECT_EQ(a->model.motion_id, 115);
    // The chest staying put proves little if nothing had to move, so the boss itself must have
    // shifted by more than one unit.
    EXPECT_GT(std::abs(a->pos[1] - pos_before[1]) + std::abs(a->pos[2] - pos_before[2]), 1.0f) << "the boss was moved";
    // Several draws without a state call in between show that the new pose is complete at once; a
    // gradual blend would carry the chest away from one draw to the next.
    for (u32 f = 0; f < 3; ++f) {
        boss19_draw(a);
        f32 after[3];
        joint(a, 1, after);
        for (u32 k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[k], 1e-3f) << "frame " << f << " axis " << k;
    }
}

TEST_F(Boss19States, DeathCountdownLowersTheEnemyCountOnce) {
    actor* a = standing();
    ASSERT_EQ(g_enemy_count, 1u);
    ctl(a).ctl_state = 22;
    ctl(a).ctl_step = 2;
    ctl(a).ctl_count = 3;
    for (u32 f = 0; f < 2; ++f) run(a);
    EXPECT_EQ(g_enemy_count, 1u);
    run(a);
    EXPECT_EQ(g_enemy_count, 0u);
    // Raised so that a second lowering would show as 4.
    g_enemy_count = 5;
    for (u32 f = 0; f < 10; ++f) run(a);
    EXPECT_EQ(g_enemy_count, 5u);
    // Then the stage's leave point takes the body away: the count stays where it is.
    ctl(a).row = 3;
    g_camera_path_id = 219;
    g_camera_path_frame = 1340;
    walk();
    EXPECT_TRUE(ended(a));
    EXPECT_EQ(g_enemy_count, 5u);
}

TEST_F(Boss19States, PauseTakesExtraCyclesAboveTheThresholdAndHoldsWhileTheRowIsDone) {
    set_length(110, 80);
    actor* a = standing();
    ctl(a).row = 2;   // threshold 0.666667 of 90: 60
    struct Case {
        s16 hp;
        s32 cycles;
    };
    const Case cases[] = { { 90, 4 }, { 60, 1 } };
    for (const Case& k : cases) {
        a->hp = k.hp;
        ctl(a).ctl_state = 6;
        ctl(a).ctl_step = 0;
        // One cycle is the base. At 90 hit points the boss is above the threshold of 60 and gets
        // three more, so five passes are expected; at 60 it is not above it, so two are.
        ctl(a).ctl_count = 1;
        ctl(a).ctl_flags &= ~boss19_row_done;
        run(a);
        s32 cycles = 0;
        for (; cycles < 10 && ctl(a).ctl_state == 6; ++cycles) {
            // Jumping to the last frame makes each call end one cycle.
            a->model.motion_frame = motion_frame_count(a->model.motion_id) - 1;
            run(a);
        }
        EXPECT_EQ(cycles, k.cycles + 1) << k.hp;   // the last frame of each cycle, then the one that leaves
        EXPECT_EQ(ctl(a).ctl_state, 4);
    }
    ctl(a).ctl_state = 6;
    ctl(a).ctl_step = 1;
    // With no cycles left, only the row-done flag set below can keep the state at 6.
    ctl(a).ctl_count = 0;
    ctl(a).ctl_flags |= boss19_row_done;
    a->model.motion_frame = motion_frame_count(a->model.motion_id) - 1;
    run(a);
    EXPECT_EQ(ctl(a).ctl_state, 6) << "a done row keeps the pause going";
}

} // namespace
