// The pause on a real Direct3D 8 device, with the pause's picture group from the "TEX.HAB" the
// data-pack writer put beside this program: a scene frame drawn and kept, then paused frames
// that draw nothing of the scene themselves, read back from the back buffer: the scene again,
// dimmed to half, under the pausing player's panel with its caption and the keys that resume.
// With WQ_SHOT_DIR set, the frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <windows.h>

#include "../../../tools/content/picture_canvas.h"
#include "../../draw/wine_frame.h"
#include "src/framework/pack_pictures_on_device.h"
#include "pause_screen.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "render_queue.h"
#include "render_replay.h"
#include "resource_queue.h"
#include "sprites.h"

namespace {

using namespace wine_frame;
using namespace pack_pictures;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);


Rgb halved(Rgb c) { return { c.r / 2, c.g / 2, c.b / 2 }; }

class PausePictures : public OnDevice {};

TEST_F(PausePictures, APausedFrameShowsTheKeptSceneDimmedUnderThePanel) {
    res_request_picture_group(picture_group_hud);
    res_wait_all();
    pause_screen_open();
    ASSERT_EQ(picture_group_state(picture_group_pause), picture_group_loaded);
    ASSERT_EQ(picture_group_state(picture_group_hud), picture_group_loaded);

    // The scene: the HUD's green gauge picture over the left half, its red one over the right.
    const Rgb green = rgb_of(wqcontent::argb1555(64, 224, 64)), red = rgb_of(wqcontent::argb1555(224, 64, 32));
    beginFrame(0, 0, 0);
    render_frame_reset();
    render_replay_record_begin();
    sprite_draw(picture_hud_gauge_fill, 0.0f, 0.0f, 1.0f, 20.0f, 30.0f, 0, 5);
    sprite_draw(picture_hud_gauge_fill + 1, 320.0f, 0.0f, 1.0f, 20.0f, 30.0f, 0, 5);
    render_flush_queue();
    render_replay_record_end();
    const Frame scene = finishFrame("pause_0_scene");
    ASSERT_EQ(render_replay_kept(), 1u);
    expectColour(scene, 40, 40, green);
    expectColour(scene, 600, 440, red);

    const Rgb face = rgb_of(wqcontent::kPicturePanel);
    for (s16 player = 0; player < 2; ++player) {
        // A paused frame: cleared to black, then only what the pause draws.
        beginFrame(0, 0, 0);
        render_frame_reset();
        pause_screen_draw(player);
        const Frame paused = finishFrame(player == 0 ? "pause_1_player0" : "pause_2_player1");
        // The 256 x 128 panel centred at (160, 240) or (480, 240).
        const u32 left = player == 0 ? 32 : 352;
        expectColour(paused, 40, 40, halved(green), 12);
        expectColour(paused, 600, 40, halved(red), 12);
        expectColour(paused, player == 0 ? 600 : 40, 400, halved(player == 0 ? red : green), 12);
        expectColour(paused, left + 10, 240, face);
        EXPECT_GT(count_in(paused, left + 8, 184, left + 248, 206, white), 150u) << "who paused, in letters";
        EXPECT_GT(count_in(paused, left + 60, 210, left + 196, 235, gold), 100u) << "the caption";
        EXPECT_GT(count_in(paused, left + 40, 242, left + 216, 265, white), 100u) << "the keys";
        EXPECT_GT(count_in(paused, left + 60, 272, left + 196, 297, white), 100u) << "the words under them";
        // Nothing of the panel outside it: the scene, dimmed, right beside it.
        expectColour(paused, left - 8, 240, halved(player == 0 ? green : red), 12);
    }
    pause_screen_close();
    EXPECT_EQ(picture_group_state(picture_group_pause), picture_group_unloaded);
}

}  // namespace
