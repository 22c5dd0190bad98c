// The passage layout over small passages made here: markup, wrapping, the spacers, and the
// reading rows spaced again after a key while the captions stay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "passage_layout.h"
#include "passage_texts.h"
#include "romaji_reading.h"
#include "typing_matcher.h"

namespace {

const std::string a_char = "\x82\xa0";        // あ
// Markup is double-byte characters at the front of a word's text and can be stacked, as paragraph
// + page is below; the space goes at the end instead.
const std::string centred = "\x81\x93\x82\x62";
const std::string paragraph = "\x81\x4f";
const std::string page = "\x81\x93\x82\x6f";
const std::string space = "\x81\x40";

std::string chars(u32 n) {
    std::string s;
    for (u32 i = 0; i < n; ++i) s += a_char;
    return s;
}

struct fixture_word {
    std::string text;
    const char* romaji;
};

// The passage the entry function hands out.
std::vector<std::string> g_texts;
std::vector<word_entry> g_entries;
// Null outside the passage. build() passes the same 999 for every passage, so this null is what
// tells the layout where the words end.
const word_entry* entry_at(s32 i) { return i >= 0 && u32(i) < g_entries.size() ? &g_entries[u32(i)] : nullptr; }

void make_passage(const std::vector<fixture_word>& words) {
    g_texts.clear();
    g_entries.clear();
    // All texts go in before an address is taken: a later push_back could move the strings and
    // leave e.text dangling. The next call's clear ends these pointers too.
    for (const fixture_word& w : words) g_texts.push_back(w.text);
    for (size_t i = 0; i < words.size(); ++i) {
        word_entry e{};
        e.value = 30;
        e.text = g_texts[i].c_str();
        EXPECT_EQ(romaji_reading(words[i].romaji, e.reading, word_reading_size), 1u) << words[i].romaji;
        g_entries.push_back(e);
    }
}

// A line of 560 units holds 24 caption characters of 23 (552) but not 25 (575); the word lengths
// below are chosen around that.
constexpr passage_area area{ 40, 100, 560, 60 };

// The input mode is a global setting that outlives a test, so each test starts from romaji keys.
struct LayoutTest : ::testing::Test {
    passage_layout layout{};
    void SetUp() override { typing_set_input_mode('A'); }
    s32 build() { return passage_layout_build(layout, area, entry_at, 999, nullptr); }
    const passage_word& word(s32 p, s32 l, s32 w) { return layout.pages[p].words[l][w]; }
    // Where a row ends: its last word's x plus its characters at their spacing.
    f32 row_end(s32 p, s32 l, bool caption) {
        // The row needs at least one word. The sum includes the spacing after the last character,
        // so a caller that wants the last glyph's edge takes one spacing off.
        const passage_word& w = word(p, l, layout.pages[p].word_counts[l] - 1);
        return caption ? w.caption_x + (w.caption_spacing + passage_caption_char_width) * f32(w.caption_chars)
                       : w.reading_x + (w.reading_spacing + passage_romaji_char_width) * f32(w.reading_chars);
    }
};

struct CentredCase {
    u32 words, chars_each;
    s32 expected_width;   // T of the caption row
};
// 1.2 times the natural width while that stays within the line width minus 46; a row of one
// character has no gaps to spread over and gets spacing 0.
const CentredCase kCentred[] = {
    { 2, 4, s32(8 * 23 * 1.2f) },   // 220
    { 3, 7, 560 - 46 },             // 1.2 x 483 would pass 514
    { 1, 1, s32(23 * 1.2f) },       // N - 1 = 0
};

// For 2 words of 4: 8 x 23 = 184 natural, 220 spread, so the row starts (560 - 220) / 2 = 170
// units in from the left and each of its 7 gaps gets 36 / 7, about 5.14.
TEST_F(LayoutTest, CentredLinesTakeOneAndAFifthTheirNaturalWidthWithinTheMargin) {
    for (const CentredCase& c : kCentred) {
        SCOPED_TRACE(c.words * 10 + c.chars_each);
        std::vector<fixture_word> words;
        // Only the first word carries the mark, yet the expected width counts every word: one mark
        // centres the whole row.
        for (u32 i = 0; i < c.words; ++i) words.push_back({ (i == 0 ? centred : "") + chars(c.chars_each), "AI" });
        make_passage(words);
        ASSERT_EQ(build(), 1);
        ASSERT_EQ(layout.pages[0].line_count, 1);
        const passage_word& first = word(0, 0, 0);
        EXPECT_EQ(first.flags & passage_flag_centred, passage_flag_centred);
        EXPECT_FLOAT_EQ(first.caption_x, f32(area.left + (area.line_width - c.expected_width) / 2));
        const s32 n = s32(c.words * c.chars_each);
        const f32 e = n > 1 ? f32(c.expected_width - n * 23) / f32(n - 1) : 0.0f;
        EXPECT_FLOAT_EQ(first.caption_spacing, e);
        // The row spans its characters and the spread gaps (whole units at each word).
        EXPECT_NEAR(row_end(0, 0, true) - e, first.caption_x + f32(n * 23) + e * f32(n - 1), 1.0f + f32(c.words));
        // This only rules out a 0 / 0 in the spread; the reading row's actual spacing is not
        // compared here.
        EXPECT_FALSE(std::isnan(word(0, 0, 0).reading_spacing));
    }
}

// 30 characters take 690 units and fit no line, so waiting for a line with room would never place
// the word. Its neighbours of 69 units stay on lines of their own.
TEST_F(LayoutTest, AWordWiderThanTheLineGoesOnALineOfItsOwn) {
    make_passage({ { chars(3), "A" }, { chars(30), "I" }, { chars(3), "U" } });
    ASSERT_EQ(build(), 1) << "the long word is not retried onto later pages";
    const passage_page& p = layout.pages[0];
    ASSERT_EQ(p.line_count, 3);
    EXPECT_EQ(p.word_counts[0], 1);
    EXPECT_EQ(p.word_counts[1], 1);
    EXPECT_EQ(word(0, 1, 0).index, 1);
    EXPECT_FLOAT_EQ(word(0, 1, 0).caption_y, f32(area.top + area.line_pitch));
    EXPECT_EQ(word(0, 2, 0).index, 2);
}

// The marks on word 0 come where a line and a page already start, so they add nothing. The page
// mark on word 2 opens the second page, and the paragraph mark on word 3 opens that page's second
// line.
TEST_F(LayoutTest, BreaksAtTheStartOfALineOrPageAddNothingEmpty) {
    make_passage({ { paragraph + page + chars(2), "A" }, { chars(2), "I" }, { page + chars(2), "U" }, { paragraph + chars(2), "E" } });
    ASSERT_EQ(build(), 2);
    EXPECT_EQ(layout.pages[0].line_count, 1);
    EXPECT_EQ(layout.pages[0].word_counts[0], 2);
    EXPECT_EQ(word(0, 0, 1).flags & passage_flag_paragraph_end, passage_flag_paragraph_end) << "the word before a page break ends its paragraph";
    EXPECT_EQ(layout.pages[1].line_count, 2);
    // The index counts through the whole passage and does not start again on a new page.
    EXPECT_EQ(word(1, 0, 0).index, 2);
    EXPECT_FLOAT_EQ(word(1, 0, 0).caption_y, f32(area.top));
    EXPECT_EQ(word(1, 1, 0).index, 3);
    EXPECT_EQ(word(1, 1, 0).flags & passage_flag_paragraph_end, passage_flag_paragraph_end) << "the passage's last word";
}

TEST_F(LayoutTest, TrailingSpacesWidenTheGapOnlyWhileItFits) {
    std::vector<fixture_word> words;
    for (u32 i = 0; i < 8; ++i) words.push_back({ chars(2) + space, "A" });
    make_passage(words);
    build();
    const passage_page& p = layout.pages[0];
    ASSERT_EQ(p.word_counts[0], 8);
    EXPECT_FLOAT_EQ(word(0, 0, 0).trailing_gap, passage_trailing_space_gap);
    EXPECT_STREQ(word(0, 0, 0).caption, chars(2).c_str()) << "the space is cut off the caption";
    // This passage and the next lie on either side of the limit: 560 - 23 x 23 = 31 and 560 - 24 x
    // 23 = 8.
    make_passage({ { chars(23) + space, "A" }, { chars(1), "I" } });
    build();
    EXPECT_FLOAT_EQ(word(0, 0, 0).trailing_gap, passage_trailing_space_gap) << "23 characters leave 31 units";
    make_passage({ { chars(24) + space, "A" }, { chars(1), "I" } });
    build();
    EXPECT_FLOAT_EQ(word(0, 0, 0).trailing_gap, 0.0f) << "24 characters leave 8 units, too few for the gap";
}

// Justified lines end on the right margin; a key that switches SHI to SI shortens the reading,
// and the reading row is spaced again to the margin while the captions stay where they were.
TEST_F(LayoutTest, ASpellingSwitchRespacesTheReadingRowOnly) {
    std::vector<fixture_word> words;
    for (u32 i = 0; i < 7; ++i) words.push_back({ chars(4), "SHIKASHI" });
    make_passage(words);
    typing_context context{};
    typing_context_init(&context);
    build();
    ASSERT_GE(layout.pages[0].line_count, 2);
    const s32 on_line = layout.pages[0].word_counts[0];
    ASSERT_GT(on_line, 1);
    const f32 margin = f32(area.left + area.line_width);
    // The slack grows with the words on the row because each word's x may be off by a rounding to
    // whole units.
    EXPECT_NEAR(row_end(0, 0, false), margin, f32(on_line) + 1.0f);

    // It has to be a reference: the context gets the address of the prompt inside the layout, and
    // the keys reach the prompt only through that context.
    passage_word& first = layout.pages[0].words[0][0];
    typing_begin_word(&context, &first.prompt);
    // A copy by value, taken after the word begins and before any key, so the comparisons below
    // show only what the keys and the respacing changed.
    const passage_page before = layout.pages[0];
    ASSERT_EQ(first.reading_chars, 8);
    typing_input_key(&context, 'S');
    typing_input_key(&context, 'I');
    minigame3_respace_readings(layout, 0, 0, 0, &context);
    EXPECT_EQ(first.reading_chars, 6) << first.prompt.text;   // SIKASI: the choice carries on
    // Fewer letters have to fill the same row, so the gaps grow.
    EXPECT_GT(first.reading_spacing, before.words[0][0].reading_spacing);
    EXPECT_NEAR(row_end(0, 0, false), margin, f32(on_line) + 1.0f);
    for (s32 l = 0; l < layout.pages[0].line_count; ++l)
        for (s32 w = 0; w < layout.pages[0].word_counts[l]; ++w) {
            // Compared exactly and on every line of the page: the captions must not be worked out
            // again, not even to nearly the same place.
            EXPECT_EQ(layout.pages[0].words[l][w].caption_x, before.words[l][w].caption_x);
            EXPECT_EQ(layout.pages[0].words[l][w].caption_spacing, before.words[l][w].caption_spacing);
        }
}

// In kana-key mode the reading row counts hiragana at their own width and hangs lower.
TEST_F(LayoutTest, KanaKeyModeMeasuresHiragana) {
    // The mode has to be set before the build, which measures the readings by it. It is put back
    // right after, so a failed check cannot leave kana mode on.
    typing_set_input_mode('K');
    make_passage({ { chars(2), "SHIKASHI" }, { chars(1), "KYOU" }, { chars(2), "GAKKOU" } });
    build();
    typing_set_input_mode('A');
    const passage_word& w = word(0, 0, 0);
    // し, か and し, where romaji mode counts 8 letters for the same word.
    EXPECT_EQ(w.reading_chars, 3);
    EXPECT_FLOAT_EQ(w.reading_width, 3 * passage_kana_char_width);
    EXPECT_FLOAT_EQ(w.reading_y, w.caption_y + passage_kana_reading_drop);
    EXPECT_EQ(word(0, 0, 1).reading_chars, 3) << "a compound shows as two hiragana";
    EXPECT_EQ(word(0, 0, 2).reading_chars, 4) << "hiragana, not the keys (a voiced kana takes two)";
}

// The result is 1 when the whole spelling converts and 0 when it is refused. Units are table
// numbers, one for each kana sound, and a zero ends the list.
TEST(RomajiReading, SpellingsBecomeUnits) {
    u16 out[16];
    EXPECT_EQ(romaji_reading("SHIKASHI", out, 16), 1u);
    EXPECT_EQ(out[0], 190);   // し
    EXPECT_EQ(out[1], 145);   // か
    // SHI, KA, SHI fill three places, so the fourth holds the end.
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(romaji_reading("NATTOU", out, 16), 1u);
    EXPECT_EQ(out[1], 203) << "a doubled consonant is the small tsu";
    EXPECT_EQ(out[2], 177);
    EXPECT_EQ(romaji_reading("RINNGO", out, 16), 1u);
    // NN is ん, a unit apart from the small tsu that other doubled consonants give.
    EXPECT_EQ(out[1], 202);
    EXPECT_EQ(romaji_reading("KE-KI", out, 16), 1u);
    EXPECT_EQ(out[1], 285) << "the long vowel mark";
    EXPECT_EQ(romaji_reading("Q", out, 16), 0u) << "a letter that spells nothing is refused";
    // Ten vowels need ten units and only four fit; the reading is refused, not cut short.
    EXPECT_EQ(romaji_reading("AIUEOAIUEO", out, 4), 0u) << "no room";
}

} // namespace

namespace {

// Every chunk of our passages converts, and every passage lays out within the book.
TEST(PassageTexts, EveryPassageConvertsAndLaysOut) {
    // One layout serves every passage, so each build must clear what the last one left, or the
    // count of placed words would be wrong.
    static passage_layout layout;
    typing_set_input_mode('A');
    ASSERT_GE(passage_text_count, 10u);
    for (u32 p = 0; p < passage_text_count; ++p) {
        SCOPED_TRACE(p);
        const s32 n = passage_word_count(s32(p));
        ASSERT_GT(n, 10);
        ASSERT_LE(u32(n), passage_chunks_max);
        for (s32 i = 0; i < n; ++i) ASSERT_NE(passage_word_entry(s32(p), i), nullptr) << passage_texts[p].chunks[i].romaji;
        EXPECT_EQ(passage_word_entry(s32(p), n), nullptr);
        static s32 current;
        // Assigned apart from the declaration, since a static's initialiser would run only for the
        // first passage. Being static, it needs no capture, which lets the lambda act as a plain
        // function like entry_at.
        current = s32(p);
        const s32 pages = passage_layout_build(layout, area, [](s32 i) { return passage_word_entry(current, i); }, 999, nullptr);
        EXPECT_GE(pages, 1);
        EXPECT_LT(pages, 16);
        s32 placed = 0;
        for (s32 pg = 0; pg < pages; ++pg)
            for (s32 l = 0; l < layout.pages[pg].line_count; ++l) placed += layout.pages[pg].word_counts[l];
        EXPECT_EQ(placed, n) << "every chunk has a place";
    }
}

} // namespace
