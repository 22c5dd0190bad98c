// Pictures of the banners (src/typing/banner_pictures.h), drawn for the data pack:
// drawPicture asks here first.
#pragma once
#include "content_linkage.h"

#include <cstring>

#include "banner_pictures.h"
#include "picture_canvas.h"
#include "picture_content.h"
#include "picture_groups.h"

namespace wqcontent {

// A stage's title in the game font and its word in block letters, in the order of
// banner_stage_pictures.
struct BannerStageTitle {
    const char* title;   // Shift-JIS
    const char* word;
};
inline constexpr BannerStageTitle kBannerStageTitles[banner_stage_count] = {
    // The first entry names no stage: no stage opens with a banner of its own in stage 0, and the
    // mounted boss's entrance shows this one, so it carries the boss's name.
    { "\x8b\x90\x90\x6c\x82\xcc\x8b\x52\x8e\xe8", "RIDER" },   // 巨人の騎手
    { "\x90\x5b\x82\xa2\x90\x58", "FOREST" },   // 深い森
    { "\x92\x6e\x89\xba\x93\xb9", "TUNNEL" },   // 地下道
    { "\x8c\xc3\x8f\xe9", "CASTLE" },           // 古城
    { "\x8d\xbb\x94\x99", "DESERT" },           // 砂漠
};

// The item names, two glyphs each, in the order of banner_item_pictures.
inline constexpr const char* kBannerItemNames[banner_item_count] = {
    "\x89\xf1\x95\x9c",   // 回復
    "\x8e\x9e\x8c\x76",   // 時計
    "\x96\x68\x8c\xe4",   // 防御
    "\x94\x9a\x92\x65",   // 爆弾
    "\x89\xc1\x91\xac",   // 加速
    "\x8b\xad\x89\xbb",   // 強化
    "\x93\xbe\x93\x5f",   // 得点
    "\x95\xf3\x90\xce",   // 宝石
    "\x8e\xa5\x90\xce",   // 磁石
    "\x97\xac\x90\xaf",   // 流星
    "\x94\xe9\x95\xf3",   // 秘宝
    "\x8b\xe0\x89\xdd",   // 金貨
    "\x92\x6e\x90\x7d",   // 地図
    "\x96\xf2\x91\x90",   // 薬草
    "\x8e\x77\x97\xd6",   // 指輪
    "\x89\xa4\x8a\xa5",   // 王冠
    "\x89\x48\x8d\xaa",   // 羽根
};

// The second cast's banners wear the panel's blue instead of the title's red, so the two casts
// tell apart at a glance.
inline const std::uint16_t kBannerSecondCastBand = kPicturePanel;

// A banner's band, which its parts 1 and 2 cut in two: the title at the left, the word in block
// letters at the right (centred alone when the pack is made without a font).
WQ_CONTENT PictureCanvas bannerBand(const char* title, const std::string& word, bool second_cast, PictureFont font) {
    const int w = 2 * banner_band_width, h = banner_band_height;
    PictureCanvas c(w, h);
    c.fill(0, 0, w, h, second_cast ? kBannerSecondCastBand : kPictureLogo);
    c.border(0, 0, w, h, 2, kPictureBorder);
    const int word_top = (h - 7 * 2) / 2;
    if (font) {
        c.glyphText(8, (h - int(font_glyph_side)) / 2, title, *font, kPictureInk);
        c.text(w - 8 - c.textWidth(word, 2), word_top, word, 2, kPictureLogoInk);
    } else {
        c.text((w - c.textWidth(word, 2)) / 2, word_top, word, 2, kPictureLogoInk);
    }
    return c;
}

WQ_CONTENT PictureCanvas bannerStageBand(u32 stage, bool second_cast, PictureFont font) {
    const BannerStageTitle& t = kBannerStageTitles[stage];
    return bannerBand(t.title, second_cast ? std::string(t.word) + " II" : std::string(t.word), second_cast, font);
}

// The end marks: a diamond in the title's gold, outlined.
WQ_CONTENT void bannerEndMark(PictureCanvas& c) {
    const int cx = c.width() / 2, cy = c.height() / 2, r = c.height() / 2 - 1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const int d = (x > cx ? x - cx : cx - x) / 2 + (y > cy ? y - cy : cy - y);
            if (d <= r) c.set(x, y, d == r ? kPictureOutline : kPictureLogoInk);
        }
}

// Part `part` (0..3) of a banner laid out as the stage banners are: end marks at both ends and
// the band cut in two between them.
WQ_CONTENT void bannerPart(PictureCanvas& c, u32 part, const PictureCanvas& band) {
    if (part == 0 || part == 3) {
        bannerEndMark(c);
        return;
    }
    const int x0 = int(part - 1) * banner_band_width;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) c.set(x, y, band.at(x0 + x, y));
}

// Draws picture `p` when it is one of the banners' and returns true; false leaves it to the
// common pictures.
WQ_CONTENT bool drawBannerPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    for (bool second_cast : { false, true }) {
        const u16* firsts = second_cast ? banner_stage_second_cast_pictures : banner_stage_pictures;
        for (u32 s = 0; s < banner_stage_count; ++s) {
            if (p.id < firsts[s] || p.id >= firsts[s] + banner_stage_parts) continue;
            bannerPart(c, p.id - firsts[s], bannerStageBand(s, second_cast, font));
            return true;
        }
    }
    for (u32 k = 0; k < banner_item_count; ++k) {
        if (p.id != banner_item_pictures[k]) continue;
        c.panel(0, 0, c.width(), c.height(), 2);
        if (font) c.centredGlyphText((c.height() - int(font_glyph_side)) / 2, kBannerItemNames[k], *font, kPictureLogoInk);
        return true;
    }
    if (p.id == picture_banner_label_1p || p.id == picture_banner_label_2p) {
        c.panel(0, 0, c.width(), c.height(), 2);
        c.centredText(p.id == picture_banner_label_1p ? "1P" : "2P", 2, kPictureInk);
        return true;
    }
    return false;
}

// The group's unpacked bytes go through the loader's work copy whole.
constexpr u32 banner_group_defined_index() {
    for (u32 d = 0; d < picture_groups_defined_count; ++d)
        if (picture_groups_defined[d].group == picture_banner_group_number) return d;
    return picture_groups_defined_count;
}
static_assert(banner_group_defined_index() < picture_groups_defined_count, "the banner group is in the table");
static_assert(picture_group_bytes(banner_group_defined_index()) <= picture_work_buffer_size,
              "the banner group fits the picture loader's work copy");

}  // namespace wqcontent
