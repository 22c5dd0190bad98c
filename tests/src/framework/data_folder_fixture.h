// The game's data folder "/data" for tests that run natively and under Wine. Natively the
// archives are files held in memory behind the kernel's archive code, and the kernel's own
// allocations are exact-size heap blocks that must all be given back; under Wine they are
// real files in a temporary folder that the kernel mounts at "/data".
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "../../../tools/fixtures/hab_writer.h"
#include "archive_loader.h"
#include "wq_kernel.h"

#if WQ_NATIVE
#include "../../../tools/fixtures/memory_files.h"
#else
#include <process.h>
#endif

namespace wqtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes pattern(u32 size, u32 seed) {
    Bytes b(size);
    for (u32 i = 0; i < size; ++i) b[i] = std::uint8_t(i * 7 + seed + (i >> 8));
    return b;
}

// Collects wqTrace output.
struct TraceLog {
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static std::string& text() {
        static std::string t;
        return t;
    }
    static void sink(const char* line) {
        std::lock_guard<std::mutex> guard(lock());
        text() += line;
    }
    static std::string take() {
        std::lock_guard<std::mutex> guard(lock());
        std::string all;
        all.swap(text());
        return all;
    }
};

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        wqSetTraceProc(TraceLog::sink);
        TraceLog::take();
#if WQ_NATIVE
        wqfix::HeapBlocks::outstanding = 0;
        kernelSetMemoryHooks(&wqfix::HeapBlocks::hooks());
        habSetFileAccess(&wqfix::MemoryFiles::access());
        mountsResetForTest();
        ASSERT_EQ(memorySystemStart(0x1000000, 1000), 0);  // wqMalloc: part buffers
        MemoryPoolInfo info{};
        wqGetMemoryInfo(&info);
        blocks_at_start_ = info.blocks_in_use;
#else
        ASSERT_EQ(wqInitializeEx(0x2000000, 6000), 0);
        // Test programs run side by side and lay their fixtures out alike: the process id
        // keeps one program's folder from being another's.
        folder_ = std::filesystem::temp_directory_path() /
                  ("wqdata" + std::to_string(_getpid()) + "-" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this) & 0xFFFFFF));
        std::filesystem::create_directories(folder_);
        ASSERT_EQ(wqMount("/data", folder_.string().c_str(), 0), WQ_OK);
        MemoryPoolInfo info{};
        wqGetMemoryInfo(&info);
        blocks_at_start_ = info.blocks_in_use;
#endif
    }

    void TearDown() override {
        EXPECT_EQ(wqGetOpenHabCount(), 0u) << "archives left open";
        EXPECT_EQ(wqGetOpenHabItemCount(), 0u) << "item streams left open";
#if WQ_NATIVE
        MemoryPoolInfo info{};
        wqGetMemoryInfo(&info);
        EXPECT_EQ(info.blocks_in_use, blocks_at_start_) << "part buffers left allocated";
        memorySystemStop();
        habResetForTest();
        mountsResetForTest();
        habSetFileAccess(nullptr);
        kernelSetMemoryHooks(nullptr);
        EXPECT_EQ(wqfix::HeapBlocks::outstanding, 0) << "loaded items left behind";
        wqfix::MemoryFiles::instance().clear();
#else
        MemoryPoolInfo info{};
        wqGetMemoryInfo(&info);
        EXPECT_EQ(info.blocks_in_use, blocks_at_start_) << "items or part buffers left allocated";
        wqUnmountAll();
        wqTerminate();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
#endif
        wqSetTraceProc(nullptr);
    }

    // Writes an archive into the data folder, made by the project's HAB writer.
    void addArchive(const char* name, const std::vector<wqfix::HabItemInput>& items,
                    const wqfix::HabWriteOptions& options = {}) {
        const Bytes bytes = wqfix::writeHab(items, options);
#if WQ_NATIVE
        wqfix::MemoryFiles::instance().add(std::string("/data/") + name, bytes);
#else
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
#endif
    }

#ifdef WQ_GAME_FOLDER
    // Puts an archive of the data pack the build wrote into the data folder: the tests of the
    // pack's own content read the very bytes the game ships instead of drawing the pack again.
    void addBuiltArchive(const char* name) {
        const std::filesystem::path from = std::filesystem::path(WQ_GAME_FOLDER) / name;
        std::ifstream in(from, std::ios::binary);
        ASSERT_TRUE(in) << from.string() << " is missing: the data pack is built with the tests";
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
#if WQ_NATIVE
        wqfix::MemoryFiles::instance().add(std::string("/data/") + name, bytes);
#else
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
#endif
    }
#endif

private:
    std::filesystem::path folder_;
    u32 blocks_at_start_ = 0;
};

// Archive loader calls that count the loads of each item name (then load as the kernel does).
struct ItemLoads {
    static inline std::vector<std::string> names;
    static s32 load(HabArchive* archive, const char* name, void** out, u32* size) {
        names.push_back(name);
        return wqLoadHabItem(archive, name, out, size);
    }
    static const hab_loader_calls& calls() {
        static const hab_loader_calls table = [] {
            hab_loader_calls c = hab_kernel_calls();
            c.load_item = load;
            return c;
        }();
        return table;
    }
};

}  // namespace wqtest
