// The options screen's pictures, drawn for the data pack: the tiled backdrop, the menu's
// bitmap font from the game font's full-width letters, the two-byte glyphs, the page titles,
// EXIT and the Input Method values. Without a font the letters fall back to the block alphabet.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <string>

#include "options_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline const std::uint16_t kOptionsTitleInk = argb1555(255, 224, 64);

// The backdrop, 640 x 512, of which each tile is one 128-pixel square: a dark moss green that
// fades to black at the edges, crossed by faint diagonal hatching.
WQ_CONTENT std::uint16_t optionsBackdropTexel(int x, int y) {
    const int dx = x - 320, dy = y - 240;
    const int distance = (dx * dx) / 640 + (dy * dy) / 360;   // 0 at the centre, ~320 at the corners
    const int fade = std::max(0, 256 - std::min(distance, 256) * 3 / 4);   // 256 .. 64
    const bool hatch = ((x + y) % 24) < 2;
    const int r = (hatch ? 44 : 20) * fade / 256, g = (hatch ? 92 : 52) * fade / 256, b = (hatch ? 72 : 40) * fade / 256;
    const bool band = (y / 2) % 2 == 0;   // a fine scanline weave
    return argb1555(unsigned(band ? r : r * 7 / 8), unsigned(band ? g : g * 7 / 8), unsigned(band ? b : b * 7 / 8));
}

// A font glyph's inked box, scaled into the w x h box at (x, y) keeping its place in the
// cell vertically, a texel inked as its strongest source; the strokes are outlined in black.
WQ_CONTENT void optionsGlyph(PictureCanvas& c, int x, int y, int w, int h, std::uint32_t code, PictureFont font,
                         std::uint16_t ink, bool fit_width) {
    if (!font) return;
    const std::uint8_t* glyph = fontGlyph(*font, code);
    if (!glyph) return;
    const int side = int(font_glyph_side);
    int x0 = side, x1 = -1;
    for (int gy = 0; gy < side; ++gy)
        for (int gx = 0; gx < side; ++gx)
            if (glyphLevel(glyph, gx, gy)) x0 = std::min(x0, gx), x1 = std::max(x1, gx);
    if (x1 < x0) return;
    const int ink_w = x1 - x0 + 1;
    // Narrow letters keep their width; only wide ones are squeezed into the box.
    const int out_w = fit_width ? w : std::min(w, ink_w);
    const int left = x + (w - out_w) / 2;
    auto level = [&](int tx, int ty) {
        const int sx0 = x0 + tx * ink_w / out_w, sx1 = std::max(sx0 + 1, x0 + (tx + 1) * ink_w / out_w);
        const int sy0 = ty * side / h, sy1 = std::max(sy0 + 1, (ty + 1) * side / h);
        unsigned best = 0;
        for (int sy = sy0; sy < sy1; ++sy)
            for (int sx = sx0; sx < sx1; ++sx) best = std::max(best, glyphLevel(glyph, sx, sy));
        return best;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int ty = 0; ty < h; ++ty)
            for (int tx = 0; tx < out_w; ++tx) {
                const unsigned l = level(tx, ty);
                const int px = left + tx, py = y + ty;
                if (pass == 0 && l >= 2) {
                    for (int ddy = -1; ddy <= 1; ++ddy)
                        for (int ddx = -1; ddx <= 1; ++ddx) c.set(px + ddx, py + ddy, kPictureOutline);
                } else if (pass == 1 && l > 0) {
                    c.set(px, py, l >= 2 ? ink : mix1555(kPictureOutline, ink, 2));
                }
            }
}

// The full-width code of a one-byte character the menu font draws, 0 for none.
WQ_CONTENT std::uint32_t optionsWideCode(char ch) {
    if (ch >= '0' && ch <= '9') return 0x824Fu + unsigned(ch - '0');
    if (ch >= 'A' && ch <= 'Z') return 0x8260u + unsigned(ch - 'A');
    if (ch >= 'a' && ch <= 'z') return 0x8281u + unsigned(ch - 'a');
    if (ch == ':') return 0x8146u;
    if (ch == '/') return 0x815Eu;
    if (ch == '~') return 0x8160u;
    return 0;
}

// The one-byte character of a font picture, 0 for pictures that are not letters.
WQ_CONTENT char optionsPictureChar(std::uint16_t id) {
    if (id >= picture_options_digit0 && id < picture_options_digit0 + 10) return char('0' + (id - picture_options_digit0));
    if (id >= picture_options_capital_a && id < picture_options_capital_a + 3) return char('A' + (id - picture_options_capital_a));
    if (id == picture_options_colon) return ':';
    if (id >= picture_options_capital_d && id < picture_options_capital_d + 8) return char('D' + (id - picture_options_capital_d));
    if (id >= picture_options_capital_l && id < picture_options_capital_l + 7) return char('L' + (id - picture_options_capital_l));
    if (id == picture_options_capital_s) return 'S';
    if (id >= picture_options_small_a && id < picture_options_small_a + 12) return char('a' + (id - picture_options_small_a));
    if (id == picture_options_slash) return '/';
    if (id >= picture_options_small_m && id < picture_options_small_m + 14) return char('m' + (id - picture_options_small_m));
    if (id >= picture_options_capital_t && id < picture_options_capital_t + 7) return char('T' + (id - picture_options_capital_t));
    if (id == picture_options_tilde) return '~';
    return 0;
}

// A letter of the menu font in its 16 x 32 picture: the 24-row glyph cell from row 6 (small
// letters from row -1, as the text drawing puts them 7 lower; the slash from row 2, put 4
// lower), its ink at most 14 pixels wide.
WQ_CONTENT void drawOptionsLetter(PictureCanvas& c, char ch, PictureFont font) {
    const bool small = ch >= 'a' && ch <= 'z';
    const int top = small ? -1 : ch == '/' ? 2 : 6;
    if (font) {
        optionsGlyph(c, 1, top, 14, int(font_glyph_side), optionsWideCode(ch), font, kPictureInk, false);
        return;
    }
    const char upper = small ? char(ch - 'a' + 'A') : ch;
    c.text(3, top + 6, std::string(1, upper), 2, kPictureInk);
}

// Shift-JIS text from the font, a glyph `side` pixels square a character, centred in the
// picture or ending at `right`; block letters when there is no font.
WQ_CONTENT void drawOptionsCaption(PictureCanvas& c, const char* sjis, const char* fallback, int side, std::uint16_t ink,
                               PictureFont font, int right = -1) {
    if (!font) {
        c.centredText(fallback, std::max(1, side / 10), ink);
        return;
    }
    const int count = int(std::strlen(sjis) / 2);
    int x = right < 0 ? (c.width() - count * side) / 2 : right - count * side;
    const int y = (c.height() - side) / 2;
    for (int i = 0; i < count; ++i, x += side)
        optionsGlyph(c, x, y, side, side, std::uint32_t(std::uint8_t(sjis[2 * i])) << 8 | std::uint8_t(sjis[2 * i + 1]),
                     font, ink, true);
}

// A page title: its caption large over a gold rule that fades at both ends.
WQ_CONTENT void drawOptionsTitle(PictureCanvas& c, const char* sjis, const char* fallback, PictureFont font) {
    const int w = c.width(), h = c.height();
    for (int x = 0; x < w; ++x) {
        const int edge = std::min(x, w - 1 - x);
        if (edge < 24) continue;
        const unsigned level = unsigned(std::min(edge - 24, 96)) * 3 / 96;
        c.fill(x, h - 6, x + 1, h - 3, mix1555(kPictureOutline, kOptionsTitleInk, level));
    }
    PictureCanvas text(w, h - 8);
    drawOptionsCaption(text, sjis, fallback, 44, kOptionsTitleInk, font);
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < w; ++x)
            if (text.at(x, y)) c.set(x, y, text.at(x, y));
}

WQ_CONTENT bool drawOptionsPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const std::uint16_t id = p.id;
    if (id >= picture_options_tile0 && id < picture_options_tile0 + options_tile_count) {
        const int k = id - picture_options_tile0;
        const int x0 = (k % int(options_tile_columns)) * int(options_tile_side);
        const int y0 = (k / int(options_tile_columns)) * int(options_tile_side);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, optionsBackdropTexel(x0 + x, y0 + y));
        return true;
    }
    if (const char ch = optionsPictureChar(id)) {
        drawOptionsLetter(c, ch, font);
        return true;
    }
    for (const options_glyph_picture& g : options_glyph_pictures)
        if (g.picture == id) {
            // Drawn 1.4 x 1.2 times its size, the glyph fills the 32 x 28 step of the text.
            optionsGlyph(c, 0, 2, 22, 24, g.code, font, kPictureInk, true);
            if (!font) c.text(4, 10, "?", 2, kPictureInk);
            return true;
        }
    switch (id) {
    case picture_options_best_time:
        // ベストタイム
        drawOptionsCaption(c, options_best_time_text, "BEST TIME", 24, kPictureInk, font);
        return true;
    // The two values are drawn centred on x 574 and 602: their ink ends at x 608 on the
    // screen, where the other pages' values end.
    case picture_options_romaji:
        drawOptionsCaption(c, "\x83\x8d\x81\x5b\x83\x7d\x8e\x9a", "ROMAJI", 22, kPictureInk, font,
                           608 - (574 - c.width() / 2));   // ローマ字
        return true;
    case picture_options_kana_keys:
        drawOptionsCaption(c, "\x82\xa9\x82\xc8", "KANA", 22, kPictureInk, font, 608 - (602 - c.width() / 2));   // かな
        return true;
    case picture_options_exit:
        // Big letters of the menu font, white so the red tint of the cursor shows.
        for (int i = 0; i < 4; ++i) {
            if (font) optionsGlyph(c, 20 + i * 22, 2, 20, 28, optionsWideCode("EXIT"[i]), font, kPictureInk, false);
        }
        if (!font) c.centredText("EXIT", 3, kPictureInk);
        return true;
    case picture_options_title_main:
        drawOptionsTitle(c, "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93", "OPTIONS", font);   // オプション
        return true;
    case picture_options_title_game:
        drawOptionsTitle(c, "\x83\x51\x81\x5b\x83\x80\x90\xdd\x92\xe8", "GAME SETTING", font);   // ゲーム設定
        return true;
    default: return false;
    }
}

}  // namespace wqcontent
