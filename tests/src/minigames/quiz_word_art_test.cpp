// The quiz games' word pictures as the data pack draws them: each word fits its picture. A word
// wider than its picture is cut at both edges (the result page's winner banner read "ICTOR").
#include <gtest/gtest.h>

#include "../../../tools/content/quiz_picture_art.h"
#include "quiz_pictures.h"

namespace {

const picture_def* def_of(u16 id) {
    for (const picture_def& d : quiz_picture_lists::all)
        if (d.id == id) return &d;
    return nullptr;
}

TEST(QuizWordArt, EveryWordFitsItsPicture) {
    for (u16 id : { u16(quiz_picture_label_1p), u16(quiz_picture_label_2p), u16(quiz_picture_prompt), u16(quiz_picture_wins),
                    u16(quiz_picture_draw), u16(quiz_picture_points), u16(quiz_picture_rate), u16(quiz_picture_total), u16(quiz_picture_result) }) {
        const picture_def* d = def_of(id);
        ASSERT_NE(d, nullptr) << id;
        wqcontent::PictureCanvas c(d->width, d->height);
        ASSERT_TRUE(wqcontent::drawQuizPicture(c, *d, nullptr)) << id;
        u32 inked = 0, at_edges = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                if (!(c.at(x, y) & 0x8000)) continue;
                ++inked;
                if (x == 0 || x == c.width() - 1) ++at_edges;
            }
        EXPECT_GT(inked, 0u) << "picture " << id << " has no word";
        EXPECT_EQ(at_edges, 0u) << "picture " << id << ": its word runs off the picture's sides";
    }
}

} // namespace
