// The extra-life animation on a real Direct3D 8 device: the word panels' model group from the
// pack the data-pack writer makes, loaded through the resource jobs as the word layer loads
// it, and player 0's animation task drawing its frames as the HUD starts it; the frames are
// read back from the back buffer. With WQ_SHOT_DIR set, frames 10, 25 and 40 are saved there
// as BMP files.
#include <gtest/gtest.h>

#include <string>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "src/framework/game_device_fixture.h"
#include "extra_life_model_content.h"
#include "frame_present.h"
#include "hud_display.h"
#include "model_bank.h"
#include "panel_model_content.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "task_tree.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class ExtraLifeOnDevice : public GameOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB" }; }
};

// Pixels of a rectangle whose colour leans to `channel` (0 red, 2 blue) over the other two.
u32 leaning(const Frame& f, int channel, u32 x0, u32 y0, u32 x1, u32 y1) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) {
            const Rgb c = f.at(x, y);
            const int v[3] = { c.r, c.g, c.b };
            n += v[channel] > 60 && v[channel] > 2 * v[(channel + 1) % 3] && v[channel] > 2 * v[(channel + 2) % 3];
        }
    return n;
}

// Pale pixels (all three channels bright): the letters.
u32 pale(const Frame& f, u32 x0, u32 y0, u32 x1, u32 y1) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) {
            const Rgb c = f.at(x, y);
            n += c.r > 90 && c.g > 90 && c.b > 60 && c.b <= c.r;
        }
    return n;
}

TEST_F(ExtraLifeOnDevice, PlayerZerosAnimationShowsAboveItsCounterInTheTopLeftCorner) {
    res_request_model_group(panel_model_group);
    res_wait_all();
    for (u32 f = 0; f <= u32(extra_life_last_frame); ++f) ASSERT_EQ(model_slot_loaded(hud_model_extra_life[0] + f), 1u) << f;
    task_free_all();
    task_start_tree(nullptr);
    hud_extra_life_anim_start(0);
    Frame f;
    u32 lit[extra_life_frame_count] = {};
    for (u32 frame = 0; frame < extra_life_frame_count; ++frame) {
        beginFrame(0, 0, 0);
        render_frame_reset();
        task_run_tree(task_get_root());
        render_flush_queue();
        ASSERT_EQ(wqEndScene(), 0);
        const Frame shown = capture();
        lit[frame] = litPixels(shown, 0, 0, kWidth, kHeight);
        if (frame == 10 || frame == 25 || frame == 40) saveShot(shown, ("extra_life_" + std::to_string(frame)).c_str());
        if (frame == 20) f = shown;
    }
    task_free_all();
    task_release_all();

    // Frame 20: the badge about (85, 40), some 70 x 40 pixels, player 0's red round the pale
    // letters, and nothing anywhere else. The animation draws with the scene's lights on, so
    // its colours come out at the fixture's ambient of a half.
    EXPECT_GT(litPixels(f, 30, 5, 140, 80), 1800u);
    EXPECT_EQ(litPixels(f, 0, 0, kWidth, kHeight), litPixels(f, 30, 5, 140, 80)) << "all of it in the corner";
    EXPECT_GT(leaning(f, 0, 30, 5, 140, 80), 1000u) << "the badge in player 0's red";
    EXPECT_GT(pale(f, 50, 20, 120, 60), 250u) << "the letters";
    // Grows out of a glint and thins back to one.
    EXPECT_GT(lit[0], 20u);
    EXPECT_LT(lit[0] * 4, lit[6]);
    EXPECT_GT(lit[6], lit[3]);
    EXPECT_GT(lit[15], lit[46]);
    EXPECT_EQ(lit[50], lit[0]);
}

} // namespace
