// The result panels' chart on a real Direct3D 8 device: the chart models from the pack's
// writer, loaded through the resource jobs, shaped by a player's grades and drawn at each
// panel side; read back from the back buffer. With WQ_SHOT_DIR set, the frames are saved as
// BMP files.
#include <gtest/gtest.h>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "src/framework/game_device_fixture.h"
#include "model_bank.h"
#include "rank_chart.h"
#include "rank_chart_content.h"
#include "render_queue.h"
#include "resource_queue.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class RankChartOnDevice : public GameOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB" }; }

    Frame draw(const player_evaluation& row, u32 side, const char* shot) {
        beginFrame(0, 0, 0);
        render_frame_reset();
        rank_player_chart_draw(&row, side, 1.0f);
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        const Frame f = capture();
        saveShot(f, shot);
        return f;
    }
};

TEST_F(RankChartOnDevice, TheChartShowsAtItsSideAndShrinksWithWorseGrades) {
    res_request_model_group(rank_chart_group);
    res_wait_all();
    ASSERT_EQ(model_slot_loaded(rank_chart_model0), 1u);
    ASSERT_EQ(model_slot_loaded(rank_chart_model0 + 1), 1u);

    player_evaluation best{};
    const Frame left = draw(best, 0, "rank_chart_best_left");
    const u32 half = kWidth / 2;
    const u32 lit_left = litPixels(left, 0, 0, half, kHeight);
    EXPECT_GT(lit_left, 500u);
    EXPECT_EQ(litPixels(left, half, 0, kWidth, kHeight), 0u) << "side 0 stands left";

    player_evaluation worse = best;
    worse.player = 1;
    for (u8& g : worse.categories) g = 3;
    const Frame right = draw(worse, 1, "rank_chart_worse_right");
    const u32 lit_right = litPixels(right, half, 0, kWidth, kHeight);
    EXPECT_GT(lit_right, 0u);
    EXPECT_EQ(litPixels(right, 0, 0, half, kHeight), 0u) << "side 1 stands right";
    // Grades of 3 scale every outline point to 2/5: the area to about 4/25.
    EXPECT_LT(lit_right * 4, lit_left);
}

} // namespace
