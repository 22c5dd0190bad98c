// Ranking widgets over the layouts the data pack ships: glyph cells of the ranking font,
// text fields with line feeds and short fields, times and capped numbers as the digits a
// layout shows, the score-table column of a written and an unwritten row, a player's summary,
// the history graph's points and lines, and the page lists of VS Boss chapters and mini games.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/content/layout_content.h"
#include "framework_services.h"
#include "layout_file.h"
#include "light_faders.h"
#include "rank_draw.h"
#include "rank_numbers.h"
#include "rank_page_cells.h"
#include "rank_pages.h"
#include "rank_panels.h"
#include "rank_pictures.h"
#include "rank_screen_sets.h"
#include "rank_screens.h"
#include "rank_sheet_cells.h"
#include "rank_sheets.h"
#include "rank_tables.h"
#include "rank_text.h"
#include "render_queue.h"
#include "user_data.h"

namespace {

struct Drawn {
    std::string name;
    std::vector<f64> args;
};
// The log of calls in the order they were made. It grows through a test, so clear it before the
// draw that is to be examined.
std::vector<Drawn> g_drawn;
void record(const char* name, const f64* args, u32 count) { g_drawn.push_back({ name, std::vector<f64>(args, args + count) }); }

// The pack's layout file, and a layout of our own for the fields.
struct RankWidgets : ::testing::Test {
    // Declared before field, which keeps the addresses of these parts and of style. Resizing the
    // vector would leave field pointing at freed memory.
    std::vector<sprite_layout_part> parts = std::vector<sprite_layout_part>(200);
    sprite_layout_style style = { 0.0f, 1.0f, 5 };
    sprite_layout field{ 200, parts.data(), &style, 1 };

    void SetUp() override {
        layout_register_clear();
        const std::vector<u8> file = wqcontent::layoutFile();
        ASSERT_EQ(layout_tables_load_from(file.data(), u32(file.size())), 1u);
        ASSERT_NE(rank_font_sheet(), nullptr);
        // These parts start visible and without a link to another layout, which is how later
        // checks recognise a part that a widget has not touched.
        for (sprite_layout_part& p : parts) p = wqcontent::wholePicturePart(0, 0);
        g_drawn.clear();
        // Hooked up last, so that calls made while loading stay out of the log.
        g_standin_call_hook = record;
    }
    void TearDown() override {
        // Recording stops before the layouts are dropped, so the clean-up does not add to the log.
        g_standin_call_hook = nullptr;
        layout_tables_forget();
        layout_register_clear();
    }

    // The cell of `source` that the part shows, or -1 when hidden or not linked there.
    s32 cell(const sprite_layout& layout, s32 part, const sprite_layout* source) const {
        const sprite_layout_part& p = layout.parts[part];
        const sprite_layout* from = nullptr;
        s32 at = -1;
        // The link must lead to the very layout asked for. The same cell number in another sheet
        // gives -1, so a digit taken from the wrong font does not pass.
        if (!p.visible || !layout_part_link(p, &from, &at, nullptr) || from != source) return -1;
        return at;
    }
    // The visible digits of parts first .. first + count - 1, as text.
    std::string digits(const sprite_layout& layout, s32 first, s32 count, u32 digit_layout) const {
        std::string s;
        for (s32 i = first; i < first + count; ++i) {
            const s32 d = cell(layout, i, rank_digit_layout(digit_layout));
            // Hidden parts are skipped rather than shown as blanks, so a number without leading
            // zeros comes out shorter than its field.
            if (d >= 0) s += char('0' + d);
        }
        return s;
    }
    // The three fields of two digits start at offsets 0, 3 and 6; the parts at 2 and 5 between
    // them are not looked at. A hidden leading digit gives "1:00:00".
    std::string time_shown(s32 first) const {
        const u32 d = layout_rank_digits_score;
        return digits(field, first, 2, d) + ":" + digits(field, first + 3, 2, d) + ":" + digits(field, first + 6, 2, d);
    }
};

TEST_F(RankWidgets, GlyphCellsOfHiraganaKatakanaAndOtherCharacters) {
    struct Case {
        const char* text;
        s32 cell;
    };
    // The texts are Shift-JIS, two bytes to a full-width character. The plain kana come first, and
    // five characters of each script's voiced row lie apart, from cell 242 for hiragana and 247
    // for katakana.
    const Case cases[] = {
        { "", 0 },
        { "\x82\xa0", 0 },      // あ
        { "\x82\xf0", 44 },     // を
        { "\x82\xaa", 242 },    // が: the dakuten row's first five sit at the end of the hiragana
        { "\x82\xcf", 61 },     // ぱ
        { "\x83\x41", 75 },     // ア: the katakana follow
        { "\x83\x4b", 247 },    // ガ: 242 + 5
        { "\x83\x93", 120 },    // ン: 45 + 75
        { "\x82\x4f", 169 },    // ０
        { "A", 170 },           // ASCII as its full-width form
        { "\x81\x66", 252 },    // ’
        { "\x81\x40", -1 },     // the full-width space: no cell
        { "\x88\x9f", -1 },     // a kanji
    };
    for (const Case& c : cases) EXPECT_EQ(rank_glyph_index(c.text), c.cell) << c.text;
    // Null gives 0 like the empty text, and 0 is also the cell of the first hiragana. The index
    // alone cannot tell "no text", so code that shows text has to test for its end first.
    EXPECT_EQ(rank_glyph_index(nullptr), 0);
}

TEST_F(RankWidgets, TheSheetShowsEachCharacterAtTheCellItIsLookedUpBy) {
    s32 drawn = 0;
    for (s32 cell = 0; cell < rank_font_cells; ++cell) {
        const u16 code = rank_sheet_cell_codes[cell];
        // A code of 0 marks a cell with no character, which has nothing to look up.
        if (!code) continue;
        // The code holds the lead byte in its high half: 0x82A0 becomes the bytes 82 A0 and a
        // closing zero.
        const char ch[3] = { char(code >> 8), char(code & 0xFF), 0 };
        EXPECT_EQ(rank_glyph_index(ch), cell) << std::hex << code;
        ++drawn;
    }
    // Guards against a nearly empty code table, with which the loop would pass having checked
    // almost nothing.
    EXPECT_GT(drawn, 200);
}

TEST_F(RankWidgets, DefaultRowsAreWrittenInTheFontsCharacters) {
    for (u32 r = 0; r < 8; ++r) {
        const score_row row = rank_default_score_row(r);
        for (const char* text : { row.name, row.second, row.comment }) {
            ASSERT_NE(text[0], 0);
            // A byte above 127 leads a two-byte character. Stepping by one there would look up its
            // second half as a character of its own.
            for (const char* c = text; *c; c += u8(*c) > 127 ? 2 : 1) {
                const s32 cell = rank_glyph_index(c);
                // Must stop the test on failure, since the cell is used as an index on the next
                // line.
                ASSERT_GE(cell, 0) << "row " << r << " at byte " << (c - text);
                // A character may have a cell number while the sheet holds no picture there, and
                // it would then show as a gap.
                EXPECT_NE(rank_sheet_cell_codes[cell], 0) << "row " << r << " at byte " << (c - text);
            }
        }
    }
}

TEST_F(RankWidgets, TextTakesOnePartACharacterAndStaysInsideItsField) {
    const sprite_layout* sheet = rank_font_sheet();
    // A line feed jumps to part 15; a character without a cell keeps its part hidden.
    rank_layout_set_text(&field, 10, "\x82\xa0\x81\x40\x82\xa2\n\x83\x41", 20);
    // The field runs from part 10 to 29. The text fills parts 10 to 12, the middle one with the
    // space, and its line feed moves on to 10 + 15 = 25, so the parts from 13 to 24 must be
    // hidden.
    EXPECT_EQ(cell(field, 10, sheet), 0);
    EXPECT_FALSE(field.parts[11].visible);
    EXPECT_EQ(cell(field, 12, sheet), 1);
    for (s32 p = 13; p < 25; ++p) EXPECT_FALSE(field.parts[p].visible) << p;
    EXPECT_EQ(cell(field, 25, sheet), 75);
    EXPECT_FALSE(field.parts[26].visible);
    EXPECT_TRUE(field.parts[30].visible) << "past the field: untouched";

    struct Case {
        const char* what;
        const char* text;
        s32 count;
        s32 shown;   // parts of the field showing a cell
    };
    // Seven characters in five parts show five. From a short field the line feed's jump of 15
    // lands outside, so the text after it is dropped, and a lead byte without its second half
    // shows nothing.
    const Case cases[] = {
        { "count 0 hides nothing", "\x82\xa0", 0, 0 },
        { "a name of 12 cut at its count", "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0", 5, 5 },
        { "a line feed past the field", "\x82\xa0\n\x82\xa0", 5, 1 },
        { "a lead byte at the end", "\x82\xa0\x82", 5, 1 },
        { "an empty name", "", 5, 0 },
    };
    for (const Case& c : cases) {
        // The case before may have hidden or linked parts, so they are made untouched again.
        for (sprite_layout_part& p : parts) p = wqcontent::wholePicturePart(0, 0);
        rank_layout_set_text(&field, 50, c.text, c.count);
        s32 shown = 0;
        for (s32 p = 50; p < 50 + c.count; ++p) shown += cell(field, p, sheet) >= 0;
        EXPECT_EQ(shown, c.shown) << c.what;
        // The scan up to part 79 takes in part 65, where a line feed counted from part 50 would
        // land. A write there would change a part that belongs to some other field.
        for (s32 p = 50 + c.count; p < 80; ++p) {
            const sprite_layout* from = nullptr;
            EXPECT_EQ(layout_part_link(field.parts[p], &from, nullptr, nullptr), 0u) << c.what << ": part " << p;
            EXPECT_TRUE(field.parts[p].visible) << c.what << ": part " << p;
        }
        EXPECT_TRUE(field.parts[49].visible);
    }
}

TEST_F(RankWidgets, TimesSplitFromFramesWithTheCap) {
    struct Case {
        s32 frames;
        const char* shown;
    };
    // There are 60 frames to a second and hundredths are rounded to the nearest: 58 frames are
    // 96.7, shown as 97. By that rule 215999 would end in 98, but the cap already holds there and
    // shows 59:59:99. Negative times show as zero.
    const Case cases[] = {
        { 215999, "59:59:99" }, { 215998, "59:59:97" }, { INT_MAX, "59:59:99" }, { 3600, "1:00:00" },
        { 0, "0:00:00" },       { 59, "0:00:98" },      { 3659, "1:00:98" },     { -5, "0:00:00" },
    };
    const sprite_layout* d = rank_digit_layout(layout_rank_digits_score);
    for (const Case& c : cases) {
        rank_layout_set_time(&field, 0, d, c.frames);
        EXPECT_EQ(time_shown(0), c.shown) << c.frames;
    }
    // The three-field form has no cap: an hour shows 60 minutes.
    rank_layout_set_time_parts(&field, 0, 3, 6, d, 216000);
    EXPECT_EQ(time_shown(0), "60:00:00");

    struct Centi {
        s32 frames, centiseconds;
    };
    // One frame is 1.67 hundredths and rounds to 2. The largest count cannot be scaled within 32
    // bits and gives the largest result instead; the two negative counts come back unchanged.
    const Centi centis[] = { { 59, 98 }, { 60, 100 }, { 1, 2 }, { -1, -1 }, { INT_MAX, INT_MAX }, { INT_MIN, INT_MIN } };
    for (const Centi& c : centis) EXPECT_EQ(rank_frames_to_centiseconds(c.frames), c.centiseconds) << c.frames;
}

TEST_F(RankWidgets, MiniGameNumbersDrawTheirDigitsMovedByThePage) {
    // The last two values are the page's shift in x and its alpha, which the checks below find
    // again in the logged draws.
    const rank_number_place at = { &field, rank_digit_layout(layout_rank_digits_small), picture_rank_sheet, 40.0f, 0.5f };
    // Spacing the parts 10 pixels apart lets the loop below work out from a logged x which part
    // was drawn.
    for (s32 p = 0; p < 20; ++p) parts[p].x = 10 * p;
    struct Case {
        const char* what;
        void (*draw)(const rank_number_place&, s32, s32);
        s32 value;
        const char* shown;   // the digits of parts 0..6, '.' where hidden
    };
    // The three forms fill different parts: hours use 0 to 6, minutes 1 to 5 and thousandths 0 to
    // 4. Thousandths keep the last five digits, so 123456 shows 23456, and hide the first when it
    // is zero.
    const Case cases[] = {
        // 1 h 02 min 03.04 s in hundredths.
        { "hours", rank_time_draw_hours, 360000 + 2 * 6000 + 3 * 100 + 4, "1020304" },
        { "hours wrap at a day", rank_time_draw_hours, 25 * 360000 + 5, "1000005" },
        { "minutes", rank_time_draw_minutes, 7 * 6000 + 59 * 100 + 1, ".75901." },
        { "minutes from 0", rank_time_draw_minutes, 0, ".00000." },
        { "thousandths", rank_value_draw_thousandths, 123456, "23456.." },
        { "thousandths below 1000", rank_value_draw_thousandths, 7, ".0007.." },
        { "a negative value", rank_time_draw_hours, -50, "0000000" },
    };
    for (const Case& c : cases) {
        // Hidden beforehand, so that a digit found afterwards was put there by this draw.
        for (s32 p = 0; p < 7; ++p) parts[p].visible = 0;
        g_drawn.clear();
        c.draw(at, 0, c.value);
        std::string shown;
        for (s32 p = 0; p < 7; ++p) {
            const s32 d = cell(field, p, rank_digit_layout(layout_rank_digits_small));
            shown += d < 0 ? '.' : char('0' + d);
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        u32 drawn = 0;
        for (const Drawn& d : g_drawn) {
            if (d.name != "sprite_draw_uv") continue;
            // Takes the shift of 40 off again: a draw at x 70 belongs to part 3.
            const s32 part = s32(d.args[1] - 40) / 10;
            EXPECT_EQ(d.args[1], 10 * part + 40) << c.what;
            // Each part lies 0.00001 lower in depth than the one before, so no two of them share a
            // depth.
            EXPECT_FLOAT_EQ(f32(d.args[3]), 15.0f - f32(part) * 0.00001f) << c.what << " part " << part;
            EXPECT_FLOAT_EQ(f32(d.args[11]), 0.5f) << c.what;
            ++drawn;
        }
        u32 visible = 0;
        for (char ch : shown) visible += ch != '.';
        EXPECT_EQ(drawn, visible) << c.what << ": every shown digit is drawn, no hidden one";
    }
}

// A record value of the marathon's kind as its row shows it: the digits drawn, left to right,
// each the cell of the score digits whose picture rectangle it shows ('.' for the point).
std::string shown_value(s32 raw) {
    // These cells are drawn without a layout that could be read back afterwards, so the digits
    // have to be recovered from the log.
    g_drawn.clear();
    rank_cells_value(rank_value_centiseconds, raw, 100.0f, 200.0f, 1.0f, 0);
    const sprite_layout* digits = rank_digit_layout(layout_rank_digits_score);
    std::vector<std::pair<f64, char>> cells;
    for (const Drawn& d : g_drawn) {
        if (d.name != "sprite_draw_uv" || u32(d.args[0]) != picture_rank_sheet) continue;
        char c = '.';
        for (s32 k = 0; k < 10; ++k) {
            const sprite_layout_part& p = digits->parts[k];
            // The logged v is counted from the opposite edge to the part's v0, hence 1 - v0. The
            // comparison is exact, so both sides must be the same 32-bit floats.
            if (f32(d.args[6]) == p.u0 && f32(d.args[7]) == 1.0f - p.v0) c = char('0' + k);
        }
        cells.emplace_back(d.args[1], c);
    }
    // Sorting by x gives the reading order, whatever order the cells were drawn in.
    std::sort(cells.begin(), cells.end());
    std::string out;
    for (const auto& cell : cells) out += cell.second;
    return out;
}

// Unfinished runs keep -1 - metres; their distance is kk.mmm whatever flag bits the mask
// would have taken into it. Finished runs are times.
TEST_F(RankWidgets, TheMarathonsRowsShowTheirDistanceOrTheirTime) {
    // The stored value is -12346; taking off the -1 and turning the sign gives 12345 metres, or
    // 12.345.
    EXPECT_EQ(shown_value(-1 - 12345), "12.345");
    EXPECT_EQ(shown_value(-1 - 42195), "42.195");
    // The offset of one keeps a run of 0 metres negative, and so distinct from a stored 0,
    // although both are shown alike.
    EXPECT_EQ(shown_value(-1), "0.000") << "a run that ended at the start";
    EXPECT_EQ(shown_value(0), "0.000");
    // The value is 42509 hundredths. Both separators read as '.', because shown_value gives that
    // mark to any cell that is not a digit.
    EXPECT_EQ(shown_value(7 * 6000 + 5 * 100 + 9), "7.05.09") << "7 minutes 5.09 seconds";
}

TEST_F(RankWidgets, ScoreTableColumnOfAWrittenAndAnUnwrittenRow) {
    sprite_layout* page = layout_table(layout_rank_table_page);
    ASSERT_NE(page, nullptr);
    // The page is two equal columns, so a part of column 1 is its column 0 index plus
    // rank_table_column_parts. The offsets below rely on that.
    ASSERT_EQ(page->part_count, 2 * rank_table_column_parts);
    score_row row = rank_default_score_row(0);
    // More than the four digits can show, so the column must hold it at 9999.
    row.total = 12345;
    row.title = 0xF7;   // grade and modifier past their pictures
    row.name[0] = 0;    // an empty name shows blanks
    rank_table_column_set(page, 1, 9, row);
    const s32 b = rank_table_column_parts;
    EXPECT_EQ(digits(*page, b + rank_table_score, 4, layout_rank_digits_score), "9999");
    EXPECT_EQ(digits(*page, b + rank_table_year, 4, layout_rank_digits_score), "2000");
    EXPECT_EQ(digits(*page, b + rank_table_month, 2, layout_rank_digits_score), "03");
    EXPECT_EQ(digits(*page, b + rank_table_rank_digit, 1, layout_rank_digits_rank), "2") << "row 9 is row 1";
    // The mark follows the row up to 3 and stays there: row 1 uses the second mark, while row 5
    // further down uses the fourth.
    EXPECT_EQ(cell(*page, b + rank_table_rank_mark, rank_marks()), rank_mark_rank + 1);
    // A grade past the pictures is held at the sixth letter and a modifier at the third sign, so a
    // bad byte cannot link to an unrelated mark.
    EXPECT_EQ(cell(*page, b + rank_table_grade, rank_marks()), rank_mark_grade_letter + 5);
    EXPECT_EQ(cell(*page, b + rank_table_modifier, rank_marks()), rank_mark_grade_modifier + 2);
    for (s32 i = 0; i < rank_table_name_chars; ++i) EXPECT_FALSE(page->parts[b + rank_table_name + i].visible);
    EXPECT_TRUE(page->parts[b + rank_table_title].visible);
    EXPECT_EQ(digits(*page, rank_table_score, 4, layout_rank_digits_score), "") << "column 0 untouched";

    // A row never written shows its rank and nothing else.
    row = score_row{};
    rank_table_column_set(page, 1, 5, row);
    EXPECT_EQ(digits(*page, b + rank_table_rank_digit, 1, layout_rank_digits_rank), "6");
    EXPECT_EQ(cell(*page, b + rank_table_rank_mark, rank_marks()), rank_mark_rank + 3);
    // The fields from the year to the end must be hidden explicitly, since the first call left its
    // values in the same column.
    for (s32 p = b + rank_table_year; p < b + rank_table_fields_end; ++p) EXPECT_FALSE(page->parts[p].visible) << p - b;
}

TEST_F(RankWidgets, SummaryScoreSplitsAtTenThousandAndClampsItsBytes) {
    struct Case {
        s32 score;
        const char* high;
        const char* low;
    };
    // The score is held between 0 and 9999999 and split at 10000. The low part keeps its leading
    // zeros just when the high part shows: 10000 gives 1 and 0000, while 5 gives a lone 5.
    const Case cases[] = {
        { 12345, "1", "2345" }, { 9999, "", "9999" }, { 5, "", "5" }, { 10000, "1", "0000" },
        { 9999999, "999", "9999" }, { 10000000, "999", "9999" }, { 99999999, "999", "9999" }, { -7, "", "0" },
    };
    player_evaluation row{};
    row.categories[0] = 0;
    row.categories[4] = 200;   // from the file: past the letters
    row.speed_rank = 9;
    for (const Case& c : cases) {
        row.score = c.score;
        rank_player_summary_draw(&field, &row, 20);
        // From its first part, here 20, the summary has five letters, the high digits at +5, the
        // low digits at +9, the class digit at +13 and the class mark at +14.
        EXPECT_EQ(digits(field, 25, 3, layout_rank_digits_score), c.high) << c.score;
        EXPECT_EQ(digits(field, 29, 4, layout_rank_digits_score), c.low) << c.score;
    }
    EXPECT_EQ(cell(field, 20, rank_marks()), rank_mark_eval_letter);
    // A category of 200 is held at the fifth letter.
    EXPECT_EQ(cell(field, 24, rank_marks()), rank_mark_eval_letter + 4);
    EXPECT_EQ(digits(field, 33, 1, layout_rank_digits_rank), "5") << "class 4 at most";
    EXPECT_EQ(cell(field, 34, rank_marks()), rank_mark_class);
}

TEST_F(RankWidgets, ChapterCellsPlaceTheirPartsAndShowScoreAndPlace) {
    // A stage is given as state, place, score and a float. The first has a score above four
    // digits, the second a place beyond the last suffix.
    player_evaluation row{};
    row.stages[2] = { 1, 2, 12345, 0.0f };
    row.stages[5] = { 1, 200, 77, 0.0f };
    struct Case {
        u32 chapter, compact;
        s32 first_x;
        const char* score;
        const char* place;
        s32 suffix;
    };
    // Layout part 15 stands at x 100 and part 20 at x 300.
    const Case cases[] = {
        { 2, 0, 100, "9999", "2", rank_mark_place + 2 },
        { 5, 0, 100, "77", "200", rank_mark_place + 4 },
        { 2, 1, 276, "9999", nullptr, -1 },
    };
    for (const Case& c : cases) {
        // The call moves and links parts, so the next case needs them fresh, with the two anchor
        // positions set again.
        for (sprite_layout_part& p : parts) p = wqcontent::wholePicturePart(0, 0);
        parts[15].x = 100;
        parts[20].x = 300;
        rank_chapter_cell_set(&field, &row, 10, c.chapter, c.compact);
        for (s32 i = 0; i < 5; ++i) EXPECT_EQ(parts[10 + i].x, c.first_x + 12 * i) << c.chapter << " part " << i;
        EXPECT_EQ(digits(field, 10, 4, layout_rank_digits_small), c.score);
        if (!c.place) {
            EXPECT_EQ(layout_part_link(parts[16], nullptr, nullptr, nullptr), 0u) << "compact: no place";
            continue;
        }
        EXPECT_EQ(digits(field, 16, 3, layout_rank_digits_small), c.place);
        EXPECT_EQ(cell(field, 19, rank_marks()), c.suffix);
    }
    // These last two calls have no result to compare. They must return without going outside the
    // six stages or the 200 parts.
    rank_chapter_cell_set(&field, &row, 10, 6, 0);   // no seventh chapter
    rank_chapter_cell_set(&field, &row, 195, 0, 0);  // its parts past the layout
}

TEST_F(RankWidgets, PanelFlagsByVariantSideAndEntry) {
    struct Case {
        u8 kind, side;
        s32 score, rank;
        u32 flags;
    };
    // The kind gives 2, 1 or 0x1000. The side adds 16 or 64 without a rank and 32 or 128 with one,
    // but nothing when the score is 0. Kind 9 counts as 2 and side 7 as 1.
    const Case cases[] = {
        { 0, 0, 500, -1, 2 | 16 },   { 1, 1, 500, -1, 1 | 64 }, { 2, 0, 500, 3, 0x1000 | 32 },
        { 0, 1, 500, 0, 2 | 128 },   { 0, 1, 0, 0, 2 },         { 9, 7, 500, 2, 0x1000 | 128 },   // bytes past their range
    };
    for (const Case& c : cases) {
        player_evaluation row{};
        row.kind = c.kind;
        row.player = c.side;
        row.score = c.score;
        // The 0x800 passed in must survive, so the new flags are added to it and do not replace
        // it.
        EXPECT_EQ(rank_panel_flags(0x800, row, c.rank), 0x800u | c.flags) << int(c.kind) << "," << int(c.side) << "," << c.rank;
    }
}

TEST_F(RankWidgets, PlayerPanelShowsRankNameAndAMarkOrCellPerChapter) {
    sprite_layout* panel = layout_table(layout_rank_panel);
    ASSERT_NE(panel, nullptr);
    player_evaluation row{};
    row.score = 4321;
    // Five bytes are two characters and the closing zero.
    std::memcpy(row.name, "\x83\x41\x83\x43", 5);   // アイ
    // State 1 shows the chapter's score cell and 2 the second mark. 0 and the unknown 7 both show
    // the mark for a chapter not played.
    const u8 states[6] = { 1, 0, 2, 7, 1, 0 };
    for (u32 c = 0; c < 6; ++c) row.stages[c] = { states[c], u8(c + 1), u16(100 * (c + 1)), 0.0f };
    rank_panel_draw_player(1.0f, 0, 0, &row, 4);
    EXPECT_EQ(digits(*panel, rank_panel_rank_digit, 1, layout_rank_digits_rank), "5");
    EXPECT_EQ(cell(*panel, rank_panel_rank_mark, rank_marks()), rank_mark_rank + 3);
    EXPECT_EQ(cell(*panel, rank_panel_name, rank_font_sheet()), 75);
    EXPECT_EQ(cell(*panel, rank_panel_name + 1, rank_font_sheet()), 76);
    EXPECT_FALSE(panel->parts[rank_panel_name + 2].visible);
    // The summary's low digits start at its tenth part, as in the summary test above.
    EXPECT_EQ(digits(*panel, rank_panel_summary + 9, 4, layout_rank_digits_score), "4321");
    const s32 marks[6] = { -1, rank_mark_not_played, rank_mark_second, rank_mark_not_played, -1, rank_mark_not_played };
    for (u32 c = 0; c < 6; ++c) {
        const s32 first = rank_panel_chapters + s32(c) * rank_chapter_cell_parts;
        EXPECT_EQ(cell(*panel, rank_panel_chapter_marks + s32(c), rank_marks()), marks[c]) << c;
        // A chapter has either a mark or digits. In the marked ones the digits must be hidden, not
        // merely covered.
        EXPECT_EQ(digits(*panel, first, 4, layout_rank_digits_small), states[c] == 1 ? std::to_string(100 * (c + 1)) : "") << c;
    }
    bool drew = false;
    // The checks above read the layout; this one makes sure the panel was also sent to be drawn.
    for (const Drawn& d : g_drawn) drew = drew || (d.name == "sprite_draw_uv" && d.args[0] == f64(picture_rank_sheet));
    EXPECT_TRUE(drew);

    // A result that did not enter: no rank and no name.
    rank_panel_draw_player(1.0f, 0, 0, &row, -1);
    // The panel's layout is shared between calls, so the rank and name set by the draw before have
    // to be taken away again.
    EXPECT_FALSE(panel->parts[rank_panel_rank_digit].visible);
    EXPECT_FALSE(panel->parts[rank_panel_name].visible);
    // An empty name: five blanks.
    row.name[0] = 0;
    rank_panel_draw_player(1.0f, 0, 0, &row, 0);
    for (s32 i = 0; i < rank_panel_name_chars; ++i) EXPECT_FALSE(panel->parts[rank_panel_name + i].visible);
    // Place 0 is a real entry, the first one, and keeps its rank even while the name is still
    // empty.
    EXPECT_TRUE(panel->parts[rank_panel_rank_digit].visible);
}

TEST_F(RankWidgets, HistoryGraphDrawsTheLastThirtyPlaysNewestRight) {
    rank_record r{};
    rank_draw_history_graph(&r, 0, 1.0f);
    EXPECT_TRUE(g_drawn.empty()) << "no plays, no graph";
    struct Case {
        u8 plays;
        s32 column;
        u32 points;
        f64 picture, first_x, last_x, width;
    };
    // x = 226 - (i x 226 / n + 113 / n) + 64 or 365.
    const Case cases[] = {
        { 31, 0, 30, 1372, 226 - 3 + 64, 226 - (29 * 226 / 30 + 3) + 64, 4 },
        { 8, 1, 8, 1371, 226 - 14 + 365, 226 - (7 * 226 / 8 + 14) + 365, 8 },
        { 1, 0, 1, 1371, 226 - 113 + 64, 226 - 113 + 64, 0 },
    };
    for (u32 i = 0; i < 30; ++i) r.history[i] = u8(i);
    for (const Case& c : cases) {
        g_drawn.clear();
        r.plays = c.plays;
        rank_draw_history_graph(&r, c.column, 0.5f);
        std::vector<const Drawn*> points, lines;
        // Points and lines are both logged as sprite_draw and differ in their picture.
        for (const Drawn& d : g_drawn) {
            if (d.name != "sprite_draw") continue;
            (d.args[0] == f64(picture_rank_line) ? lines : points).push_back(&d);
        }
        ASSERT_EQ(points.size(), c.points) << int(c.plays);
        // One line joins two neighbouring points, so a single play draws none and the first line
        // must not be read then.
        EXPECT_EQ(lines.size(), c.points - 1) << int(c.plays);
        EXPECT_EQ(points.front()->args[0], c.picture);
        EXPECT_EQ(points.front()->args[1], c.first_x) << int(c.plays);
        EXPECT_EQ(points.back()->args[1], c.last_x) << int(c.plays);
        // History values above 4 wrap round the five heights: 7 stands as high as 2.
        for (u32 i = 0; i < points.size(); ++i) EXPECT_EQ(points[i]->args[2], rank_history_heights[i % 5]) << i;
        // The line is thinned along with the fade: 8 plays at alpha 0.5 give 8 * 0.5 / 8 = 0.5,
        // and 30 plays give 0.25.
        if (!lines.empty()) {
            EXPECT_NEAR(lines[0]->args[5], c.width * 0.5 / 8, 1e-6) << "width x alpha over 8";
        }
    }
}

// The line as the renderer lays it out: its band's two ends, half-way across each short edge,
// sit on the segment's ends, whichever way the segment runs.
TEST_F(RankWidgets, LinesRunFromEndToEnd) {
    struct Case {
        f32 x1, y1, x2, y2;
    };
    // Level, straight down, down to the left, up to the right and straight up, so an angle with
    // the wrong sign or quadrant fails at least one.
    const Case cases[] = { { 0, 0, 16, 0 }, { 100, 50, 100, 80 }, { 210, 186, 96, 205 }, { 40, 260, 90, 186 }, { 5, 5, 5, 1 } };
    for (const Case& c : cases) {
        g_drawn.clear();
        rank_draw_line(c.x1, c.y1, c.x2, c.y2, 15.0f, 6.0f);
        std::vector<Drawn> sprites;
        for (const Drawn& d : g_drawn)
            if (d.name == "sprite_draw") sprites.push_back(d);
        ASSERT_EQ(sprites.size(), 1u);
        const Drawn& d = sprites[0];
        // Rebuilds the renderer's record from the logged arguments and lets the renderer place the
        // corners. A check of the angle and scale alone could repeat a mistake made in both.
        sprite_draw_record rec{};
        rec.x = f32(d.args[1]), rec.y = f32(d.args[2]);
        rec.scale_x = f32(d.args[4]), rec.scale_y = f32(d.args[5]);
        rec.rotation = s32(d.args[6]);
        rec.sprite_flags = u32(d.args[7]);
        render_screen_vertex v[4];
        // The line's picture is taken as 8 by 8 and the screen as 640 by 480. The scales only give
        // the right length for that picture size.
        render_sprite_quad(rec, 8, 8, 640, 480, v);
        // Vertices 0 and 2 make the picture's left edge, 1 and 3 its right one.
        const f32 sx = (v[0].x + v[2].x) / 2, sy = (v[0].y + v[2].y) / 2;
        const f32 ex = (v[1].x + v[3].x) / 2, ey = (v[1].y + v[3].y) / 2;
        const std::string at = std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," + std::to_string(c.y2);
        EXPECT_NEAR(sx, c.x1, 0.05) << at;
        EXPECT_NEAR(sy, c.y1, 0.05) << at;
        EXPECT_NEAR(ex, c.x2, 0.05) << at;
        EXPECT_NEAR(ey, c.y2, 0.05) << at;
        // Measured along the left edge, so the width must stay 6 however the line is turned.
        EXPECT_NEAR(std::hypot(v[0].x - v[2].x, v[0].y - v[2].y), 6.0, 0.05) << at << ": the band's width";
    }
}

// The graph's lines join the points' centres (a point hangs from its top-left corner).
TEST_F(RankWidgets, HistoryLinesJoinThePointsCentres) {
    rank_record r{};
    r.plays = 3;
    // The three heights make one line run each way, up and down.
    r.history[0] = 0, r.history[1] = 4, r.history[2] = 2;
    rank_draw_history_graph(&r, 1, 1.0f);
    std::vector<const Drawn*> points, lines;
    for (const Drawn& d : g_drawn)
        if (d.name == "sprite_draw") (d.args[0] == f64(picture_rank_line) ? lines : points).push_back(&d);
    ASSERT_EQ(points.size(), 3u);
    ASSERT_EQ(lines.size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        // A line is placed by its middle: the mean of two points' corners, plus 8 to go from
        // corner to centre.
        EXPECT_DOUBLE_EQ(lines[i]->args[1], (points[i]->args[1] + points[i + 1]->args[1]) / 2 + 8) << i;
        EXPECT_DOUBLE_EQ(lines[i]->args[2], (points[i]->args[2] + points[i + 1]->args[2]) / 2 + 8) << i;
    }
}

TEST_F(RankWidgets, TablePageShowsTwoRowsWrappingAndItsHeaders) {
    std::memset(g_user_data, 0, user_data_size);
    rank_tables_validate(0);
    struct Case {
        f32 position;
        s32 first_row;
        u32 variant;
        u32 headers[2];   // 0: none drawn
        const char* ranks;
    };
    // Default sides by row: 0 1 0 0 1 0 0 1.
    const Case cases[] = {
        { 1.0f, 0, 0, { 105, 106 }, "12" },
        { 1.0f, -1, 2, { 2024, 2023 }, "81" },   // turning back from the first page
        { 1.0f, 13, 1, { 105, 105 }, "67" },
        { 0.5f, 0, 0, { 0, 0 }, "" },            // the book still opening: no page
        { 1.0f, 0, 3, { 0, 0 }, "" },            // no such table
    };
    for (const Case& c : cases) {
        sprite_layout* page = layout_table(layout_rank_table_page);
        // Hides what the case before left on the shared page; otherwise a case that draws nothing
        // would still show its ranks.
        for (s32 p = 0; p < page->part_count; ++p) page->parts[p].visible = 0;
        g_drawn.clear();
        rank_page_draw_table(c.position, c.first_row, 0, c.variant);
        std::vector<u32> headers;
        std::string ranks;
        for (const Drawn& d : g_drawn) {
            // Takes the headers in the order they were drawn, the left column's first.
            if (d.name == "sprite_draw_params" && (d.args[0] == 105 || d.args[0] == 106 || d.args[0] == 2023 || d.args[0] == 2024))
                headers.push_back(u32(d.args[0]));
        }
        for (s32 column = 0; column < 2; ++column)
            ranks += digits(*page, column * rank_table_column_parts + rank_table_rank_digit, 1, layout_rank_digits_rank);
        std::vector<u32> want;
        for (u32 h : c.headers)
            if (h) want.push_back(h);
        EXPECT_EQ(headers, want) << c.first_row << " variant " << c.variant;
        EXPECT_EQ(ranks, c.ranks) << c.first_row << " variant " << c.variant;
    }
}

TEST_F(RankWidgets, ScreenSetsTurnTheLightAndRebuildTheLists) {
    std::memset(g_user_data, 0, user_data_size);
    const u16 chapters = 0x3;
    std::memcpy(g_user_data + user_data_unlock_bits + 4, &chapters, 2);
    // Values that are not the starting ones, so that the zeros checked below prove the reset.
    g_rank_page = { 3, -20, 6 };
    rank_screen_load(5, 1);
    EXPECT_EQ(g_rank_page.phase, 0);
    EXPECT_EQ(g_rank_page.counter, 0);
    EXPECT_EQ(g_rank_page.first_row, 0);
    // The two chapter bits set above must be in the list without a separate call to build it.
    EXPECT_EQ(rank_vsboss_list_count(), 2u);
    EXPECT_EQ(g_light_state.x_angle, 8192);
    EXPECT_EQ(g_light_state.y_angle, 24576);
    rank_screen_release(5, 1);
    // Releasing the screen has to put the light back, since its state is global.
    EXPECT_EQ(g_light_state.x_angle, 0);
    EXPECT_EQ(g_light_state.y_angle, 0);
    rank_screen_load(99, 0);   // a state without a set: nothing but the common steps
    rank_screen_release(99, 0);
}

TEST_F(RankWidgets, MenuTextLettersByCaseCentringAndPixels) {
    struct Letter {
        f64 picture, x, y, depth, scale, colour, flags;
    };
    // Picks the arguments that matter for a letter; argument 5 is left out.
    auto letters = [] {
        std::vector<Letter> out;
        for (const Drawn& d : g_drawn)
            if (d.name == "sprite_draw") out.push_back({ d.args[0], d.args[1], d.args[2], d.args[3], d.args[4], d.args[6], d.args[7] });
        return out;
    };
    rank_menu_text_draw(rank_text_centred | rank_text_red | rank_text_front, 0, "Ab 1z", 3, 5);
    std::vector<Letter> l = letters();
    ASSERT_EQ(l.size(), 3u) << "the space and the digit only advance";
    EXPECT_EQ(l[0].picture, f64(picture_rank_capital0));
    // Letters are 16 pixels wide, so five characters centre at 320 - 40 = 280 and the given x of 3
    // is not used. The y of 5 counts lines of 16 pixels, which gives 80.
    EXPECT_EQ(l[0].x, 320 - 5 * 8);
    EXPECT_EQ(l[0].y, 80);
    EXPECT_EQ(l[1].picture, f64(picture_rank_small0 + 1));
    EXPECT_EQ(l[1].x, 320 - 5 * 8 + 16);
    EXPECT_EQ(l[1].y, 80 + 7) << "small letters sit 7 pixels lower";
    EXPECT_EQ(l[2].picture, f64(picture_rank_small0 + 25));
    // The small z is the fifth character, four steps along, because the space and the digit still
    // take their width.
    EXPECT_EQ(l[2].x, 320 - 5 * 8 + 64);
    EXPECT_FLOAT_EQ(f32(l[0].depth), 0.9f);
    EXPECT_EQ(l[0].colour, 1);
    EXPECT_NE(u32(l[0].flags) & 0x2000u, 0u) << "drawn with the red tint";

    g_drawn.clear();
    rank_menu_text_draw(rank_text_pixels | rank_text_colour0, 0, "Q", 100, 50);
    l = letters();
    ASSERT_EQ(l.size(), 1u);
    // With the pixel flag the position is used as given, and the text is drawn at 0.8 of its size.
    EXPECT_EQ(l[0].x, 100);
    EXPECT_EQ(l[0].y, 50);
    EXPECT_FLOAT_EQ(f32(l[0].scale), 0.8f);
    // Without the front flag the letters lie at depth 1.0 instead of 0.9.
    EXPECT_FLOAT_EQ(f32(l[0].depth), 1.0f);
    EXPECT_EQ(l[0].colour, 0);
    EXPECT_EQ(u32(l[0].flags) & 0x2000u, 0u);
    // There is nothing to compare here: a null text must simply return.
    rank_menu_text_draw(0, 0, nullptr, 0, 0);
}

TEST_F(RankWidgets, PageListsFollowTheUnlockBits) {
    std::memset(g_user_data, 0, user_data_size);
    const u16 chapters = 0x0425;   // chapters 0, 2, 5 and bit 10, which names no chapter
    std::memcpy(g_user_data + user_data_unlock_bits + 4, &chapters, 2);
    rank_vsboss_list_build();
    ASSERT_EQ(rank_vsboss_list_count(), 3u);
    EXPECT_EQ(rank_vsboss_list_chapter(0), 0);
    EXPECT_EQ(rank_vsboss_list_chapter(2), 5);
    // An index past the end gives -1, which cannot be mistaken for chapter 0.
    EXPECT_EQ(rank_vsboss_list_chapter(3), -1);

    // Games 1, 3 and 8 are open, and game 1 has levels 0, 4 and 12.
    const u16 unlocked = (1 << 1) | (1 << 3) | (1 << 8), levels = (1 << 0) | (1 << 4) | (1 << 12);
    std::memcpy(g_user_data + user_data_minigame_unlock, &unlocked, 2);
    std::memcpy(g_user_data + user_data_minigame3_levels, &levels, 2);
    rank_minigame_list_build();
    struct Want {
        u8 menu, slot, kind;
    };
    // Game 1 gives one entry per open level, in slot 1 for level 0 and 13 + 4 = 17 for level 4.
    // Level 12 has no slot and is left out, so four entries remain.
    const Want want[] = { { 1, 1, 5 }, { 1, 17, 5 }, { 3, 3, 0 }, { 8, 8, 3 } };
    // The count must hold before the loop asks for that many entries.
    ASSERT_EQ(rank_minigame_list_count(), std::size(want));
    for (u32 i = 0; i < std::size(want); ++i) {
        const rank_minigame_entry* e = rank_minigame_list_entry(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->menu_index, want[i].menu) << i;
        EXPECT_EQ(e->slot, want[i].slot) << i;
        EXPECT_EQ(e->value_kind, want[i].kind) << i;
    }
    EXPECT_EQ(rank_minigame_list_entry(4), nullptr);
}

} // namespace
