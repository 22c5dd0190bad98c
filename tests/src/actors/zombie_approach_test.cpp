// How common zombies queue for the players: distance bands and their quotas, the near list's
// order deciding who may strike, and the claims on the players.
#include "actor_registry.h"
#include "camera_yaw.h"
#include "zombie_class_fixture.h"

namespace {

using namespace zombie_class_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using ZombieApproach = Zombies;

TEST_F(ZombieApproach, BandsAndQuotasWithTheStageDefaults) {
    struct Case { s8 range_class; f32 distance; s32 band; s32 quota; };
    const Case cases[] = {
        { 0, 0.0f, 1, 2 },   { 0, 25.0f, 1, 2 },  { 0, 25.5f, 2, 2 }, { 0, 38.0f, 2, 2 },
        { 0, 38.5f, 3, 5 },  { 0, 51.0f, 3, 5 },  { 0, 51.5f, 4, 9 }, { 0, 500.0f, 4, 9 },
        { 2, 37.0f, 1, 2 },  { 2, 47.0f, 2, 2 },  { 2, 50.0f, 3, 5 }, { 2, 52.0f, 4, 9 },   // kind 0's class
        { 9, 30.0f, 2, 2 },  // a class past the table reads the first row
    };
    g_view_pos[0] = 100.0f;
    g_view_pos[1] = 40.0f;   // heights do not count
    for (const Case& c : cases) {
        actor a{};
        a.range_class = c.range_class;
        // Along x for some cases and z for the others: both horizontal axes count.
        const bool along_x = (&c - cases) % 2 == 0;
        a.pos[0] = 100.0f + (along_x ? c.distance : 0.0f);
        a.pos[2] = along_x ? 0.0f : -c.distance;
        EXPECT_EQ(zombie_distance_band(&a), c.band) << s32(c.range_class) << " at " << c.distance;
        EXPECT_EQ(a.attack_quota, c.quota) << s32(c.range_class) << " at " << c.distance;
    }
}

TEST_F(ZombieApproach, OnlyTheNearestWithinTheQuotaCloseInTheRestWaitTheirTurn) {
    actor* z[3];
    for (s32 i = 0; i < 3; ++i) {
        z[i] = spawn(Data(1, 0, 1), 0.0f, -24.5f);   // all three within the near distance, not too close
    }
    walk();
    for (s32 i = 0; i < 3; ++i) {
        z[i]->near_slot = u8(i);
        z[i]->near_rank = u8(i);
    }
    walk();
    EXPECT_EQ(z[0]->state, 2);
    EXPECT_EQ(z[1]->state, 2);
    EXPECT_EQ(z[2]->state, 5) << "the third of a quota of two waits";
    walk();
    EXPECT_EQ(z[0]->state, 3) << "the nearest claims the only player";
    EXPECT_EQ(z[0]->victim, 0);
    EXPECT_EQ(z[1]->state, 2) << "the player is taken: it stands";
    EXPECT_EQ(z[2]->state, 5);
    // The first leaves the list; the others move up.
    zombie_remove(z[0]);
    z[1]->near_slot = 0;
    z[2]->near_slot = 1;
    walk();
    EXPECT_EQ(z[2]->state, 1);
    walk();
    EXPECT_EQ(z[2]->state, 2);
}

TEST_F(ZombieApproach, FarZombiesWaitWhenTheirBandIsFull) {
    actor* a = spawn(Data(1, 0, 1), 0.0f, -45.0f);   // band 3, quota 5
    walk();
    a->near_slot = 5;
    walk();
    EXPECT_EQ(a->state, 5);
    a->near_slot = 4;
    walk();
    EXPECT_EQ(a->state, 1);
    a->near_slot = 255;   // not in the list yet: never within a quota
    walk();
    EXPECT_EQ(a->state, 5);
}

// The claim from a zombie with the given players and typists; -1 when none.
struct ClaimCase {
    const char* name;
    s16 typists, players;
    s32 active;
    u32 enemies;
    u32 targeted0, targeted1;
    s32 side;
    s32 want;   // -2: either player
};
const ClaimCase kClaims[] = {
    { "one typist, player 0", 1, 1, 0, 3, 0, 0, 1, 0 },
    { "one typist, player 0 taken", 1, 1, 0, 3, 1, 0, 1, -1 },
    { "one typist, player 1", 1, 1, 1, 3, 0, 0, 1, 1 },
    { "one typist, player 1 taken", 1, 1, 1, 3, 0, 1, 1, -1 },
    { "one typist, nobody active", 1, 1, -1, 3, 0, 0, 1, -1 },
    { "two typists, right half", 2, 2, 2, 3, 0, 0, 1, 1 },
    { "two typists, right half taken", 2, 2, 2, 3, 0, 1, 1, -1 },
    { "two typists, left half", 2, 2, 2, 3, 0, 0, -1, 0 },
    { "last enemy, player 0 taken", 2, 2, 2, 1, 1, 0, -1, 1 },
    { "last enemy, player 1 taken", 2, 2, 2, 1, 0, 1, 1, 0 },
    { "last enemy, both taken", 2, 2, 2, 1, 1, 1, 1, -2 },
    { "no typist", 0, 1, 0, 3, 0, 0, 1, -1 },
};

TEST_F(ZombieApproach, VictimChoiceByTypistsPlayersAndClaims) {
    for (const ClaimCase& c : kClaims) {
        for (u32 seed = 1; seed <= 8; ++seed) {   // the random pick must not matter
            wqRandomize(seed);
            g_typist_count = c.typists;
            g_player_count = c.players;
            g_active_player = c.active;
            g_enemy_count = c.enemies;
            g_player_targeted[0] = c.targeted0;
            g_player_targeted[1] = c.targeted1;
            Fakes::side = c.side;
            actor a{};
            const u32 claimed = zombie_choose_victim(&a);
            if (c.want == -1) {
                EXPECT_EQ(claimed, 0u) << c.name;
                EXPECT_EQ(a.victim, -1) << c.name;
                EXPECT_EQ(g_player_targeted[0], c.targeted0) << c.name;
                EXPECT_EQ(g_player_targeted[1], c.targeted1) << c.name;
                continue;
            }
            EXPECT_EQ(claimed, 1u) << c.name;
            if (c.want >= 0) {
                EXPECT_EQ(a.victim, c.want) << c.name;
            }
            ASSERT_TRUE(a.victim == 0 || a.victim == 1) << c.name;
            EXPECT_EQ(g_player_targeted[a.victim], 1u) << c.name;
        }
    }
}

TEST_F(ZombieApproach, OnePlayerWithTwoTypistsPicksAtRandomAndOnlyAFreePlayer) {
    g_typist_count = 2;
    g_player_count = 1;
    u32 claims[2] = {};
    for (u32 i = 0; i < 400; ++i) {
        g_player_targeted[0] = g_player_targeted[1] = 0;
        actor a{};
        if (zombie_choose_victim(&a)) ++claims[a.victim];
    }
    EXPECT_GT(claims[0], 150u);
    EXPECT_GT(claims[1], 150u);
    g_player_targeted[0] = g_player_targeted[1] = 1;
    actor a{};
    EXPECT_EQ(zombie_choose_victim(&a), 0u);
}

TEST_F(ZombieApproach, NobodyIsClaimedWhileTheWordTimerRunsOrTheViewIsAway) {
    actor a{};
    g_word_timeout = 30;
    EXPECT_EQ(zombie_choose_victim(&a), 0u);
    g_word_timeout = 0;
    Fakes::camera_ok[0] = 0;
    EXPECT_EQ(zombie_choose_victim(&a), 0u);
    EXPECT_EQ(a.victim, -1);
    EXPECT_EQ(g_player_targeted[0], 0u);
    Fakes::camera_ok[0] = 1;
    EXPECT_EQ(zombie_choose_victim(&a), 1u);
}

TEST_F(ZombieApproach, AnOffScreenClaimBlocksEveryOtherUntilReleased) {
    g_typist_count = 2;
    g_player_count = 2;
    g_enemy_count = 3;
    Fakes::on_screen = 0;
    actor hidden{};
    Fakes::side = 1;
    ASSERT_EQ(zombie_choose_victim(&hidden), 1u);
    EXPECT_EQ(g_offscreen_attacker, 1u);
    EXPECT_NE(hidden.behaviour_flags & zb_offscreen_claim, 0u);
    Fakes::on_screen = 1;
    Fakes::side = -1;   // player 0 is free, yet nobody may claim
    actor other{};
    EXPECT_EQ(zombie_choose_victim(&other), 0u);
    zombie_release_victim(&hidden);
    EXPECT_EQ(g_offscreen_attacker, 0u);
    EXPECT_EQ(g_player_targeted[1], 0u);
    EXPECT_EQ(hidden.victim, -1);
    EXPECT_EQ(zombie_choose_victim(&other), 1u);
    EXPECT_EQ(other.victim, 0);
}

// With two typists the zombie aims 1.5 before the camera and 1.2 to its victim's side, in the
// camera's own frame (its yaw; the stage view's faces back).
TEST_F(ZombieApproach, AimBesideTheCameraForTwoTypists) {
    const camera_slot saved = g_camera_slots[0];
    g_view_pos[0] = 10.0f;
    g_view_pos[2] = 5.0f;
    struct Case { s32 camera_yaw; s16 typists; s8 victim; f32 x, z; };
    const Case cases[] = {
        { 0, 1, 0, 10.0f, 5.0f },       { 0, 2, 0, 8.8f, 3.5f },       { 0, 2, 1, 11.2f, 3.5f },
        { 0, 2, -1, 10.0f, 5.0f },      { 0x8000, 2, 0, 11.2f, 6.5f }, { 0x8000, 2, 1, 8.8f, 6.5f },
    };
    for (const Case& c : cases) {
        set_camera_yaw(c.camera_yaw);
        g_typist_count = c.typists;
        actor a{};
        a.victim = c.victim;
        a.pos[0] = 10.0f;
        a.pos[2] = -40.0f;
        zombie_aim_point(&a);
        EXPECT_NEAR(a.zombie_aim_point[0], c.x, 1e-5f) << c.camera_yaw << " " << c.typists << "/" << s32(c.victim);
        EXPECT_NEAR(a.zombie_aim_point[2], c.z, 1e-5f) << c.camera_yaw << " " << c.typists << "/" << s32(c.victim);
        // The model looks along its -z: a zombie down -z from the aim point turns a half...
        if (c.x == 10.0f) {
            EXPECT_EQ(a.angle_y & 0xFFFF, 0x8000u);
        }
    }
    actor a{};   // ...and one on its +x side a quarter
    a.pos[0] = 50.0f;
    a.pos[2] = 5.0f;
    g_typist_count = 1;
    zombie_aim_point(&a);
    EXPECT_EQ(a.angle_y & 0xFFFF, 0x4000u);
    g_camera_slots[0] = saved;
}

TEST_F(ZombieApproach, HoldGoesOnToTheNextStateOfItsDataAndADamagedOneEndsIt) {
    struct Case { s8 next; s16 want_state; bool ends; };
    for (const Case c : { Case{ 2, 2, false }, Case{ 99, 99, true }, Case{ -5, -5, true } }) {
        task_free_all();
        task_start_tree(nullptr);
        g_player_targeted[0] = 0;
        g_enemy_count = g_enemy_count_b = 0;
        actor* a = spawn(Data(1, 0, 22, c.next), 0.0f, -30.0f);
        walk();
        a->near_slot = 0;
        a->near_rank = 0;
        walk();   // step 0: band quota, out of the focus
        EXPECT_NE(a->flags & actor_no_focus, 0u);
        EXPECT_EQ(a->attack_quota, 2);
        walk();   // claims player 0 and goes on
        EXPECT_EQ(a->victim, 0) << s32(c.next);
        EXPECT_EQ(a->state, c.want_state) << s32(c.next);
        EXPECT_EQ(a->flags & actor_no_focus, 0u);
        walk();
        EXPECT_EQ(ended(a), c.ends) << s32(c.next);
        EXPECT_EQ(g_enemy_count, c.ends ? 0u : 1u) << s32(c.next);
        if (c.ends) {
            EXPECT_EQ(g_player_targeted[0], 0u) << "a zombie ended for bad data gives its claim back";
        }
    }
}

} // namespace

namespace {
// The quota a zombie's band gives it is the one the near list's crawler check reads: two real
// zombies walk toward the view, the nearer an upright one, the farther a crawler; the ranking
// task runs after them in the same frame.
TEST_F(ZombieApproach, TheNearListSeesACrawlerOnlyWithinItsBandQuota) {
    struct Case { u32 near_quota; u32 signal; };
    const Case cases[] = {
        { 2, 1 },   // the crawler is second: inside a quota of two
        { 1, 0 },   // outside a quota of one
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        g_zombie_band_counts[0] = c.near_quota;
        actor* upright = spawn(Data(1, 0, 1), 0.0f, -20.0f);
        actor* crawler = spawn(Data(11, 0, 1), 0.0f, -22.0f);
        zombie_near_task_start();
        walk();   // constructed
        crawler->behaviour_flags |= zb_crawler;
        walk();
        walk();
        EXPECT_EQ(upright->near_slot, 0) << c.near_quota;
        EXPECT_EQ(crawler->near_slot, 1) << c.near_quota;
        EXPECT_EQ(g_zombie_close_signal, c.signal) << c.near_quota;
    }
}
} // namespace
