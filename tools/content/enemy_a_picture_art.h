// Special enemy A's pictures (src/actors/bosses/enemy_a_pictures.h), drawn for the data pack:
// drawPicture asks here first. The creature's name, "the bog beast" (沼の巨獣): the cut-scene's
// two halves carry the Japanese name over the Latin, the title card's four parts one band.
#pragma once

#include <string>

#include "content_linkage.h"
#include "boss_card_art.h"
#include "enemy_a_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline constexpr const char* kEnemyANameLeft = "\x8f\xc0\x82\xcc";    // 沼の
inline constexpr const char* kEnemyANameRight = "\x8b\x90\x8f\x62";   // 巨獣
inline constexpr const char* kEnemyAName = "\x8f\xc0\x82\xcc\x8b\x90\x8f\x62";
inline constexpr const char* kEnemyANameWordLeft = "THE BOG";   // in block letters
inline constexpr const char* kEnemyANameWordRight = "BEAST";
inline constexpr const char* kEnemyATitleWord = "THE BOG BEAST";
inline const std::uint16_t kEnemyAInk = argb1555(150, 230, 120);      // a marsh green
inline const std::uint16_t kEnemyABand = argb1555(24, 48, 28);
inline const std::uint16_t kEnemyABandCast2 = argb1555(56, 24, 72);

// One half of the name, as a boss's entrance card half (the cut-scene fades it in over the
// stage): the left half flush right against the right one.
WQ_CONTENT void enemyANameHalf(PictureCanvas& c, bool left, PictureFont font) {
    const BossCardWords words = left ? BossCardWords{ kEnemyANameLeft, kEnemyANameWordLeft, c.width() }
                                     : BossCardWords{ kEnemyANameRight, kEnemyANameWordRight, 0 };
    bossCardHalf(c, words, kEnemyAInk, kEnemyABand, font);
}

// The title band that the four parts cut: the Japanese name at the left, the Latin at the right.
WQ_CONTENT PictureCanvas enemyATitleBand(bool cast2, PictureFont font) {
    const int w = int(enemy_a_title_parts) * enemy_a_title_width, h = enemy_a_title_height;
    PictureCanvas c(w, h);
    c.fill(0, 0, w, h, cast2 ? kEnemyABandCast2 : kEnemyABand);
    c.border(0, 0, w, h, 2, kPictureBorder);
    const std::string word = cast2 ? std::string(kEnemyATitleWord) + " II" : std::string(kEnemyATitleWord);
    const int top = (h - 7 * 2) / 2;
    if (font) {
        c.glyphText(16, (h - int(font_glyph_side)) / 2, kEnemyAName, *font, kPictureInk);
        c.text(w - 16 - c.textWidth(word, 2), top, word, 2, kEnemyAInk);
    } else {
        c.text((w - c.textWidth(word, 2)) / 2, top, word, 2, kEnemyAInk);
    }
    return c;
}

// Draws picture `p` when it is one of the enemy's and returns true.
WQ_CONTENT bool drawEnemyAPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    if (p.id == enemy_a_picture_name_left || p.id == enemy_a_picture_name_right) {
        enemyANameHalf(c, p.id == enemy_a_picture_name_left, font);
        return true;
    }
    for (bool cast2 : { false, true }) {
        const u16 first = cast2 ? enemy_a_picture_title_cast2 : enemy_a_picture_title;
        if (p.id < first || p.id >= first + enemy_a_title_parts) continue;
        const PictureCanvas band = enemyATitleBand(cast2, font);
        const int x0 = int(p.id - first) * enemy_a_title_width;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, band.at(x0 + x, y));
        return true;
    }
    return false;
}

}  // namespace wqcontent
