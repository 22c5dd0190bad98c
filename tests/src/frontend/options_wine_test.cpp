// The options screen's main page drawn by its own menu task on a real Direct3D 8 device, from
// the pictures the data-pack writer put beside this program, read back from the back buffer:
// the backdrop round the window, the title, the labels (the cursor's in red) and EXIT. With
// WQ_SHOT_DIR set, the frame is saved there as a BMP file.
#include <gtest/gtest.h>

#include <windows.h>

#include "../../../tools/content/options_picture_art.h"
#include "../../draw/wine_frame.h"
#include "src/framework/pack_pictures_on_device.h"
#include "keyboard_input.h"
#include "options_pictures.h"
#include "options_screen.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "render_queue.h"
#include "resource_queue.h"

namespace {

using namespace wine_frame;
using namespace pack_pictures;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class OptionsOnDevice : public OnDevice {};

bool red(const Rgb& c) { return c.r > 180 && c.g < 80 && c.b < 80; }

TEST_F(OptionsOnDevice, MainPageShowsBackdropTitleLabelsAndExit) {
    for (u32 group : { u32(picture_group_system), u32(picture_options_shared_group_number),
                       u32(picture_options_group_number) })
        res_request_picture_group(group);
    res_wait_all();
    ASSERT_EQ(picture_group_state(picture_options_shared_group_number), picture_group_loaded);
    ASSERT_EQ(picture_group_state(picture_options_group_number), picture_group_loaded);

    g_pad_pressed = 0;
    g_options_work[options_cursor] = 0;
    g_options_page_fn = options_page_main;
    g_options_page = options_menu_main;
    beginFrame(0, 0, 0);
    render_frame_reset();
    options_menu_update(nullptr);
    render_flush_queue();
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    saveShot(f, "options_main");

    // The backdrop round the window (off its hatching, which filtering blends).
    for (const auto& [x, y] : { std::pair<u32, u32>{ 5, 240 }, { 630, 100 }, { 320, 470 } })
        expectColour(f, x, y, rgb_of(wqcontent::optionsBackdropTexel(int(x), int(y))), 16);
    // The window behind the menu, where no text lies.
    expectColour(f, 320, 300, rgb_of(wqcontent::kPicturePanel));

    // The title's gold letters; Game Setting (row 3) red under the cursor, Screen Setting
    // (row 4) and Rankings (row 7) white; EXIT white at the foot. A row's letters lie 9 to 26
    // pixels below its top, the tails of g and y a few more.
    EXPECT_GT(count_in(f, 64, 16, 576, 80, gold), 200u) << "title";
    EXPECT_GT(count_in(f, 32, 84, 224, 112, red), 150u) << "Game Setting";
    EXPECT_EQ(count_in(f, 32, 84, 224, 112, white), 0u) << "Game Setting";
    EXPECT_GT(count_in(f, 32, 112, 256, 140, white), 150u) << "Screen Setting";
    EXPECT_EQ(count_in(f, 32, 118, 256, 140, red), 0u) << "Screen Setting";
    EXPECT_GT(count_in(f, 32, 196, 160, 224, white), 100u) << "Rankings";
    EXPECT_GT(count_in(f, 256, 430, 384, 460, white), 80u) << "EXIT";
    EXPECT_EQ(count_in(f, 32, 146, 608, 196, white), 0u) << "nothing between Screen Setting and Rankings";
}

}  // namespace
