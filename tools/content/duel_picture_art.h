// The duels', game 7's and game 17's pictures (src/minigames/word_games/duel_pictures.h and
// minigame7_pictures.h), drawn for the data pack: block letters on dark plates, player 1 in red,
// player 2 and the computer in blue as the quiz games' labels are. The outcome banner's plate is
// a dark neutral, so that every side's words stand out on it.
#pragma once
#include "content_linkage.h"

#include "duel_pictures.h"
#include "minigame7_pictures.h"
#include "picture_canvas.h"
#include "vs_boss_picture_art.h"

namespace wqcontent {

inline const std::uint16_t kDuelPlate = argb1555(20, 28, 60);
inline const std::uint16_t kDuelRed = argb1555(255, 120, 120);
inline const std::uint16_t kDuelBlue = argb1555(120, 160, 255);
inline const std::uint16_t kDuelGold = argb1555(255, 208, 64);
inline const std::uint16_t kDuelResultPlate = argb1555(16, 16, 20);
inline const std::uint16_t kDuelResultBlue = argb1555(150, 190, 255);
inline const std::uint16_t kWindowShade = argb1555(12, 12, 16);
inline const std::uint16_t kWindowBinding = argb1555(240, 72, 56);
inline const std::uint16_t kWindowFree = argb1555(96, 224, 120);

// A heading window of game 7: a coloured double frame, open in the middle where the heading's
// glyphs lie (y 64 + 14), and a tab naming what the window asks.
WQ_CONTENT void headingWindow(PictureCanvas& c, const std::string& tab, std::uint16_t ink) {
    const int w = c.width();
    c.border(4, 46, w - 4, 112, 5, kWindowShade);
    c.border(4, 46, w - 4, 112, 3, ink);
    c.border(9, 51, w - 9, 107, 1, ink);
    const int tabWidth = vsTextWidth(tab, 2) + 12;
    c.fill((w - tabWidth) / 2, 26, (w + tabWidth) / 2, 46, kWindowShade);
    c.border((w - tabWidth) / 2, 26, (w + tabWidth) / 2, 47, 2, ink);
    vsTextCentred(c, 30, tab, 2, ink);
}

// Words centred on a rounded plate of the picture's size.
WQ_CONTENT void duelPlate(PictureCanvas& c, int y0, int y1, const std::string& words, int scale, std::uint16_t ink) {
    c.panel(0, y0, c.width(), y1, 2);
    vsText(c, (c.width() - vsTextWidth(words, scale)) / 2, y0 + (y1 - y0 - 7 * scale) / 2, words, scale, ink);
}

WQ_CONTENT bool drawDuelPicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    const int h = c.height();
    switch (p.id) {
    case duel_picture_turn_1p: duelPlate(c, 0, h, "1P TURN", 3, kDuelRed); return true;
    case duel_picture_turn_2p: duelPlate(c, 0, h, "2P TURN", 3, kDuelBlue); return true;
    case duel_picture_turn_com: duelPlate(c, 0, h, "COM TURN", 3, kDuelBlue); return true;
    case duel_picture_banner_1p_repeat: duelPlate(c, 0, h, "1P REPEAT THE CHAIN", 2, kDuelRed); return true;
    case duel_picture_banner_1p_first: duelPlate(c, 0, h, "1P SHOOT A FIRST WORD", 2, kDuelRed); return true;
    case duel_picture_banner_2p_repeat: duelPlate(c, 0, h, "2P REPEAT THE CHAIN", 2, kDuelBlue); return true;
    case duel_picture_banner_2p_first: duelPlate(c, 0, h, "2P SHOOT A FIRST WORD", 2, kDuelBlue); return true;
    case duel_picture_result_plate:
        c.panel(0, 0, c.width(), h, 3);
        c.fill(3, 3, c.width() - 3, h - 3, kDuelResultPlate);
        c.border(6, 6, c.width() - 6, h - 6, 1, kDuelGold);
        return true;
    case duel_picture_result_1p: vsText(c, (c.width() - vsTextWidth("1P WINS", 4)) / 2, 2, "1P WINS", 4, kDuelRed); return true;
    case duel_picture_result_2p: vsText(c, (c.width() - vsTextWidth("2P WINS", 4)) / 2, 2, "2P WINS", 4, kDuelResultBlue); return true;
    case duel_picture_result_com: vsText(c, (c.width() - vsTextWidth("COM WINS", 4)) / 2, 2, "COM WINS", 4, kDuelResultBlue); return true;
    case duel_picture_result_draw: vsText(c, (c.width() - vsTextWidth("DRAW", 4)) / 2, 2, "DRAW", 4, kDuelGold); return true;
    case duel_picture_head_1p: vsText(c, (c.width() - vsTextWidth("1P", 3)) / 2, 5, "1P", 3, kDuelRed); return true;
    case duel_picture_head_2p: vsText(c, (c.width() - vsTextWidth("2P", 3)) / 2, 5, "2P", 3, kDuelBlue); return true;
    case duel_picture_head_com: vsText(c, (c.width() - vsTextWidth("COM", 3)) / 2, 5, "COM", 3, kDuelBlue); return true;
    case duel_picture_attack_mark:
        // A red arrow pointing down at the zombie, edged dark.
        for (int y = 4; y < 28; ++y) {
            const int half = (28 - y) / 2;
            for (int x = 16 - half - 1; x <= 16 + half; ++x)
                c.set(x, y, x < 16 - half || x >= 16 + half || y == 4 ? kWindowShade : kWindowBinding);
        }
        return true;
    case duel_picture_theme_frame:
        // Open in the middle, where the theme's glyphs lie: a gold line edged dark inside and
        // out, its corners cut. The board stretches the middle third to the theme's length.
        c.border(1, 1, c.width() - 1, h - 1, 6, kWindowShade);
        c.border(3, 3, c.width() - 3, h - 3, 2, kDuelGold);
        for (int k = 0; k < 4; ++k)
            for (int x = 0; x <= 3 - k; ++x)
                for (int cx : { x, c.width() - 1 - x })
                    for (int cy : { k, h - 1 - k }) c.set(cx, cy, 0);
        return true;
    case minigame7_picture_binding: headingWindow(c, "HOLD FIRE", kWindowBinding); return true;
    case minigame7_picture_free: headingWindow(c, "FREE", kWindowFree); return true;
    case minigame17_picture_sheet: {
        const char* rows[minigame17_sheet_rows] = { "FORMATION", "STAGE CLEAR", "FINISH", "GAME OVER" };
        const int r = int(minigame17_sheet_row_height);
        for (int i = 0; i < int(minigame17_sheet_rows); ++i) duelPlate(c, i * r, i * r + r, rows[i], 3, kDuelGold);
        return true;
    }
    default: return false;
    }
}

}  // namespace wqcontent
