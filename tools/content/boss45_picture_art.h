// Boss type 0x45's pictures (src/actors/bosses/boss45_pictures.h), drawn for the data pack:
// drawPicture asks here first. The chain's band, "the great serpent" (大蛇): the Japanese name
// at the left, the Latin at the right, cut into four parts.
#pragma once
#include "content_linkage.h"

#include <string>

#include "boss45_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline constexpr const char* kBoss45Name = "\x91\xe5\x8e\xd6";   // 大蛇
inline constexpr const char* kBoss45Word = "THE GREAT SERPENT";
inline const std::uint16_t kBoss45Ink = argb1555(120, 200, 240);    // a water blue
inline const std::uint16_t kBoss45Band = argb1555(16, 32, 64);
inline const std::uint16_t kBoss45BandCast2 = argb1555(64, 24, 40);

WQ_CONTENT PictureCanvas boss45Band(bool cast2, PictureFont font) {
    const int w = int(boss45_band_parts) * boss45_band_width, h = boss45_band_height;
    PictureCanvas c(w, h);
    c.fill(0, 0, w, h, cast2 ? kBoss45BandCast2 : kBoss45Band);
    c.border(0, 0, w, h, 2, kPictureBorder);
    const std::string word = cast2 ? std::string(kBoss45Word) + " II" : std::string(kBoss45Word);
    const int top = (h - 7 * 2) / 2;
    if (font) {
        c.glyphText(16, (h - int(font_glyph_side)) / 2, kBoss45Name, *font, kPictureInk);
        c.text(w - 16 - c.textWidth(word, 2), top, word, 2, kBoss45Ink);
    } else {
        c.text((w - c.textWidth(word, 2)) / 2, top, word, 2, kBoss45Ink);
    }
    return c;
}

// The title card's pictures: the trio's name and what it is, on the band's blue.
WQ_CONTENT void boss45TitlePicture(PictureCanvas& c, bool name) {
    const int w = c.width(), h = c.height();
    c.fill(0, 0, w, h, kBoss45Band);
    c.border(0, 0, w, h, 2, kBoss45Ink);
    const std::string word = name ? "THE TRIO" : "OF THE DEEP";
    int scale = name ? 3 : 2;
    while (scale > 1 && c.textWidth(word, scale) > w - 8) --scale;   // the whole word inside the border
    c.text((w - c.textWidth(word, scale)) / 2, (h - 7 * scale) / 2, word, scale, name ? kPictureInk : kBoss45Ink);
}

// Draws picture `p` when it is one of the boss's and returns true.
WQ_CONTENT bool drawBoss45Picture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    if (p.id == boss45_picture_title_name || p.id == boss45_picture_title_word) {
        boss45TitlePicture(c, p.id == boss45_picture_title_name);
        return true;
    }
    for (bool cast2 : { false, true }) {
        const u16 first = cast2 ? boss45_picture_band_cast2 : boss45_picture_band;
        if (p.id < first || p.id >= first + boss45_band_parts) continue;
        const PictureCanvas band = boss45Band(cast2, font);
        const int x0 = int(p.id - first) * boss45_band_width;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, band.at(x0 + x, y));
        return true;
    }
    return false;
}

}  // namespace wqcontent
