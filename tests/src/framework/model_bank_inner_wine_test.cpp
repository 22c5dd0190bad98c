// The model bank on a real Direct3D 8 device: the project's model group, written by the content
// writers into "POL.HAB" and "TEX.HAB", loads through the resource queue one step a frame, and
// its last model shows no pixel until the group's last step, then shows. With WQ_SHOT_DIR set,
// the frames before and after are saved there as PNG files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../tools/content/model_pack.h"
#include "../../draw/wine_frame.h"
#include "archive_loader.h"
#include "frame_present.h"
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
alignas(16) u8 g_queue[render_queue_block_size];

// A PNG of the frame: RGB rows, zlib stored blocks (no compression needed for a test shot).
u32 crc32_of(const std::vector<u8>& b, size_t from) {
    u32 c = 0xFFFFFFFFu;
    for (size_t i = from; i < b.size(); ++i) {
        c ^= b[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}
void put_be32(std::vector<u8>& b, u32 v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(u8(v >> s));
}
void chunk(std::vector<u8>& png, const char* type, const std::vector<u8>& data) {
    put_be32(png, u32(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put_be32(png, crc32_of(png, start));
}
void save_png(const Frame& f, const char* name) {
    const char* folder = std::getenv("WQ_SHOT_DIR");
    if (!folder || !*folder) return;
    std::vector<u8> raw;
    for (u32 y = 0; y < kHeight; ++y) {
        raw.push_back(0);
        for (u32 x = 0; x < kWidth; ++x) {
            const Rgb c = f.at(x, y);
            raw.insert(raw.end(), {u8(c.r), u8(c.g), u8(c.b)});
        }
    }
    std::vector<u8> z = {0x78, 0x01};
    u32 a = 1, b = 0;
    for (u8 v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const u32 n = u32(std::min<size_t>(65535, raw.size() - at));
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.insert(z.end(), {u8(n), u8(n >> 8), u8(~n), u8(~n >> 8)});
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    }
    put_be32(z, (b << 16) | a);
    std::vector<u8> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<u8> header;
    put_be32(header, kWidth);
    put_be32(header, kHeight);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::ofstream out(std::string(folder) + "\\" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// Pixels in the rectangle that are not the black background.
u32 lit_pixels(const Frame& f, u32 x0, u32 y0, u32 x1, u32 y1) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) n += (f.pixels[y * f.pitch_words + x] & 0xFFFFFF) != 0;
    return n;
}

class ModelBankOnDevice : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("wqbank" + std::to_string(std::rand() & 0xFFFF));
        std::filesystem::create_directories(folder_);
        write("POL.HAB", {wqcontent::contentModelPackItem()});
        write("TEX.HAB", {wqcontent::contentTextureItem()});
        ASSERT_EQ(wqMount("/data", folder_.string().c_str(), 0), WQ_OK);
        hab_open_archives();
        ASSERT_EQ(initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(16, 64), 0);
        model_bank_draw_reset();
        g_frame_drawn = 1;
        render_init(render_queue_capacity, g_queue, sizeof g_queue);
        matrix_init_stack(32);
        wqSetProjection(0.45f, 8000.0f, 0.9272934f);
        model_bank_shutdown();
        res_queue_reset();
    }
    void TearDown() override {
        res_queue_reset();
        model_bank_shutdown();
        render_queue_clear();
        tex_release_all();
        wqTerminateBmr();
        wqDrawTerminate();
        hab_close_archives();
        wqUnmountAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void write(const char* name, const std::vector<wqfix::HabItemInput>& items) {
        const std::vector<u8> bytes = wqfix::writeHab(items);
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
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
    std::filesystem::path folder_;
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
        ASSERT_EQ(lit_pixels(before, kFigure[0], kFigure[1], kFigure[2], kFigure[3]), 0u) << "step " << steps;
        res_queue_step();
    }
    save_png(before, "model_bank_before_last_step.png");
    const Frame after = draw_scene();
    save_png(after, "model_bank_after_last_step.png");
    EXPECT_GT(lit_pixels(after, kFigure[0], kFigure[1], kFigure[2], kFigure[3]), 3000u);
    EXPECT_GT(lit_pixels(after, kBox[0], kBox[1], kBox[2], kBox[3]), 10000u);
    EXPECT_EQ(lit_pixels(after, 0, 0, 60, 60), 0u) << "the corner stays background";
    // The crate's face shows its texture (brown: more red than blue).
    const Rgb crate = after.at(166, 240);
    EXPECT_GT(crate.r, crate.b) << crate.r << "," << crate.g << "," << crate.b;
}

}  // namespace
