// The versus screens' carousel: the slide a change of selection starts, the five cards over
// fewer entries, and the jump scroll that steps one entry each time the slide comes to rest.
#include <gtest/gtest.h>

#include <vector>

#include "versus_carousel.h"
#include "versus_controller.h"

namespace {

versus_work at(s32 selection, s32 shown) {
    versus_work w{};
    w.selection = w.previous_selection = selection;
    w.shown_count = shown;
    w.alpha = 1.0f;
    return w;
}

// Frames until the slide rests, the selection moved from `from` to `to` before the first.
u32 frames_to_rest(versus_work& w, s32 to, f32* first_offset) {
    w.selection = to;
    u32 frames = 0;
    do {
        ++frames;
        const u32 rest = vs_carousel_slide(w);
        if (frames == 1) *first_offset = w.slide_offset;
        if (rest) break;
    } while (frames < 100);
    return frames;
}

TEST(VersusCarousel, AChangeSlidesTenFramesFromTheSideOfItsDirection) {
    struct Case {
        s32 from, to, shown;
        f32 first_offset;   // after the first frame: 210 - 21 toward the next entry, -189 back
    };
    const Case cases[] = {
        { 0, 1, 5, 189.0f },    // one on
        { 2, 1, 5, -189.0f },   // one back
        { 4, 0, 5, 189.0f },    // the wrap from the last entry to the first goes on
        { 0, 4, 5, -189.0f },   // and from the first to the last goes back
        { 9, 0, 10, 189.0f },
    };
    for (const Case& c : cases) {
        versus_work w = at(c.from, c.shown);
        f32 first = 0.0f;
        EXPECT_EQ(frames_to_rest(w, c.to, &first), 10u) << c.from << "->" << c.to;
        EXPECT_FLOAT_EQ(first, c.first_offset) << c.from << "->" << c.to;
        EXPECT_EQ(w.slide_offset, 0.0f);
        EXPECT_EQ(w.previous_selection, c.to);
        EXPECT_EQ(vs_carousel_slide(w), 1u) << "at rest it stays";
    }
}

TEST(VersusCarousel, FiveCardsWrapOverFewerEntries) {
    // Two clones: the list is shown as five entries, three of them empty, and the cards
    // around the first entry wrap over all five.
    versus_work w = at(0, 5);
    std::vector<s32> shown;
    for (s32 k = vs_card_first; k <= vs_card_last; ++k) shown.push_back(vs_carousel_entry(w, k));
    EXPECT_EQ(shown, (std::vector<s32>{ 3, 4, 0, 1, 2 }));
    w.selection = 4;
    shown.clear();
    for (s32 k = vs_card_first; k <= vs_card_last; ++k) shown.push_back(vs_carousel_entry(w, k));
    EXPECT_EQ(shown, (std::vector<s32>{ 2, 3, 4, 0, 1 }));
    // Cards 210 apart, the selection's at 216; the others dim, the centre whole.
    vs_carousel_slide(w);
    EXPECT_FLOAT_EQ(vs_carousel_card_x(w, 1), 216.0f + w.slide_offset);
    EXPECT_FLOAT_EQ(vs_carousel_card_x(w, 2) - vs_carousel_card_x(w, 1), 210.0f);
}

TEST(VersusCarousel, WhileSlidingTheCentreFadesInAndTheCardItLeftFadesOut) {
    versus_work w = at(0, 5);
    w.selection = 1;
    vs_carousel_slide(w);   // toward the next entry: the old centre is card 0 now
    EXPECT_FLOAT_EQ(vs_carousel_card_alpha(w, 1), 0.28f);
    EXPECT_FLOAT_EQ(vs_carousel_card_alpha(w, 0), 1.2f - 0.28f);
    EXPECT_FLOAT_EQ(vs_carousel_card_alpha(w, 2), 0.2f);
    w.selection = 0;
    for (int i = 0; i < 10; ++i) vs_carousel_slide(w);   // back: the old centre is card 2
    w.selection = 4;
    vs_carousel_slide(w);
    EXPECT_FLOAT_EQ(vs_carousel_card_alpha(w, 2), 1.2f - w.alpha);
    EXPECT_FLOAT_EQ(vs_carousel_card_alpha(w, 0), 0.2f);
}

TEST(VersusCarousel, AJumpScrollStepsOneEntryEachTimeTheCarouselRests) {
    struct Case {
        s32 from, target, direction, shown;
        std::vector<s32> path;
    };
    const Case cases[] = {
        { 10, 13, 1, 30, { 11, 12, 13 } },
        { 1, 3, -1, 5, { 0, 4, 3 } },      // back over the wrap
        { 28, 1, 1, 30, { 29, 0, 1 } },    // on over the wrap
    };
    for (const Case& c : cases) {
        versus_work w = at(c.from, c.shown);
        w.scroll_active = 1;
        w.scroll_target = c.target;
        w.scroll_direction = c.direction;
        std::vector<s32> path;
        std::vector<u32> moves;
        // The selection screen's order each frame: the slide, and only at rest a scroll step.
        for (u32 frame = 1; frame < 400 && w.scroll_active; ++frame)
            if (vs_carousel_slide(w) && vs_scroll_step(w)) {
                moves.push_back(frame);
                path.push_back(w.selection);
            }
        EXPECT_EQ(path, c.path) << c.from << "->" << c.target;
        ASSERT_EQ(moves.size(), c.path.size());
        // The first step at once; each later one once the slide it started has run its ten frames.
        for (size_t i = 1; i < moves.size(); ++i) EXPECT_EQ(moves[i] - moves[i - 1], 10u) << c.from << " step " << i;
        EXPECT_EQ(w.scroll_active, 0) << "the scroll ends at its target";
    }
}

} // namespace
