// Special enemy B's pictures (src/actors/bosses/enemy_b_pictures.h), drawn for the data pack:
// drawPicture asks here first. Its entrance card names it "the winged fiend" (翼の魔物), in
// ember orange on night blue; the title that closes its appearance is a banner with the whole
// name and FIEND.
#pragma once
#include "content_linkage.h"

#include "banner_picture_art.h"
#include "boss_card_art.h"
#include "enemy_b_pictures.h"

namespace wqcontent {

inline const std::uint16_t kEnemyBCardInk = argb1555(255, 150, 60);
inline const std::uint16_t kEnemyBCardBand = argb1555(20, 28, 72);
inline constexpr BossCardWords kEnemyBCardName = { "\x97\x83\x82\xcc", "WINGED", enemy_b_card_name_span };   // 翼の
inline constexpr BossCardWords kEnemyBCardTitle = { "\x96\x82\x95\xa8", "FIEND", 0 };                       // 魔物
inline constexpr const char* kEnemyBTitle = "\x97\x83\x82\xcc\x96\x82\x95\xa8";                              // 翼の魔物

// Draws picture `p` when it is one of the enemy's and returns true.
WQ_CONTENT bool drawEnemyBPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    if (p.id == enemy_b_picture_card_name || p.id == enemy_b_picture_card_title) {
        bossCardHalf(c, p.id == enemy_b_picture_card_name ? kEnemyBCardName : kEnemyBCardTitle, kEnemyBCardInk,
                     kEnemyBCardBand, font);
        return true;
    }
    for (u16 first : { enemy_b_picture_title, enemy_b_picture_title_cast2 }) {
        if (p.id < first || p.id >= first + banner_stage_parts) continue;
        const bool second_cast = first == enemy_b_picture_title_cast2;
        bannerPart(c, p.id - first, bannerBand(kEnemyBTitle, second_cast ? "FIEND II" : "FIEND", second_cast, font));
        return true;
    }
    return false;
}

}  // namespace wqcontent
