// The loading backdrop, drawn for the data pack: drawPicture asks here first. One 640 x 512
// picture, night blue at the top running to a dark red and then to black at the bottom edge
// (where the two tiles this group lacks leave the cleared screen), NOW LOADING across its middle
// and with the font 読み込み中 under it; each tile is its 128 x 128 piece.
#pragma once
#include "content_linkage.h"

#include "loading_backdrop_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline constexpr const char* kLoadingCaption = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86";   // 読み込み中
inline constexpr int kLoadingWordsTop = 200;
inline constexpr int kLoadingCaptionTop = 250;
inline constexpr int kLoadingBlackFrom = 384;   // the bottom row of tiles is black

WQ_CONTENT PictureCanvas loadingBackdrop(PictureFont font) {
    const int side = loading_backdrop_tile_side;
    PictureCanvas c(side * int(loading_backdrop_columns), side * int(loading_backdrop_rows));
    auto mix = [](int a, int b, int t, int span) { return unsigned(a + (b - a) * t / span); };
    for (int y = 0; y < c.height(); ++y) {
        std::uint16_t ink;
        if (y < 300) ink = argb1555(mix(12, 40, y, 300), mix(12, 8, y, 300), mix(36, 10, y, 300));
        else if (y < kLoadingBlackFrom) ink = argb1555(mix(40, 0, y - 300, 84), mix(8, 0, y - 300, 84), mix(10, 0, y - 300, 84));
        else ink = argb1555(0, 0, 0);
        c.fill(0, y, c.width(), y + 1, ink);
    }
    c.text((c.width() - c.textWidth("NOW LOADING", 5)) / 2, kLoadingWordsTop, "NOW LOADING", 5, kPictureInk);
    if (font) c.centredGlyphText(kLoadingCaptionTop, kLoadingCaption, *font, kPictureLogoInk);
    return c;
}

WQ_CONTENT bool drawLoadingBackdropPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    for (u32 tile = 0; tile < loading_backdrop_own_tiles; ++tile) {
        if (p.id != loading_backdrop_tile_picture(tile)) continue;
        const PictureCanvas whole = loadingBackdrop(font);
        const int x0 = int(tile % loading_backdrop_columns) * c.width(), y0 = int(tile / loading_backdrop_columns) * c.height();
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, whole.at(x0 + x, y0 + y));
        return true;
    }
    return false;
}

}  // namespace wqcontent
