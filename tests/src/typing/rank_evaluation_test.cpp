// The post-game evaluation: categories with the awards penalty, the run score, titles, and the
// score rows of the game modes' tables.
#include "typing_play_fixture.h"

#include <ctime>

#include "actor_services.h"
#include "frontend_services.h"
#include "rank_evaluation.h"
#include "typing_score.h"

using namespace play_test;

namespace {

// A strong run of player 0: every category at its best, stage 5 cleared with 3600.
void strong_run(player_record& r) {
    r.active = 1;
    r.typing_time = 36000;   // 4000 characters in that time: speed value 851, rank 0
    r.typed_count = 4000;
    r.run_keys = 1000;
    r.run_correct_keys = 990;
    r.words_timed = 10;
    r.word_frames = 500;
    r.words_presented = 100;
    r.words_finished = 100;
    r.difficulty_base = 100;
    r.difficulty_weighted = 95;
    r.run_awards = 20;
    r.stage_results[5] = { 1, 0, 3600, 0.0f };
}

TEST(Evaluation, TheWorkedRunScores43243) {
    Play play;
    g_spawned_count = g_rescue_count = 0;
    g_ending_bonus = 0;
    strong_run(g_players[0]);
    rank_evaluate_players();
    const player_evaluation& e = g_player_evaluations[0];
    for (u32 i = 0; i < evaluation_category_count; ++i) EXPECT_EQ(e.categories[i], 0) << i;
    // 35 x 0.1 x 3600 x 500 = 6,300,000; x 3 x 2.6 x 2.2 x 2 x 2 / 10000.
    EXPECT_EQ(e.score, 43243);
    EXPECT_EQ(e.player, 0);
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.stages[5].total, 3600);
    EXPECT_EQ(g_post_game_players, 1u);
    EXPECT_EQ(g_post_game_stage6, 0u);

    // Two cleared stages: the best two, times 1.2; the ending bonus is added once.
    g_players[0].stage_results[2] = { 1, 0, 3000, 0.0f };   // 18 x 0.1 x 3000 x 500 = 2,700,000
    g_ending_bonus = 1;
    rank_evaluate_player(0, &g_player_evaluations[0]);
    EXPECT_EQ(g_player_evaluations[0].score, s32((9000000.0 * 1.2 + 2000000.0) * 68.64 / 10000));
    EXPECT_EQ(g_ending_bonus, 0u);
}

TEST(Evaluation, CategoriesAndTheAwardsPenalty) {
    struct Case {
        u32 awards;
        u32 keys, correct;
        u8 accuracy;
        u8 floor;   // every category at least this
    };
    const Case cases[] = {
        { 20, 100, 98, 0, 0 },
        { 20, 100, 97, 1, 0 },
        { 20, 100, 90, 2, 0 },
        { 20, 0, 0, 4, 0 },      // no keys
        { 12, 100, 98, 1, 1 },
        { 4, 100, 98, 3, 3 },    // P = 3
    };
    for (const Case& c : cases) {
        Play play;
        strong_run(g_players[0]);
        g_players[0].run_awards = c.awards;
        g_players[0].run_keys = c.keys;
        g_players[0].run_correct_keys = c.correct;
        player_evaluation e{};
        rank_evaluate_player(0, &e);
        EXPECT_EQ(e.categories[1], c.accuracy) << c.awards << " " << c.correct;
        for (u8 cat : e.categories) EXPECT_GE(cat, c.floor);
    }
}

TEST(Evaluation, WordTimeClearRateAndDifficulty) {
    Play play;
    strong_run(g_players[0]);
    player_record& r = g_players[0];
    r.word_frames = 1200;   // 120 a word
    r.class_hits = 2;       // 2 x one cleared stage: one worse
    r.words_finished = 50;  // 50 x 1.2 = 60
    r.stray_hits = 3;       // - 15
    r.difficulty_weighted = 41;
    player_evaluation e{};
    rank_evaluate_player(0, &e);
    EXPECT_EQ(e.categories[2], 3);
    EXPECT_EQ(e.categories[3], 4) << "45";
    EXPECT_EQ(e.categories[4], 3);
    // Each category's factor has its own weight: speed 0.15, accuracy 0.13, word time 0.11,
    // clear rate and difficulty 0.1.
    EXPECT_EQ(e.score, s32(6300000.0 * (20 * 0.15) * (20 * 0.13) * (8 * 0.11) * (6 * 0.1) * (8 * 0.1) / 10000));
    r.words_timed = 0;
    r.difficulty_base = 0;
    rank_evaluate_player(0, &e);
    EXPECT_EQ(e.categories[2], 4);
    EXPECT_EQ(e.categories[4], 4);
    r.active = 0;
    g_players[1].active = 0;
    std::memset(g_player_evaluations, 0, sizeof g_player_evaluations);
    rank_evaluate_players();
    EXPECT_EQ(g_post_game_players, 0u);
    EXPECT_EQ(g_player_evaluations[0].score, 0) << "no evaluation without a run";
    // A weak run still scores at least 100.
    Play again;
    g_players[0].active = 1;
    rank_evaluate_player(0, &e);
    EXPECT_EQ(e.score, evaluation_score_min);
}

TEST(Evaluation, TitleByTheLastStagesDeviation) {
    struct Case {
        f32 deviation;
        u8 title;
    };
    const Case cases[] = { { 75.0f, 0x00 }, { 99.9f, 0x00 }, { 60.4f, 0x30 }, { 47.0f, 0x50 },
                           { 46.0f, 0x52 }, { 44.6f, 0x52 }, { 0.0f, 0x52 } };
    for (const Case& c : cases) EXPECT_EQ(rank_title_of_deviation(c.deviation), c.title) << c.deviation;
}

TEST(ScoreRows, InsertShiftsRowsAndSeals) {
    Play play;
    g_game_mode = 1;   // the second table
    score_row marker{};
    for (u32 row = 0; row < score_table_rows; ++row) {
        marker.total = u16(1000 - row);
        std::memcpy(g_user_data + 0xDD0 + row * sizeof(score_row), &marker, sizeof marker);
    }
    score_add(0, 950, 0);
    g_players[0].stage_results[5].deviation = 75.0f;
    const std::string long_name(40, 'N');
    rank_score_insert_texts(2, 0, long_name.c_str(), "2nd", "line one\nline two");
    score_row r{};
    ASSERT_EQ(rank_score_row_read(1, 2, &r), 1u);
    EXPECT_EQ(r.total, 950);
    EXPECT_EQ(r.player, 0);
    EXPECT_EQ(r.title, 0x00);
    EXPECT_EQ(std::string(r.name), std::string(24, 'N')) << "cut to the field";
    EXPECT_STREQ(r.second, "2nd");
    EXPECT_STREQ(r.comment, "line one\nline two");
    EXPECT_EQ(r.checksum, rank_table_checksum(reinterpret_cast<const u8*>(&r), 156));
    const std::time_t now = std::time(nullptr);
    EXPECT_EQ(r.year, std::gmtime(&now)->tm_year + 1900);
    ASSERT_EQ(rank_score_row_read(1, 3, &r), 1u);
    EXPECT_EQ(r.total, 998) << "the old row 2 moved down";
    ASSERT_EQ(rank_score_row_read(1, 7, &r), 1u);
    EXPECT_EQ(r.total, 994) << "the last row dropped";
    EXPECT_EQ(rank_score_row_read(3, 0, &r), 0u);
    EXPECT_EQ(rank_score_row_read(0, 8, &r), 0u);

    // No table in the other modes; no row past 7.
    std::vector<u8> before(g_user_data, g_user_data + user_data_size);
    g_game_mode = 4;
    rank_score_insert_texts(0, 0, "x", "y", "z");
    g_game_mode = 0;
    rank_score_insert_texts(8, 0, "x", "y", "z");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), g_user_data));
}

} // namespace
