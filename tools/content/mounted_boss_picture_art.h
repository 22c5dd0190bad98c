// The mounted boss's pictures (src/actors/bosses/mounted_boss_pictures.h), drawn for the data
// pack: drawPicture asks here first. The run's caption is a banner like the stage banners, its
// band reading "charge" (突進) and ATTACK RUN; the warning is a red plate with 危険 and
// WARNING; the countdown's numbers are large lit digits on clear ground.
#pragma once

#include "banner_picture_art.h"
#include "mounted_boss_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline constexpr const char* kMountedBossRunTitle = "\x93\xcb\x90\x69";   // 突進
inline constexpr const char* kMountedBossWarningTitle = "\x8a\xeb\x8c\xaf";   // 危険
inline const std::uint16_t kMountedBossWarningPlate = argb1555(176, 16, 16);

inline PictureCanvas mountedBossRunBand(bool second_cast, PictureFont font) {
    const int w = 2 * banner_band_width, h = banner_band_height;
    PictureCanvas c(w, h);
    c.fill(0, 0, w, h, second_cast ? kBannerSecondCastBand : kPictureLogo);
    c.border(0, 0, w, h, 2, kPictureBorder);
    const std::string word = "ATTACK RUN";
    const int word_top = (h - 7 * 2) / 2;
    if (font) {
        c.glyphText(8, (h - int(font_glyph_side)) / 2, kMountedBossRunTitle, *font, kPictureInk);
        c.text(w - 8 - c.textWidth(word, 2), word_top, word, 2, kPictureLogoInk);
    } else {
        c.text((w - c.textWidth(word, 2)) / 2, word_top, word, 2, kPictureLogoInk);
    }
    return c;
}

// Draws picture `p` when it is one of the boss's and returns true.
inline bool drawMountedBossPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    for (u16 first : { mounted_boss_picture_run_caption, mounted_boss_picture_run_caption_cast2 }) {
        if (p.id < first || p.id >= first + banner_stage_parts) continue;
        const u32 part = p.id - first;
        if (part == 0 || part == 3) {
            bannerEndMark(c);
            return true;
        }
        const PictureCanvas band = mountedBossRunBand(first == mounted_boss_picture_run_caption_cast2, font);
        const int x0 = int(part - 1) * banner_band_width;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, band.at(x0 + x, y));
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
