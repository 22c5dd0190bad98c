// The game's renderer and model bank on a real Direct3D 8 device, over archives that a test
// writes into a private folder mounted at "/data". A test names its archives in archives(), or
// in built_archives() the archives of the data pack the build wrote beside the test program;
// the fixture opens them, makes the window, the image pool, the draw queue and the matrix
// stack, and undoes all of it (the folder too) afterwards.
#pragma once

#include <gtest/gtest.h>

#include <process.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../../../tools/fixtures/hab_writer.h"
#include "../../draw/wine_frame.h"
#include "archive_loader.h"
#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "texture_table.h"
#include "wq_kernel.h"

alignas(16) inline u8 g_device_fixture_queue[render_queue_block_size];

class GameOnDevice : public ::testing::Test {
protected:
    using Archive = std::pair<const char*, std::vector<wqfix::HabItemInput>>;
    virtual std::vector<Archive> archives() const = 0;
    // Copied as they are: a test of shipped content reads the very bytes the game loads.
    virtual std::vector<const char*> built_archives() const { return {}; }

    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("wqdevice" + std::to_string(_getpid()));
        std::filesystem::create_directories(folder_);
        for (const Archive& archive : archives()) write(archive.first, archive.second);
        for (const char* name : built_archives()) ASSERT_NO_FATAL_FAILURE(copy_built(name));
        ASSERT_EQ(wqMount("/data", folder_.string().c_str(), 0), WQ_OK);
        hab_open_archives();
        ASSERT_EQ(wine_frame::initialiseWindow(), 0);
        ASSERT_EQ(wqInitializeBmr(16, 64), 0);
        model_bank_draw_reset();
        g_frame_drawn = 1;
        render_init(render_queue_capacity, g_device_fixture_queue, sizeof g_device_fixture_queue);
        matrix_init_stack(32);
        wqSetProjection(0.45f, 8000.0f, 0.9272934f);
        model_bank_shutdown();
        motion_bank_reset();
        res_queue_reset();
    }
    void TearDown() override {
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

private:
    void copy_built(const char* name) {
        char program[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, program, sizeof program);
        const std::filesystem::path from = std::filesystem::path(program).parent_path() / name;
        std::error_code error;
        std::filesystem::copy_file(from, folder_ / name, std::filesystem::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << from.string() << ": " << error.message() << " (the data pack is built with the tests)";
    }
    void write(const char* name, const std::vector<wqfix::HabItemInput>& items) {
        const std::vector<u8> bytes = wqfix::writeHab(items);
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path folder_;
};
