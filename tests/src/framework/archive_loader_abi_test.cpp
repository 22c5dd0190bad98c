// The archive loader on its kernel thread, over archives written by the project's HAB writer
// into "/data" (files in memory natively, a mounted temporary folder under Wine). The
// archive calls go through a recording table that can make a call fail a given number of
// times, so retries, seeks and give-ups are seen, not guessed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "archive_loader.h"
#include "data_folder_fixture.h"
#include "wq_kernel.h"

namespace {

using wqtest::Bytes;
using wqtest::pattern;
using wqtest::TraceLog;

// Counts calls and fails the next `fail_*` attempts with `fail_code`. Called on the loader
// thread, hence atomics.
struct Recorder {
    static inline std::atomic<int> loads{0}, opens{0}, seeks{0}, reads{0}, allocations{0}, child_opens{0};
    static inline std::atomic<int> fail_loads{0}, fail_reads{0}, fail_allocations{0};
    static inline std::atomic<s32> fail_code{0};
    static inline std::atomic<u32> state_at_second_load{99};
    static inline std::atomic<int> load_delay_ms{0};
    static inline std::atomic<int> loads_finished{0};

    static void reset() {
        loads = opens = seeks = reads = allocations = child_opens = 0;
        fail_loads = fail_reads = fail_allocations = 0;
        fail_code = 0;
        state_at_second_load = 99;
        load_delay_ms = 0;
        loads_finished = 0;
    }

    static bool takeFailure(std::atomic<int>& budget) {
        int left = budget.load();
        while (left > 0)
            if (budget.compare_exchange_weak(left, left - 1)) return true;
        return false;
    }

    static s32 load(HabArchive* archive, const char* name, void** out, u32* size) {
        if (++loads == 2) state_at_second_load = hab_job_state();
        if (load_delay_ms) std::this_thread::sleep_for(std::chrono::milliseconds(load_delay_ms.load()));
        struct Finished {
            ~Finished() { ++loads_finished; }
        } finished;
        if (takeFailure(fail_loads)) {
            *out = nullptr;
            *size = 0;
            return fail_code;
        }
        return wqLoadHabItem(archive, name, out, size);
    }
    static HabItem* openItem(HabArchive* archive, const char* name) {
        ++opens;
        return wqOpenHabItem(archive, name);
    }
    static s32 seek(HabItem* item, s32 offset, u32 origin, u32* position) {
        ++seeks;
        return wqSeekHabItem(item, offset, origin, position);
    }
    static s32 read(HabItem* item, void* buffer, u32 size, u32* count) {
        ++reads;
        if (takeFailure(fail_reads)) {
            // A failed host read may have moved the stream: the loader must seek back.
            u32 moved = 0;
            wqReadHabItem(item, buffer, size / 2, &moved);
            *count = 0;
            return fail_code;
        }
        return wqReadHabItem(item, buffer, size, count);
    }
    static void* allocate(u32 size) {
        ++allocations;
        return takeFailure(fail_allocations) ? nullptr : wqMalloc(size);
    }
    static HabArchive* openChild(HabArchive* parent, const char* name, u32 flags) {
        ++child_opens;
        return wqOpenChildHab(parent, name, flags);
    }

    static const hab_loader_calls& calls() {
        static const hab_loader_calls table = [] {
            hab_loader_calls c = hab_kernel_calls();
            c.load_item = load;
            c.open_item = openItem;
            c.seek_item = seek;
            c.read_item = read;
            c.allocate = allocate;
            c.open_child = openChild;
            return c;
        }();
        return table;
    }
};

const Bytes kBig = pattern(5000, 3);

class ArchiveLoader : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        Recorder::reset();
        hab_set_loader_calls(&Recorder::calls());
        wqfix::HabWriteOptions by_index;
        by_index.data_order_flag = true;
        const Bytes child =
            wqfix::writeHab({{"i0", wqfix::bytesOf("zero")}, {"i1", wqfix::bytesOf("one")}, {"i2", wqfix::bytesOf("two")}},
                            by_index);
        addArchive("POL.HAB", {{"big.bin", kBig}, {"b.bin", wqfix::bytesOf("bee")}, {"empty.bin", {}}});
        addArchive("EVT.HAB", {{"e.bin", wqfix::bytesOf("event")}});
        addArchive("CAM.HAB", {{"child.hab", child},
                               {"named.hab", wqfix::writeHab({{"n", wqfix::bytesOf("nn")}})}});
        EXPECT_EQ(hab_open_archives(), nullptr) << "the last archive, SYS.HAB, is missing";
        ASSERT_NE(hab_archive_handle(archive_pol), nullptr);
    }
    void TearDown() override {
        hab_close_archives();
        hab_set_loader_calls(nullptr);
        DataFolder::TearDown();
    }

    // Polls as a resource handler does, until the job is neither busy nor retrying.
    static u32 pollToEnd() {
        for (;;) {
            if (hab_job_wait_busy()) continue;
            if (hab_job_failed()) {
                wqSleep(1);
                continue;
            }
            return hab_job_state();
        }
    }

    static std::string resultText() {
        const auto* b = static_cast<const char*>(hab_job_result_buffer());
        return b ? std::string(b, hab_job_result_size()) : std::string("(none)");
    }
};

TEST_F(ArchiveLoader, ArchivesOpenFromTheDataFolderAndMissingOnesStayNullAndAreNamed) {
    EXPECT_NE(hab_archive_handle(archive_pol), nullptr);
    EXPECT_NE(hab_archive_handle(archive_evt), nullptr);
    EXPECT_EQ(hab_archive_handle(archive_tex), nullptr);
    EXPECT_EQ(hab_archive_handle(archive_count), nullptr);
    EXPECT_STREQ(hab_archive_name(archive_sys), "SYS.HAB");
    EXPECT_EQ(hab_archive_name(9), nullptr);
    const std::string trace = TraceLog::take();
    EXPECT_NE(trace.find("/data/TEX.HAB"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("/data/POL.HAB"), std::string::npos) << trace;
}

TEST_F(ArchiveLoader, AWholeItemLoadsOnTheLoaderThreadAndIsReleased) {
    ASSERT_EQ(hab_job_load_item(archive_pol, "big.bin"), 1u);
    EXPECT_EQ(pollToEnd(), hab_state_done);
    EXPECT_EQ(resultText(), std::string(kBig.begin(), kBig.end()));
    hab_job_release_item();
    EXPECT_EQ(hab_job_state(), hab_state_idle);
    EXPECT_EQ(hab_job_result_buffer(), nullptr);
    EXPECT_EQ(hab_job_result_size(), 0u);

    ASSERT_EQ(hab_job_load_item(archive_pol, "empty.bin"), 1u);
    EXPECT_EQ(hab_job_wait(), hab_state_done);
    EXPECT_EQ(hab_job_result_size(), 0u);
    hab_job_release_item();
}

struct PartCase {
    u32 offset, size;
    u32 expected_size;
    int expected_seeks;
};
const PartCase kParts[] = {
    {0, 100, 100, 0},       // from the start: no seek
    {0, 9000, 5000, 0},     // more than the item: cut at its end
    {1000, 50, 50, 1},
    {4990, 100, 10, 1},     // running past the end
    {5000, 10, 0, 0},       // at the end: nothing to read
    {70000, 10, 0, 0},
};

TEST_F(ArchiveLoader, PartsAreReadFromTheirOffsetAndOnlyANonZeroOffsetSeeks) {
    for (const auto& c : kParts) {
        Recorder::seeks = 0;
        ASSERT_EQ(hab_job_read_part(archive_pol, "big.bin", c.offset, c.size), 1u);
        ASSERT_EQ(pollToEnd(), hab_state_done) << c.offset;
        EXPECT_EQ(Recorder::seeks, c.expected_seeks) << c.offset << "+" << c.size;
        ASSERT_EQ(hab_job_result_size(), c.expected_size) << c.offset << "+" << c.size;
        if (c.expected_size) {
            EXPECT_EQ(std::memcmp(hab_job_result_buffer(), kBig.data() + c.offset, c.expected_size), 0) << c.offset;
        }
        hab_job_free_part();
        EXPECT_EQ(hab_job_state(), hab_state_idle);
    }
}

// A call that fails for a shortage is tried again; the job shows "retrying" meanwhile and
// ends done with the same results as if nothing had failed.
TEST_F(ArchiveLoader, AJobThatFailsOnceThenSucceedsEndsDone) {
    Recorder::fail_code = WQ_ERR_NO_MEMORY;
    Recorder::fail_loads = 1;
    ASSERT_EQ(hab_job_load_item(archive_pol, "b.bin"), 1u);
    ASSERT_EQ(pollToEnd(), hab_state_done);
    EXPECT_EQ(Recorder::loads, 2);
    EXPECT_EQ(Recorder::state_at_second_load, hab_state_retrying);
    EXPECT_EQ(resultText(), "bee");
    hab_job_release_item();

    // A host read that fails once, after moving the stream: the second read seeks back.
    Recorder::fail_code = WQ_ERR_HOST_READ;
    Recorder::fail_reads = 1;
    Recorder::seeks = 0;
    ASSERT_EQ(hab_job_read_part(archive_pol, "big.bin", 0, 300), 1u);
    ASSERT_EQ(pollToEnd(), hab_state_done);
    EXPECT_EQ(Recorder::reads, 2);
    EXPECT_EQ(Recorder::seeks, 1);
    ASSERT_EQ(hab_job_result_size(), 300u);
    EXPECT_EQ(std::memcmp(hab_job_result_buffer(), kBig.data(), 300), 0);
    hab_job_free_part();

    Recorder::fail_code = WQ_ERR_NO_MEMORY;
    Recorder::fail_allocations = 2;
    Recorder::allocations = 0;
    ASSERT_EQ(hab_job_read_part(archive_pol, "big.bin", 10, 20), 1u);
    ASSERT_EQ(pollToEnd(), hab_state_done);
    EXPECT_EQ(Recorder::allocations, 3);
    EXPECT_EQ(std::memcmp(hab_job_result_buffer(), kBig.data() + 10, 20), 0);
    hab_job_free_part();
}

struct FailureCase {
    const char* what;
    u32 archive;
    const char* name;
    s32 injected;         // 0: the real archive's answer
    int expected_loads;
};
const FailureCase kFailures[] = {
    {"missing item", archive_pol, "nothing.bin", 0, 1},
    {"archive not opened", archive_tex, "b.bin", 0, 1},
    {"damaged item", archive_pol, "b.bin", WQ_ERR_SHORT_ARCHIVE, 1},
    {"not an archive", archive_pol, "b.bin", WQ_ERR_NOT_ARCHIVE, 1},
    {"bad handle", archive_pol, "b.bin", WQ_ERR_BAD_HANDLE, 1},
    {"lasting shortage", archive_pol, "b.bin", WQ_ERR_NO_MEMORY, int(hab_retry_limit)},
    {"lasting host read error", archive_pol, "b.bin", WQ_ERR_HOST_READ, int(hab_retry_limit)},
};

// Permanent errors end the job at once; shortages after the retry limit. Either way it ends
// failed, with nothing to release, a trace naming archive and item, and the loader free.
TEST_F(ArchiveLoader, AJobThatCannotSucceedEndsFailedInsteadOfRetryingForEver) {
    for (const auto& c : kFailures) {
        Recorder::loads = 0;
        Recorder::fail_code = c.injected;
        Recorder::fail_loads = c.injected ? 1000 : 0;
        TraceLog::take();
        ASSERT_EQ(hab_job_load_item(c.archive, c.name), 1u) << c.what;
        EXPECT_EQ(pollToEnd(), hab_state_failed) << c.what;
        EXPECT_EQ(Recorder::loads, c.expected_loads) << c.what;
        EXPECT_EQ(hab_job_failed(), 0u) << c.what;
        EXPECT_EQ(hab_job_result_buffer(), nullptr) << c.what;
        const std::string trace = TraceLog::take();
        EXPECT_NE(trace.find(c.name), std::string::npos) << c.what << ": " << trace;
        EXPECT_NE(trace.find(hab_archive_name(c.archive)), std::string::npos) << c.what << ": " << trace;
        hab_job_release_item();
        EXPECT_EQ(hab_job_state(), hab_state_idle);

        void* buffer = &buffer;
        u32 size = 77;
        EXPECT_EQ(hab_load_item_now(c.archive, c.name, &buffer, &size), 0u) << c.what;
        EXPECT_EQ(buffer, &buffer) << "outputs untouched";
        EXPECT_EQ(size, 77u);
    }
    Recorder::fail_loads = 0;
    // A missing item read in part fails as well, before anything is allocated.
    Recorder::allocations = 0;
    ASSERT_EQ(hab_job_read_part(archive_pol, "nothing.bin", 4, 4), 1u);
    EXPECT_EQ(pollToEnd(), hab_state_failed);
    EXPECT_EQ(Recorder::opens, 1);
    EXPECT_EQ(Recorder::allocations, 0);
    hab_job_free_part();
}

TEST_F(ArchiveLoader, StartsAreRefusedForBadArchiveNumbersAndNames) {
    const std::string longest(hab_name_max, 'n');
    const std::string too_long(hab_name_max + 1, 'n');
    EXPECT_EQ(hab_job_load_item(9, "b.bin"), 0u);
    EXPECT_EQ(hab_job_load_item(0xFFFFFFFFu, "b.bin"), 0u);
    EXPECT_EQ(hab_job_read_part(9, "b.bin", 0, 1), 0u);
    EXPECT_EQ(hab_job_load_item(archive_pol, nullptr), 0u);
    EXPECT_EQ(hab_job_load_item(archive_pol, too_long.c_str()), 0u);
    EXPECT_EQ(hab_load_item_now(9, "b.bin", nullptr, nullptr), 0u);
    EXPECT_EQ(hab_job_open_child(archive_cam, "child.hab", hab_kind_load_item), 0u);
    EXPECT_EQ(hab_job_open_child_items(archive_cam, "child.hab", nullptr, 2), 0u);
    EXPECT_EQ(hab_job_state(), hab_state_idle);
    EXPECT_EQ(Recorder::loads, 0);
    // The longest name still starts (and fails, as there is no such item).
    ASSERT_EQ(hab_job_load_item(archive_pol, longest.c_str()), 1u);
    EXPECT_EQ(hab_job_wait(), hab_state_failed);
    hab_job_release_item();
}

// A load made at once has a record of its own: the job a handler started and has not yet
// taken keeps its results.
TEST_F(ArchiveLoader, ALoadMadeAtOnceLeavesTheQueuedJobsResultsAlone) {
    ASSERT_EQ(hab_job_load_item(archive_pol, "big.bin"), 1u);
    void* buffer = nullptr;
    u32 size = 0;
    ASSERT_EQ(hab_load_item_now(archive_pol, "b.bin", &buffer, &size), 1u);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::string(static_cast<char*>(buffer), size), "bee");
    wqReleaseHabItem(buffer);

    EXPECT_EQ(pollToEnd(), hab_state_done);
    EXPECT_EQ(resultText(), std::string(kBig.begin(), kBig.end()));
    hab_job_release_item();

    // Without an output for the buffer the item is not kept (the leak check would see it).
    size = 0;
    EXPECT_EQ(hab_load_item_now(archive_evt, "e.bin", nullptr, &size), 1u);
    EXPECT_EQ(size, 5u);
}

// A second start waits for the first job; the first job's unreleased item is given back,
// not leaked (the fixture's leak check).
TEST_F(ArchiveLoader, StartingWhileAJobRunsWaitsForIt) {
    Recorder::load_delay_ms = 30;
    ASSERT_EQ(hab_job_load_item(archive_pol, "big.bin"), 1u);
    EXPECT_EQ(hab_job_state(), hab_state_busy);
    ASSERT_EQ(hab_job_load_item(archive_pol, "b.bin"), 1u);
    EXPECT_GE(Recorder::loads_finished, 1) << "the first job had ended before the second began";
    EXPECT_EQ(hab_job_wait(), hab_state_done);
    EXPECT_EQ(resultText(), "bee");
    hab_job_release_item();
}

TEST_F(ArchiveLoader, ClosingWithAJobInFlightReturnsAndReleasesEverything) {
    Recorder::fail_code = WQ_ERR_NO_MEMORY;
    Recorder::fail_loads = 1000;
    ASSERT_EQ(hab_job_load_item(archive_pol, "b.bin"), 1u);
    hab_close_archives();
    EXPECT_EQ(hab_job_state(), hab_state_idle);
    EXPECT_EQ(hab_archive_handle(archive_pol), nullptr);
    EXPECT_EQ(wqGetOpenHabCount(), 0u);
    EXPECT_EQ(hab_job_load_item(archive_pol, "b.bin"), 0u) << "no loader thread after the close";

    // Open again; a done job nobody released is given back by the close.
    Recorder::fail_loads = 0;
    hab_open_archives();
    ASSERT_EQ(hab_job_load_item(archive_pol, "big.bin"), 1u);
    ASSERT_EQ(hab_job_wait(), hab_state_done);
    hab_close_archives();
    EXPECT_EQ(wqGetOpenHabCount(), 0u);
}

TEST_F(ArchiveLoader, ChildArchivesOpenAndTheirItemsLoadByIndex) {
    // Sorted by index: {-1, 0, 2, 2}; the first 2 is skipped, -1 too.
    hab_index_entry list[] = {{2, nullptr, 0}, {0, nullptr, 0}, {2, nullptr, 0}, {-1, nullptr, 0}};
    ASSERT_EQ(hab_job_open_child_items(archive_cam, "child.hab", list, 4), 1u);
    ASSERT_EQ(pollToEnd(), hab_state_done);
    EXPECT_EQ(list[0].index, -1);
    EXPECT_EQ(list[0].buffer, nullptr);
    EXPECT_EQ(list[1].index, 0);
    EXPECT_EQ(std::string(static_cast<char*>(list[1].buffer), list[1].size), "zero");
    EXPECT_EQ(list[2].index, -1);
    EXPECT_EQ(list[2].buffer, nullptr);
    EXPECT_EQ(list[3].index, 2);
    EXPECT_EQ(std::string(static_cast<char*>(list[3].buffer), list[3].size), "two");
    HabArchive* child = hab_take_child_archive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(list[1].buffer, nullptr) << "the list's items were released";
    EXPECT_EQ(hab_job_state(), hab_state_idle);
    EXPECT_EQ(wqGetHabItemCount(child), 3u);
    wqCloseHab(child);

    // An index past the child's items fails the job; what it had loaded and opened goes back.
    hab_index_entry bad[] = {{1, nullptr, 0}, {7, nullptr, 0}};
    ASSERT_EQ(hab_job_open_child_items(archive_cam, "child.hab", bad, 2), 1u);
    EXPECT_EQ(pollToEnd(), hab_state_failed);
    EXPECT_EQ(bad[0].buffer, nullptr);
    EXPECT_EQ(hab_take_child_archive(), nullptr);

    for (u32 kind : {hab_kind_child_in_memory_by_index, hab_kind_child_in_memory}) {
        const char* name = kind == hab_kind_child_in_memory ? "named.hab" : "child.hab";
        ASSERT_EQ(hab_job_open_child(archive_cam, name, kind), 1u);
        ASSERT_EQ(hab_job_wait(), hab_state_done) << kind;
        hab_job_close_child();  // closes the child it opened (the open-count check)
        EXPECT_EQ(wqGetOpenHabCount(), 3u) << "POL, EVT, CAM open; the child closed";
    }
    ASSERT_EQ(hab_job_open_child(archive_cam, "missing.hab", hab_kind_child_in_memory), 1u);
    EXPECT_EQ(hab_job_wait(), hab_state_failed);
    EXPECT_EQ(Recorder::child_opens, 5);
    hab_job_close_child();
}

}  // namespace
