// Hit effects: splashes and pools by the Violence setting and the scene, the splash's size by
// depth, impacts by kind (models, scale, sound, facing, the kind-90 trio, the unknown kind),
// bursts, the pool's phases and the wake pair's entries, fading and end.
#include "stage_fixture.h"

#include "actor_registry.h"
#include "hit_effects.h"
#include "stage_view_camera.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using HitEffects = Stage;

std::vector<impact_effect*> impacts() {
    std::vector<impact_effect*> out;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == impact_run) out.push_back(reinterpret_cast<impact_effect*>(t));
    return out;
}

TEST_F(HitEffects, SplashesNeedViolenceBelowTwoAndShrinkNearTheCamera) {
    struct Case {
        u8 violence;
        f32 depth;      // the part's view z; its radius is 1
        f32 factor;     // 0: the plain splash
        f32 scale;      // of the first frame; 0: no splash
    };
    const Case cases[] = {
        { 0, -30.0f, 0.0f, 0.15f },                    // farther than 20: full size
        { 1, -1.0f, 0.0f, 0.25f * 0.15f },             // d = 0: at the camera
        { 0, -11.0f, 0.0f, (0.25f + 10.0f / 26.6666f) * 0.15f },
        { 0, -30.0f, 2.0f, 0.3f },
        { 2, -30.0f, 0.0f, 0.0f },
        { 4, -30.0f, 0.0f, 0.0f },
    };
    for (const Case& c : cases) {
        task_free_all();
        g_draws.clear();
        g_user_data[user_data_violence] = c.violence;
        actor* a = make_actor(0, 1);
        actor_part& head = a->parts[2];
        head.part_view_pos[0] = 3.0f, head.part_view_pos[1] = 4.0f, head.part_view_pos[2] = c.depth;
        head.part_size = 1.0f;
        if (c.factor != 0.0f) effect_spawn_bone_splash_scaled(a, 2, c.factor);
        else effect_spawn_bone_splash(a, 2);
        for (u32 f = 0; f < 30; ++f) frame();
        if (c.scale == 0.0f) {
            EXPECT_TRUE(g_draws.empty()) << int(c.violence);
            continue;
        }
        ASSERT_EQ(g_draws.size(), 25u) << "models 64 to 88, then the splash ends";
        for (u32 f = 0; f < 25; ++f) EXPECT_EQ(g_draws[f].model, 64 + f);
        const draw& d = g_draws[0];
        EXPECT_NEAR(d.matrix[0], c.scale, 1e-5f) << c.depth;
        EXPECT_FLOAT_EQ(d.matrix[12], 3.0f);
        EXPECT_FLOAT_EQ(d.matrix[13], 4.0f);
        EXPECT_FLOAT_EQ(d.matrix[14], c.depth + 1.0f);
        EXPECT_EQ(tasks_with(nullptr), 0u);
    }
    // Bad part ids make nothing.
    actor* a = make_actor(0, 1);
    g_user_data[user_data_violence] = 0;
    effect_spawn_bone_splash(a, -1);
    effect_spawn_bone_splash(a, s32(actor_bone_count));
    effect_spawn_bone_splash(nullptr, 2);
    EXPECT_EQ(tasks_with(nullptr), 0u);
}

TEST_F(HitEffects, ASplashEndsWithItsActor) {
    actor* a = make_actor(0, 1);
    a->parts[2].part_view_pos[2] = -30.0f;
    effect_spawn_bone_splash(a, 2);
    frame();
    ASSERT_EQ(g_draws.size(), 1u);
    a->task.update = [](task_header*) { task_end_current(); };
    frame();   // the actor ends before the splash runs; it is freed after the walk
    frame();
    EXPECT_EQ(g_draws.size(), 1u) << "no frame drawn for an actor that is gone";
    EXPECT_EQ(tasks_with(nullptr), 0u);
}

// The actor a splash or a wake follows ends after they ran in its frame and is freed after
// the walk: in the next frame they end without reading its freed block.
TEST_F(HitEffects, SplashAndWakeEndWhenTheirActorWasFreedAfterTheyRan) {
    target_slots_clear();
    for (const bool wake : { false, true }) {
        actor* a = make_actor(0, 1);
        a->parts[2].part_view_pos[2] = -30.0f;
        if (wake) effect_spawn_wake_pair(a, 0.5f, 0);
        else effect_spawn_bone_splash(a, 2);
        ASSERT_EQ(task_adopt(&a->task, task_get_root()), 1u);   // walked after them
        a->task.update = [](task_header*) { task_end_current(); };
        frame();
        frame();
        EXPECT_EQ(tasks_with(nullptr), 0u) << wake;
        for (actor* e : g_target_table) EXPECT_EQ(e, nullptr) << wake;
    }
}

TEST_F(HitEffects, ImpactsPlayTheirKindsModelsAtTheirScaleWithTheirSound) {
    struct Case {
        u32 kind;
        f32 depth;     // view z of the position (the camera stands at the origin)
        u32 first, last;
        f32 scale;
        u32 cue;       // 0: none
    };
    const Case cases[] = {
        { 2, -50.0f, 3590, 3604, 1.0f, 0xE16A9 },
        { 52, -50.0f, 3590, 3604, 1.0f, 0xE16A9 },
        { 5, -50.0f, 2351, 2362, 4.0f, 0x1416A9 },
        { 2, -6.0f, 3590, 3604, 0.4002f, 0xE16A9 },     // nearer than 15: -z x 0.0667
        { 2, -1.0f, 3590, 3604, 0.25f, 0xE16A9 },       // but never below 0.25
        { 83, -7.0f, 299, 323, 0.2f, 0xB16A9 },         // in proportion inside 35
        { 83, 5.0f, 299, 323, 0.001f / 35.0f, 0xB16A9 },
        { 99, -1.0f, 2385, 2406, 5.0f, 0 },             // never changes with depth
        { 70, -50.0f, 154, 168, 0.7f, 0 },
        { 7, -50.0f, 2363, 2363, 0.1f, 0 },             // unknown: one small model, silent
        { 300, -2.0f, 2363, 2363, 0.25f, 0 },           // the kind is its low byte: 44, unknown
    };
    for (const Case& c : cases) {
        task_free_all();
        g_cues.clear();
        g_draws.clear();
        effect_place place{};
        place.position[2] = c.depth;
        effect_spawn_impact_at(place, c.kind, 0, 0);
        ASSERT_EQ(impacts().size(), 1u) << c.kind;
        const impact_effect& e = *impacts()[0];
        EXPECT_NEAR(e.scale[0], c.scale, 1e-5f) << c.kind << " at " << c.depth;
        EXPECT_EQ(e.scale[1], e.scale[0]);
        EXPECT_EQ(g_cues, c.cue ? std::vector<u32>{ c.cue } : std::vector<u32>{}) << c.kind;
        for (u32 f = 0; f < 120; ++f) frame();
        ASSERT_EQ(g_draws.size(), c.last - c.first + 1) << c.kind;
        EXPECT_EQ(g_draws.front().model, c.first);
        EXPECT_EQ(g_draws.back().model, c.last);
        EXPECT_TRUE(impacts().empty()) << "ended after its last model";
    }
}

TEST_F(HitEffects, AnExplicitScaleAndTheFacingRulesAreKept) {
    g_camera_slots[0].pose.eye[0] = 10.0f;   // the camera stands east of the impact
    effect_impact_request r{};
    r.position[2] = -2.0f;
    r.angle_x = 1234;
    r.angle_y = 999;
    r.scale[0] = 3.0f, r.scale[1] = 2.0f, r.scale[2] = 1.0f;
    r.kind = 2;
    effect_spawn_impact(&r);
    const impact_effect& kept = *impacts()[0];
    EXPECT_EQ(kept.scale[0], 3.0f) << "no depth rule, no base scale";
    EXPECT_EQ(kept.scale[2], 1.0f);
    EXPECT_EQ(kept.angle_x, 1234);
    EXPECT_EQ(kept.angle_y, 999);
    // Facing 2 turns in yaw only; others face the camera fully, written back into the request.
    r.position[1] = -10.0f;
    r.facing = 2;
    effect_spawn_impact(&r);
    EXPECT_EQ(r.angle_x, 0u);
    EXPECT_NE(r.angle_y, 999u);
    const u32 yaw = r.angle_y;
    r.facing = 1;
    effect_spawn_impact(&r);
    EXPECT_NE(r.angle_x, 0u) << "the camera is above: the impact tilts up to it";
    EXPECT_EQ(r.angle_y, yaw);
    EXPECT_EQ(impacts()[2]->angle_x, s32(r.angle_x));
}

TEST_F(HitEffects, KindNinetyMakesItsTrioAndBurstsSizeThemselves) {
    effect_impact_request r{};
    r.position[2] = -50.0f;
    r.scale[0] = impact_scale_auto;
    r.kind = 90;
    effect_spawn_impact(&r);
    EXPECT_EQ(r.kind, 93u) << "the request is left holding the last kind made";
    std::vector<u32> kinds;
    for (const impact_effect* e : impacts()) kinds.push_back(e->kind);
    EXPECT_EQ(kinds, (std::vector<u32>{ 90, 92, 93 }));
    EXPECT_EQ(impacts()[0]->angle_z, 49152);
    EXPECT_TRUE(g_cues.empty());
    // Bursts: kind 90 makes 91, 92 and 93 and nothing of its own; nearer than 30 they shrink.
    task_free_all();
    effect_place place{};
    place.position[2] = -15.0f;
    effect_spawn_burst(place, 90, 0);
    kinds.clear();
    std::vector<f32> scales;
    for (const impact_effect* e : impacts()) kinds.push_back(e->kind), scales.push_back(e->scale[0]);
    EXPECT_EQ(kinds, (std::vector<u32>{ 91, 92, 93 }));
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_NEAR(scales[0], 15.0f * 0.0333333f * 4.0f, 1e-5f);
    EXPECT_NEAR(scales[1], 15.0f * 0.0333333f * 2.0f, 1e-5f);
    task_free_all();
    effect_spawn_burst(place, 2, 0);
    EXPECT_TRUE(impacts().empty()) << "bursts are kinds 90 to 93 only";
}

TEST_F(HitEffects, PoolsSpreadHoldAndFadeInStagePlayWithFullViolence) {
    struct Case {
        u32 scene;
        u8 violence;
        bool made;
    };
    const Case cases[] = { { scene_stage_play, 0, true }, { scene_stage_play, 1, false }, { scene_demo_play, 0, false } };
    for (const Case& c : cases) {
        task_free_all();
        g_scene = c.scene;
        g_user_data[user_data_violence] = c.violence;
        effect_place place{};
        effect_spawn_pool_at(place, 1.0f);
        EXPECT_EQ(tasks_with(nullptr), c.made ? 1u : 0u) << c.scene << "/" << int(c.violence);
    }
    task_free_all();
    g_scene = scene_stage_play;
    g_user_data[user_data_violence] = 0;
    effect_place place{};
    place.position[0] = 2.0f, place.position[1] = 1.0f, place.position[2] = -9.0f;
    effect_spawn_pool_at(place, 0.5f);
    for (u32 f = 0; f < 200; ++f) frame();
    const std::vector<draw> discs = draws_of(6925);
    ASSERT_EQ(discs.size(), 120u + 30u + 39u);
    EXPECT_EQ(tasks_with(nullptr), 0u);
    EXPECT_LT(discs[0].matrix[0], 0.05f) << "spreading from nothing";
    EXPECT_FLOAT_EQ(discs[119].matrix[0], 2.0f) << "to 4 x the scale";
    EXPECT_FLOAT_EQ(discs[149].matrix[0], 2.0f);
    EXPECT_FLOAT_EQ(discs[119].matrix[13], 1.05f) << "just above the place";
    EXPECT_EQ(discs[149].call, "model_draw");
    EXPECT_EQ(discs[150].call, "model_draw_alpha");
    EXPECT_NEAR(discs[150].alpha, 0.975f, 1e-5f);
    EXPECT_NEAR(discs.back().alpha, 0.025f, 1e-4f);
    for (const draw& d : discs) EXPECT_EQ(d.layer, 12u);
    EXPECT_EQ(g_render.model_layer, 8u);
    // Four drops while spreading, one after.
    EXPECT_EQ(g_draws.size(), 120u * 5 + 30u * 2 + 39u * 2);
}

TEST_F(HitEffects, APoolUnderAnActorLiesOnTheGroundWhenTheActorFollowsIt) {
    g_ground_height = -4.0f;
    for (u32 follows : { 0u, 1u }) {
        task_free_all();
        g_draws.clear();
        actor* a = make_actor(0, 1);
        a->pos[1] = 3.0f;
        a->ground_pos[0] = 6.0f, a->ground_pos[2] = -12.0f;
        a->draw_flags = follows ? 0x4 : 0x0;
        effect_spawn_pool_under_actor(a);
        frame();
        const std::vector<draw> discs = draws_of(6925);
        ASSERT_EQ(discs.size(), 1u);
        EXPECT_FLOAT_EQ(discs[0].matrix[12], 6.0f);
        EXPECT_FLOAT_EQ(discs[0].matrix[13], follows ? -3.95f : 3.05f);
        EXPECT_FLOAT_EQ(discs[0].matrix[14], -12.0f);
    }
}

TEST_F(HitEffects, AWakePairHoldsTwoEntriesFadesWithItsSourceAndEndsWithIt) {
    target_slots_clear();
    actor* s = make_actor(0, 1);
    effect_spawn_wake_pair(s, 0.5f, 0);
    u32 held = 0;
    for (actor* e : g_target_table) held += e != nullptr;
    EXPECT_EQ(held, 2u);
    // Moving: the attached wake fades in by 0.05 a frame; the mirrored one (not crossed) fades.
    for (u32 f = 0; f < 4; ++f) {
        s->pos[2] -= 0.5f;
        frame();
    }
    std::vector<f32> alphas;
    for (const draw& d : g_draws) alphas.push_back(d.alpha);
    // The mirrored wake draws while its alpha lasts: 0.035, 0.02, 0.005, then 0.
    ASSERT_EQ(alphas.size(), 7u);
    EXPECT_NEAR(alphas[0], 0.10f, 1e-5f);
    EXPECT_NEAR(alphas[1], 0.035f, 1e-5f);
    EXPECT_NEAR(alphas[5], 0.005f, 1e-5f);
    EXPECT_NEAR(alphas[6], 0.25f, 1e-5f);
    EXPECT_GE(g_draws[0].model, 7600u);
    EXPECT_LT(g_draws[0].model, 7650u);
    // Standing still: it fades by 0.015 a frame and stretches.
    g_draws.clear();
    frame();
    ASSERT_EQ(g_draws.size(), 1u);
    EXPECT_NEAR(g_draws[0].alpha, 0.235f, 1e-5f);
    EXPECT_NEAR(g_draws[0].matrix[0] * g_draws[0].matrix[0] + g_draws[0].matrix[2] * g_draws[0].matrix[2], 1.01f * 1.01f, 1e-4f);
    // The source's end ends both wakes and frees their entries.
    s->flags &= ~actor_alive;
    frame();
    EXPECT_EQ(tasks_with(nullptr), 0u);
    for (actor* e : g_target_table) EXPECT_EQ(e, nullptr);
}

TEST_F(HitEffects, AWakeRunsWithoutAnEntryWhenTheTableIsFull) {
    static actor filler{};
    for (actor*& e : g_target_table) e = &filler;
    actor* s = make_actor(0, 1);
    effect_spawn_wake_pair(s, 0.0f, 0);
    EXPECT_EQ(tasks_with(nullptr), 2u);
    s->pos[0] += 1.0f;
    frame();
    EXPECT_FALSE(g_draws.empty());
    s->flags &= ~actor_alive;
    frame();
    EXPECT_EQ(tasks_with(nullptr), 0u);
    for (actor* e : g_target_table) EXPECT_EQ(e, &filler) << "nobody else's entry is touched";
    target_slots_clear();
}

} // namespace
