// The ground blast's steps shared by the second boss and the scene humans: the shrink, the
// pause, the blast model coming up once at full size, and its frames one every third frame.
#include <gtest/gtest.h>

#include <vector>

#include "blast_steps.h"

namespace {

struct frame_seen {
    blast_step_result result;
    u32 model;
    f32 scale;
};

std::vector<frame_seen> run_blast(f32 start_scale) {
    actor a{};
    a.draw_scale = start_scale;
    u32 model = blast_first_model;
    std::vector<frame_seen> seen;
    for (int frame = 0; frame < 1000; ++frame) {
        const blast_step_result r = blast_step(a, &model);
        seen.push_back({ r, model, a.draw_scale });
        if (r == blast_over) break;
    }
    return seen;
}

TEST(BlastSteps, ShrinksPausesComesUpOnceAndRunsItsFramesEveryThird) {
    const std::vector<frame_seen> seen = run_blast(1.0f);
    // 34 frames take the scale from 1 to nothing, then 15 frames of pause end with the blast up.
    ASSERT_GE(seen.size(), 49u);
    for (size_t i = 0; i < 48; ++i) {
        EXPECT_EQ(seen[i].result, blast_going) << i;
        EXPECT_EQ(seen[i].model, blast_first_model) << i;
        EXPECT_GE(seen[i].scale, 0.0f) << i;
    }
    EXPECT_GT(seen[32].scale, 0.0f);
    EXPECT_EQ(seen[33].scale, 0.0f);
    EXPECT_EQ(seen[48].result, blast_up);
    EXPECT_EQ(seen[48].model, blast_second_model);
    EXPECT_EQ(seen[48].scale, 1.0f);
    // Then a frame of the blast every third frame, 2086 to 2124, and over at the step past it.
    const size_t frames = blast_last_model - blast_second_model + 1;
    ASSERT_EQ(seen.size(), 49 + 3 * frames);
    for (size_t i = 49; i < seen.size() - 1; ++i) {
        EXPECT_EQ(seen[i].result, blast_going) << i;
        EXPECT_EQ(seen[i].model, blast_second_model + u32((i - 49 + 1) / 3)) << i;
    }
    EXPECT_EQ(seen.back().result, blast_over);
}

TEST(BlastSteps, AnEffectAlreadyShrunkPausesAtOnce) {
    const std::vector<frame_seen> seen = run_blast(0.0f);
    ASSERT_GE(seen.size(), 16u);
    EXPECT_EQ(seen[14].result, blast_going);
    EXPECT_EQ(seen[15].result, blast_up);
}

} // namespace
