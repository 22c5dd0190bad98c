// The data pack's animated figure on a real Direct3D 8 device: its limb models and its walk,
// written by the content writers into "POL.HAB" and "MOT.HAB", load through the game's jobs;
// seen from the side, the figure is drawn at motion frames 0 and 8 of its walk, and the legs'
// pixels move from under the hips to a stride. With WQ_SHOT_DIR set, both frames are saved
// there as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../../tools/content/figure_pack.h"
#include "../../draw/wine_frame.h"
#include "actor_record.h"
#include "archive_loader.h"
#include "figure_content.h"
#include "frame_present.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "texture_table.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);
alignas(16) u8 g_queue[render_queue_block_size];

// A PNG of the frame: RGB rows, zlib stored blocks.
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
            raw.insert(raw.end(), { u8(c.r), u8(c.g), u8(c.b) });
        }
    }
    std::vector<u8> z = { 0x78, 0x01 };
    u32 a = 1, b = 0;
    for (u8 v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const u32 n = u32(std::min<size_t>(65535, raw.size() - at));
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.insert(z.end(), { u8(n), u8(n >> 8), u8(~n), u8(~n >> 8) });
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    }
    put_be32(z, (b << 16) | a);
    std::vector<u8> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<u8> header;
    put_be32(header, kWidth);
    put_be32(header, kHeight);
    header.insert(header.end(), { 8, 2, 0, 0, 0 });
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::ofstream out(std::string(folder) + "\\" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

u32 lit_pixels(const Frame& f, u32 x0, u32 y0, u32 x1, u32 y1) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) n += (f.pixels[y * f.pitch_words + x] & 0xFFFFFF) != 0;
    return n;
}

class FigureWalk : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("wqfigure" + std::to_string(std::rand() & 0xFFFF));
        std::filesystem::create_directories(folder_);
        write("POL.HAB", { wqcontent::figurePackItem() });
        write("MOT.HAB", { wqcontent::figureMotionSetItem() });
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
        motion_bank_reset();
        res_queue_reset();
        owner_.reset(new actor{});
        g_current_actor = owner_.get();
    }
    void TearDown() override {
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        res_queue_reset();
        model_bank_shutdown();
        motion_bank_reset();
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
    // One drawn frame of the game: the scene's top is the view, the model updates and draws.
    Frame draw_frame() {
        beginFrame(0, 0, 0);
        render_frame_reset();
        matrix_identity();
        model_update_draw(owner_->model, owner_->position, owner_->parts);
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        return capture();
    }
    std::filesystem::path folder_;
    std::unique_ptr<actor> owner_;
};

// The figure stands 5 units in front of the viewer (128 pixels a unit) with its hips at the
// centre, turned a quarter so that it walks to the right across the screen. Root motion is off:
// the root's own travel (0.05 a data frame) carries it 25 pixels to the right by frame 8. Its
// feet are 0.9 units (115 pixels) below the hips.
constexpr u32 kUnderHips[4] = { 305, 300, 335, 360 };       // both legs at frame 0
constexpr u32 kStrideAhead[4] = { 380, 295, 420, 345 };     // the leg swung forward at frame 8
constexpr u32 kStrideBehind[4] = { 285, 320, 306, 355 };    // and the one swung back

TEST_F(FigureWalk, TheLegsPixelsMoveFromUnderTheHipsToAStride) {
    res_request_model_group(figure_group);
    res_wait_all();
    for (u32 id : figure_model_ids) ASSERT_NE(model_get_handle(id), nullptr) << id;
    owner_->model.model_type = model_type_figure;
    owner_->model.motion_id = motion_id_figure_walk;
    owner_->position[1] = -figure_hip_height;
    owner_->position[2] = -5.0f;
    owner_->yaw = 0x4000;
    model_init(owner_->model, owner_->position, owner_->parts);
    owner_->model.model_flags = model_flag_draw_bones;   // on the spot
    motion_set(owner_->model, motion_id_figure_walk);
    owner_->model.root_reference[2] = 0;

    const Frame standing = draw_frame();
    save_png(standing, "figure_walk_frame0.png");
    for (int i = 0; i < 8; ++i) ++owner_->model.frame_counter, draw_frame();
    ASSERT_EQ(owner_->model.motion_frame, 8);
    const Frame stride = draw_frame();
    save_png(stride, "figure_walk_frame8.png");

    EXPECT_GT(lit_pixels(standing, kUnderHips[0], kUnderHips[1], kUnderHips[2], kUnderHips[3]), 600u);
    EXPECT_EQ(lit_pixels(standing, kStrideAhead[0], kStrideAhead[1], kStrideAhead[2], kStrideAhead[3]), 0u);
    EXPECT_EQ(lit_pixels(standing, kStrideBehind[0], kStrideBehind[1], kStrideBehind[2], kStrideBehind[3]), 0u);
    EXPECT_GT(lit_pixels(stride, kStrideAhead[0], kStrideAhead[1], kStrideAhead[2], kStrideAhead[3]), 150u);
    EXPECT_GT(lit_pixels(stride, kStrideBehind[0], kStrideBehind[1], kStrideBehind[2], kStrideBehind[3]), 60u);
    // The head keeps its height: the walk swings the limbs.
    EXPECT_GT(lit_pixels(standing, 300, 120, 345, 155), 600u);
    EXPECT_GT(lit_pixels(stride, 325, 120, 370, 155), 600u);
}

}  // namespace
