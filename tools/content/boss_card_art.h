// A boss's entrance card as its cut-scene fades it in: two pictures side by side, each placed by
// its top-left corner, each carrying one Japanese word large over its Latin word in block
// letters, outlined on clear ground. The first picture sets its words flush right against the
// point where the second begins, so the two read as one name. drawPicture asks the cards' table
// for every boss that has one.
#pragma once
#include "content_linkage.h"

#include "boss19_pictures.h"
#include "enemy_b_pictures.h"
#include "mounted_boss_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

struct BossCardWords {
    const char* sjis;   // Shift-JIS
    const char* word;
    int flush_right;    // the right edge to set the words against; 0 sets them from the left
};

WQ_CONTENT void bossCardHalf(PictureCanvas& c, const BossCardWords& w, std::uint16_t ink, std::uint16_t band,
                         PictureFont font) {
    const int scale = 3;
    auto left_of = [&](int width) { return w.flush_right > 0 ? w.flush_right - 8 - width : 8; };
    if (font) {
        const int gw = PictureCanvas::glyphTextWidth(w.sjis);
        const int x = left_of(gw);
        c.fill(x - 3, 3, x + gw + 3, int(font_glyph_side) + 9, band);
        c.glyphText(x, 6, w.sjis, *font, ink);
    }
    const int tw = c.textWidth(w.word, scale);
    const int x = left_of(tw);
    c.fill(x - 3, 35, x + tw + 3, 35 + 7 * scale + 6, band);
    c.text(x, 38, w.word, scale, ink);
}

struct BossCard {
    std::uint16_t name_picture, title_picture;
    BossCardWords name, title;
    std::uint16_t ink, band;
};

inline const BossCard kBossCards[] = {
    // The mounted boss, "the giant's rider" (巨人の騎手), in the giant's bone white on rust.
    { mounted_boss_picture_card_name, mounted_boss_picture_card_title,
      { "\x8b\x90\x90\x6c\x82\xcc", "GIANT'S", mounted_boss_card_name_span }, { "\x8b\x52\x8e\xe8", "RIDER", 0 },
      argb1555(236, 226, 200), argb1555(96, 40, 20) },
    // The giant walker, "the walking giant" (歩く巨人), in moss green on stone grey.
    { boss19_picture_card_name, boss19_picture_card_title,
      { "\x95\xe0\x82\xad", "WALKING", boss19_card_name_span }, { "\x8b\x90\x90\x6c", "GIANT", 0 },
      argb1555(170, 220, 140), argb1555(56, 60, 64) },
    // Special enemy B, "the winged fiend" (翼の魔物), in ember orange on night blue.
    { enemy_b_picture_card_name, enemy_b_picture_card_title,
      { "\x97\x83\x82\xcc", "WINGED", enemy_b_card_name_span }, { "\x96\x82\x95\xa8", "FIEND", 0 },
      argb1555(255, 150, 60), argb1555(20, 28, 72) },
};

// Draws picture `p` when it is one half of a boss's card and returns true.
WQ_CONTENT bool drawBossCardPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    for (const BossCard& card : kBossCards) {
        if (p.id != card.name_picture && p.id != card.title_picture) continue;
        bossCardHalf(c, p.id == card.name_picture ? card.name : card.title, card.ink, card.band, font);
        return true;
    }
    return false;
}

}  // namespace wqcontent
