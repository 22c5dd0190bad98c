// The stage select's prompt to the collection, drawn with the build machine's font as the data
// pack draws it: its words end inside the button, clear of its right border.
#include <gtest/gtest.h>

#include <algorithm>

#include "stage_select.h"
#include "stage_select_pictures.h"

#if WQ_NATIVE
#include "../../../tools/content/font_content.h"
#include "../../../tools/content/picture_pack.h"

namespace {

picture_def def_of(u32 id) {
    for (const picture_def& p : picture_select_ring_pictures)
        if (p.id == id) return p;
    ADD_FAILURE() << "no picture " << id;
    return {};
}

TEST(StageSelectArt, TheCollectionPromptsWordsEndInsideItsButton) {
    static const wqcontent::FontBuild font = wqcontent::buildFontFile();
    ASSERT_EQ(font.bytes.size(), font_file_size);
    for (u32 id : { select_tally_prompt, select_tally_prompt_pressed }) {
        const wqcontent::PictureCanvas c = wqcontent::drawPicture(def_of(id), &font.bytes);
        const int mid = c.height() / 2;
        const u16 fill = c.at(3, mid);   // inside the border, left of the words
        // The button's right edge: the last opaque column of its middle row.
        int right = -1;
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, mid) & 0x8000) right = x;
        ASSERT_GT(right, 0) << id;
        const u16 border = c.at(right, mid);
        int last_ink = -1;
        for (int y = 3; y < c.height() - 3; ++y)
            for (int x = 3; x <= right; ++x) {
                const u16 t = c.at(x, y);
                if ((t & 0x8000) && t != fill && t != border) last_ink = std::max(last_ink, x);
            }
        // The same words on a canvas wide enough for any line: where they really end.
        wqcontent::PictureCanvas wide(512, c.height());
        wide.glyphText(4, 4, wqcontent::kSelectCollection, font.bytes, wqcontent::kPictureInk);
        int words_end = -1;
        for (int y = 0; y < wide.height(); ++y)
            for (int x = 0; x < wide.width(); ++x)
                if (wide.at(x, y) & 0x8000) words_end = std::max(words_end, x);
        EXPECT_EQ(last_ink, words_end) << id << ": the words are cut";
        EXPECT_LT(last_ink, right - 2) << id << ": the words run into the button's right border";
    }
}

} // namespace
#endif
