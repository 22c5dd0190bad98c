// A message window on the draw library's real device, read back from the back buffer: the
// data pack's font (the SYS.HAB beside this program), a two-line Japanese message with a
// colour escape and a half-width katakana word, centred in its window, and the nine-cell
// frame around it. With WQ_TEXT_SHOT set to a file name the frame is also written there as a
// PPM picture, for a person to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../draw/wine_frame.h"
#include "archive_loader.h"
#include "frame_present.h"
#include "picture_texture.h"
#include "text_font.h"
#include "texture_table.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

constexpr u32 kEntries = text_frame_texture_entry + 1;
alignas(16) u8 g_table[tex_table_block_size(kEntries)];

// The frame picture: a white outer line, a blue border and a dark blue middle, A1R5G5B5.
constexpr u16 kWhite = 0xFFFF, kBorder = 0x8000 | 4 << 10 | 12 << 5 | 28, kMiddle = 0x8000 | 1 << 10 | 2 << 5 | 8;
constexpr Rgb kBorderRgb = { 4 * 255 / 31, 12 * 255 / 31, 28 * 255 / 31 };
constexpr Rgb kMiddleRgb = { 1 * 255 / 31, 2 * 255 / 31, 8 * 255 / 31 };
std::vector<u16> frame_picture() {
    std::vector<u16> p(32 * 32);
    for (u32 y = 0; y < 32; ++y)
        for (u32 x = 0; x < 32; ++x) {
            const u32 edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
            p[y * 32 + x] = edge < 2 ? kWhite : edge < 8 ? kBorder : kMiddle;
        }
    return p;
}

std::string program_folder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
}

void write_ppm(const Frame& f, const char* name) {
    FILE* out = std::fopen(name, "wb");
    if (!out) return;
    std::fprintf(out, "P6 %u %u 255\n", kWidth, kHeight);
    for (u32 y = 0; y < kHeight; ++y)
        for (u32 x = 0; x < kWidth; ++x) {
            const Rgb c = f.at(x, y);
            const unsigned char rgb[3] = { u8(c.r), u8(c.g), u8(c.b) };
            std::fwrite(rgb, 1, 3, out);
        }
    std::fclose(out);
}

// Pixels of a kind inside a box, and the extent of those found.
struct Found {
    u32 count = 0;
    u32 left = ~0u, right = 0, top = ~0u, bottom = 0;
};
template <class Test>
Found find(const Frame& f, u32 x0, u32 y0, u32 x1, u32 y1, Test test) {
    Found found;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x)
            if (test(f.at(x, y))) {
                ++found.count;
                found.left = std::min(found.left, x), found.right = std::max(found.right, x);
                found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y);
            }
    return found;
}
// Glyph texels are filtered on their way to the screen: ink and shades come out as light grey
// (white text) or as red of some strength.
bool white_ink(Rgb c) { return std::min({ c.r, c.g, c.b }) > 140 && std::max({ c.r, c.g, c.b }) - std::min({ c.r, c.g, c.b }) < 40; }
bool red_ink(Rgb c) { return c.r > 120 && c.g < 70 && c.b < 70; }

class MessageWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(16, 512), 0);
        ASSERT_EQ(wqMount("/data", program_folder().c_str(), 0), 0);
        hab_open_archives();
        text_load_font();
        ASSERT_EQ(text_font_loaded(), 1u) << "the data pack's SYS.HAB beside the program";
        ASSERT_EQ(tex_table_init(g_table, sizeof g_table, kEntries), 1u);
    }
    static void TearDownTestSuite() {
        text_messages_reset();
        tex_release_all();
        hab_close_archives();
        wqUnmountAll();
        wqTerminateBmr();
        wqDrawTerminate();
    }
};

// こんにちは / $C2 ｹﾞｰﾑ $C/ です in a 400 x 120 window at (120, 160): line 1 is 120 pixels wide
// from x 260, line 2 is 48 + 48 from x 272; the block of two 24-pixel lines starts at y 196.
TEST_F(MessageWindow, TwoCentredLinesInTheirColoursInsideTheFrame) {
    const std::vector<u16> frame = frame_picture();
    const picture_record record = { 32, 32, 0x0900, u16(text_frame_texture_entry), 0 };
    tex_make_picture(0, &record, 1, frame.data(), u32(frame.size() * 2));
    ASSERT_NE(tex_get_handle(text_frame_texture_entry), nullptr);

    text_set_message("\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\n"
                     "$C2\xb9\xde\xb0\xd1$C/\x82\xc5\x82\xb7");
    ASSERT_EQ(text_message_texture_count(), 11u);
    g_frame_drawn = 1;
    beginFrame(0, 0, 0);
    text_draw_message_window(120, 160, 400, 120);
    ASSERT_EQ(wqEndScene(), 0);
    const Frame f = capture();
    if (const char* shot = std::getenv("WQ_TEXT_SHOT")) write_ppm(f, shot);

    // The frame: its border left of and above the window, its middle under the text's gaps,
    // nothing beyond it.
    expectColour(f, 110, 220, kBorderRgb);
    expectColour(f, 320, 152, kBorderRgb);
    expectColour(f, 530, 220, kBorderRgb);
    expectColour(f, 150, 180, kMiddleRgb);
    expectColour(f, 480, 260, kMiddleRgb);
    expectColour(f, 100, 220, { 0, 0, 0 });
    expectColour(f, 40, 40, { 0, 0, 0 });

    // Line 1: every one of the five cells has white ink inside its glyph's 24 x 24 box.
    for (u32 k = 0; k < 5; ++k) {
        const u32 x0 = 260 + 24 * k;
        EXPECT_GT(find(f, x0 + 2, 198, x0 + 26, 222, white_ink).count, 20u) << "character " << k;
    }
    const Found line1 = find(f, 120, 196, 520, 220, white_ink);
    EXPECT_NEAR((line1.left + line1.right) / 2.0, 320.0, 6.0) << "line 1 centred";
    EXPECT_EQ(find(f, 120, 196, 520, 220, red_ink).count, 0u);

    // Line 2: ｹﾞｰﾑ red in 12-pixel cells from x 272, です white from x 320.
    for (u32 k = 0; k < 4; ++k) {
        const u32 x0 = 272 + 12 * k;
        EXPECT_GT(find(f, x0 + 1, 221, x0 + 13, 246, red_ink).count, 3u) << "katakana " << k;
    }
    EXPECT_EQ(find(f, 272, 220, 320, 248, white_ink).count, 0u) << "the katakana word is all red";
    const Found desu = find(f, 320, 220, 380, 248, white_ink);
    EXPECT_GT(desu.count, 30u);
    EXPECT_EQ(find(f, 320, 220, 380, 248, red_ink).count, 0u) << "$C/ returns to white";
    const Found line2 = find(f, 120, 220, 520, 250, [](Rgb c) { return white_ink(c) || red_ink(c); });
    EXPECT_NEAR((line2.left + line2.right) / 2.0, 320.0, 6.0) << "line 2 centred";
    EXPECT_NEAR((line1.top + line2.bottom) / 2.0, 220.0, 6.0) << "the block centred down";

    text_release_message();
    tex_release_all();
}

}  // namespace
