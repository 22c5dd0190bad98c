// The results book: its turns and its name entry, and the time fields of its pages.
#include <gtest/gtest.h>

#include <cstring>

#include "game_state.h"
#include "keyboard_input.h"
#include "results_book.h"
#include "stage_services.h"
#include "typing_matcher.h"

namespace {

TEST(ResultsBook, TimeFieldsShowTheHourOnlyFromAnHourOn) {
    const struct { s32 cs; u8 count; u8 digits[7]; } cases[] = {
        { 359999, 6, { 5, 9, 5, 9, 9, 9 } },
        { 360000, 7, { 1, 0, 0, 0, 0, 0, 0 } },
        { 6123, 6, { book_blank, 1, 0, 1, 2, 3 } },
        { 3599999, 7, { 9, 5, 9, 5, 9, 9, 9 } },
    };
    for (const auto& c : cases) {
        const book_time t = book_time_of(c.cs);
        ASSERT_EQ(t.count, c.count) << c.cs;
        for (u32 i = 0; i < c.count; ++i) EXPECT_EQ(t.digits[i], c.digits[i]) << c.cs << " digit " << i;
    }
    const book_time q = book_time_one_minute(60000 + 6123);   // 11:01.23 drops the tens of minutes
    const u8 quiz[5] = { 1, 0, 1, 2, 3 };
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(q.digits[i], quiz[i]) << i;
}

struct BookTest : ::testing::Test {
    results_book book{};
    rank_record list{};
    void SetUp() override {
        typing_set_input_mode('A');
        list.rows[0].value = 500;
        results_book_begin(book, &list, 0, 1, 500, nullptr, nullptr);
        book.phase = 1;
    }
    void key(u8 code) {
        key_set_pressed(0, code);
        results_book_name_key(book);
        key_set_pressed(0, 0);
    }
};

TEST_F(BookTest, TheSixthNameCharacterIsCutAndYesStoresTheName) {
    ASSERT_EQ(book.name_state, 1);
    for (u32 i = 0; i < 6; ++i) key(0x04);   // A: あ each
    EXPECT_EQ(book.name.length, 5);
    key(key_code_enter);
    EXPECT_EQ(book.name_state, 3) << "the question opens on No";
    key(key_code_escape);
    EXPECT_EQ(book.name_state, 1);
    EXPECT_EQ(list.rows[0].name[0], 0) << "nothing is written before Yes";
    key(key_code_enter);
    key(key_code_up);
    EXPECT_EQ(book.name_state, 2);
    g_round_mark = 0;
    key(key_code_enter);
    EXPECT_EQ(book.name_state, 0);
    EXPECT_EQ(std::strlen(list.rows[0].name), 10u);
    EXPECT_EQ(g_round_mark, 1);
}

TEST_F(BookTest, AnUnrankedResultNeverOpensTheNameEntry) {
    results_book_begin(book, &list, 5, 4, 0, nullptr, nullptr);
    EXPECT_EQ(book.name_state, 0);
}

TEST_F(BookTest, ConfirmDuringATurnDoesNothing) {
    book.page = 1, book.flip_timer = 10;
    g_pad_pressed = 0x80008;
    results_book_step(book, nullptr);
    EXPECT_EQ(book.flip_timer, 11);
    EXPECT_EQ(book.page, 1);
    book.flip_timer = 60;
    results_book_step(book, nullptr);   // the turn ends: page 2, and the name entry comes first
    EXPECT_EQ(book.page, 2);
    EXPECT_EQ(results_book_visible_page(book), 1);
    results_book_step(book, nullptr);
    EXPECT_EQ(book.flip_timer, 0) << "a ranked result types its name before the last turn";
    g_pad_pressed = 0;
}

} // namespace
