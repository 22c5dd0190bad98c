// The menu background, a panel and a window frame on a real Direct3D 8 device, from the system
// picture group of the "TEX.HAB" the data-pack writer put beside this program, read back from
// the back buffer: every piece of the panel shows, and the frame's clear inside lets the
// background through. With WQ_SHOT_DIR set, the frame is saved there as a BMP file.
#include <gtest/gtest.h>

#include <windows.h>

#include "../../../tools/content/menu_picture_art.h"
#include "../../draw/wine_frame.h"
#include "src/framework/pack_pictures_on_device.h"
#include "menu_panels.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "render_queue.h"
#include "resource_queue.h"

namespace {

using namespace wine_frame;
using namespace pack_pictures;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class MenuPanelsOnDevice : public OnDevice {};

Rgb background(u32 x, u32 y) { return rgb_of(wqcontent::menuBackgroundTexel(int(x), int(y))); }

TEST_F(MenuPanelsOnDevice, BackgroundPanelAndFrameShowEveryPiece) {
    res_request_picture_group(picture_group_system);
    res_wait_all();
    ASSERT_EQ(picture_group_state(picture_group_system), picture_group_loaded);
    beginFrame(0, 0, 0);
    render_frame_reset();
    menu_draw_tiled_background();
    menu_draw_panel(4, 1.0f);                      // the band picture over 96, 96 .. 544, 384
    menu_draw_frame({ 40.0f, 400.0f, 160.0f, 440.0f });   // outer edge 40, 400 .. 168, 448
    render_flush_queue();
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    saveShot(f, "menu_panels");

    // The background, tile by tile, where nothing lies over it. The points keep away from the
    // lattice lines, which filtering blends with their neighbours.
    for (const auto& [x, y] : { std::pair<u32, u32>{ 10, 5 }, { 316, 20 }, { 600, 100 }, { 36, 300 }, { 624, 468 } })
        expectColour(f, x, y, background(x, y));

    // The panel: its middle, and the gold of each edge and corner piece, drawn in front. Texels
    // are sampled on their corners, so each point lies inside the two-pixel gold line.
    const Rgb red = rgb_of(wqcontent::kPictureLogo), gold = rgb_of(wqcontent::kPictureLogoInk);
    expectColour(f, 320, 240, red);
    expectColour(f, 320, 97, gold);    // top edge
    expectColour(f, 543, 240, gold);   // right edge
    expectColour(f, 320, 383, gold);   // bottom edge
    expectColour(f, 97, 240, gold);    // left edge
    expectColour(f, 97, 100, gold);    // top-left corner
    expectColour(f, 543, 100, gold);   // top-right corner
    expectColour(f, 543, 380, gold);   // bottom-right corner
    expectColour(f, 97, 380, gold);    // bottom-left corner

    // The frame: its lines on each side, and the background inside it.
    const Rgb line = rgb_of(wqcontent::kMenuFrameLine);
    expectColour(f, 100, 400, line);
    expectColour(f, 167, 420, line);
    expectColour(f, 100, 447, line);
    expectColour(f, 40, 420, line);
    expectColour(f, 110, 420, background(110, 420));
    expectColour(f, 100, 405, background(100, 405));   // a piece's clear texels let the background through
}

}  // namespace
