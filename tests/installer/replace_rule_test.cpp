// Replacing existing files: the question's answers and the answers that hold for later files.
#include <gtest/gtest.h>

#include "replace_rule.h"

namespace {

constexpr u32 kOld = 0x30000000;
constexpr u32 kNew = 0x30010000;

TEST(ReplaceRule, AsksOnlyWhenNoEarlierAnswerDecides) {
    EXPECT_FALSE(decideWithoutAsking({}, kOld, kNew).has_value());
    EXPECT_EQ(decideWithoutAsking({true, false}, kNew, kOld), ReplaceDecision::Replace);
    EXPECT_EQ(decideWithoutAsking({true, true}, kNew, kOld), ReplaceDecision::Replace);  // no questions first
    EXPECT_EQ(decideWithoutAsking({false, true}, kOld, kNew), ReplaceDecision::Replace);
    EXPECT_EQ(decideWithoutAsking({false, true}, kNew, kOld), ReplaceDecision::Skip);
    EXPECT_EQ(decideWithoutAsking({false, true}, kNew, kNew), ReplaceDecision::Skip);  // only a newer one
    EXPECT_EQ(decideWithoutAsking({false, true}, 0, kNew), ReplaceDecision::Replace);  // unknown: older
}

TEST(ReplaceRule, AnswersDecideThisFileAndYesToAllTheRest) {
    struct Case { int answer; bool newerPressed; u32 existing; ReplaceDecision decision; bool noQuestionsAfter; };
    const Case cases[] = {
        {kAnswerYes, false, kNew, ReplaceDecision::Replace, false},
        {kAnswerNo, false, kOld, ReplaceDecision::Skip, false},
        {kAnswerCancel, false, kOld, ReplaceDecision::Cancel, false},
        {kAnswerYesToAll, false, kNew, ReplaceDecision::Replace, true},
        // Newer ends with Yes, and then this file too is replaced only when older.
        {kAnswerYes, true, kOld, ReplaceDecision::Replace, false},
        {kAnswerYes, true, kNew + 1, ReplaceDecision::Skip, false},
    };
    for (const auto& c : cases) {
        ReplaceState state{false, c.newerPressed};
        EXPECT_EQ(decideAfterAnswer(c.answer, state, c.existing, kNew), c.decision) << c.answer << "," << c.newerPressed;
        EXPECT_EQ(state.noQuestions, c.noQuestionsAfter) << c.answer;
        // Every later file follows without a question.
        if (c.noQuestionsAfter || c.newerPressed) {
            EXPECT_TRUE(decideWithoutAsking(state, kNew, kOld).has_value());
        }
    }
}

}  // namespace
