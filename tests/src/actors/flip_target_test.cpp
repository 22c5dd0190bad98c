// The flip target: flat until a pack starts, a 32-frame flip-up, a hit only while upright
// (one flight and one marker for two shooters), the landing corner, the tip back upright,
// its life in script sections, and the hit marker's flipbook.
#include <gtest/gtest.h>

#include "../stage/stage_fixture.h"
#include "flip_target.h"
#include "game_state.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

class FlipTarget : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_area = 1;
        g_script_section = 0;
        g_ground_height = -10.0f;
        g_focal_scale = 400.0f;
        for (player_record& p : g_players) p.aim_x = p.aim_y = 0.0f;
    }
    static u32 cues(u32 cue) {
        u32 n = 0;
        for (u32 c : stage_test::g_cues) n += c == cue;
        return n;
    }
    flip_target* upright_target() {
        flip_target* t = flip_target_create(2.0f);
        g_pack_started = 1;
        for (s32 i = 0; i < 40 && t->state != flip_upright; ++i) frame();
        return t;
    }
};

TEST_F(FlipTarget, StaysFlatUntilThePackStartsThenFlipsUpInThirtyTwoFrames) {
    g_pack_started = 1;
    flip_target* t = flip_target_create(2.0f);
    EXPECT_EQ(g_pack_started, 0u);   // cleared by the creation
    t->body.flags |= actor_hit_this_frame | actor_hit_player0;
    for (s32 i = 0; i < 50; ++i) frame();
    EXPECT_EQ(t->state, flip_lying);
    EXPECT_EQ(t->pitch, 0);
    EXPECT_EQ(cues(flip_target_hit_cue), 0u);
    EXPECT_EQ(tasks_with(hit_marker_update), 0u);

    g_pack_started = 1;
    frame();
    ASSERT_EQ(t->state, flip_rising);
    s32 frames = 0;
    while (t->state == flip_rising && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(t->state, flip_upright);
    EXPECT_GE(t->pitch, 0x4000);
    // 31 rising steps (0.775 down to 0.025, 12.4 in all) and the last lift of 3.0.
    EXPECT_NEAR(t->pos[2], -538.8f + 12.4f + 3.0f, 1e-3f);
}

TEST_F(FlipTarget, HitsByBothPlayersInOneFrameGiveOneFlightAndOneMarkerForPlayerZero) {
    flip_target* t = upright_target();
    ASSERT_EQ(t->state, flip_upright);
    g_players[0].aim_x = 40.0f;
    g_players[1].aim_x = -40.0f;
    t->body.flags |= actor_hit_this_frame | actor_hit_player0 | actor_hit_player1;
    frame();
    EXPECT_EQ(t->state, flip_flying);
    EXPECT_EQ(cues(flip_target_hit_cue), 1u);
    ASSERT_EQ(tasks_with(hit_marker_update), 1u);
    const hit_marker* m = nullptr;
    for (task_header* k = task_get_root()->first_pre; k; k = k->next)
        if (k->update == hit_marker_update) m = reinterpret_cast<const hit_marker*>(k);
    ASSERT_NE(m, nullptr);
    // Player 0's aim at the target's depth, carried to world space by the identity camera.
    EXPECT_NEAR(m->pos[0], -40.0f * t->body.view_pos[2] / 400.0f, 1e-3f);
    EXPECT_EQ(m->pos[2], t->pos[2]);
    EXPECT_EQ(t->body.flags & (actor_hit_this_frame | actor_hit_player0 | actor_hit_player1), 0u);
    // A second shot in flight is not taken.
    t->body.flags |= actor_hit_this_frame | actor_hit_player1;
    frame();
    EXPECT_EQ(cues(flip_target_hit_cue), 1u);
}

TEST_F(FlipTarget, LandingOnTwoCornersPivotsOnTheLaterOneAndTipsBackUpright) {
    flip_target* t = flip_target_create(2.0f);
    // Standing on its edge (pitch 0: the board's y is the world's y), falling just above the
    // ground: corners 0 and 2 (y -3.77) touch in the same frame.
    t->state = flip_flying;
    t->vel_y = -0.05f;
    t->pos[1] = g_ground_height + 3.766336f + 0.2f;
    frame();
    ASSERT_EQ(t->state, flip_tipping);
    EXPECT_EQ(t->corner, 2);
    EXPECT_NEAR(t->pivot[0], 2.0f + 5.623477f, 1e-4f);
    EXPECT_EQ(t->pivot[1], g_ground_height);
    EXPECT_EQ(t->pitch_speed, 0x200);
    EXPECT_EQ(t->roll_speed, 0x200);
    // Landing counted one settling event; the pitch reaches upright after 32 steps, the roll
    // passes 0 at once: three events, then upright and still.
    for (s32 i = 0; i < 40 && t->state == flip_tipping; ++i) frame();
    EXPECT_EQ(t->state, flip_upright);
    EXPECT_EQ(t->pitch, 0x4000);
    EXPECT_EQ(t->roll, 0);
    EXPECT_EQ(t->bounces, 0);
}

TEST_F(FlipTarget, EndsAtTheSecondSectionChangeInAreaThreeAndTheFourthElsewhere) {
    const struct { u16 area; s32 changes; } cases[] = { { 3, 2 }, { 1, 4 }, { 7, 4 } };
    for (const auto& c : cases) {
        g_area = c.area;
        g_script_section = 0;
        flip_target_create(0.0f);
        frame();
        s32 changes = 0;
        while (tasks_with(flip_target_update) == 1 && changes < 10) {
            ++g_script_section;
            ++changes;
            frame();
        }
        EXPECT_EQ(changes, c.changes) << c.area;
        task_free_all();
        task_start_tree(nullptr);
    }
}

TEST_F(FlipTarget, HitMarkerShowsFourteenModelsFacingTheCameraThenEnds) {
    flip_target* t = flip_target_create(0.0f);
    t->body.view_pos[2] = -20.0f;
    hit_marker_at_aim(0, *t);
    hit_marker_at_aim(2, *t);   // no such player: nothing
    ASSERT_EQ(tasks_with(hit_marker_update), 1u);
    for (s32 i = 0; i < 20; ++i) frame();
    EXPECT_EQ(tasks_with(hit_marker_update), 0u);
    for (u32 m = hit_marker_first_model + 1; m <= hit_marker_last_model; ++m) {
        const auto d = draws_of(m);
        ASSERT_EQ(d.size(), 1u) << m;
        EXPECT_FLOAT_EQ(d[0].matrix[0], hit_marker_scale);
    }
    EXPECT_TRUE(draws_of(hit_marker_first_model).empty());
    EXPECT_TRUE(draws_of(hit_marker_last_model + 1).empty());
}

} // namespace
