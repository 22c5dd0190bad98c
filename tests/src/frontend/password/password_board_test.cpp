// The awarded-password board frame by frame: it fades in over 30 frames, holds at full alpha
// for as long as nobody confirms, then fades out and reports done 29 frames after the
// confirm; what it draws (the frame, the heading, the code's letters, the line for the code)
// and where.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework_services.h"
#include "keyboard_input.h"
#include "password_board.h"
#include "password_codes.h"
#include "password_pictures.h"
#include "src/task_heap_environment.h"
#include "user_data.h"
#include "../../../../tools/content/font_content.h"
#include "../../../../tools/content/picture_pack.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// sprite_draw_params as reported: picture, x, y, depth, scale x, scale y, colour, alpha, blend, flags.
struct Draw {
    u32 picture;
    f64 x, y, depth, alpha, flags;
};
std::vector<Draw> g_draws;
void record(const char* name, const f64* a, u32 count) {
    if (std::string(name) == "sprite_draw_params" && count == 10)
        g_draws.push_back({ u32(a[0]), a[1], a[2], a[3], a[7], a[9] });
}

struct Board : ::testing::Test {
    void SetUp() override {
        std::fill(g_user_data, g_user_data + user_data_size, u8(0));
        g_standin_call_hook = record;
        g_pad_pressed = 0;
    }
    void TearDown() override {
        g_standin_call_hook = nullptr;
        g_pad_pressed = 0;
        password_sprites_release();
    }
    // One frame of the board: its result and the alpha it drew with (-1 when it drew nothing).
    static u32 frame(f64* alpha, bool confirm = false) {
        g_draws.clear();
        g_pad_pressed = confirm ? 0x80000u : 0;   // player 1's Enter is a confirm too
        const u32 done = password_draw_awarded(0);
        g_pad_pressed = 0;
        *alpha = g_draws.empty() ? -1.0 : g_draws.front().alpha;
        for (const Draw& d : g_draws) EXPECT_EQ(d.alpha, *alpha) << "one alpha for every picture";
        return done;
    }
};

TEST_F(Board, FadesInHoldsUntilConfirmedThenFadesOutIn29Frames) {
    password_award(23);
    password_sprites_load();
    f64 alpha = 0;
    for (s32 k = 0; k < 30; ++k) {
        ASSERT_EQ(frame(&alpha), 0u) << k;
        EXPECT_FLOAT_EQ(alpha, k / 30.0) << k;
    }
    for (u32 k = 0; k < 500; ++k) {
        ASSERT_EQ(frame(&alpha), 0u) << "held, frame " << k;
        ASSERT_EQ(alpha, 1.0) << k;
    }
    EXPECT_EQ(frame(&alpha, true), 0u);
    EXPECT_EQ(alpha, 1.0) << "the confirm's own frame is still at full";
    u32 frames = 0;
    f64 last = alpha;
    while (frame(&alpha) == 0 && frames < 100) {
        ++frames;
        EXPECT_LT(alpha, last) << frames;
        last = alpha;
    }
    ++frames;
    EXPECT_EQ(frames, 29u) << "frames after the confirm, the one that reports done included";
    EXPECT_EQ(alpha, -1.0) << "the last frame draws nothing";
    EXPECT_NEAR(last, 1.0 / 30.0 * 2, 1e-6);
}

TEST_F(Board, ShowsTheCodesLettersAndTheLineForWhatItOpens) {
    struct Case {
        s32 index;
        u32 line;
    };
    const Case cases[] = { { 20, 3496 }, { 21, 3495 }, { 22, 3498 }, { 23, 3499 }, { 24, 3500 }, { 3, 3495 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        g_password_awarded = c.index;
        password_sprites_load();
        f64 alpha = 0;
        frame(&alpha);
        std::vector<u32> pictures;
        for (const Draw& d : g_draws) pictures.push_back(d.picture);
        std::vector<u32> expected = { 3471, 3472, 3473, 3474, 3475, 3478, 3507 };
        for (const char* l = unlock_code_table[c.index]; *l; ++l) expected.push_back(password_letter_pictures[*l - 'A']);
        expected.push_back(c.line);
        EXPECT_EQ(pictures, expected);
        ASSERT_EQ(g_draws.size(), 15u);
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(g_draws[i].x, 64.0 + 128.0 * i);
        for (u32 i = 0; i < 7; ++i) {
            EXPECT_EQ(g_draws[7 + i].x, 208.0 + 32.0 * i);
            EXPECT_EQ(g_draws[7 + i].y, 240.0);
        }
        EXPECT_EQ(g_draws[14].y, 425.0);
        for (const Draw& d : g_draws) EXPECT_EQ(d.flags, 10.0) << "centred";
    }
}

TEST_F(Board, WithNoCodeAwardedTheBoardIsDoneAtOnce) {
    password_award(20);
    password_sprites_release();
    EXPECT_EQ(g_password_awarded, password_none);
    f64 alpha = 0;
    EXPECT_EQ(frame(&alpha), 1u);
    EXPECT_EQ(alpha, -1.0);
}

// The board holds until a confirm: its frame says which key that is. The strips, side by side,
// show Enter's key cap centred under the code, between the code's well and the foot line.
TEST(BoardArt, TheFrameShowsTheKeyItWaits) {
    const wqcontent::FontBuild font = wqcontent::buildFontFile();
    ASSERT_FALSE(font.bytes.empty());
    const s32 rows_below_screen = password_strip_height / 2 - s32(password_board_y);   // board row - screen y
    s32 cap_x0 = 640, cap_x1 = -1, cap_y0 = 480, cap_y1 = -1;
    for (u32 k = 0; k < 5; ++k) {
        const picture_def strip = { u16(picture_password_frame0 + k), password_strip_width, password_strip_height, 0 };
        const wqcontent::PictureCanvas c = wqcontent::drawPicture(strip, &font.bytes);
        for (s32 y = 0; y < c.height(); ++y)
            for (s32 x = 0; x < c.width(); ++x) {
                if (c.at(x, y) != wqcontent::kNameEntryKeyCap) continue;
                const s32 sx = s32(k) * password_strip_width + x, sy = y - rows_below_screen;
                cap_x0 = std::min(cap_x0, sx), cap_x1 = std::max(cap_x1, sx);
                cap_y0 = std::min(cap_y0, sy), cap_y1 = std::max(cap_y1, sy);
            }
    }
    ASSERT_GE(cap_x1, cap_x0) << "no key cap on the board";
    EXPECT_GT(cap_x1 - cap_x0, 40) << "a key cap wide enough for ENTER";
    EXPECT_LT(cap_x0, 320) << "the hint stands round the middle, the cap on its left";
    EXPECT_GT(cap_x0, 200);
    const f32 letters_foot = password_board_y + password_letter_side / 2 + 12;
    const f32 line_top = password_line_y - 16;
    EXPECT_GT(f32(cap_y0), letters_foot) << "below the code's well";
    EXPECT_LT(f32(cap_y1), line_top) << "above the foot line";
}

} // namespace
