// The data pack's own pictures on a real Direct3D 8 device: the picture groups the data-pack
// writer put into "TEX.HAB" beside this program (drawn with the font's glyphs), loaded through the resource jobs and the archive loader, drawn
// as sprites (the title logo, a credit panel, digits drawn as a number, the message frame) and
// read back from the back buffer. With WQ_SHOT_DIR set, the frame is saved there as a BMP file.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../tools/content/picture_pack.h"
#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "pack_pictures_on_device.h"
#include "archive_loader.h"
#include "frame_present.h"
#include "matrix_transforms.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sprites.h"
#include "texture_table.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

using namespace pack_pictures;

using PackPictures = OnDevice;

TEST_F(PackPictures, LogoPanelDigitsAndFrameShowTheirShapes) {
    for (u32 group : { picture_group_title, picture_group_system }) {
        res_request_picture_group(group);
        res_wait_all();
        ASSERT_EQ(picture_group_state(group), picture_group_loaded) << group;
    }
    beginFrame(0, 0, 0);
    render_frame_reset();
    for (u32 k = 0; k < 5; ++k) sprite_draw(picture_title_strip0 + k, 128.0f * k, 0, 1.0f, 1, 1, 0, 0);
    sprite_draw(picture_credit_panel, 200, 200, 1.0f, 1, 1, 0, 0);
    sprite_draw_number(12345, 5, 18, picture_credit_digit0, 100, 300, 1.0f, 1, 1, 1.0f, 0);
    sprite_params frame{};
    frame.picture = s32(picture_message_frame);
    frame.x = 400, frame.y = 300, frame.depth = 1.0f, frame.scale_x = frame.scale_y = 2.0f;
    frame.alpha = 1.0f, frame.blend = -1;
    sprite_draw_params(frame);
    render_flush_queue();
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    saveShot(f, "pictures");

    // The logo: its band, its border, and the first letter's ink.
    expectColour(f, 20, 60, rgb_of(wqcontent::kPictureLogo));
    expectColour(f, 320, 17, rgb_of(wqcontent::kPictureBorder));
    expectColour(f, 20, 8, { 0, 0, 0 });   // above the band the logo is clear
    const wqcontent::PictureCanvas logo = wqcontent::titleLogo();
    u32 ink_x = 0, ink_y = 0;   // the middle of a dot of the first letter
    for (u32 y = 20; y < 110 && !ink_x; ++y)
        for (u32 x = 100; x < 300 && !ink_x; ++x)
            if (logo.at(int(x), int(y)) == wqcontent::kPictureLogoInk && logo.at(int(x) + 4, int(y) + 4) == wqcontent::kPictureLogoInk)
                ink_x = x + 2, ink_y = y + 2;
    ASSERT_NE(ink_x, 0u);
    expectColour(f, ink_x, ink_y, rgb_of(wqcontent::kPictureLogoInk));
    // Its Japanese caption, drawn from the font's glyphs: white strokes on the band where the
    // logo without the font has only the band.
    const int caption_left = (640 - wqcontent::PictureCanvas::glyphTextWidth(wqcontent::kTitleCaption)) / 2;
    u32 caption_ink = 0, band = 0;
    for (int y = wqcontent::kTitleCaptionTop; y < wqcontent::kTitleCaptionTop + 24; ++y)
        for (int x = caption_left; x < 640 - caption_left; ++x) {
            const Rgb c = f.at(u32(x), u32(y));
            caption_ink += std::min({ c.r, c.g, c.b }) > 200;
            band += logo.at(x, y) == wqcontent::kPictureLogo;
        }
    EXPECT_EQ(band, u32(wqcontent::PictureCanvas::glyphTextWidth(wqcontent::kTitleCaption)) * 24u);
    EXPECT_GT(caption_ink, 150u) << "the caption's strokes (the band alone has none)";

    // The credit panel: fill, border, and nothing beside it.
    expectColour(f, 264, 224, rgb_of(wqcontent::kPicturePanel));
    expectColour(f, 201, 224, rgb_of(wqcontent::kPictureBorder));
    expectColour(f, 198, 230, { 0, 0, 0 });

    // 12345 as five digits 18 pixels apart: 1 lights only its right side, 2 its middle bar,
    // and the gap inside 5's lower left is clear.
    const Rgb lit = rgb_of(wqcontent::kPictureDigit);
    expectColour(f, 100 + 13, 309, lit);
    expectColour(f, 100 + 2, 309, { 0, 0, 0 });
    expectColour(f, 118 + 8, 316, lit);
    expectColour(f, 154 + 8, 302, { 0, 0, 0 });   // 4 has no top bar
    expectColour(f, 172 + 2, 322, { 0, 0, 0 });
    expectColour(f, 172 + 13, 322, lit);

    // The message frame at scale 2: its border and fill.
    expectColour(f, 400 + 3, 300 + 32, rgb_of(wqcontent::kPictureBorder));
    expectColour(f, 400 + 32, 300 + 32, rgb_of(wqcontent::kPicturePanel));
}

}  // namespace
