// The continue countdown's pictures as the data pack draws them: ten digits a player tells
// apart at a glance, tall in their pictures; the panel asks in gold and shows the Enter key's
// cap with what it does, and with the build machine's font the Japanese line whole inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "../../../tools/content/font_content.h"
#include "../../../tools/content/picture_pack.h"
#include "continue_pictures.h"
#include "picture_content.h"

namespace {

using wqcontent::PictureCanvas;

const picture_def& def_of(u32 id) { return continue_pictures[picture_table.index[id]]; }

// Texels of `ink` in the rows [top, bottom), and the columns they span.
struct Rows {
    u32 count = 0;
    int x0 = 1 << 20, x1 = -1;
};
Rows ink_in_rows(const PictureCanvas& c, int top, int bottom, u16 ink) {
    Rows r;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) == ink) ++r.count, r.x0 = std::min(r.x0, x), r.x1 = std::max(r.x1, x);
    return r;
}

TEST(ContinueArt, TheTenDigitsDifferAndStandTallInTheirPictures) {
    std::set<std::vector<u16>> shapes;
    for (u32 d = 0; d < 10; ++d) {
        const u32 id = picture_continue_digit0 + d;
        ASSERT_EQ(picture_table.group[id], continue_picture_group) << id;
        const PictureCanvas c = wqcontent::drawPicture(def_of(id));
        int y0 = c.height(), y1 = -1;
        std::vector<u16> texels;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                texels.push_back(c.at(x, y));
                if (c.at(x, y) == wqcontent::kPictureLogoInk) y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        EXPECT_GT(y1 - y0, c.height() / 2) << "digit " << d;
        shapes.insert(texels);
    }
    EXPECT_EQ(shapes.size(), 10u);
}

TEST(ContinueArt, ThePanelAsksAndShowsTheKeyThatContinues) {
    static const wqcontent::FontBuild font = wqcontent::buildFontFile();
    ASSERT_EQ(font.bytes.size(), font_file_size) << font.error;
    const PictureCanvas c = wqcontent::drawPicture(def_of(picture_continue_panel), &font.bytes);
    ASSERT_EQ(c.width(), continue_panel_width);

    const Rows ask = ink_in_rows(c, wqcontent::kContinueAskTop, wqcontent::kContinueKeysTop, wqcontent::kPictureLogoInk);
    EXPECT_GT(ask.count, 300u) << "CONTINUE? in gold";
    const Rows cap = ink_in_rows(c, wqcontent::kContinueKeysTop, wqcontent::kContinueKeysTop + 22, wqcontent::kPictureKeyCap);
    EXPECT_GT(cap.count, 500u) << "the Enter key's cap";
    const Rows says = ink_in_rows(c, wqcontent::kContinueKeysTop, wqcontent::kContinueKeysTop + 22, wqcontent::kPictureInk);
    EXPECT_GT(says.x1, cap.x1 + 40) << "what the key does, beside its cap";

    // Every full-ink pixel of the Japanese line's glyphs is there: a line too long for the
    // panel, or set too low, loses some.
    const char* words = wqcontent::kContinueKeyWords;
    const int left = (c.width() - PictureCanvas::glyphTextWidth(words)) / 2;
    EXPECT_GE(left, 3) << "inside the panel's border";
    u32 full = 0, missing = 0;
    for (u32 k = 0; words[2 * k]; ++k) {
        const u8* g = wqcontent::fontGlyph(font.bytes, u32(u8(words[2 * k])) << 8 | u8(words[2 * k + 1]));
        ASSERT_NE(g, nullptr);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                if (wqcontent::glyphLevel(g, x, y) != 3) continue;
                ++full;
                missing += c.at(left + int(k) * 24 + x, wqcontent::kContinueWordsTop + y) != wqcontent::kPictureInk;
            }
    }
    EXPECT_GT(full, 200u);
    EXPECT_EQ(missing, 0u);
}

}  // namespace
