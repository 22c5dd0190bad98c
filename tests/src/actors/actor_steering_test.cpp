// The shared steering helpers and the victim choice of enemies that do not queue.
#include <gtest/gtest.h>

#include "actor_record.h"
#include "actor_steering.h"
#include "enemy_victim.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "player_records.h"
#include "typing_records.h"
#include "wq_math.h"

namespace {

// Runs the angle, turn and victim-choice helpers against tables of cases and counted random picks.
// Angles count 65536 to a full turn: yaw 0 faces +z, and a positive difference turns toward +x.
// The victim tests share global player state, which the fixture resets before each one.
struct AngleCase {
    u32 yaw;
    f32 dx, dz;
    s32 want;
};
// The expected value is the point's bearing minus the yaw, wrapped to -32768..32767. For yaw
// 0xC000 and +x that is 0x4000 - 0xC000 = -0x8000, so a half turn comes out negative.
const AngleCase kAngleCases[] = {
    { 0, 1, 1, 8192 },          // a quarter of the way to the right
    { 0, 0, -1, -32768 },       // straight behind
    { 0, 0, 1, 0 },
    { 0, -1, 0, -16384 },
    { 0x4000, 1, 0, 0 },        // a yaw of a quarter turn faces +x
    { 0x4000, 0, 1, -16384 },
    { 0xC000, 1, 0, -32768 },
    { 0x10000 + 0x4000, 1, 0, 0 },   // only the low 16 bits of an angle count
};

TEST(ActorSteering, AngleToPointUndoesTheActorsYaw) {
    matrix_init_stack(32);
    for (const AngleCase& c : kAngleCases) {
        actor a{};
        a.angle_y = c.yaw;
        EXPECT_EQ(actor_angle_to_point(&a, c.dx, c.dz), c.want) << c.yaw << " " << c.dx << "," << c.dz;
    }
}

TEST(ActorSteering, TurnIsBoundedByTheStepAndReturnsTheWholeDifference) {
    matrix_init_stack(32);
    struct Case { u32 yaw; f32 dx, dz; s32 step; s32 returned; u32 yaw_after; };
    // In the second row the point lies 8192 to the right: the yaw moves by the step of 512, yet
    // 8192 is returned. A half turn counts as negative, so it turns left.
    const Case cases[] = {
        { 0x10000 - 300, 0, 1, 512, 300, 0 },           // a difference of 300 is turned in full
        { 0, 1, 1, 512, 8192, 512 },
        { 0, -1, 1, 512, -8192, u32(-512) },
        { 0, 0, -1, 512, -32768, u32(-512) },
    };
    for (const Case& c : cases) {
        actor a{};
        a.angle_y = c.yaw;
        EXPECT_EQ(actor_turn_toward_point(&a, c.dx, c.dz, c.step), c.returned) << c.returned;
        // Only the low 16 bits are compared, since 65236 + 300 is 65536, the same heading as 0.
        EXPECT_EQ(a.angle_y & 0xFFFF, c.yaw_after & 0xFFFF) << c.returned;
    }
}

class EnemyVictim : public ::testing::Test {
protected:
    void SetUp() override {
        g_player_count = 2;
        g_active_player = 2;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        g_players[0].lives = g_players[1].lives = 3;
        wqRandomize(77);
    }
    // How often player 0 is chosen out of n picks.
    u32 picks_of_player0(u32 n) {
        u32 zeros = 0;
        for (u32 i = 0; i < n; ++i) {
            actor a{};
            // Starts outside both players, so a call that leaves the victim unset fails the check
            // below.
            a.victim = -1;
            player_choose_enemy_victim(&a);
            EXPECT_TRUE(a.victim == 0 || a.victim == 1);
            zeros += a.victim == 0;
        }
        return zeros;
    }
};

TEST_F(EnemyVictim, FavoursThePlayerWithMoreLives) {
    // Player 0's expected share is its lives over the sum of both: 3/6, then 3/4, then 1/6. Over
    // 8000 picks the standard deviation is at most about 0.006, well inside the 0.03 allowed.
    EXPECT_NEAR(f64(picks_of_player0(8000)) / 8000.0, 0.5, 0.03);   // equal lives
    g_players[0].lives = 3;
    g_players[1].lives = 1;
    EXPECT_NEAR(f64(picks_of_player0(8000)) / 8000.0, 0.75, 0.03);
    g_players[0].lives = 1;
    g_players[1].lives = 5;
    EXPECT_NEAR(f64(picks_of_player0(8000)) / 8000.0, 1.0 / 6.0, 0.03);
}

TEST_F(EnemyVictim, SparesAnInvulnerablePlayer) {
    g_invulnerable_timer[1] = 40;
    EXPECT_EQ(picks_of_player0(50), 50u);
    g_invulnerable_timer[1] = 0;
    g_invulnerable_timer[0] = 40;
    EXPECT_EQ(picks_of_player0(50), 0u);
}

TEST_F(EnemyVictim, OnePlayerTakesTheActivePlayerAndNeverAnIndexOutsideThePlayers) {
    g_player_count = 1;
    struct Case { s32 active; s8 want; };
    // An active player of -1 or 2 is no valid index and falls back to player 0.
    for (const Case c : { Case{ 0, 0 }, Case{ 1, 1 }, Case{ -1, 0 }, Case{ 2, 0 } }) {
        g_active_player = c.active;
        actor a{};
        player_choose_enemy_victim(&a);
        EXPECT_EQ(a.victim, c.want) << c.active;
    }
    g_player_count = 0;
    actor a{};
    // Starts at 1 so that the 0 expected below has to be written by the call.
    a.victim = 1;
    player_choose_enemy_victim(&a);
    EXPECT_EQ(a.victim, 0);
}

} // namespace
