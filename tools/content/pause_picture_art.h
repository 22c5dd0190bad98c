// Pictures of the pause, drawn for the data pack: drawPicture asks here first. Each player's
// panel says who paused, 一時停止, and which keys resume: the Pause key, and Space for keyboards
// that have none. The dim is a black square the pause stretches over the whole screen.
#pragma once
#include "content_linkage.h"

#include "picture_canvas.h"
#include "picture_content.h"

namespace wqcontent {

// キーで再開 ("press the key to resume"), under the two key caps joined by か ("or").
inline constexpr const char* kPauseResumeWords = "\x83\x4c\x81\x5b\x82\xc5\x8d\xc4\x8a\x4a";
inline constexpr const char* kPauseOr = "\x82\xa9";
inline constexpr int kPauseKeysTop = 66;      // the key caps' row in the panels
inline constexpr int kPauseResumeTop = 96;    // the words under them

WQ_CONTENT bool drawPausePicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    if (p.id == picture_pause_dim) {
        c.fill(0, 0, c.width(), c.height(), kPictureOutline);
        return true;
    }
    if (p.id != picture_pause_left && p.id != picture_pause_right) return false;
    c.panel(0, 0, c.width(), c.height(), 3);
    const char* who = p.id == picture_pause_left ? "1P PAUSE" : "2P PAUSE";
    c.text((c.width() - c.textWidth(who, 3)) / 2, 8, who, 3, kPictureInk);
    if (font) c.centredGlyphText(kPauseCaptionTop, kPauseCaption, *font, kPictureLogoInk);
    // The keys: both caps, with "or" between them when the font is there to say it.
    const int cap = c.textWidth("PAUSE", 2) + 8, gap = 4, between = font ? 24 + 2 * gap : 3 * gap;
    int x = (c.width() - (2 * cap + between)) / 2;
    x += drawKeyCap(c, x, kPauseKeysTop, "PAUSE");
    if (font) c.glyphText(x + gap, kPauseKeysTop - 1, kPauseOr, *font, kPictureInk);
    drawKeyCap(c, x + between, kPauseKeysTop, "SPACE");
    if (font) c.centredGlyphText(kPauseResumeTop, kPauseResumeWords, *font, kPictureInk);
    return true;
}

}  // namespace wqcontent
