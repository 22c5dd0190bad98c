// The legends on the tutorial keyboard's caps, as a Japanese keyboard prints them: the key's
// own character low on the left, the character Shift gives above it, and the key's kana low on
// the right. Each glyph is rendered by FreeType from the game font's source (font_content.h) at
// a small size and laid on the cap's top face as dark flat quads, one per run of inked pixels,
// so that the caps need no texture. Used by the data-pack generator; not part of the game.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "font_content.h"
#include "model_pack.h"
#include "tutorial_keys.h"

namespace wqcontent {

// The kana of each key position, in the keys' order (tutorial_keys.cpp): the digit row, then
// the three letter rows.
inline const char32_t kKeyKana[key_cap_count] = {
    U'ぬ', U'ふ', U'あ', U'う', U'え', U'お', U'や', U'ゆ', U'よ', U'わ', U'ほ', U'へ', U'ー',
    U'た', U'て', U'い', U'す', U'か', U'ん', U'な', U'に', U'ら', U'せ', U'゛', U'゜',
    U'ち', U'と', U'し', U'は', U'き', U'く', U'ま', U'の', U'り', U'れ', U'け', U'む',
    U'つ', U'さ', U'そ', U'ひ', U'こ', U'み', U'も', U'ね', U'る', U'め', U'ろ',
};

inline constexpr std::uint32_t kLegendGrid = 26;     // pixels across the cap's top
inline constexpr std::uint32_t kLegendPixels = 11;   // a glyph's em
inline constexpr float kLegendCapTop = -0.12f;             // the caps stand out to -y
inline constexpr float kLegendCapHalf = 0.15f;
inline constexpr float kLegendLift = 0.0015f;        // above the cap's face

// The font face for the legends; throws when the font cannot be read.
struct LegendFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    LegendFont() {
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("key legends: FreeType does not start");
        if (FT_New_Face(library, kFontSourcePath, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, kLegendPixels) != 0)
            throw std::runtime_error(std::string("key legends: cannot read ") + kFontSourcePath);
    }
    ~LegendFont() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    LegendFont(const LegendFont&) = delete;
    LegendFont& operator=(const LegendFont&) = delete;
};

// The -y face of a flat box as two triangles, in the order boxBlock gives its faces.
inline void legendQuad(ModelBlock& block, float x0, float z0, float x1, float z1) {
    const float lo[3] = { x0, kLegendCapTop - kLegendLift, z0 }, hi[3] = { x1, kLegendCapTop - kLegendLift * 0.5f, z1 };
    const ModelBlock box = boxBlock(lo, hi);
    constexpr std::size_t face = 3, per_face = 6;   // -y
    block.vertices.insert(block.vertices.end(), box.vertices.begin() + face * per_face,
                          box.vertices.begin() + (face + 1) * per_face);
}

// One glyph with its pen at grid pixel (left, baseline), rows counted down from the cap's far
// edge (+z) and columns from its left (-x).
inline void legendGlyph(ModelBlock& block, FT_Face face, char32_t ch, std::int32_t left, std::int32_t baseline) {
    if (!ch || FT_Load_Char(face, FT_ULong(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const float pixel = 2.0f * kLegendCapHalf / float(kLegendGrid);
    const std::int32_t x0 = left + face->glyph->bitmap_left, y0 = baseline - face->glyph->bitmap_top;
    auto inked = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* row = bitmap.buffer + std::int64_t(y) * bitmap.pitch;
        return bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1) != 0 : row[x] >= 128;
    };
    for (std::uint32_t y = 0; y < bitmap.rows; ++y) {
        for (std::uint32_t x = 0; x < bitmap.width;) {
            if (!inked(x, y)) {
                ++x;
                continue;
            }
            std::uint32_t end = x;
            while (end < bitmap.width && inked(end, y)) ++end;
            const std::int32_t gx0 = x0 + std::int32_t(x), gx1 = x0 + std::int32_t(end), gy = y0 + std::int32_t(y);
            if (gy >= 0 && gy < std::int32_t(kLegendGrid) && gx0 >= 0 && gx1 <= std::int32_t(kLegendGrid))
                legendQuad(block, -kLegendCapHalf + pixel * float(gx0), kLegendCapHalf - pixel * float(gy + 1), -kLegendCapHalf + pixel * float(gx1),
                           kLegendCapHalf - pixel * float(gy));
            x = end;
        }
    }
}

// The legend of a key position as one dark part: empty (no blocks) when the key shows nothing.
inline ModelPart capLegendPart(FT_Face face, std::uint32_t position) {
    ModelBlock block;
    block.flags = model_block_triangles | model_block_packed;
    const std::uint8_t plain = key_cap_legend(position, false), shifted = key_cap_legend(position, true);
    legendGlyph(block, face, char32_t(plain), 2, 23);
    legendGlyph(block, face, char32_t(shifted), 2, 11);
    legendGlyph(block, face, position < key_cap_count ? kKeyKana[position] : 0, 13, 23);
    ModelPart part;
    part.texture = model_texture_none;
    part.colour[1] = 0.08f, part.colour[2] = 0.08f, part.colour[3] = 0.12f;
    const float lo[3] = { -kLegendCapHalf, kLegendCapTop - kLegendLift, -kLegendCapHalf }, hi[3] = { kLegendCapHalf, kLegendCapTop, kLegendCapHalf };
    sphereOfBox(lo, hi, part.sphere);
    if (!block.vertices.empty()) part.blocks.push_back(block);
    return part;
}

}  // namespace wqcontent
