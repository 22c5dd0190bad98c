#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "typing_matcher.h"
#include "word_deck.h"

namespace {

// Code page 932: a lead byte 0x81..0x9F or 0xE0..0xFC takes a trail byte 0x40..0x7E or
// 0x80..0xFC. The deck holds double-byte characters only.
bool is_double_byte_text(const char* text, std::string* why) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (!*p) { *why = "empty"; return false; }
    while (*p) {
        const unsigned lead = p[0], trail = p[1];
        if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) { *why = "bad lead byte"; return false; }
        if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC))) { *why = "bad trail byte"; return false; }
        p += 2;
    }
    return true;
}

// Types the word as its prompt shows it, until the matcher calls it done (a closing ん is done
// at its first N), and returns the last result.
u8 type_word(const word_entry& w, char mode, std::string* keys) {
    typing_set_input_mode(mode);
    typing_context typist{};
    typing_context_init(&typist);
    typing_prompt prompt{};
    typing_prompt_reset(&prompt);
    typing_prompt_set_word(&prompt, w.text, w.reading);
    typing_begin_word(&typist, &prompt);
    typing_prompt_build(&prompt, &typist);
    *keys = prompt.text;
    u8 last = 0;
    for (char k : *keys) {
        last = typing_input_key(&typist, k);
        if (last & (typing_result_done | typing_result_miss)) break;
    }
    return last;
}

TEST(WordDeck, EveryEntryIsWellFormed) {
    std::set<std::string> texts;
    for (u32 i = 0; i < word_deck_record_count; ++i) {
        const word_entry& w = minigame_word_deck[i];
        SCOPED_TRACE(i);
        std::string why;
        ASSERT_NE(w.text, nullptr);
        EXPECT_TRUE(is_double_byte_text(w.text, &why)) << why;
        EXPECT_LT(std::strlen(w.text), 128u);   // fits the copies of word chains and shared words
        EXPECT_TRUE(texts.insert(w.text).second) << "the same text twice";
        EXPECT_GE(w.value, 18);
        EXPECT_LE(w.value, 67);
        EXPECT_EQ(w.flags, 0);
        u32 n = 0;
        while (n < word_reading_size && w.reading[n]) {
            EXPECT_LT(w.reading[n], kana_unit_count);
            ++n;
        }
        EXPECT_GT(n, 0u);
        EXPECT_LE(n, typing_reading_max_units);   // ends within the record, and the matcher takes it whole
        EXPECT_NE(w.reading[0], kana_code_sokuon);
    }
    EXPECT_EQ(minigame_word_deck[word_deck_record_count].value, word_deck_end_value);
}

TEST(WordDeck, EveryWordIsTypeableInBothInputModes) {
    for (u32 i = 0; i < word_deck_record_count; ++i) {
        const word_entry& w = minigame_word_deck[i];
        std::string keys;
        EXPECT_EQ(type_word(w, 'A', &keys), typing_result_done) << i << " romaji " << keys;
        EXPECT_EQ(type_word(w, 'K', &keys), typing_result_done) << i << " kana keys";
    }
    typing_set_input_mode('A');
}

// The categories and their targets as the deck's start-up builds them: a category ends before
// the record whose text is the next name; its target is trunc(30 x q x 0.85f) with q the
// integer quotient of its value sum (which takes in the next title's value) by its records - 1.
TEST(WordDeck, CategoriesHaveTheirSizesAndTargets) {
    struct Category { s32 first, last, target; };
    Category found[word_deck_category_count] = {};
    u32 k = 0;
    s32 sum = minigame_word_deck[0].value;
    ASSERT_EQ(sum, 50);
    const char* const* name = minigame_deck_category_names + 1;
    const auto close = [&](s32 last) {
        found[k].last = last;
        const s32 q = sum / (last - found[k].first);
        found[k].target = static_cast<s32>(30.0 * q * static_cast<double>(0.85f));
    };
    for (s32 i = 1; minigame_word_deck[i].value != word_deck_end_value; ++i) {
        sum += static_cast<s16>(minigame_word_deck[i].value);
        if (*name && std::strcmp(minigame_word_deck[i].text, *name) == 0) {
            close(i - 1);
            ++k;
            ASSERT_LT(k, word_deck_category_count);
            found[k].first = i;
            sum = 0;
            ++name;
        }
    }
    close(static_cast<s32>(word_deck_record_count) - 1);
    EXPECT_EQ(k, word_deck_category_count - 1);
    EXPECT_EQ(minigame_deck_category_names[word_deck_category_count], nullptr);
    EXPECT_STREQ(minigame_deck_category_names[0], minigame_word_deck[0].text);

    const Category expected[] = { { 0, 61, 1071 }, { 62, 121, 1096 }, { 122, 195, 1122 }, { 196, 255, 1173 }, { 256, 316, 1045 } };
    for (u32 c = 0; c < word_deck_category_count; ++c) {
        EXPECT_EQ(found[c].first, expected[c].first) << c;
        EXPECT_EQ(found[c].last, expected[c].last) << c;
        EXPECT_EQ(found[c].target, expected[c].target) << c;
    }
}

} // namespace
