#include "zombie_fixture.h"

#include "actor_toolbox.h"
#include "zombie_bits.h"
#include "zombie_death.h"
#include "zombie_reactions.h"
#include "zombie_split.h"

namespace zombie_test {
namespace {

class ZombieSplit : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        for (s32 m : { 1031, 1032, 1043, 1045, 1042, 1056, 1075, 1085, 299 }) set_length(m, 60);
    }
    // The legs run as the class update would: state 51, then 6, until they are a corpse.
    static void run_legs(actor& legs) {
        for (u32 f = 0; f < 200 && legs.state != 7; ++f) {
            g_current_actor = &legs;
            if (legs.state == 51) zombie_state_legs(&legs);
            else if (legs.state == 6) zombie_state_death(&legs);
            to_motion_end(legs);
        }
    }
    static actor* the_legs() {
        for (actor* e : g_target_table)
            if (e && e != g_current_actor && e->state == 51) return e;
        return nullptr;
    }
};

// A cut at the waist makes the legs an actor of their own, counted while they stand and out
// of the counts once they lie: the event script sees the same counts before and after.
TEST_F(ZombieSplit, LeavesTheCountsAsTheyWereAndTheZombieWithOneTableEntry) {
    ASSERT_EQ(g_enemy_count, 1u);
    const s32 entry = z().target_index;
    ASSERT_GE(entry, 0);
    g_player_hit_part[0] = 1;
    g_player_hit_result[0] = 4;
    zombie_hit_react(&z(), 0);
    EXPECT_EQ(z().target_index, entry);
    EXPECT_EQ(target_entries(&z()), 1u);
    actor* legs = the_legs();
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(target_entries(legs), 1u);
    EXPECT_NE(legs->target_index, entry);
    EXPECT_EQ(g_current_actor, &z());
    EXPECT_EQ(g_enemy_count, 2u);
    EXPECT_EQ(g_enemy_count_b, 2u);
    EXPECT_TRUE(legs->flags & actor_killed);
    EXPECT_TRUE(legs->behaviour_flags & zb_not_listed);
    EXPECT_EQ(legs->hp, 9999);
    EXPECT_EQ(legs->victim, -1);
    run_legs(*legs);
    EXPECT_EQ(legs->state, 7);
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_enemy_count_b, 1u);
    // The upper body goes on, flung, as a crawler.
    EXPECT_EQ(z().state, 50);
    EXPECT_EQ(z().variant, 4);
    EXPECT_FLOAT_EQ(z().height, 3.5f / 1.25f);
}

// With every word-target entry taken the legs get none (-1) and the zombie keeps its own.
TEST_F(ZombieSplit, WithTheTargetTableFullTheLegsHoldNoEntry) {
    std::vector<actor*> others;
    while (target_entries(nullptr) > 0) others.push_back(make());
    const s32 entry = z().target_index;
    g_current_actor = &z();
    actor* legs = zombie_split_off_legs(&z());
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->target_index, -1);
    EXPECT_EQ(z().target_index, entry);
    EXPECT_EQ(target_entries(&z()), 1u);
    EXPECT_EQ(g_enemy_count, u32(2 + others.size()));
    run_legs(*legs);
    EXPECT_EQ(legs->state, 7);
    EXPECT_EQ(g_enemy_count, u32(1 + others.size()));
}

TEST_F(ZombieSplit, TheTwoHalvesShareTheBodyParts) {
    z().parts[10].part_model = 8862;
    z().parts[10].part_damage_step = 2;
    z().parts[10].part_offset[1] = 0.5f;
    g_current_actor = &z();
    actor* legs = zombie_split_off_legs(&z());
    ASSERT_NE(legs, nullptr);
    zombie_make_crawler(&z());
    zombie_hide_subtree(&z(), zombie_body_subtree(&z(), 1));
    for (s32 id : { 9, 10, 13 }) {
        EXPECT_EQ(z().parts[id].part_model, 0u) << id;
        EXPECT_EQ(z().parts[id].part_size, 0.0f) << id;
        EXPECT_EQ(z().parts[id].part_flags, u32(actor_part_body)) << id;
        EXPECT_NE(legs->parts[id].part_model, 0u) << id;
    }
    for (s32 id : { 1, 2, 3, 6 }) {
        EXPECT_NE(z().parts[id].part_model, 0u) << id;
        EXPECT_EQ(legs->parts[id].part_model, 0u) << id;
    }
    EXPECT_EQ(legs->parts[10].part_model, 8862u);
    EXPECT_EQ(legs->parts[10].part_damage_step, 2);
    EXPECT_EQ(legs->parts[10].part_offset[1], 0.5f);
}

// A crawler cut again loses what is left of its legs where it lies: the legs die at once and
// the crawler slides back, keeping its state.
TEST_F(ZombieSplit, ACrawlerCutAgainMovesBackAndKeepsCrawling) {
    z().behaviour_flags |= zb_crawler;
    z().variant = 4;
    z().state = 1;
    z().angle_y = 0x4000;   // facing +x
    z().pos[0] = 10.0f;
    g_current_actor = &z();
    zombie_split(&z());
    EXPECT_EQ(z().state, 1);
    EXPECT_NEAR(z().pos[0], 9.0f, 1e-4f);
    EXPECT_NEAR(z().pos[2], 0.0f, 1e-4f);
    actor* legs = nullptr;
    for (actor* e : g_target_table)
        if (e && e != &z()) legs = e;
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->state, 6);
    EXPECT_FALSE(legs->behaviour_flags & zb_bodies_push);
}

TEST_F(ZombieSplit, FlungUpperBodyLandsAndCrawlsOn) {
    z().state = 50;
    z().view_pos[2] = -40.0f;
    zombie_state_flung_half(&z());
    EXPECT_EQ(z().step, 1);
    EXPECT_TRUE(z().flags & actor_no_part_damage);
    EXPECT_FLOAT_EQ(z().pos[1], 10.0f);
    // The arc runs its frames, then the fall takes over.
    for (u32 f = 0; f < 200 && z().step == 1; ++f) zombie_state_flung_half(&z());
    EXPECT_EQ(z().step, 2);
    z().pos[1] = 0.5f;
    z().vel[1] = -1.0f;
    zombie_state_flung_half(&z());   // lands fast: bounces
    EXPECT_EQ(z().step, 2);
    EXPECT_GT(z().vel[1], 0.0f);
    z().vel[1] = -0.05f;
    z().pos[1] = 0.01f;
    zombie_state_flung_half(&z());
    EXPECT_EQ(z().step, 3);
    EXPECT_GE(z().timer, 3);
    EXPECT_LE(z().timer, 30);
    for (u32 f = 0; f < 30 && z().state == 50; ++f) zombie_state_flung_half(&z());
    EXPECT_EQ(z().state, 1);
    EXPECT_TRUE(z().behaviour_flags & zb_crawler);
    EXPECT_EQ(z().angle_x, 0u);
    EXPECT_FALSE(z().flags & actor_no_part_damage);
}

TEST_F(ZombieSplit, RisesAsACrawler) {
    z().state = 53;
    g_enemy_count = 2;
    g_view_pos[0] = 4.0f;
    g_view_pos[2] = -6.0f;
    zombie_state_rise_crawling(&z());
    EXPECT_EQ(z().model.motion_id, 1042);
    EXPECT_TRUE(z().flags & actor_no_focus);
    EXPECT_EQ(z().zombie_aim_point[0], 4.0f);
    EXPECT_EQ(z().zombie_aim_point[2], -6.0f);
    z().victim = 1;
    g_player_targeted[1] = 1;
    to_motion_end(z());
    zombie_state_rise_crawling(&z());
    EXPECT_EQ(z().victim, -1);
    EXPECT_EQ(g_player_targeted[1], 0u);
    EXPECT_EQ(z().state, 1);
    EXPECT_EQ(z().variant, 4);
    EXPECT_TRUE(z().behaviour_flags & zb_crawler);
    EXPECT_FALSE(z().flags & (actor_no_focus | actor_no_part_damage));
}

TEST_F(ZombieSplit, Kind12CrawlerFromTheStart) {
    zombie_setup_crawler(&z());
    EXPECT_EQ(z().behaviour_flags & 0x6000080, 0x6000080u);
    EXPECT_FLOAT_EQ(z().height, 3.5f / 1.25f);
    EXPECT_EQ(z().parts[9].part_model, 9419u);
    EXPECT_EQ(z().parts[10].part_model, 0u);
    EXPECT_NE(z().parts[2].part_model, 0u);
}

} // namespace
} // namespace zombie_test
