// The timed games' HUD digits on a real Direct3D 8 device, from the data pack beside this
// program: each digit 0..9 drawn as the clock and the counts draw it, its seven segments read
// back from the frame and compared with the digit asked for. The groups a course's result
// page holds are loaded beside them, so that a draw library with room for fewer textures than
// the game's shows here as digits missing.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "../framework/pack_pictures_on_device.h"
#include "course_pictures.h"
#include "minigame_pictures.h"
#include "picture_content.h"
#include "rank_pictures.h"
#include "rank_screen_pictures.h"
#include "picture_groups.h"
#include "resource_queue.h"
#include "sprites.h"

namespace {

using namespace wine_frame;
using namespace pack_pictures;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

// Segments a..g of each digit (bit 0 = a: top, b top right, c bottom right, d bottom, e bottom
// left, f top left, g middle).
constexpr u8 kSegments[10] = { 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F };

bool lit(const Rgb& c) { return c.r > 180 && c.g > 160 && c.b < 150; }

// The segments lit in the 24 x 32 cell whose top left corner is (x, y): a few pixels at the
// middle of each segment.
u8 segments_at(const Frame& f, u32 x, u32 y) {
    const u32 centres[7][2] = { { 12, 2 }, { 21, 9 }, { 21, 23 }, { 12, 29 }, { 2, 23 }, { 2, 9 }, { 12, 16 } };
    u8 seen = 0;
    for (u32 s = 0; s < 7; ++s)
        if (count_in(f, x + centres[s][0] - 1, y + centres[s][1] - 1, x + centres[s][0] + 2, y + centres[s][1] + 2, lit) >= 4)
            seen |= u8(1u << s);
    return seen;
}

// The ranking's, the rank screens', the system's, the courses' and then the mini games'.
constexpr u32 kPageGroups[] = { picture_rank_group_number, picture_rank_screen_group_number, picture_group_system,
                                course_picture_group, minigame_picture_group };

class HudDigitsOnDevice : public OnDevice {};

TEST_F(HudDigitsOnDevice, EachDigitShowsItsOwnSegments) {
    for (const u32 g : kPageGroups) res_request_picture_group(g);
    res_wait_all();
    ASSERT_EQ(picture_group_state(minigame_picture_group), picture_group_loaded);
    beginFrame(0, 0, 0);
    render_frame_reset();
    // Two rows of five, as the HUD draws a number: one picture a digit, 24 pixels apart.
    sprite_draw_number(1234, 5, 48, minigame_picture_time_digit0, 40.0f, 100.0f, 0.2f, 1.0f, 1.0f, 1.0f, 0);
    sprite_draw_number(56789, 5, 48, minigame_picture_time_digit0, 40.0f, 200.0f, 0.2f, 1.0f, 1.0f, 1.0f, 0);
    const Frame f = finishFrame("hud_digits");
    for (u32 d = 0; d < 10; ++d) {
        const u32 x = 40 + 48 * (d % 5), y = d < 5 ? 100 : 200;
        EXPECT_EQ(int(segments_at(f, x, y)), int(kSegments[d])) << "digit " << d;
    }
    for (const u32 g : kPageGroups) res_unload_picture_group_now(g);
}

} // namespace
