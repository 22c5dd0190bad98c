// The large zombie from its placement to its end: what the constructor makes of the spawn
// data, the placements it refuses, the hits and their feedback, the knock-downs, the death and
// the corpse, and the enemy counts that fall exactly once on every way out.
#include "large_zombie_fixture.h"

namespace {

using namespace large_zombie_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using LargeZombieLife = LargeZombies;

TEST_F(LargeZombieLife, ConstructorSetsTheClassUpFromTheData) {
    struct Case { s8 kind, variant, state; u16 param; f32 height, radius; s32 motion; u32 flags400; u32 surface; };
    const Case cases[] = {
        { 22, 1, 7, 0, 5.0f, 10.0f, 979, 0, 0 },
        { 23, 2, 8, 0x40, 4.0f, 15.0f, 481, 0, 0x20 },      // wall A
        { 24, 0, 7, 0x100, 4.0f, 15.0f, 979, 0x400, 0x20 }, // ceiling
        { 25, 3, 0, 0x80, 4.0f, 10.0f, 979, 0, 0x20 },      // wall B
    };
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, c.variant, c.state), 0, 0, -60, c.param);
        ASSERT_FALSE(ended(a)) << s32(c.kind);
        EXPECT_EQ(a->task.update, large_zombie_update);
        EXPECT_EQ(a->model.model_type, c.kind);
        EXPECT_EQ(a->variant, c.variant);
        EXPECT_EQ(a->state, c.state);
        EXPECT_EQ(a->height, c.height) << s32(c.kind);
        EXPECT_EQ(a->radius, c.radius) << s32(c.kind);
        EXPECT_EQ(a->model.draw_bone, large_zombie_draw_part);
        EXPECT_EQ(a->model.root_hook, large_zombie_draw_hook);
        EXPECT_EQ(a->flags & 0x400, c.flags400) << s32(c.kind);
        EXPECT_EQ(a->behaviour_flags & (0x180000 | 0x20 | 0x1e0), 0x180000u | c.surface | c.param) << s32(c.kind);
        EXPECT_EQ(a->victim, -1);
        EXPECT_NE(a->focus_index, 255);
    }
    EXPECT_EQ(g_enemy_count, 4u);
    EXPECT_EQ(g_enemy_count_b, 4u);
}

TEST_F(LargeZombieLife, Kind22GetsItsArmsAndKind24CanStartInvisible) {
    for (u32 seed = 1; seed < 12; ++seed) {
        wqRandomize(seed);
        actor* a = spawn(Data(22, 1, 7));
        const u32 arm5 = a->parts[5].part_model, arm8 = a->parts[8].part_model;
        EXPECT_TRUE(arm5 == 10058 || (arm5 >= 10053 && arm5 <= 10055)) << arm5;
        EXPECT_TRUE(arm8 == 10051 || (arm8 >= 10046 && arm8 <= 10048)) << arm8;
    }
    actor* hidden = spawn(Data(24, 0, 34), 0, 0, -60, 0x8);
    EXPECT_NE(hidden->behaviour_flags & lz_translucent, 0u);
    EXPECT_EQ(hidden->large.alpha, 0.0f);
    EXPECT_EQ(hidden->large.regrow_scale, 0.0f);
    EXPECT_NE(hidden->flags & actor_no_shadow, 0u);
    actor* shown = spawn(Data(24, 0, 7));
    EXPECT_EQ(shown->behaviour_flags & lz_translucent, 0u);
    EXPECT_EQ(shown->large.alpha, 1.0f);
}

// A placement outside the class's tables makes nothing: no count, no word target, no focus.
TEST_F(LargeZombieLife, PlacementsOutsideTheTablesMakeNothing) {
    struct Case { s8 kind, variant, state; u32 size; const char* what; };
    const Case cases[] = {
        { 21, 0, 7, 20, "kind 21" },     { 26, 0, 7, 20, "kind 26" },     { 22, 4, 7, 20, "variant 4" },
        { 22, -1, 7, 20, "variant -1" }, { 22, 0, 36, 20, "state 36" },   { 22, 0, -1, 20, "state -1" },
        { 22, 0, 7, 2, "data ends before the state" },
    };
    g_player_targeted[0] = 1;   // another enemy's claim, which the refused one must leave alone
    for (const Case& c : cases) {
        Data d(c.kind, c.variant, c.state);
        d.size = c.size;
        actor* a = spawn(d);
        EXPECT_TRUE(ended(a)) << c.what;
        EXPECT_EQ(g_player_targeted[0], 1u) << c.what;
        EXPECT_EQ(g_enemy_count, 0u) << c.what;
        EXPECT_EQ(g_enemy_count_b, 0u) << c.what;
        for (actor* e : g_target_table) EXPECT_NE(e, a) << c.what;
        for (const auto& e : g_actor_focus_table) EXPECT_NE(e.who, a) << c.what;
    }
}

// A deflected shot (flags 0x100) gives the kind's cue and impact, and no splash.
TEST_F(LargeZombieLife, DeflectedShotsGiveTheKindsCueAndImpactOnly) {
    struct Case { s8 kind; s8 variant; u32 cue; u32 impact; };
    const Case cases[] = {
        { 22, 1, 0x1116a9, 3 }, { 23, 2, 0x1516a9, 3 }, { 24, 0, 0x1116a9, 81 }, { 25, 3, 0xf16a9, 3 },
    };
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, c.variant, 0));
        a->flags |= lz_flag_deflect;
        g_cues.clear();
        const u32 before = all_tasks();
        std::vector<u32> impacts_before;
        impact_kinds(impacts_before);
        shoot(a, 3);
        walk();
        // The impact plays its own sound first.
        ASSERT_FALSE(g_cues.empty());
        EXPECT_EQ(g_cues.back(), c.cue) << s32(c.kind);
        EXPECT_EQ(cue_count(c.cue), 1u) << s32(c.kind);
        std::vector<u32> impacts;
        impact_kinds(impacts);
        ASSERT_EQ(impacts.size(), impacts_before.size() + 1) << s32(c.kind);
        EXPECT_EQ(impacts.back(), c.impact) << s32(c.kind);
        EXPECT_EQ(all_tasks(), before + 1) << "no splash, kind " << s32(c.kind);
        EXPECT_EQ(a->hp, 1000) << "no damage";
    }
}

// Kind 23 takes every hit as a hit on part 1; others keep the part they were hit on.
TEST_F(LargeZombieLife, Kind23TakesEveryHitOnPart1) {
    struct Case { s8 kind, variant; s32 shot_part, counted_part; };
    const Case cases[] = { { 23, 2, 2, 1 }, { 23, 2, 12, 1 }, { 22, 1, 2, 2 }, { 25, 0, 12, 12 } };
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, c.variant, 0));
        shoot(a, c.shot_part);
        walk();
        EXPECT_EQ(a->large.hit_part, c.counted_part) << s32(c.kind) << " part " << c.shot_part;
        EXPECT_NE(a->flags & actor_hit_reaction, 0u) << s32(c.kind);
    }
    // Mini game 9 counts a hit on part 0 as one on part 1.
    g_stage = 16;
    g_area = 9;
    actor* mini = spawn(Data(25, 0, 0));
    shoot(mini, 0);
    walk();
    EXPECT_EQ(mini->large.hit_part, 1);
    g_stage = 1;
    g_area = 0;
    actor* plain = spawn(Data(25, 0, 0));
    shoot(plain, 0);
    walk();
    EXPECT_EQ(plain->large.hit_part, 0) << "part 0 is no hit elsewhere";
    EXPECT_EQ(plain->state, 0);
    // A mark of the other player, who did not shoot, is not a hit.
    actor* a = spawn(Data(23, 2, 0));
    a->flags |= actor_hit_this_frame | actor_hit_player1;
    walk();
    EXPECT_EQ(a->large.hit_part, 0);
    EXPECT_EQ(a->state, 0);
}

// The feedback by the shot's result: splashes sized by the result, the big head's own
// impact (which enrages the zombie and queues its head recovery), the deflection.
TEST_F(LargeZombieLife, ShotFeedbackByResult) {
    struct Case { const char* what; s8 kind; u32 result; s32 part; u32 head; u32 new_tasks; u32 impact; u32 cue; u32 enraged; };
    const Case cases[] = {
        { "damaged", 22, 1, 3, 0, 1, 0, 0, 0 },
        { "hurt", 22, 2, 3, 0, 1, 0, 0, 0 },
        { "severed", 25, 3, 5, 0, 1, 0, 0, 0 },
        { "nothing", 25, 0, 5, 0, 0, 0, 0, 0 },
        { "the big head (a splash of size 0 too)", 22, 1, 2, 10150, 2, 2, 0x1116a9, lz_enraged | lz_head_recover },
        { "another head", 22, 1, 2, 10151, 1, 0, 0, 0 },
        { "deflected", 24, 5, 3, 0, 1, 81, 0x1116a9, 0 },
    };
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, 0, 0));
        a->parts[2].part_model = c.head;
        a->large.hit_part = c.part;
        g_player_hit_result[0] = c.result;
        g_cues.clear();
        const u32 before = all_tasks();
        std::vector<u32> impacts_before, impacts;
        impact_kinds(impacts_before);
        large_zombie_shot_feedback(a, 0);
        impact_kinds(impacts);
        EXPECT_EQ(all_tasks() - before, c.new_tasks) << c.what;
        ASSERT_EQ(impacts.size() - impacts_before.size(), c.impact ? 1u : 0u) << c.what;
        if (c.impact) {
            EXPECT_EQ(impacts.back(), c.impact) << c.what;
            EXPECT_EQ(cue_count(c.cue), 1u) << c.what;
        }
        EXPECT_EQ(a->behaviour_flags & (lz_enraged | lz_head_recover), c.enraged) << c.what;
        a->state = 6;
        walk();
    }
    g_player_hit_result[0] = 0;
}

// After a stagger with the head recovery queued it plays the recovery, then walks again.
TEST_F(LargeZombieLife, TheHeadRecoveryFollowsTheReaction) {
    set_length(974, 10);
    set_length(324, 12);
    g_word_timeout = 600;
    actor* a = spawn(Data(22, 1, 7), 0, 0, -80);
    walk();
    shoot(a, 2);
    a->behaviour_flags |= lz_head_recover;
    walk();
    ASSERT_EQ(a->state, 1);
    u32 frames = 0;
    for (; frames < 100 && a->state == 1; ++frames) walk();
    ASSERT_EQ(a->state, 17);
    a->flags |= lz_flag_deflect;
    for (frames = 0; frames < 100 && a->state == 17; ++frames) walk();
    EXPECT_EQ(cue_count(0x1c17a9), 1u);
    EXPECT_EQ(a->state, 7);
    EXPECT_EQ(a->behaviour_flags & lz_head_recover, 0u);
    EXPECT_EQ(a->flags & lz_flag_deflect, 0u);
    EXPECT_EQ(a->flags & actor_hit_reaction, 0u);
}

// A hit interrupts: a stagger while it walks on the ground, else a knock-down; kind 24 is
// knocked off its surface. The attack and its claim on the player go.
TEST_F(LargeZombieLife, AHitChoosesStaggerKnockDownOrKnockOff) {
    struct Case { s8 kind, variant, state; u16 param; s16 want; };
    const Case cases[] = {
        { 22, 1, 7, 0, 1 }, { 25, 0, 7, 0x40, 2 }, { 25, 0, 8, 0, 2 }, { 22, 1, 0, 0, 2 }, { 24, 0, 7, 0, 33 },
    };
    for (const Case& c : cases) {
        g_word_timeout = 600;
        actor* a = spawn(Data(c.kind, c.variant, c.state), 0, 0, -60, c.param);
        a->flags |= actor_attacking;
        a->victim = 0;
        g_player_targeted[0] = 1;
        shoot(a, 3);
        walk();
        EXPECT_EQ(a->state, c.want) << s32(c.kind) << " in state " << s32(c.state);
        EXPECT_EQ(a->flags & actor_attacking, 0u);
        EXPECT_EQ(a->victim, -1);
        EXPECT_EQ(g_player_targeted[0], 0u);
    }
    // Suppressed reactions keep the state.
    actor* a = spawn(Data(25, 0, 8));
    a->flags |= lz_flag_no_reaction;
    shoot(a, 3);
    walk();
    EXPECT_EQ(a->state, 8);
}

// Hits that come while it still reacts knock it down again at once; the first two come with a
// knock-back leap, the third with none and with reactions suppressed.
TEST_F(LargeZombieLife, NoThirdKnockBackLeap) {
    set_length(977, 60);
    actor* a = spawn(Data(25, 0, 8));
    struct Expect { s16 step; s32 count; u32 suppressed; };
    const Expect expected[] = { { 1, 0, 0 }, { 1, 1, 0 }, { 2, 2, lz_flag_no_reaction } };
    for (const Expect& e : expected) {
        shoot(a, 3);
        walk();
        ASSERT_EQ(a->state, 2);
        EXPECT_EQ(a->step, e.step) << "count " << e.count;
        EXPECT_EQ(a->large.knockback_count, e.count);
        EXPECT_EQ(a->flags & lz_flag_no_reaction, e.suppressed) << "count " << e.count;
        EXPECT_NE(a->flags & lz_flag_deflect, 0u) << "shot-proof while down";
        walk(3);
    }
}

// A knocked-down zombie lands, waits and gets up; kind 22 stays shot-proof for 30 frames.
TEST_F(LargeZombieLife, AKnockDownEndsBackOnItsFeet) {
    set_length(975, 30);
    set_length(312, 10);
    g_word_timeout = 600;
    actor* a = spawn(Data(22, 1, 8), 0, 0, -80);
    walk();   // seen once: the knock-back leap starts from its place in view
    shoot(a, 3);
    walk();
    ASSERT_EQ(a->state, 2);
    u32 frames = 0;
    for (; frames < 400 && a->state == 2; ++frames) walk();
    EXPECT_EQ(a->state, 7) << "after " << frames << " frames";
    EXPECT_LT(a->pos[2], -80.0f) << "knocked away from the camera";
    EXPECT_NEAR(a->pos[1], 0.0f, 0.001f) << "on the floor";
    EXPECT_EQ(a->flags & actor_hit_reaction, 0u);
    EXPECT_NE(a->flags & lz_flag_deflect, 0u);
    EXPECT_EQ(a->no_damage_timer, 30);
    EXPECT_GE(cue_count(0x2716a9), 1u);
    walk(30);
    EXPECT_EQ(a->flags & lz_flag_deflect, 0u);
}

// A corpse of kind 24 blinks in place; the others sink. Both end after 120 frames.
TEST_F(LargeZombieLife, Kind24CorpseBlinksAndNeverSinks) {
    struct Case { s8 kind, variant; bool blinks; };
    const Case cases[] = { { 24, 0, true }, { 25, 3, false }, { 22, 1, false } };
    set_length(314, 3);
    set_length(315, 3);
    for (const Case& c : cases) {
        actor* a = spawn(Data(c.kind, c.variant, 3), 0, 2.0f, -60, 0, lz_flag_dead);
        walk(4);
        ASSERT_EQ(a->state, c.blinks ? 5 : 4) << s32(c.kind);
        const f32 y = a->pos[1];
        u32 hidden = 0, shown = 0;
        u32 frames = 0;
        for (; frames < 200 && !ended(a); ++frames) {
            walk();
            if (a->behaviour_flags & lz_translucent) ++hidden;
            else ++shown;
        }
        EXPECT_NEAR(frames, 120, 1) << s32(c.kind);
        if (c.blinks) {
            EXPECT_EQ(a->pos[1], y) << "never sinks";
            EXPECT_GE(hidden, 50u);
            EXPECT_GE(shown, 50u);
        } else {
            EXPECT_NEAR(a->pos[1], y - 0.04f * 120, 0.05f) << s32(c.kind);
            EXPECT_EQ(hidden, 0u);
        }
    }
}

// Whatever way a zombie ends, each count falls exactly once: a second zombie keeps one.
TEST_F(LargeZombieLife, EachCountFallsOnceOnEveryEndPath) {
    set_length(314, 3);
    set_length(315, 3);
    set_length(483, 3);
    set_length(976, 3);
    struct Case { const char* path; s8 kind, variant, state; u32 flags; f32 y; u32 floor; s32 bad_state; };
    const Case cases[] = {
        { "state 6", 22, 1, 6, 0, 0, 0, -1 },
        { "death, corpse", 22, 1, 3, lz_flag_dead, 0, 0, -1 },
        { "kind 24 corpse", 24, 0, 3, lz_flag_dead, 0, 0, -1 },
        { "kind 23 death", 23, 2, 3, lz_flag_dead, 0, 0, -1 },
        { "fall onto the deadly floor", 25, 0, 11, 0, 20.0f, 90, -1 },
        { "fall of kind 22 onto the deadly floor", 22, 1, 11, 0, 20.0f, 90, -1 },
        { "damaged state word", 25, 0, 7, 0, 0, 0, 40 },
    };
    for (const Case& c : cases) {
        g_world.floor_attribute = 0;
        g_enemy_count = g_enemy_count_b = 0;
        actor* other = spawn(Data(25, 0, 0), 50, 0, -60);
        actor* a = spawn(Data(c.kind, c.variant, c.state), 0, c.y, -60, 0, c.flags);
        g_world.floor_attribute = c.floor;
        if (c.bad_state >= 0) a->state = s16(c.bad_state);
        ASSERT_EQ(g_enemy_count, 2u) << c.path;
        for (u32 f = 0; f < 400 && !ended(a); ++f) walk();
        EXPECT_TRUE(ended(a)) << c.path;
        EXPECT_EQ(g_enemy_count, 1u) << c.path;
        EXPECT_EQ(g_enemy_count_b, 1u) << c.path;
        for (const auto& e : g_actor_focus_table) EXPECT_NE(e.who, a) << c.path;
        for (actor* e : g_target_table) EXPECT_NE(e, a) << c.path;
        EXPECT_FALSE(ended(other));
        other->state = 6;
        walk();
    }
}

// A dead zombie that is hit again starts its death once; later hits change nothing.
TEST_F(LargeZombieLife, TheDeathReactionStartsOnce) {
    actor* a = spawn(Data(25, 0, 8));
    a->flags |= lz_flag_dead;
    shoot(a, 2);
    walk();
    EXPECT_EQ(a->state, 2);
    EXPECT_NE(a->behaviour_flags & lz_death_started, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u) << "marked dead";
    EXPECT_EQ(g_enemy_count, 1u);
    walk(2);
    ASSERT_EQ(a->step, 1) << "flying";
    const s32 flown = a->timer;
    shoot(a, 3);
    walk();
    EXPECT_EQ(a->state, 2);
    EXPECT_EQ(a->step, 1);
    EXPECT_EQ(a->timer, flown + 1) << "the flight goes on, not started again";
    EXPECT_EQ(a->large.knockback_count, 0);
}

// The last enemy of a wave that asks for it (flags 0x800000) stays in the camera's focus
// while it dies and leaves it at its end.
TEST_F(LargeZombieLife, TheLastEnemyKeepsTheFocusUntilItsEnd) {
    set_length(315, 3);
    actor* a = spawn(Data(22, 1, 3), 0, 0, -60, 0, lz_flag_dead | 0x800000);
    walk();
    EXPECT_EQ(g_enemy_count_b, 0u);
    bool focused = false;
    for (const auto& e : g_actor_focus_table) focused = focused || e.who == a;
    EXPECT_TRUE(focused);
    // Another enemy arrives while it dies: its entry must still go with it, or the table
    // would keep pointing at an ended actor.
    actor* other = spawn(Data(25, 0, 0), 40, 0, -60);
    for (u32 f = 0; f < 300 && !ended(a); ++f) walk();
    ASSERT_TRUE(ended(a));
    for (const auto& e : g_actor_focus_table) EXPECT_NE(e.who, a);
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_FALSE(ended(other));
}

} // namespace
