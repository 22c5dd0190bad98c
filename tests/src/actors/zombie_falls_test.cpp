/*
 * Drives the zombie's flung death (state 9), its fall from a height (state 11) and its burst
 * (state 25) by calling the state functions directly. The class update does not run here, so each
 * airborne loop adds the velocity to the position itself after the state call. The ground probe,
 * enemy counts, recorded cues and camera come from the shared fixture, and the tests steer a state
 * by changing these between calls. Loops have an update cap, so a body that never settles fails an
 * expectation instead of hanging.
 */
#include "zombie_fixture.h"

#include "typing_player.h"
#include "zombie_bits.h"
#include "zombie_falls.h"

namespace zombie_test {
namespace {

class ZombieFalls : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        // A fixed length gives to_motion_end a known last frame, 59. set_length saves the real
        // counts, and the base TearDown puts them back.
        for (s32 m : { 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1085, 1107, 1110, 998, 518, 522 })
            set_length(m, 60);
    }
    // Runs the flung death until it leaves state 9 (at most n updates), integrating as the
    // class update does.
    void run_flung(actor& a, u32 n) {
        for (u32 f = 0; f < n && a.state == 9; ++f) {
            zombie_state_flung(&a);
            for (u32 k = 0; k < 3; ++k) a.pos[k] += a.vel[k];
        }
    }
};

TEST_F(ZombieFalls, FlungDeathBouncesOnDryGroundAndLiesStillInWater) {
    for (u32 kind : { 0u, ground_water }) {
        actor& a = *make();
        // make() adds to both counts and SetUp has already counted one zombie, so they are reset
        // for each ground kind to start from exactly one.
        g_enemy_count = g_enemy_count_b = 1;
        g_current_actor = &a;
        g_ground = { 0.0f, kind };
        g_ground_height = -2.0f;   // where a body sinks to in water
        a.variant = 5;
        a.state = 9;
        a.pos[1] = 8.0f;
        a.view_pos[2] = -30.0f;
        zombie_state_flung(&a);
        EXPECT_EQ(a.step, 1);
        EXPECT_EQ(g_enemy_count_b, 0u);   // left the script's second count at once
        // The arc's velocities carry it for its frames, then the fall takes over.
        const s32 frames = a.timer2;
        u32 flown = 0;
        for (; flown < 200 && a.step == 1; ++flown) {
            zombie_state_flung(&a);
            for (u32 k = 0; k < 3; ++k) a.pos[k] += a.vel[k];
        }
        EXPECT_EQ(a.step, 2);
        // The loop also counts the update that switches to step 2, hence one more than the timer
        // read after set-up.
        EXPECT_EQ(flown, u32(frames) + 1) << kind;
        EXPECT_FLOAT_EQ(a.accel[1], -0.02722222f);
        bool bounced = false;
        for (u32 f = 0; f < 400 && a.state == 9; ++f) {
            const f32 before = a.vel[1];
            zombie_state_flung(&a);
            // A bounce shows as a downward velocity turning upward within one state call; the OR
            // keeps it once seen.
            bounced |= before < 0.0f && a.vel[1] > 0.0f;
            for (u32 k = 0; k < 3; ++k) a.pos[k] += a.vel[k];
        }
        EXPECT_EQ(a.state, 7) << kind;
        EXPECT_EQ(bounced, kind == 0) << kind;
        EXPECT_EQ((a.flags & actor_no_shadow) != 0, kind == ground_water) << kind;
        // The loop adds the velocity once more after the call that ends the state, so an exact
        // rest height also needs the vertical speed cleared by then.
        EXPECT_FLOAT_EQ(a.pos[1], kind == 0 ? 0.0f : -2.0f);
        EXPECT_EQ(g_enemy_count, 0u);
    }
}

TEST_F(ZombieFalls, FlungDeathLandsOnTheLeapEndUnlessTold) {
    // The landing point is handed to the leap set-up; the point is checked through the
    // view-space rule alone.
    z().view_pos[0] = 1.0f;
    z().view_pos[1] = 2.0f;
    z().view_pos[2] = -30.0f;
    f32 p[3];
    // With the identity camera, view and world space agree: x is 1 - 0.125 = 0.875, y is 2 - 5/4 =
    // 0.75, z is -30 - 1.25 = -31.25.
    zombie_flung_point(&z(), 4.0f, 0.0f, -5.0f, -1, 3, p);
    EXPECT_FLOAT_EQ(p[0], 1.0f - 0.5f / 4.0f);
    EXPECT_FLOAT_EQ(p[1], 2.0f - (3.0f + 4 * 0.5f) / 4.0f);
    EXPECT_FLOAT_EQ(p[2], -30.0f - 5.0f / 4.0f);
    g_camera_slots[0].world[12] = 10.0f;   // the camera 10 along x
    zombie_flung_point(&z(), 1.0f, 7.0f, -7.0f, 1, 9, p);
    // The side is now positive and the divisor 1, so x is 1 + 0.5 plus the camera's 10.
    EXPECT_FLOAT_EQ(p[0], 11.5f);
    EXPECT_FLOAT_EQ(p[1], 2.0f - (7.0f + 3.0f + 5 * 0.5f));
}

TEST_F(ZombieFalls, FallFromAHeightLandsAndWalksOn) {
    z().state = 11;
    z().pos[1] = 20.0f;
    zombie_state_fall(&z());
    EXPECT_TRUE(z().behaviour_flags & zb_scripted_move);
    // Comparing against the whole mask demands all three bits; a plain truth test would pass with
    // one.
    EXPECT_EQ(z().flags & 0x22400, 0x22400u);
    for (u32 f = 0; f < 100 && z().step == 1; ++f) {
        zombie_state_fall(&z());
        for (u32 k = 0; k < 3; ++k) z().pos[k] += z().vel[k];
    }
    EXPECT_EQ(z().step, 2);
    EXPECT_FLOAT_EQ(z().pos[1], 0.0f);
    EXPECT_EQ(z().flags & 0x22400, 0u);
    EXPECT_FALSE(z().behaviour_flags & zb_scripted_move);
    z().model.motion_id = 1110;
    to_motion_end(z());
    zombie_state_fall(&z());
    EXPECT_EQ(z().state, 1);
}

TEST_F(ZombieFalls, CrawlerFallBouncesWithACue) {
    z().variant = 4;
    z().state = 11;
    z().pos[1] = 30.0f;
    zombie_state_fall(&z());
    EXPECT_EQ(z().model.motion_id, 1110);
    for (u32 f = 0; f < 300 && z().step == 1; ++f) {
        zombie_state_fall(&z());
        for (u32 k = 0; k < 3; ++k) z().pos[k] += z().vel[k];
    }
    EXPECT_EQ(z().step, 2);
    EXPECT_GE(cue_count(0x2a16a9), 1u);
}

// The burst waits while the camera is near, then tears the body open once, lets the word locks
// go and dies.
TEST_F(ZombieFalls, BurstOpensTheBodyOnceAndDies) {
    z().model.model_type = 10;
    z().state = 25;
    z().range_class = 2;   // near distance 37
    // 20 from the camera at the origin is inside the near distance of 37, so the burst holds at
    // step 1; moving to 40 below releases it.
    z().pos[2] = -20.0f;
    zombie_state_burst(&z());
    EXPECT_EQ(z().hp, 0);
    EXPECT_TRUE(z().behaviour_flags & zb_dying);
    zombie_state_burst(&z());
    EXPECT_EQ(z().step, 1);
    EXPECT_EQ(z().model.motion_id, 522);
    z().pos[2] = -40.0f;
    zombie_state_burst(&z());
    zombie_state_burst(&z());
    EXPECT_EQ(z().step, 3);
    EXPECT_EQ(z().model.motion_id, 518);
    EXPECT_GE(z().timer2, 95);
    EXPECT_LE(z().timer2, 104);
    // A lock must exist first, or finding none afterwards would prove nothing.
    target_set_player_lock(z().target_index, 0);
    for (s32 f = 0; f < z().timer2; ++f) zombie_state_burst(&z());
    EXPECT_EQ(target_get_player_lock(0), -1);
    EXPECT_EQ(z().parts[1].part_damage_step, 1);
    EXPECT_TRUE(z().behaviour_flags & zb_locks_cleared);
    EXPECT_EQ(z().part_timer, -1);
    to_motion_end(z());
    zombie_state_burst(&z());
    EXPECT_EQ(z().step, 4);
    zombie_state_burst(&z());
    EXPECT_EQ(z().state, 6);
    EXPECT_EQ(z().step, 0);
}

} // namespace
} // namespace zombie_test
