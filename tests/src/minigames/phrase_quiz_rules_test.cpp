// The phrase quiz's rules: phrases kept on lost lives, its grade, and meanings on two lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "phrase_quiz_rules.h"

namespace {

// An id of -1 stands for no phrase on the screen. The caption repeats the id, so a kept copy can
// be told from the others by its text as well.
quiz_phrase shown(s32 id) {
    quiz_phrase p{};
    p.question_id = id;
    p.word_count = 8;
    p.marked[3] = 1;
    std::snprintf(p.captions[0], sizeof p.captions[0], "q%d", id);
    return p;
}

// The watch compares the lives with those of the call before and keeps the phrase on a drop.
// Phrase 24 passes with the lives unchanged and leaves no entry; phrase 16 costs a life twice and
// takes two entries, as repeats are not merged.
TEST(PhraseQuiz, APhraseShownAgainAfterALostLifeIsKeptAgain) {
    phrase_quiz_state s;
    phrase_quiz_begin(s, 3);
    phrase_quiz_watch(s, shown(16), 3);
    phrase_quiz_watch(s, shown(16), 2);   // the life is lost on it
    phrase_quiz_watch(s, shown(-1), 2);
    phrase_quiz_watch(s, shown(24), 2);   // shown, answered
    phrase_quiz_watch(s, shown(16), 2);   // shown again
    phrase_quiz_watch(s, shown(16), 1);
    EXPECT_EQ(s.lives_lost, 2);
    EXPECT_EQ(s.history[0].question_id, 16);
    EXPECT_EQ(s.history[1].question_id, 16);
    EXPECT_STREQ(s.history[1].captions[0], "q16");
    EXPECT_EQ(s.history[1].marked[3], 1);
}

// Seven lives are lost, on ids 8 to 56, but only the first five phrases are kept: the last place
// holds 5 x 8 = 40, and lives_lost stops at 5 as well.
TEST(PhraseQuiz, TheHistoryHoldsFivePhrasesAndStartsEmpty) {
    phrase_quiz_state s;
    phrase_quiz_begin(s, 8);
    s32 lives = 8;
    for (s32 q = 1; q <= 7; ++q) {
        phrase_quiz_watch(s, shown(q * 8), lives);
        phrase_quiz_watch(s, shown(q * 8), --lives);
    }
    EXPECT_EQ(s.lives_lost, 5);
    EXPECT_EQ(s.history[4].question_id, 40);
    phrase_quiz_begin(s, 3);
    // The loss is counted, but the phrase is not copied: shown(-1) has id -1 and caption "q-1",
    // while the entry keeps id 0 and an empty caption.
    phrase_quiz_watch(s, shown(-1), 2);   // a life lost before any phrase
    EXPECT_EQ(s.lives_lost, 1);
    EXPECT_EQ(s.history[0].question_id, 0);
    EXPECT_EQ(s.history[0].captions[0][0], 0) << "no phrase of the earlier round";
}

// The limits belong to the quicker grade: 2400 frames still give 0 and 2401 give 1. The grade
// number rises with the time.
TEST(PhraseQuiz, GradesByTheClearedTime) {
    const struct { s32 frames, grade; } cases[] = { { 2400, 0 }, { 2401, 1 }, { 3000, 1 }, { 3001, 2 },
                                                   { 5400, 2 }, { 14400, 3 }, { 14401, 4 } };
    for (const auto& c : cases) EXPECT_EQ(phrase_quiz_grade(c.frames), c.grade) << c.frames;
}

std::string kana(u32 n) {
    std::string s;
    for (u32 i = 0; i < n; ++i) s += "\x82\xa0";
    return s;
}

TEST(PhraseQuiz, AMeaningTakesA17thCharacterOnlyWhenItIsTheComma) {
    const std::string comma = "\x81\x41";
    // In the third case the comma stays as the 17th character, the second line takes 16 of the 20
    // that follow, and the last 4 are dropped.
    const struct { std::string text, line1, line2; } cases[] = {
        { kana(16) + comma, kana(16) + comma, "" },
        { kana(17), kana(16), kana(1) },
        { kana(16) + comma + kana(20), kana(16) + comma, kana(16) },
        { kana(3), kana(3), "" },
    };
    for (const auto& c : cases) {
        char a[phrase_meaning_line_size], b[phrase_meaning_line_size];
        phrase_meaning_lines(c.text.c_str(), a, b);
        EXPECT_EQ(std::string(a), c.line1) << c.text.size();
        EXPECT_EQ(std::string(b), c.line2) << c.text.size();
    }
}

} // namespace

#include "phrase_texts.h"

namespace {

// Our phrases: every word converts, one word of each is marked, and every meaning fits two lines.
TEST(PhraseTexts, EveryPhraseHasAMarkedWordAndAMeaning) {
    // The words lie in one flat table, so a phrase is named by the index of its first word, a
    // multiple of phrase_length.
    for (s32 q = 0; q < phrase_word_count(); q += s32(phrase_length)) {
        SCOPED_TRACE(q);
        for (s32 k = 0; k < s32(phrase_length); ++k) ASSERT_NE(phrase_word_entry(q + k), nullptr);
        quiz_phrase p;
        ASSERT_EQ(phrase_layout_show(p, q), 1u);
        s32 marked = 0;
        // Marks are 0 or 1, so their sum is the number of marked words.
        for (s32 k = 0; k < p.word_count; ++k) marked += p.marked[k];
        EXPECT_EQ(marked, 1);
        const char* meaning = phrase_meaning(q, 0);
        ASSERT_NE(meaning, nullptr);
        // Counted in bytes: 52 are 26 double-byte characters, and two lines of 16 hold 32.
        EXPECT_LE(std::strlen(meaning), 52u);
    }
    EXPECT_EQ(phrase_meaning(s32(phrase_short_count * phrase_length), 1), nullptr) << "past the short table";
    EXPECT_EQ(phrase_meaning(phrase_word_count(), 0), nullptr);
    quiz_phrase p;
    EXPECT_EQ(phrase_layout_show(p, 3), 0u) << "not the start of a phrase";
    // p starts uninitialised, so the refusal itself must write the -1 that means no phrase is
    // shown.
    EXPECT_EQ(p.question_id, -1);
}

// The word a phrase's enemy carries: every word of the phrase in order as its caption, the marked
// one in corner brackets, and the marked word's reading and value.
TEST(PhraseTexts, AnEnemyCarriesTheWholePhraseAndTypesItsMarkedWord) {
    for (s32 phrase = 0; phrase < s32(phrase_text_count); ++phrase) {
        SCOPED_TRACE(phrase);
        const word_entry* w = phrase_target_word(phrase);
        ASSERT_NE(w, nullptr);
        std::string expected;
        const word_entry* marked = nullptr;
        for (u32 k = 0; k < phrase_length; ++k) {
            const phrase_chunk& c = phrase_texts[phrase].words[k];
            expected += c.marked ? std::string("\x81\x75") + c.text + "\x81\x76" : std::string(c.text);
            // The flat index of word k: phrase x phrase_length + k.
            if (c.marked) marked = phrase_word_entry(phrase * s32(phrase_length) + s32(k));
        }
        ASSERT_NE(marked, nullptr);
        EXPECT_EQ(std::string(w->text), expected);
        // The whole array is compared, so the units after the end must match too.
        EXPECT_EQ(std::memcmp(w->reading, marked->reading, sizeof w->reading), 0);
        EXPECT_EQ(w->value, marked->value);
    }
    EXPECT_EQ(phrase_target_word(-1), nullptr);
    EXPECT_EQ(phrase_target_word(s32(phrase_text_count)), nullptr);
}

} // namespace
