// Scripted entries through the air: the ballistic jump (its landing, a zombie finished in the
// air, data that gives no fall), the drop of a hanging body, the climb out of the ground and
// the jump on a trigger.
#include "zombie_entry_fixture.h"
#include <algorithm>

namespace {

using namespace zombie_entry_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class ZombieEntryJumps : public ZombieEntry {
protected:
    void SetUp() override {
        ZombieEntry::SetUp();
        for (s32 m : { 999, 964, 1072, 1073, 1074, 187, 180, 297, 970 }) set_length(m, 60);
    }
    // Runs a jump until it has landed (step 4); the motion's frame counts up as the model's.
    u32 fly(actor* a, u32 n) {
        u32 f = 0;
        for (; f < n && a->state == 26 && a->step < 4; ++f) {
            frame(a);
            ++a->model.motion_frame;
        }
        return f;
    }
};

constexpr u32 cue_landing = 0x2a16a9;
constexpr u32 cue_heavy_landing = 0x1c16a9;

TEST_F(ZombieEntryJumps, JumpLandsNearItsTargetAndWalksOn) {
    for (const s32 variant : { 0, 5 }) {
        g_cues.clear();
        g_screen_shake = 0;
        actor* a = enter(Params(0, s8(variant), 26).word(4, 2).real(8, 6.0f).real(12, 0.0f).real(16, -63.0f)
                             .real(20, 0.05f), 0.0f, 10.0f, -60.0f);
        frame(a);
        frame(a);
        EXPECT_EQ(a->step, 1) << "the delay";
        fly(a, 200);
        ASSERT_EQ(a->step, 4);
        EXPECT_NEAR(a->pos[0], 6.0f, 1.5f);
        EXPECT_NEAR(a->pos[1], 0.0f, 1.5f);
        EXPECT_NEAR(a->pos[2], -63.0f, 1.5f);
        EXPECT_EQ(a->vel[0], 0.0f) << "stopped on landing";
        if (variant == 5) {
            EXPECT_EQ(std::count(g_cues.begin(), g_cues.end(), cue_heavy_landing), 1);
            EXPECT_EQ(g_screen_shake, 32);
        } else {
            EXPECT_EQ(std::count(g_cues.begin(), g_cues.end(), cue_landing), 1);
        }
        EXPECT_NE(a->behaviour_flags & zb_keep_step, 0u) << "a finish does not stop the landing";
        a->model.motion_frame = 59;
        frame(a);
        EXPECT_EQ(a->state, 1);
        EXPECT_EQ(a->behaviour_flags & zb_keep_step, 0u);
        EXPECT_EQ(a->flags & zombie_flag_no_stagger, 0u);
        zombie_remove(a);
    }
}

TEST_F(ZombieEntryJumps, ZombieFinishedInTheAirDiesOnLanding) {
    actor* a = enter(Params(0, 0, 26).real(8, 0.0f).real(12, 0.0f).real(16, -70.0f).real(20, 0.05f), 0.0f, 12.0f);
    for (u32 f = 0; f < 4; ++f) frame(a);
    ASSERT_EQ(a->step, 3);
    // The finishing hit keeps the step (the jump goes on): only hp and the dying bit change.
    a->hp = 0;
    a->behaviour_flags |= zb_dying;
    frame(a);
    EXPECT_EQ(a->state, 26);
    EXPECT_EQ(a->model.motion_id, 1072);
    fly(a, 200);
    ASSERT_EQ(a->step, 4);
    frame(a);
    EXPECT_EQ(a->state, 6);
    EXPECT_EQ(a->step, 0);
    EXPECT_NE(a->behaviour_flags & zb_dying, 0u);
    EXPECT_EQ(a->behaviour_flags & zb_keep_step, 0u);
}

// No fall onto the target: the zombie lands where it stands, at once, and nothing turns into
// NaN.
TEST_F(ZombieEntryJumps, JumpWithoutAFallLandsAtOnce) {
    const f32 nan = std::nanf("");
    struct Case { const char* name; f32 target_y, gravity; };
    const Case cases[] = {
        { "no gravity", -5.0f, 0.0f },
        { "negative gravity", -5.0f, -0.05f },
        { "target above", 8.0f, 0.05f },
        { "target at the same height", 2.0f, 0.05f },
        { "gravity not a number", -5.0f, nan },
    };
    for (const Case& c : cases) {
        actor* a = enter(Params(0, 0, 26).real(8, 3.0f).real(12, c.target_y).real(16, -70.0f).real(20, c.gravity),
                         1.0f, 2.0f, -60.0f);
        const u32 flown = fly(a, 50);
        EXPECT_EQ(a->step, 4) << c.name;
        EXPECT_LE(flown, 4u) << c.name;
        EXPECT_TRUE(finite(a)) << c.name;
        EXPECT_EQ(a->pos[0], 1.0f) << c.name;
        EXPECT_EQ(a->pos[1], 2.0f) << c.name;
        a->model.motion_frame = 59;
        frame(a);
        EXPECT_EQ(a->state, 1) << c.name;
        zombie_remove(a);
    }
}

TEST_F(ZombieEntryJumps, DropBouncesOnceWithItsLandingAndBecomesACorpse) {
    actor* a = enter(Params(0, 0, 12), 0.0f, 6.0f);
    a->flags |= zombie_flag_motion_frozen;
    a->behaviour_flags |= zb_effects_done;
    frame(a);
    EXPECT_EQ(a->flags & zombie_flag_motion_frozen, 0u);
    a->model.motion_frame = 59;
    frame(a);
    EXPECT_EQ(a->step, 1) << "waits for frame 60";
    a->model.motion_frame = 60;
    frame(a);
    EXPECT_EQ(a->step, 2);
    EXPECT_EQ(a->behaviour_flags & zb_effects_done, 0u);
    // The landing motion starts on the first touch only; the bounces after it let it run.
    u32 landings = 0;
    for (u32 f = 0; f < 300 && a->state == 12; ++f) {
        if (a->model.motion_id == 1073) a->model.motion_frame = 50;
        frame(a);
        landings += a->model.motion_id == 1073 && a->model.motion_frame < 50;
        EXPECT_GE(a->pos[1], 0.0f);
    }
    EXPECT_EQ(landings, 1u);
    EXPECT_EQ(a->state, 7);
    EXPECT_EQ(a->vel[1], 0.0f);
}

TEST_F(ZombieEntryJumps, ClimbOutShowsTheZombieAfterItsDelayWithItsImpacts) {
    g_current_actor = nullptr;
    actor* a = enter(Params(0, 0, 27, 1).word(4, 3).word(8, 180), 2.0f, 0.0f, -40.0f);
    frame(a);
    EXPECT_EQ(a->model.motion_id, 187);
    EXPECT_EQ(a->flags & 0x90000, 0x90000u) << "hidden";
    EXPECT_EQ(a->behaviour_flags & zb_scripted_move, zb_scripted_move) << "a finish flings it";
    EXPECT_EQ(a->leap_end[0], 2.0f);
    frame(a);
    frame(a);
    EXPECT_EQ(a->step, 1);
    frame(a);
    EXPECT_EQ(a->model.motion_id, 180);
    EXPECT_EQ(a->flags & 0x90100, 0u) << "shown";
    const u32 before = tasks_of(impact_run);
    for (s32 f = 0; f < 60; ++f) {
        a->model.motion_frame = f;
        frame(a);
    }
    EXPECT_EQ(tasks_of(impact_run) - before, 2u) << "frames 22 and 35";
    frame(a);
    EXPECT_EQ(a->state, 1);
    EXPECT_EQ(a->behaviour_flags & (zb_scripted_move | zb_walls_push), zb_walls_push);
}

// Waits for its trigger (the path when its first state was the hold, else a delay), leaps to
// the point and strikes when it holds a victim.
TEST_F(ZombieEntryJumps, TriggeredJumpLeapsToItsPoint) {
    struct Case { const char* name; s8 first; s8 kind; s8 victim; s16 want; };
    const Case cases[] = {
        { "on a delay, kind 0", 30, 0, -1, 1 },
        { "on the path, other kind", 22, 1, -1, 1 },
        { "with a victim", 30, 0, 0, 3 },
    };
    for (const Case& c : cases) {
        g_player_targeted[0] = 0;
        g_camera_path_frame = 0;
        Params p = Params(c.kind, 0, c.first).real(4, 4.0f).real(8, 0.0f).real(12, -52.0f).word(16, 20).word(20, 1)
                       .word(24, 3);
        actor* a = enter(p, 0.0f, 0.0f, -60.0f);
        a->state = 30;   // a first state of 22 hands over to the jump
        a->step = 0;
        a->victim = c.victim;
        for (u32 f = 0; f < 5; ++f) frame(a);
        if (c.first == 22) {
            EXPECT_EQ(a->step, 1) << c.name << ": waits for the path";
            g_camera_path_frame = 3;
            frame(a);
        }
        ASSERT_EQ(a->step, 2) << c.name;
        const s32 take_off = c.kind == 0 ? 33 : 44;
        EXPECT_EQ(a->model.motion_id, c.kind == 0 ? 297 : 970) << c.name;
        a->model.motion_frame = take_off;
        frame(a);
        frame(a);
        EXPECT_EQ(a->step, 4) << c.name;
        for (u32 f = 0; f < 400 && a->state == 30; ++f) {
            frame(a);
            ++a->model.motion_frame;
        }
        EXPECT_EQ(a->state, c.want) << c.name;
        EXPECT_NEAR(a->pos[0], 4.0f, 0.01f) << c.name;
        EXPECT_NEAR(a->pos[2], -52.0f, 0.01f) << c.name;
        EXPECT_EQ(a->behaviour_flags & zb_scripted_move, 0u) << c.name;
        EXPECT_EQ(g_player_targeted[0], c.victim == 0 ? 1u : 0u) << c.name;
        zombie_remove(a);
    }
}

} // namespace
