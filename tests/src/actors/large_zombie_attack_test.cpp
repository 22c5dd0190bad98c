// The large zombie's attacks: where it strikes, which attack its lost arms leave it, that a
// strike needing a lost arm lands nowhere, the whole leap attack of a zombie with no arms,
// kind 23's two close-attack tables and the regrowth of kind 22's arms.
#include <cmath>
#include <set>

#include "large_zombie_attack_fixture.h"
#include "zombie_leap.h"

namespace {

using namespace large_zombie_attack_fixture;

// GoogleTest takes ownership of a registered environment, so nothing here deletes it. Registering
// from a static initialiser puts it in place before the tests start running.
const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class LargeZombieAttack : public LargeZombieRig {};

// Each row gives the rig a typist count, kind, state and victim, and compares the returned point
// in all three axes. With one typist the victim's index must not matter: victims 0 and 1 both
// expect x = 0.
TEST_F(LargeZombieAttack, OneTypistPutsTheAttackPointOnTheCentreLine) {
    // An identity camera: view space is world space. f = 320, depth -15.5 (-6 in state 23).
    struct Case { s16 kind; s16 state; s16 typists; s8 victim; f32 x, y, z; };
    // A screen offset becomes a view-space one as depth * pixels / f, so 160 pixels at depth -15.5
    // give -7.75. Victim 0 expects that value and victim 1 its mirror, 7.75. In state 23 the depth
    // is -6, so the same 160 pixels give only 3.
    const f32 side = -15.5f * 160.0f / 320.0f;
    const Case cases[] = {
        { 22, 9, 1, 0, 0.0f, -15.5f * 390.0f / 320.0f, -15.5f },
        { 22, 9, 1, 1, 0.0f, -15.5f * 390.0f / 320.0f, -15.5f },
        { 22, 9, 2, 0, side, -15.5f * 390.0f / 320.0f, -15.5f },
        { 22, 9, 2, 1, -side, -15.5f * 390.0f / 320.0f, -15.5f },
        { 22, 9, 2, -1, 0.0f, -15.5f * 390.0f / 320.0f, -15.5f },   // no victim: the centre
        { 25, 12, 1, 1, 0.0f, -15.5f, -15.5f },
        { 22, 22, 1, 0, 0.0f, 15.5f * 350.0f / 320.0f, -15.5f },
        { 23, 23, 2, 1, 6.0f * 160.0f / 320.0f, 6.0f * 350.0f / 320.0f, -6.0f },
        // Kind 24: 10 in front of the camera, a little to its victim's side.
        { 24, 9, 1, 0, 0.0f, 4.5f, -10.0f },
        { 24, 9, 2, 0, -1.2f, 4.5f, -10.0f },
        { 24, 9, 2, 1, 1.2f, 4.5f, -10.0f },
    };
    for (const Case& c : cases) {
        g_typist_count = c.typists;
        actor* a = make(c.kind, c.kind == 22 ? 1 : 0, c.state);
        a->victim = c.victim;
        f32 p[3];
        large_zombie_attack_point(a, p);
        EXPECT_NEAR(p[0], c.x, 1e-4f) << c.kind << " state " << c.state << " typists " << c.typists << " victim " << s32(c.victim);
        EXPECT_NEAR(p[1], c.y, 1e-4f) << c.kind << " state " << c.state;
        EXPECT_NEAR(p[2], c.z, 1e-4f) << c.kind << " state " << c.state;
    }
}

// The first half checks which choices each set of lost arms allows, the second that lookups
// outside the table still return a usable record.
TEST_F(LargeZombieAttack, TheChoiceFollowsTheArmsLeftAndEveryEntryHasARecord) {
    struct Case { s32 variant; u32 lost; std::set<s32> choices; };
    // In the lost mask 0x2 stands for the arm of part 5 and 0x4 for that of part 8. Bit 0 must
    // change nothing: masks 0 and 1 allow the same choices, as do 2 and 3, 4 and 5, 6 and 7.
    const Case cases[] = {
        { 0, 0, { 0, 1 } }, { 1, 1, { 0, 1 } },   // both arms: either
        { 1, 2, { 1 } }, { 3, 3, { 1 } },          // the arm of part 5 lost: the other strikes
        { 0, 4, { 0 } }, { 1, 5, { 0 } },
        { 1, 6, { 3 } }, { 3, 7, { 3 } },          // both lost: the bite
        { 2, 0, { 4, 5 } }, { 2, 2, { 5 } }, { 2, 4, { 4 } }, { 2, 6, { 6 } },
        { 9, 6, { 3 } },                           // a damaged variant reads variant 0
    };
    for (const Case& c : cases) {
        std::set<s32> seen;
        // The random value is swept over 0 to 0x7FF0 in steps of 16, 2048 values in all, instead
        // of being drawn. Comparing whole sets then catches a choice that never comes up as well
        // as one that should not.
        for (u32 r = 0; r < 0x8000; r += 16) seen.insert(large_zombie_choice_of(c.variant, c.lost, u16(r)));
        EXPECT_EQ(seen, c.choices) << "variant " << c.variant << " lost " << c.lost;
    }
    // Whatever a damaged record holds, a lookup gives a record to leap with.
    for (s32 v = -1; v <= large_zombie_variant_count; ++v)
        for (s32 choice = -1; choice <= large_zombie_choice_count; ++choice)
            for (s32 s = -1; s <= large_zombie_attack_surfaces; ++s) {
                // The three loops run from -1 up to and including the count, so each index is
                // tried one below and one past its range as well as inside it.
                const large_zombie_leap_attack& e = large_zombie_leap_attack_of(v, choice, s);
                // This has to be an ASSERT because the next check reads through the pointer.
                ASSERT_NE(e.record, nullptr) << v << " " << choice << " " << s;
                EXPECT_GT(e.record->w[0], 0) << v << " " << choice << " " << s;
                EXPECT_NE(e.part_mask, 0u);
            }
}

// The leap attacks' telling rows: the motion each record leaps with, its hit frame, value and
// the arm it needs, by variant, attack surface (4..7 scripted) and choice.
TEST_F(LargeZombieAttack, TheLeapAttackRowsByVariantAndSurface) {
    // A and B mark a strike that needs one particular arm, N one that needs none. E replaces a
    // frame number for strikes that land when the leap ends.
    constexpr u32 A = lz_mask_arm_a, B = lz_mask_arm_b, N = lz_mask_no_arm;
    constexpr s32 E = lz_hit_at_leap_end;
    struct Case { s32 variant, surface, choice, motion, hit_frame, value; u32 mask; };
    // Choices 0 and 1 can share a motion and still differ in value and arm: from surface 4 both
    // leap with 318 and hit at frame 66, but one has value 2 with mask A and the other value 3
    // with mask B.
    const Case cases[] = {
        { 0, 0, 0, 332, 62, 2, A }, { 0, 0, 1, 331, 64, 3, B }, { 0, 0, 3, 313, 41, 7, N },
        { 0, 1, 0, 328, 52, 2, A }, { 0, 1, 1, 327, 53, 3, B },
        { 0, 2, 0, 323, 52, 2, A }, { 0, 2, 1, 322, 53, 3, B },
        { 0, 3, 0, 336, 63, 2, A }, { 0, 3, 1, 335, 53, 3, B },
        { 0, 4, 0, 318, 66, 2, A }, { 0, 4, 1, 318, 66, 3, B }, { 0, 4, 3, 313, E, 7, N },
        { 0, 5, 0, 3, E, 6, A }, { 0, 5, 3, 313, 41, 7, N },
        { 1, 0, 0, 3, E, 6, A }, { 2, 0, 1, 3, E, 6, B }, { 1, 0, 3, 313, 41, 7, N },
        { 1, 3, 0, 336, 63, 2, A }, { 2, 2, 1, 322, 53, 3, B },   // off a wall or the vault as variant 0
        { 1, 1, 3, 545, 15, 9, N }, { 2, 2, 3, 535, 15, 9, N }, { 1, 3, 3, 553, 15, 9, N }, { 2, 4, 3, 531, 15, 9, N },
        { 3, 0, 3, 531, 15, 9, N }, { 3, 3, 3, 553, 15, 9, N },
        { 3, 4, 3, 531, E, 9, N }, { 3, 5, 3, 545, E, 9, N }, { 3, 7, 3, 553, E, 9, N },
        { 2, 3, 4, 336, 63, 2, A }, { 2, 3, 6, 553, 15, 9, N },   // kind 23's choices 4 and 6 read columns 0 and 3
    };
    for (const Case& c : cases) {
        // The lookup takes the choice before the surface, while the rows list the surface before
        // the choice. Swapping the two here would still compile, as both are s32.
        const large_zombie_leap_attack& e = large_zombie_leap_attack_of(c.variant, c.choice, c.surface);
        const auto at = ::testing::Message() << "variant " << c.variant << " surface " << c.surface << " choice " << c.choice;
        EXPECT_EQ(e.record->w[0], c.motion) << at;
        EXPECT_EQ(e.hit_frame, c.hit_frame) << at;
        EXPECT_EQ(e.hit_value, c.value) << at;
        EXPECT_EQ(e.part_mask, c.mask) << at;
    }
}

// Each row freezes an actor at one moment of its attack by writing its motion, frame and leap
// phase directly, then asks the hit code whether the strike lands. No state runs, so a failure
// points at the hit test itself.
TEST_F(LargeZombieAttack, AStrikeNeedingALostArmLandsNowhere) {
    struct Case {
        const char* what;
        s32 variant; s8 choice; s32 surface; u32 close; u8 lost;
        s32 motion, frame, leap_phase;
        s16 hit_kind;   // 0: no hit
    };
    // The first two rows bracket a hit frame: motion 332 strikes at frame 62 and not at 61. The
    // lunge goes by leap phase instead: it lands in phase 4 at frame 0, and does not in phase 3 at
    // frame 30. A hit_kind of 0x7fff means a life must be lost but the kind of hit is left
    // unchecked.
    const Case cases[] = {
        { "ground, arm of part 5, at its frame", 0, 0, 0, 0, 0, 332, 62, 2, 2 },
        { "one frame early", 0, 0, 0, 0, 0, 332, 61, 2, 0 },
        { "arm of part 5 lost", 0, 0, 0, 0, 0x2, 332, 62, 2, 0 },
        { "arm of part 8 with part 5 lost", 0, 1, 0, 0, 0x2, 331, 64, 2, 3 },
        { "arm of part 8 lost", 0, 1, 0, 0, 0x4, 331, 64, 2, 0 },
        { "bite with no arms", 1, 3, 0, 0, 0x6, 313, 41, 2, 7 },
        { "lunge at the leap's end", 1, 0, 0, 0, 0, 3, 0, 4, 6 },
        { "lunge before the leap's end", 1, 0, 0, 0, 0, 3, 30, 3, 0 },
        { "scripted lunge with its arm lost", 1, 1, 5, 0, 0x4, 3, 0, 4, 0 },
        { "close: kind 23's claw", 2, 4, 0, lz_close_attack, 0, 474, 22, 0, 0x7fff },
        { "close: kind 23's claw of a lost arm", 2, 4, 0, lz_close_attack, 0x2, 474, 22, 0, 0 },
        { "close: kind 23's bite", 2, 3, 0, lz_close_attack, 0x6, 480, 35, 0, 7 },
        { "close: another motion", 2, 3, 0, lz_close_attack, 0, 479, 35, 0, 0 },
    };
    for (const Case& c : cases) {
        // The player is restored for each row, since a row that lands takes a life and would upset
        // the count for the next. The -1 matches no expected kind, so a stale value cannot pass.
        g_players[0].lives = 3;
        g_players[0].hit_kind = -1;
        g_invulnerable_timer[0] = 0;
        actor* a = make(c.variant == 1 ? 22 : 25, c.variant, 9);
        a->victim = 0;
        a->variant = c.variant;
        a->large.attack_choice = c.choice;
        a->large.attack_surface = c.surface;
        a->behaviour_flags |= c.close;
        a->lost_parts = c.lost;
        a->model.motion_id = c.motion;
        a->model.motion_frame = c.frame;
        a->leap_phase = c.leap_phase;
        large_zombie_attack_hit(a);
        large_zombie_attack_hit(a);   // dealt once only
        if (c.hit_kind == 0) {
            EXPECT_EQ(g_players[0].lives, 3) << c.what;
            // A strike that misses must also leave the dealt flag clear, not just the lives
            // untouched.
            EXPECT_EQ(a->behaviour_flags & lz_hit_dealt, 0u) << c.what;
            continue;
        }
        // One life gone from three, although the hit code ran twice; a second hit would leave 1.
        EXPECT_EQ(g_players[0].lives, 2) << c.what;
        if (c.hit_kind != 0x7fff) EXPECT_EQ(g_players[0].hit_kind, c.hit_kind) << c.what;
    }
}

// Follows one actor through states 9, 10, 7 and 29: the bite, the retreat, the walk and the
// regrowth. Each part starts from what the one before left, so the order of the checks matters.
TEST_F(LargeZombieAttack, WithBothArmsThrownKind22BitesThenRetreats) {
    set_lengths({ 313 }, 60);
    set_lengths({ 311, 4 }, 80);
    actor* a = make(22, 1, 9);
    // The loss of an arm is held twice, in the part's model and in the lost_parts bits, and the
    // two are set to agree: 10052 with 0x2 for part 5, 10045 with 0x4 for part 8.
    a->parts[5].part_model = 10052;
    a->parts[8].part_model = 10045;
    a->lost_parts = 0x6;
    a->pos[2] = -60.0f;
    a->victim = 0;
    g_player_targeted[0] = 1;
    walk();
    EXPECT_EQ(a->large.attack_choice, 3);
    EXPECT_EQ(zombie_leap_record_of(a)[0], 313) << "the bite's leap";
    EXPECT_NE(a->flags & actor_attacking, 0u);
    // The counter is shared by both loops below. It keeps a stuck state from hanging the test, and
    // the second limit of 800 includes the frames already spent on the attack.
    s32 frames = 0;
    while (a->state == 9 && frames < 400) walk(), ++frames;
    EXPECT_EQ(a->state, 10) << "the retreat follows";
    EXPECT_EQ(g_players[0].lives, 2);
    EXPECT_EQ(g_players[0].hit_kind, 7);
    EXPECT_EQ(a->flags & actor_attacking, 0u);
    // The retreat leaps to 50 in front of the camera, 5 to a side, and backs off into the walk.
    walk();
    EXPECT_NEAR(a->large.goal[2], -50.0f, 1e-3f);
    // The side is not fixed by this test, so only the distance of 5 is compared.
    EXPECT_NEAR(std::fabs(a->large.goal[0]), 5.0f, 1e-3f);
    EXPECT_NE(a->flags & lz_flag_retreating, 0u);
    while (a->state == 10 && frames < 800) walk(), ++frames;
    EXPECT_EQ(a->state, 7);
    EXPECT_EQ(g_players[0].lives, 2) << "one strike";
    // Back in the walk with no arm left, it grows them back.
    walk();
    EXPECT_EQ(a->state, 29);
}

// State 24 is expected to use choices 0, 1 and 3, state 32 choices 4, 5 and 6. In state 24 each
// choice plays motion 480; in state 32 choices 4 and 6 play 474 and choice 5 plays 473.
TEST_F(LargeZombieAttack, Kind23ClosesInWithChoices013AndRisesWith456) {
    set_lengths({ 480, 474, 473, 482, 479, 481 }, 50);
    struct Case { s16 state; u8 lost; std::set<s32> choices; std::set<s32> motions; };
    const Case cases[] = {
        { 24, 0, { 0, 1 }, { 480 } }, { 24, 2, { 1 }, { 480 } }, { 24, 6, { 3 }, { 480 } },
        { 32, 0, { 4, 5 }, { 474, 473 } }, { 32, 4, { 4 }, { 474 } }, { 32, 6, { 6 }, { 474 } },
    };
    for (const Case& c : cases) {
        std::set<s32> choices, motions;
        // The choice is random while both arms are left, so 24 seeds are run and their results
        // gathered. A row with two choices passes only if both turn up among those seeds.
        for (u32 seed = 1; seed <= 24; ++seed) {
            wqRandomize(seed);
            actor* a = make(23, 2, c.state);
            a->lost_parts = c.lost;
            a->pos[2] = -20.0f;
            // Until the strike has started (state 32 rises first).
            for (s32 f = 0; f < 200 && a->step < (c.state == 24 ? 2 : 3); ++f) walk();
            choices.insert(a->large.attack_choice);
            motions.insert(a->model.motion_id);
            // Clears the tasks of this run and starts a new tree, so that the next seed does not
            // walk the earlier actors too.
            task_free_all();
            task_start_tree(nullptr);
        }
        EXPECT_EQ(choices, c.choices) << "state " << c.state << " lost " << s32(c.lost);
        EXPECT_EQ(motions, c.motions) << "state " << c.state << " lost " << s32(c.lost);
    }
}

// The table checks the two arm tests on their own; the rest runs the regrowth from the walk and
// back.
TEST_F(LargeZombieAttack, ArmTestsAndKind22GrowsBothArmsBackFromTheWalk) {
    struct Case { s16 kind; u32 p5, p8; u32 regrowable, lost; };
    // One arm not yet thrown is enough to count as regrowable: 10054 beside 10045 gives 1, while
    // 10052 beside 10045 gives 0 and counts as lost. The two answers are not opposites, as models
    // of 0 and kind 23 give 0 for both.
    const Case cases[] = {
        { 22, 10058, 10051, 1, 0 }, { 22, 10054, 10045, 1, 0 }, { 22, 10052, 10045, 0, 1 },
        { 24, 10139, 10133, 1, 0 }, { 24, 10137, 10133, 0, 1 },
        { 22, 0, 0, 0, 0 },          // no arms at all: nothing to grow from
        { 23, 10052, 10045, 0, 0 },  // other kinds neither throw nor grow
    };
    for (const Case& c : cases) {
        actor* a = make(c.kind, 1, 7);
        a->parts[5].part_model = c.p5;
        a->parts[8].part_model = c.p8;
        EXPECT_EQ(large_zombie_arm_regrowable(a), c.regrowable) << c.kind << " " << c.p5 << " " << c.p8;
        EXPECT_EQ(large_zombie_arm_lost(a), c.lost) << c.kind << " " << c.p5 << " " << c.p8;
    }

    // Forty frames put the middle of motion 5 at 20, which is why the arms are checked at frame 19
    // and again two walks later.
    set_length(5, 40);
    actor* a = make(22, 1, 7);
    a->parts[5].part_model = 10052;
    a->parts[8].part_model = 10045;
    a->lost_parts = 0x6;
    walk();
    ASSERT_EQ(a->state, 29) << "the walk turns to the regrowth";
    walk();
    EXPECT_EQ(a->model.motion_id, 5);
    EXPECT_NE(a->flags & lz_flag_no_reaction, 0u);
    while (a->model.motion_frame < 19) walk();
    EXPECT_EQ(a->lost_parts, 0x6) << "not before the middle frame";
    walk(2);
    // Asks whether the model counts as whole for that part rather than naming one id, so the test
    // does not depend on which look the arm grows back with.
    EXPECT_TRUE(large_zombie_arm_whole(22, 5, a->parts[5].part_model)) << a->parts[5].part_model;
    EXPECT_TRUE(large_zombie_arm_whole(22, 8, a->parts[8].part_model)) << a->parts[8].part_model;
    EXPECT_EQ(a->lost_parts, 0);
    EXPECT_EQ(large_zombie_arm_lost(a), 0u);
    for (s32 f = 0; f < 40 && a->state == 29; ++f) walk();
    EXPECT_EQ(a->state, 7) << "back to the walk";
    EXPECT_EQ(a->flags & lz_flag_no_reaction, 0u);
}

TEST_F(LargeZombieAttack, Kind24IsKnockedOffAlongItsSurfacesAxis) {
    struct Case { u32 surface; u32 yaw; s32 axis; };
    // On a wall the yaw decides the axis, taken to its nearest quarter turn: 0x3000 gives the same
    // axis as 0x4000, and 0xF000 the same as 0x0000. The ceiling gives 1 at the one yaw tried.
    const Case cases[] = {
        { 0, 0x4000, 0 },                                   // the ground, whatever its yaw
        { lz_on_surface | lz_ceiling, 0x4000, 1 },
        { lz_on_surface | lz_wall_a, 0x4000, 2 }, { lz_on_surface | lz_wall_b, 0x3000, 2 },
        { lz_on_surface | lz_wall_a, 0xC000, 3 }, { lz_on_surface | lz_wall_b, 0x8000, 4 },
        { lz_on_surface | lz_wall_a, 0x0000, 5 }, { lz_on_surface | lz_wall_a, 0xF000, 5 },
        { lz_wall_a, 0x4000, 0 },                           // a wall bit without clinging: the ground
    };
    for (const Case& c : cases) {
        actor* a = make(24, 3, 33);
        a->behaviour_flags |= c.surface;
        a->angle_y = c.yaw;
        EXPECT_EQ(large_zombie_knockoff_axis(a), c.axis) << std::hex << c.surface << " " << c.yaw;
    }
}

// Unlike kind 22, whose arms return at a frame of the motion, kind 24 waits for regrow_scale to
// reach 1. Ten more frames of the motion alone must change nothing.
TEST_F(LargeZombieAttack, Kind24RegrowsItsArmsOnceTheyHaveGrownOut) {
    set_length(561, 40);
    actor* a = make(24, 3, 30);
    a->parts[5].part_model = 10137;
    a->parts[8].part_model = 10133;
    a->lost_parts = 0x6;
    walk();
    EXPECT_EQ(a->model.motion_id, 561);
    EXPECT_NE(a->behaviour_flags & lz_arm_regrowing, 0u);
    EXPECT_NE(a->flags & lz_flag_no_reaction, 0u);
    walk(10);
    EXPECT_EQ(a->lost_parts, 0x6) << "the arm is still growing";
    a->large.regrow_scale = 1.0f;   // as the part hook leaves it when grown
    walk();
    // Both arms come back in the same walk, and the lost bits are cleared along with the change of
    // models.
    EXPECT_EQ(a->parts[5].part_model, 10139u);
    EXPECT_EQ(a->parts[8].part_model, 10135u);
    EXPECT_EQ(a->lost_parts, 0);
    for (s32 f = 0; f < 60 && a->state == 30; ++f) walk();
    EXPECT_EQ(a->state, 7) << "back to the walk";
    EXPECT_EQ(a->flags & lz_flag_no_reaction, 0u);
}

// Runs the whole of state 9 for each row and counts lives at the end, so a strike during the leap
// followed by another after landing would show as 1 life instead of 2.
TEST_F(LargeZombieAttack, Kind24StrikesOnceWhereverItLeapsFrom) {
    // Kind 24 strikes only once it has landed, even where the strike's frame lies within the
    // leap (the bite of variant 0 from the ground).
    set_lengths({ 313, 531, 534, 545, 547 }, 60);
    struct Case { const char* what; s32 variant; u32 surface; s16 hit_kind; };
    const Case cases[] = {
        { "variant 0 from the ground", 0, 0, 7 },
        { "variant 3 from the ground", 3, 0, 9 },
        { "variant 3 from wall A", 3, lz_on_surface | lz_wall_a, 9 },
    };
    for (const Case& c : cases) {
        // Each row starts from an empty task tree and a restored player, because the actor of the
        // row before is still in state 10 and would go on running.
        task_free_all();
        task_start_tree(nullptr);
        g_players[0].lives = 3;
        g_players[0].hit_kind = 0;
        g_invulnerable_timer[0] = 0;
        actor* a = make(24, c.variant, 9);
        a->behaviour_flags |= c.surface;
        a->pos[0] = c.surface ? -20.0f : 0.0f;
        a->pos[1] = c.surface ? 15.0f : 0.0f;
        a->pos[2] = -40.0f;
        a->victim = 0;
        g_player_targeted[0] = 1;
        for (s32 f = 0; f < 400 && a->state == 9; ++f) walk();
        EXPECT_EQ(a->state, 10) << c.what;
        EXPECT_EQ(a->large.attack_choice, 3) << c.what;
        EXPECT_EQ(g_players[0].lives, 2) << c.what;
        // The kind of hit tells the variants apart: 7 for variant 0 and 9 for variant 3, the
        // values their choice 3 rows hold in the leap table.
        EXPECT_EQ(g_players[0].hit_kind, c.hit_kind) << c.what;
        // Compares against the whole mask, so both the clinging bit and the wall bit must survive
        // the attack. For the ground rows the mask is 0 and the check always holds.
        EXPECT_EQ(a->behaviour_flags & c.surface, c.surface) << c.what << ": kind 24 keeps to its surface";
    }
}

} // namespace
