// The caption banner's plate (src/typing/caption_banner_pictures.h), drawn for the data pack:
// two amber rails with end caps on a violet edge, its middle left clear for the caption row that
// slides in over it; the picture's sides are clear.
#pragma once
#include "content_linkage.h"

#include "caption_banner_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline const std::uint16_t kCaptionBannerInk = argb1555(255, 190, 60);
inline const std::uint16_t kCaptionBannerEdge = argb1555(60, 30, 84);

// Draws picture `p` when it is the plate and returns true.
WQ_CONTENT bool drawCaptionBannerPicture(PictureCanvas& c, const picture_def& p) {
    if (p.id != caption_banner_plate) return false;
    const int h = c.height();
    const int x0 = (c.width() - caption_banner_plate_shown) / 2, x1 = x0 + caption_banner_plate_shown;
    const int rail = 5, cap = 14;
    for (int y : { 2, h - 2 - rail }) {
        c.fill(x0 + cap, y - 1, x1 - cap, y + rail + 1, kCaptionBannerEdge);
        c.fill(x0 + cap + 1, y, x1 - cap - 1, y + rail, kCaptionBannerInk);
    }
    for (int x : { x0 + 2, x1 - 2 - cap }) {
        c.fill(x, 1, x + cap, h - 1, kCaptionBannerEdge);
        c.fill(x + 3, 4, x + cap - 3, h - 4, kCaptionBannerInk);
    }
    return true;
}

}  // namespace wqcontent
