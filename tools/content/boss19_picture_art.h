// The giant walker's pictures (src/actors/bosses/boss19_pictures.h), drawn for the data pack:
// drawPicture asks here first. Its entrance card names it "the walking giant" (歩く巨人), in
// moss green on stone grey.
#pragma once
#include "content_linkage.h"

#include "boss19_pictures.h"
#include "boss_card_art.h"

namespace wqcontent {

inline const std::uint16_t kBoss19CardInk = argb1555(170, 220, 140);
inline const std::uint16_t kBoss19CardBand = argb1555(56, 60, 64);
inline constexpr BossCardWords kBoss19CardName = { "\x95\xe0\x82\xad", "WALKING", boss19_card_name_span };   // 歩く
inline constexpr BossCardWords kBoss19CardTitle = { "\x8b\x90\x90\x6c", "GIANT", 0 };                       // 巨人

// Draws picture `p` when it is one of the walker's and returns true.
WQ_CONTENT bool drawBoss19Picture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    if (p.id != boss19_picture_card_name && p.id != boss19_picture_card_title) return false;
    bossCardHalf(c, p.id == boss19_picture_card_name ? kBoss19CardName : kBoss19CardTitle, kBoss19CardInk, kBoss19CardBand,
                 font);
    return true;
}

}  // namespace wqcontent
