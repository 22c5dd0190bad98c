// Pictures of the ranking screens (group 359), drawn for the data pack: the menu's title and
// exit line, and the headers and pictures of the chapter, drill, VS Boss, course and mini-game
// pages. Letters come from the game font (full-width forms, Japanese in Shift-JIS bytes);
// without a font the block letters spell what they can.
#pragma once
#include "content_linkage.h"

#include <cstring>

#include "picture_canvas.h"
#include "rank_picture_art.h"
#include "rank_screen_pictures.h"

namespace wqcontent {

// Shift-JIS captions.
inline constexpr const char* kRankingCaption = "\x83\x89\x83\x93\x83\x4c\x83\x93\x83\x4f";       // ランキング
inline constexpr const char* kDrillCaption = "\x83\x68\x83\x8a\x83\x8b";                         // ドリル
inline constexpr const char* kCourseCaption = "\x83\x52\x81\x5b\x83\x58";                        // コース
inline constexpr const char* kMiniGameCaption = "\x83\x7e\x83\x6a\x83\x51\x81\x5b\x83\x80";      // ミニゲーム
inline constexpr const char* kBossCaption = "\x83\x7b\x83\x58";                                  // ボス
inline constexpr const char* kChapterOrdinals[5] = {                                             // 第一章 .. 第五章
    "\x91\xe6\x88\xea\x8f\xcd", "\x91\xe6\x93\xf1\x8f\xcd", "\x91\xe6\x8e\x4f\x8f\xcd", "\x91\xe6\x8e\x6c\x8f\xcd",
    "\x91\xe6\x8c\xdc\x8f\xcd",
};

// ASCII in full-width glyphs, each scaled into a cell x cell box, `advance` pixels apart;
// a space only advances. Returns the width drawn.
WQ_CONTENT int rankScreenWide(PictureCanvas& c, int x, int y, const char* text, int cell, int advance, PictureFont font,
                          std::uint16_t ink) {
    const int n = int(std::strlen(text));
    if (!font) return c.text(x, y + (cell - 7) / 2, text, cell >= 14 ? 2 : 1, ink);
    for (int i = 0; i < n; ++i) rankGlyph(c, x + i * advance, y, cell, cell, rankWide(text[i]).c_str(), font, ink);
    return n * advance;
}
WQ_CONTENT void rankScreenWideCentred(PictureCanvas& c, int y, const char* text, int cell, int advance, PictureFont font,
                                  std::uint16_t ink) {
    const int width = int(std::strlen(text)) * advance;
    rankScreenWide(c, (c.width() - width) / 2, y, text, cell, advance, font, ink);
}
// Shift-JIS text from the font's glyphs, centred, at their own 24 pixels.
WQ_CONTENT void rankScreenJapanese(PictureCanvas& c, int y, const char* sjis, PictureFont font, std::uint16_t ink) {
    if (font) c.centredGlyphText(y, sjis, *font, ink);
}

// A header: a panel in the page's colour with a coloured band at its left, an ASCII line
// and a Japanese line under it.
WQ_CONTENT void rankScreenHeader(PictureCanvas& c, std::uint16_t band, const char* line, const char* sjis, PictureFont font) {
    c.panel(0, 0, c.width(), c.height(), 3);
    c.fill(3, 3, 11, c.height() - 3, band);
    rankScreenWideCentred(c, 7, line, 14, 12, font, kRankInk);
    rankScreenJapanese(c, 30, sjis, font, kRankGold);
}

// A full-width glyph of the ASCII character at `scale` pixels a dot, outlined in black.
WQ_CONTENT void rankScreenBigGlyph(PictureCanvas& c, int x, int y, char ch, int scale, PictureFont font, std::uint16_t ink) {
    const std::string sjis = rankWide(ch);
    const std::uint8_t* glyph =
        font && sjis.size() == 2 ? fontGlyph(*font, std::uint32_t(std::uint8_t(sjis[0])) << 8 | std::uint8_t(sjis[1])) : nullptr;
    if (!glyph) {
        c.text(x, y, std::string(1, ch), scale * 3, ink);
        return;
    }
    const int side = int(font_glyph_side);
    for (int pass = 0; pass < 2; ++pass)
        for (int gy = 0; gy < side; ++gy)
            for (int gx = 0; gx < side; ++gx) {
                const unsigned level = glyphLevel(glyph, gx, gy);
                const int px = x + gx * scale, py = y + gy * scale;
                if (pass == 0 && level >= 2) c.fill(px - 2, py - 2, px + scale + 2, py + scale + 2, kPictureOutline);
                else if (pass == 1 && level >= 2) c.fill(px, py, px + scale, py + scale, ink);
            }
}

// A 64-pixel emblem: a disc in the colour with a light rim and a big digit or letter.
WQ_CONTENT void rankScreenEmblem(PictureCanvas& c, std::uint16_t fill, char mark, PictureFont font) {
    const int r = c.width() / 2 - 2, cx = c.width() / 2, cy = c.height() / 2;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d <= r * r) c.set(x, y, d >= (r - 3) * (r - 3) ? kPictureBorder : fill);
        }
    rankScreenBigGlyph(c, cx - 24, cy - 24, mark, 2, font, kRankInk);
}

inline const std::uint16_t kRankScreenColours[5] = {
    argb1555(200, 56, 48), argb1555(48, 136, 72), argb1555(56, 96, 200), argb1555(176, 120, 32), argb1555(136, 64, 168),
};

// A mini-game icon: one of five shapes in its colour.
WQ_CONTENT void rankScreenIcon(PictureCanvas& c, int shape, std::uint16_t fill) {
    const int n = c.width();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int dx = 2 * x - n + 1, dy = 2 * y - n + 1;   // doubled, from the centre
            const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
            bool in = false;
            switch (shape) {
            case 0: in = dx * dx + dy * dy <= (n - 4) * (n - 4); break;            // disc
            case 1: in = ax + ay <= n - 2; break;                                  // diamond
            case 2: in = ax <= n - 8 && ay <= n - 8; break;                        // square
            case 3: in = dy >= -(n - 4) && ax <= (dy + n - 4) / 2 && dy <= n - 4; break;   // triangle
            default: in = (ax <= n / 4 && ay <= n - 4) || (ay <= n / 4 && ax <= n - 4); break;   // cross
            }
            if (in) c.set(x, y, fill);
        }
    c.border(0, 0, n, n, 1, 0);
}

// Draws picture `p` when it is one of the ranking screens' and returns true.
WQ_CONTENT bool drawRankScreenPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const u16 id = p.id;
    if (id == picture_rank_menu_title) {
        if (font) c.glyphText(8, 4, kRankingCaption, *font, kRankGold);
        rankScreenWide(c, 136, 8, "RANKING", 16, 16, font, kRankInk);
        return true;
    }
    if (id == picture_rank_menu_exit) {   // white: the menu tints it red under the cursor
        rankScreenWideCentred(c, 6, "EXIT", 20, 22, font, kRankInk);
        return true;
    }
    if (id >= picture_rank_chapter0 && id < picture_rank_chapter0 + rank_chapter_pictures) {
        const int k = id - picture_rank_chapter0;
        rankScreenEmblem(c, kRankScreenColours[k], char('1' + k), font);
        return true;
    }
    if (id >= picture_rank_chapter_header0 && id < picture_rank_chapter_header0 + rank_chapter_pictures) {
        const int k = id - picture_rank_chapter_header0;
        const char line[] = { 'C', 'H', 'A', 'P', 'T', 'E', 'R', ' ', char('1' + k), 0 };
        rankScreenHeader(c, kRankScreenColours[k], line, kChapterOrdinals[k], font);
        return true;
    }
    if (id == picture_rank_drill_header) {
        rankScreenHeader(c, kRankGold, "DRILL", kDrillCaption, font);
        return true;
    }
    if (id == picture_rank_vsboss_header) {
        rankScreenHeader(c, kRankScreenColours[0], "VS BOSS", kBossCaption, font);
        return true;
    }
    // Course k's header and picture (course 0 shows 2092 and 2095, 1 2091 and 2094, 2 2093 and 2096).
    if (id >= picture_rank_course_header0 && id < picture_rank_course_header0 + rank_course_pictures) {
        static const int course_of_header[3] = { 1, 0, 2 };
        const int k = course_of_header[id - picture_rank_course_header0];
        const char line[] = { 'C', 'O', 'U', 'R', 'S', 'E', ' ', char('1' + k), 0 };
        rankScreenHeader(c, kRankScreenColours[k + 1], line, kCourseCaption, font);
        return true;
    }
    if (id >= picture_rank_course0 && id < picture_rank_course0 + rank_course_pictures) {
        static const int course_of_picture[3] = { 1, 0, 2 };
        const int k = course_of_picture[id - picture_rank_course0];
        rankScreenEmblem(c, kRankScreenColours[k + 1], char('A' + k), font);
        return true;
    }
    if (id >= picture_rank_minigame_header0 && id < picture_rank_minigame_header0 + rank_minigame_headers) {
        const int k = id - picture_rank_minigame_header0;
        const char line[] = { 'G', 'A', 'M', 'E', ' ', char('1' + k), 0 };
        rankScreenHeader(c, kRankScreenColours[k], line, kMiniGameCaption, font);
        return true;
    }
    if (id >= picture_rank_minigame_icon0 && id < picture_rank_minigame_icon0 + rank_minigame_headers) {
        const int k = id - picture_rank_minigame_icon0;
        rankScreenIcon(c, k, kRankScreenColours[k]);
        return true;
    }
    if (id == picture_rank_level_plate) {
        c.fill(0, 0, 32, 16, kRankHeader);
        c.border(0, 0, 32, 16, 1, kPictureBorder);
        rankScreenWide(c, 4, 1, "LV", 13, 12, font, kRankGold);
        return true;
    }
    return false;
}

}  // namespace wqcontent
