// The awarded-code board on a real Direct3D 8 device, drawn from the data pack's pictures by
// the board's own code once it has faded in: the code's letters in gold on their well, and
// under them the key hint that says what the board waits for (Enter's key cap and its word),
// clear of the code and of the line below. With WQ_SHOT_DIR set, the board is saved there as a
// BMP file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "../../framework/pack_pictures_on_device.h"
#include "keyboard_input.h"
#include "password_board.h"
#include "password_pictures.h"
#include "picture_groups.h"
#include "../../../../tools/content/name_entry_picture_art.h"

namespace {

using namespace wine_frame;
using namespace pack_pictures;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class PasswordBoard : public OnDevice {};

TEST_F(PasswordBoard, TheBoardShowsTheCodeAndTheKeyItWaitsFor) {
    password_award(22);   // the code stage 4's clear awards
    password_sprites_load();
    res_wait_all();
    ASSERT_EQ(picture_group_state(picture_password_board_group_number), picture_group_loaded);
    g_pad_pressed = 0;
    Frame board;
    for (u32 f = 0; f < 40; ++f) {   // past the 30-frame fade-in: the board at full
        beginFrame(0.1f, 0.1f, 0.1f);
        render_frame_reset();
        ASSERT_EQ(password_draw_awarded(0), 0u) << "the board holds while nobody confirms";
        board = finishFrame("password_board");   // the last frame stays as the shot
    }
    const Rgb cap = rgb_of(wqcontent::kNameEntryKeyCap);
    auto cap_ink = [&](const Rgb& c) {
        return std::abs(c.r - cap.r) < 12 && std::abs(c.g - cap.g) < 12 && std::abs(c.b - cap.b) < 12;
    };
    const u32 letters_foot = u32(password_board_y) + password_letter_side / 2 + 12;
    const u32 line_top = u32(password_line_y) - 16;
    EXPECT_GT(count_in(board, 200, u32(password_board_y) - 16, 440, u32(password_board_y) + 16, gold), 150u)
        << "the code's letters";
    EXPECT_GT(count_in(board, 200, letters_foot, 320, line_top, cap_ink), 200u) << "Enter's key cap under the code";
    EXPECT_GT(count_in(board, 200, letters_foot, 440, line_top, white), 80u) << "the key's name and word";
    password_sprites_release();
    res_wait_all();
}

}  // namespace
