// Scripted entries that strike a player on cue: the grab, the strikes from a hold point (its
// move there, whom it picks), the pounce, and the zombies that ride the carrier.
#include "actor_ref.h"
#include "zombie_entry_data.h"
#include "zombie_entry_fixture.h"
#include "zombie_tables.h"

namespace {

using namespace zombie_entry_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class ZombieEntryStrikes : public ZombieEntry {
protected:
    void SetUp() override {
        ZombieEntry::SetUp();
        for (s32 m : { 188, 189, 179, 600, 601, 393, 300 }) set_length(m, 60);
    }
    static void ready_players() {
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].lives = 3;
            g_invulnerable_timer[p] = 0;
        }
    }
};

TEST_F(ZombieEntryStrikes, GrabStrikesOnItsFrameAndLeaves) {
    struct Case { const char* name; s32 when; s32 motion; s32 lead_motion; s16 kind; };
    const Case cases[] = {
        { "at once, lead-in", -1, 188, 189, 9 },
        { "on the path", 30, 179, 179, 0 },
    };
    for (const Case& c : cases) {
        ready_players();
        g_enemy_count = g_enemy_count_b = 0;
        g_camera_path_frame = 0;
        actor* a = enter(Params(0, 0, 23).word(4, c.when).word(8, c.motion).word(12, 20));
        frame(a);
        EXPECT_EQ(a->model.motion_id, c.lead_motion) << c.name;
        EXPECT_EQ((a->flags & zombie_flag_motion_frozen) != 0, c.motion != 188) << c.name;
        if (c.when >= 0) {
            frame(a);
            EXPECT_EQ(a->step, 1) << c.name;
            g_camera_path_frame = c.when;
        }
        frame(a);
        ASSERT_EQ(a->step, 2) << c.name;
        EXPECT_EQ(a->model.motion_id, c.motion) << c.name;
        EXPECT_EQ(a->victim, 0) << c.name;
        a->model.motion_frame = 19;
        frame(a);
        EXPECT_EQ(g_players[0].lives, 3) << c.name;
        a->model.motion_frame = 20;
        frame(a);
        EXPECT_EQ(g_players[0].lives, 2) << c.name;
        EXPECT_EQ(g_players[0].hit_kind, c.kind) << c.name;
        const u32 impacts = tasks_of(impact_run);
        a->model.motion_frame = 59;
        frame(a);
        EXPECT_TRUE(ended(a)) << c.name;
        EXPECT_EQ(tasks_of(impact_run), impacts + 1) << c.name;
        EXPECT_EQ(g_enemy_count, 0u) << c.name;
        EXPECT_EQ(g_player_targeted[0], 0u) << c.name << ": the claim is given back";
    }
}

// The strike from a hold point moves there over h16 frames; a count of 0 must not divide and a
// point that is not a number reads as 0.
TEST_F(ZombieEntryStrikes, StagedStrikeReachesItsHoldPoint) {
    const f32 nan = std::nanf("");
    struct Case { const char* name; s16 frames; f32 x; f32 want_x; u32 arrive; };
    const Case cases[] = {
        { "four frames", 4, 8.0f, 8.0f, 4 },
        { "no frames", 0, 8.0f, 8.0f, 1 },
        { "negative frames", -3, 8.0f, 8.0f, 1 },
        { "a point that is not a number", 2, nan, 0.0f, 2 },
    };
    for (const Case& c : cases) {
        g_player_count = 0;
        actor* a = enter(Params(0, 0, 24).real(4, c.x).real(8, 1.0f).real(12, -50.0f).half(16, c.frames).half(18, 5)
                             .word(20, 600).word(24, 601),
                         4.0f, 0.0f, -60.0f);
        for (u32 f = 0; f < c.arrive; ++f) {
            frame(a);
            EXPECT_TRUE(finite(a)) << c.name;
        }
        EXPECT_EQ(a->step, 1) << c.name;
        EXPECT_NEAR(a->pos[0], c.want_x, 1e-4f) << c.name;
        EXPECT_NEAR(a->pos[2], -50.0f, 1e-4f) << c.name;
        for (u32 f = 0; f < 5; ++f) {
            a->vel[0] = 1.0f;   // a push: from the hold on it stays put
            frame(a);
        }
        EXPECT_EQ(a->step, 2) << c.name << ": waits for players";
        EXPECT_NEAR(a->pos[0], c.want_x, 1e-4f) << c.name;
        zombie_remove(a);
    }
}

TEST_F(ZombieEntryStrikes, StagedStrikeHitsAfterItsPauseAndAgainAfterTwice) {
    ready_players();
    g_player_count = 1;
    actor* a = enter(Params(0, 0, 24).real(4, 0.0f).real(8, 0.0f).real(12, -50.0f).half(16, 1).half(18, 3)
                         .word(20, 600).word(24, 601).half(28, 12).byte(30, 0));
    frame(a);
    frame(a);
    frame(a);
    ASSERT_EQ(a->step, 3);
    frame(a);
    frame(a);
    EXPECT_EQ(a->step, 3) << "the pause";
    frame(a);
    ASSERT_EQ(a->step, 4);
    EXPECT_EQ(a->model.motion_id, 601);
    EXPECT_EQ(g_player_targeted[0], 1u);
    a->model.motion_frame = 12;
    frame(a);
    EXPECT_EQ(g_players[0].lives, 2);
    EXPECT_EQ(g_players[0].hit_kind, 7);
    a->model.motion_frame = 59;
    frame(a);
    EXPECT_EQ(a->step, 2);
    EXPECT_EQ(a->model.motion_id, 600);
    EXPECT_EQ(g_player_targeted[0], 0u);
    EXPECT_EQ(a->timer, 6) << "twice the pause";
}

// Whom a staged strike picks: the given player (or one at random), else the other, when its
// view is on and nobody holds it.
TEST_F(ZombieEntryStrikes, StagedVictimFallsBackToTheOtherPlayer) {
    struct Case { const char* name; s32 wanted; u32 taken0, taken1, view0, view1; s32 want; };
    const Case cases[] = {
        { "player 0", 0, 0, 0, 1, 1, 0 },
        { "player 0 taken", 0, 1, 0, 1, 1, 1 },
        { "player 0 away", 0, 0, 0, 0, 1, 1 },
        { "player 1 taken", 1, 0, 1, 1, 1, 0 },
        { "both taken", 1, 1, 1, 1, 1, -1 },
        { "player 1 taken, player 0 away", 1, 0, 1, 0, 1, -1 },
        { "a player past the table", 5, 0, 0, 1, 1, -1 },
        { "a negative player", -7, 0, 0, 1, 1, -1 },
    };
    // A view check that passes any number: the player's range is the picker's own check.
    g_zombie_view_checks.camera_check = [](s32 p) { return p == 0 || p == 1 ? Fakes::camera_ok[p] : 1u; };
    for (const Case& c : cases) {
        g_player_targeted[0] = c.taken0;
        g_player_targeted[1] = c.taken1;
        Fakes::camera_ok[0] = c.view0;
        Fakes::camera_ok[1] = c.view1;
        actor a{};
        EXPECT_EQ(zombie_pick_staged_victim(&a, c.wanted), c.want) << c.name;
        EXPECT_EQ(a.victim, c.want) << c.name;
        if (c.want >= 0) {
            EXPECT_EQ(g_player_targeted[c.want], 1u) << c.name;
        }
        EXPECT_EQ(g_player_targeted[0] + g_player_targeted[1], c.taken0 + c.taken1 + (c.want >= 0 ? 1u : 0u)) << c.name;
    }
    // At random: both players come up.
    u32 picked[2] = {};
    for (u32 i = 0; i < 64; ++i) {
        g_player_targeted[0] = g_player_targeted[1] = 0;
        actor a{};
        const s32 v = zombie_pick_staged_victim(&a, -1);
        ASSERT_TRUE(v == 0 || v == 1);
        ++picked[v];
    }
    EXPECT_GT(picked[0], 0u);
    EXPECT_GT(picked[1], 0u);
}

// The pounce leaps from its hiding place and strikes once on landing. Without a claim on a
// player it still strikes player 0, but never gives back a claim another zombie holds.
TEST_F(ZombieEntryStrikes, PounceStrikesOnceAndGivesBackOnlyItsOwnClaim) {
    for (const u32 taken : { 0u, 1u }) {
        ready_players();
        g_player_targeted[0] = taken;
        actor* a = enter(Params(0, 0, 28, 1).word(4, 2).real(8, 0.0f).real(12, 0.0f).real(16, -40.0f), 0.0f, 6.0f);
        frame(a);
        EXPECT_EQ(a->flags & 0x90000, 0x90000u) << "hidden";
        frame(a);
        frame(a);
        ASSERT_EQ(a->step, 2);
        EXPECT_EQ(a->flags & 0x90100, 0u) << "shown";
        EXPECT_EQ(a->victim, taken ? -1 : 0);
        for (u32 f = 0; f < 400 && a->step == 2; ++f) {
            frame(a);
            ++a->model.motion_frame;
        }
        ASSERT_EQ(a->step, 3);
        EXPECT_EQ(g_players[0].lives, 2) << taken;
        EXPECT_EQ(g_players[0].hit_kind, 9) << taken;
        a->model.motion_frame = 59;
        frame(a);
        EXPECT_EQ(a->state, 1);
        EXPECT_EQ(a->flags & (actor_attacking | 0x22000), 0u);
        EXPECT_EQ(g_player_targeted[0], taken) << "only its own claim is given back";
        zombie_remove(a);
    }
}

// A zombie standing on the carrier: carried at its place on it until the carrier sets it down,
// or set down where it stands once the carrier has ended.
TEST_F(ZombieEntryStrikes, ZombieOnTheCarrierRidesUntilSetDown) {
    task_header* t = task_create(nullptr, sizeof(actor));
    task_clear_work(t);
    actor* carrier = actor_of(t);
    carrier->pos[0] = 100.0f;
    carrier->pos[1] = 5.0f;
    g_carrier = actor_ref_to(carrier);
    actor* a = enter(Params(0, 0, 29, 2), 1.0f, 2.0f, 3.0f);
    frame(a);
    EXPECT_EQ(a->pos[0], 101.0f);
    EXPECT_EQ(a->pos[1], 7.0f);
    carrier->pos[0] = 110.0f;
    frame(a);
    EXPECT_EQ(a->pos[0], 111.0f);
    EXPECT_EQ(a->state, 29);
    carrier->flags |= 0x10000000;
    frame(a);
    EXPECT_EQ(a->state, 2);
    EXPECT_EQ(a->behaviour_flags & zb_scripted_move, 0u);

    g_carrier = {};   // ended
    actor* b = enter(Params(0, 0, 29, 2), 1.0f, 2.0f, 3.0f);
    frame(b);
    EXPECT_EQ(b->state, 2);
    EXPECT_EQ(b->pos[0], 1.0f) << "stays where it stood";
}

TEST_F(ZombieEntryStrikes, CarrierStrikeStrikesOnceAndLeavesWithTheCarrier) {
    ready_players();
    g_player_count = 1;
    task_header* t = task_create(nullptr, sizeof(actor));
    task_clear_work(t);
    actor* carrier = actor_of(t);
    g_carrier = actor_ref_to(carrier);
    actor* a = enter(Params(0, 0, 32).half(4, 2).half(6, 2).byte(8, 0));
    for (u32 f = 0; f < 10 && a->step < 5; ++f) frame(a);
    ASSERT_EQ(a->step, 5);
    EXPECT_EQ(a->victim, 0);
    EXPECT_NE(a->flags & actor_attacking, 0u);
    const zombie_attack_row* row = zombie_attack_row_of(0, 0, a->attack_index);
    ASSERT_NE(row, nullptr);
    set_length(row->attack_motion, 60);
    EXPECT_EQ(a->model.motion_id, row->attack_motion);
    a->model.motion_frame = row->hit_frame;
    frame(a);
    EXPECT_EQ(g_players[0].lives, 2);
    a->model.motion_frame = 59;
    frame(a);
    EXPECT_EQ(a->step, 6);
    EXPECT_EQ(g_player_targeted[0], 0u);
    g_invulnerable_timer[0] = 0;
    for (u32 f = 0; f < 30; ++f) frame(a);
    EXPECT_EQ(g_players[0].lives, 2) << "once";
    EXPECT_EQ(a->state, 32);
    carrier->flags |= 0x40000000;
    for (u32 f = 0; f < 20; ++f) frame(a);
    EXPECT_EQ(a->state, 32);
    frame(a);
    EXPECT_EQ(a->state, 10);
}

// A carrier that has ended cannot take its rider away: the rider leaves play by itself.
TEST_F(ZombieEntryStrikes, CarrierStrikeWithoutACarrierLeaves) {
    g_player_count = 0;
    g_enemy_count = 0;
    actor* a = enter(Params(0, 0, 32).half(4, 100).half(6, 100));
    for (u32 f = 0; f < 20; ++f) frame(a);
    EXPECT_EQ(a->state, 32);
    frame(a);
    EXPECT_EQ(a->state, 10);
    frame(a);
    EXPECT_TRUE(ended(a));
    EXPECT_EQ(g_enemy_count, 0u);
}

} // namespace
