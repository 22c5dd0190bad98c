// The data pack's pictures on a real Direct3D 8 device: a window and the draw library, the
// folder of this program (where the build put the data pack) mounted and its archives open,
// a texture table and a drawing queue for the game's renderer. Shared by the Wine tests that
// draw the pack's pictures and read them back.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "archive_loader.h"
#include "frame_present.h"
#include "matrix_transforms.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sprites.h"
#include "texture_table.h"

namespace pack_pictures {

inline constexpr u32 kEntries = 12000;
alignas(16) inline u8 g_table[tex_table_block_size(kEntries)];
alignas(16) inline u8 g_queue[render_queue_block_size];

inline std::string program_folder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
}

// A picture colour as the back buffer shows it.
inline wine_frame::Rgb rgb_of(u16 argb1555) {
    auto expand = [](u32 five) { return int(five * 255 / 31); };
    return { expand(argb1555 >> 10 & 31), expand(argb1555 >> 5 & 31), expand(argb1555 & 31) };
}

// Pixels of a rectangle of a read-back frame that pass a test of their colour.
template <class Test>
u32 count_in(const wine_frame::Frame& f, u32 x0, u32 y0, u32 x1, u32 y1, Test test) {
    u32 n = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x) n += test(f.at(x, y));
    return n;
}
inline bool white(const wine_frame::Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
inline bool gold(const wine_frame::Rgb& c) { return c.r > 200 && c.g > 160 && c.b < 120; }

class OnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(wine_frame::initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(0x800, 0x1000), 0);   // the game's pools: a screen's groups all fit
        ASSERT_EQ(wqMount("/data", program_folder().c_str(), 0), WQ_OK);
        hab_open_archives();
    }
    static void TearDownTestSuite() {
        res_queue_reset();
        tex_release_all();
        hab_close_archives();
        wqUnmountAll();
        wqTerminateBmr();
        wqDrawTerminate();
    }
    void SetUp() override {
        ASSERT_EQ(tex_table_init(g_table, sizeof g_table, kEntries), 1u);
        g_frame_drawn = 1;
        render_init(render_queue_capacity, g_queue, sizeof g_queue);
        light_init_slots();
        render_reset_tint();
        matrix_init_stack(32);
        sprite_queue_reset();
    }
    // The frame begun by the test, drawn: the queue flushed, the scene ended, the back buffer
    // read back (and saved as `shot` when shots are asked for).
    static wine_frame::Frame finishFrame(const char* shot) {
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        wine_frame::Frame f = wine_frame::capture();
        wine_frame::saveShot(f, shot);
        return f;
    }
};

} // namespace pack_pictures
