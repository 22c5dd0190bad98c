// The data pack's font as its generator draws it from the build machine's VL Gothic: the
// file's size, glyphs where the code map puts them, the four levels, and the full-width space
// for codes without a glyph. The generator is a native build tool (FreeType), so these run
// natively only.
#include <gtest/gtest.h>

#if WQ_NATIVE
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../../../tools/content/font_content.h"
#include "../../../tools/content/picture_pack.h"
#include "word_deck.h"
#endif

namespace {

#if WQ_NATIVE
using wqcontent::FontBuild;

const FontBuild& built_font() {
    static const FontBuild build = wqcontent::buildFontFile();
    return build;
}

const u8* glyph(const FontBuild& font, u32 code) {
    return font.bytes.data() + u32(font_glyph_index(code)) * font_glyph_bytes;
}

std::multiset<u32> levels(const u8* g) {
    std::multiset<u32> found;
    for (u32 i = 0; i < font_glyph_bytes; ++i)
        for (u32 k = 0; k < 4; ++k) found.insert((g[i] >> (6 - 2 * k)) & 3);
    return found;
}

TEST(FontContent, CoverageRoundsToTheNearestOfTheFourLevels) {
    struct Case {
        u32 coverage, level;
    };
    static const Case kCases[] = { { 0, 0 }, { 42, 0 }, { 43, 1 }, { 85, 1 }, { 127, 1 }, { 128, 2 },
                                   { 212, 2 }, { 213, 3 }, { 255, 3 } };
    for (const Case& c : kCases) EXPECT_EQ(wqcontent::fontLevel(c.coverage), c.level) << c.coverage;
}

TEST(FontContent, TheGeneratedFileHoldsEveryGlyphInCodeOrder) {
    const FontBuild& font = built_font();
    ASSERT_EQ(font.error, "");
    ASSERT_EQ(font.bytes.size(), 1011600u);
    EXPECT_EQ(font.drawn + font.missing, font_glyph_count);
    EXPECT_GT(font.drawn, 6800u) << "VL Gothic covers nearly all of the game's codes";

    const std::multiset<u32> space = levels(glyph(font, 0x8140));
    EXPECT_EQ(space.count(0), 576u) << "the full-width space is empty";

    // あ, 漢 (first level kanji), 弌 (second level) and Ａ are drawn with ink and both shades.
    for (u32 code : { 0x82A0u, 0x8ABFu, 0x989Fu, 0x8260u }) {
        const std::multiset<u32> found = levels(glyph(font, code));
        EXPECT_GT(found.count(3), 10u) << std::hex << code;
        EXPECT_GT(found.count(1), 0u) << std::hex << code;
        EXPECT_GT(found.count(2), 0u) << std::hex << code;
    }
    EXPECT_NE(std::vector<u8>(glyph(font, 0x82A0), glyph(font, 0x82A0) + 144),
              std::vector<u8>(glyph(font, 0x82A2), glyph(font, 0x82A2) + 144)) << "あ and い differ";
}

TEST(FontContent, CodesWithoutAGlyphGetTheFullWidthSpace) {
    const FontBuild& font = built_font();
    ASSERT_EQ(font.bytes.size(), 1011600u);
    // 0x859F..0x85DD are in the code map but are no characters of code page 932.
    EXPECT_GT(font.missing, 0u);
    const std::vector<u8> space(glyph(font, 0x8140), glyph(font, 0x8140) + 144);
    for (u32 code : { 0x859Fu, 0x85DDu })
        EXPECT_EQ(std::vector<u8>(glyph(font, code), glyph(font, code) + 144), space) << std::hex << code;

    const FontBuild no_source = wqcontent::buildFontFile("/nonexistent/font.ttf");
    EXPECT_TRUE(no_source.bytes.empty());
    EXPECT_NE(no_source.error.find("fonts-vlgothic"), std::string::npos) << "the error names the package";
}
// Every character of the word deck's texts has a glyph of its own in the font: none falls
// outside the code map or onto the full-width space.
TEST(FontContent, EveryDeckWordIsDrawnFromTheFont) {
    const FontBuild& font = built_font();
    ASSERT_EQ(font.bytes.size(), 1011600u);
    const std::vector<u8> space(glyph(font, 0x8140), glyph(font, 0x8140) + font_glyph_bytes);
    for (u32 i = 0; i < word_deck_record_count; ++i) {
        const char* text = minigame_word_deck[i].text;
        for (u32 k = 0; text[k] && text[k + 1]; k += 2) {
            const u32 code = u32(u8(text[k])) << 8 | u8(text[k + 1]);
            ASSERT_GT(font_glyph_index(code), 0) << "word " << i << " code " << std::hex << code;
            EXPECT_FALSE(std::equal(space.begin(), space.end(), glyph(font, code)))
                << "word " << i << " code " << std::hex << code << " draws as the space";
        }
    }
}

// The pictures' Japanese captions come from these glyphs: every full-ink pixel of each
// caption glyph is the caption's ink in the picture, where the picture drawn without the font
// has none.
TEST(FontContent, PictureCaptionsCarryTheGlyphsFullInk) {
    const FontBuild& font = built_font();
    ASSERT_EQ(font.bytes.size(), 1011600u);
    const picture_def splash{ picture_splash, 512, 256, 0 };
    const picture_def pause{ picture_pause_left, 256, 128, 0 };
    struct Case {
        const char* name;
        wqcontent::PictureCanvas with_font, without_font;
        const char* caption;
        int top;
        u16 ink;
    };
    const Case cases[] = {
        { "logo", wqcontent::titleLogo(&font.bytes), wqcontent::titleLogo(), wqcontent::kTitleCaption,
          wqcontent::kTitleCaptionTop, wqcontent::kPictureInk },
        { "splash", wqcontent::drawPicture(splash, &font.bytes), wqcontent::drawPicture(splash),
          wqcontent::kTitleCaption, wqcontent::kSplashCaptionTop, wqcontent::kPictureInk },
        { "pause", wqcontent::drawPicture(pause, &font.bytes), wqcontent::drawPicture(pause),
          wqcontent::kPauseCaption, wqcontent::kPauseCaptionTop, wqcontent::kPictureLogoInk },
    };
    for (const Case& c : cases) {
        const int left = (c.with_font.width() - wqcontent::PictureCanvas::glyphTextWidth(c.caption)) / 2;
        u32 full = 0, mismatched = 0, ink_without_font = 0;
        for (u32 k = 0; c.caption[2 * k]; ++k) {
            const u32 code = u32(u8(c.caption[2 * k])) << 8 | u8(c.caption[2 * k + 1]);
            const u8* g = glyph(font, code);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    if (wqcontent::glyphLevel(g, x, y) != 3) continue;
                    const int px = left + int(k) * 24 + x, py = c.top + y;
                    ++full;
                    mismatched += c.with_font.at(px, py) != c.ink;
                    ink_without_font += c.without_font.at(px, py) == c.ink;
                }
        }
        EXPECT_GT(full, 100u) << c.name;
        EXPECT_EQ(mismatched, 0u) << c.name;
        EXPECT_EQ(ink_without_font, 0u) << c.name << ": without the font the caption is left out";
    }
}
#else
TEST(FontContent, IsDrawnOnTheBuildMachine) { GTEST_SKIP() << "the generator runs natively"; }
#endif

}  // namespace
