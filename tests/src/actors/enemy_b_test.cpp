// Special enemy B: its construction, the hit points and phases of its fight, its victim and
// level, and its projectiles' flight, fade and end. The camera sits at the origin looking
// along -z, so view space is world space; motions not in the bank have 0 frames, so a step
// that waits for a motion goes on at once.
#include <gtest/gtest.h>

#include <cstring>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "actor_toolbox.h"
#include "enemy_b.h"
#include "game_state.h"
#include "player_records.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_player.h"
#include "typing_records.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr s16 kKind = 71;

enemy_b_type_record type_data(u8 initial_state) {
    enemy_b_type_record r{};
    r.model_type = u8(kKind);
    r.initial_state = initial_state;
    r.shot_hp = 3;
    r.trail_interval = 4;
    r.shot_radius_factor = 2.0f;
    r.afterimage_interval = 3;
    r.glow_trail_interval = 5;
    r.fade_steps = 40;
    r.fade_alpha = 0;
    r.explode_frames = 20;
    r.explode_interval = 5;
    return r;
}

// Tasks still alive under a task, the task itself not counted.
u32 live_tasks(const task_header* t) {
    u32 n = 0;
    for (const task_header* list : { t->first_pre, t->first_child })
        for (const task_header* c = list; c; c = c->next) n += (c->alive ? 1u : 0u) + live_tasks(c);
    return n;
}

class EnemyB : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        for (auto& e : g_target_table) e = nullptr;
        std::memset(g_players, 0, sizeof g_players);
        for (auto& p : g_players) {
            p.lives = 3;
            p.state = player_state_playing;
        }
        g_game_mode = 0;
        g_view_kind = 2;
        g_player_count = 1;
        g_typist_count = 1;
        g_active_player = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_player_targeted[0] = g_player_targeted[1] = 0;
        g_offscreen_attacker = 0;
        g_target_miss_player = -1;
        g_enemy_b_started = 0;
        g_enemy_b_shots_destroyed = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        std::memset(g_view_pos, 0, sizeof g_view_pos);
        g_typing_level = 0;
    }
    void TearDown() override {
        for (auto& e : g_target_table) e = nullptr;
        g_enemy_b_actor = {};
        Stage::TearDown();
    }

    actor* spawn(s16 hp, u8 initial_state, u32 data_size = enemy_b_type_data) {
        data_ = type_data(initial_state);
        actor* a = reinterpret_cast<actor*>(task_create(enemy_b_init, sizeof(actor)));
        EXPECT_NE(a, nullptr);
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->pos[2] = -100.0f;
        a->hp = a->hp_initial = hp;
        a->spawn_data = reinterpret_cast<const u8*>(&data_);
        a->spawn_data_size = data_size;
        walk();
        return a;
    }
    static void walk() { task_run_tree(task_get_root()); }
    static bool ended(const actor* a) { return (a->flags & actor_ended) != 0; }
    static enemy_b_block& block(actor* a) { return *enemy_b_block_of(a); }
    // A finished word by each player given.
    static void word(actor* a, bool p0, bool p1 = false) {
        a->flags |= actor_hit_this_frame | (p0 ? actor_hit_player0 : 0u) | (p1 ? actor_hit_player1 : 0u);
    }

    enemy_b_type_record data_{};
};

TEST_F(EnemyB, ConstructionChecksTheInitialStateAndTheTypeData) {
    struct Case {
        u8 state;
        u32 size;
        bool made;
    };
    const Case cases[] = { { 12, enemy_b_type_data, true },
                           { 13, enemy_b_type_data, false },
                           { 255, enemy_b_type_data, false },
                           { 8, enemy_b_type_data - 1, false } };
    for (const Case& c : cases) {
        g_enemy_count = g_enemy_count_b = 0;
        actor* a = spawn(100, c.state, c.size);
        EXPECT_EQ(!ended(a), c.made) << int(c.state) << " " << c.size;
        EXPECT_EQ(g_enemy_count, c.made ? 1u : 0u) << int(c.state);
        EXPECT_EQ(g_enemy_count_b, c.made ? 1u : 0u) << int(c.state);
        task_free_all();
        task_start_tree(nullptr);
    }
}

TEST_F(EnemyB, EachFlinchAdvancesAtMostOnePhaseUntilTheFinalPhase) {
    actor* a = spawn(100, enemy_b_circle);
    ASSERT_FALSE(ended(a));
    struct Step {
        s16 hp;
        s32 phase;
        s16 state;
    };
    // 85 is not below 85.0: the first flinch keeps phase 0; the final phase begins at 25.
    const Step steps[] = { { 85, 0, enemy_b_circle }, { 70, 1, enemy_b_circle }, { 55, 2, enemy_b_circle },
                           { 40, 3, enemy_b_circle }, { 25, 4, enemy_b_final } };
    for (const Step& s : steps) {
        walk();   // the circle arms hits_to_flinch
        word(a, true);
        walk();
        EXPECT_EQ(a->hp, s.hp);
        ASSERT_EQ(a->state, enemy_b_flinch) << s.hp;
        for (s32 f = 0; f < 400 && a->state == enemy_b_flinch; ++f) walk();   // the flinch motion plays out
        EXPECT_EQ(block(a).phase, s.phase) << s.hp;
        EXPECT_EQ(a->state, s.state) << s.hp;
        a->flags &= ~enemy_b_guarded;
    }
    // The final phase is never left by threshold, even by hit points below 0 that no defeat
    // took (its threshold is 0; the row after it has no state).
    a->hp = -5;
    block(a).phase = enemy_b_last_phase;
    block(a).attack_mode = enemy_b_mode_final;
    a->state = enemy_b_flinch;
    a->step = 1;
    for (s32 f = 0; f < 400 && a->state == enemy_b_flinch; ++f) walk();   // its recovery motion plays out
    EXPECT_EQ(a->state, enemy_b_final);
    EXPECT_EQ(block(a).phase, enemy_b_last_phase);
    EXPECT_FALSE(ended(a));
}

TEST_F(EnemyB, DestroyingTheLargeProjectileCostsFortyWithBothPlayers) {
    g_player_count = 2;
    g_typist_count = 2;
    g_active_player = 2;
    actor* a = spawn(100, enemy_b_final);
    ASSERT_FALSE(ended(a));
    a->hp = 80;
    block(a).attack_mode = enemy_b_mode_final;
    a->step = 10;
    a->flags |= enemy_b_guarded;
    word(a, true);   // its own word is off: a hit while guarded does nothing
    walk();
    EXPECT_EQ(a->hp, 80);
    g_enemy_b_shots_destroyed = 1;
    a->step = 10;
    walk();   // step 10 turns the destruction into both players' hits
    walk();
    EXPECT_EQ(a->hp, 40);
    EXPECT_EQ(g_enemy_b_shots_destroyed, 0);
}

TEST_F(EnemyB, InVsBossTheIntroWaitsOnlyForItsSecondFlag) {
    g_game_mode = 4;
    actor* a = spawn(100, enemy_b_intro);
    EXPECT_EQ(g_event_flags[22], 1);
    EXPECT_EQ(a->step, 3);
    walk();
    EXPECT_EQ(a->state, enemy_b_intro);
    g_event_flags[23] = 1;
    walk();
    EXPECT_EQ(a->state, enemy_b_ready);
}

TEST_F(EnemyB, TheDefeatIsTakenOnce) {
    actor* a = spawn(15, enemy_b_circle);
    walk();
    word(a, true);
    walk();
    EXPECT_TRUE(a->flags & actor_killed);
    EXPECT_EQ(a->state, enemy_b_dying);
    EXPECT_EQ(g_boss_fight, 0);
    const s16 hp = a->hp;
    a->flags &= ~enemy_b_guarded;
    word(a, true);
    walk();
    EXPECT_EQ(a->hp, hp);
}

TEST_F(EnemyB, TheLevelStaysWithinItsTable) {
    actor* a = spawn(100, 12);
    struct Case {
        u8 from;
        s32 delta;
        u8 to;
    };
    const Case cases[] = { { 15, +1, 15 }, { 1, -3, 0 }, { 7, +1, 8 }, { 200, -1, 14 } };
    for (const Case& c : cases) {
        a->near_rank = c.from;
        enemy_b_add_level(a, c.delta);
        EXPECT_EQ(a->near_rank, c.to) << int(c.from) << " " << c.delta;
    }
}

TEST_F(EnemyB, WithOneEnemyLeftATargetedChoiceGoesToTheOtherPlayer) {
    actor* a = spawn(100, 12);
    g_player_count = 2;
    g_typist_count = 2;
    g_enemy_count = 1;
    for (s32 taken = 0; taken < 2; ++taken) {
        for (u32 seed = 1; seed < 5; ++seed) {
            wqRandomize(seed);
            g_player_targeted[0] = g_player_targeted[1] = 0;
            g_player_targeted[taken] = 1;
            ASSERT_EQ(enemy_b_choose_victim(a), 1u);
            EXPECT_EQ(a->victim, 1 - taken);
        }
    }
    // No player in play: no victim, nobody marked.
    g_player_targeted[0] = g_player_targeted[1] = 0;
    g_view_kind = 0;
    EXPECT_EQ(enemy_b_choose_victim(a), 0u);
    EXPECT_EQ(a->victim, -1);
    EXPECT_EQ(g_player_targeted[0] + g_player_targeted[1], 0u);
}

TEST_F(EnemyB, AChargeEndingWithNoPlayerInPlayHitsNobodyAndKeepsTheLevel) {
    actor* a = spawn(100, enemy_b_charge);
    a->near_rank = 6;
    for (s32 in_play = 0; in_play < 2; ++in_play) {
        g_view_kind = in_play ? 2 : 0;
        g_players[0].lives = 3;
        a->near_rank = 6;
        a->state = enemy_b_charge;
        a->step = 1;
        a->timer = 1;
        walk();
        EXPECT_EQ(g_players[0].lives, in_play ? 2 : 3) << in_play;
        EXPECT_EQ(a->near_rank, in_play ? 3 : 6) << in_play;
    }
}

TEST(EnemyBTint, FactorAndFadeStepAreSafeForEveryAlpha) {
    struct Case {
        s32 alpha;
        f32 factor;
    };
    const Case cases[] = { { 255, 1.0f }, { 128, 1.0f }, { 127, 0.5f }, { 86, 0.5f },
                           { 85, 1.0f / 3.0f }, { 0, 1.0f / 255.0f }, { -7, 1.0f / 255.0f }, { 999, 1.0f } };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(enemy_b_tint_factor(c.alpha), c.factor) << c.alpha;
    EXPECT_EQ(enemy_b_fade_step(0, 0), 255);
    EXPECT_EQ(enemy_b_fade_step(0, 5), 51);
    EXPECT_EQ(enemy_b_fade_step(55, 40), 5);
}

TEST_F(EnemyB, ADecoyFliesFarOffScreenAndHitsNobody) {
    actor* a = spawn(100, 12);
    for (u32 seed = 1; seed < 9; ++seed) {
        wqRandomize(seed);
        enemy_b_shot* s = enemy_b_shot_spawn(a, enemy_b_shot_decoy);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w.kind, enemy_b_shot_final);
        EXPECT_EQ(s->w.aimed, 0);
        enemy_b_shot_scatter_point(s);
        const f32 x = s->w.dest[0] * 640.0f / -4.0f;
        const f32 y = s->w.dest[1] * 640.0f / -4.0f;
        EXPECT_GE(x < 0 ? -x : x, 639.9f);
        EXPECT_LT(x < 0 ? -x : x, 1280.1f);
        EXPECT_GE(y < 0 ? -y : y, 479.9f);
        EXPECT_EQ(x < 0, y < 0);   // one sign for both
    }
    task_free_all();
    task_start_tree(nullptr);
    a = spawn(100, 12);
    enemy_b_shot* s = enemy_b_shot_spawn(a, enemy_b_shot_decoy);
    s->a.state = enemy_b_shot_scatter_flight;
    for (s32 f = 0; f < 600 && !(s->a.flags & actor_killed); ++f) walk();
    EXPECT_TRUE(s->a.flags & actor_killed);
    EXPECT_EQ(g_players[0].lives, 3);
    EXPECT_EQ(block(a).live_shots, 0);
}

TEST_F(EnemyB, AHitThatTakesNoLifeDissolvesEightTimesFaster) {
    actor* a = spawn(100, 12);
    for (s32 took = 0; took < 2; ++took) {
        enemy_b_shot* s = enemy_b_shot_spawn(a, enemy_b_shot_right);
        ASSERT_NE(s, nullptr);
        s->a.pos[2] = -50.0f;
        s->a.state = enemy_b_shot_aimed_flight;
        s->a.step = 1;
        s->w.flight_frames = 1;
        if (!took) g_invulnerable_timer[0] = 100;
        g_players[0].lives = 3;
        walk();   // the flight ends: the hit, then the dissolve next frame
        EXPECT_EQ(g_players[0].lives, took ? 2 : 3);
        walk();
        EXPECT_EQ(s->a.state, enemy_b_shot_dissolving);
        EXPECT_FLOAT_EQ(s->a.flash, took ? 6.0f : 51.0f) << took;   // (255 - 0) div 40, div 40 / 8
        g_invulnerable_timer[0] = 0;
    }
}

// A word is finished on a projectile once, as the typing marks it: the aimed and the large
// projectile (five hit points each) fall within five frames of it and are counted destroyed.
TEST_F(EnemyB, OneFinishedWordDestroysAnAimedProjectileInFlight) {
    actor* a = spawn(100, 12);
    for (s32 kind : { enemy_b_shot_final, enemy_b_shot_large }) {
        g_enemy_b_shots_destroyed = 0;
        enemy_b_shot* s = enemy_b_shot_spawn(a, kind);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->a.hp, 5);
        s->a.state = enemy_b_shot_scatter_flight;
        walk();
        s->a.flags |= actor_hit_this_frame | actor_hit_player0;   // the word's one mark
        for (s32 f = 0; f < 5; ++f) walk();
        EXPECT_EQ(g_enemy_b_shots_destroyed, 1) << kind << " hp " << s->a.hp;
        EXPECT_EQ(s->a.state, enemy_b_shot_dissolving) << kind;
    }
}

TEST_F(EnemyB, AGlowVanishesWhenTheChargeEndsOrTheBossFlinches) {
    actor* a = spawn(100, 12);
    for (u32 boss_flags : { 0u, u32(actor_attacking | actor_hit_reaction) }) {
        a->flags = (a->flags & ~(actor_attacking | actor_hit_reaction)) | actor_attacking;
        enemy_b_shot* s = enemy_b_shot_spawn(a, enemy_b_shot_glow);
        walk();
        EXPECT_EQ(s->a.state, enemy_b_shot_charging);
        a->flags = (a->flags & ~(actor_attacking | actor_hit_reaction)) | boss_flags;
        walk();
        EXPECT_EQ(s->a.state, enemy_b_shot_dissolving) << boss_flags;
    }
}

TEST_F(EnemyB, ProjectilesAndEffectsEndWithTheirBoss) {
    actor* a = spawn(100, 12);
    const u32 others = live_tasks(task_get_root()) - 1;   // the entrance show's, not the boss's
    enemy_b_shot* s = enemy_b_shot_spawn(a, enemy_b_shot_right);
    ASSERT_NE(s, nullptr);
    enemy_b_spark_spawn(a);
    a->behaviour_flags |= enemy_b_aura_shown;
    enemy_b_aura_spawn(a);   // loops for as long as its boss shows it
    walk();
    ASSERT_EQ(live_tasks(task_get_root()), others + 4);   // the boss, its projectile, spark and aura
    const actor_ref shot = actor_ref_to(&s->a);
    ASSERT_NE(actor_ref_get(shot), nullptr);
    a->state = enemy_b_defeat;
    a->step = 4;
    a->timer = 1;
    walk();   // the boss ends
    ASSERT_TRUE(ended(a));
    EXPECT_EQ(g_event_flags[30], 1);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
    walk();
    EXPECT_EQ(actor_ref_get(shot), nullptr);
    EXPECT_EQ(live_tasks(task_get_root()), others);
}

// The stage can end the boss's task in the middle of its fight without the boss's own end
// running (its area ends, the tree is cleared): what its draw keeps of it must not outlive it.
TEST_F(EnemyB, ABossEndedByItsStageMidFightLeavesItsDrawNothingToRead) {
    actor* a = spawn(100, enemy_b_circle);
    ASSERT_FALSE(ended(a));
    walk();
    block(a).flash_count = 8;
    EXPECT_EQ(enemy_b_current(), a);
    task_free_all();
    task_start_tree(nullptr);
    EXPECT_EQ(enemy_b_current(), nullptr);
    enemy_b_draw_part_model(1398);   // drawn plainly; the freed boss is not read
}

} // namespace

namespace {

// The whole fight from the ready state to the boss's end, one player typing: a word whenever its
// own word can land while it circles, and in the final phase the words of its aimed
// projectiles (found through the word-target table they enter). The defeat's path reaches its
// frame 170 when the boss waits for it. Fought twice: once more with every interval and the
// fade's steps 0 in its type data, which must mean no afterimages, puffs or bursts (and a
// fade in one step), never a division by 0.
TEST_F(EnemyB, FoughtFromItsReadyStateToItsEnd) {
    for (const bool zero_intervals : { false, true }) {
        SCOPED_TRACE(zero_intervals ? "intervals 0" : "intervals set");
        for (auto& p : g_players) p.lives = 99;
        g_event_flags[30] = 0;
        actor* a = spawn(100, enemy_b_ready);
        if (zero_intervals) {
            enemy_b_type_record& d = block(a).data;
            d.trail_interval = d.afterimage_interval = d.glow_trail_interval = 0;
            d.explode_interval = d.fade_steps = 0;
        }
        const actor_ref boss = actor_ref_to(a);
        s32 phase_seen = 0, shots_hit = 0;
        bool dying_seen = false;
        for (s32 f = 0; f < 30000 && actor_ref_get(boss); ++f) {
            ++g_frame_count;
            if (a->state == enemy_b_circle && a->step >= 2 && !(a->flags & enemy_b_guarded)) word(a, true);
            for (actor* t : g_target_table) {
                if (!t || t == a || t->task.update != enemy_b_shot_update) continue;
                const enemy_b_shot* s = reinterpret_cast<const enemy_b_shot*>(t);
                if (s->w.aimed && (t->state == enemy_b_shot_scatter_flight) && !(t->flags & actor_killed)) {
                    t->flags |= actor_hit_this_frame | actor_hit_player0;
                    ++shots_hit;
                }
            }
            if (a->state == enemy_b_dying) dying_seen = true;
            g_camera_path_frame = a->state == enemy_b_defeat ? 170 : 0;
            walk();
            if (actor_ref_get(boss)) phase_seen = block(a).phase > phase_seen ? block(a).phase : phase_seen;
        }
        ASSERT_EQ(actor_ref_get(boss), nullptr) << a->state << " " << a->step << " hp " << a->hp << " live " << block(a).live_shots;
        EXPECT_TRUE(dying_seen);
        EXPECT_EQ(phase_seen, enemy_b_last_phase);
        EXPECT_GE(shots_hit, 5 * 4);   // three aimed and one large, five hits each, at least
        EXPECT_EQ(g_event_flags[30], 1);
        EXPECT_EQ(g_enemy_count, 0u);
        EXPECT_EQ(g_enemy_count_b, 0u);
        EXPECT_EQ(g_player_targeted[0], 0u);
        task_free_all();
        task_start_tree(nullptr);
    }
}

} // namespace
