// How the large zombie is drawn: kind 24's arm growing back, the pulsing and the animated
// parts, translucency and the dead body, the big-head item, the hit position by surface and
// the frozen clocks of game mode 3.
#include "large_zombie_fixture.h"

namespace {

using namespace large_zombie_fixture;

// Initialising this global registers the environment before the tests run. The test framework owns
// and deletes it, so the pointer must not be freed here.
const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using LargeZombieDraw = LargeZombies;

// Returns the first draw of the model recorded since g_draws was last cleared, or null. The
// pointer goes into the vector, so the next walk or clear can invalidate it; copy values out
// before either.
const Draw* find_draw(u32 model) {
    for (const Draw& d : g_draws)
        if (d.model == model) return &d;
    return nullptr;
}

// The stump is drawn whole, the arm above it scaled in height by the regrowth, which grows by
// 0.025 a frame up to 1 and then stops.
TEST_F(LargeZombieDraw, Kind24ArmGrowsBackFromItsStump) {
    g_word_timeout = 600;
    actor* a = spawn(Data(24, 0, 0));
    a->parts[8].part_model = 10133;
    a->parts[5].part_model = 10139;
    a->behaviour_flags |= lz_arm_regrowing;
    a->large.regrow_scale = 0.0f;
    g_draws.clear();
    walk();
    const Draw* stump = find_draw(10133);
    const Draw* arm = find_draw(10136);
    ASSERT_NE(stump, nullptr);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(stump->name, "model_draw");
    EXPECT_NEAR(a->large.regrow_scale, 0.025f, 1e-6f);
    // Dividing by the stump's scale cancels whatever scale both parts share and leaves the
    // regrowth alone.
    EXPECT_NEAR(arm->y_scale / stump->y_scale, 0.025f, 1e-4f);
    // One walk is already done, so 39 steps of 0.025 give 0.975, one step short of the end.
    walk(38);
    EXPECT_NEAR(a->large.regrow_scale, 0.975f, 1e-3f);
    EXPECT_NE(a->behaviour_flags & lz_arm_regrowing, 0u);
    // The 40th step nominally reaches 1; the extra one absorbs float rounding, and the exact
    // comparison then needs the value to be clamped.
    walk(2);
    EXPECT_EQ(a->large.regrow_scale, 1.0f);
    EXPECT_EQ(a->behaviour_flags & lz_arm_regrowing, 0u);
    g_draws.clear();
    walk();
    EXPECT_EQ(find_draw(10136), nullptr) << "the grown arm is the part's own model from now on";
    // The other stump grows its own arm.
    a->parts[5].part_model = 10137;
    a->behaviour_flags |= lz_arm_regrowing;
    // The first growth left the scale at 1, so it goes back to halfway to leave this arm something
    // to grow.
    a->large.regrow_scale = 0.5f;
    g_draws.clear();
    walk();
    ASSERT_NE(find_draw(10140), nullptr);
}

TEST_F(LargeZombieDraw, PartsByModelTranslucencyAndDeath) {
    g_word_timeout = 600;
    struct Case { const char* what; s8 kind; u32 model; u32 translucent; u32 dead; u32 frame; u32 drawn; const char* how; f32 alpha; };
    // The pulse is a triangle over the stage frame count: frame 30 gives 30/60 = 0.5, and frame
    // 100 is past the peak at 60 and gives 2 - 100/60, about 0.33. Death turns kind 25 opaque
    // despite its translucent flag, while kind 24 keeps its alpha.
    const Case cases[] = {
        { "pulse rising", 22, 10081, 1, 0, 30, 10081, "model_draw_alpha", 0.5f },
        { "pulse falling", 22, 10081, 1, 0, 100, 10081, "model_draw_alpha", 2.0f - 100.0f / 60.0f },
        { "pulse off", 22, 10081, 0, 0, 100, 10081, "model_draw", 1.0f },
        { "animated 10168", 25, 10168, 0, 0, 123, 10192, "model_draw", 1.0f },
        { "animated 10219", 23, 10219, 0, 0, 49, 10269, "model_draw", 1.0f },
        { "translucent part", 25, 10300, 1, 0, 0, 10300, "model_draw_alpha", 0.25f },
        { "dead: opaque", 25, 10300, 1, 1, 0, 10300, "model_draw", 1.0f },
        { "kind 24 dead, still translucent", 24, 10300, 1, 1, 0, 10300, "model_draw_alpha", 0.25f },
    };
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, 0, 0));
        a->parts[5].part_model = c.model;
        if (c.translucent) a->behaviour_flags |= lz_translucent;
        if (c.dead) a->flags |= lz_flag_dead;
        // Set in every case, so the rows that expect another alpha also prove that this field is
        // ignored there.
        a->large.alpha = 0.25f;
        g_stage_frame_count = c.frame;
        g_draws.clear();
        walk();
        const Draw* d = find_draw(c.drawn);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_EQ(d->name, c.how) << c.what;
        EXPECT_NEAR(d->alpha, c.alpha, 1e-5f) << c.what;
        // State 6 ends the zombie; left alive, it could draw the same model in the next case and
        // find_draw would return its draw first.
        a->state = 6;
        walk();
    }
    // SetUp does not reset this counter, so it must not leak into later tests.
    g_stage_frame_count = 0;
}

TEST_F(LargeZombieDraw, SecondLightPairAndBigHead) {
    g_word_timeout = 600;
    actor* a = spawn(Data(25, 0, 0), 0, 0, -60, lz_second_lights);
    a->parts[2].part_model = 10400;
    a->parts[5].part_model = 10401;
    g_point_lights_on = 1;
    g_draws.clear();
    walk();
    ASSERT_NE(find_draw(10401), nullptr);
    EXPECT_EQ(find_draw(10401)->name, "model_draw_alt_lights");
    // The zombie keeps its second-lights parameter, so the return to the plain draw shows that
    // both conditions are needed.
    g_point_lights_on = 0;
    g_draws.clear();
    walk();
    // Normal-size baselines, copied as values because the next clear drops the records.
    const f32 head = find_draw(10400)->y_scale, arm = find_draw(10401)->y_scale;
    EXPECT_EQ(find_draw(10401)->name, "model_draw");
    g_stage_mode_flags = 0x2;
    g_draws.clear();
    walk();
    EXPECT_NEAR(find_draw(10400)->y_scale, 2.0f * head, 1e-4f);
    EXPECT_NEAR(find_draw(10401)->y_scale, arm, 1e-4f);
    g_stage_mode_flags = 0;
}

TEST_F(LargeZombieDraw, HitPositionBySurface) {
    struct Case { u16 param; s8 kind; f32 lift; };
    // The lift is 1.4 times the class height: 5 gives 7.0 for kind 22 and 4 gives 5.6 for kind 25.
    // It is zero on either wall and points down from the ceiling.
    const Case cases[] = { { 0, 22, 7.0f }, { 0, 25, 5.6f }, { 0x40, 25, 0.0f }, { 0x80, 25, 0.0f }, { 0x100, 25, -5.6f } };
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, 0, 0), 0, 10, -60, c.param);
        large_zombie_update_hit_position(a);
        EXPECT_NEAR(a->hit_pos[1], 10.0f + c.lift, 1e-5f) << c.param;
        EXPECT_EQ(a->hit_pos[0], a->pos[0]);
        EXPECT_EQ(a->hit_pos[2], a->pos[2]);
    }
}

// Game mode 3 holds its zombies' clocks and draws them plain until its event flags let them
// move (area 13 always moves).
TEST_F(LargeZombieDraw, GameMode3HoldsTheClocksUntilItsFlagsAllow) {
    g_word_timeout = 600;
    g_game_mode = 3;
    struct Case { u8 f1, f2; u16 area; bool moves; };
    // Flag 0xF1 alone releases the zombies, and 0xF2 holds them again even with 0xF1 set.
    const Case cases[] = { { 0, 0, 0, false }, { 1, 0, 0, true }, { 1, 1, 0, false }, { 0, 0, 13, true } };
    for (const Case& c : cases) {
        g_event_flags[0xF1] = c.f1;
        g_event_flags[0xF2] = c.f2;
        g_area = c.area;
        actor* a = spawn(Data(25, 0, 0));
        // Read after the constructing walk inside spawn, so only the next walk counts.
        const s32 before = a->model.frame_counter;
        walk();
        EXPECT_EQ(a->model.frame_counter, before + (c.moves ? 1 : 0)) << s32(c.f1) << s32(c.f2) << c.area;
        EXPECT_EQ(a->model.draw_bone, c.moves ? large_zombie_draw_part_body : large_zombie_draw_part_plain);
    }
    // SetUp leaves the event flags alone, so they are cleared here. With the mode back at 0, only
    // the hold flag can stop the last zombie's clock.
    g_event_flags[0xF1] = g_event_flags[0xF2] = 0;
    g_game_mode = 0;
    g_area = 0;
    actor* held = spawn(Data(25, 0, 0));
    held->flags |= lz_flag_hold_frame;
    const s32 before = held->model.frame_counter;
    walk();
    EXPECT_EQ(held->model.frame_counter, before);
}

} // namespace
