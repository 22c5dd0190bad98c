// The two showers' frames (the fountain's wait for its flag, its bounce, its 111 drawn and 141
// run frames; the debris' 301 frames) and the bonus character (400 points to one shooter, its
// popup in that shooter's colour, its vanishing on stage 0 area 14).
#include "stage_fixture.h"

#include <cmath>
#include <cstring>

#include "prop_figures.h"
#include "prop_showers.h"
#include "spawn_commands.h"
#include "stage_services.h"
#include "typing_records.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class Showers : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        std::memset(g_players, 0, sizeof g_players);
        g_spawn_group = 0;
        g_area = 2;
        g_script_section = 0;
    }
    void TearDown() override {
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        std::memset(g_players, 0, sizeof g_players);
        g_area = 0;
        Stage::TearDown();
    }
    // A spawner that has no update of its own: the constructors read its place and value.
    static actor* spawner(f32 y, s16 value = 3) {
        actor* s = make_actor(0, value);
        s->pos[1] = y;
        return s;
    }
    static task_header* last_made() { return task_get_root()->last_pre; }
    static bool alive(task_header* t, u32 serial) { return task_checked(t, serial) != nullptr; }
};

TEST_F(Showers, TheFountainWaitsForFlag49ThenBouncesIsDrawn111FramesAndEndsAfter141) {
    prop_create_particle_shower(spawner(2790.0f));
    task_header* t = last_made();
    const u32 serial = t->serial;
    shower_work* w = task_work<shower_work>(t);
    const shower_piece before = w->pieces[5];
    for (u32 i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(g_draws.empty());
    EXPECT_EQ(std::memcmp(&before, &w->pieces[5], sizeof before), 0) << "motionless until the flag";

    g_event_flags[particle_shower_start_flag] = 1;
    u32 drawn_frames = 0, run_frames = 0;
    bool bounced = false;
    while (alive(t, serial) && run_frames < 200) {
        g_draws.clear();
        const f32 vy = w->pieces[0].velocity[1];
        frame();
        if (!alive(t, serial)) break;
        ++run_frames;
        if (!g_draws.empty()) {
            ++drawn_frames;
            EXPECT_EQ(g_draws.size(), particle_shower_count);
            EXPECT_EQ(g_draws[47].model, 420u + 47);
            EXPECT_EQ(g_draws[48].model, 420u);
            EXPECT_EQ(g_draws[0].call, "model_draw_alpha");
            EXPECT_FLOAT_EQ(g_draws[0].alpha, 0.5f);
        }
        // Thrown back up with a damping of 0.3..0.5 once below the floor.
        if (w->pieces[0].velocity[1] > 0.0f && vy - 0.05444f < 0.0f) {
            const f32 kept = w->pieces[0].velocity[1] / -(vy - 0.05444f);
            EXPECT_GE(kept, 0.3f - 1e-4f);
            EXPECT_LE(kept, 0.5f + 1e-4f);
            bounced = true;
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(drawn_frames, 111u);
    EXPECT_EQ(run_frames, 141u);
    EXPECT_FALSE(alive(t, serial));
}

TEST_F(Showers, TheDebrisFallsDrawnFor301FramesThenEnds) {
    prop_create_debris_shower(spawner(0.0f));
    task_header* t = last_made();
    const u32 serial = t->serial;
    shower_work* w = task_work<shower_work>(t);
    const f32 y0 = w->pieces[3].position[1], vy0 = w->pieces[3].velocity[1];
    frame();
    EXPECT_FLOAT_EQ(w->pieces[3].position[1], y0 + vy0 - 0.10888f);
    ASSERT_EQ(g_draws.size(), debris_shower_count);
    EXPECT_EQ(g_draws[73].model, 3298u + 1);
    // Scaled (s, s, 0.8 s): the third column of the piece's matrix is 0.8 as long as the first.
    const f32* m = g_draws[0].matrix;
    const f32 l0 = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    const f32 l2 = std::sqrt(m[8] * m[8] + m[9] * m[9] + m[10] * m[10]);
    EXPECT_NEAR(l0, 1.5f, 1e-4f);
    EXPECT_NEAR(l2, 1.2f, 1e-4f);
    u32 frames = 1;
    while (alive(t, serial) && frames < 400) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 302u);   // 301 that move, and the one that ends it
}

TEST_F(Showers, TheBonusCharacterGives400PointsToOneShooterAndShowsItsPopup) {
    struct Case { u32 hit_bits; u32 shooter; };
    const Case cases[] = {
        { actor_hit_player0, 0 },
        { actor_hit_player1, 1 },
        { 0, 1 },   // a hit with neither bit counts for player 1
        { actor_hit_player0 | actor_hit_player1, 2 },   // one of them at random
    };
    for (const Case& c : cases) {
        SetUp();
        prop_create_bonus_character(spawner(0.0f, 5));
        task_header* t = last_made();
        ASSERT_EQ(t->update, bonus_character_run);
        actor* a = reinterpret_cast<actor*>(t);
        const u32 serial = t->serial;
        frame();
        a->flags |= actor_hit_this_frame | c.hit_bits;
        g_cues.clear();
        frame();
        const u32 p0 = g_players[0].points[0], p1 = g_players[1].points[0];
        EXPECT_EQ(p0 + p1, 400u) << c.hit_bits;
        EXPECT_TRUE(p0 == 0 || p1 == 0) << c.hit_bits;
        const u32 who = p0 ? 0 : 1;
        if (c.shooter < 2) {
            EXPECT_EQ(who, c.shooter) << c.hit_bits;
        }
        EXPECT_EQ(g_cues, std::vector<u32>{ 0x3B17A9 });
        const u32 base = who == 0 ? 4571 : 4621;
        EXPECT_EQ(draws_of(base).size(), 1u) << c.hit_bits;
        // Shot again while its popup runs: nothing more.
        a->flags |= actor_hit_this_frame;
        u32 frames = 1;
        while (alive(t, serial) && frames < 100) {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, 50u) << "the popup's 50 frames, then it goes";
        EXPECT_EQ(draws_of(base + 49).size(), 1u);
        EXPECT_EQ(g_players[who].points[0], 400u);
        TearDown();
    }
}

TEST_F(Showers, OnStage0Area14TheBonusCharacterVanishesAtOnceWithoutPoints) {
    g_stage = 0;
    g_area = 14;
    prop_create_bonus_character(spawner(0.0f));
    task_header* t = last_made();
    reinterpret_cast<actor*>(t)->flags |= actor_hit_this_frame | actor_hit_player0;
    const u32 serial = t->serial;
    frame();
    EXPECT_FALSE(alive(t, serial));
    EXPECT_EQ(g_players[0].points[0], 0u);
    EXPECT_TRUE(g_cues.empty());
}

} // namespace
