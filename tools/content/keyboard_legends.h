// The legends on the tutorial keyboard's caps, as a Japanese keyboard prints them: the key's
// own character low on the left, the character Shift gives above it, and the key's kana low on
// the right. Each glyph is the game font's own ("font.bin", drawn by font_content.h), halved to
// 12 pixels and laid on the cap's top face as dark flat quads, one per run of inked pixels, so
// that the caps need no texture. Used by the data-pack generator; not part of the game.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <vector>

#include "model_pack.h"
#include "picture_canvas.h"
#include "tutorial_keys.h"

namespace wqcontent {

// The kana of each key position, in the keys' order (tutorial_keys.cpp): the digit row, then
// the three letter rows, as Shift-JIS codes of the font.
inline const std::uint16_t kKeyKana[key_cap_count] = {
    0x82CA, 0x82D3, 0x82A0, 0x82A4, 0x82A6, 0x82A8, 0x82E2, 0x82E4, 0x82E6, 0x82ED, 0x82D9, 0x82D6, 0x815B,   // ぬふあうえおやゆよわほへー
    0x82BD, 0x82C4, 0x82A2, 0x82B7, 0x82A9, 0x82F1, 0x82C8, 0x82C9, 0x82E7, 0x82B9, 0x814A, 0x814B,           // たていすかんなにらせ゛゜
    0x82BF, 0x82C6, 0x82B5, 0x82CD, 0x82AB, 0x82AD, 0x82DC, 0x82CC, 0x82E8, 0x82EA, 0x82AF, 0x82DE,           // ちとしはきくまのりれけむ
    0x82C2, 0x82B3, 0x82BB, 0x82D0, 0x82B1, 0x82DD, 0x82E0, 0x82CB, 0x82E9, 0x82DF, 0x82EB,                   // つさそひこみもねるめろ
};

// The full-width Shift-JIS code of a printable ASCII character; 0 for none.
WQ_CONTENT std::uint16_t legendCode(std::uint8_t ch) {
    if (ch >= '0' && ch <= '9') return std::uint16_t(0x824F + (ch - '0'));
    if (ch >= 'A' && ch <= 'Z') return std::uint16_t(0x8260 + (ch - 'A'));
    if (ch >= 'a' && ch <= 'z') return std::uint16_t(0x8281 + (ch - 'a'));
    static const struct {
        char ch;
        std::uint16_t code;
    } symbols[] = {
        { '!', 0x8149 }, { '"', 0x8168 }, { '#', 0x8194 }, { '$', 0x8190 }, { '%', 0x8193 }, { '&', 0x8195 },
        { '\'', 0x8166 }, { '(', 0x8169 }, { ')', 0x816A }, { '*', 0x8196 }, { '+', 0x817B }, { ',', 0x8143 },
        { '-', 0x817C }, { '.', 0x8144 }, { '/', 0x815E }, { ':', 0x8146 }, { ';', 0x8147 }, { '<', 0x8183 },
        { '=', 0x8181 }, { '>', 0x8184 }, { '?', 0x8148 }, { '@', 0x8197 }, { '[', 0x816D }, { '\\', 0x818F },
        { ']', 0x816E }, { '^', 0x814F }, { '_', 0x8151 }, { '`', 0x814D }, { '{', 0x816F }, { '|', 0x8162 },
        { '}', 0x8170 }, { '~', 0x8160 },
    };
    for (const auto& s : symbols)
        if (std::uint8_t(s.ch) == ch) return s.code;
    return 0;
}

inline constexpr std::uint32_t kLegendGrid = 26;   // pixels across the cap's top
inline constexpr std::uint32_t kLegendCell = font_glyph_side / 2;
inline constexpr float kLegendCapTop = -0.12f;     // the caps stand out to -y
inline constexpr float kLegendCapHalf = 0.15f;
inline constexpr float kLegendLift = 0.0015f;      // above the cap's face

// The -y face of a flat box as two triangles, in the order boxBlock gives its faces.
WQ_CONTENT void legendQuad(ModelBlock& block, float x0, float z0, float x1, float z1) {
    const float lo[3] = { x0, kLegendCapTop - kLegendLift, z0 }, hi[3] = { x1, kLegendCapTop - kLegendLift * 0.5f, z1 };
    const ModelBlock box = boxBlock(lo, hi);
    constexpr std::size_t face = 3, per_face = 6;   // -y
    block.vertices.insert(block.vertices.end(), box.vertices.begin() + face * per_face,
                          box.vertices.begin() + (face + 1) * per_face);
}

// A half-size pixel is inked when its four font pixels hold at least half the ink.
WQ_CONTENT bool legendInked(const std::uint8_t* glyph, std::uint32_t x, std::uint32_t y) {
    unsigned sum = 0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) sum += glyphLevel(glyph, int(2 * x) + dx, int(2 * y) + dy);
    return sum >= 6;
}

// One glyph of the font with its cell's top left corner at grid pixel (left, top), rows counted
// down from the cap's far edge (+z) and columns from its left (-x). A glyph that would leave
// the cap draws nothing.
WQ_CONTENT void legendGlyph(ModelBlock& block, const std::vector<std::uint8_t>& font, std::uint16_t code, std::uint32_t left,
                        std::uint32_t top) {
    const std::uint8_t* glyph = code ? fontGlyph(font, code) : nullptr;
    if (!glyph || left + kLegendCell > kLegendGrid || top + kLegendCell > kLegendGrid) return;
    const float pixel = 2.0f * kLegendCapHalf / float(kLegendGrid);
    for (std::uint32_t y = 0; y < kLegendCell; ++y) {
        for (std::uint32_t x = 0; x < kLegendCell;) {
            if (!legendInked(glyph, x, y)) {
                ++x;
                continue;
            }
            std::uint32_t end = x;
            while (end < kLegendCell && legendInked(glyph, end, y)) ++end;
            const float gx0 = float(left + x), gx1 = float(left + end), gy = float(top + y);
            legendQuad(block, -kLegendCapHalf + pixel * gx0, kLegendCapHalf - pixel * (gy + 1.0f), -kLegendCapHalf + pixel * gx1,
                       kLegendCapHalf - pixel * gy);
            x = end;
        }
    }
}

// The legend of a key position as one dark part: no blocks when the key shows nothing.
WQ_CONTENT ModelPart capLegendPart(const std::vector<std::uint8_t>& font, std::uint32_t position) {
    ModelBlock block;
    block.flags = model_block_triangles | model_block_packed;
    legendGlyph(block, font, legendCode(key_cap_legend(position, false)), 1, 13);
    legendGlyph(block, font, legendCode(key_cap_legend(position, true)), 1, 1);
    legendGlyph(block, font, position < key_cap_count ? kKeyKana[position] : 0, 13, 13);
    ModelPart part;
    part.texture = model_texture_none;
    part.colour[1] = 0.08f, part.colour[2] = 0.08f, part.colour[3] = 0.12f;
    const float lo[3] = { -kLegendCapHalf, kLegendCapTop - kLegendLift, -kLegendCapHalf },
                hi[3] = { kLegendCapHalf, kLegendCapTop, kLegendCapHalf };
    sphereOfBox(lo, hi, part.sphere);
    if (!block.vertices.empty()) part.blocks.push_back(block);
    return part;
}

}  // namespace wqcontent
