// The mounted boss's pictures (src/actors/bosses/mounted_boss_pictures.h), drawn for the data
// pack: drawPicture asks here first. The run's caption is a banner like the stage banners, its
// band reading "charge" (突進) and ATTACK RUN; the warning is a red plate with 危険 and
// WARNING; the countdown's numbers are large lit digits on clear ground. Its entrance card is
// in the bosses' cards (boss_card_art.h).
#pragma once
#include "content_linkage.h"

#include "banner_picture_art.h"
#include "mounted_boss_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline constexpr const char* kMountedBossRunTitle = "\x93\xcb\x90\x69";   // 突進
inline constexpr const char* kMountedBossWarningTitle = "\x8a\xeb\x8c\xaf";   // 危険
inline const std::uint16_t kMountedBossWarningPlate = argb1555(176, 16, 16);

// Draws picture `p` when it is one of the boss's and returns true.
WQ_CONTENT bool drawMountedBossPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    for (u16 first : { mounted_boss_picture_run_caption, mounted_boss_picture_run_caption_cast2 }) {
        if (p.id < first || p.id >= first + banner_stage_parts) continue;
        const bool second_cast = first == mounted_boss_picture_run_caption_cast2;
        bannerPart(c, p.id - first, bannerBand(kMountedBossRunTitle, "ATTACK RUN", second_cast, font));
        return true;
    }
    if (p.id == mounted_boss_picture_warning) {
        const int w = c.width(), h = c.height();
        c.fill(0, 0, w, h, kMountedBossWarningPlate);
        c.border(0, 0, w, h, 3, kPictureLogoInk);
        const std::string word = "WARNING";
        if (font) {
            c.glyphText(12, (h - int(font_glyph_side)) / 2, kMountedBossWarningTitle, *font, kPictureInk);
            c.text(w - 12 - c.textWidth(word, 3), (h - 7 * 3) / 2, word, 3, kPictureLogoInk);
        } else {
            c.centredText(word, 3, kPictureLogoInk);
        }
        return true;
    }
    if (p.id >= mounted_boss_picture_count_one && p.id < mounted_boss_picture_count_one + 3) {
        c.digit(unsigned(p.id - mounted_boss_picture_count_one + 1));
        return true;
    }
    return false;
}

}  // namespace wqcontent
