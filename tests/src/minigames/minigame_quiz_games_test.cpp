// The picture quiz's and the card quiz's rules on fixtures: the end of a match, the picture's
// zoom and the question box's bounce, the overlap test of the computer's hunt, the card game's
// set-up from the quiz tables, its flip order and the cards' turn cycle.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/quiz_table_writer.h"
#include "minigame1.h"
#include "minigame11.h"
#include "quiz_tables.h"
#include "typing_matcher.h"
#include "wq_math.h"

namespace {

// The image is static, so its bytes outlive every test that loads it. ASSERT_EQ here leaves only
// this helper, so each caller has to ask HasFatalFailure() and return itself, or it would go on
// with tables that did not load.
void load_tables() {
    static const std::vector<std::uint8_t> file = wqcontent::quizTableFile();
    ASSERT_EQ(quiz_tables_load_image(file.data(), u32(file.size())), 1u);
}

TEST(PictureQuiz, TheMatchEndsAtAMajorityOrTheLastQuestion) {
    // Each row holds the question number, the length of the match, the right answers of both
    // players and the expected end. A majority is 3 of 5 or 4 of 7, so 3 right after question 4 of
    // 7 goes on. A tie does not lengthen a match: 4 to 4 at question 9 of 9 is over.
    struct Case {
        s32 q, count;
        u32 right0, right1, over;
    } cases[] = {
        { 3, 5, 3, 0, 1 },   // the third right answer of five ends it at once
        { 3, 5, 2, 1, 0 },
        { 4, 5, 2, 2, 0 },
        { 5, 5, 2, 2, 1 },   // at the latest after question 5
        { 2, 5, 2, 0, 0 },
        { 4, 7, 0, 4, 1 },
        { 4, 7, 3, 1, 0 },
        { 9, 9, 4, 4, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(minigame1_match_over(c.q, c.count, c.right0, c.right1), c.over) << c.q << " of " << c.count;
    // The second argument is the count held before. Byte 0 gives 5 although 7 was held, and byte 2
    // gives 9 although 5 was held.
    EXPECT_EQ(minigame1_question_count(0, 7), 5);
    EXPECT_EQ(minigame1_question_count(2, 5), 9);
    EXPECT_EQ(minigame1_question_count(3, 7), 7) << "another byte keeps the previous count";
}

TEST(PictureQuiz, BoxesOverlapWhenAnEdgeOfTheNarrowerLiesInside) {
    struct Case {
        f32 x1, y1, w1, h1, x2, y2, w2, h2;
        u32 overlap;
    } cases[] = {
        { 100, 100, 24, 96, 110, 120, 8, 8, 1 },
        { 100, 100, 24, 96, 140, 120, 8, 8, 0 },    // beside it
        { 100, 100, 24, 96, 100, 300, 8, 8, 0 },    // below it
        { 100, 100, 8, 8, 100, 100, 24, 96, 1 },    // either order
        { 100, 100, 8, 8, 100, 100, 8, 8, 0 },     // equal edges are not inside
        { 100, 100, 10, 10, 120, 100, 10, 10, 0 },  // edges touching only
    };
    // The comparison is strict, so two identical boxes at the same place report no overlap. A
    // caller that needs to catch that case has to test for it separately.
    for (const Case& c : cases)
        EXPECT_EQ(minigame1_boxes_overlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap) << c.x2 << "," << c.y2;
}

TEST(PictureQuiz, ThePictureGrowsFromAFifthToFullSizeWithTheTime) {
    g_minigame1 = minigame1_state{};
    g_minigame1.time_limit = 1800;
    // In state 5 the scale follows the time left.
    g_minigame1.state = 5;
    // The zoom moves the picture from its sheet place to the screen's centre as it grows.
    struct Case { s32 remaining; f32 scale, x, y; };
    // Scale and place both run in a straight line with the time used up. At 900 of 1800 half is
    // gone: 0.2 + 0.8 / 2 = 0.6, x is midway between 150 and 320 at 235, and y midway between 180
    // and 240 at 210.
    const Case cases[] = { { 1800, 0.2f, 150.0f, 180.0f }, { 900, 0.6f, 235.0f, 210.0f }, { 0, 1.0f, 320.0f, 240.0f } };
    for (const Case& c : cases) {
        g_minigame1.remaining = c.remaining;
        EXPECT_FLOAT_EQ(minigame1_picture_scale(), c.scale) << c.remaining;
        const minigame1_zoom z = minigame1_picture_zoom();
        EXPECT_FLOAT_EQ(z.scale, c.scale);
        EXPECT_NEAR(z.x, c.x, 1e-3f) << c.remaining;
        EXPECT_NEAR(z.y, c.y, 1e-3f) << c.remaining;
    }
    // Remaining is still 0 from the last row, which gave 1.0 in state 5. Outside that state the
    // time is ignored and the picture has its smallest size.
    g_minigame1.state = 0;
    EXPECT_FLOAT_EQ(minigame1_picture_scale(), 0.2f);
}

TEST(PictureQuiz, AVelocityBelowOnePixelStopsAtTheFirstBounce) {
    g_minigame1 = minigame1_state{};
    minigame1_box& b = g_minigame1.box;
    // The box is placed by its centre and is 100 wide, so with the edge at 320 its x may reach
    // 270. From 269 a step of 3.5 would lead to 272.5, so it is held at 270, and the turned -3.5
    // loses its fraction and becomes -3.
    b.x = 319.0f - 50.0f;
    b.vx = 3.5f;
    b.vy = 0.6f;
    b.changes = 1;
    minigame1_box_move(100.0f, 100.0f);
    EXPECT_FLOAT_EQ(b.x, 270.0f) << "held at the edge";
    EXPECT_FLOAT_EQ(b.vx, -3.0f) << "turned inwards and truncated";
    // The same on the other axis: -189.9 - 0.6 passes -190, which is 50 inside an edge at -240.
    // The turned 0.6 truncates to 0, so the box no longer moves up or down.
    b.y = -189.9f;
    b.vy = -0.6f;
    minigame1_box_move(100.0f, 100.0f);
    EXPECT_FLOAT_EQ(b.vy, 0.0f) << "a part below 1 stops that axis";
}

TEST(PictureQuiz, QuestionsComeFromTheirGroupWithEightAcceptedAnswers) {
    load_tables();
    if (HasFatalFailure()) return;
    typing_set_input_mode('A');
    g_minigame1 = minigame1_state{};
    // A group takes nine rows of the word table, and the whole-number division leaves out an
    // incomplete last group.
    g_minigame1.group_count = s32(quiz_table_count(quiz_table_picture_words) / 9);
    wqRandomize(3);
    minigame1_pick_groups();
    for (u32 i = 0; i < minigame1_places; ++i)
        for (u32 k = 0; k < i; ++k) EXPECT_NE(g_minigame1.groups[i], g_minigame1.groups[k]) << "G >= 9: no repeats";
    // The random pick is overwritten with group 0 before the set-up, so that the texts expected
    // below are fixed whatever the generator drew.
    g_minigame1.groups[0] = 0;
    g_minigame1.time_limit = 600;
    minigame1_question_setup();
    EXPECT_EQ(g_minigame1.remaining, 600);
    EXPECT_EQ(g_quiz.accepted_count, 8u);
    EXPECT_STREQ(g_quiz.accepted[0], "\x82\xdc\x82\xe9");   // まる
    EXPECT_STREQ(g_quiz.accepted[2], "\x82\xa6\x82\xf1");   // えん
    EXPECT_STREQ(g_minigame1.prompts[0].text, "MARU");
    EXPECT_EQ(g_quiz.length_limit, 10);
    // Before the first question, with nobody right, the match is not over.
    EXPECT_EQ(minigame1_match_over(0, 5, 0, 0), 0u);
}

TEST(CardQuiz, OneCardGivesALimitOfTwoAndNoScrambling) {
    load_tables();
    if (HasFatalFailure()) return;
    typing_set_input_mode('A');
    g_minigame11 = minigame11_state{};
    g_minigame11.n = 1;
    g_minigame11.level = 2;
    g_minigame11.time_limit = minigame11_time_limit(1, 2);
    EXPECT_EQ(g_minigame11.time_limit, 120);
    minigame11_question_setup();
    // The limit counts kana while strlen counts bytes: two kana of two bytes each make the 4
    // below.
    EXPECT_EQ(g_quiz.length_limit, 2);
    EXPECT_EQ(g_quiz.accepted_count, 1u);
    EXPECT_EQ(std::strlen(g_quiz.accepted[0]), 4u) << "a two-kana answer";
    // A single card has no other place to change with, so the swaps stay 0 at every level.
    for (s32 level = 0; level < 4; ++level) EXPECT_EQ(minigame11_flip_params(1, level).swaps, 0);
}

TEST(CardQuiz, BlankCardsStayOutOfTheJoinedAnswer) {
    load_tables();
    if (HasFatalFailure()) return;
    typing_set_input_mode('A');
    g_minigame11 = minigame11_state{};
    g_minigame11.n = 3;
    g_minigame11.time_limit = minigame11_time_limit(3, 1);
    minigame11_question_setup();
    EXPECT_EQ(g_quiz.length_limit, 10);
    std::string joined;
    u32 blanks = 0;
    // The cards stay in the array in the order of the answer; the shuffle changes only their row
    // and column. That is why index equals k and why joining the texts by k, without the blanks,
    // gives the answer back.
    for (u32 k = 0; k < 9; ++k) {
        const minigame11_card& c = g_minigame11.cards[k];
        EXPECT_EQ(c.index, s32(k));
        if (std::strncmp(c.text, "\x81\x48", 2) == 0) ++blanks;
        else joined += c.text;
    }
    EXPECT_GT(blanks, 0u);
    EXPECT_EQ(joined, std::string(g_minigame11.answer_text));
    EXPECT_EQ(std::strlen(g_quiz.accepted[0]), joined.size()) << "pieces of one kana each";
    // Every place of the grid is taken once after the shuffle.
    bool taken[9] = {};
    // Nine cards have to set nine flags, so one place used twice would leave another flag false.
    for (u32 k = 0; k < 9; ++k) taken[g_minigame11.cards[k].row * 3 + g_minigame11.cards[k].column] = true;
    for (bool t : taken) EXPECT_TRUE(t);
}

TEST(CardQuiz, TheFlipOrderComesNearerTheNumberOrderAsTheTimeRunsOut) {
    g_minigame11 = minigame11_state{};
    g_minigame11.n = 3;
    g_minigame11.level = 3;   // 7 swaps at the start
    g_minigame11.time_limit = 600;
    g_minigame11.remaining = 0;
    // Rebuilding the order draws random numbers, so a fixed seed makes the run repeatable.
    wqRandomize(11);
    minigame11_rebuild_order();
    for (s32 k = 0; k < 9; ++k) EXPECT_EQ(g_minigame11.order[k], k) << "plain order at the end";
    // With all the time left the full number of swaps applies. Swaps may undo one another in a
    // single run, so the displaced cards are summed over twenty runs.
    g_minigame11.remaining = 600;
    u32 moved = 0;
    for (u32 run = 0; run < 20; ++run) {
        minigame11_rebuild_order();
        for (s32 k = 0; k < 9; ++k) moved += g_minigame11.order[k] != k;
    }
    EXPECT_GT(moved, 0u) << "scrambled at the start";
}

TEST(CardQuiz, ACardTurnsOverPausesFaceUpAndTurnsBack) {
    g_minigame11 = minigame11_state{};
    g_minigame11.n = 1;
    g_minigame11.level = 3;   // speed 600, pause 60
    minigame11_card& c = g_minigame11.cards[0];
    c.turn_state = card_turning;
    u32 face_up = 0, frames = 0;
    // At 600 a step, half a turn of 0x8000 takes about 55 steps, so turning over, a pause of 60
    // and turning back need about 170. The bound of 400 keeps a card that never comes to rest from
    // hanging the test.
    for (; frames < 400 && !(c.turn_state == card_resting && frames > 0); ++frames) {
        minigame11_cards_step(1, 3);   // a timer below 5: nothing new starts
        face_up += c.angle == 0x8000 ? 1 : 0;
    }
    EXPECT_EQ(c.turn_state, card_resting);
    EXPECT_EQ(c.angle, 0);
    EXPECT_EQ(face_up, 62u) << "the open pause, and the frames of reaching it and leaving it";
    // The reveal opens it from any angle and holds it face up.
    c.turn_state = card_opening;
    // Forty steps at the turning speed would reach only 24000 of 32768, so this passes only if
    // opening runs faster than an ordinary turn.
    for (u32 i = 0; i < 40; ++i) minigame11_cards_step(1, 4);
    EXPECT_EQ(c.angle, 0x8000);
}

TEST(CardQuiz, TheComputerWaitsThreeSecondsBeforeItBuzzesIn) {
    g_minigame11 = minigame11_state{};
    g_minigame11.n = 1;
    g_minigame11.level = 3;   // seen 1 frame, 20 %
    g_minigame11.time_limit = 60;
    g_minigame11.remaining = 60;
    g_quiz = quiz_state{};
    g_minigame11.cards[0].angle = 0x8000;   // face up all along
    // The card is face up on every call, so only the timer can hold the computer back. 180 frames
    // are three seconds at 60 a second: the values 0 to 179 must leave it idle, and 180 lets it
    // answer.
    for (s32 t = 0; t < 180; ++t) {
        g_quiz.com.key_timer = t;
        minigame11_com_turn();
        ASSERT_EQ(g_quiz.players[1].state, quiz_idle) << t;
    }
    g_quiz.com.key_timer = 180;
    minigame11_com_turn();
    EXPECT_EQ(g_quiz.players[1].state, quiz_answering);
}

} // namespace
