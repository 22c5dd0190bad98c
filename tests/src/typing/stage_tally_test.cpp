// The stage tally's figures against the stage history in the user data, the commit into the
// player records, extra lives and win marks.
#include "typing_play_fixture.h"

#include <cmath>

#include "actor_services.h"
#include "game_update.h"
#include "stage_tally.h"
#include "typing_score.h"

using namespace play_test;

namespace {

// Checks how a stage's total becomes a percentile and a deviation, and what is awarded for them.
// tally_stage_figures ranks the total against the stage's history in g_user_data and fills
// g_tally_values and g_tally_totals, from which the extra lives and win marks are decided. Figures
// already done for a stage are not worked out again until tally_values_reset, so tests that replay
// a stage call it first. The tests of lives and win marks write the tables directly.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

struct Tally : Play {
    Tally() {
        tally_values_reset();
        g_two_player_stage = 0;
        g_tally_lesson = 0;
        g_max_lives = 5;
        g_stage = 0;
        for (auto& c : g_stage_bonus_count) c = 0;
    }
    static void total(u32 player, u16 points) {
        // Resetting first makes the stage total exactly these points, not a sum with an earlier
        // call's.
        player_stage_stats_reset(player);
        score_add(player, points, 0);   // difficulty 2: kind 0 counts in full; no keys, no bonus
    }
};

TEST(TallyFigures, FirstPlayOfAStageAgainstTheDefaults) {
    Tally t;
    Tally::total(0, 4000);
    tally_stage_figures(0, 1);
    // The defaults: 1000 + 66 i for i below 50, zeros after; 4000 is beaten by 4036 .. 4234.
    EXPECT_EQ(tally_history_get(0, 0), 1000);
    EXPECT_EQ(tally_history_get(0, 49), 4234);
    EXPECT_EQ(tally_history_best(0), 4400);
    const tally_value& v = g_tally_values[0][0];
    EXPECT_EQ(v.done, 1u);
    // Entries 46 to 49 beat 4000, so it is 5th among the 50 defaults and itself; 500 / 51 is cut
    // to 9.
    EXPECT_EQ(v.percentile, 9u) << "rank 5 x 100 / 51";
    // The deviation is 50 + 10 x (total - mean) / standard deviation, with the new total counted
    // in. The mean is 134850 / 51 = 2644.1 and the standard deviation 962.35, so 4000 stands
    // 1.40893 above.
    EXPECT_NEAR(v.deviation, 64.0893f, 0.001f);
    EXPECT_EQ(g_tally_totals[0], 4000);
    // The total enters the history at entry 50.
    EXPECT_EQ(tally_history_get(0, 50), 4000);
    EXPECT_EQ(tally_history_count(0), 51);
    EXPECT_EQ(tally_history_next(0), 51);

    // Once per stage: a second call changes nothing.
    Tally::total(0, 100);
    tally_stage_figures(0, 1);
    EXPECT_EQ(tally_history_count(0), 51);
    EXPECT_NEAR(g_tally_values[0][0].deviation, 64.0893f, 0.001f);

    // 63.0 or more gives the single player an extra life with its mark.
    g_players[0].lives = 2;
    EXPECT_EQ(tally_award_extra_lives(0), 1u);
    EXPECT_EQ(g_players[0].lives, 3);
    EXPECT_EQ(cue_count(tally_cue), 1u);
}

TEST(TallyFigures, AFullHistoryRingsFromEntry50) {
    Tally t;
    g_stage = 2;
    for (u32 i = 0; i < 50; ++i) {
        // Without this the done mark would let only the first of the 50 totals into the history.
        tally_values_reset();
        Tally::total(0, u16(5000 + i));
        tally_stage_figures(0, 1);
    }
    EXPECT_EQ(tally_history_count(2), 100);
    // Fifty defaults and fifty totals fill entries 0 to 99; going back to 50 keeps the defaults in
    // place.
    EXPECT_EQ(tally_history_next(2), 50) << "wrapped";
    EXPECT_EQ(tally_history_get(2, 99), 5049);
    // The 51st recorded total overwrites entry 50, not entry 0.
    tally_values_reset();
    Tally::total(0, 9000);
    tally_stage_figures(0, 1);
    EXPECT_EQ(tally_history_get(2, 50), 9000);
    EXPECT_EQ(tally_history_get(2, 0), 1000);
    // No entry beats 9000, so its rank is 1, where 100 / 101 would be cut to 0.
    EXPECT_EQ(g_tally_values[0][2].percentile, 1u) << "a full history gives the plain rank";
    tally_values_reset();
    Tally::total(0, 0);
    tally_stage_figures(0, 1);
    EXPECT_EQ(g_tally_values[0][2].percentile, 99u) << "rank 101 limited to 99";
}

TEST(TallyFigures, SmallVarianceAndLargeTotals) {
    Tally t;
    g_stage = 1;
    for (u32 i = 0; i < 100; ++i) g_user_data[user_data_tally_history + 2 * (100 + i)] = 0;
    g_user_data[user_data_tally_count + 2] = 1;          // one total in the history: 0 and the total
    Tally::total(0, 1);
    tally_stage_figures(0, 0);
    // The mean and the standard deviation of 0 and 1 are both 0.5, which would work out at 60; so
    // small a variance gives the middle value instead.
    EXPECT_EQ(g_tally_values[0][1].deviation, 50.0f) << "variance 0.25: 50";
    EXPECT_EQ(tally_history_count(1), 1) << "two players or a two-player stage record nothing";

    tally_values_reset();
    Tally::total(1, 65000);
    tally_stage_figures(1, 0);
    // 65000 is limited to 9999 before the deviation is worked out: the mean and the standard
    // deviation of 0 and 9999 are both 4999.5, hence 60.
    EXPECT_EQ(g_tally_totals[1], tally_total_max);
    EXPECT_FLOAT_EQ(g_tally_values[1][1].deviation, 60.0f) << "0 and 9999: one deviation above the mean";
    // Against the defaults 9999 stands 5.2 deviations above: limited to 99.9.
    tally_values_reset();
    g_stage = 0;
    Tally::total(1, 9999);
    tally_stage_figures(1, 0);
    // The mean is 2761.7 and the standard deviation 1391.7, so the unlimited figure would be about
    // 102.
    EXPECT_FLOAT_EQ(g_tally_values[1][0].deviation, 99.9f);
}

TEST(TallyFigures, OnlyStoryStagesKeepFigures) {
    Tally t;
    std::vector<u8> before(g_user_data, g_user_data + user_data_size);
    for (u32 stage : { 7u, 12u, 16u, 0xFFFFu }) {
        g_stage = stage;
        Tally::total(0, 3000);
        tally_stage_figures(0, 1);
        // With an active record, the empty results below can only come from the stage number.
        g_players[0].active = 1;
        tally_commit_stage_results();
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), g_user_data)) << "no history written";
    for (const player_stage_result& r : g_players[0].stage_results) EXPECT_EQ(r.result, 0);
    for (const auto& row : g_tally_values)
        for (const tally_value& v : row) EXPECT_EQ(v.done, 0u);
    // A damaged count and slot are kept inside the history.
    g_stage = 3;
    // The counts and slots lie two apart per stage, so offset 6 is stage 3. 255 is past the 100
    // entries, yet the total still lands in entry 50.
    g_user_data[user_data_tally_count + 6] = 0xFF;
    g_user_data[user_data_tally_next + 6] = 0xFF;
    Tally::total(0, 3000);
    tally_stage_figures(0, 1);
    EXPECT_EQ(tally_history_get(3, 50), 3000);
}

TEST(TallyCommit, CopiesTheFiguresOfActiveRecordsAndAccumulates) {
    Tally t;
    g_stage = 4;
    g_players[0].active = 1;
    g_players[1].active = 0;
    Tally::total(0, 2000);
    // The key counts are set after total(), which begins by resetting the stage's stats.
    g_players[0].keys = 10;
    g_players[0].correct_keys = 8;   // 80 percent: no accuracy bonus
    // Gives the inactive record something to add, so that its run_keys of 0 shows it was passed
    // over.
    g_players[1].keys = 5;
    tally_commit_stage_results();
    const player_stage_result& r = g_players[0].stage_results[4];
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.total, 2000);
    EXPECT_EQ(r.percentile, g_tally_values[0][4].percentile);
    EXPECT_EQ(r.deviation, g_tally_values[0][4].deviation);
    EXPECT_EQ(g_players[1].stage_results[4].result, 0);
    EXPECT_EQ(g_players[0].run_keys, 10u);
    EXPECT_EQ(g_players[1].run_keys, 0u) << "an inactive record accumulates nothing";
}

TEST(TallyExtraLives, TwoPlayers) {
    struct Case {
        u32 mode;
        u16 total0, total1;
        u32 marks;
        s16 lives0, lives1;
    };
    // marks is a bit mask: 1 for player 0, 2 for player 1, 3 for both. In mode 5 the higher total
    // gains a life while the mask stays 0, and a tie gives nothing.
    const Case cases[] = {
        { 0, 3000, 3000, 3, 3, 3 },    // equal: both
        { 0, 3000, 2000, 1, 3, 2 },
        { 0, 2000, 3000, 2, 2, 3 },
        { 11, 2000, 3000, 3, 3, 3 },   // game mode 11: both
        { 5, 2000, 3000, 0, 2, 3 },    // special modes: the winner, no mark
        { 5, 3000, 3000, 0, 2, 2 },
    };
    for (const Case& c : cases) {
        Tally t;
        g_game_mode = c.mode;
        g_players[0].lives = g_players[1].lives = 2;
        g_tally_totals[0] = c.total0;
        g_tally_totals[1] = c.total1;
        EXPECT_EQ(tally_award_extra_lives(2), c.marks) << c.mode << " " << c.total0 << "/" << c.total1;
        EXPECT_EQ(g_players[0].lives, c.lives0);
        EXPECT_EQ(g_players[1].lives, c.lives1);
    }
    Tally t;
    g_tally_lesson = 1;
    // 100 against 0 would otherwise win player 0 a life, so the 0 below is due to the lesson flag.
    g_tally_totals[0] = 100;
    EXPECT_EQ(tally_award_extra_lives(2), 0u) << "a lesson's tally gives nothing";
}

TEST(TallyExtraLives, OnePlayerNeedsADeviationOf63) {
    struct Case {
        u32 player;
        u32 stage;
        f32 deviation;
        u32 marks;
    };
    const Case cases[] = {
        { 0, 0, 63.0f, 1 },
        { 0, 0, 62.99f, 0 },   // just below the bar
        { 0, 0, 55.0f, 0 },
        { 0, 0, 50.0f, 0 },    // the mean of the history
        { 1, 6, 63.0f, 2 },    // player 1 on the last story stage
        { 1, 6, 62.0f, 0 },
        { 0, 7, 99.9f, 0 },    // past the story stages: no figures, no life
    };
    for (const Case& c : cases) {
        Tally t;
        g_stage = c.stage;
        g_players[c.player].lives = 2;
        // The table holds tally_stage_count entries per player, so the stage 7 case must not write
        // its deviation.
        if (c.stage < tally_stage_count) g_tally_values[c.player][c.stage].deviation = c.deviation;
        EXPECT_EQ(tally_award_extra_lives(c.player), c.marks) << c.player << " at " << c.deviation;
        EXPECT_EQ(g_players[c.player].lives, c.marks ? 3 : 2) << c.player << " at " << c.deviation;
        EXPECT_EQ(cue_count(tally_cue), c.marks ? 1u : 0u) << c.player << " at " << c.deviation;
    }
}

TEST(TallyWinMarks, HigherTotalEqualAndExtraValues) {
    struct Case {
        u32 mode;
        u32 stage;
        u16 area;
        u16 total0, total1;
        s32 extra0, extra1;
        u32 first, second;
    };
    // first is raised when player 1's total is the higher and second when player 0's is; a tie or
    // game mode 11 raises neither.
    const Case cases[] = {
        { 0, 1, 0, 100, 200, 0, 0, 1, 0 },
        { 0, 1, 0, 200, 100, 0, 0, 0, 1 },
        { 0, 1, 0, 200, 200, 0, 0, 0, 0 },
        { 11, 1, 0, 100, 200, 0, 0, 0, 0 },
        { 0, 16, 9, 100, 200, 0, 5, 1, 0 },   // the extra values decide
    };
    for (const Case& c : cases) {
        Tally t;
        g_game_mode = c.mode;
        g_stage = c.stage;
        g_area = c.area;
        g_tally_totals[0] = c.total0;
        g_tally_totals[1] = c.total1;
        tally_set_extra(c.extra0, c.extra1);
        const tally_win_marks m = tally_decide_win_marks();
        EXPECT_EQ(m.first, c.first);
        EXPECT_EQ(m.second, c.second);
    }
}

} // namespace
