// Pictures of the continue countdown, drawn for the data pack: drawPicture asks here first.
// The panel asks CONTINUE? and shows the key that takes a credit and plays on; the digits are
// tall gold block figures; a player's GAME OVER label is the game-over scene's red.
#pragma once
#include "content_linkage.h"

#include <string>

#include "continue_pictures.h"
#include "game_over_picture_art.h"
#include "picture_canvas.h"

namespace wqcontent {

// エンターキーで続ける ("the Enter key goes on"), under the key row.
inline constexpr const char* kContinueKeyWords =
    "\x83\x47\x83\x93\x83\x5e\x81\x5b\x83\x4c\x81\x5b\x82\xc5\x91\xb1\x82\xaf\x82\xe9";
inline constexpr int kContinueAskTop = 12;     // CONTINUE?
inline constexpr int kContinueKeysTop = 54;    // the Enter key's cap and what it does
inline constexpr int kContinueWordsTop = 90;   // the same in Japanese
inline constexpr int kContinueDigitScale = 12;

WQ_CONTENT void drawContinuePanel(PictureCanvas& c, PictureFont font) {
    c.panel(0, 0, c.width(), c.height(), 3);
    const char* ask = "CONTINUE?";
    c.text((c.width() - c.textWidth(ask, 4)) / 2, kContinueAskTop, ask, 4, kPictureLogoInk);
    const char* does = "TO CONTINUE";
    const int cap = c.textWidth("ENTER", 2) + 8, gap = 8;
    const int x = (c.width() - (cap + gap + c.textWidth(does, 2))) / 2;
    drawKeyCap(c, x, kContinueKeysTop, "ENTER");
    c.text(x + cap + gap, kContinueKeysTop + 4, does, 2, kPictureInk);
    if (font) c.centredGlyphText(kContinueWordsTop, kContinueKeyWords, *font, kPictureInk);
}

WQ_CONTENT bool drawContinuePicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    if (p.id >= picture_continue_digit0 && p.id < picture_continue_digit0 + 10) {
        c.centredText(std::string(1, char('0' + (p.id - picture_continue_digit0))), kContinueDigitScale, kPictureLogoInk);
        return true;
    }
    if (p.id == picture_continue_panel) {
        drawContinuePanel(c, font);
        return true;
    }
    if (p.id == picture_player_game_over) {
        c.centredText("GAME OVER", 4, kGameOverBlood);
        return true;
    }
    return false;
}

}  // namespace wqcontent
