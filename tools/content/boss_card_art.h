// A boss's entrance card as its cut-scene fades it in: two pictures side by side, each placed by
// its top-left corner, each carrying one Japanese word large over its Latin word in block
// letters, outlined on clear ground. The first picture sets its words flush right against the
// point where the second begins, so the two read as one name.
#pragma once
#include "content_linkage.h"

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

}  // namespace wqcontent
