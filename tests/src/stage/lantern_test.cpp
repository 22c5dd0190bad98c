// The hanging lantern: its light while intact and while its pieces fall, the one break a shot
// makes, the pieces' fall and draws, and the lent record given back however the lantern ends.
#include "stage_fixture.h"

#include <cmath>
#include <cstring>
#include <set>

#include "src/framework/pack_models_fixture.h"

#include "lantern.h"
#include "point_lights.h"
#include "stage_lights.h"
#include "stage_services.h"
#include "typing_records.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr f32 X = 10.0f, Y = 20.0f, Z = -30.0f;

class Lantern : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_point_lights, 0, sizeof g_point_lights);
        g_script_section = 0;
        g_event_value = 0;
        g_game_mode = 0;
        for (player_record& p : g_players) p.prop_shots = 0;
    }
    void TearDown() override {
        g_script_section = 0;
        for (player_record& p : g_players) p.prop_shots = 0;
        Stage::TearDown();
    }

    // Kind 48 as the prop spawner hands it over: the prop value (hit points) is the limit. The
    // spawner stays, idle (no update).
    static lantern_record* make_lantern(s16 limit = 5) {
        actor* spawner = make_actor(0, limit);
        spawner->pos[0] = X, spawner->pos[1] = Y, spawner->pos[2] = Z;
        spawner->angle_y = 0x4000;
        lantern_record* l = lantern_new(spawner);
        return l;
    }
    static void shoot(lantern_record* l) { l->prop.head.flags |= prop_flag_hit | prop_flag_hit_player0; }
    static f32 intensity(const lantern_record* l) { return g_point_lights[l->prop.light_slot].extra[lent_light_intensity]; }
    static u32 shard_draws() {
        u32 n = 0;
        for (const draw& d : g_draws) n += d.model >= shard_model_first && d.model < shard_model_first + lantern_piece_count;
        return n;
    }
};

TEST_F(Lantern, IntactItHangsLitAndCanBeShot) {
    lantern_record* l = make_lantern();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->prop.light_slot, 3);
    EXPECT_EQ(g_point_lights[3].used, 1);
    frame();
    const point_light& r = g_point_lights[3];
    EXPECT_EQ(r.on, 1);
    EXPECT_EQ(r.type, lent_light_point);
    EXPECT_FLOAT_EQ(r.position[0], X);
    EXPECT_FLOAT_EQ(r.position[1], Y);
    EXPECT_FLOAT_EQ(r.position[2], Z);
    EXPECT_FLOAT_EQ(r.colour[1], 20.0f);
    EXPECT_FLOAT_EQ(r.colour[2], 20.0f);
    EXPECT_FLOAT_EQ(r.colour[3], 15.0f);
    EXPECT_FLOAT_EQ(r.extra[lent_light_term_a], 0.15f);
    EXPECT_FLOAT_EQ(r.extra[lent_light_term_b], 0.0f);
    EXPECT_FLOAT_EQ(r.extra[lent_light_range], 1024.0f);

    // Hung 2 above its place at scale 3; shot at 1.2 below it (view space is world space here).
    const std::vector<draw> lamp = draws_of(lantern_model_intact);
    ASSERT_EQ(lamp.size(), 1u);
    EXPECT_FLOAT_EQ(lamp[0].matrix[12], X);
    EXPECT_FLOAT_EQ(lamp[0].matrix[13], Y + 2.0f);
    EXPECT_FLOAT_EQ(lamp[0].matrix[14], Z);
    EXPECT_NEAR(std::hypot(lamp[0].matrix[0], lamp[0].matrix[1], lamp[0].matrix[2]), 3.0f, 1e-5f);
    EXPECT_NEAR(lamp[0].matrix[2], -3.0f, 1e-5f);   // turned a quarter about y
    EXPECT_FLOAT_EQ(l->prop.head.view_pos[1], Y - 1.2f);
    EXPECT_FLOAT_EQ(l->prop.head.radius, 3.0f);
    EXPECT_TRUE(draws_of(lantern_model_base).empty());
}

TEST_F(Lantern, IntactTheLightFlickersOnTheSineOfItsPhaseTurnedBackEveryHalfTurn) {
    // The phase steps 2048 a frame from 0; only its low half turn counts.
    struct Case {
        u32 frame;      // 1-based
        f32 intensity;
    };
    const Case cases[] = {
        { 1, 0.02f },                          // phase 0
        { 5, 0.02f + 0.01f * 0.70710678f },    // 8192
        { 9, 0.03f },                          // 16384
        { 17, 0.02f },                         // 32768 -> 0
        { 21, 0.02f + 0.01f * 0.70710678f },   // 40960 -> 8192, not the sine's negative half
        { 33, 0.02f },                         // a whole turn
    };
    lantern_record* l = make_lantern();
    u32 at = 0;
    for (const Case& c : cases) {
        while (at < c.frame) frame(), ++at;
        EXPECT_NEAR(intensity(l), c.intensity, 1e-6f) << "frame " << c.frame;
    }
}

TEST_F(Lantern, ShotTwiceItBreaksOnceAndCountsOneShot) {
    lantern_record* l = make_lantern();
    frame();
    shoot(l);
    g_draws.clear();
    frame();
    EXPECT_TRUE(l->prop.head.flags & lantern_flag_broken);
    EXPECT_EQ(g_players[0].prop_shots, 1);
    EXPECT_EQ(g_players[1].prop_shots, 0);
    ASSERT_EQ(g_cues.size(), 1u);
    EXPECT_EQ(g_cues[0], lantern_break_cue);
    EXPECT_TRUE(draws_of(lantern_model_intact).empty());
    lantern_piece first[lantern_piece_count];
    std::memcpy(first, l->pieces, sizeof first);

    shoot(l);
    l->prop.head.flags |= prop_flag_hit_player1;
    frame();
    EXPECT_EQ(g_players[0].prop_shots, 1);
    EXPECT_EQ(g_players[1].prop_shots, 0);
    EXPECT_EQ(g_cues.size(), 1u);
    // The pieces fly on from where they were: no second burst.
    for (u32 k = 0; k < lantern_piece_count; ++k)
        EXPECT_FLOAT_EQ(l->pieces[k].velocity[0], first[k].velocity[0]) << k;
    EXPECT_LT(l->pieces[0].position[1], first[0].position[1] + first[0].velocity[1]);
}

TEST_F(Lantern, ThePiecesBurstInOrderFromTheSeededGenerator) {
    lantern_record* l = make_lantern();
    frame();
    wqRandomize(9);
    shoot(l);
    frame();
    // Mirror of the draws: per piece three angles, two sector angles, three speeds, three spins.
    wqRandomize(9);
    for (u32 k = 0; k < lantern_piece_count; ++k) {
        s16 angles[3];
        for (s16& a : angles) a = s16(wqRand(0, 32767));
        const s32 a1 = wqRand(0, 32767) % 513 + 2184 * s32(k);
        const s32 a2 = wqRand(0, 32767) % 513 + 2184 * s32(k);
        const f32 vx = f32(wqRand(0, 32767) % 26) / 100.0f * std::sin(f32(a1) * 6.2831853f / 65536.0f);
        const f32 vy = f32(wqRand(0, 32767) % 31) / 100.0f + 0.2f;
        const f32 vz = f32(wqRand(0, 32767) % 26) / 100.0f * std::cos(f32(a2) * 6.2831853f / 65536.0f);
        s16 spins[3];
        for (s16& s : spins) s = s16(wqRand(0, 32767) % 1025 - 512);
        const lantern_piece& c = l->pieces[k];
        // One step taken: gravity once, then moved and turned once.
        EXPECT_NEAR(c.velocity[0], vx, 1e-5f) << k;
        EXPECT_NEAR(c.velocity[1], vy - 0.02722f, 1e-5f) << k;
        EXPECT_NEAR(c.velocity[2], vz, 1e-5f) << k;
        EXPECT_NEAR(c.position[0], X + vx, 1e-4f) << k;
        EXPECT_NEAR(c.position[1], Y - 1.5f + vy - 0.02722f, 1e-4f) << k;
        EXPECT_NEAR(c.position[2], Z + vz, 1e-4f) << k;
        for (u32 i = 0; i < 3; ++i) {
            EXPECT_EQ(c.spins[i], spins[i]) << k;
            EXPECT_EQ(c.angles[i], s16(u16(angles[i]) + u16(spins[i]))) << k;
        }
    }
}

TEST_F(Lantern, BrokenThePiecesFallAndTheLightFlaresUntilNinetyThenTheLightGoesOut) {
    lantern_record* l = make_lantern();
    frame();
    shoot(l);
    u32 frames_with_pieces = 0;
    f32 y[3] = {};
    for (u32 f = 0; f < 120; ++f) {
        g_draws.clear();
        frame();
        // The flare: 0.02 on the breaking frame, then 0.01 more each frame.
        EXPECT_NEAR(intensity(l), f32(f) * 0.01f + 0.02f, 1e-5f) << f;
        EXPECT_EQ(draws_of(lantern_model_base).size(), 1u) << f;
        const u32 shards = shard_draws();
        EXPECT_TRUE(shards == 0 || shards == lantern_piece_count) << f;
        if (shards) {
            ++frames_with_pieces;
            EXPECT_EQ(g_point_lights[3].on, 1) << f;
            // Each piece is drawn once with its own model, where it now is.
            const std::vector<draw> last = draws_of(shard_model_first + lantern_piece_count - 1);
            ASSERT_EQ(last.size(), 1u);
            EXPECT_FLOAT_EQ(last[0].matrix[13], l->pieces[lantern_piece_count - 1].position[1]);
            y[0] = y[1], y[1] = y[2], y[2] = last[0].matrix[13];
            if (f >= 2) {
                EXPECT_NEAR((y[2] - y[1]) - (y[1] - y[0]), -0.02722f, 1e-4f) << f;   // falling under gravity
            }
        } else {
            EXPECT_EQ(g_point_lights[3].on, 0) << f;
        }
    }
    // The counter reaches 90 on the 90th frame: the pieces are drawn on the 89 before it.
    EXPECT_EQ(frames_with_pieces, 89u);
    EXPECT_EQ(g_point_lights[3].used, 1);   // still held until the lantern ends
    EXPECT_TRUE(l->prop.head.task.alive);
}

TEST_F(Lantern, EndingByItsSectionLimitSwitchesTheLightOffAndGivesItBack) {
    struct Case {
        s16 limit;
        u32 break_after;   // frames before the shot; 0: never shot
    };
    const Case cases[] = { { 0, 0 }, { 0, 3 }, { 1, 0 }, { 1, 120 } };
    for (const Case& c : cases) {
        SetUp();
        lantern_record* l = make_lantern(c.limit);
        const u32 serial = l->prop.head.task.serial;
        for (u32 f = 0; f < c.break_after; ++f) frame();
        if (c.break_after) {
            shoot(l);
            frame();
            frame();
        }
        for (s16 change = 0; change <= c.limit; ++change) {
            ASSERT_TRUE(l->prop.head.task.alive) << c.limit << " " << c.break_after;
            g_point_lights[3].on = 1;
            ++g_script_section;
            frame();
        }
        // Ended and freed after its frame: asked of the heap, not read from the freed block.
        EXPECT_EQ(task_checked(&l->prop.head.task, serial), nullptr) << c.limit << " " << c.break_after;
        EXPECT_EQ(g_point_lights[3].on, 0) << c.limit << " " << c.break_after;
        EXPECT_EQ(g_point_lights[3].used, 0) << c.limit << " " << c.break_after;
        TearDown();
    }
}

TEST_F(Lantern, WithNoFreeRecordItTouchesNoLightRecordYetBreaksAndFalls) {
    for (u32 i = point_light_first_lent; i < point_light_count; ++i) g_point_lights[i].used = 1;
    point_light before[point_light_count];
    std::memcpy(before, g_point_lights, sizeof before);
    lantern_record* l = make_lantern(0);
    const u32 serial = l->prop.head.task.serial;
    EXPECT_EQ(l->prop.light_slot, 0);
    frame();
    EXPECT_EQ(draws_of(lantern_model_intact).size(), 1u);
    shoot(l);
    for (u32 f = 0; f < 100; ++f) frame();
    EXPECT_EQ(g_players[0].prop_shots, 1);
    EXPECT_GT(draws_of(shard_model_first).size(), 0u);
    ++g_script_section;
    frame();
    EXPECT_EQ(task_checked(&l->prop.head.task, serial), nullptr);
    // Record 0 is never lent, and the others are someone else's.
    EXPECT_EQ(std::memcmp(before, g_point_lights, sizeof before), 0);
}

// The data pack against the code: group 252 loads whole, and every model a lantern draws,
// intact and broken, is in it.
std::set<u32> g_drawn_models;
void watch_models(const char*, u32 model, f32) { g_drawn_models.insert(model); }

using LanternModels = wqtest::PackModels;

TEST_F(LanternModels, TheGroupHoldsEveryModelTheLanternDraws) {
    res_request_model_group(lantern_model_group);
    res_wait_all();
    for (u32 model : lantern_model_ids) EXPECT_EQ(model_slot_loaded(model), 1u) << model;

    task_free_all();
    task_start_tree(nullptr);
    matrix_init_stack(32);
    std::memset(g_point_lights, 0, sizeof g_point_lights);
    g_drawn_models.clear();
    model_bank_set_draw_watch_for_test(watch_models);
    actor* spawner = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
    ASSERT_NE(spawner, nullptr);
    task_clear_work(&spawner->task);
    spawner->pos[2] = -20.0f;
    lantern_record* l = lantern_new(spawner);
    ASSERT_NE(l, nullptr);
    for (u32 f = 0; f < 40; ++f) {
        if (f == 5) l->prop.head.flags |= prop_flag_hit | prop_flag_hit_player1;
        task_run_tree(task_get_root());
        task_free_ended();
    }
    model_bank_set_draw_watch_for_test(nullptr);
    task_free_all();
    EXPECT_EQ(g_drawn_models.size(), 2u + lantern_piece_count);
    for (u32 model : g_drawn_models) EXPECT_EQ(model_slot_loaded(model), 1u) << "drawn but not in the pack: " << model;
}

} // namespace
