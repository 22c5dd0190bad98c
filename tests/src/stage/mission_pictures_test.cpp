// The missions' pictures from the data pack: group 439 loads whole through the picture loader
// and every picture of it reaches the draw library at its own size; and natively, with the
// build machine's font, the art reads: five different stencil letters, each caption's words
// whole and meeting in the middle of the screen, the verdicts in green and red under the
// letters' row, and the counter's frame clear where its digits go.
#include "src/framework/picture_fixture.h"

#include <set>
#include <vector>

#include "mission_pictures.h"

#if WQ_NATIVE
#include "../../../tools/content/font_content.h"
#include "../../../tools/content/mission_picture_art.h"
#endif

namespace {

using picture_test::Drawn;
using picture_test::Pictures;

TEST_F(Pictures, EveryMissionPictureDrawsFromItsGroupAtItsOwnSize) {
    open();
    load(picture_mission_group_number);
    ASSERT_EQ(picture_group_state(picture_mission_group_number), picture_group_loaded);
    EXPECT_EQ(picture_group_is_resident(picture_mission_group_number), 1u) << "the wave's unload keeps it";
    for (const picture_def& p : picture_mission_pictures) {
        forget_draws();
        sprite_draw_alpha(p.id, 320.0f, 240.0f, 0.1f, 1.0f, 1.0f, 1.0f, 10);
        const std::vector<Drawn> shown = drawn();
        ASSERT_EQ(shown.size(), 1u) << p.id;
        EXPECT_EQ(shown[0].picture, p.id);
        EXPECT_FLOAT_EQ(shown[0].width, f32(p.width)) << p.id;
        EXPECT_FLOAT_EQ(shown[0].height, f32(p.height)) << p.id;
    }
}

#if WQ_NATIVE
const wqcontent::FontBuild& built_font() {
    static const wqcontent::FontBuild build = wqcontent::buildFontFile();
    return build;
}

const picture_def& def_of(u32 id) {
    for (const picture_def& p : picture_mission_pictures)
        if (p.id == id) return p;
    static const picture_def none{};
    ADD_FAILURE() << "no picture " << id;
    return none;
}

wqcontent::PictureCanvas art(u32 id) { return wqcontent::drawPicture(def_of(id), &built_font().bytes); }

// The columns and rows that hold any opaque texel: [first, last], or first > last when none.
struct Extent {
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
    u32 texels = 0;
};
Extent extent(const wqcontent::PictureCanvas& c) {
    Extent e;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) & 0x8000) {
                e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x), e.y0 = std::min(e.y0, y), e.y1 = std::max(e.y1, y);
                ++e.texels;
            }
    return e;
}

TEST(MissionArt, TheLettersAreFiveDifferentStencilCapitalsThatKeepToTheirPlaces) {
    ASSERT_EQ(built_font().bytes.size(), font_file_size);
    std::set<std::vector<u16>> shapes;
    for (u32 k = 0; k < 5; ++k) {
        const u32 id = mission_letter_pictures[k];
        const wqcontent::PictureCanvas c = art(id);
        const Extent e = extent(c);
        EXPECT_GT(e.texels, 300u) << id;
        // Centred, and narrow enough that neighbours on the banner's row do not overlap.
        EXPECT_NEAR((e.x0 + e.x1) / 2.0, 31.5, 1.0) << id;
        EXPECT_NEAR((e.y0 + e.y1) / 2.0, 31.5, 1.0) << id;
        std::vector<u16> texels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) texels.push_back(c.at(x, y));
        shapes.insert(texels);
    }
    EXPECT_EQ(shapes.size(), 5u);
    for (u32 i = 0; i + 1 < mission_letter_count; ++i) {
        const Extent a = extent(art(mission_letter_pictures[mission_letter_of[i]]));
        const Extent b = extent(art(mission_letter_pictures[mission_letter_of[i + 1]]));
        const f32 right = mission_letter_x[i] - 32 + f32(a.x1), left = mission_letter_x[i + 1] - 32 + f32(b.x0);
        EXPECT_LT(right, left) << "letters " << i << " and " << i + 1 << " touch";
    }
}

TEST(MissionArt, EachCaptionReadsAsOneLineAcrossItsTwoHalves) {
    for (u32 set = 0; set < mission_set_count; ++set) {
        const Extent left = extent(art(mission_set_pictures[set]));
        const Extent right = extent(art(mission_set_pictures[set] + 1));
        EXPECT_GT(left.texels, 500u) << set;
        EXPECT_GT(right.texels, 500u) << set;
        EXPECT_GE(left.x1, 244) << "the left half ends at the middle, set " << set;
        EXPECT_LE(right.x0, 12) << "the right half starts there, set " << set;
        EXPECT_GE(left.y0, 0);
        EXPECT_LE(left.y1, 63);
    }
}

TEST(MissionArt, TheVerdictsAreAGreenAndARedBandBelowTheLetters) {
    for (u32 id : { u32(picture_wave_won), u32(picture_wave_lost) }) {
        const wqcontent::PictureCanvas c = art(id);
        const Extent e = extent(c);
        // Drawn centred at y 146: the upper 28 rows (above y 142 on screen) stay clear for the
        // letters' row, whose glyphs end at y 142.
        EXPECT_GE(e.y0, 28) << id;
        const u16 band = c.at(10, 50);
        const u32 r = band >> 10 & 31, g = band >> 5 & 31;
        if (id == picture_wave_won) {
            EXPECT_GT(g, r + 8) << "green";
        } else {
            EXPECT_GT(r, g + 8) << "red";
        }
    }
}

TEST(MissionArt, TheCounterFrameLeavesItsDigitsClear) {
    const wqcontent::PictureCanvas c = art(picture_wave_counter_label);
    u32 words = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool opaque = c.at(x, y) & 0x8000;
            if (x >= 118 && x < 158 && y >= 16 && y < 48) {
                EXPECT_FALSE(opaque) << x << "," << y;
            }
            words += opaque && y >= 16 && y < 48 && (x < 118 || x >= 158);
        }
    EXPECT_GT(words, 200u) << "のこり and 体 either side";
}
#endif

}  // namespace
