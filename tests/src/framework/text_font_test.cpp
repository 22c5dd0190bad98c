// The font and message text over a recorded draw library, with a fixture font loaded from a
// system archive through the game's own loader: the code map, glyph pixels in both styles,
// message walking (escapes, colours, half-width, centring, cuts at the buffers' ends) and the
// nine-cell frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archive_loader.h"
#include "book_glyphs.h"
#include "data_folder_fixture.h"
#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_data.h"
#include "picture_texture.h"
#include "render_queue.h"
#include "render_recorder.h"
#include "text_font.h"
#include "texture_table.h"

namespace {

namespace rr = render_recorder;

// Glyph pixels of the fixture font: (glyph row, glyph column, level).
struct GlyphPixel {
    // Row and column run from 0 to 23 within the 24 by 24 glyph, and level from 1 to 3; level 0 is
    // an unset pixel, which the zero-filled font already holds.
    u32 row, column, level;
};
// あ: ink and the fainter shade side by side in the top-left corner, the stronger shade alone
// in the middle, ink in the bottom-right corner.
const GlyphPixel kHiraganaA[] = { { 0, 0, 3 }, { 0, 1, 1 }, { 10, 12, 2 }, { 23, 23, 3 } };
// Two-byte codes are written high byte first, so this one appears in a message as the bytes 82 A0.
constexpr u16 kCodeHiraganaA = 0x82A0;
constexpr u16 kCodeFullwidthA = 0x8260;    // Ａ: what 'A' of a message is drawn as
constexpr u16 kCodeKatakanaA = 0x8341;     // ア: what ｱ (0xB1) is drawn as

// Four pixels share a byte, the leftmost in the top two bits: column 0 at level 3 gives 0xC0,
// column 1 at level 1 gives 0x10, and together the byte is 0xD0. Levels are ORed in, so a pixel
// set twice would mix both levels.
void set_pixel(std::vector<u8>& font, u16 code, const GlyphPixel& p) {
    const s32 index = font_glyph_index(code);
    // Glyph 0 is the space that unmapped codes fall back to, so it must stay blank; hence greater
    // than 0, not merely valid. The assertion leaves only this helper, and the caller carries on
    // with the next pixel.
    ASSERT_GT(index, 0);
    font[u32(index) * font_glyph_bytes + p.row * font_glyph_row_bytes + p.column / 4] |=
        u8(p.level << (6 - 2 * (p.column % 4)));
}

// Only three glyphs have pixels. Everything else, 'B' and the space included, is blank but still a
// valid glyph, so it gets a texture and a quad like the others.
std::vector<u8> fixture_font() {
    std::vector<u8> font(font_file_size, 0);
    for (const GlyphPixel& p : kHiraganaA) set_pixel(font, kCodeHiraganaA, p);
    set_pixel(font, kCodeFullwidthA, { 5, 5, 3 });
    set_pixel(font, kCodeKatakanaA, { 7, 7, 3 });
    return font;
}

// The glyph textures as they were made: their pixels, copied when the chip was asked for.
std::vector<std::vector<u16>> g_made;
// The pixels must be copied here because the glyph buffer is drawn over for the next character.
// The size is in bytes, hence half as many 16-bit pixels. The call then goes on to the recorder,
// so it is logged as usual and g_made lists the textures in the order they were made.
WqBmrChip* capture_chip(const picture_record* record, const void* data, u32 size) {
    const u16* pixels = static_cast<const u16*>(data);
    g_made.emplace_back(pixels, pixels + size / 2);
    return rr::table.chip_from_picture(record, data, size);
}

// Corners come as top left, top right, bottom left, bottom right, so v[0] and v[3] span the whole
// rectangle and its texture coordinates. The colour is read from the first corner alone.
struct Quad {
    render_screen_vertex v[4];
    f32 left() const { return v[0].x; }
    f32 right() const { return v[1].x; }
    f32 top() const { return v[0].y; }
    f32 bottom() const { return v[2].y; }
    u32 colour() const { return v[0].colour; }
};
// Returns every primitive recorded since the list was last cleared, so two draws in a row give
// both sets of quads. The size check does not stop the test; the smaller of the two sizes is
// copied, so a short primitive leaves zeros in the quad and is not read past its end.
std::vector<Quad> drawn_quads() {
    std::vector<Quad> quads;
    for (const auto& bytes : rr::g.primitives) {
        Quad q{};
        EXPECT_EQ(bytes.size(), sizeof q.v);
        std::memcpy(q.v, bytes.data(), std::min(bytes.size(), sizeof q.v));
        quads.push_back(q);
    }
    return quads;
}

// Each test starts with no font, no message and an empty recording. A test that draws text calls
// load first; one that looks at the recorded draws uses set, which clears what building the
// message recorded.
class TextFont : public wqtest::DataFolder {
protected:
    // The recorder's table is copied and one entry replaced, which leaves the shared table as it
    // was for other tests. The font and messages are reset after the calls are installed, so
    // whatever they call in the draw library reaches the recorder.
    void SetUp() override {
        DataFolder::SetUp();
        calls_ = rr::table;
        calls_.chip_from_picture = capture_chip;
        rr::g = rr::State{};
        render_set_calls(&calls_);
        g_made.clear();
        text_font_forget_for_test();
        text_messages_reset();
    }
    // Undoes SetUp in reverse: messages and font go while the draw calls are still installed, and
    // the archives are closed before the base class tears down its folder.
    void TearDown() override {
        text_messages_reset();
        text_font_forget_for_test();
        render_set_calls(nullptr);
        hab_close_archives();
        DataFolder::TearDown();
    }
    // Does not check the result, because some tests load a font that must be refused; callers ask
    // text_font_loaded. The archives stay open, so a test that loads a second font closes them
    // first.
    void load(const std::vector<u8>& font) {
        addArchive("SYS.HAB", { { "font.bin", font } });
        hab_open_archives();
        text_load_font();
    }
    // g_made is cleared before the message is built, so g_made[0] is the texture of its first
    // character. The recording is cleared afterwards, so it holds only the drawing and not the
    // making or releasing of textures.
    void set(const char* text) {
        g_made.clear();
        text_set_message(text);
        rr::g.calls.clear();
        rr::g.primitives.clear();
    }
    // Handed to render_set_calls by address, so it lives in the fixture and not in SetUp's frame;
    // TearDown uninstalls it before the fixture goes.
    render_calls calls_{};
};

// The map has two kinds of miss. A gap between sub-ranges gives glyph 0, drawn as a space, while a
// code outside 0x8140..0xEAA4 gives -1, which must not be used as an index.
TEST(FontCodeMap, TheExamplesAndTheEdgesOfTheRange) {
    struct Case {
        u32 code;
        s32 glyph;
    };
    static const Case kCases[] = {
        { 0x8140, 0 }, { 0x8141, 1 }, { 0x824F, 147 }, { 0x82A0, 210 }, { 0x8340, 292 }, { 0x889F, 670 },
        { 0x989F, 3635 }, { 0xEAA4, 7024 },
        { 0x817F, 0 }, { 0x84BF, 0 }, { 0x9873, 0 },    // inside the range, in no sub-range: the space
        { 0xEAA5, -1 }, { 0x813F, -1 }, { 0x41, -1 },   // outside: no glyph at all
    };
    for (const Case& c : kCases) EXPECT_EQ(font_glyph_index(c.code), c.glyph) << std::hex << c.code;
}

// A glyph takes 24 rows of 6 bytes, 144 in all. Glyph 7024 begins at byte 1011456 and ends exactly
// at the font's 1011600, so the highest code still reads inside the file.
TEST_F(TextFont, GlyphsAreFoundByCodeOnlyOnceTheFontIsIn) {
    EXPECT_EQ(text_glyph_of_code(kCodeHiraganaA), nullptr) << "no font yet";
    load(fixture_font());
    ASSERT_EQ(text_font_loaded(), 1u);
    const u8* space = text_glyph_of_code(0x8140);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(text_glyph_of_code(kCodeHiraganaA), space + 210 * 144);
    EXPECT_EQ(text_glyph_of_code(0xEAA4), space + 7024 * 144);
    EXPECT_EQ(text_glyph_of_code(0x817F), space);
    EXPECT_EQ(text_glyph_of_code(0xEAA5), nullptr);
    EXPECT_EQ(text_glyph_of_code(0x813F), nullptr);
}

// The size must match exactly: 7025 glyphs of 144 bytes are 1011600, and one byte less or more is
// refused. Without a font the renderer still returns a buffer, not null, and every pixel of it is
// 0.
TEST_F(TextFont, AFontOfTheWrongSizeOrNoneIsRefusedAndTextStaysEmpty) {
    std::vector<u8> short_font = fixture_font();
    short_font.pop_back();
    load(short_font);
    EXPECT_EQ(text_font_loaded(), 0u);
    EXPECT_NE(wqtest::TraceLog::take().find("font.bin has 1011599 bytes"), std::string::npos);
    const u16* pixels = text_render_code_glyph(kCodeHiraganaA);
    for (u32 i = 0; i < 32 * 32; ++i) ASSERT_EQ(pixels[i], 0) << i;
    hab_close_archives();
    hab_open_archives();
    text_load_font();
    EXPECT_EQ(text_font_loaded(), 0u) << "a later call tries again, and refuses again";
    hab_close_archives();

    std::vector<u8> long_font = fixture_font();
    long_font.push_back(0);
    load(long_font);
    EXPECT_EQ(text_font_loaded(), 0u);
    EXPECT_NE(wqtest::TraceLog::take().find("font.bin has 1011601 bytes"), std::string::npos);
}

// The glyph of あ at (2, 2) in style 0: grey levels 0xFFFF, 0xD6B5, 0xA94A and the black
// outline around them, later glyph pixels over earlier outline; nothing else.
TEST_F(TextFont, AnOutlinedGlyphHasItsLevelsAndAOnePixelBlackOutline) {
    // Glyph pixel (row, column) lands at (row + 2, column + 2), so (10, 12) is expected at (12,
    // 14) and the last one, (23, 23), at (25, 25).
    load(fixture_font());
    const u16* pixels = text_render_code_glyph(kCodeHiraganaA);
    u16 expected[32][32] = {};
    // Fills the whole 3 by 3 square, centre included, so all rings must be laid down before the
    // levels are written. The two neighbours in the corner share a block of 3 rows by 4 columns,
    // which makes 12 + 9 + 9 = 30 pixels set in all.
    auto ring = [&](u32 r, u32 c) {
        for (u32 y = r - 1; y <= r + 1; ++y)
            for (u32 x = c - 1; x <= c + 1; ++x) expected[y][x] = 0x8000;
    };
    ring(2, 2), ring(2, 3), ring(12, 14), ring(25, 25);
    expected[2][2] = 0xFFFF;     // ink
    expected[2][3] = 0xD6B5;     // the fainter shade, over the outline of the ink beside it
    expected[12][14] = 0xA94A;   // the stronger shade
    expected[25][25] = 0xFFFF;
    for (u32 y = 0; y < 32; ++y)
        for (u32 x = 0; x < 32; ++x) EXPECT_EQ(pixels[y * 32 + x], expected[y][x]) << "row " << y << " column " << x;
    EXPECT_EQ(pixels[2 * 32 + 1], 0x8000) << "edge column 2 puts outline into column 1";
}

// The style changes only the colour of level 3; both shades keep the same values in all five
// styles. Black ink is 0x8000 and not 0, so counting non-zero pixels works for styles 3 and 7 too.
TEST_F(TextFont, InkStylesDrawShadesAndTheirInkColourWithoutOutline) {
    load(fixture_font());
    struct Case {
        s32 style;
        u16 ink;
    };
    static const Case kCases[] = { { 3, 0x8000 }, { 4, 0x801F }, { 5, 0xE000 }, { 6, 0x8018 }, { 7, 0x8000 } };
    for (const Case& c : kCases) {
        // The buffer keeps its pixels between calls, so it is cleared for each style to make the
        // count of four belong to that style alone.
        text_clear_glyph_buffer();
        text_set_style(c.style);
        text_render_glyph(2, text_glyph_of_code(kCodeHiraganaA), 2);
        const u16* p = text_glyph_pixels();
        u32 set = 0;
        for (u32 i = 0; i < 32 * 32; ++i) set += p[i] != 0;
        EXPECT_EQ(set, 4u) << "style " << c.style << ": the glyph's own pixels only";
        EXPECT_EQ(p[2 * 32 + 2], c.ink) << c.style;
        EXPECT_EQ(p[2 * 32 + 3], 0xD231) << c.style;
        EXPECT_EQ(p[12 * 32 + 14], 0xA908) << c.style;
        EXPECT_EQ(p[25 * 32 + 25], c.ink) << c.style;
    }
    text_clear_glyph_buffer();
    text_set_style(0);
    // A 24-pixel glyph fits the 32-pixel buffer up to corner 8, as 8 + 24 = 32; 9 would reach 33.
    // Each call puts one of the two coordinates over the limit, and the glyph is then not drawn at
    // all.
    text_render_glyph(9, text_glyph_of_code(kCodeHiraganaA), 0);
    text_render_glyph(0, text_glyph_of_code(kCodeHiraganaA), 9);
    for (u32 i = 0; i < 32 * 32; ++i) ASSERT_EQ(text_glyph_pixels()[i], 0) << "a corner past 8 would leave the buffer";
}

// A half-width quad is 16 wide, half of a full one, but the pen moves only 12, so neighbours
// overlap by 4: 'A' covers 100 to 116 and 'B' starts at 112.
TEST_F(TextFont, AsciiDrawsHalfWidthTwelvePixelsApart) {
    load(fixture_font());
    set("AB");
    ASSERT_EQ(text_message_texture_count(), 2u);
    text_draw_message(100, 50, 0, 0);
    const auto q = drawn_quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].left(), 100);
    EXPECT_FLOAT_EQ(q[0].right(), 116);
    EXPECT_FLOAT_EQ(q[1].left(), 112);
    EXPECT_FLOAT_EQ(q[0].top(), 50);
    EXPECT_FLOAT_EQ(q[0].bottom(), 82);
    // The full-width letter's only pixel, (5, 5) in the font, shows up at (7, 7) because message
    // glyphs are drawn at corner (2, 2).
    EXPECT_EQ(g_made[0][7 * 32 + 7], 0xFFFF) << "'A' is drawn with the glyph of Ａ";
    // The render state is set once before the characters and the cap once after them, not per
    // character. The blank 'B' is drawn like any other.
    EXPECT_EQ(rr::only({ "disable", "blend", "cap", "draw" }),
              (std::vector<std::string>{ "disable(0)", "blend(0x5430000)", "draw(5,3,4)", "draw(5,3,4)", "cap(0,0)" }));
}

// Pen advances: full-width 24, half-width (escape, ASCII, half-width katakana) 12.
TEST_F(TextFont, FullWidthHalfWidthEscapesAndKatakanaAdvanceByTheirCells) {
    load(fixture_font());
    struct Case {
        const char* text;
        std::vector<f32> lefts;
        std::vector<f32> widths;
    };
    // In the second case $SH makes both characters 16 wide at 0 and 12, and $S/ brings the third
    // back to 32 wide at 24. The literal in the third case is split because the A would otherwise
    // be read as another digit of the hex escape.
    const Case kCases[] = {
        { "\x82\xa0\x82\xa0", { 0, 24 }, { 32, 32 } },
        { "$SH\x82\xa0\x82\xa0$S/\x82\xa0", { 0, 12, 24 }, { 16, 16, 32 } },
        { "$SX\x82\xa0" "A", { 0, 24 }, { 32, 16 } },          // another $S escape: full width
        { "\xb1\xb2\x82\xa0", { 0, 12, 24 }, { 16, 16, 32 } },  // ｱｲ stand alone, half width
    };
    for (const Case& c : kCases) {
        set(c.text);
        text_draw_message(0, 0, 0, 0);
        const auto q = drawn_quads();
        ASSERT_EQ(q.size(), c.lefts.size()) << c.text;
        for (size_t i = 0; i < q.size(); ++i) {
            EXPECT_FLOAT_EQ(q[i].left(), c.lefts[i]) << c.text << " #" << i;
            EXPECT_FLOAT_EQ(q[i].right() - q[i].left(), c.widths[i]) << c.text << " #" << i;
        }
    }
    set("\xb1");
    ASSERT_EQ(g_made.size(), 1u);
    EXPECT_EQ(g_made[0][9 * 32 + 9], 0xFFFF) << "ｱ is drawn with the glyph of ア";
}

// An escape is three characters long, known or not, so in "$Q1A" only the A is left to draw. For
// the digit 9 the low three bits are 1, blue; 2 is red, 6 yellow and 7 white. A $@ number takes
// the highlight colour only while it equals the chosen one, and -1 chooses none.
TEST_F(TextFont, ColourAndHighlightEscapes) {
    load(fixture_font());
    struct Case {
        const char* text;
        s32 highlight, highlight_colour;
        std::vector<u32> colours;
    };
    const Case kCases[] = {
        { "A$C2B$C/C", -1, 7, { 0xFFFFFFFF, 0xFFFF0000, 0xFFFFFFFF } },
        { "$C9A$C0B", -1, 7, { 0xFF0000FF, 0xFF000000 } },                  // the digit's low three bits
        { "$@1A$@2B$@/C", 1, 6, { 0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFFFF } },
        { "$@1A", -1, 6, { 0xFFFFFFFF } },
        { "$Q1A", -1, 7, { 0xFFFFFFFF } },                                  // unknown escapes draw nothing
    };
    for (const Case& c : kCases) {
        set(c.text);
        text_set_highlight(c.highlight, c.highlight_colour);
        text_draw_message(0, 0, 0, 0);
        // The second draw must give the same colours as the first, so a colour left over from the
        // end of the message may not carry into it. The modulo below compares both passes with one
        // list.
        text_draw_message(0, 0, 0, 0);
        const auto q = drawn_quads();
        ASSERT_EQ(q.size(), 2 * c.colours.size()) << c.text;
        for (size_t i = 0; i < q.size(); ++i)
            EXPECT_EQ(q[i].colour(), c.colours[i % c.colours.size()]) << c.text << " #" << i << ": each draw starts white";
    }
}

// Lines are 24 apart, so two lines in a height of 200 start at 10 + 100 - 24 = 86 and 110. The
// first line is 48 wide and starts at 10 + 50 - 24 = 36; "AB" is 24 wide and starts at 10 + 50 -
// 12 = 48.
TEST_F(TextFont, CentringMeasuresTheFirstLineAndTheLineCount) {
    load(fixture_font());
    EXPECT_FLOAT_EQ(text_measure_lines_y("AB\nCD", 10, 200), 10) << "no textures: y as given";
    set("\x82\xa0\x82\xa0\nAB\n");
    EXPECT_FLOAT_EQ(text_measure_lines_y(text_message_copy(), 10, 200), 10 + 100 - 24) << "a last line feed adds no line";
    EXPECT_FLOAT_EQ(text_measure_line_x(text_message_copy(), 10, 100), 10 + 50 - 24);
    EXPECT_FLOAT_EQ(text_measure_line_x("$SH\x82\xa0\x82\xa0", 10, 100), 10 + 50 - 12);
    text_draw_message_centred(10, 10, 100, 200);
    const auto q = drawn_quads();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_FLOAT_EQ(q[0].left(), 36);
    EXPECT_FLOAT_EQ(q[0].top(), 86);
    EXPECT_FLOAT_EQ(q[1].left(), 60);
    EXPECT_FLOAT_EQ(q[2].left(), 48) << "the second line is centred on its own";
    EXPECT_FLOAT_EQ(q[2].top(), 110);
    EXPECT_FLOAT_EQ(q[3].left(), 60);
}

// Exact-size heap copies: the sanitizer stops any read past a text's end.
std::unique_ptr<char[]> exact(const std::string& s) {
    auto copy = std::make_unique<char[]>(s.size() + 1);
    std::memcpy(copy.get(), s.c_str(), s.size() + 1);
    return copy;
}

// Two limits apply, whichever comes first: 256 characters with a texture, and the bytes of the
// message copy. Escapes and line feeds use bytes but no texture, so 600 dollar signs keep 510
// bytes. After 509 line feeds one two-byte character fits, making 511, and the next is dropped
// whole.
TEST_F(TextFont, LongMessagesAreCutAtTheirBuffersAndNeverMidCharacter) {
    load(fixture_font());
    struct Case {
        std::string text;
        std::string kept;
        u32 textures;
    };
    const std::string escapes(600, '$');   // 200 escapes "$$$"
    const Case kCases[] = {
        { std::string(600, 'A'), std::string(256, 'A'), 256 },                // 256 characters
        { escapes, std::string(510, '$'), 0 },                                // 170 whole escapes
        { std::string(509, '\n') + "\x82\xa0\x82\xa0", std::string(509, '\n') + "\x82\xa0", 1 },
        { "A\x82", "A\x82", 2 },                                             // a last lead byte stands alone
        { "AB$C", "AB", 2 },                                                  // an escape cut by the end
        { "AB$", "AB", 2 },
        { "\x82\xa0\xfd\x80", "\x82\xa0\xfd\x80", 3 },                        // bytes that lead nothing
    };
    for (const Case& c : kCases) {
        const auto text = exact(c.text);
        text_set_message(text.get());
        EXPECT_EQ(std::string(text_message_copy()), c.kept) << c.text.size();
        EXPECT_EQ(text_message_texture_count(), c.textures) << c.text.size();
        // Has no expectation of its own: it makes the centring and the drawing walk every cut text
        // to its end, where a wrong step would read too far.
        text_draw_message_centred(0, 0, 640, 480);
    }
    set("A\x82");
    text_draw_message(0, 0, 0, 0);
    EXPECT_EQ(drawn_quads().size(), 2u);
    for (u16 p : g_made[1]) ASSERT_EQ(p, 0) << "a lone lead byte has an empty texture";
}

// Setting a message releases the textures of the one before it, three for "ABC". Releasing leaves
// an empty string, not a null pointer, and releasing again gives nothing back twice.
TEST_F(TextFont, ReleasingGivesEveryTextureBack) {
    load(fixture_font());
    text_set_message("ABC");
    text_set_highlight(1, 6);
    rr::g.calls.clear();
    text_set_message("D");
    EXPECT_EQ(rr::count("release_chip"), 3u) << "the previous message's textures";
    rr::g.calls.clear();
    text_release_message();
    EXPECT_EQ(rr::count("release_chip"), 1u);
    EXPECT_EQ(text_message_texture_count(), 0u);
    EXPECT_STREQ(text_message_copy(), "");
    rr::g.calls.clear();
    text_release_message();
    EXPECT_EQ(rr::count("release_chip"), 0u);
}

TEST_F(TextFont, TheFrameIsNineCellsOfItsPictureAroundTheRectangle) {
    // Entries count from 0, so a table that includes the frame's entry needs one more than its
    // number.
    constexpr u32 kEntries = text_frame_texture_entry + 1;
    alignas(16) static u8 table[tex_table_block_size(kEntries)];
    ASSERT_EQ(tex_table_init(table, sizeof table, kEntries), 1u);
    text_draw_frame(100, 50, 200, 80);
    EXPECT_EQ(drawn_quads().size(), 0u) << "no frame picture: nothing";

    const picture_record record = { 32, 32, 0x0900, u16(text_frame_texture_entry), 0 };
    static const u16 pixels[32 * 32] = {};
    tex_make_picture(0, &record, 1, pixels, sizeof pixels);
    rr::g.calls.clear();
    rr::g.primitives.clear();
    text_draw_frame(100, 50, 200, 80);
    const auto q = drawn_quads();
    ASSERT_EQ(q.size(), 9u);
    // The border is 16 wide outside the given rectangle: x runs 100 - 16 = 84, 100, 100 + 200 =
    // 300, 316. It shows the outer quarter of the picture, 8 of its 32 pixels, while the middle
    // half is stretched to the rectangle. Cells come row by row, so cell 5 is column 2 of row 1.
    const f32 xs[4] = { 84, 100, 300, 316 }, ys[4] = { 34, 50, 130, 146 }, uv[4] = { 0, 0.25f, 0.75f, 1 };
    for (u32 i = 0; i < 9; ++i) {
        const u32 c = i % 3, r = i / 3;
        EXPECT_FLOAT_EQ(q[i].left(), xs[c]) << i;
        EXPECT_FLOAT_EQ(q[i].right(), xs[c + 1]) << i;
        EXPECT_FLOAT_EQ(q[i].top(), ys[r]) << i;
        EXPECT_FLOAT_EQ(q[i].bottom(), ys[r + 1]) << i;
        EXPECT_FLOAT_EQ(q[i].v[0].u, uv[c]) << i;
        EXPECT_FLOAT_EQ(q[i].v[3].u, uv[c + 1]) << i;
        EXPECT_FLOAT_EQ(q[i].v[0].v, uv[r]) << i;
        EXPECT_FLOAT_EQ(q[i].v[3].v, uv[r + 1]) << i;
    }
    // The textures are released while the table is still installed, and only then is the table
    // taken away, so later tests do not find this one.
    tex_release_all();
    tex_table_init(nullptr, 0, 0);
}

// Glyph models in the bank's glyph slots (7721..8720), textured by entries slot - 658 whose
// pixels are the glyph buffer at the time of the build.
// The glyph models' texture provider hands out the buffer the glyph was drawn into, and a
// model build whose texture takes its pixels from it succeeds.
TEST_F(TextFont, TheGlyphBufferIsTheDrawnGlyph) {
    load(fixture_font());
    const u16* drawn = text_render_code_glyph(0x82A0);
    const u16* given = text_glyph_buffer();
    EXPECT_EQ(given, drawn);
    EXPECT_EQ(given[2 * 32 + 2], 0xFFFF);
    EXPECT_EQ(given[1 * 32 + 1], 0x8000);
    model_bank_draw_reset();
    model_bank_clear();
    // No provider is installed when the build starts, yet the texture must still hold the glyph
    // buffer's pixels.
    tex_set_pixel_provider(nullptr);
    EXPECT_EQ(text_make_char_model("\x82\xa0", 7721, 0), 0);
    ASSERT_FALSE(g_made.empty());
    // The captured copy can be compared with the live buffer because nothing draws another glyph
    // between the build and this line.
    EXPECT_TRUE(std::equal(g_made.back().begin(), g_made.back().end(), given)) << "the texture is the buffer";
    model_bank_free_all();
    model_bank_clear();
    tex_release_all();
    tex_table_init(nullptr, 0, 0);
}

// The book games' glyph lists: one slot a character pair taken from a ring that wraps, the list
// cut to its room and ended by 0.
TEST_F(TextFont, GlyphListsTakeOneRingSlotACharacterAndEndInsideTheirRoom) {
    load(fixture_font());
    model_bank_draw_reset();
    model_bank_clear();
    // Filled with 9 so that the closing 0 must really have been written. The room of 3 counts that
    // 0, which leaves two characters.
    u16 list[3] = { 9, 9, 9 };
    u16 ring = 255;
    // Ring position 255 is slot 7721 + 255 = 7976, and the next position wraps to 0, slot 7721.
    // The third character has no room and takes no slot, so the ring stops at 1 and not 2.
    book_glyphs_make(list, 3, "\x82\xa0\x82\xa0\x82\xa0", 0, ring);
    EXPECT_EQ(list[0], 7976) << "the last slot of the ring";
    EXPECT_EQ(list[1], 7721) << "the ring wrapped to its first slot";
    EXPECT_EQ(list[2], 0) << "two characters fit; the list ends";
    EXPECT_EQ(ring, 1);
    model_bank_free_all();
    model_bank_clear();
    tex_release_all();
    tex_table_init(nullptr, 0, 0);
}

// The slots are 7721 to 8720 and each uses texture entry slot - 658, so the first has entry 7063
// and the last 8062. A build returns 0 when it succeeds and -1 when it refuses, and a refused slot
// stays unloaded.
TEST_F(TextFont, GlyphModelsAreBuiltInTheirSlotsWithTheGlyphAsTexture) {
    load(fixture_font());
    model_bank_draw_reset();
    model_bank_clear();
    EXPECT_EQ(text_make_char_model("\x82\xa0", 7721, 0), 0);
    EXPECT_EQ(model_slot_loaded(7721), 1u);
    ASSERT_NE(tex_get_handle(7063), nullptr);
    ASSERT_FALSE(g_made.empty());
    EXPECT_EQ(g_made.back()[2 * 32 + 2], 0xFFFF) << "the texture holds the glyph drawn at (2, 2)";
    EXPECT_EQ(g_made.back()[1 * 32 + 1], 0x8000) << "with its outline";

    EXPECT_EQ(text_make_char_model("\x82\xa0", 8720, 2), 0) << "the last glyph slot";
    const u8* yellow = model_get_handle(8720);
    ASSERT_NE(yellow, nullptr);
    const model_part_header* part = reinterpret_cast<const model_part_header*>(yellow + model_parts_offset);
    EXPECT_FLOAT_EQ(part->colour[1], 1.0f);
    EXPECT_FLOAT_EQ(part->colour[3], 0.0f) << "style 2 is yellow";
    // The part stores its texture entry number with a flag ORed in, so the two must be compared
    // together.
    EXPECT_EQ(part->texture, model_texture_resolved | 8062u);

    // Every drawer of glyph models (panels, name and score entries) turns them a quarter
    // about x: so turned, the quad must face the view, 0.875 square, top-left at the origin.
    {
        const u8* bytes = model_get_handle(7721);
        ASSERT_NE(bytes, nullptr);
        // The corners follow the part header and the block header directly; a change to either
        // layout moves them.
        const model_vertex* corners = reinterpret_cast<const model_vertex*>(
            bytes + model_parts_offset + sizeof(model_part_header) + sizeof(model_block_header));
        matrix_init_stack(4);
        matrix_identity();
        // A full turn is 65536 units, so 16384 is the quarter turn.
        matrix_rotate_x(16384);
        // The bounds start inside out, so the first corner replaces both. Only x and y are
        // gathered, as depth must be 0 at each corner.
        f32 low[2] = { 1e9f, 1e9f }, high[2] = { -1e9f, -1e9f };
        for (u32 i = 0; i < 4; ++i) {
            const f32 in[3] = { corners[i].x, corners[i].y, corners[i].z };
            f32 out[3];
            matrix_transform_point(in, out);
            EXPECT_NEAR(out[2], 0.0f, 1e-5f) << "corner " << i << " leaves the view plane";
            for (u32 k = 0; k < 2; ++k) low[k] = std::min(low[k], out[k]), high[k] = std::max(high[k], out[k]);
        }
        EXPECT_NEAR(low[0], 0.0f, 1e-5f);
        EXPECT_NEAR(high[0], 0.875f, 1e-5f);
        EXPECT_NEAR(low[1], -0.875f, 1e-5f);
        EXPECT_NEAR(high[1], 0.0f, 1e-5f);
    }

    EXPECT_EQ(text_make_char_model("\x82\xa0", 7721, 5), 0) << "a loaded slot is rebuilt";
    EXPECT_EQ(g_made.back()[2 * 32 + 2], 0xE000) << "in red ink";
    // 0xEAA5 is the first code past the end of the map, whose glyph index is -1.
    EXPECT_EQ(text_make_char_model("\xea\xa5", 7722, 0), -1) << "no glyph";
    EXPECT_EQ(model_slot_loaded(7722), 0u);
    EXPECT_EQ(text_make_char_model("\x82\xa0", 7720, 0), -1) << "not a glyph slot";
    EXPECT_EQ(text_make_char_model("\x82\xa0", 8721, 0), -1);
    EXPECT_EQ(model_slot_loaded(8721), 0u);

    // TearDown does not clear the model bank or the texture table, so a test that builds glyph
    // models does it itself, models before the textures they use.
    model_bank_free_all();
    model_bank_clear();
    tex_release_all();
    tex_table_init(nullptr, 0, 0);
}

}  // namespace
