// The juggling ball: still until event flag 0xF1 whatever hits it, kicked away from the side it
// is hit on and never beyond 22.5 degrees to a side, the speed steps by hit count, and the
// landing that leaves the hit count in g_defeat_count after 20 frames.
#include "stage_fixture.h"

#include <cmath>
#include <cstring>

#include "collision_manager.h"
#include "game_update.h"
#include "juggle_ball.h"
#include "player_records.h"
#include "scripted_props.h"
#include "spawn_actor.h"
#include "spawn_commands.h"
#include "spawn_record.h"
#include "stage_bonus.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct ball_placement {
    spawn_record record;
    scripted_prop_data data;
};

class JuggleBall : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        object_type_handlers_fill(object_type_table);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_scene = 0;   // no word targets: only the ball's own rules
        g_ground_height = 0.0f;
        g_focal_scale = 240.0f;
        g_lesson_result = 0;
        g_defeat_count = 0;
        g_spawn_group = 0;
        for (player_record& p : g_players) p.aim_x = p.aim_y = 0.0f;
        collide_end_frame();
        collide_end_frame();
    }
    actor* place(f32 y = 10.0f) {
        ball_ = {};
        ball_.record.type = scripted_prop_type;
        ball_.record.position[1] = y;
        ball_.record.position[2] = -50.0f;
        ball_.data.model = 700;
        ball_.data.mesh_id = u32(-1);
        ball_.data.end_path = -1;
        ball_.data.end_frame = -1;
        ball_.data.scale = 1.0f;
        ball_.data.behaviour = prop_behaviour_juggle_index;
        actor* a = spawn_compact_actor_from_record(&ball_.record, sizeof ball_.data);
        frame();
        return a;
    }
    static void shoot(actor* a, u32 player, f32 aim_x) {
        g_players[player].aim_x = aim_x;
        a->flags |= player == 0 ? actor_hit_this_frame | actor_hit_player0 : actor_hit_this_frame | actor_hit_player1;
    }
    ball_placement ball_{};
};

TEST_F(JuggleBall, ItHangsStillUntilTheFlagWhateverHitsIt) {
    actor* a = place();
    ASSERT_NE(a, nullptr);
    for (s32 f = 0; f < 5; ++f) {
        shoot(a, 0, 50.0f);
        frame();
    }
    EXPECT_EQ(a->pos[1], 10.0f);
    EXPECT_EQ(a->pos[0], 0.0f);
    g_event_flags[0xF1] = 1;
    frame();
    EXPECT_EQ(a->flags & actor_hit_this_frame, 0u) << "hits before the start are dropped";
    EXPECT_EQ(g_juggle_hits, 0);
    frame();
    EXPECT_GT(a->pos[1], 10.0f) << "it rises on its start throw";
}

// Hit right of its centre it goes left, hit left of it right; a hit far off centre would carry
// it past 22.5 degrees, so it is aimed at that side's limit point.
TEST_F(JuggleBall, AHitKicksItAwayFromTheSideItIsHitOnUpToItsLimit) {
    const f32 t = 2.0f * 1.2f / 0.027222222f;
    const f32 limit = 50.0f * std::tan(3.14159265f / 8.0f);
    struct Case { f32 aim_x; f32 vx; };
    const Case cases[] = { { 100.0f, -limit / t }, { -100.0f, limit / t } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aim_x);
        task_free_all();
        task_start_tree(nullptr);
        actor* a = place();
        g_event_flags[0xF1] = 1;
        frame();
        a->pos[0] = 0.0f;
        shoot(a, 1, c.aim_x);
        frame();
        EXPECT_EQ(g_juggle_hits, 1);
        EXPECT_EQ(a->vel[1], 1.2f + a->accel[1] * (0.3f + 0.015f + 0.015f));
        EXPECT_NEAR(a->vel[0], c.vx, 1e-3f);
    }
    // A light touch left of centre: a small kick to the right.
    task_free_all();
    task_start_tree(nullptr);
    actor* a = place();
    g_event_flags[0xF1] = 1;
    frame();
    shoot(a, 0, -4.8f);   // 1 unit at the ball's depth
    frame();
    EXPECT_NEAR(a->vel[0], 1.0f / 6.0f, 0.0101f);
    EXPECT_GT(a->vel[0], 0.15f);
}

TEST_F(JuggleBall, TheSpeedStepsDownWithTheHitCount) {
    struct Case { s32 hits_before; f32 step_after; };
    const Case cases[] = { { 0, 0.015f }, { 9, 0.01f }, { 14, 0.008f }, { 19, 0.004f }, { 24, 0.002f }, { 30, 0.002f } };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        actor* a = place(200.0f);
        g_event_flags[0xF1] = 1;
        frame();
        g_juggle_hits = c.hits_before;
        g_juggle_speed_step = c.hits_before >= 25 ? 0.002f : g_juggle_speed_step;
        const f32 before = g_juggle_speed;
        shoot(a, 0, 0.0f);
        frame();
        EXPECT_EQ(g_juggle_hits, c.hits_before + 1);
        EXPECT_FLOAT_EQ(g_juggle_speed_step, c.step_after) << c.hits_before;
        EXPECT_FLOAT_EQ(g_juggle_speed, before + c.step_after) << c.hits_before;
    }
}

// A ball placed with its start flag already up takes its word-target entry in the first run:
// it keeps it, and the table holds nothing of it once it has landed and ended.
TEST_F(JuggleBall, ABallStartedAtOnceKeepsItsEntryAndGivesItBack) {
    for (actor*& e : g_target_table) e = nullptr;
    g_event_flags[0xF1] = 1;
    actor* a = place(1.0f);
    ASSERT_GE(a->target_index, 0);
    ASSERT_LT(a->target_index, s32(target_table_size));
    EXPECT_EQ(g_target_table[a->target_index], a);
    a->vel[1] = -1.0f;
    for (s32 f = 0; f < 200 && tasks_with(scripted_prop_run); ++f) frame();
    EXPECT_EQ(tasks_with(scripted_prop_run), 0u);
    for (const actor* e : g_target_table) EXPECT_EQ(e, nullptr) << "the ended ball kept its entry";
}

TEST_F(JuggleBall, ItLandsAndLeavesItsHitsAfter20Frames) {
    actor* a = place(1.0f);
    g_event_flags[0xF1] = 1;
    shoot(a, 0, 0.0f);
    frame();
    frame();
    g_juggle_hits = 7;
    a->vel[1] = -1.0f;
    s32 frames = 0;
    while (g_lesson_result == 0 && frames < 100) frame(), ++frames;
    ASSERT_EQ(g_lesson_result, 1);
    EXPECT_LE(a->pos[1], 0.0f);
    for (s32 f = 1; f < 20; ++f) {
        frame();
        ASSERT_EQ(tasks_with(scripted_prop_run), 1u) << f;
    }
    EXPECT_EQ(g_defeat_count, 0);
    frame();
    EXPECT_EQ(tasks_with(scripted_prop_run), 0u);
    EXPECT_EQ(g_defeat_count, 7);
}

} // namespace
