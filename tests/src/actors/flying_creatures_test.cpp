// Flying creatures and the passing flyer: what each variant places (path sets and indexes
// checked, the player count and free word-target entries), the dive that reaches the camera,
// hits by variant (a fallen circling creature takes none), the flock shot for the sight alone,
// the companion that ends with its creature, and the passing flyer's speed and counts.
#include <gtest/gtest.h>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "flying_creatures.h"
#include "player_records.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

actor g_filler;

class FlyingCreatures : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_enemy_count = g_enemy_count_b = 0;
        g_player_count = 1;
        g_active_player = 0;
        g_spawn_variation = 0;
        g_ground_height = -10.0f;
        for (actor*& t : g_target_table) t = nullptr;
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].state = player_state_playing;
            g_players[p].lives = 3;
            g_players[p].hits_taken = 0;
            g_players[p].prop_shots = 0;
            g_invulnerable_timer[p] = 0;
        }
    }
    void TearDown() override {
        for (actor*& t : g_target_table) t = nullptr;
        Stage::TearDown();
    }
    // A type 0x46 spawn actor as the kind spawn makes it: variant, number (hp), path set (kind).
    static void place(s32 variant, s16 number, s16 set, f32 z = -60.0f) {
        actor* a = reinterpret_cast<actor*>(task_create(enemy_type46_init, sizeof(actor)));
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->variant = variant;
        a->hp = number;
        a->model.model_type = set;
        a->pos[2] = z;
        frame();
    }
    static u32 creatures() {
        return tasks_with(enemy_type46_single_update) + tasks_with(enemy_type46_flock_update) +
               tasks_with(enemy_type46_circle_update);
    }
    static flyer* first(task_update_fn update) {
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == update) return reinterpret_cast<flyer*>(t);
        return nullptr;
    }
    static void run(s32 frames) {
        for (s32 i = 0; i < frames; ++i) frame();
    }
};

TEST_F(FlyingCreatures, WhatEachVariantPlaces) {
    const struct { s32 variant; s16 number, set; s16 players; u32 used; u32 made; } cases[] = {
        { 0, 1, 0, 1, 0, 1 },  { 0, 4, 3, 1, 0, 1 },
        { 0, 5, 0, 1, 0, 0 },  { 0, 5, 0, 2, 0, 1 },    // one player: numbers 5 and up are not made
        { 0, 1, 0, 1, 15, 0 },                           // fewer than two free entries
        { 0, 1, 4, 2, 0, 0 },  { 0, 0, 0, 2, 0, 0 },  { 0, 26, 0, 2, 0, 0 },   // outside the tables
        { 1, 1, 0, 1, 0, 25 },
        { 2, 1, 0, 1, 0, 4 },  { 2, 1, 0, 2, 0, 6 },  { 2, 1, 0, 2, 13, 0 },   // 3 free entries: none
        { 3, 1, 0, 1, 0, 0 },  { -1, 1, 0, 1, 0, 0 },
    };
    for (const auto& c : cases) {
        SetUp();
        g_player_count = c.players;
        for (u32 i = 0; i < c.used; ++i) g_target_table[i] = &g_filler;
        place(c.variant, c.number, c.set);
        EXPECT_EQ(creatures(), c.made) << c.variant << " " << c.number << " " << c.set << " " << c.players;
        EXPECT_EQ(tasks_with(enemy_type46_companion_update), c.made);
        EXPECT_EQ(tasks_with(enemy_type46_init), 0u);
        EXPECT_EQ(g_enemy_count, c.variant == 1 ? 0u : c.made);
        TearDown();
    }
}

TEST_F(FlyingCreatures, ACircleDiveThatReachesTheCameraHurtsAndCountsOffOnce) {
    g_player_count = 1;
    place(2, 1, 0, -30.0f);
    ASSERT_EQ(creatures(), 4u);
    EXPECT_EQ(g_enemy_count, 4u);
    run(400);
    EXPECT_EQ(creatures(), 0u);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    // The first strike takes a life; the others come while the player cannot be hit.
    EXPECT_EQ(g_players[0].hits_taken, 1u);
    frame();
    EXPECT_EQ(tasks_with(enemy_type46_companion_update), 0u);
}

TEST_F(FlyingCreatures, AFallenCircleFlyerHitAgainKeepsTheCounts) {
    place(2, 1, 0, -30.0f);
    flyer* f = first(enemy_type46_circle_update);
    ASSERT_NE(f, nullptr);
    f->body.pos[1] = 0.0f;
    f->body.flags |= actor_hit_this_frame | actor_hit_player0;
    frame();
    EXPECT_EQ(f->w.state, flyer_falling);
    EXPECT_EQ(g_enemy_count, 3u);
    EXPECT_EQ(g_players[0].prop_shots, 1);
    for (s32 i = 0; i < 300 && f->w.state == flyer_falling; ++i) frame();
    ASSERT_EQ(f->w.state, flyer_fallen);
    f->body.flags |= actor_hit_this_frame | actor_hit_player0;
    frame();
    EXPECT_EQ(f->w.state, flyer_fallen);
    EXPECT_EQ(g_enemy_count, 3u);
    EXPECT_EQ(g_enemy_count_b, 3u);
    EXPECT_EQ(g_players[0].prop_shots, 1);
}

TEST_F(FlyingCreatures, AShotFlockCreatureCreditsItsShooterAndLeavesTheCounts) {
    place(1, 1, 0, -3800.0f);
    run(3);   // index 0 waits no frame, then flies
    flyer* f = first(enemy_type46_flock_update);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->w.state, flyer_flying);
    g_enemy_count = g_enemy_count_b = 2;   // other enemies on stage
    f->body.flags |= actor_hit_this_frame | actor_hit_player1;
    frame();
    EXPECT_EQ(f->w.state, flyer_falling);
    EXPECT_EQ(g_players[1].prop_shots, 1);
    EXPECT_EQ(g_enemy_count, 2u);
    EXPECT_EQ(g_enemy_count_b, 2u);
    run(200);
    EXPECT_FALSE(draws_of(drop_splash_first_model).empty());
}

// Nobody can type the passing flyer down, so nothing that waits on the enemy counts may wait for
// it: it is never counted, flying, shot down or gone.
TEST_F(FlyingCreatures, ThePassingFlyerMovesByItsVariationAndLeavesTheEnemyCountsAlone) {
    const struct { s8 variation; f32 step; bool shot; } cases[] = { { 5, 0.35f, false }, { 0, 0.25f, false }, { 0, 0.25f, true } };
    for (const auto& c : cases) {
        SetUp();
        g_spawn_variation = c.variation;
        actor* a = reinterpret_cast<actor*>(task_create(enemy_type48_init, sizeof(actor)));
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->pos[2] = -1300.0f;
        g_enemy_count = g_enemy_count_b = 2;   // two others up, whose counts it must leave alone
        frame();
        EXPECT_EQ(g_enemy_count, 2u);
        EXPECT_EQ(g_enemy_count_b, 2u);
        const f32 z = a->pos[2];
        frame();
        EXPECT_NEAR(z - a->pos[2], c.step, 1e-4f);
        if (c.shot) a->flags |= actor_hit_this_frame | actor_hit_player0;
        run(400);
        EXPECT_EQ(tasks_with(enemy_type48_update), 0u);
        EXPECT_EQ(g_enemy_count, 2u) << int(c.variation) << c.shot;
        EXPECT_EQ(g_enemy_count_b, 2u);
        EXPECT_EQ(actor_ref_get(g_flyer_single), nullptr);
        EXPECT_EQ(tasks_with(enemy_type48_companion_update), 0u);
        TearDown();
    }
}

} // namespace
