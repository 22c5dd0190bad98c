// Special enemy B's pictures (src/actors/bosses/enemy_b_pictures.h), drawn for the data pack:
// drawPicture asks here first. The title that closes its appearance is a banner with the whole
// name, "the winged fiend" (翼の魔物), and FIEND; its entrance card is in the bosses' cards
// (boss_card_art.h).
#pragma once

#include "content_linkage.h"
#include "banner_picture_art.h"
#include "enemy_b_pictures.h"

namespace wqcontent {

inline constexpr const char* kEnemyBTitle = "\x97\x83\x82\xcc\x96\x82\x95\xa8";                              // 翼の魔物

// Draws picture `p` when it is one of the enemy's and returns true.
WQ_CONTENT bool drawEnemyBPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    for (u16 first : { enemy_b_picture_title, enemy_b_picture_title_cast2 }) {
        if (p.id < first || p.id >= first + banner_stage_parts) continue;
        const bool second_cast = first == enemy_b_picture_title_cast2;
        bannerPart(c, p.id - first, bannerBand(kEnemyBTitle, second_cast ? "FIEND II" : "FIEND", second_cast, font));
        return true;
    }
    return false;
}

}  // namespace wqcontent
