// The text grid's two walks between character counts and cells of a fixed-width grid: line
// feeds take the rest of their row, a two-byte character is one character and one cell, and
// a text that ends early stops the walk.
#include <gtest/gtest.h>

#include <cstring>

#include "text_grid.h"

namespace {

kana_input_line line_of(const char* text) {
    kana_input_line line{};
    std::strncpy(line.text, text, sizeof line.text - 1);
    return line;
}

struct GridCase {
    const char* text;
    s32 width;
    s32 n;      // characters, or the cell
    s32 cell_of_char;
    s32 char_of_cell;
};
const GridCase grid_cases[] = {
    { "AB\nC", 15, 3, 15, 3 },            // the feed moves on to the next row's first cell
    { "AB\nC", 15, 4, 16, 3 },
    { "AB\nC", 15, 15, 16, 3 },           // the grid's cell 15 is filled by A, B and the feed
    { "AB\nC", 15, 16, 16, 4 },
    { "AB\nC", 15, 2, 2, 2 },
    { "ABC", 15, 10, 3, 3 },              // the text ends before the limit
    { "\x82\xa0\x82\xa2X", 15, 2, 2, 2 }, // two two-byte characters: two cells
    { "\x82\xa0\x82\xa2X", 15, 3, 3, 3 },
    { "A\n\nB", 4, 3, 8, 2 },             // two feeds: two rows on; cell 3 holds A and one feed
    { "A\n\nB", 4, 4, 9, 2 },
    { "", 15, 5, 0, 0 },                  // nothing to walk
    { "ABC", 15, 0, 0, 0 },               // a count below 1
    { "ABC", 15, -3, 0, 0 },
};

TEST(TextGrid, CellsAndCharactersWalkTheTextRowByRow) {
    for (const GridCase& c : grid_cases) {
        const kana_input_line line = line_of(c.text);
        EXPECT_EQ(text_grid_cell_of_char(&line, c.width, c.n), c.cell_of_char) << '"' << c.text << "\" n " << c.n;
        EXPECT_EQ(text_grid_char_of_cell(&line, c.width, c.n), c.char_of_cell) << '"' << c.text << "\" cell " << c.n;
    }
}

TEST(TextGrid, ANullLineAndALeadByteAtTheEndStopTheWalk) {
    EXPECT_EQ(text_grid_cell_of_char(nullptr, 15, 3), 0);
    EXPECT_EQ(text_grid_char_of_cell(nullptr, 15, 3), 0);
    // A lead byte with no trail byte is one character: the walk stops at the terminator after
    // it, not at whatever the array holds beyond.
    kana_input_line line = line_of("A\x82");
    std::memcpy(line.text + 3, "ZZZ", 3);
    EXPECT_EQ(text_grid_cell_of_char(&line, 15, 9), 2);
    // A text filling the whole array (no terminator inside it) ends at the array's end.
    kana_input_line full{};
    std::memset(full.text, 'A', sizeof full.text);
    full.cursor_byte = 'B';
    EXPECT_EQ(text_grid_cell_of_char(&full, 15, 1000), s32(sizeof full.text));
}

} // namespace
