// The duels' outcome banner as the data pack draws it: each side's words must read on the plate
// they are laid on. The words' ink (their commonest colour, the black outline aside) is held
// against the plate's fill under them by the contrast ratio of relative luminances; 7 is the
// level at which small text reads at a glance, and the banner shows over a moving scene.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../../../tools/content/duel_picture_art.h"
#include "duel_pictures.h"

namespace {

wqcontent::PictureCanvas drawn(u16 id, u16 width, u16 height) {
    wqcontent::PictureCanvas c(width, height);
    const picture_def d = { id, width, height, 0 };
    EXPECT_TRUE(wqcontent::drawDuelPicture(c, d, nullptr)) << id;
    return c;
}

// The commonest opaque colour of a rectangle other than black.
u16 commonest(const wqcontent::PictureCanvas& c, int x0, int y0, int x1, int y1) {
    std::map<u16, u32> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const u16 p = c.at(x, y);
            if ((p & 0x8000) && (p & 0x7FFF)) ++counts[p];
        }
    u16 best = 0;
    u32 most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) best = colour, most = n;
    return best;
}

f64 luminance(u16 p) {
    auto channel = [](u32 five) {
        const f64 v = f64(five) / 31.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p >> 10 & 31) + 0.7152 * channel(p >> 5 & 31) + 0.0722 * channel(p & 31);
}

f64 contrast(u16 a, u16 b) {
    const f64 la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(DuelBannerArt, EverySidesWordsReadOnTheOutcomePlate) {
    const wqcontent::PictureCanvas plate = drawn(duel_picture_result_plate, 256, 64);
    // The words (256 x 32) are centred on the plate (256 x 64): rows 16..48 lie under them.
    const u16 fill = commonest(plate, 8, 16, 248, 48);
    ASSERT_NE(fill, 0u) << "the plate has no fill under the words";
    for (u16 id : { u16(duel_picture_result_1p), u16(duel_picture_result_2p), u16(duel_picture_result_com),
                    u16(duel_picture_result_draw) }) {
        const u16 ink = commonest(drawn(id, 256, 32), 0, 0, 256, 32);
        ASSERT_NE(ink, 0u) << "picture " << id << " has no words";
        EXPECT_GE(contrast(ink, fill), 7.0) << "picture " << id << ": ink " << std::hex << ink << " on plate " << fill;
    }
}

} // namespace
