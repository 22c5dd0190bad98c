// The tutorial keyboard's cap legends as the data pack draws them: every cap carries ink, the
// key's own character low on the left, Shift's character above it and the kana on the right,
// all on the cap's top face.
#include <gtest/gtest.h>

#include "../../../tools/content/keyboard_legends.h"

namespace {

using namespace wqcontent;

struct Ink {
    float x0 = 1, x1 = -1, z0 = 1, z1 = -1;
    void add(const ModelVertex& v) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), z0 = std::min(z0, v.z), z1 = std::max(z1, v.z);
    }
};

Ink inkOf(FT_Face face, char32_t ch, std::int32_t left, std::int32_t baseline) {
    ModelBlock b;
    legendGlyph(b, face, ch, left, baseline);
    Ink ink;
    for (const ModelVertex& v : b.vertices) ink.add(v);
    return ink;
}

TEST(KeyboardLegends, EveryCapCarriesItsLegendsOnItsTopFace) {
    const LegendFont font;
    for (std::uint32_t p = 0; p < key_cap_count; ++p) {
        const ModelPart part = capLegendPart(font.face, p);
        ASSERT_EQ(part.blocks.size(), 1u) << p;
        const std::vector<ModelVertex>& v = part.blocks[0].vertices;
        ASSERT_FALSE(v.empty()) << p;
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
    const LegendFont font;
    const Ink plain = inkOf(font.face, U'1', 2, 23), shifted = inkOf(font.face, U'!', 2, 11),
              kana = inkOf(font.face, kKeyKana[0], 13, 23);
    EXPECT_LT(plain.x1, 0.0f) << "the key's character on the left";
    EXPECT_GT(kana.x0, 0.0f) << "the kana on the right";
    EXPECT_GT(shifted.z0, plain.z1) << "Shift's character above the key's own";
    EXPECT_LT(plain.z0, 0.0f);
    // A glyph that would leave the cap loses its runs instead of drawing past the edge.
    EXPECT_GT(inkOf(font.face, U'W', 30, 23).x0, inkOf(font.face, U'W', 30, 23).x1) << "nothing drawn";
}

} // namespace
