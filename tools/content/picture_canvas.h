// The canvas the data pack's pictures are drawn on: A1R5G5B5 colours, a small block alphabet
// of the project's own, seven-segment digits and the game font's glyphs. Shared by the
// picture writer (picture_pack.h) and the screens' own picture art headers beside it.
//
// The glyphs come as the bytes of "font.bin" (font_content.h rasterises them on the build
// machine with FreeType, which this header must not need: it is built for Windows too).
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "font_code_map.h"
#include "picture_defs.h"

namespace wqcontent {

// A1R5G5B5: the top bit is the texel's alpha; 0 is transparent.
WQ_CONTENT std::uint16_t argb1555(unsigned r, unsigned g, unsigned b) {
    return std::uint16_t(0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// Colours the pictures are drawn in, named for the tests that read them back.
inline const std::uint16_t kPictureInk = argb1555(255, 255, 255);
inline const std::uint16_t kPictureOutline = argb1555(0, 0, 0);
inline const std::uint16_t kPicturePanel = argb1555(24, 40, 120);      // panel and frame fill
inline const std::uint16_t kPictureBorder = argb1555(200, 216, 255);   // panel and frame border
inline const std::uint16_t kPictureLogo = argb1555(160, 16, 16);       // the title band
inline const std::uint16_t kPictureLogoInk = argb1555(255, 224, 64);   // the title's letters
inline const std::uint16_t kPictureDigit = argb1555(255, 240, 96);     // lit digit segments

// The bytes of "font.bin", or null when the pictures are drawn without the font.
using PictureFont = const std::vector<std::uint8_t>*;

// Japanese captions, Shift-JIS: ローマ字タイピング under the game's name, 一時停止 on the pause panels.
inline constexpr const char* kTitleCaption = "\x83\x8d\x81\x5b\x83\x7d\x8e\x9a\x83\x5e\x83\x43\x83\x73\x83\x93\x83\x4f";
inline constexpr const char* kPauseCaption = "\x88\xea\x8e\x9e\x92\xe2\x8e\x7e";
inline constexpr int kTitleCaptionTop = 80;    // in the 640 x 128 logo
inline constexpr int kSplashCaptionTop = 176;  // in the 512 x 256 splash
inline constexpr int kPauseCaptionTop = 34;    // in the 256 x 128 pause panels

// The glyph of a two-byte code in the font's bytes; null for a code outside the font or a
// font too short to hold its glyphs.
WQ_CONTENT const std::uint8_t* fontGlyph(const std::vector<std::uint8_t>& font, std::uint32_t code) {
    const s32 index = font_glyph_index(code);
    if (index < 0 || font.size() < font_file_size) return nullptr;
    return font.data() + std::size_t(index) * font_glyph_bytes;
}
// A glyph pixel's level: 0 empty, 1 and 2 shades, 3 full ink.
WQ_CONTENT unsigned glyphLevel(const std::uint8_t* glyph, int x, int y) {
    return glyph[std::size_t(y) * font_glyph_row_bytes + std::size_t(x) / 4] >> (6 - 2 * (x % 4)) & 3;
}

// `a` and `b` mixed in thirds: `thirds_of_b` of 0..3 thirds of b.
WQ_CONTENT std::uint16_t mix1555(std::uint16_t a, std::uint16_t b, unsigned thirds_of_b) {
    auto channel = [&](int shift) {
        const unsigned ca = a >> shift & 31, cb = b >> shift & 31;
        return (ca * (3 - thirds_of_b) + cb * thirds_of_b + 1) / 3 << shift;
    };
    return std::uint16_t(0x8000u | channel(10) | channel(5) | channel(0));
}

// A 5 x 7 block alphabet: each row five bits, the leftmost the highest.
struct BlockGlyph {
    char c;
    std::uint8_t rows[7];
};
inline constexpr BlockGlyph kBlockGlyphs[] = {
    { 'A', { 0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11 } }, { 'B', { 0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E } },
    { 'C', { 0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E } }, { 'D', { 0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E } },
    { 'E', { 0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F } }, { 'F', { 0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10 } },
    { 'G', { 0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F } }, { 'H', { 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11 } },
    { 'I', { 0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E } }, { 'L', { 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F } },
    { 'K', { 0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11 } }, { 'M', { 0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11 } },
    { 'N', { 0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11 } }, { 'O', { 0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E } },
    { 'P', { 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10 } }, { 'R', { 0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11 } },
    { 'S', { 0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E } }, { 'T', { 0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04 } },
    { 'U', { 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E } }, { 'V', { 0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04 } },
    { 'Y', { 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04 } }, { '1', { 0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E } },
    { '2', { 0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F } },
    // Letters the captions came to need ("EXTRAS", "AWARDS", "ZOMBIE", "ROMAJI"); before them
    // these drew as gaps.
    { 'W', { 0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A } }, { 'X', { 0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11 } },
    { 'Z', { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F } }, { 'J', { 0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C } },
    { 'Q', { 0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D } },
    // The tutorial's third and fourth lessons and parts ("LESSON 3", "4 SHIFT AND ENTER").
    { '3', { 0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E } }, { '4', { 0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02 } },
    // The rest of the figures for the continue countdown, and its question mark.
    { '0', { 0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E } }, { '5', { 0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E } },
    { '6', { 0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E } }, { '7', { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 } },
    { '8', { 0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E } }, { '9', { 0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C } },
    { '?', { 0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04 } },
};

WQ_CONTENT const BlockGlyph* blockGlyph(char c) {
    for (const BlockGlyph& g : kBlockGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// Seven segments of a digit: a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle (bit 0 = a).
inline constexpr std::uint8_t kDigitSegments[10] = { 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F };

class PictureCanvas {
public:
    PictureCanvas(int width, int height) : w_(width), h_(height), px_(std::size_t(width) * height, 0) {}
    int width() const { return w_; }
    int height() const { return h_; }
    std::uint16_t at(int x, int y) const { return inside(x, y) ? px_[std::size_t(y) * w_ + x] : 0; }
    void set(int x, int y, std::uint16_t c) {
        if (inside(x, y)) px_[std::size_t(y) * w_ + x] = c;
    }
    void fill(int x0, int y0, int x1, int y1, std::uint16_t c) {   // x1, y1 exclusive
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c);
    }
    void border(int x0, int y0, int x1, int y1, int thickness, std::uint16_t c) {
        fill(x0, y0, x1, y0 + thickness, c);
        fill(x0, y1 - thickness, x1, y1, c);
        fill(x0, y0, x0 + thickness, y1, c);
        fill(x1 - thickness, y0, x1, y1, c);
    }
    // A panel: fill with a border, its corners cut so it reads as rounded.
    void panel(int x0, int y0, int x1, int y1, int thickness) {
        fill(x0, y0, x1, y1, kPicturePanel);
        border(x0, y0, x1, y1, thickness, kPictureBorder);
        for (int k = 0; k < thickness; ++k) {
            set(x0 + k, y0, 0), set(x0, y0 + k, 0), set(x1 - 1 - k, y0, 0), set(x1 - 1, y0 + k, 0);
            set(x0 + k, y1 - 1, 0), set(x0, y1 - 1 - k, 0), set(x1 - 1 - k, y1 - 1, 0), set(x1 - 1, y1 - 1 - k, 0);
        }
    }
    // Block letters of `scale` pixels a dot, each with a one-pixel black outline; returns the
    // width drawn.
    int text(int x, int y, const std::string& s, int scale, std::uint16_t ink) {
        const int advance = 6 * scale;
        for (int pass = 0; pass < 2; ++pass) {
            int cx = x;
            for (char ch : s) {
                if (const BlockGlyph* g = blockGlyph(ch))
                    for (int r = 0; r < 7; ++r)
                        for (int col = 0; col < 5; ++col)
                            if (g->rows[r] >> (4 - col) & 1) {
                                const int px = cx + col * scale, py = y + r * scale;
                                if (pass == 0) fill(px - 1, py - 1, px + scale + 1, py + scale + 1, kPictureOutline);
                                else fill(px, py, px + scale, py + scale, ink);
                            }
                cx += advance;
            }
        }
        return int(s.size()) * advance - scale;
    }
    // Shift-JIS text from the font's 24 x 24 glyphs, a pixel a dot: full ink in `ink`, the two
    // shades mixed over what lies beneath, and the strokes outlined in black like the block
    // letters so the caption reads on any fill. Returns the width drawn.
    int glyphText(int x, int y, const char* sjis, const std::vector<std::uint8_t>& font, std::uint16_t ink) {
        const int side = int(font_glyph_side);
        for (int pass = 0; pass < 2; ++pass) {
            int cx = x;
            for (const char* ch = sjis; ch[0] && ch[1]; ch += 2, cx += side) {
                const std::uint8_t* glyph = fontGlyph(font, std::uint32_t(std::uint8_t(ch[0])) << 8 | std::uint8_t(ch[1]));
                if (!glyph) continue;
                for (int gy = 0; gy < side; ++gy)
                    for (int gx = 0; gx < side; ++gx) {
                        const unsigned level = glyphLevel(glyph, gx, gy);
                        const int px = cx + gx, py = y + gy;
                        if (pass == 0 && level >= 2) {
                            for (int dy = -1; dy <= 1; ++dy)
                                for (int dx = -1; dx <= 1; ++dx) set(px + dx, py + dy, kPictureOutline);
                        } else if (pass == 1 && level > 0 && inside(px, py)) {
                            set(px, py, mix1555(at(px, py), ink, level));
                        }
                    }
            }
        }
        return glyphTextWidth(sjis);
    }
    static int glyphTextWidth(const char* sjis) { return int(std::strlen(sjis) / 2 * font_glyph_side); }
    void centredGlyphText(int y, const char* sjis, const std::vector<std::uint8_t>& font, std::uint16_t ink) {
        glyphText((w_ - glyphTextWidth(sjis)) / 2, y, sjis, font, ink);
    }
    int textWidth(const std::string& s, int scale) const { return int(s.size()) * 6 * scale - scale; }
    void centredText(const std::string& s, int scale, std::uint16_t ink) {
        text((w_ - textWidth(s, scale)) / 2, (h_ - 7 * scale) / 2, s, scale, ink);
    }
    // A seven-segment digit filling the canvas (or its first `width` columns), a margin of one
    // pixel round it, its segments lit in `ink`.
    void digit(unsigned d, int width = 0, std::uint16_t ink = kPictureDigit) {
        const int w = width > 0 && width < w_ ? width : w_;
        const int t = w >= 16 ? 3 : 2;                   // segment thickness
        const int l = 1, r = w - 1, top = 1, bottom = h_ - 1, mid = h_ / 2;
        const std::uint8_t seg = kDigitSegments[d % 10];
        auto bar = [&](int x0, int y0, int x1, int y1) {
            fill(x0 - 1, y0 - 1, x1 + 1, y1 + 1, kPictureOutline);
        };
        auto lit = [&](int x0, int y0, int x1, int y1) { fill(x0, y0, x1, y1, ink); };
        const int rects[7][4] = {
            { l + t, top, r - t, top + t },            // a
            { r - t, top + t, r, mid },                // b
            { r - t, mid, r, bottom - t },             // c
            { l + t, bottom - t, r - t, bottom },      // d
            { l, mid, l + t, bottom - t },             // e
            { l, top + t, l + t, mid },                // f
            { l + t, mid - t / 2, r - t, mid - t / 2 + t },   // g
        };
        for (int i = 0; i < 7; ++i)
            if (seg >> i & 1) bar(rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
        for (int i = 0; i < 7; ++i)
            if (seg >> i & 1) lit(rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
    }
    // Little-endian texels (layout 9), the picture's bottom row first: the sprite draw puts
    // v = 0 on a quad's bottom edge, so the texture's first row is the one shown lowest.
    void appendTo(std::vector<std::uint8_t>& out) const {
        for (int y = h_ - 1; y >= 0; --y)
            for (int x = 0; x < w_; ++x) {
                const std::uint16_t p = px_[std::size_t(y) * w_ + x];
                out.push_back(std::uint8_t(p)), out.push_back(std::uint8_t(p >> 8));
            }
    }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    int w_, h_;
    std::vector<std::uint16_t> px_;
};

// A key cap with its name in block letters, 22 pixels high from `top`; returns its width.
inline const std::uint16_t kPictureKeyCap = argb1555(12, 20, 64);
WQ_CONTENT int drawKeyCap(PictureCanvas& c, int x, int top, const char* key) {
    const int width = c.textWidth(key, 2) + 8;
    c.fill(x, top, x + width, top + 22, kPictureKeyCap);
    c.border(x, top, x + width, top + 22, 1, kPictureBorder);
    c.text(x + 4, top + 4, key, 2, kPictureInk);
    return width;
}

}  // namespace wqcontent
