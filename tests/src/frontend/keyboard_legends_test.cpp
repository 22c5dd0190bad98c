// The tutorial keyboard's cap legends as the data pack draws them from the game font: every cap
// carries ink, the key's own character low on the left, Shift's character above it and the
// kana on the right, all on the cap's top face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../../../tools/content/font_content.h"
#include "../../../tools/content/keyboard_legends.h"

namespace {

using namespace wqcontent;

const std::vector<std::uint8_t>& font() {
    // Built on the first call and kept for the whole run, so the returned reference to its bytes
    // stays valid in every test.
    static const FontBuild build = buildFontFile();
    return build.bytes;
}

struct Ink {
    // The bounds start inverted (1 and -1), so a block without vertices leaves x0 > x1, which is
    // what empty() tests. They are exact only for ink that reaches into -1..1.
    float x0 = 1, x1 = -1, z0 = 1, z1 = -1;
    bool empty() const { return x0 > x1; }
};

Ink inkOf(std::uint16_t code, std::uint32_t left, std::uint32_t top) {
    ModelBlock b;
    legendGlyph(b, font(), code, left, top);
    Ink ink;
    for (const ModelVertex& v : b.vertices)
        ink.x0 = std::min(ink.x0, v.x), ink.x1 = std::max(ink.x1, v.x), ink.z0 = std::min(ink.z0, v.z), ink.z1 = std::max(ink.z1, v.z);
    return ink;
}

TEST(KeyboardLegends, EveryCapCarriesItsLegendsOnItsTopFace) {
    ASSERT_EQ(font().size(), font_file_size);
    for (std::uint32_t p = 0; p < key_cap_count; ++p) {
        EXPECT_NE(legendCode(key_cap_legend(p, false)), 0u) << p;
        const ModelPart part = capLegendPart(font(), p);
        ASSERT_EQ(part.blocks.size(), 1u) << p;
        const std::vector<ModelVertex>& v = part.blocks[0].vertices;
        ASSERT_FALSE(v.empty()) << p;
        // Each quad is two triangles of three vertices, with no index sharing.
        EXPECT_EQ(v.size() % 6, 0u) << "whole quads";
        for (const ModelVertex& q : v) {
            EXPECT_LE(std::fabs(q.x), kLegendCapHalf) << p;
            EXPECT_LE(std::fabs(q.z), kLegendCapHalf) << p;
            EXPECT_LT(q.y, kLegendCapTop) << "in front of the cap's face";
            EXPECT_EQ(q.ny, -1.0f) << "facing out of the board";
        }
    }
}

TEST(KeyboardLegends, CharacterLowLeftShiftAboveKanaRight) {
    // The last two arguments grow rightwards and downwards while z grows upwards, so top 1 must
    // give a higher z than top 13.
    const Ink plain = inkOf(legendCode('1'), 1, 13), shifted = inkOf(legendCode('!'), 1, 1), kana = inkOf(kKeyKana[0], 13, 13);
    // This has to come first: empty inks, with x1 = -1, x0 = 1 and z0 = 1 over z1 = -1, would pass
    // the next three comparisons.
    ASSERT_FALSE(plain.empty() || shifted.empty() || kana.empty());
    EXPECT_LT(plain.x1, 0.0f) << "the key's character on the left";
    EXPECT_GT(kana.x0, 0.0f) << "the kana on the right";
    EXPECT_GT(shifted.z0, plain.z1) << "Shift's character above the key's own";
    EXPECT_LT(plain.z0, 0.0f);
    // Same top as the plain character, so left = 20 alone pushes it over; the glyph is dropped
    // whole, not clipped.
    EXPECT_TRUE(inkOf(legendCode('W'), 20, 13).empty()) << "a glyph that would leave the cap draws nothing";
    EXPECT_EQ(legendCode(0x7F), 0u);
    EXPECT_EQ(legendCode('\\'), 0x818Fu) << "the yen sign's key";
}

} // namespace
