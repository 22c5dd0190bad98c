// Score formulas: booking by kind, word points and bonuses, accuracy, difficulty scaling, word
// difficulty, word timers, the stage total and its place in the score table.
#include <gtest/gtest.h>

#include <cstring>

#include "actor_services.h"
#include "clone_typist.h"
#include "framework_services.h"
#include "game_state.h"
#include "stage_services.h"
#include "typing_grade.h"
#include "typing_score.h"
#include "word_source.h"

namespace {

// Calls the score functions without a stage or task tree and reads what they leave in the player
// records. Keys, words and timers are booked there first; accuracy, stage total and rank are then
// worked out from those counts, the rank against rows in the saved user data. Constructing a
// Players zeroes the records and the user data and sets difficulty 2, where base points are not
// scaled, so most loops construct one per case. It does not touch the frame count or the event
// globals, so tests that depend on them set them themselves.
struct Players {
    Players() {
        std::memset(g_players, 0, sizeof g_players);
        std::memset(g_user_data, 0, sizeof g_user_data);
        // Has to follow the memset: difficulty 0 would scale base points down, 99 to 59.
        g_user_data[user_data_difficulty] = 2;
        g_game_mode = 0;
        g_stage = 0;
        std::memset(g_stage_bonus_count, 0, sizeof g_stage_bonus_count);
        grade_speed_reset_stage();
    }
};

TEST(ScoreAdd, PenaltiesStopAtZeroAndKindsAreBooked) {
    // booked_kind is the slot the points land in, which differs from kind when the kind is out of
    // range.
    struct Case { u16 held; s32 points; u32 kind; u32 booked_kind; u16 points_after; u32 score_after; u16 awards_after; };
    // The last row adds the lowest 32-bit number, written as a subtraction because 0x80000000
    // would be an unsigned literal. It takes just the 5 points held, and the award is still
    // counted.
    const Case cases[] = {
        { 30, -100, 0, 0, 0, 0, 0 },          // takes the 30 there are
        { 30, 20, 0, 0, 50, 50, 0 },
        { 0, 45, 1, 1, 45, 45, 1 },           // a grade bonus counts an award
        { 10, 5, 9, 0, 15, 15, 0 },           // kind 9 is booked as kind 0
        { 65530, 100, 0, 0, 65535, 65535, 0 },   // 16 bits: stops at the top
        { 5, -0x7FFFFFFF - 1, 3, 3, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        Players players;
        g_players[0].points[c.booked_kind] = c.held;
        // Points and score start equal, so both must move by the amount really booked: from 65530,
        // adding 100 moves each by 5.
        g_players[0].score = c.held;
        score_add(0, c.points, c.kind);
        EXPECT_EQ(g_players[0].points[c.booked_kind], c.points_after) << c.points << " kind " << c.kind;
        EXPECT_EQ(g_players[0].score, c.score_after) << c.points;
        // Kind 0 has no award of its own, since slot 0 is the total over the kinds; for it, slot 1
        // is checked to have stayed 0.
        EXPECT_EQ(g_players[0].awards[c.booked_kind ? c.booked_kind : 1], c.awards_after) << c.points;
        EXPECT_EQ(g_players[0].awards[0], c.awards_after) << c.points;
    }
    Players players;
    score_add(2, 100, 0);   // no third player
    // A zero sum of the two unsigned scores means neither player got the points meant for index 2.
    EXPECT_EQ(g_players[0].score + g_players[1].score, 0u);
}

TEST(ScoreAddWord, BasePointsByValueAndBonusByGrade) {
    struct Case { u32 value; u32 kind; u16 base; u16 bonus; };
    // The upper end of a value band belongs to it: 20 gives 10 and 21 gives 12, 150 gives 30 and
    // 151 gives 35. Kind 7 earns base points only, while grades 1 to 6 add a bonus, so value 40 at
    // grade 1 scores 15 + 45 = 60.
    const Case cases[] = {
        { 20, 7, 10, 0 }, { 21, 7, 12, 0 }, { 30, 7, 12, 0 }, { 50, 7, 15, 0 }, { 70, 7, 17, 0 }, { 100, 7, 20, 0 },
        { 120, 7, 25, 0 }, { 150, 7, 30, 0 }, { 151, 7, 35, 0 },
        { 40, 1, 15, 45 }, { 40, 2, 15, 35 }, { 40, 3, 15, 20 }, { 40, 4, 15, 15 }, { 40, 5, 15, 10 }, { 40, 6, 15, 5 },
    };
    for (const Case& c : cases) {
        Players players;
        score_add_word(1, c.value, c.kind);
        EXPECT_EQ(g_players[1].points[0], c.base) << c.value;
        if (c.kind <= 6) {
            EXPECT_EQ(g_players[1].points[c.kind], c.bonus) << c.kind;
            EXPECT_EQ(g_players[1].awards[c.kind], 1) << c.kind;
        }
        // Each grade from 1 to 6 adds one to the award total in slot 0; kind 7 adds none.
        EXPECT_EQ(g_players[1].awards[0], c.kind <= 6 ? 1 : 0) << "grade 6 counts no award";
        EXPECT_EQ(g_players[1].score, u32(c.base + c.bonus));
    }
}

TEST(ScoreAccuracy, BonusByAccuracyAndGameMode) {
    struct Case { u16 keys, correct; u32 game_mode; s32 accuracy; s32 bonus; };
    // Accuracy is a whole percentage rounded down: 299 of 300 is 99.67, so 99 and a bonus of 800,
    // not 1200. No keys gives 0 without a division by zero. The bonus begins above 80, and game
    // modes 9 and 10 get none even at 100.
    const Case cases[] = {
        { 0, 0, 0, 0, 0 },        { 100, 80, 0, 80, 0 },     { 100, 81, 0, 81, 100 },  { 100, 85, 0, 85, 100 },
        { 100, 90, 0, 90, 200 },  { 100, 93, 0, 93, 300 },   { 100, 95, 0, 95, 400 },  { 100, 97, 0, 97, 600 },
        { 100, 99, 0, 99, 800 },  { 100, 100, 0, 100, 1200 }, { 300, 299, 0, 99, 800 }, { 100, 100, 9, 100, 0 },
        { 100, 100, 10, 100, 0 },
    };
    for (const Case& c : cases) {
        Players players;
        // Set after the Players, whose constructor puts the mode back to 0.
        g_game_mode = c.game_mode;
        for (u32 k = 0; k < c.keys; ++k) score_count_key(0);
        // Correct keys are counted on top of the key count, not into it: 100 keys with 80 correct
        // give 80 percent.
        for (u32 k = 0; k < c.correct; ++k) score_count_correct_key(0);
        EXPECT_EQ(score_accuracy(0), c.accuracy) << c.correct << "/" << c.keys;
        EXPECT_EQ(score_accuracy_bonus(0), c.bonus) << c.correct << "/" << c.keys << " mode " << c.game_mode;
    }
    Players players;
    g_players[0].keys = 65535;
    score_count_key(0);
    // The 16-bit key count stops at its top; wrapping to 0 would ruin the accuracy.
    EXPECT_EQ(g_players[0].keys, 65535);
}

TEST(ScoreTotal, DifficultyScalesBasePointsOnly) {
    struct Case { u8 difficulty; u16 base; s32 scaled; };
    // Scaled points are rounded down: at difficulty 0, 60 percent of 99 is 59.4, so 59, and at 3,
    // 110 percent is 108.9, so 108. The out-of-range 9 leaves them unscaled like 2.
    const Case cases[] = { { 0, 99, 59 }, { 1, 99, 79 }, { 2, 99, 99 }, { 3, 99, 108 }, { 4, 99, 118 }, { 9, 99, 99 } };
    for (const Case& c : cases) {
        Players players;
        g_user_data[user_data_difficulty] = c.difficulty;
        g_players[0].points[0] = c.base;
        g_players[0].points[1] = 45;
        g_players[0].points[6] = 5;
        EXPECT_EQ(score_points_of_kind(0, 0), c.scaled) << int(c.difficulty);
        EXPECT_EQ(score_points_of_kind(0, 1), 45);
        // A kind or a player out of range reads as 0 points.
        EXPECT_EQ(score_points_of_kind(0, 7), 0);
        EXPECT_EQ(score_points_of_kind(2, 1), 0);
        g_stage = 3;
        g_stage_bonus_count[3] = 2;
        // Two bonuses counted for the current stage, 3, give the 300. At difficulty 0 the total is
        // 59 + 45 + 5 + 300 = 409.
        EXPECT_EQ(score_stage_total(0), c.scaled + 45 + 5 + 300);
    }
}

TEST(ScoreWordDifficulty, DigitsAndHardCharacters) {
    struct Case { const char* text; u8 difficulty; };
    // Letters differ too: ka costs nothing while qwpzxv costs 6. The double backslash is one
    // character of the word.
    const Case cases[] = { { "12345?", 7 }, { "ka", 0 }, { "qwpzxv", 6 }, { "a.b,c\\", 6 }, { "9", 2 }, { "'[]_%!", 16 } };
    for (const Case& c : cases) {
        Players players;
        score_word_difficulty(0, c.text);
        EXPECT_EQ(g_players[0].word_difficulty, c.difficulty) << c.text;
    }
    Players players;
    g_players[0].word_difficulty = 7;
    score_word_difficulty(0, nullptr);
    // A null text leaves the difficulty of the previous word in place.
    EXPECT_EQ(g_players[0].word_difficulty, 7);
    // Booked against the grade: weight 6 - grade, plus 1 unless plain.
    score_word_difficulty_grade(0, 0);
    score_word_difficulty_grade(0, 6);
    EXPECT_EQ(g_players[0].difficulty_base, 35u);
    // Grade 0 has weight 6 - 0 + 1 = 7, so difficulty 7 books 49, and grade 6 adds nothing to it.
    EXPECT_EQ(g_players[0].difficulty_weighted, 49u);
    g_players[0].weight_plain = 1;
    score_word_difficulty_grade(0, 5);
    // Plain weighting drops the extra 1, so grade 5 weighs 6 - 5 = 1 and adds 7 to the 49.
    EXPECT_EQ(g_players[0].difficulty_weighted, 56u);
}

TEST(ScoreTimers, WordTimerAndRunTotals) {
    Players players;
    g_frame_count = 0;
    player_word_timer_start(0);
    // Frame 0 is stored as 1, because a start of 0 means that no timer runs. Stopping at frame 61
    // therefore gives 60.
    EXPECT_EQ(g_players[0].word_timer_start, 1u);
    g_frame_count = 61;
    EXPECT_EQ(player_word_timer_stop(0), 60u);
    // The first stop ended the timer, so a second one returns 0 and must not count another word.
    EXPECT_EQ(player_word_timer_stop(0), 0u);
    EXPECT_EQ(g_players[0].words_timed, 1u);
    EXPECT_EQ(g_players[0].stage_word_frames, 60u) << "the stage's own reaction figures count too";
    EXPECT_EQ(g_players[0].stage_words_timed, 1u);

    g_players[0].keys = 10;
    g_players[0].correct_keys = 9;
    g_players[0].awards[0] = 3;
    g_stage_typing_time[0] = 500;
    g_stage_typed_count[0] = 40;
    player_stats_accumulate(&g_players[0]);
    EXPECT_EQ(g_players[0].run_keys, 0u);   // not in the run
    // Only an active player's stage figures go into the run totals; the same call before this
    // added nothing.
    g_players[0].active = 1;
    player_stats_accumulate(&g_players[0]);
    EXPECT_EQ(g_players[0].run_keys, 10u);
    EXPECT_EQ(g_players[0].run_correct_keys, 9u);
    EXPECT_EQ(g_players[0].run_awards, 3u);
    EXPECT_EQ(g_players[0].typing_time, 500u);
    EXPECT_EQ(g_players[0].typed_count, 40u);
    // The totals must be taken before this call, as it zeroes the stage counts they are made from.
    player_stage_stats_reset(0);
    EXPECT_EQ(g_players[0].keys, 0);
    EXPECT_EQ(g_players[0].awards[0], 0);
    // A new stage starts its reaction figures afresh; the run's stay.
    EXPECT_EQ(g_players[0].stage_word_frames, 0u);
    EXPECT_EQ(g_players[0].stage_words_timed, 0u);
    // Word time is kept twice, for the stage and for the run, and only the stage's copy was
    // cleared.
    EXPECT_EQ(g_players[0].word_frames, 60u);
}

// Beside the totals each stage keeps the figures of the situations the recorded clone's
// opponent types apart: category-4 words first, then a boss duel or any other event fight.
TEST(ScoreSituations, KeysWordsAndReactionsCountInTheSituationOfTheirMoment) {
    struct Case {
        const char* what;
        u32 event, duel;
        s32 category;
        // typing_situation_count is one past the last index, so such a case matches no situation
        // and expects zeros in all of them.
        u32 situation;   // typing_situation_count: none
    };
    // The duel flag counts only together with an event, and category 4 wins over both.
    const Case cases[] = {
        { "outside a fight", 0, 0, 0, typing_situation_count },
        { "a duel flag without an event", 0, 1, 0, typing_situation_count },
        { "a fight", 3, 0, 0, typing_situation_fight },
        { "a boss duel", 1, 1, 0, typing_situation_duel },
        { "category-4 words", 0, 0, 4, typing_situation_category4 },
        { "category-4 words in a duel", 1, 1, 4, typing_situation_category4 },
    };
    for (const Case& c : cases) {
        Players players;
        // Set before anything is counted, since each count goes to the situation in force at that
        // moment.
        g_event_value = c.event;
        g_boss_duel_flag = c.duel;
        g_word_category = c.category;
        score_count_key(0);
        score_count_key(0);
        score_count_correct_key(0);
        // 90 frames of typing and 5 typed keys, booked apart from the keys counted one by one
        // above.
        score_count_word_typed(0, 90, 5);
        g_frame_count = 100;
        player_word_timer_start(0);
        g_frame_count = 125;
        // From frame 100 to 125 is one reaction of 25 frames.
        player_word_timer_stop(0);
        score_count_key(1);   // the other player's figures stay its own
        // Players does not reset these globals, so they are put back here, before the checks.
        g_event_value = g_boss_duel_flag = 0;
        g_word_category = 0;
        EXPECT_EQ(g_players[0].keys, 2) << c.what << ": the totals count as ever";
        for (u32 s = 0; s < typing_situation_count; ++s) {
            const typing_figures& f = g_players[0].stage_situations[s];
            const bool in = s == c.situation;
            EXPECT_EQ(f.keys, in ? 2u : 0u) << c.what << ", situation " << s;
            EXPECT_EQ(f.correct_keys, in ? 1u : 0u) << c.what << ", situation " << s;
            EXPECT_EQ(f.typing_frames, in ? 90u : 0u) << c.what << ", situation " << s;
            EXPECT_EQ(f.typed_keys, in ? 5u : 0u) << c.what << ", situation " << s;
            EXPECT_EQ(f.reaction_frames, in ? 25u : 0u) << c.what << ", situation " << s;
            EXPECT_EQ(f.reactions, in ? 1u : 0u) << c.what << ", situation " << s;
            EXPECT_EQ(g_players[1].stage_situations[s].keys, in ? 1u : 0u) << c.what << ", situation " << s;
        }
    }
    // A new stage starts them afresh, the mark choices with them.
    g_players[0].stage_mark_choices = 3;
    g_players[0].stage_first_mark_choices = 2;
    // The records still hold the last case, category 4 with 2 keys for player 0 and 1 for player
    // 1, and only player 0 is reset.
    player_stage_stats_reset(0);
    EXPECT_EQ(g_players[0].stage_situations[typing_situation_category4].keys, 0u);
    EXPECT_EQ(g_players[0].stage_mark_choices, 0u);
    EXPECT_EQ(g_players[0].stage_first_mark_choices, 0u);
    EXPECT_EQ(g_players[1].stage_situations[typing_situation_category4].keys, 1u) << "the other player's stay";
}

TEST(ScoreRank, PositionInTheGameModesTable) {
    Players players;
    const u16 stored[8] = { 900, 800, 700, 600, 500, 400, 300, 200 };
    for (u32 row = 0; row < 8; ++row) {
        // A stored total is 16 bits with the low byte first, at the start of its row.
        u8* at = g_user_data + user_data_score_tables[1] + row * user_data_score_row_size;
        at[0] = u8(stored[row]);
        at[1] = u8(stored[row] >> 8);
    }
    g_user_data[user_data_difficulty] = 2;
    struct Case { u32 game_mode; s16 state; u16 base; s32 position; };
    // With difficulty 2, no keys and no stage bonus, the base is the whole total. 650 has 900, 800
    // and 700 above it, so it is 4th; 100 is below all eight rows and gets -1. State 5 gets no
    // rank even with 950. Mode 11 ranks in the same table as mode 1, and mode 3 has no ranking.
    const Case cases[] = {
        { 1, 7, 950, 1 }, { 11, 7, 800, 3 },   // an equal total ranks below the stored one
        { 1, 7, 650, 4 }, { 1, 7, 100, -1 }, { 1, 5, 950, -1 }, { 0, 7, 950, 1 }, { 3, 7, 950, -1 },
    };
    // One Players serves all cases here, because constructing another would wipe the table just
    // written into the user data.
    for (const Case& c : cases) {
        g_game_mode = c.game_mode;
        g_players[0].state = c.state;
        g_players[0].points[0] = c.base;
        EXPECT_EQ(score_rank_position(0), c.position) << c.game_mode << " " << c.base;
    }
}

} // namespace
