// The orb boss's final phase and defeat: what a finished letter costs (and that it costs the
// boss it was made for), the check and strike times of a route, the defeat's points, the exit
// timing, and the blast that fades without touching the shared model.
#include "actor_registry.h"
#include "orb_boss_fixture.h"
#include "typing_score.h"

namespace {

using namespace orb_boss_fixture;
using stage_test::g_draws;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class OrbBossFinal : public OrbBoss {
protected:
    // The boss fighting in the final phase, on route 0 in its run.
    actor* final_boss(s16 hit_points = 300) {
        actor* a = spawn();
        a->state = 5, a->step = 5;
        a->hp = hit_points;
        a->hp_initial = 400;
        block(a).sub = 3;
        block(a).waypoint = 0;
        block(a).route_time = 0.0f;
        return a;
    }
    // The shell's alphas over a whole blast, and the frames it ran.
    static std::vector<f32> run_blast(u32* frames) {
        task_header* t = task_create(orb_boss_blast_run, sizeof(actor));
        task_clear_work(t);
        std::vector<f32> alphas;
        *frames = 0;
        while (*frames < 400 && tasks_with(orb_boss_blast_run)) {
            g_draws.clear();
            frame();
            ++*frames;
            for (const auto& d : g_draws)
                if (d.model == 6027) alphas.push_back(d.alpha);
        }
        return alphas;
    }
    static std::vector<actor*> letters() {
        std::vector<actor*> out;
        for (const actor_ref& r : g_orb_boss_letters)
            if (actor* l = actor_ref_get(r)) out.push_back(l);
        return out;
    }
};

TEST_F(OrbBossFinal, AFinishedLetterCostsItsBossWordDamageAndTheBodyReaction) {
    struct Case {
        s32 active;
        u32 players;
        s16 cost;
    };
    const Case cases[] = { { 2, 2, 31 + 14 }, { 0, 1, 22 + 24 }, { 1, 1, 22 + 24 } };
    for (const Case& c : cases) {
        SetUp();
        g_active_player = c.active;
        g_player_count = c.players;
        actor* a = final_boss();
        orb_boss_letters_request(a);
        frame();   // the letters are made after the boss and its orbs: they run last
        auto made = letters();
        ASSERT_EQ(made.size(), 3u);
        made[1]->flags |= actor_killed | actor_hit_player0;
        frame();   // the letter takes its word damage; the orbs ran just before it
        EXPECT_EQ(a->hp, 300 - (c.active == 2 ? 31 : 22)) << c.active;
        frame();   // the boss's reaction on its next update
        EXPECT_EQ(a->hp, 300 - c.cost) << c.active;
        for (actor* o : orbs()) EXPECT_EQ(o->hp, 0) << "the orbs are not what the letter pays";
        EXPECT_EQ(letters().size(), 3u) << "the hit replaces the letters";
        TearDown();
    }
    SetUp();
}

TEST_F(OrbBossFinal, OneHitBeforeTheCheckTimeRecoilsToTheNextRoute) {
    actor* a = final_boss();
    orb_boss_block& b = block(a);
    b.hit_count = 1;
    b.route_time = 204.9f;   // route 0 checks at 205
    g_current_actor = a;
    orb_boss_state_final(a);
    EXPECT_EQ(b.sub, 5);
    EXPECT_EQ(b.waypoint, 1);
    EXPECT_EQ(b.count, 20);
}

TEST_F(OrbBossFinal, WithoutAHitItStrikesOnceAtTheStrikeTimeThenTakesTheNextRoute) {
    g_players[0].state = player_state_playing;
    g_players[0].lives = 5;
    actor* a = final_boss();
    orb_boss_block& b = block(a);
    b.aggression = 8;
    b.route_time = 204.9f;
    g_current_actor = a;
    orb_boss_state_final(a);
    EXPECT_EQ(b.sub, 4);
    u32 strikes = 0;
    f32 strike_time = -1.0f;
    for (s32 f = 0; f < 400 && b.sub == 4; ++f) {
        const u16 before = g_players[0].hits_taken;
        orb_boss_state_final(a);
        if (g_players[0].hits_taken != before) ++strikes, strike_time = b.route_time;
    }
    EXPECT_EQ(strikes, 1u);
    EXPECT_GE(strike_time, 224.0f) << "route 0 strikes at 224";
    EXPECT_LT(strike_time, 224.2f) << "in the first frame that reaches it";
    EXPECT_EQ(b.aggression, 5);
    EXPECT_EQ(b.sub, 3);
    EXPECT_EQ(b.waypoint, 1);
    EXPECT_EQ(b.alarm, 0);
}

TEST_F(OrbBossFinal, DefeatGivesBothPlayers1500PointsAlsoInAOnePlayerGame) {
    g_player_count = 1;
    actor* a = final_boss(20);
    g_boss_fight = 1;
    orb_boss_letters_request(a);
    frame();
    ASSERT_EQ(letters().size(), 3u);
    a->hp = 0;
    frame();
    EXPECT_EQ(a->state, 6);
    EXPECT_EQ(g_players[0].points[0], 1500);
    EXPECT_EQ(g_players[1].points[0], 1500);
    EXPECT_EQ(g_boss_fight, 0);
    EXPECT_TRUE(letters().empty());
}

// Leaving in the letters' round (a scene change, a retry, a reset) drops the task heap with the
// banner: the next round would free that address again, by then perhaps another owner's block.
TEST_F(OrbBossFinal, ARoundLeftMidwayLeavesNoBannerForTheNextRoundToFree) {
    orb_boss_letters_request(final_boss());
    frame();
    ASSERT_NE(g_orb_boss_letter_banner, nullptr);
    target_slots_clear();   // the scene change's way out: the word table first, then the heap
    task_free_all();
    task_start_tree(nullptr);
    EXPECT_EQ(g_orb_boss_letter_banner, nullptr);

    orb_boss_letters_request(final_boss());
    frame();
    EXPECT_NE(g_orb_boss_letter_banner, nullptr);
    EXPECT_EQ(letters().size(), 3u);
}

TEST_F(OrbBossFinal, TheBossEnds30FramesAfterItsExitPathReachesFrame200) {
    actor* a = final_boss(0);
    g_enemy_count = g_enemy_count_b = 1;
    frame();
    EXPECT_EQ(a->state, 6);
    frame();
    EXPECT_EQ(g_enemy_count, 0u) << "left once";
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(a->step, 1) << "waiting for the exit path";
    g_camera_path_id = 245;
    for (u32 f = 190; f <= 200; ++f) {
        g_camera_path_frame = f;
        frame();
    }
    EXPECT_EQ(a->step, 3);
    EXPECT_EQ(tasks_with(orb_boss_blast_run), 1u);
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_EQ(tasks_with(orb_boss_update), 1u);
    frame();
    EXPECT_EQ(tasks_with(orb_boss_update), 0u);
    frame();
    EXPECT_EQ(tasks_with(orb_boss_orb_update), 0u) << "the orbs go with it";
    EXPECT_EQ(g_enemy_count, 0u);
}

TEST_F(OrbBossFinal, TheBlastFadesItsShellThroughTheDrawAndLeavesTheModelAsItWas) {
    u32 frames = 0;
    const auto first = run_blast(&frames);
    EXPECT_EQ(frames, 243u);
    ASSERT_GT(first.size(), 100u);
    EXPECT_LT(first.back(), first.front());
    for (size_t i = 1; i < first.size(); ++i) EXPECT_LE(first[i], first[i - 1]) << i;
    const auto second = run_blast(&frames);
    EXPECT_EQ(first, second) << "a second blast starts from the full shell";
}

} // namespace
