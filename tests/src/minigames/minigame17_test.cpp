// Mini game 17 natively: who is hurt when a falling target lands, the per-stage tables for one
// and two players, a formation carrier's entry, the falling panel's scale, the formation curves
// and totals, and the controller's landings, score hook and perfect cue on a fixture stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "minigame17_game.h"
#include "minigame17_rules.h"
#include "minigame_services.h"
#include "player_records.h"
#include "typing_player.h"
#include "typing_records.h"
#include "typing_score.h"

// Checks the falling-target game from its rules up to its controller. The first tests feed plain
// numbers to the landing, stage, carrier, curve and total functions. The Minigame17Game tests then
// enter a phase through enter() or by running the game into it, and advance it either with
// frame(), where the targets have to move as well, or with minigame17_main_step alone, where only
// the controller's decision matters. Lives, locks and the target table are globals shared with the
// game, while the score block belongs to the fixture and is lent to the game by pointer, so SetUp
// and TearDown have to reset both ends.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

TEST(Minigame17Landing, ALockHurtsOnlyTheLockedPlayers) {
    // victims is a bit mask: 1 is player 1, 2 is player 2 and 3 is both. A lock outranks the side,
    // and the side given by x counts only when nobody is locked and both players are alive.
    struct Case { u32 alive0, alive1, locked0, locked1; f32 x; u32 victims; };
    const Case cases[] = {
        { 1, 1, 1, 0, 5.0f, 1 },    // the target lands on player 2's side, but player 1 is locked on it
        { 1, 1, 0, 1, -5.0f, 2 },
        { 1, 1, 1, 1, 5.0f, 3 },    // both locked: both
        { 1, 1, 0, 0, 5.0f, 2 },    // nobody locked, both alive: the side's player
        { 1, 1, 0, 0, 0.0f, 1 },    // x 0 is player 1's side
        { 1, 0, 0, 0, 5.0f, 1 },    // one alive: that player, whatever the side
        { 0, 1, 0, 0, -5.0f, 2 },
        { 0, 0, 0, 0, 5.0f, 0 },
    };
    for (const Case& c : cases) {
        const u32 alive[2] = { c.alive0, c.alive1 }, locked[2] = { c.locked0, c.locked1 };
        EXPECT_EQ(minigame17_landing_victims(alive, locked, c.x), c.victims)
            << c.alive0 << c.alive1 << " locks " << c.locked0 << c.locked1 << " x " << c.x;
    }
}

TEST(Minigame17Tables, StagesForOneAndTwoPlayers) {
    // The first argument is the mode, 0 for one player and 1 for two, and the second the stage
    // counted from 0, so 9 is the tenth stage.
    const minigame17_stage_row one = minigame17_stage(0, 9);
    EXPECT_FLOAT_EQ(one.fall_speed, 0.15f);
    EXPECT_EQ(one.most_targets, 4);
    EXPECT_EQ(one.group_size, 8);
    EXPECT_EQ(one.groups, 5);
    EXPECT_EQ(one.path_frames, 120);
    const minigame17_stage_row two = minigame17_stage(1, 2);
    EXPECT_FLOAT_EQ(two.fall_speed, 0.05f);
    EXPECT_EQ(two.most_targets, 3);
    EXPECT_EQ(two.group_size, 4);
    EXPECT_EQ(two.path_frames, 150);
    EXPECT_EQ(minigame17_stage(0, 40).group_size, 8) << "a stage past the last is clamped";
    EXPECT_EQ(minigame17_threshold(0), 1000);
    EXPECT_EQ(minigame17_threshold(9), 50000);
    // The bonus goes up between stage indexes 3 and 4, so both sides of that step are checked.
    EXPECT_EQ(minigame17_perfect_bonus(3), 1000);
    EXPECT_EQ(minigame17_perfect_bonus(4), 2000);
    EXPECT_EQ(minigame17_perfect_bonus(9), 3000);
    // The category depends on the mode as well as on the group size: size 4 gives 27 for one
    // player and 33 for two.
    EXPECT_EQ(minigame17_formation_category(0, 4), 27);
    EXPECT_EQ(minigame17_formation_category(0, 8), 31);
    EXPECT_EQ(minigame17_formation_category(1, 4), 33);
}

TEST(Minigame17Carriers, EntryOfEachSidesGroup) {
    EXPECT_EQ(minigame17_carrier_entry(0, 4, 100, 104), 100);
    // The values fit halving the carrier's number first, so that two carriers share an entry: 6 /
    // 2 = 3 gives 100 + 3. From 8 / 2 = 4, the group size, the second base applies: 15 / 2 = 7,
    // less 4, gives 104 + 3 = 107.
    EXPECT_EQ(minigame17_carrier_entry(6, 4, 100, 104), 103);
    EXPECT_EQ(minigame17_carrier_entry(8, 4, 100, 104), 104) << "member 4: player 2's first";
    EXPECT_EQ(minigame17_carrier_entry(15, 4, 100, 104), 107);
    // The scale jumps at -16: exactly there it is 0, and just below it is full size again.
    EXPECT_FLOAT_EQ(minigame17_panel_scale(-16.5f), 1.0f);
    EXPECT_FLOAT_EQ(minigame17_panel_scale(-16.0f), 0.0f);
    EXPECT_FLOAT_EQ(minigame17_panel_scale(17.5f), 1.0f);
    // Five units below 17.5, where the scale is 1, it has lost 5 of 28.5 parts.
    EXPECT_FLOAT_EQ(minigame17_panel_scale(12.5f), 23.5f / 28.5f);
}

TEST(Minigame17Paths, PairsForTwoPlayersAndTheWholeTableForOne) {
    // For two players the curve is pattern * 2 + player, so pattern 20 gives 40 and 41. One player
    // goes through the even curves first and then the odd ones: pattern 21 starts again at curve
    // 1, and 41 gives (41 - 21) * 2 + 1 = 41.
    struct Case { s32 mode, pattern, player; u32 path; };
    const Case cases[] = {
        { 1, 0, 0, 0 }, { 1, 0, 1, 1 }, { 1, 20, 0, 40 }, { 1, 20, 1, 41 },
        { 0, 0, 0, 0 }, { 0, 1, 0, 2 }, { 0, 20, 0, 40 }, { 0, 21, 0, 1 }, { 0, 41, 0, 41 },
        { 1, 21, 0, 0 }, { 0, -1, 0, 0 },   // outside the table: curve 0
    };
    for (const Case& c : cases) EXPECT_EQ(minigame17_path_of(c.mode, c.pattern, c.player), c.path) << c.mode << "," << c.pattern << "," << c.player;
    f32 p[3];
    minigame17_path_point(5, 0.0f, p);
    EXPECT_FLOAT_EQ(p[0], minigame17_path_points[5][0][0]);
    EXPECT_FLOAT_EQ(p[2], minigame17_path_points[5][0][2]);
    minigame17_path_point(5, 1.0f, p);
    EXPECT_FLOAT_EQ(p[1], minigame17_path_points[5][3][1]);
    minigame17_path_point(5, 0.5f, p);
    const auto& c = minigame17_path_points[5];
    // The curve is a cubic Bezier over four points. At t = 0.5 their weights are 1, 3, 3 and 1
    // eighths, which is the sum written out here.
    EXPECT_FLOAT_EQ(p[0], (c[0][0] + 3 * c[1][0] + 3 * c[2][0] + c[3][0]) / 8.0f);
    minigame17_path_point(5, 7.0f, p);
    EXPECT_FLOAT_EQ(p[0], c[3][0]) << "t past 1 is the end";
    // NaN compares false with everything, so it needs handling that does not let it slip past the
    // limits on t; the start of the curve is the agreed result.
    minigame17_path_point(99, std::nanf(""), p);
    EXPECT_FLOAT_EQ(p[0], minigame17_path_points[0][0][0]) << "a bad path and NaN: curve 0 at its start";
    // Player 1's curves come from the left, player 2's from the right.
    EXPECT_LT(minigame17_path_points[0][0][0], 0.0f);
    EXPECT_GT(minigame17_path_points[1][0][0], 0.0f);
}

TEST(Minigame17Totals, ShownTotalsStopAt99999AndTheBonusNeedsEveryHit) {
    // 90000 + 8000 + 2500 passes 99999 and is returned in full. The cut belongs to
    // minigame17_shown, so the real total is still there for other uses.
    EXPECT_EQ(minigame17_game_total(90000, 8000, 2500), 100500);
    EXPECT_EQ(minigame17_shown(100500, 99999), 99999);
    EXPECT_EQ(minigame17_shown(12000, 9999), 9999);
    EXPECT_EQ(minigame17_shown(-4, 9999), 0);
    // The true sum does not fit in a signed 32-bit number, so the total has to stop at the largest
    // value instead of wrapping to a negative score.
    EXPECT_EQ(minigame17_game_total(0x7FFFFFF0, 0x7FFFFFF0, 0), 0x7FFFFFFF);
    EXPECT_EQ(minigame17_stage_bonus(0, 16, 16), 1000);
    EXPECT_EQ(minigame17_stage_bonus(9, 15, 16), 0);
    EXPECT_EQ(minigame17_stage_bonus(9, 50, 50), 3000);
    // Zero hits out of zero are equal, so a test for equality alone would pay the bonus.
    EXPECT_EQ(minigame17_stage_bonus(4, 0, 0), 0) << "no possible hits, no bonus";
}

class Minigame17Game : public stage_test::Stage {
protected:
    actor* controller = nullptr;
    // The game writes its scores here through a pointer, which lets a test read them directly.
    // TearDown resets the game state so that the pointer does not outlive the fixture.
    minigame17_scores scores{};
    void SetUp() override {
        Stage::SetUp();
        g_stage = 16;
        g_area = 17;
        g_scene = scene_stage_play;
        std::memset(g_target_table, 0, sizeof(actor*) * target_table_size);
        std::memset(g_players, 0, sizeof g_players);
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].lives = minigame17_lives;
            g_players[p].state = player_state_playing;
            // Clears time left over from an earlier test, so that a landing can be judged by the
            // lives alone.
            g_invulnerable_timer[p] = 0;
        }
        g_target_player_lock[0] = g_target_player_lock[1] = -1;
        controller = make_actor(0, 1);
        controller->task.update = minigame17_main_step;
        g_minigame17 = minigame17_game{};
        g_minigame17.controller = controller;
        // Mode 1 is the two-player game, which the landing and perfect-cue tests depend on.
        g_minigame17.mode = 1;
        scores = minigame17_scores{};
        // -1 means that no damage flash is running; a running one counts from 0 upwards.
        scores.flash[0] = scores.flash[1] = -1;
        g_minigame17.scores = &scores;
    }
    void TearDown() override {
        g_minigame17 = minigame17_game{};
        std::memset(g_target_table, 0, sizeof(actor*) * target_table_size);
        Stage::TearDown();
    }
    // Puts the controller into a phase at its frame 0. State and last state get the same value, so
    // the jump does not look like a change of phase.
    void enter(s16 state) {
        g_minigame17.state = g_minigame17.last_state = state;
        g_minigame17.state_timer = 0;
    }
    // Counts how often one cue was recorded since the stage was set up, which tells a cue sounded
    // once from one repeated on each frame.
    u32 cues(u32 cue) const {
        u32 n = 0;
        for (u32 c : stage_test::g_cues) n += c == cue ? 1 : 0;
        return n;
    }
};

// The falling phase spawns a target on frame 0; it is moved to just above the floor on player
// 2's side, and player 1 locks on it.
TEST_F(Minigame17Game, ALandingWithALockHurtsOnlyTheLockedPlayer) {
    enter(minigame17_falling);
    g_minigame17.fall_speed = 0.5f;
    frame();
    s32 entry = -1;
    // The controller is skipped by pointer in case it holds a slot itself; any other actor in the
    // table is taken for the falling target.
    for (s32 i = 0; i < s32(target_table_size); ++i)
        if (g_target_table[i] && g_target_table[i] != controller) entry = i;
    ASSERT_GE(entry, 0) << "no falling target";
    actor* t = g_target_table[entry];
    t->pos[1] = -15.0f;
    t->pos[0] = 5.0f;
    target_set_player_lock(entry, 0);
    // Ends as soon as player 1 is hurt, so the checks see the moment of the landing. The limit of
    // six frames turns a target that never lands into a failed check instead of an endless loop.
    for (u32 n = 0; n < 6 && g_players[0].lives == minigame17_lives; ++n) frame();
    EXPECT_EQ(g_players[0].lives, minigame17_lives - 1) << "the locked player takes the hit";
    EXPECT_EQ(g_players[1].lives, minigame17_lives) << "the side's player is spared";
    EXPECT_EQ(target_get_player_lock(0), -1) << "the lock is dropped";
    EXPECT_GE(scores.flash[0], 0) << "the damage flash runs";
    EXPECT_EQ(scores.flash[1], -1);
    EXPECT_EQ(cues(0x430a9), 1u);
}

TEST_F(Minigame17Game, FormationPointsGoToTheFormationScoreOnly) {
    enter(minigame17_flight);
    ASSERT_EQ(minigame17_takes_score(), 1u);
    score_add(0, 150, 2);
    EXPECT_EQ(scores.formation[0], 150);
    EXPECT_EQ(scores.hits[0], 1);
    EXPECT_EQ(minigame17_record_score(0), 0) << "the player record is untouched";
    score_add(0, -400, 0);
    // 150 - 400 would be negative; the formation score stops at 0 and the rest of the penalty is
    // dropped.
    EXPECT_EQ(scores.formation[0], 0) << "a penalty takes at most the formation score";
    enter(minigame17_falling);
    EXPECT_EQ(minigame17_takes_score(), 0u);
    score_add(0, 150, 2);
    EXPECT_EQ(minigame17_record_score(0), 150);
    // The phase is the formation flight again and only the area differs, so this shows that the
    // hook checks both before it takes points away from the normal record.
    g_area = 13;
    enter(minigame17_flight);
    EXPECT_EQ(minigame17_takes_score(), 0u) << "another game's area";
}

// A word target stays in the table so that the flight goes on; the stage's possible hits are
// made by player 2.
TEST_F(Minigame17Game, ThePerfectCueSoundsOnceAndOnlyOnTheLastGroup) {
    actor* stay = make_actor(0, 1);
    g_target_table[3] = stay;
    const minigame17_stage_row r = minigame17_stage(1, 0);
    // Two sides times the group size times the number of groups is what the stage has to offer.
    // All of it is given to player 2, so the cue must look at the players' hits together.
    scores.hits[1] = 2 * r.group_size * r.groups;
    enter(minigame17_flight);
    g_minigame17.group = r.groups - 2;
    // Several steps are run because the condition stays true from one to the next; the cue still
    // has to sound once at most.
    for (u32 n = 0; n < 5; ++n) minigame17_main_step(&controller->task);
    EXPECT_EQ(cues(0x2030a9), 0u) << "not on an earlier group";
    g_minigame17.group = r.groups - 1;
    for (u32 n = 0; n < 5; ++n) minigame17_main_step(&controller->task);
    EXPECT_EQ(cues(0x2030a9), 1u);
    EXPECT_EQ(g_minigame17.state, minigame17_flight);
    // The flight waits for the table to empty, so removing the last target lets the very next step
    // close the group.
    g_target_table[3] = nullptr;
    minigame17_main_step(&controller->task);
    EXPECT_EQ(g_minigame17.state, minigame17_group_done) << "no word target left";
}

// The tenth stage's result leads to the final phase on the stages' last row: falling targets at
// the final speed, one at its start and one every 240 frames for two players, for three
// minutes; then, once no target is left, 500 points a life are worked out and the finish
// follows.
TEST_F(Minigame17Game, TheFinalPhaseFollowsTheTenthStageAndEndsOnceItsTargetsAreGone) {
    enter(minigame17_stage_result);
    // The last regular stage, counted from 0. Leaving its result raises the stage to
    // minigame17_stages, one past it, and that selects the final phase.
    g_minigame17.stage = minigame17_stages - 1;
    for (u32 n = 0; n < 400 && g_minigame17.state == minigame17_stage_result; ++n) frame();
    ASSERT_EQ(g_minigame17.state, minigame17_final_start);
    EXPECT_EQ(g_minigame17.stage, minigame17_stages);
    // Counts the actors in the target table other than the controller; in this test those are the
    // falling targets.
    auto falling = [this] {
        u32 n = 0;
        for (actor* t : g_target_table) n += t && t != controller ? 1 : 0;
        return n;
    };
    frame();
    ASSERT_EQ(g_minigame17.state, minigame17_final);
    EXPECT_FLOAT_EQ(g_minigame17.fall_speed, 0.1f);
    EXPECT_EQ(falling(), 1u) << "one target as the phase starts";
    u32 spawned = 0;
    for (u32 n = 0; n < 480; ++n) {
        const u32 before = falling();
        frame();
        // Notes a frame when the count rises. The target of the phase's first frame is already on
        // stage, so 480 frames bring 480 / 240 = 2 more.
        spawned += falling() > before ? 1 : 0;
    }
    EXPECT_EQ(spawned, 2u) << "one every 240 frames";
    // Three minutes are 3 * 60 * 60 = 10800 frames, so this is one frame past the end. New targets
    // stop there, but the phase itself waits for those still in the air.
    g_minigame17.phase_timer = 10801;   // the three minutes are over
    frame();
    EXPECT_EQ(g_minigame17.state, minigame17_final) << "targets are still falling";
    // The limit only guards against a target that never leaves; the loop normally ends when the
    // phase does.
    for (u32 n = 0; n < 1200 && g_minigame17.state == minigame17_final; ++n) frame();
    ASSERT_NE(g_minigame17.state, minigame17_final) << "the last targets never went";
    EXPECT_EQ(falling(), 0u);
    for (u32 n = 0; n < 3 && g_minigame17.state != minigame17_finish; ++n) frame();
    EXPECT_EQ(g_minigame17.state, minigame17_finish);
    // Landings during the phase may have cost lives, so the bonus is compared with the lives
    // really left, not with a fixed number.
    for (u32 p = 0; p < 2; ++p) EXPECT_EQ(g_minigame17.life_bonus[p], s32(g_players[p].lives) * 500) << p;
    // With no lives on either side the comparison above would hold as 0 == 0 and prove nothing.
    EXPECT_GT(g_minigame17.life_bonus[0] + g_minigame17.life_bonus[1], 0) << "a player kept a life";
}

} // namespace
