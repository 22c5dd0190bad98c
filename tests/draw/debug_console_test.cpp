// The console's text: bounded formatting, layout from the cursor, character rectangles, and
// the built-in font's bitmap read back through the console's own loader.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "console_bitmap.h"
#include "console_font.h"
#include "debug_console.h"

namespace {

// Runs the console's text functions on fixed inputs and compares the results with values worked
// out by hand. consoleLayout turns text into cells and moves the cursor kept in ConsoleText;
// consoleCellQuad turns a cell into four vertices, using rectangles that consoleSetRects must have
// filled first. The font tests build the bitmap in memory, decode it to 16-bit pixels, compare
// these with the glyph functions, and then damage copies of it. The wrapper is needed because
// consoleFormat takes a va_list.
u32 format(char* out, const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    const u32 n = consoleFormat(out, pattern, args);
    va_end(args);
    return n;
}

TEST(ConsoleText, FormatKeepsAtMost256Characters) {
    std::vector<char> out(kConsoleTextMax + 1 + 16, '#');
    EXPECT_EQ(format(out.data(), "%d:%s", 12, "ab"), 5u);
    EXPECT_STREQ(out.data(), "12:ab");
    const std::string fits(256, 'x'), too_long(300, 'x');
    EXPECT_EQ(format(out.data(), "%s", fits.c_str()), 256u);
    // A text over the limit gives 0, not its first 256 characters.
    EXPECT_EQ(format(out.data(), "%s", too_long.c_str()), 0u);
    EXPECT_EQ(out[kConsoleTextMax + 1], '#');  // nothing past the buffer
    EXPECT_EQ(format(out.data(), "%s", ""), 0u);
    EXPECT_EQ(format(out.data(), nullptr), 0u);
}

TEST(ConsoleText, NewlineReturnsToTheStartingColumnAndOtherBytesAdvance) {
    ConsoleText t;
    t.cursor_x = 16;
    t.cursor_y = 32;
    ConsoleCell cells[kConsoleTextMax];
    // The literal is split because a hex escape takes every hex digit that follows: \x01D would be
    // the single byte 0x1D.
    const char text[] = "A\nB\tC\x01" "D\x7f\xff";
    const u32 n = consoleLayout(t, text, sizeof text - 1, cells);
    ASSERT_EQ(n, 4u);
    // After the newline B starts at 16, the tab moves from 24 to 32 for C, and 0x01 takes 40,
    // which puts D at 48.
    const ConsoleCell want[4] = {{16, 32, 'A'}, {16, 48, 'B'}, {32, 48, 'C'}, {48, 48, 'D'}};
    for (u32 i = 0; i < n; ++i) {
        EXPECT_EQ(cells[i].x, want[i].x) << i;
        EXPECT_EQ(cells[i].y, want[i].y) << i;
        EXPECT_EQ(cells[i].character, want[i].character) << i;
    }
    // The tab, 0x01, 0x7f and 0xff each moved the cursor one cell but drew nothing.
    EXPECT_EQ(t.cursor_x, 16.0f + 7 * 8);
    EXPECT_EQ(t.cursor_y, 48.0f);
}

TEST(ConsoleText, RectanglesAndQuadOfACharacter) {
    ConsoleText t;
    consoleSetRects(t, 128, 128);
    ScreenVertex v[4];
    consoleCellQuad(t, ConsoleCell{40, 16, 'A'}, v);  // 65: column 1, row 2
    // 65 % 16 = 1 gives u from 8 / 128, and 65 / 16 - 2 = 2 gives v from 32 / 128. Positions lie
    // half a pixel up and left because Direct3D 8 puts pixel centres on whole coordinates.
    const f32 want[4][4] = {{39.5f, 15.5f, 8 / 128.f, 32 / 128.f}, {47.5f, 15.5f, 16 / 128.f, 32 / 128.f},
                            {39.5f, 31.5f, 8 / 128.f, 48 / 128.f}, {47.5f, 31.5f, 16 / 128.f, 48 / 128.f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, want[i][0]);
        EXPECT_EQ(v[i].y, want[i][1]);
        EXPECT_FLOAT_EQ(v[i].u, want[i][2]);
        EXPECT_FLOAT_EQ(v[i].v, want[i][3]);
        EXPECT_EQ(v[i].diffuse, 0xFFFFFFFFu);
    }
    // With a texture width of 0, the division 8 / 0 must not leave an infinite coordinate.
    consoleSetRects(t, 0, 128);
    EXPECT_EQ(t.rect['A' - 32].u1, 0.0f);
}

TEST(ConsoleFont, BitmapDecodesToTheGlyphMasksWithBlackTransparent) {
    std::vector<u8> bmp(kConsoleFontBitmapBytes);
    consoleFontBitmap(bmp.data());
    EXPECT_EQ(bmp[0], 'B');
    // These are the low two bytes of the file size, so the check holds only while the bitmap is
    // under 65536 bytes.
    EXPECT_EQ(bmp[2] | bmp[3] << 8, int(kConsoleFontBitmapBytes));
    // 0xDEAD is none of the three values expected below, so a pixel the decoder skips fails the
    // test.
    std::vector<u16> pixels(128 * 128, 0xDEAD);
    u32 w = 0, h = 0;
    ASSERT_TRUE(consoleBitmapDecode(bmp.data(), u32(bmp.size()), pixels.data(), u32(pixels.size()), &w, &h));
    ASSERT_EQ(w, 128u);
    ASSERT_EQ(h, 128u);
    u32 ink = 0;
    for (u32 c = 32; c < 128; ++c) {
        const u32 x0 = c % 16 * 8, y0 = (c / 16 - 2) * 16;
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 8; ++x) {
                const u16 p = pixels[(y0 + y) * 128 + x0 + x];
                if (consoleGlyphRow(c, y) >> (7 - x) & 1) {
                    EXPECT_EQ(p, 0xFFFF) << c << " " << x << "," << y;
                    ++ink;
                } else if (consoleFontIndex(x0 + x, y0 + y) == kConsoleInkNone) {
                    EXPECT_EQ(p, 0) << c << " " << x << "," << y;
                } else {
                    EXPECT_EQ(p, 0x8000 | 12 << 10 | 12 << 5 | 12) << c;  // the grey shadow
                }
            }
    }
    // Without this count, empty glyph masks could pass the comparisons above.
    EXPECT_GT(ink, 1000u);
    EXPECT_EQ(consoleGlyphRow(31, 3), 0);
    EXPECT_EQ(consoleGlyphRow(128, 3), 0);
}

TEST(ConsoleFont, DecoderRefusesDamagedBitmaps) {
    std::vector<u8> good(kConsoleFontBitmapBytes);
    consoleFontBitmap(good.data());
    std::vector<u16> pixels(128 * 128);
    u32 w, h;
    auto decodes = [&](std::vector<u8> b, u32 capacity = 128 * 128) {
        return consoleBitmapDecode(b.data(), u32(b.size()), pixels.data(), capacity, &w, &h);
    };
    auto patched = [&](u32 offset, u32 value) {
        std::vector<u8> b = good;
        // Four little-endian bytes are always written, so a two-byte field cannot be patched
        // without its neighbour; the bit count at 28 is therefore set directly below.
        for (int i = 0; i < 4; ++i) b[offset + i] = u8(value >> (8 * i));
        return b;
    };
    EXPECT_TRUE(decodes(good));
    EXPECT_FALSE(decodes(good, 128 * 127));                         // too little room
    EXPECT_FALSE(decodes(std::vector<u8>(good.begin(), good.end() - 3)));  // short pixel rows
    EXPECT_FALSE(decodes(patched(0, 0x4D41)));                      // not "BM"
    // Adding the pixel size to this offset in 32 bits could wrap to a small, plausible end.
    EXPECT_FALSE(decodes(patched(10, 0xFFFFFFF0)));                 // pixels past the end
    EXPECT_FALSE(decodes(patched(10, 20)));                         // pixels over the headers
    EXPECT_FALSE(decodes(patched(18, 0)));                          // no width
    // As a signed value this is -2147483648, which has no positive counterpart in 32 bits.
    EXPECT_FALSE(decodes(patched(22, 0x80000000)));                 // the lowest height
    EXPECT_FALSE(decodes(patched(46, 17)));                         // too many colours
    EXPECT_FALSE(decodes(patched(14, 0xFFFFFFFF)));                 // header past the end
    std::vector<u8> eight = good;
    eight[28] = 8;                                                  // 8 bits a pixel
    EXPECT_FALSE(decodes(eight));
    EXPECT_FALSE(consoleBitmapDecode(nullptr, 100, pixels.data(), 1, &w, &h));
}

}  // namespace
