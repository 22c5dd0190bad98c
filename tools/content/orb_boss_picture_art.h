// The orb boss's pictures (src/actors/bosses/orb_boss_pictures.h), drawn for the data pack:
// drawPicture asks here first. Its name, "the orb keeper" (宝玉の番人): each half carries its
// Japanese word large over the Latin, outlined on clear ground, in the boss's amber on violet.
// Both halves set their words flush right: the first against the point where the second begins,
// the second against the screen's edge, so the name reads as one and none of it is covered or
// cut off.
#pragma once
#include "content_linkage.h"

#include "orb_boss_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline constexpr const char* kOrbBossNameLeft = "\x95\xf3\x8b\xca\x82\xcc";   // 宝玉の
inline constexpr const char* kOrbBossNameRight = "\x94\xd4\x90\x6c";          // 番人
inline constexpr const char* kOrbBossWordLeft = "THE ORB";
inline constexpr const char* kOrbBossWordRight = "KEEPER";
inline const std::uint16_t kOrbBossInk = argb1555(255, 190, 60);
inline const std::uint16_t kOrbBossBand = argb1555(60, 30, 84);

// Draws picture `p` when it is one of the boss's and returns true.
WQ_CONTENT bool drawOrbBossPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    if (p.id != orb_boss_picture_name_left && p.id != orb_boss_picture_name_right) return false;
    const bool left = p.id == orb_boss_picture_name_left;
    const char* sjis = left ? kOrbBossNameLeft : kOrbBossNameRight;
    const char* word = left ? kOrbBossWordLeft : kOrbBossWordRight;
    const int scale = 3;
    const int right_edge = left ? orb_boss_name_left_span : orb_boss_name_right_shown;
    if (font) {
        const int gw = PictureCanvas::glyphTextWidth(sjis);
        const int x = right_edge - 8 - gw;
        c.fill(x - 3, 3, x + gw + 3, int(font_glyph_side) + 9, kOrbBossBand);
        c.glyphText(x, 6, sjis, *font, kOrbBossInk);
    }
    const int w = c.textWidth(word, scale);
    const int x = right_edge - 8 - w;
    c.fill(x - 3, 35, x + w + 3, 35 + 7 * scale + 6, kOrbBossBand);
    c.text(x, 38, word, scale, kOrbBossInk);
    return true;
}

}  // namespace wqcontent
