// Files, mounts, HAB archives, requests and INI profiles through the kernel DLL, on real
// host files in a temporary folder and on a scripted device whose reads wait at a gate.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../tools/fixtures/hab_writer.h"
#include "../../tools/fixtures/ini_writer.h"
#include "helper_thread_win32.h"
#include "kernel_device.h"
#include "wq_kernel.h"

namespace {

using Bytes = std::vector<u8>;
using wqfix::bytesOf;

// ---------------------------------------------------------------------------------------
// A device "gate0:" whose files hold `size` bytes of their number and whose reads wait
// while the gate is closed; every read is logged in the order the worker ran it.

struct GateFile;
// Shared by the test's threads and the worker. `section` guards `reads`. `open` stays set until a
// test resets it, so one SetEvent releases every waiting read, whereas `entered` is used up by the
// single wait that sees it.
struct GateLog {
    CRITICAL_SECTION section;
    std::vector<int> reads;
    HANDLE open = CreateEventA(nullptr, TRUE, TRUE, nullptr);   // manual reset, initially open
    HANDLE entered = CreateEventA(nullptr, FALSE, FALSE, nullptr);  // a read has begun
    GateLog() { InitializeCriticalSection(&section); }
};
GateLog& gateLog() {
    // Allocated on first use and never freed, so the section and the events outlast the
    // destruction of static objects at exit.
    static GateLog* log = new GateLog;
    return *log;
}

struct GateFile final : DeviceFile {
    bool in_use = false;
    int number = 0;
    u32 reported = 0;   // what getSize says
    u32 available = 0;  // what reads give
    u32 position = 0;

    int isImmediateOperation(u32 op) override { return op == kFileOpOpen || op == kFileOpClose; }
    s32 open(const char* path, u32, u32) override {
        // gate0:/N-REPORTED-AVAILABLE
        const char* name = std::strchr(path, '/');
        // All three numbers must be there or the open fails. "gate0:/7-100-40" is a file of bytes
        // of value 7 that reports 100 bytes and gives 40.
        if (!name || std::sscanf(name + 1, "%d-%u-%u", &number, &reported, &available) != 3) return WQ_ERR_CANNOT_OPEN;
        position = 0;
        return WQ_OK;
    }
    s32 close() override {
        // Frees the slot, so allocateFile can hand this same object out again.
        in_use = false;
        return WQ_OK;
    }
    s32 getSize(u32* out) override {
        *out = reported;
        return WQ_OK;
    }
    s32 read(void* buffer, u32 size, u32* count, u32 priority) override {
        return readAt(position, buffer, size, count, priority);
    }
    s32 readAt(u32 offset, void* buffer, u32 size, u32* count, u32) override {
        GateLog& log = gateLog();
        // Signalled before the wait, so a test knows that the worker is held inside this read
        // before it queues anything more.
        SetEvent(log.entered);
        // The limit of 20 seconds keeps a gate left closed from holding the worker for ever; the
        // read then goes on as if it had been opened.
        WaitForSingleObject(log.open, 20000);
        EnterCriticalSection(&log.section);
        log.reads.push_back(number);
        LeaveCriticalSection(&log.section);
        // The comparison comes first because the subtraction is unsigned: offset 50 with 40
        // available must give 0, not a huge number.
        const u32 left = offset < available ? available - offset : 0;
        const u32 n = size < left ? size : left;
        std::memset(buffer, number, n);
        // An offset read moves the position too, so a plain read after it goes on from where it
        // ended.
        position = offset + n;
        *count = n;
        return WQ_OK;
    }
    s32 write(const void*, u32, u32* count) override {
        *count = 0;
        return WQ_ERR_NOT_SUPPORTED;
    }
    s32 seek(s32 offset, u32, u32* out) override {
        position = u32(offset);
        *out = position;
        return WQ_OK;
    }
};

struct GateDevice final : KernelDevice {
    GateFile files[16];
    s32 matchName(const char* path) override { return std::strncmp(path, "gate0:", 6) == 0 ? WQ_OK : WQ_ERR_NOT_SUPPORTED; }
    s32 convertPath(char*, u32) override { return WQ_OK; }
    DeviceFile* allocateFile() override {
        for (GateFile& f : files)
            if (!f.in_use) {
                // Claimed here rather than in open, so a slot is taken even if the open that
                // follows fails; close releases it. With all 16 taken the caller gets null.
                f.in_use = true;
                return &f;
            }
        return nullptr;
    }
};

GateDevice& gateDevice() {
    // The initializer runs on the first call only, so the SetUp of each test can call this without
    // registering the device again.
    static GateDevice* device = [] {
        auto* d = new GateDevice;
        wqRegisterDevice(d);  // the registry keeps devices for the process's life
        return d;
    }();
    return *device;
}

// ---------------------------------------------------------------------------------------

std::string tempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // GetTempPathA returns a path that ends in a backslash, so none is added here. The process id
    // keeps two runs at the same time out of each other's folder.
    std::string folder = std::string(base) + "wqfiles" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void writeHostFile(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A fatal assertion returns from this helper only. The failure is recorded, but the calling
    // test carries on.
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

// Works depth first, because RemoveDirectoryA removes only an empty folder.
void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Every listing of a subfolder holds these two names. Following them would recurse
            // without end or climb to the parent and delete its files.
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
            else DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        // Closed before the folder is removed, since an open search handle can keep the folder
        // from going away.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

class KernelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(wqInitializeEx(0x2000000, 6000), 0);
        gateDevice();
        folder = tempFolder();
        ASSERT_EQ(wqMount("/t", folder.c_str(), 0), WQ_OK);
        // A baseline taken after the mount, so TearDown measures only what the test itself left
        // open.
        open_before = wqGetOpenFileCount();
    }
    void TearDown() override {
        // Comes first: a test that stopped at a failed assertion may have left the gate closed
        // with the worker waiting behind it. The counts are read while the kernel still runs, and
        // the folder goes last, once nothing should hold its files open.
        SetEvent(gateLog().open);
        EXPECT_EQ(wqGetOpenFileCount(), open_before) << "file records left open";
        EXPECT_EQ(wqGetOpenHabCount(), 0u);
        wqUnmountAll();
        wqTerminate();
        removeTree(folder);
    }
    std::string host(const char* name) const { return folder + "\\" + name; }

    // Returns the bytes or "error N", so one string comparison covers both outcomes.
    static std::string loadWhole(const char* path, s32* result = nullptr) {
        // Starts as a non-null pointer, with 77 as the size, so a failing load that leaves its
        // outputs untouched is caught by the checks below.
        void* data = &data;
        u32 size = 77;
        const s32 r = wqLoadDataFromFile(path, &data, &size);
        if (result) *result = r;
        if (r < 0) {
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(size, 0u);
            return "error " + std::to_string(r);
        }
        // An empty file loads as a null pointer with size 0, so no string is built from `data` in
        // that case.
        std::string bytes = size ? std::string(static_cast<char*>(data), size) : std::string();
        wqFreeData(data);
        return bytes;
    }

    std::string folder;
    u32 open_before = 0;
};

TEST_F(KernelFiles, WholeFileLoadsSynchronously) {
    writeHostFile(host("a.bin"), "contents of a");
    writeHostFile(host("empty.bin"), "");
    wqResetTotalBytesRead();
    EXPECT_EQ(loadWhole("/t/a.bin"), "contents of a");
    // "contents of a" is 13 bytes long; the empty file written beside it has not been read yet.
    EXPECT_EQ(wqGetTotalBytesRead(), 13u);
    void* data = &data;
    u32 size = 5;
    EXPECT_EQ(wqLoadDataFromFile("/t/empty.bin", &data, &size), WQ_OK);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(loadWhole("/t/missing.bin"), "error -51");
    EXPECT_EQ(wqLoadDataFromFile(nullptr, &data, &size), WQ_ERR_NULL_ARGUMENT);
    EXPECT_EQ(wqLoadDataFromFile("/t/a.bin", nullptr, &size), WQ_ERR_NULL_ARGUMENT);
    EXPECT_EQ(loadWhole("/nowhere/a.bin"), "error -51") << "\"/\" (the program folder) serves it";

    // The work folder completes relative names.
    wqSetWorkDir("/t");
    EXPECT_EQ(loadWhole("a.bin"), "contents of a");
}

// A device that reports 100 bytes but hands out 40: the load ends with an error instead of
// asking for the missing bytes for ever.
TEST_F(KernelFiles, AFileShorterThanItsSizeEndsTheLoad) {
    s32 result = 0;
    // Runs on a helper thread so that a load which never ends fails the test after ten seconds
    // instead of hanging it.
    HelperThread load([&] { loadWhole("gate0:/7-100-40", &result); });
    ASSERT_TRUE(load.finishedWithin(10000));
    EXPECT_EQ(result, WQ_ERR_HOST_READ);
}

TEST_F(KernelFiles, WholeFileLoadsInTheBackground) {
    writeHostFile(host("b.bin"), std::string(300000, 'b'));
    KernelFile* file = wqStartLoadingDataFromFile("/t/b.bin");
    ASSERT_NE(file, nullptr);
    // Polls for at least five seconds in all before giving up; the check after the loop tells a
    // finished load from a timeout.
    for (int i = 0; i < 5000 && wqIsFileProcessing(file); ++i) Sleep(1);
    EXPECT_EQ(wqIsFileProcessing(file), 0);
    void* data = nullptr;
    u32 size = 0;
    EXPECT_EQ(wqGetLoadedData(file, &data, &size), WQ_OK);
    ASSERT_EQ(size, 300000u);
    EXPECT_EQ(static_cast<char*>(data)[299999], 'b');
    wqFreeData(data);
    // The first call passed the buffer to the caller, who has freed it. A second must not return
    // the same pointer again, yet it still counts as a success.
    EXPECT_EQ(wqGetLoadedData(file, &data, &size), WQ_OK) << "handed over once";
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(wqGetLoadedData(file, nullptr, &size), WQ_ERR_NULL_ARGUMENT);
    wqCloseFile(file);
    EXPECT_EQ(wqGetLoadedData(file, &data, &size), WQ_ERR_BAD_HANDLE);

    // A missing file: the record exists, the load reports the open's failure.
    KernelFile* missing = wqStartLoadingDataFromFile("/t/none.bin");
    ASSERT_NE(missing, nullptr);
    // No polling before this call: the open's failure must be reported even when the result is
    // asked for straight after the start.
    EXPECT_EQ(wqGetLoadedData(missing, &data, &size), WQ_ERR_CANNOT_OPEN);
    wqCloseFile(missing);

    // Closed before the data were taken: the close waits and frees them.
    MemoryPoolInfo before{}, after{};
    wqGetMemoryInfo(&before);
    KernelFile* dropped = wqStartLoadingDataFromFile("/t/b.bin");
    ASSERT_NE(dropped, nullptr);
    wqCloseFile(dropped);
    wqGetMemoryInfo(&after);
    // Equal use means that the 300000 loaded bytes went back to the pool although nobody fetched
    // them.
    EXPECT_EQ(after.used, before.used);
}

TEST_F(KernelFiles, OpenReadWriteSeekAndSize) {
    KernelFile* file = wqOpenFile("/t/sub/new.txt", WQ_FILE_READ | WQ_FILE_WRITE | WQ_FILE_CREATE, 0);
    ASSERT_NE(file, nullptr) << "mode 4 makes the missing folder above the file";
    u32 count = 0;
    EXPECT_EQ(wqWriteFile(file, "hello world", 11, &count), WQ_OK);
    EXPECT_EQ(count, 11u);
    u32 position = 99;
    // The write left the position at 11, the end of the file. Offset 6 is the "w" of "world".
    EXPECT_EQ(wqSeekFile(file, 6, 0, &position), WQ_OK);
    EXPECT_EQ(position, 6u);
    char buffer[16] = {};
    // Asks for 16 bytes with 5 left: a short read is a success, and `count` tells how much of the
    // buffer is valid.
    EXPECT_EQ(wqReadFile(file, buffer, sizeof buffer, &count), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "world");
    EXPECT_EQ(wqReadFileOffset(file, 0, buffer, 5, &count, 1), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "hello");
    EXPECT_EQ(wqReadFile(file, buffer, 0, &count), WQ_OK);
    EXPECT_EQ(count, 0u);
    u32 size = 0;
    EXPECT_EQ(wqGetFileSize(file, &size), WQ_OK);
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(wqSeekFile(file, -1, 0, &position), WQ_OK) << "a negative offset from the start counts as 0";
    EXPECT_EQ(position, 0u);
    // 9 is no known origin for a seek, and it is refused with the same code as a null argument.
    EXPECT_EQ(wqSeekFile(file, 0, 9, &position), WQ_ERR_NULL_ARGUMENT);
    char path[300];
    EXPECT_EQ(wqGetFilePath(file, path, sizeof path), WQ_OK);
    EXPECT_STREQ(path, "/t/sub/new.txt");
    // The path has 14 characters, so 14 bytes leave no room for the terminating zero; 15 would be
    // the least that fits.
    EXPECT_EQ(wqGetFilePath(file, path, 14), WQ_ERR_BUFFER_TOO_SMALL);
    FileTimeRecord times[3];
    EXPECT_EQ(wqGetFileTime(file, &times[0], nullptr, &times[2]), WQ_ERR_NOT_SUPPORTED);
    EXPECT_EQ(wqReadFile(file, nullptr, 1, &count), WQ_ERR_NULL_ARGUMENT);
    wqCloseFile(file);
    // The pointer is stale by now, and the kernel must recognise that and answer with an error.
    EXPECT_EQ(wqReadFile(file, buffer, 1, &count), WQ_ERR_BAD_HANDLE);
    EXPECT_EQ(wqGetFileSize(file, &size), WQ_ERR_BAD_HANDLE);

    // Append, then truncate.
    file = wqOpenFile("/t/sub/new.txt", WQ_FILE_WRITE | WQ_FILE_APPEND, 0);
    ASSERT_NE(file, nullptr);
    // No seek comes before this write: append mode itself puts the "!" behind the 11 bytes already
    // there.
    wqWriteFile(file, "!", 1, &count);
    wqCloseFile(file);
    EXPECT_EQ(loadWhole("/t/sub/new.txt"), "hello world!");
    // Opening with the truncate flag is enough to empty the file; nothing is written before the
    // close.
    file = wqOpenFile("/t/sub/new.txt", WQ_FILE_WRITE | WQ_FILE_TRUNCATE, 0);
    wqCloseFile(file);
    EXPECT_EQ(loadWhole("/t/sub/new.txt"), "");

    EXPECT_EQ(wqOpenFile("/t/missing.txt", WQ_FILE_READ, 0), nullptr);
    EXPECT_EQ(wqOpenFile(nullptr, WQ_FILE_READ, 0), nullptr);
}

TEST_F(KernelFiles, ThirtyTwoRecords) {
    writeHostFile(host("f.bin"), "f");
    std::vector<KernelFile*> files;
    const u32 base = wqGetOpenFileCount();
    // Starts at the number of records already in use, so the loop fills the table to exactly 32
    // whatever was open before.
    for (u32 i = base; i < 32; ++i) files.push_back(wqOpenFile("/t/f.bin", WQ_FILE_READ, 0));
    for (KernelFile* f : files) ASSERT_NE(f, nullptr);
    EXPECT_EQ(wqGetOpenFileCount(), 32u);
    EXPECT_EQ(wqOpenFile("/t/f.bin", WQ_FILE_READ, 0), nullptr);
    void* data = nullptr;
    u32 size = 0;
    // A whole-file load needs a record of its own while it runs, so a full table stops it as well.
    EXPECT_EQ(wqLoadDataFromFile("/t/f.bin", &data, &size), WQ_ERR_NO_FREE_RECORD);
    for (KernelFile* f : files) wqCloseFile(f);
}

TEST_F(KernelFiles, TheLongestMountPointResolvesThePath) {
    const std::string inner = folder + "\\inner";
    CreateDirectoryA(inner.c_str(), nullptr);
    writeHostFile(host("x.bin"), "outer");
    writeHostFile(inner + "\\x.bin", "inner");
    ASSERT_EQ(wqMount("/t/deep", inner.c_str(), 0), WQ_OK);
    EXPECT_EQ(loadWhole("/t/x.bin"), "outer");
    // "/t" and "/t/deep" both match this path. If the shorter one won, the file would be looked
    // for in a host folder "deep", which does not exist.
    EXPECT_EQ(loadWhole("/t/deep/x.bin"), "inner");
    char physical[300];
    ASSERT_EQ(wqGetPhysicalPath("/t/deep/x.bin", physical, sizeof physical), WQ_OK);
    EXPECT_EQ(std::string(physical), inner + "\\x.bin");
    // Start-up mounted the program's folder at "/".
    ASSERT_EQ(wqGetPhysicalPath("/anything", physical, sizeof physical), WQ_OK);
    // Only the tail is compared, because the front part depends on where the test program lies.
    EXPECT_NE(std::string(physical).find("\\anything"), std::string::npos);
}

// Flag 2 makes every missing folder on the way, on the real host device (whose failure
// code for a missing parent is its one "cannot make" code).
TEST_F(KernelFiles, MakeDirWithFlag2MakesMissingHostFoldersOnTheWay) {
    const auto isFolder = [](const std::string& path) {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so a missing path
        // would pass for a folder without the first comparison.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    EXPECT_EQ(wqMakeDir("/t/a/b/c", 0, 0), WQ_ERR_HOST_MAKE_DIR) << "without flag 2 the parent must exist";
    // The refused call must not leave part of the path behind.
    EXPECT_FALSE(isFolder(host("a")));
    EXPECT_EQ(wqMakeDir("/t/a/b/c", 2, 0), WQ_OK);
    EXPECT_TRUE(isFolder(host("a\\b\\c")));
    // Flag 2 accepts folders that exist on the way, but the last one must still be new.
    EXPECT_EQ(wqMakeDir("/t/a/b/c", 2, 0), WQ_ERR_HOST_MAKE_DIR) << "a folder that is there already";
    EXPECT_EQ(wqMakeDir("/t/a/d", 2, 0), WQ_OK) << "beside one that exists";
    EXPECT_TRUE(isFolder(host("a\\d")));
    KernelFile* file = wqOpenFile("/t/a/b/c/f.bin", WQ_FILE_WRITE | WQ_FILE_CREATE, 0);
    ASSERT_NE(file, nullptr) << "the new folder holds files";
    wqCloseFile(file);
}

// While the worker is held inside an ordinary read, two more ordinary reads and then one
// with priority 1 are queued: the priority read runs first, the others in their order.
TEST_F(KernelFiles, APriorityReadOvertakesQueuedOrdinaryReads) {
    GateLog& log = gateLog();
    KernelFile* files[4];
    for (int i = 0; i < 4; ++i) {
        files[i] = wqOpenFile(("gate0:/" + std::to_string(i) + "-8-8").c_str(), WQ_FILE_READ, 0);
        ASSERT_NE(files[i], nullptr);
    }
    // The log is shared by all tests in the process, so reads from earlier ones are dropped first.
    EnterCriticalSection(&log.section);
    log.reads.clear();
    LeaveCriticalSection(&log.section);
    ResetEvent(log.open);
    // Earlier reads may have left this event set. A stale signal would end the wait below before
    // the worker had taken the first read.
    ResetEvent(log.entered);
    u8 buffers[4][8];
    u32 counts[4] = {};
    auto reader = [&](int i, u32 priority) {
        // `i` and `priority` are copied because the returned lambda outlives the parameters of
        // `reader`; the arrays are locals of the test and are taken by reference.
        return [&, i, priority] { wqReadFileOffset(files[i], 0, buffers[i], 8, &counts[i], priority); };
    };
    HelperThread holder(reader(0, 0));
    ASSERT_EQ(WaitForSingleObject(log.entered, 5000), WAIT_OBJECT_0) << "the worker took the first read";
    HelperThread first(reader(1, 0));
    // A queued read gives no signal, so the pause lets this thread put its read in the queue
    // before the next one starts. The expected order rests on these pauses.
    Sleep(200);
    HelperThread second(reader(2, 2));  // even: ordinary
    Sleep(200);
    HelperThread urgent(reader(3, 1));
    Sleep(200);
    SetEvent(log.open);
    for (HelperThread* t : {&holder, &first, &second, &urgent}) EXPECT_TRUE(t->finishedWithin(10000));
    // Read 0 was already running and cannot be overtaken. Of those waiting, 3 has priority 1 and
    // goes first, then 1 and 2 in the order they were queued.
    EXPECT_EQ(log.reads, (std::vector<int>{0, 3, 1, 2}));
    for (u32 c : counts) EXPECT_EQ(c, 8u);
    for (KernelFile* f : files) wqCloseFile(f);
}

TEST_F(KernelFiles, StreamedAndWholeArchivesFromHostFiles) {
    wqfix::HabWriteOptions packed;
    packed.packed = true;
    const Bytes child = wqfix::writeHab({{"leaf.txt", bytesOf("leaf")}});
    // Covers several kinds of item in one packed archive: names given out of alphabetical order, a
    // nested archive written without packing, and an item of 70000 bytes.
    const Bytes archive = wqfix::writeHab(
        {{"z.txt", bytesOf("zed")}, {"a.txt", bytesOf("ay")}, {"child.hab", child}, {"big", Bytes(70000, 'g')}}, packed);
    writeHostFile(host("arc.hab"), std::string(archive.begin(), archive.end()));
    // The same checks run for both ways of opening, so streaming from the file and holding it in
    // memory must give the same results.
    for (u32 flags : {0u, u32(WQ_HAB_IN_MEMORY)}) {
        HabArchive* hab = wqOpenHab("/t/arc.hab", flags);
        ASSERT_NE(hab, nullptr);
        void* data = nullptr;
        u32 size = 0;
        ASSERT_EQ(wqLoadHabItem(hab, "a.txt", &data, &size), WQ_OK);
        EXPECT_EQ(std::string(static_cast<char*>(data), size), "ay");
        wqReleaseHabItem(data);
        ASSERT_EQ(wqLoadHabItem(hab, "big", &data, &size), WQ_OK);
        EXPECT_EQ(size, 70000u);
        wqReleaseHabItem(data);
        HabArchive* sub = wqOpenChildHab(hab, "child.hab", 0);
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(wqLoadHabItem(sub, "leaf.txt", &data, &size), WQ_OK);
        EXPECT_EQ(std::string(static_cast<char*>(data), size), "leaf");
        wqReleaseHabItem(data);
        // The child is closed ahead of the archive it was opened from, and TearDown expects no
        // archive left open.
        wqCloseHab(sub);
        wqCloseHab(hab);
    }
    EXPECT_EQ(wqOpenHab("/t/none.hab", 0), nullptr);
}

// An archive mounted as hab0: reads through the ordinary file calls.
TEST_F(KernelFiles, AMountedArchiveReadsThroughTheFileCalls) {
    const Bytes archive = wqfix::writeHab({{"tex/a.bmr", bytesOf("bitmap bytes")}, {"b.txt", bytesOf("bee")}});
    writeHostFile(host("arc.hab"), std::string(archive.begin(), archive.end()));
    // A failed mount must leave the mount point free, since the next line uses the same "/hab".
    EXPECT_EQ(wqMountHab("/hab", "/t/none.hab", 0), WQ_ERR_CANNOT_OPEN);
    ASSERT_EQ(wqMountHab("/hab", "/t/arc.hab", 0), WQ_OK);

    KernelFile* file = wqOpenFile("/hab/tex/a.bmr", WQ_FILE_READ, 0);
    ASSERT_NE(file, nullptr);
    u32 size = 0;
    EXPECT_EQ(wqGetFileSize(file, &size), WQ_OK);
    EXPECT_EQ(size, 12u);
    u32 position = 0, count = 0;
    // Offset 7 of the 12 bytes is where "bytes" begins, so the read of 32 returns the last 5.
    EXPECT_EQ(wqSeekFile(file, 7, 0, &position), WQ_OK);
    char buffer[32] = {};
    EXPECT_EQ(wqReadFile(file, buffer, sizeof buffer, &count), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "bytes");
    EXPECT_EQ(wqReadFileOffset(file, 0, buffer, 6, &count, 1), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "bitmap");
    wqCloseFile(file);

    EXPECT_EQ(loadWhole("/hab/b.txt"), "bee");
    // The device name reaches the same item without going through the mount point.
    EXPECT_EQ(loadWhole("hab0:/b.txt"), "bee");
    EXPECT_EQ(loadWhole("/hab/none.txt"), "error -51");
    EXPECT_EQ(wqGetDeviceTryCount("hab0:"), 0u) << "the host device's count: its file's device";

    EXPECT_EQ(wqUnmountHab("/hab"), WQ_OK);
    EXPECT_EQ(loadWhole("/hab/b.txt"), "error -51");
}

TEST_F(KernelFiles, RequestsBeginAndEndInOrder) {
    writeHostFile(host("r.bin"), "request data");
    ASSERT_EQ(wqInitializeRequest(4), WQ_OK);
    AsyncRequest* request = wqCreateRequest();
    ASSERT_NE(request, nullptr);

    EXPECT_EQ(wqBeginOpenFile("/t/r.bin", WQ_FILE_READ, 0, request), WQ_OK);
    // A request carries one operation at a time: until the first open is ended, another begin is
    // refused.
    EXPECT_EQ(wqBeginOpenFile("/t/r.bin", WQ_FILE_READ, 0, request), WQ_ERR_REQUEST_ORDER);
    KernelFile* file = nullptr;
    EXPECT_EQ(wqEndOpenFile(&file, request), WQ_OK);
    ASSERT_NE(file, nullptr);
    // Kept because the failing end below sets `file` to null, and the open file must still be
    // closed.
    KernelFile* first = file;
    EXPECT_EQ(wqEndOpenFile(&file, request), WQ_ERR_REQUEST_ORDER);
    EXPECT_EQ(file, nullptr) << "a failed end clears the handle";
    wqCloseFile(first);

    char buffer[32] = {};
    wqResetTotalBytesRead();
    // Begin accepts the null handle; the error comes out at the end call, which also clears
    // `count`.
    EXPECT_EQ(wqBeginReadFile(nullptr, buffer, 1, request), WQ_OK);
    u32 count = 9;
    EXPECT_EQ(wqEndReadFile(&count, request), WQ_ERR_BAD_HANDLE);
    EXPECT_EQ(count, 0u);
    KernelFile* opened = wqOpenFile("/t/r.bin", WQ_FILE_READ, 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(wqBeginReadFile(opened, buffer, sizeof buffer, request), WQ_OK);
    EXPECT_EQ(wqWaitForRequestCompletion(request), WQ_OK);
    // Waiting does not end the operation: the request still counts as completed, and the end call
    // after it still delivers the count.
    EXPECT_EQ(wqIsRequestCompleted(request), 1);
    EXPECT_EQ(wqEndReadFile(&count, request), WQ_OK);
    EXPECT_EQ(std::string(buffer, count), "request data");
    // The 12 bytes of "request data"; the failed read on the null handle added nothing.
    EXPECT_EQ(wqGetTotalBytesRead(), 12u);
    EXPECT_EQ(wqBeginCloseFile(opened, request), WQ_OK);
    EXPECT_EQ(wqEndCloseFile(request), WQ_OK);

    EXPECT_EQ(wqBeginOpenFile("/t/r.bin", WQ_FILE_READ, 0, request), WQ_OK);
    EXPECT_EQ(wqEndOpenFile(nullptr, request), WQ_ERR_NULL_ARGUMENT) << "the opened file is closed again";
    // That this begin is accepted shows that the failed end above still finished its operation and
    // left the request free again.
    EXPECT_EQ(wqBeginOpenFile(nullptr, WQ_FILE_READ, 0, request), WQ_OK);
    EXPECT_EQ(wqEndOpenFile(&file, request), WQ_ERR_NULL_ARGUMENT);
    EXPECT_EQ(wqBeginOpenFile("/t/none.bin", WQ_FILE_READ, 0, request), WQ_OK);
    EXPECT_EQ(wqEndOpenFile(&file, request), WQ_ERR_CANNOT_OPEN);
    EXPECT_EQ(wqBeginCloseFile(nullptr, request), WQ_OK);
    EXPECT_EQ(wqEndCloseFile(request), WQ_ERR_BAD_HANDLE);

    EXPECT_EQ(wqBeginLoadOverlay(nullptr, nullptr, request), WQ_OK);
    EXPECT_EQ(wqEndLoadOverlayForDebug(nullptr, request), WQ_ERR_NOT_SUPPORTED);
    // The debug variant has already ended the operation, so nothing is left for this one to end or
    // for the next call to wait for.
    EXPECT_EQ(wqEndLoadOverlayForRelease(nullptr, request), WQ_ERR_REQUEST_ORDER);
    EXPECT_EQ(wqWaitForRequestCompletion(request), WQ_ERR_REQUEST_ORDER);
    EXPECT_EQ(wqBeginOpenFile("x", 0, 0, nullptr), WQ_ERR_NULL_REQUEST);
    EXPECT_EQ(wqEndCloseFile(nullptr), WQ_ERR_NULL_REQUEST);
    EXPECT_EQ(wqIsRequestCompleted(nullptr), 0);
    EXPECT_EQ(wqReleaseRequest(request), WQ_OK);
    // A request already released is answered with the same code as a null pointer.
    EXPECT_EQ(wqReleaseRequest(request), WQ_ERR_NULL_REQUEST);
}

// Release while the worker is still inside the request's read: it waits, so the arena the
// command lives in is never given up under the worker.
TEST_F(KernelFiles, ReleasingARequestWaitsForItsPendingCommand) {
    GateLog& log = gateLog();
    ASSERT_EQ(wqInitializeRequest(2), WQ_OK);
    AsyncRequest* request = wqCreateRequest();
    KernelFile* file = wqOpenFile("gate0:/5-16-16", WQ_FILE_READ, 0);
    ASSERT_NE(file, nullptr);
    ResetEvent(log.open);
    ResetEvent(log.entered);
    u8 buffer[16];
    ASSERT_EQ(wqBeginReadFile(file, buffer, sizeof buffer, request), WQ_OK);
    ASSERT_EQ(WaitForSingleObject(log.entered, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(wqIsRequestCompleted(request), 0);
    // Released from a helper thread because the call blocks, and this thread is the one that has
    // to open the gate.
    HelperThread release([&] { EXPECT_EQ(wqReleaseRequest(request), WQ_OK); });
    EXPECT_FALSE(release.finishedWithin(300)) << "release returned while the command was pending";
    SetEvent(log.open);
    EXPECT_TRUE(release.finishedWithin(10000));
    // The device fills the buffer with the file's number, 5. Finding it in the last of the 16
    // bytes shows that the read was completed, not dropped.
    EXPECT_EQ(buffer[15], 5);
    // A request released with an open that was never ended gives the record back.
    AsyncRequest* again = wqCreateRequest();
    ASSERT_NE(again, nullptr);
    // Taken with the gate file still open, so an equal count afterwards means that just the record
    // of "o.bin" came back.
    const u32 open_files = wqGetOpenFileCount();
    writeHostFile(host("o.bin"), "o");
    EXPECT_EQ(wqBeginOpenFile("/t/o.bin", WQ_FILE_READ, 0, again), WQ_OK);
    EXPECT_EQ(wqReleaseRequest(again), WQ_OK);
    EXPECT_EQ(wqGetOpenFileCount(), open_files);
    wqCloseFile(file);
}

TEST_F(KernelFiles, ProfilesReadFromAFileWrittenWithCrLf) {
    const std::string text = wqfix::writeIni({{"GENERAL", {{"WINDOWSIZE", "2"}, {"FULLSCREEN", "1"}}},
                                              {"names", {{"player", "\x83\x5c\x83\x74\x83\x67"}}}});
    writeHostFile(host("settings.ini"), text);
    IniProfile* profile = wqOpenProfile("/t/settings.ini");
    ASSERT_NE(profile, nullptr);
    // The file holds "GENERAL": section names match whatever their case, and so does the key
    // "WindowSize" below.
    IniSection* general = wqGetProfileSection(profile, "general");
    ASSERT_NE(general, nullptr);
    EXPECT_STREQ(wqGetProfileString(profile, general, "WindowSize"), "2");
    EXPECT_STREQ(wqGetProfileString(profile, general, "FULLSCREEN"), "1");
    // The value must come back byte for byte, including its 5c, which on its own would be a
    // backslash in ASCII.
    EXPECT_STREQ(wqGetProfileString(profile, wqGetProfileSection(profile, "NAMES"), "player"), "\x83\x5c\x83\x74\x83\x67");
    wqCloseProfile(profile);
    EXPECT_EQ(wqOpenProfile("/t/none.ini"), nullptr);
}

// Global because the trace procedure is a plain function that gets only the text. Each test clears
// it before use.
std::vector<std::string> g_traced;
void capture(const char* text) { g_traced.emplace_back(text); }

TEST_F(KernelFiles, ProfilerReportsThroughTheTrace) {
    ASSERT_EQ(wqInitializeProfiler(1, 0), WQ_OK);
    wqSetProfileName(0, "sleep");
    // With an interval of 0, the one update after the measurement must already produce the report.
    wqSetProfileInterval(0);
    g_traced.clear();
    wqSetTraceProc(capture);
    wqBeginProfile(0);
    Sleep(5);
    wqEndProfile(0);
    wqUpdateAllProfilers();
    // Switched off before the checks, so nothing the kernel traces later, during TearDown for
    // example, lands in the list.
    wqSetTraceProc(nullptr);
    ASSERT_EQ(g_traced.size(), 1u);
    // rfind from position 0 compares the beginning only; the measured time that follows differs
    // from run to run.
    EXPECT_EQ(g_traced[0].rfind("WqlKrnl : [000] sleep          : ", 0), 0u) << g_traced[0];
}

// The profilers' entries live in the system pool: once wqTerminate has released it, no
// profiler call may reach them, and a profiler can be set up again after the next start.
TEST(KernelFilesStartUp, TerminateForgetsTheProfilers) {
    ASSERT_EQ(wqInitializeEx(0x1000000, 1000), 0);
    ASSERT_EQ(wqInitializeProfiler(2, 0), WQ_OK);
    ASSERT_EQ(wqInitializeSystemProfiler(2, 0), WQ_OK);
    // Gives entry 1 a finished measurement, so there would be something to report if the entries
    // were still reached after the kernel ends.
    wqBeginProfile(1);
    Sleep(2);
    wqEndProfile(1);
    wqTerminate();

    g_traced.clear();
    // The trace is on during all the calls below, so a report from a forgotten entry would show up
    // in the list.
    wqSetTraceProc(capture);
    wqSetProfileInterval(0);
    wqSetSystemProfileInterval(0);
    wqBeginProfile(1);
    wqSetProfileName(1, "after");
    wqEndProfile(1);
    wqBeginSystemProfile(0);
    wqEndSystemProfile(0);
    wqUpdateAllProfilers();
    wqSetTraceProc(nullptr);
    // front() is evaluated only when the check fails, that is, when the list has an element.
    EXPECT_TRUE(g_traced.empty()) << g_traced.front();
    EXPECT_EQ(wqInitializeProfiler(1, 0), WQ_ERR_NO_MEMORY) << "no system pool now, and nothing set up";

    ASSERT_EQ(wqInitializeEx(0x1000000, 1000), 0);
    EXPECT_EQ(wqInitializeProfiler(1, 0), WQ_OK);
    wqTerminate();
}

// Starting the kernel again keeps one mount of the program folder, not one per start.
TEST(KernelFilesStartUp, RepeatedStartsLeaveTheMountTableFree) {
    // Twenty starts are more than the mount table can hold, so one entry left behind by each would
    // fill it before the mounts below.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(wqInitializeEx(0x1000000, 1000), 0);
        wqTerminate();
    }
    ASSERT_EQ(wqInitializeEx(0x1000000, 1000), 0);
    EXPECT_EQ(wqInitializeRequest(1), WQ_OK);
    // These 15 mounts and the program folder at "/" make 16 entries, which is why the next mount
    // is refused.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(wqMount(("/m" + std::to_string(i)).c_str(), ".", 0), WQ_OK) << i;
    EXPECT_EQ(wqMount("/full", ".", 0), WQ_ERR_TABLE_FULL);
    wqUnmountAll();
    wqTerminate();
    // It succeeded after the start above; once the kernel has ended, the same call must report
    // that there is no request system.
    EXPECT_EQ(wqInitializeRequest(1), WQ_ERR_NO_REQUEST_SYSTEM);
}

}  // namespace
