// Pictures of the stage title card (src/stage/modes/title_card_pictures.h), drawn for the data
// pack: drawPicture asks here first.
//
// Each stage's title is two lines in the game font's glyphs blown up into thick strokes: the
// night's number above ("第一夜") and the stage's name below, with its word in block letters
// beneath. A line comes in four looks that the animation plays against each other: the line
// itself (gold on a black outline), its flash (red on white), its glow (a hollow bright ring
// round the strokes, which the animation blows up and fades) and its plate (a dark red brush
// band the line settles on). The emblem is a medallion with the stage's number. The wipe is a
// band of diagonal stripes that moves a fifth of its period from one set to the next.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "panel_model_pack.h"
#include "picture_canvas.h"
#include "picture_content.h"
#include "title_card_pictures.h"

namespace wqcontent {

struct TitleCardText {
    const char* night;   // Shift-JIS, the upper line
    const char* name;    // Shift-JIS, the lower line
    const char* word;    // block letters under the name
};
inline constexpr TitleCardText kTitleCardTexts[title_card_stage_count] = {
    { "\x91\xe6\x88\xea\x96\xe9", "\x8d\x60\x92\xac", "HARBOR" },                   // 第一夜 港町
    { "\x91\xe6\x93\xf1\x96\xe9", "\x90\x5b\x82\xa2\x90\x58", "FOREST" },           // 第二夜 深い森
    { "\x91\xe6\x8e\x4f\x96\xe9", "\x92\x6e\x89\xba\x93\xb9", "TUNNEL" },           // 第三夜 地下道
    { "\x91\xe6\x8e\x6c\x96\xe9", "\x8c\xc3\x8f\xe9", "CASTLE" },                   // 第四夜 古城
    { "\x91\xe6\x8c\xdc\x96\xe9", "\x8d\xbb\x94\x99", "DESERT" },                   // 第五夜 砂漠
    { "\x91\xe6\x98\x5a\x96\xe9", "\x96\xe9\x96\xbe\x82\xaf", "DAWN" },             // 第六夜 夜明け
    { "\x8d\xc5\x8f\x49\x8f\xcd", "\x92\xa9\x82\xcc\x8a\x58", "MORNING" },        // 最終章 朝の街
};

inline const std::uint16_t kTitleGold = argb1555(255, 216, 64);
inline const std::uint16_t kTitlePale = argb1555(255, 248, 200);
inline const std::uint16_t kTitleFlash = argb1555(232, 32, 24);
inline const std::uint16_t kTitleGlow = argb1555(255, 255, 160);
inline const std::uint16_t kTitlePlate = argb1555(104, 8, 8);
inline const std::uint16_t kTitlePlateDark = argb1555(64, 0, 0);

// The strokes of a line: each glyph pixel of the font's two darker levels as a block of
// `scale` pixels, widened by a pixel so the strokes read as bold. Row-major, canvas-sized.
struct TitleMask {
    int w = 0, h = 0;
    std::vector<std::uint8_t> on;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[std::size_t(y) * w + x]; }
    // Within `r` pixels (a square) of a stroke.
    bool within(int x, int y, int r) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (at(x + dx, y + dy)) return true;
        return false;
    }
};

WQ_CONTENT TitleMask titleMask(int w, int h, const char* sjis, int scale, int top, const std::vector<std::uint8_t>& font) {
    TitleMask m;
    m.w = w, m.h = h;
    m.on.assign(std::size_t(w) * h, 0);
    const int side = int(font_glyph_side);
    const int left = (w - int(std::strlen(sjis) / 2) * side * scale) / 2;
    int cx = left;
    for (const char* ch = sjis; ch[0] && ch[1]; ch += 2, cx += side * scale) {
        const std::uint8_t* glyph = fontGlyph(font, std::uint32_t(std::uint8_t(ch[0])) << 8 | std::uint8_t(ch[1]));
        if (!glyph) continue;
        for (int gy = 0; gy < side; ++gy)
            for (int gx = 0; gx < side; ++gx) {
                if (glyphLevel(glyph, gx, gy) < 2) continue;
                for (int y = gy * scale - 1; y < (gy + 1) * scale + 1; ++y)
                    for (int x = gx * scale - 1; x < (gx + 1) * scale + 1; ++x) {
                        const int px = cx + x, py = top + y;
                        if (px >= 0 && py >= 0 && px < w && py < h) m.on[std::size_t(py) * w + px] = 1;
                    }
            }
    }
    return m;
}

// Words and digits in the HUD's 5 x 7 pixel font (it has every letter and digit), each dot
// `scale` pixels, outlined in black; centred across the canvas at row `top`.
WQ_CONTENT int titleWordWidth(const std::string& s, int scale) { return int(s.size()) * 6 * scale - scale; }
WQ_CONTENT void titleWord(PictureCanvas& c, int top, const std::string& s, int scale, std::uint16_t ink) {
    const int left = (c.width() - titleWordWidth(s, scale)) / 2;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < s.size(); ++i) {
            const PixelGlyph* g = pixelGlyph(s[i]);
            if (!g) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    if (g->rows[row][col] != '#') continue;
                    const int x = left + int(i) * 6 * scale + col * scale, y = top + row * scale;
                    if (pass == 0) c.fill(x - 1, y - 1, x + scale + 1, y + scale + 1, kPictureOutline);
                    else c.fill(x, y, x + scale, y + scale, ink);
                }
        }
}

enum class TitleLook { line, flash, glow, plate };

WQ_CONTENT TitleLook titleLookOf(u32 piece) {
    switch (piece) {
    case 0: case 1: return TitleLook::line;
    case 5: case 2: return TitleLook::flash;
    case 6: case 3: return TitleLook::glow;
    default: return TitleLook::plate;   // 7, 4
    }
}

// A slanted brush band across the canvas's middle, its ends ragged.
WQ_CONTENT void titlePlate(PictureCanvas& c, int band_top, int band_bottom) {
    const int w = c.width();
    for (int y = band_top; y < band_bottom; ++y) {
        const int slant = (band_bottom - y) / 3;
        const int ragged = (y * 7) % 11;
        for (int x = 6 + slant + ragged; x < w - 6 - (band_bottom - band_top) / 3 + slant - ragged / 2; ++x)
            c.set(x, y, ((x + 2 * y) / 9) % 5 == 0 ? kTitlePlateDark : kTitlePlate);
    }
}

WQ_CONTENT void titleLine(PictureCanvas& c, TitleLook look, const TitleMask& m, int outline) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const bool stroke = m.at(x, y);
            switch (look) {
            case TitleLook::line:
                // Paler toward the top of the strokes, gold below.
                if (stroke) c.set(x, y, (y % 24) < 9 && m.at(x, y - 3) ? kTitlePale : kTitleGold);
                else if (m.within(x, y, outline)) c.set(x, y, kPictureOutline);
                break;
            case TitleLook::flash:
                if (stroke) c.set(x, y, kTitleFlash);
                else if (m.within(x, y, outline)) c.set(x, y, kPictureInk);
                break;
            case TitleLook::glow:
                if (!stroke && m.within(x, y, outline + 2) && !m.within(x, y, 1)) c.set(x, y, kTitleGlow);
                break;
            case TitleLook::plate:
                break;
            }
        }
}

// Piece k of stage s's title. Without the font the lines keep their block-letter words.
WQ_CONTENT PictureCanvas titleCardPiece(u32 stage, u32 piece, PictureFont font) {
    const bool upper = title_card_piece_is_upper(piece);
    const int w = upper ? title_card_upper_width : title_card_lower_width;
    const int h = upper ? title_card_upper_height : title_card_lower_height;
    PictureCanvas c(w, h);
    const TitleCardText& t = kTitleCardTexts[stage];
    const TitleLook look = titleLookOf(piece);
    const int scale = upper ? 2 : 3;
    const int text_height = int(font_glyph_side) * scale;
    const int top = upper ? (h - text_height) / 2 : 8;
    if (look == TitleLook::plate) {
        titlePlate(c, top + text_height / 6, top + text_height - text_height / 8);
        return c;
    }
    if (font) titleLine(c, look, titleMask(w, h, upper ? t.night : t.name, scale, top, *font), 3);
    if (!upper && look != TitleLook::glow) {
        const int word_top = font ? top + text_height + 8 : (h - 7 * 3) / 2;
        titleWord(c, word_top, t.word, 3, look == TitleLook::flash ? kPictureInk : kTitleGold);
    }
    if (upper && !font && look != TitleLook::glow)
        titleWord(c, (h - 7 * 3) / 2, stage + 1 < title_card_stage_count ? "NIGHT " + std::to_string(stage + 1) : "LAST", 3, kTitleGold);
    return c;
}

// The emblem: a red medallion in a gold ring with the stage's number.
WQ_CONTENT void titleCardEmblem(PictureCanvas& c, u32 stage) {
    const int side = c.width();
    const float centre = side / 2.0f - 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = x - centre, dy = y - centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r < side / 2.0f - 9) c.set(x, y, kTitlePlate);
            else if (r < side / 2.0f - 4) c.set(x, y, kTitleGold);
            else if (r < side / 2.0f - 2) c.set(x, y, kPictureOutline);
        }
    titleWord(c, (side - 7 * 4) / 2, std::to_string(stage + 1), 4, kTitlePale);
}

// The wipe's pattern at screen pixel (x, y) of set s: stripes 40 pixels wide running down to
// the left, black and dark red, moved 16 pixels along from one set to the next (5 sets make
// one period of 80).
WQ_CONTENT std::uint16_t titleWipePixel(u32 set, int x, int y) {
    const int v = (x + y + 16 * int(set)) % 80;
    return v < 40 ? argb1555(16, 8, 8) : kTitlePlateDark;
}

WQ_CONTENT bool drawTitleCardPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    for (u32 s = 0; s < title_card_stage_count; ++s) {
        for (u32 k = 0; k < title_card_piece_count; ++k)
            if (p.id == title_card_pieces[s][k]) {
                c = titleCardPiece(s, k, font);
                return true;
            }
        if (p.id == title_card_emblems[s]) {
            titleCardEmblem(c, s);
            return true;
        }
    }
    if (p.id >= title_wipe_first && p.id < title_wipe_first + title_wipe_sets * title_wipe_tiles) {
        const u32 n = p.id - title_wipe_first;
        const u32 set = n / title_wipe_tiles, tile = n % title_wipe_tiles;
        const int x0 = int(tile % title_wipe_columns) * title_wipe_tile_width;
        const int y0 = int(tile / title_wipe_columns) * title_wipe_tile_height;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, titleWipePixel(set, x0 + x, y0 + y));
        return true;
    }
    return false;
}

}  // namespace wqcontent
