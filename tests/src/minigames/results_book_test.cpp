// The results book: its turns and its name entry, and the time fields of its pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game_state.h"
#include "keyboard_input.h"
#include "book_hud.h"
#include "book_sheet.h"
#include "book_pages.h"
#include "rank_draw.h"
#include "results_book.h"
#include "stage_services.h"
#include "typing_kana_table.h"
#include "typing_matcher.h"
#include "../../../tools/content/book_page_pack.h"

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
    // Its records keep frames: rounded to hundredths, with the same single minute digit.
    const struct { s32 frames; u8 digits[5]; } rows[] = {
        { 36000 + 3674, { 1, 0, 1, 2, 3 } },   // 11:01.23
        { 1, { 0, 0, 0, 0, 2 } },              // 1.67 hundredths round up
        { 35999, { 9, 5, 9, 9, 8 } },
    };
    for (const auto& c : rows) {
        const book_time t = book_record_time_one_minute(c.frames);
        ASSERT_EQ(t.count, 5) << c.frames;
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(t.digits[i], c.digits[i]) << c.frames << " digit " << i;
    }
}

// The right page's summary rows stay apart and on the page: the grade row above (its label
// centred at 470, 108 and its digit from 520, 96), the history graph of the records page below
// (points of 16 from x 365 and from y 186 to 276), the book's right face from x 320 to 606 and
// y 25 to 455. A finished marathon's time is m:ss.cc, or h:mm:ss.cc with its hour left of x.
TEST(ResultsBook, SummaryRowsClearTheGradeAndTheHistoryGraph) {
    struct Box { f32 left, top, right, bottom; const char* what; };
    auto centred = [](f32 x, f32 y, f32 w, f32 h, const char* what) { return Box{ x - w / 2, y - h / 2, x + w / 2, y + h / 2, what }; };
    auto cross = [](const Box& a, const Box& b) { return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; };
    const Box grade_label = centred(470, 108, 64, 32, "grade label"), grade_digit = { 520, 96, 536, 128, "grade digit" };
    const Box graph = { 365, rank_history_heights[0], 365 + 226 + 16, rank_history_heights[4] + 16, "history graph" };
    auto time_row = [](s32 cs, const char* what) {
        const book_time t = book_time_of(cs);
        const f32 left = book_hud_time_left(t, 420);
        return Box{ left, book_summary_time_y, left + book_hud_time_width(t), book_summary_time_y + 32, what };
    };
    const Box rows[] = {
        time_row(6123, "time"),
        time_row(2 * 360000 + 6123, "time of two hours"),
        { 440, book_summary_time_y, 480 + 3 * 16, book_summary_time_y + 32, "distance" },
        centred(book_summary_finish_x, book_summary_marks_y, 128, 32, "finish sign"),
        centred(book_summary_record_x, book_summary_marks_y, 64, 32, "record mark"),
    };
    for (const Box& r : rows) {
        for (const Box& other : { grade_label, grade_digit, graph }) EXPECT_FALSE(cross(r, other)) << r.what << " crosses the " << other.what;
        EXPECT_GE(r.left, 320) << r.what;
        EXPECT_LE(r.right, 606) << r.what;
        EXPECT_GE(r.top, 25) << r.what;
        EXPECT_LE(r.bottom, 455) << r.what;
    }
    for (u32 t : { 0u, 1u })
        EXPECT_FALSE(cross(rows[t], rows[3]) || cross(rows[t], rows[4]) || cross(rows[3], rows[4])) << "the finished run's rows";
}

// The rank's marks as the pack builds them, seen in the book's view (8.5 units either side of
// the centre at the pages' 17, so a focal scale of 640): on the right page below its top edge,
// left of the grade label (from x 438) and the banner, and above the summary's time.
TEST(ResultsBook, RankMarksStayOnTheRightPageClearOfTheSummary) {
    using namespace wqcontent;
    const float c[3] = { 1, 1, 1 };
    struct Mark { const char* what; std::vector<ModelPlan> plans; };
    const Mark marks[] = { { "medal", { bookDisc(1.2f, c, c), bookRibbon(c) } }, { "rosette", { bookRosette() } },
                           { "no rank", { bookDisc(1.1f, c, c) } } };
    const f32 focal = 320.0f * 17.0f / 8.5f, page_top = 240.0f - book_face_half_height * focal / 17.0f;
    const f32 unit = book_mark_scale * focal / book_mark_depth;
    for (const Mark& m : marks) {
        f32 lo_x = 1e9f, hi_x = -1e9f, lo_y = 1e9f, hi_y = -1e9f;
        for (const ModelPlan& plan : m.plans)
            for (const ModelPart& part : plan.parts)
                for (const ModelBlock& block : part.blocks)
                    for (const ModelVertex& v : block.vertices)
                        lo_x = std::min(lo_x, v.x), hi_x = std::max(hi_x, v.x), lo_y = std::min(lo_y, v.y), hi_y = std::max(hi_y, v.y);
        EXPECT_GE(book_mark_y - hi_y * unit, page_top + 4.0f) << m.what << ": over the book's top edge";
        EXPECT_LE(book_mark_y - lo_y * unit, book_summary_time_y) << m.what << ": into the time row";
        EXPECT_GE(book_mark_x + lo_x * unit, 320.0f) << m.what << ": past the spine";
        EXPECT_LE(book_mark_x + hi_x * unit, 438.0f) << m.what << ": into the grade label";
    }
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

// A lone n in a name is ん in the question and in the list: before a consonant and at the end.
TEST_F(BookTest, ALoneNInTheNameIsNn) {
    for (char c : std::string("kenta")) key(u8(0x04 + (c - 'a')));
    key(key_code_enter);
    ASSERT_EQ(book.name_state, 3);
    EXPECT_STREQ(book.name.text, "\x82\xaf\x82\xf1\x82\xbd") << "けんた";
    key(key_code_escape);
    key(key_code_backspace);
    key(key_code_backspace);
    key(u8(0x04 + ('n' - 'a')));
    key(key_code_enter);
    EXPECT_STREQ(book.name.text, "\x82\xaf\x82\xf1") << "けん: the question shows no lone n";
    key(key_code_up);
    key(key_code_enter);
    EXPECT_STREQ(list.rows[0].name, "\x82\xaf\x82\xf1");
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

// The statistics page's figures: caps, s.cc of the pace (0.00 without words or keys, 9.99 at
// most), the weakest keys' shares of their five counts and their characters by input mode.
TEST(BookStatistics, FiguresAreCappedAndThePaceReadsAsSecondsAndHundredths) {
    const s32 limits[5] = { 42, 30, 20, 10, 10 };
    const typing_weak_key romaji[5] = { { 'k', 6 }, { 's', 3 }, { 'a', 1 }, { 0, 0 }, { 0, 0 } };
    book_play_figures f{};
    f.grade_limits = limits;
    f.grade = 2;
    f.words = 37, f.typed = 35, f.accuracy = 92;
    f.word_frames = 300, f.words_timed = 4;   // 75 frames a word: 1.25
    f.play_frames = 6000, f.correct_keys = 50;   // 120 frames a key: 2.00
    f.weak = romaji;
    f.input_mode = 'A';
    book_statistics s = book_statistics_of(f);
    EXPECT_EQ(s.marked_row, 2);
    EXPECT_EQ(s.grade_limits[1], 30);
    EXPECT_EQ(s.words, 37);
    EXPECT_EQ(s.typed, 35);
    EXPECT_EQ(s.accuracy, 92);
    EXPECT_EQ(s.per_word.seconds, 1);
    EXPECT_EQ(s.per_word.hundredths, 25);
    EXPECT_EQ(s.per_key.seconds, 2);
    EXPECT_EQ(s.per_key.hundredths, 0);
    ASSERT_EQ(s.weak_count, 3u) << "keys never missed are not listed";
    const struct { s32 share; const char* sjis; } rows[3] = { { 60, "\x82\x6a" }, { 30, "\x82\x72" }, { 10, "\x82\x60" } };
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(s.weak[i].share, rows[i].share) << i;
        EXPECT_STREQ(s.weak[i].sjis, rows[i].sjis) << i;
    }

    f.words = 12000, f.typed = -3, f.accuracy = 100;
    f.words_timed = 0;                       // no word timed, no key typed: 0.00 each
    f.correct_keys = 0;
    f.grade = 5;
    s = book_statistics_of(f);
    EXPECT_EQ(s.words, 9999);
    EXPECT_EQ(s.typed, 0);
    EXPECT_EQ(s.accuracy, 99);
    EXPECT_EQ(s.marked_row, -1);
    EXPECT_EQ(s.per_word.seconds * 100 + s.per_word.hundredths, 0);
    EXPECT_EQ(s.per_key.seconds * 100 + s.per_key.hundredths, 0);

    const struct { u32 frames; s32 seconds, hundredths; } paces[] = {
        { 59, 0, 98 }, { 60, 1, 0 }, { 599, 9, 98 }, { 600, 9, 99 }, { 100000, 9, 99 },
    };
    for (const auto& p : paces) {
        const book_seconds b = book_seconds_of(p.frames);
        EXPECT_EQ(b.seconds * 100 + b.hundredths, p.seconds * 100 + p.hundredths) << p.frames;
    }

    // Kana keys show the key's glyph; one key missed twice takes the whole share, capped at 99.
    const typing_weak_key kana[5] = { { kana_glyph_from_sjis("\x82\xa0", nullptr), 2 }, {}, {}, {}, {} };
    f.weak = kana;
    f.input_mode = 'K';
    s = book_statistics_of(f);
    ASSERT_EQ(s.weak_count, 1u);
    EXPECT_EQ(s.weak[0].share, 99);
    EXPECT_STREQ(s.weak[0].sjis, "\x82\xa0");
}
