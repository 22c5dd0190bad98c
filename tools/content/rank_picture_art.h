// Pictures of the rankings, drawn for the data pack: drawPicture asks here first. The sheet's
// cells (rank_layout_content.h) carry the game font's glyphs scaled down to 16 pixels: every
// kana of the ranking font at its cell (rank_sheet_cells.h), the digits, and the marks.
// Without a font the sheet keeps its digits and marks in the block letters it can spell.
#pragma once
#include "content_linkage.h"

#include <string>

#include "picture_canvas.h"
#include "rank_layout_content.h"
#include "rank_pictures.h"
#include "rank_sheet_cells.h"

namespace wqcontent {

inline const std::uint16_t kRankInk = argb1555(255, 255, 255);
inline const std::uint16_t kRankGold = argb1555(255, 208, 64);
inline const std::uint16_t kRankHeader = argb1555(40, 72, 160);

// A font glyph (24 x 24) scaled into the w x h box at (x, y): a pixel is inked when any source
// pixel it covers is at least half inked, with a black outline round the strokes.
WQ_CONTENT void rankGlyph(PictureCanvas& c, int x, int y, int w, int h, const char* sjis, PictureFont font, std::uint16_t ink) {
    if (!font || !sjis[0] || !sjis[1]) return;
    const std::uint8_t* glyph = fontGlyph(*font, std::uint32_t(std::uint8_t(sjis[0])) << 8 | std::uint8_t(sjis[1]));
    if (!glyph) return;
    const int side = int(font_glyph_side);
    auto inked = [&](int px, int py) {
        for (int gy = py * side / h; gy < (py + 1) * side / h; ++gy)
            for (int gx = px * side / w; gx < (px + 1) * side / w; ++gx)
                if (glyphLevel(glyph, gx, gy) >= 2) return true;
        return false;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                if (!inked(px, py)) continue;
                if (pass == 0) c.fill(x + px - 1, y + py - 1, x + px + 2, y + py + 2, kPictureOutline);
                else c.set(x + px, y + py, ink);
            }
}

// Full-width forms of ASCII letters and digits: Shift-JIS 0x8260 + (c - 'A') and so on.
WQ_CONTENT std::string rankWide(char ch) {
    unsigned code = 0;
    if (ch >= 'A' && ch <= 'Z') code = 0x8260 + unsigned(ch - 'A');
    else if (ch >= 'a' && ch <= 'z') code = 0x8281 + unsigned(ch - 'a');
    else if (ch >= '0' && ch <= '9') code = 0x824F + unsigned(ch - '0');
    else if (ch == '+') code = 0x817B;
    else if (ch == '-') code = 0x817C;
    else if (ch == '*') code = 0x819A;   // ★
    if (!code) return {};
    return std::string{ char(code >> 8), char(code & 0xFF) };
}

// ASCII text in the cell: one character fills it, two share it side by side.
WQ_CONTENT void rankCellText(PictureCanvas& c, RankCellAt at, const char* text, PictureFont font, std::uint16_t ink) {
    const int n = int(std::strlen(text));
    if (!font) {
        c.text(at.x + 1, at.y + 4, text, 1, ink);   // what the block letters can spell
        return;
    }
    const int w = kRankCell / (n > 1 ? 2 : 1);
    for (int i = 0; i < n && i < 2; ++i) rankGlyph(c, at.x + i * w, at.y, w, kRankCell, rankWide(text[i]).c_str(), font, ink);
}

WQ_CONTENT void drawRankSheet(PictureCanvas& c, PictureFont font) {
    // The kana, at the cells the game looks them up by.
    for (int cell = 0; cell < rank_font_cells; ++cell) {
        const u16 code = rank_sheet_cell_codes[cell];
        if (!code) continue;
        const char ch[3] = { char(code >> 8), char(code & 0xFF), 0 };
        const RankCellAt at = rankCellAt(0, cell);
        rankGlyph(c, at.x, at.y, kRankCell, kRankCell, ch, font, kRankInk);
    }
    for (int d = 0; d < 10; ++d) {
        const char digit[2] = { char('0' + d), 0 };
        rankCellText(c, rankCellAt(kRankDigitRow, d), digit, font, kRankInk);
    }
    struct Mark {
        int cell;
        const char* text;
        std::uint16_t ink;
    };
    const Mark marks[] = {
        { rank_mark_grade_letter + 0, "S", kRankGold }, { rank_mark_grade_letter + 1, "A", kRankInk },
        { rank_mark_grade_letter + 2, "B", kRankInk },  { rank_mark_grade_letter + 3, "C", kRankInk },
        { rank_mark_grade_letter + 4, "D", kRankInk },  { rank_mark_grade_letter + 5, "E", kRankInk },
        { rank_mark_grade_modifier + 1, "+", kRankInk }, { rank_mark_grade_modifier + 2, "-", kRankInk },
        { rank_mark_rank + 0, "*", kRankGold },         { rank_mark_rank + 1, "*", argb1555(208, 208, 224) },
        { rank_mark_rank + 2, "*", argb1555(200, 120, 56) },
        { rank_mark_place + 1, "st", kRankInk },        { rank_mark_place + 2, "nd", kRankInk },
        { rank_mark_place + 3, "rd", kRankInk },        { rank_mark_place + 4, "th", kRankInk },
        { rank_mark_unit - 1, "WD", kRankInk },         { rank_mark_unit, "PT", kRankInk },
        { rank_mark_class + 0, "S", kRankGold },        { rank_mark_class + 1, "A", kRankInk },
        { rank_mark_class + 2, "B", kRankInk },         { rank_mark_class + 3, "C", kRankInk },
        { rank_mark_class + 4, "D", kRankInk },
        { rank_mark_eval_letter + 0, "A", kRankGold },  { rank_mark_eval_letter + 1, "B", kRankInk },
        { rank_mark_eval_letter + 2, "C", kRankInk },   { rank_mark_eval_letter + 3, "D", kRankInk },
        { rank_mark_eval_letter + 4, "E", kRankInk },
        { rank_mark_not_played, "--", argb1555(128, 128, 128) }, { rank_mark_second, "**", kRankGold },
    };
    for (const Mark& m : marks) rankCellText(c, rankCellAt(kRankMarkRow, m.cell), m.text, font, m.ink);
}

// The labels of a player's result panel, drawn at (rank_panel_labels_x, y) under its fields
// (rank_layout_content.h): the name row, the five grade letters with a word over each, the
// class and score row, and the six stages' rows below the chart.
WQ_CONTENT void drawRankPanelLabels(PictureCanvas& c, PictureFont font) {
    const int ox = int(rank_panel_labels_x), oy = int(rank_panel_labels_y);
    struct Row {
        int y;              // the field row's top on the screen
        const char* sjis;
        const char* latin;
    };
    constexpr int s = rank_panel_stage_rows_y, step = 26;
    const Row rows[] = {
        { 110, "\x82\xc8\x82\xdc\x82\xa6", "NAME" },                           // なまえ
        { 140, "\x82\xd0\x82\xe5\x82\xa4\x82\xa9", "GRADES" },                   // ひょうか
        { 168, "\x83\x4e\x83\x89\x83\x58", "CLASS" },                           // クラス
        { s, "\x83\x58\x83\x65\x81\x5b\x83\x57\x82\x4f", "STAGE 0" },          // ステージ０
        { s + step, "\x83\x58\x83\x65\x81\x5b\x83\x57\x82\x50", "STAGE 1" },
        { s + 2 * step, "\x83\x58\x83\x65\x81\x5b\x83\x57\x82\x51", "STAGE 2" },
        { s + 3 * step, "\x83\x58\x83\x65\x81\x5b\x83\x57\x82\x52", "STAGE 3" },
        { s + 4 * step, "\x83\x58\x83\x65\x81\x5b\x83\x57\x82\x53", "STAGE 4" },
        { s + 5 * step, "\x83\x58\x83\x65\x81\x5b\x83\x57\x82\x54", "STAGE 5" },
    };
    for (const Row& r : rows) {
        const int y = r.y - oy - 4;   // the glyphs' middle level with the 16-pixel field's
        if (font) c.glyphText(16, y, r.sjis, *font, kRankGold);
        else c.text(16, y + 5, r.latin, 2, kRankGold);
    }
    // Over each grade letter (x 200 + 20 i) its measure, and over the score's digits the word.
    // The block alphabet has no M: the word time shows as its pace.
    const char* measures[5] = { "SPD", "ACC", "PACE", "CLR", "DIF" };
    for (int i = 0; i < 5; ++i) c.text(200 + 20 * i - ox + 8 - c.textWidth(measures[i], 1) / 2, 130 - oy, measures[i], 1, kRankInk);
    c.text(364 - ox, 158 - oy, "SCORE", 1, kRankInk);   // over the four low digits, shown from 1
}

// Draws picture `p` when it is one of the rankings' and returns true.
WQ_CONTENT bool drawRankPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const u16 id = p.id;
    if (id == picture_rank_sheet) {
        drawRankSheet(c, font);
        return true;
    }
    if (id >= picture_rank_capital0 && id < picture_rank_capital0 + 26) {
        const char s[2] = { char('A' + (id - picture_rank_capital0)), 0 };
        rankCellText(c, { 0, 0 }, s, font, kRankInk);
        return true;
    }
    if (id >= picture_rank_small0 && id < picture_rank_small0 + 26) {
        const char s[2] = { char('a' + (id - picture_rank_small0)), 0 };
        // The menu draws small letters 7 pixels below the capitals, so a picture holds no more
        // than the height of a small letter: small capitals, their foot on the capitals' line.
        if (font) rankGlyph(c, 3, -1, 10, 10, rankWide(char(s[0] - 'a' + 'A')).c_str(), font, kRankInk);
        else rankCellText(c, { 0, 0 }, s, font, kRankInk);
        return true;
    }
    if (id == picture_rank_line) {
        c.fill(0, 0, 8, 8, kRankInk);   // tinted green where it is drawn
        return true;
    }
    if (id == picture_rank_point_few || id == picture_rank_point_many) {
        const int r = id == picture_rank_point_few ? 6 : 4;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x - 8) * (x - 8) + (y - 8) * (y - 8) <= r * r) c.set(x, y, kRankGold);
        return true;
    }
    if (id == picture_rank_panel_labels) {
        drawRankPanelLabels(c, font);
        return true;
    }
    if (id == picture_rank_header_backing) {
        // Drawn at a third of its size up and left of the player's header: any plate there
        // reads as an empty title tab over the page, so it is left clear.
        return true;
    }
    if (id == picture_rank_header0 || id == picture_rank_header0 + 1 || id == picture_rank_header_beginner0 ||
        id == picture_rank_header_beginner0 + 1) {
        const int side = id == picture_rank_header0 || id == picture_rank_header_beginner0 ? 1 : 2;
        c.fill(0, 0, 128, 64, kRankHeader);
        c.border(0, 0, 128, 64, 3, kPictureBorder);
        c.text(id >= picture_rank_header_beginner0 ? 16 : 40, 18, (side == 1 ? "1P" : "2P"), 4, kRankInk);
        if (id >= picture_rank_header_beginner0) c.text(72, 22, "B", 3, kRankGold);
        return true;
    }
    return false;
}

}  // namespace wqcontent
