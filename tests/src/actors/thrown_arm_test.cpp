// The thrown arm: the throw leaves a stump and hands the claim to the arm, an arm that is not
// there is not thrown, the flight strikes on arrival unless the arm is shot first, a shot
// while it clings only sends it away, and a trail copy that outlives its arm never reaches it.
#include <algorithm>
#include <cmath>

#include "actor_registry.h"
#include "large_zombie_attack_fixture.h"
#include "stage_services.h"

namespace {

using namespace large_zombie_attack_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class ThrownArm : public LargeZombieRig {
protected:
    // The actor in the word-target table that is not `except`.
    static actor* other_target(const actor* except) {
        for (actor* e : g_target_table)
            if (e && e != except) return e;
        return nullptr;
    }
    static u32 root_tasks() {
        u32 n = 0;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next) n += t->alive ? 1 : 0;
        return n;
    }
    // A thrower whose arm of `part` lies 30 in front of the camera, its victim player 0.
    actor* thrower(s16 kind, s32 part) {
        actor* z = make(kind, kind == 22 ? 1 : 0, 35);
        z->victim = 0;
        g_player_targeted[0] = 1;
        z->large.thrown_part = part;
        z->parts[part].part_view_pos[0] = 1.0f;
        z->parts[part].part_view_pos[2] = -30.0f;
        return z;
    }
};

TEST_F(ThrownArm, TheThrowLeavesAStumpAndHandsTheClaimToTheArm) {
    set_length(8, 70);
    actor* z = make(22, 1, 31);
    z->victim = 0;
    g_player_targeted[0] = 1;
    z->parts[8].part_view_pos[2] = -30.0f;
    walk();
    EXPECT_EQ(z->large.thrown_part, 8) << "kind 22 throws the arm of part 8 while it has it";
    EXPECT_EQ(z->model.motion_id, 8);
    while (z->model.motion_frame < 48) walk();
    EXPECT_EQ(other_target(z), nullptr) << "not before the throw frame";
    walk();
    actor* arm = other_target(z);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->base_motion, 10028u) << "the plain arm's thrown model";
    EXPECT_EQ(z->parts[8].part_model, 10045u);
    EXPECT_EQ(z->parts[8].part_size, 0.0f);
    EXPECT_EQ(z->lost_parts, 0x4);
    EXPECT_EQ(arm->victim, 0);
    EXPECT_EQ(z->victim, -1);
    EXPECT_EQ(g_player_targeted[0], 1u) << "the arm holds the claim now";
    EXPECT_EQ(arm->large.pitch_offset, 0x600);
    EXPECT_NEAR(arm->pos[2], -30.0f, 1e-4f);
    for (s32 f = 0; f < 40 && z->state == 31; ++f) walk();
    EXPECT_EQ(z->state, 7) << "back to the walk";
    EXPECT_EQ(cue_count(0x2916a9), 1u);
}

TEST_F(ThrownArm, AnArmThatIsNotThereIsNotThrown) {
    struct Case { s16 kind; s32 part; u32 model; };
    const Case cases[] = { { 22, 5, 10052 }, { 22, 8, 0 }, { 24, 8, 10133 }, { 23, 5, 10058 }, { 22, 3, 10058 } };
    for (const Case& c : cases) {
        actor* z = thrower(c.kind, c.part);
        z->parts[c.part].part_model = c.model;
        const u32 before = root_tasks();
        thrown_arm_spawn(z);
        EXPECT_EQ(root_tasks(), before) << c.kind << " part " << c.part << " model " << c.model;
        EXPECT_EQ(z->parts[c.part].part_model, c.model);
        EXPECT_EQ(z->lost_parts, 0);
        EXPECT_EQ(z->victim, 0);
    }
}

TEST_F(ThrownArm, ItStrikesOnArrivalUnlessShotFirstAndAShotWhileClingingOnlySendsItAway) {
    struct Case { const char* what; s32 shot_at; s16 lives; u16 prop_shots; };
    const Case cases[] = {
        { "never shot", -1, 2, 0 },
        { "shot in flight", 40, 3, 1 },
        { "shot while clinging", 160, 2, 1 },
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        g_players[0].lives = 3;
        g_players[0].prop_shots = 0;
        g_invulnerable_timer[0] = 0;
        actor* z = thrower(22, 5);
        thrown_arm_spawn(z);
        actor* arm = other_target(z);
        ASSERT_NE(arm, nullptr) << c.what;
        const actor_ref ref = actor_ref_to(arm);
        walk();
        // In flight it lists itself for the camera; the rebuild frames it.
        actor_focus_rebuild();
        const auto framed = [&] {
            return std::any_of(std::begin(g_actor_focus_table), std::end(g_actor_focus_table),
                               [&](const actor_focus_entry& e) { return e.used && e.who == arm; });
        };
        EXPECT_TRUE(framed()) << c.what;
        // 26 units at 1.2 x 0.15 a frame.
        const s32 flight = s32(std::ceil(arm->large.countdown));
        ASSERT_GT(flight, 100) << c.what;
        ASSERT_LT(c.shot_at, flight + 30) << c.what << ": while it clings";
        s32 f = 1;
        for (; f < 400 && alive(ref); ++f) {
            if (f == c.shot_at) arm->flags |= actor_hit_this_frame;
            walk();
            if (f == c.shot_at) EXPECT_EQ(arm->state, 1) << c.what;
        }
        EXPECT_FALSE(alive(ref)) << c.what << ": it ends";
        EXPECT_FALSE(framed()) << c.what << ": the camera must not aim at a freed arm";
        EXPECT_EQ(g_players[0].lives, c.lives) << c.what;
        EXPECT_EQ(g_players[0].prop_shots, c.prop_shots) << c.what;
        EXPECT_EQ(g_player_targeted[0], 0u) << c.what << ": the claim went back";
        if (c.shot_at < 0) EXPECT_EQ(g_players[0].hit_kind, 6);
    }
}

TEST_F(ThrownArm, ATrailCopyOutlivingItsArmNeverReachesIt) {
    actor* z = thrower(24, 8);
    thrown_arm_spawn(z);
    actor* arm = other_target(z);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->base_motion, 10121u);
    walk(5);
    ASSERT_EQ(arm->large.trail_copies, 1) << "a copy every fifth frame";
    const u32 with_copy = root_tasks();
    // End the arm (a damaged state ends it) and free its block while its copy lives on.
    arm->state = 7;
    walk();
    task_free_ended();
    EXPECT_EQ(root_tasks(), with_copy - 1);
    // A new actor may take the arm's block: the copy must not count it down as its arm.
    task_header* t = task_create(test_update, sizeof(actor));
    task_clear_work(t);
    actor* other = actor_of(t);
    other->state = 35;
    other->large.trail_copies = 5;
    other->flags = actor_alive | lz_flag_hold_frame;
    walk(20);
    EXPECT_EQ(other->large.trail_copies, 5);
    EXPECT_EQ(root_tasks(), with_copy - 1) << "the copy ended when its life ran out";
}

TEST_F(ThrownArm, Kind24CopiesEndWhenTheirArmClings) {
    actor* z = thrower(24, 5);
    z->parts[5].part_view_pos[2] = -6.0f;   // a short flight
    thrown_arm_spawn(z);
    actor* arm = other_target(z);
    ASSERT_NE(arm, nullptr);
    s32 most = 0;
    for (s32 f = 0; f < 60 && !(arm->flags & lz_flag_hold_frame); ++f) {
        walk();
        most = std::max(most, arm->large.trail_copies);
    }
    ASSERT_NE(arm->flags & lz_flag_hold_frame, 0u);
    EXPECT_EQ(most, 2) << "copies at the fifth and tenth frame of an 11-frame flight";
    walk();
    EXPECT_EQ(arm->large.trail_copies, 0) << "each copy gave its count back";
}

} // namespace
