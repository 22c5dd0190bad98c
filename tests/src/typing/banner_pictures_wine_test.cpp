// The banners on a real Direct3D 8 device: the story stage picture group of the banners, from
// the "TEX.HAB" the data-pack writer put beside this program (drawn with the font's glyphs),
// loaded through the resource jobs, then a stage banner frame in each cast and an item banner
// with both players' labels drawn by the game's own banner code and read back from the back
// buffer; and an item banner's turning model from the pack's model group, drawn beside where
// its picture goes. With WQ_SHOT_DIR set, the frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "../../../tools/content/banner_picture_art.h"
#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "src/framework/pack_pictures_on_device.h"
#include "archive_loader.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "model_bank.h"
#include "src/framework/game_device_fixture.h"
#include "matrix_transforms.h"
#include "picture_groups.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sprites.h"
#include "stage_banner.h"
#include "stage_services.h"
#include "task_tree.h"
#include "texture_table.h"
#include "typing_grade.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

using namespace pack_pictures;

// White pixels in a rectangle: a title's strokes (the band and panels hold none).
u32 white_in(const Frame& f, u32 x0, u32 y0, u32 x1, u32 y1) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) {
            const Rgb c = f.at(x, y);
            n += c.r > 200 && c.g > 200 && c.b > 200;
        }
    return n;
}

class BannerPictures : public OnDevice {
protected:
    void SetUp() override {
        OnDevice::SetUp();
        task_free_all();
        task_start_tree(nullptr);
    }
    void TearDown() override {
        task_free_all();
        task_release_all();
        g_game_mode = 0;
    }
    // One frame of the stage banner of `picture` in game mode `mode`, shown in its first frame
    // of pictures; and with `item_kind` an item banner of that kind with both labels.
    static Frame draw(u32 picture, u32 mode, s8 item_kind, const char* shot) {
        beginFrame(0, 0, 0);
        render_frame_reset();
        g_game_mode = mode;
        hud_stage_banner_frame(banner_dim_frames, picture, nullptr);
        if (item_kind >= 0) {
            g_scene = scene_stage_play;
            g_focal_scale = 0;   // the turning model is the model bank's, not drawn here
            hud_banner_reset();
            actor item{};
            item.flags = actor_hit_player0 | actor_hit_player1;
            item.banner_kind = item_kind;
            hud_banner_queue(&item);
            task_run_tree(task_get_root());
        }
        return finishFrame(shot);
    }
};

TEST_F(BannerPictures, StageBannersInBothCastsAndAnItemBannerWithItsLabelsShow) {
    res_request_picture_group(picture_banner_group_number);
    res_wait_all();
    ASSERT_EQ(picture_group_state(picture_banner_group_number), picture_group_loaded);

    // Stage 1's banner, centred on y 360: its band of two parts spans x 192..448 (the title's
    // red, with its glyphs at the left), its end marks sit at 128 and 512; the item banner of
    // kind 2 has its picture at (320, 400) and the labels at 176 and 464.
    const Frame first = draw(3441, 0, 2, "banner_stage_item");
    expectColour(first, 300, 352, rgb_of(wqcontent::kPictureLogo));
    expectColour(first, 128, 360, rgb_of(wqcontent::kPictureLogoInk));
    expectColour(first, 512, 360, rgb_of(wqcontent::kPictureLogoInk));
    expectColour(first, 180, 352, { 0, 0, 0 });   // between the mark and the band
    EXPECT_GT(white_in(first, 200, 348, 272, 372), 100u) << "the title's strokes";
    expectColour(first, 324, 416, rgb_of(wqcontent::kPicturePanel));
    u32 gold = 0;   // the item's name
    for (u32 y = 400; y < 432; ++y)
        for (u32 x = 320; x < 384; ++x) {
            const Rgb c = first.at(x, y);
            gold += c.r > 200 && c.g > 160 && c.b < 120;
        }
    EXPECT_GT(gold, 60u) << "the item's name in gold on its panel";
    expectColour(first, 179, 428, rgb_of(wqcontent::kPicturePanel));
    expectColour(first, 186, 410, rgb_of(wqcontent::kPictureInk));
    expectColour(first, 467, 428, rgb_of(wqcontent::kPicturePanel));

    // The second cast draws its own pictures in their blue band.
    const Frame second = draw(3441, 7, -1, "banner_stage_second_cast");
    expectColour(second, 300, 352, rgb_of(wqcontent::kBannerSecondCastBand));
    EXPECT_GT(white_in(second, 200, 348, 272, 372), 100u) << "the title's strokes";
    expectColour(second, 324, 416, { 0, 0, 0 });
}

class BannerModelOnDevice : public GameOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB" }; }
};

TEST_F(BannerModelOnDevice, AnItemBannersModelTurnsLeftOfItsPicture) {
    // The game's view (the fixture's projection): 640 pixels a unit at depth 1.
    const f32 focal = g_focal_scale;
    g_focal_scale = 640.0f;
    constexpr u32 kind2_model = 7133;   // kind 2's row: x offset 72, y offset 175, scale 0.75
    res_request_model(kind2_model);
    res_wait_all();
    ASSERT_EQ(model_slot_loaded(kind2_model), 1u);
    task_free_all();
    task_start_tree(nullptr);
    g_scene = scene_stage_play;
    hud_banner_reset();
    actor item{};
    item.banner_kind = 2;
    hud_banner_queue(&item);
    for (u32 frame = 0; frame < 61; ++frame) {   // frame 60 faces the viewer
        beginFrame(0, 0, 0);
        render_frame_reset();
        task_run_tree(task_get_root());
        render_flush_queue();
        ASSERT_EQ(wqEndScene(), 0);
    }
    const Frame f = capture();
    saveShot(f, "banner_item_model");
    task_free_all();
    task_release_all();
    g_focal_scale = focal;

    // Centred on (320 - 72, 240 + 175), about 2 x 2.5 x 0.03 x 0.75 x 640 = 72 pixels across,
    // in its own colour (kind 2's is a green one) and nowhere near the picture's place.
    const u32 lit = litPixels(f, 200, 370, 300, 460);
    EXPECT_GT(lit, 2500u);
    EXPECT_LT(lit, 100u * 90u);
    EXPECT_EQ(litPixels(f, 320, 380, 640, 480), 0u);
    EXPECT_EQ(litPixels(f, 0, 0, 640, 360), 0u);
    const Rgb centre = f.at(248, 415);
    EXPECT_GT(centre.g, centre.r) << centre.r << "," << centre.g << "," << centre.b;
}

}  // namespace
