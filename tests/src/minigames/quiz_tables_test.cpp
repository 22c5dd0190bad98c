/*
 * Builds the quiz table file in memory with the content tool's writer and loads it with the game's
 * reader, which checks the two against each other. One test reads words and counts back by table
 * and index; the other alters a good file, or the length given for it, and expects a refusal. The
 * loaded tables are shared state, so what a lookup returns depends on the load before it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/quiz_table_writer.h"
#include "quiz_tables.h"
#include "typing_matcher.h"

namespace {

// The file is built once, and each caller gets its own copy to alter.
std::vector<std::uint8_t> written() {
    static const std::vector<std::uint8_t> bytes = wqcontent::quizTableFile();
    return bytes;
}

// Copied bytewise, so the offset needs no alignment; four bytes must remain from it on.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST(QuizTables, TheWrittenTablesReadBackByIndex) {
    const std::vector<std::uint8_t> file = written();
    ASSERT_EQ(quiz_tables_load_image(file.data(), u32(file.size())), 1u);
    const u32 words = quiz_table_count(quiz_table_picture_words);
    const u32 groups = quiz_table_count(quiz_table_picture_index);
    EXPECT_GE(groups, 40u);
    EXPECT_EQ(words, groups * 9);
    // Group 0: the question, then eight answers with readings; the first answer is 丸 (まる).
    const word_entry* question = quiz_table_word(quiz_table_picture_words, 0);
    ASSERT_NE(question, nullptr);
    // A question is only shown, so its reading ends at once.
    EXPECT_EQ(question->reading[0], 0);
    const word_entry* answer = quiz_table_word(quiz_table_picture_words, 1);
    ASSERT_NE(answer, nullptr);
    EXPECT_STREQ(answer->text, "\x8a\xdb");
    typing_set_input_mode('K');
    typing_prompt p;
    typing_prompt_reset(&p);
    typing_prompt_set_word(&p, answer->text, answer->reading);
    EXPECT_STREQ(typing_prompt_text(&p), "\x82\xdc\x82\xe9");
    typing_set_input_mode('A');
    // A small kana joins the kana before it: じゅうじ reads as three units.
    const word_entry* cross = quiz_table_word(quiz_table_picture_words, 6 * 9 + 3);
    // Group 6, third answer: じゅ, う and じ fill places 0 to 2, and the end is in place 3.
    ASSERT_NE(cross, nullptr);
    EXPECT_NE(cross->reading[2], 0);
    EXPECT_EQ(cross->reading[3], 0);
    for (u32 n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const u32 id = quiz_table_cards_1 + n - 1;
        // Table n holds sets of n x n cards, so n = 4 needs at least 160 records.
        EXPECT_GE(quiz_table_count(id) / (n * n), 10u);
        EXPECT_EQ(quiz_table_count(id) % (n * n), 0u);
    }
    // Out of range, and the wrong kind.
    EXPECT_EQ(quiz_table_word(quiz_table_picture_words, -1), nullptr);
    EXPECT_EQ(quiz_table_word(quiz_table_picture_words, s32(words)), nullptr);
    EXPECT_EQ(quiz_table_word(quiz_table_picture_index, 0), nullptr);
    EXPECT_EQ(quiz_table_value(quiz_table_picture_index, s32(groups)), -1);
    EXPECT_EQ(quiz_table_value(quiz_table_picture_words, 0), -1);
    EXPECT_EQ(quiz_table_count(99), 0u);
}

TEST(QuizTables, ADamagedFileIsRefusedWhole) {
    const std::vector<std::uint8_t> good = written();
    const std::size_t first_entry = sizeof(quiz_file_header);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        std::size_t size;
    } cases[] = {
        { "magic", 0, 0, good.size() },
        { "table count past the directory", 8, 1000, good.size() },
        { "records past the end", first_entry + 8, 0x10000000, good.size() },
        { "offset past the end", first_entry + 12, u32(good.size()), good.size() },
        { "unknown kind", first_entry + 4, 7, good.size() },
        { "cut short", 0, quiz_file_magic, good.size() - 1 },
        { "shorter than its header", 0, quiz_file_magic, 8 },
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        // Written in every case; the two length cases put the right magic back and so change only
        // the size.
        put32(bad, c.at, c.value);
        EXPECT_EQ(quiz_tables_load_image(bad.data(), u32(c.size)), 0u) << c.what;
        // After a refusal no table can be read, not even the undamaged ones.
        EXPECT_EQ(quiz_table_count(quiz_table_picture_words), 0u) << c.what;
    }
    // A text without its end within the field.
    std::vector<std::uint8_t> bad = good;
    quiz_table_entry e;
    std::memcpy(&e, bad.data() + first_entry, sizeof e);
    // Fills the whole field, so no zero is left to end the text.
    std::memset(bad.data() + e.offset + offsetof(quiz_word_record, text), 'A', quiz_record_text_size);
    EXPECT_EQ(quiz_tables_load_image(bad.data(), u32(bad.size())), 0u);
    // A good file loads again after the refusals.
    EXPECT_EQ(quiz_tables_load_image(good.data(), u32(good.size())), 1u);
}

} // namespace
