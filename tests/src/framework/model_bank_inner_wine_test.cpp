// The model bank on a real Direct3D 8 device: the project's model group, written by the content
// writers into "POL.HAB" and "TEX.HAB", loads through the resource queue one step a frame, and
// its last model shows no pixel until the group's last step, then shows. With WQ_SHOT_DIR set,
// the frames before and after are saved there as BMP files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "archive_loader.h"
#include "frame_present.h"
#include "game_device_fixture.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_content.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "texture_table.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class ModelBankOnDevice : public GameOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "TEX.HAB" }; }
    // The box prop on the left and the figure on the right, 5 units in front of the viewer
    // (128 pixels a unit).
    static Frame draw_scene() {
        beginFrame(0, 0, 0);
        render_frame_reset();
        matrix_identity();
        matrix_translate(-1.2f, -0.5f, -5.0f);
        model_draw(model_id_box_prop);
        matrix_identity();
        matrix_translate(1.2f, -0.9f, -5.0f);
        model_draw(model_id_figure);
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        return capture();
    }
};

constexpr u32 kFigure[4] = {400, 100, 560, 380};   // x0, y0, x1, y1 around the figure
constexpr u32 kBox[4] = {80, 160, 250, 320};

TEST_F(ModelBankOnDevice, TheGroupShowsNothingUntilItsLastStepThenShows) {
    res_request_model_group(model_content_group);
    Frame before;
    u32 steps = 0;
    while (model_group_state(model_content_group) != 4) {
        ASSERT_LT(++steps, 5000u);
        before = draw_scene();
        ASSERT_EQ(litPixels(before, kFigure[0], kFigure[1], kFigure[2], kFigure[3]), 0u) << "step " << steps;
        res_queue_step();
    }
    saveShot(before, "model_bank_before_last_step");
    const Frame after = draw_scene();
    saveShot(after, "model_bank_after_last_step");
    EXPECT_GT(litPixels(after, kFigure[0], kFigure[1], kFigure[2], kFigure[3]), 3000u);
    EXPECT_GT(litPixels(after, kBox[0], kBox[1], kBox[2], kBox[3]), 10000u);
    EXPECT_EQ(litPixels(after, 0, 0, 60, 60), 0u) << "the corner stays background";
    // The crate's face shows its texture (brown: more red than blue).
    const Rgb crate = after.at(166, 240);
    EXPECT_GT(crate.r, crate.b) << crate.r << "," << crate.g << "," << crate.b;
}

}  // namespace
