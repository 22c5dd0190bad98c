// The game-over scene's pictures from the data pack: group 370 loads whole through the picture
// loader and each of its pictures reaches the draw library at its own size; natively, the art
// reads: GAME OVER in red across most of its picture, and three different marks, each with body.
#include "src/framework/picture_fixture.h"

#include <set>
#include <vector>

#include "game_over_pictures.h"

#if WQ_NATIVE
#include "../../../tools/content/game_over_picture_art.h"
#include "../../../tools/content/picture_pack.h"
#endif

namespace {

using picture_test::Drawn;
using picture_test::Pictures;

TEST_F(Pictures, EveryGameOverPictureDrawsFromItsGroupAtItsOwnSize) {
    open();
    load(game_over_picture_group);
    ASSERT_EQ(picture_group_state(game_over_picture_group), picture_group_loaded);
    for (const picture_def& p : game_over_pictures) {
        forget_draws();
        sprite_draw_alpha(p.id, 320.0f, 240.0f, 1.0f, 1.0f, 1.0f, 1.0f, 10);
        const std::vector<Drawn> shown = drawn();
        ASSERT_EQ(shown.size(), 1u) << p.id;
        EXPECT_EQ(shown[0].picture, p.id);
        EXPECT_FLOAT_EQ(shown[0].width, f32(p.width)) << p.id;
        EXPECT_FLOAT_EQ(shown[0].height, f32(p.height)) << p.id;
    }
}

#if WQ_NATIVE
struct Ink {
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
    u32 texels = 0, red = 0;
};
Ink ink(const wqcontent::PictureCanvas& c) {
    Ink e;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const u16 t = c.at(x, y);
            if (!(t & 0x8000)) continue;
            e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x), e.y0 = std::min(e.y0, y), e.y1 = std::max(e.y1, y);
            ++e.texels;
            e.red += (t >> 10 & 31) > 2 * (t >> 5 & 31) + 8;
        }
    return e;
}

TEST(GameOverArt, TheWordsAreRedAndCentredAndTheMarksAreThreeDifferentShapes) {
    const Ink words = ink(wqcontent::drawPicture(game_over_pictures[0]));
    EXPECT_GT(words.x1 - words.x0, 400) << "GAME OVER spans the picture";
    EXPECT_NEAR((words.x0 + words.x1) / 2.0, 255.5, 4.0);
    EXPECT_GT(words.red, words.texels / 2) << "blood red, its outline black";
    {
        // Every letter is there: across the words, the one wide run of columns without ink is
        // the space between them.
        const wqcontent::PictureCanvas c = wqcontent::drawPicture(game_over_pictures[0]);
        u32 wide_gaps = 0, run = 0;
        for (int x = words.x0; x <= words.x1; ++x) {
            bool inked = false;
            for (int y = 0; y < c.height(); ++y) inked = inked || (c.at(x, y) & 0x8000);
            run = inked ? 0 : run + 1;
            wide_gaps += run == 30;
        }
        EXPECT_EQ(wide_gaps, 1u) << "a letter of GAME OVER is missing";
    }
    std::set<std::vector<u16>> shapes;
    for (u32 k = 1; k < 4; ++k) {
        const wqcontent::PictureCanvas c = wqcontent::drawPicture(game_over_pictures[k]);
        const Ink mark = ink(c);
        EXPECT_GT(mark.texels, u32(c.width() * c.height() / 20)) << game_over_pictures[k].id;
        EXPECT_GT(mark.x1 - mark.x0, c.width() / 2) << game_over_pictures[k].id;
        std::vector<u16> texels;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) texels.push_back(c.at(x, y));
        shapes.insert(texels);
    }
    EXPECT_EQ(shapes.size(), 3u);
}
#endif

}  // namespace
