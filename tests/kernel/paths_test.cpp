// Mounts, devices and paths over recording devices: the longest mount point wins, mount
// arguments are normalised and checked, device operations are forwarded, folders complete
// names, paths split into parts, and names from data files never leave their folder.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel_device.h"
#include "kernel_internal.h"

namespace {

// Accepts names that begin with its prefix (an empty prefix: drive letters and names
// without a colon, as the host device does) and records what it is asked.
struct RecordingDevice : KernelDevice {
    // The accepted prefix also works as a selector: an empty one switches matchName to the host
    // rule instead of matching everything.
    explicit RecordingDevice(std::string accepted) : prefix(std::move(accepted)) {}
    std::string prefix;
    // The result fields let a test choose what the next call answers, while the counters and lists
    // keep what arrived. WQ_OK is the default, so a test sets just the failure it needs.
    s32 initialise_result = WQ_OK;
    int initialised = 0;
    s32 mount_result = WQ_OK;
    s32 unmount_result = WQ_OK;
    u32 mount_flags = 0;
    std::vector<std::string> mounted, unmounted, made, formatted;
    std::set<std::string> folders{"m"};  // what exists for makeDir
    u32 make_attribute = 0;

    s32 matchName(const char* path) override {
        if (prefix.empty()) {  // the host device's rule
            // The cast to u8 keeps isalpha defined for bytes above 127. For an empty name
            // isalpha(0) is false, so path[1] is not read past the terminator.
            const bool drive = std::isalpha(u8(path[0])) && path[1] == ':';
            return drive || !std::strchr(path, ':') ? WQ_OK : WQ_ERR_NOT_SUPPORTED;
        }
        // strncmp stops at the end of a shorter path, so "dev" against "dev0:" is a plain mismatch
        // and not an overrun.
        return std::strncmp(path, prefix.c_str(), prefix.size()) == 0 ? WQ_OK : WQ_ERR_NOT_SUPPORTED;
    }
    s32 initialize() override {
        ++initialised;
        return initialise_result;
    }
    // Each slash is replaced by one backslash in place, so the length cannot grow and the size
    // argument is not needed. This is why the expected physical paths below contain backslashes.
    s32 convertPath(char* buffer, u32) override {
        for (char* c = buffer; *c; ++c)
            if (*c == '/') *c = '\\';
        return WQ_OK;
    }
    s32 mount(char* device_path, u32 size, u32 flags) override {
        // The path arrives in a writable buffer, and its size must be announced as 260 at every
        // mount.
        EXPECT_EQ(size, 260u);
        mounted.emplace_back(device_path);
        mount_flags = flags;
        return mount_result;
    }
    s32 unmount(const char* device_path) override {
        unmounted.emplace_back(device_path);
        return unmount_result;
    }
    s32 format(const char* path) override {
        formatted.emplace_back(path);
        // A value no other method here returns, so a test that sees 7 knows the result came from
        // this call unchanged.
        return 7;
    }
    // A folder can be made only inside one that exists; -51 says the parent is missing.
    s32 makeDir(const char* path, u32, u32 attribute) override {
        // The parent is the text before the last backslash: "m\a\b" needs "m\a" in the set. A path
        // without a backslash has no parent to check. The attribute is stored even when the call
        // is then refused, but the path is recorded only on success.
        std::string p(path);
        make_attribute = attribute;
        const auto cut = p.find_last_of('\\');
        if (cut != std::string::npos && !folders.count(p.substr(0, cut))) return WQ_ERR_CANNOT_OPEN;
        folders.insert(p);
        made.push_back(p);
        return WQ_OK;
    }
};

// Puts two devices behind the global mount table and device registry. Their name tests do not
// overlap: "dev0:..." has a colon but no drive letter, so host refuses it, and named refuses the
// rest. Which device received a call therefore shows how the name was resolved.
class Mounts : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables outlive a test, so they are reset before the devices are registered. The
        // reset in TearDown runs while the two registered members still exist.
        mountsResetForTest();
        ASSERT_EQ(wqRegisterDevice(&named), WQ_OK);
        ASSERT_EQ(wqRegisterDevice(&host), WQ_OK);
    }
    void TearDown() override { mountsResetForTest(); }

    // Folds the result code and the path into one string, so a table can expect either: a result
    // of -23 becomes "error -23", and success gives the buffer.
    static std::string physical(const char* path) {
        char buffer[300];
        const s32 result = wqGetPhysicalPath(path, buffer, sizeof buffer);
        return result < 0 ? "error " + std::to_string(result) : std::string(buffer);
    }

    RecordingDevice named{"dev0:"};
    RecordingDevice host{""};
};

TEST_F(Mounts, TheLongestMountPointWins) {
    ASSERT_EQ(wqMount("/", "root", 0), WQ_OK);
    ASSERT_EQ(wqMount("/a", "A", 0), WQ_OK);
    ASSERT_EQ(wqMount("/ab", "AB", 0), WQ_OK);
    struct Case { const char* path; const char* expected; };
    // For "/ab/x" both "/" and "/ab" apply and the longer one serves, leaving "\x" to follow "AB".
    // Either slash ends a mount point. "hdd0:x" has a colon without being a drive letter, so both
    // devices refuse it.
    const Case cases[] = {
        {"/ab/x", "AB\\x"}, {"/a/x", "A\\x"}, {"/ab", "AB"}, {"/ab\\y", "AB\\y"},
        {"/abc", "root\\abc"},             // /ab must end at a separator: "/" serves it
        {"/", "root\\"},
        {"c:\\x", "c:\\x"},                // not virtual: the first device whose name test takes it
        {"dev0:x/y", "dev0:x\\y"},
        {"hdd0:x", "error -23"},
    };
    for (const auto& c : cases) EXPECT_EQ(physical(c.path), c.expected) << c.path;
    // "/a" and "/ab" are still mounted, but neither ends at a separator within "/abc", so without
    // "/" nothing serves it.
    EXPECT_EQ(wqUnmount("/"), WQ_OK);
    EXPECT_EQ(physical("/abc"), "error -42");
}

TEST_F(Mounts, EqualMountPointsTheLaterEntryWins) {
    ASSERT_EQ(wqMount("/d", "first", 0), WQ_OK);
    // A repeated mount point is accepted, not reported as a duplicate.
    ASSERT_EQ(wqMount("/d", "second", 0), WQ_OK);
    EXPECT_EQ(physical("/d/x"), "second\\x");
}

TEST_F(Mounts, ArgumentsAreNormalisedAndChecked) {
    // Both arguments lose their trailing separator before use: the device is given "." and the
    // mount point matches as "/data". The lookup then puts a single separator between "." and
    // "x.bin".
    ASSERT_EQ(wqMount("/data/", "./", 0), WQ_OK);
    EXPECT_EQ(host.mounted.back(), ".");
    EXPECT_EQ(host.mount_flags, 15u) << "flags 0 mean 15";
    EXPECT_EQ(physical("/data/x.bin"), ".\\x.bin");

    // 261 characters with the leading slash, one over the limit.
    const std::string long_name = "/" + std::string(260, 'n');
    struct Case { const char* what; const char* point; const char* path; s32 expected; };
    const Case cases[] = {
        {"null mount point", nullptr, "x", WQ_ERR_NULL_ARGUMENT},
        {"null device path", "/x", nullptr, WQ_ERR_NULL_ARGUMENT},
        {"not beginning with /", "x", "x", WQ_ERR_BAD_MOUNT_POINT},
        {"empty mount point", "", "x", WQ_ERR_BAD_MOUNT_POINT},
        {"empty device path", "/x", "", WQ_ERR_BAD_MOUNT_POINT},
        {"mount point over 260", long_name.c_str(), "x", WQ_ERR_NAME_TOO_LONG},
        {"no device takes it", "/x", "hdd0:", WQ_ERR_NO_DEVICE},
    };
    for (const auto& c : cases) EXPECT_EQ(wqMount(c.point, c.path, 0), c.expected) << c.what;
    // 260 characters after dropping a trailing separator fit.
    EXPECT_EQ(wqMount((long_name.substr(0, 260) + "/").c_str(), "x", 0), WQ_OK);

    // Any device error other than WQ_ERR_NOT_SUPPORTED must come back unchanged. "/" is not
    // mounted in this test, so no shorter mount point could serve "/r/x" and hide a leftover
    // entry.
    named.mount_result = -99;
    EXPECT_EQ(wqMount("/r", "dev0:", 0), -99);
    EXPECT_EQ(physical("/r/x"), "error -42") << "a refused mount leaves no entry";
    named.mount_result = WQ_ERR_NOT_SUPPORTED;
    EXPECT_EQ(wqMount("/r", "dev0:", 0), WQ_OK) << "a device that takes no part in mounting";
    EXPECT_EQ(physical("/r/x"), "dev0:\\x");
}

TEST_F(Mounts, TheTableHoldsSixteen) {
    for (int i = 0; i < 16; ++i) ASSERT_EQ(wqMount(("/m" + std::to_string(i)).c_str(), "x", 0), WQ_OK);
    EXPECT_EQ(wqMount("/more", "x", 0), WQ_ERR_TABLE_FULL);
    // Removing one entry must free its place at once: "/more", refused just before, now fits.
    EXPECT_EQ(wqUnmount("/m3"), WQ_OK);
    EXPECT_EQ(wqMount("/more", "x", 0), WQ_OK);
    EXPECT_EQ(wqUnmountAll(), WQ_OK);
    // One call for "/m3" and sixteen from wqUnmountAll. The refused "/more" had no entry and adds
    // none.
    EXPECT_EQ(host.unmounted.size(), 17u);
    EXPECT_EQ(physical("/more/x"), "error -42");
}

TEST_F(Mounts, UnmountChecksAndKeepsARefusedEntry) {
    EXPECT_EQ(wqUnmount(nullptr), WQ_ERR_NULL_ARGUMENT);
    EXPECT_EQ(wqUnmount("x"), WQ_ERR_BAD_MOUNT_POINT);
    EXPECT_EQ(wqUnmount("/none"), WQ_ERR_NOT_MOUNTED);
    ASSERT_EQ(wqMount("/n", "dev0:", 0), WQ_OK);
    // An unmount the device refuses must keep the entry, or the path would stop resolving while
    // the device still holds the mount. wqUnmountAll follows the same rule: had it dropped "/n",
    // the final wqUnmount would report WQ_ERR_NOT_MOUNTED.
    named.unmount_result = -77;
    EXPECT_EQ(wqUnmount("/n"), -77);
    EXPECT_EQ(physical("/n/x"), "dev0:\\x");
    EXPECT_EQ(wqUnmountAll(), -77);
    // As with mounting, this code means the device takes no part, so the entry goes and the caller
    // sees success.
    named.unmount_result = WQ_ERR_NOT_SUPPORTED;
    EXPECT_EQ(wqUnmount("/n"), WQ_OK);
}

TEST_F(Mounts, UpperCaseFlagRaisesOnlyTheRest) {
    // The device path given to wqMount keeps its case; the part of the name after the mount point
    // is raised.
    ASSERT_EQ(wqMount("/up", "dev0:lower", 32), WQ_OK);
    EXPECT_EQ(physical("/up/a/b.txt"), "dev0:lower\\A\\B.TXT");
}

TEST_F(Mounts, PhysicalPathFitsItsBufferAndMayShareIt) {
    ASSERT_EQ(wqMount("/data", "some/long/folder", 0), WQ_OK);
    char buffer[32] = "/data/file.bin";
    // Input and output are the same array, and the result (25 characters) is longer than the name
    // (14), so the name must not be overwritten while it is still being read.
    ASSERT_EQ(wqGetPhysicalPath(buffer, buffer, sizeof buffer), WQ_OK);
    EXPECT_STREQ(buffer, "some\\long\\folder\\file.bin");
    // "some\long\folder\file.bin" has 25 characters and needs 26 bytes with its terminator, one
    // too many. Dropping the last letter makes it fit exactly.
    char small[25];
    EXPECT_EQ(wqGetPhysicalPath("/data/file.bin", small, sizeof small), WQ_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(wqGetPhysicalPath("/data/file.bi", small, sizeof small), WQ_OK);
    EXPECT_EQ(wqGetPhysicalPath(nullptr, small, sizeof small), WQ_ERR_NULL_ARGUMENT);
    // A name that is not virtual is held to the buffer size too.
    EXPECT_EQ(wqGetPhysicalPath("nocolon", small, 4), WQ_ERR_BUFFER_TOO_SMALL);
}

TEST_F(Mounts, ADeviceStartsOnceAndOneThatCannotStartServesNothing) {
    EXPECT_EQ(physical("dev0:a"), "dev0:a");
    EXPECT_EQ(physical("dev0:b"), "dev0:b");
    // Two lookups, one start: the registry has to remember that the device is already running.
    EXPECT_EQ(named.initialised, 1);

    // Empties the registry so that broken can be registered ahead of named. Both accept "dev0:a",
    // so broken is tried first, and its failed start must pass the name on instead of ending the
    // search.
    mountsResetForTest();
    RecordingDevice broken{"dev0:"};
    broken.initialise_result = -1;
    ASSERT_EQ(wqRegisterDevice(&broken), WQ_OK);
    ASSERT_EQ(wqRegisterDevice(&named), WQ_OK);
    EXPECT_EQ(deviceForName("dev0:a"), &named) << "the next device that accepts the name";
    EXPECT_EQ(broken.initialised, 1);
}

TEST_F(Mounts, RegistryHoldsSixteenDevices) {
    EXPECT_EQ(wqRegisterDevice(nullptr), WQ_ERR_NULL_ARGUMENT);
    // Starts at 2 because SetUp has registered two devices. The same device may fill several
    // records, and the null refused above uses none.
    for (int i = 2; i < 16; ++i) ASSERT_EQ(wqRegisterDevice(&host), WQ_OK);
    EXPECT_EQ(wqRegisterDevice(&host), WQ_ERR_NO_FREE_RECORD);
}

TEST_F(Mounts, OperationsReachTheDeviceWithItsPath) {
    ASSERT_EQ(wqMount("/f", "dev0:", 0), WQ_OK);
    // The mount point is replaced by "dev0:" and the rest keeps its separator, so the device sees
    // "dev0:\vol".
    EXPECT_EQ(wqFormat("/f/vol"), 7);
    EXPECT_EQ(named.formatted.back(), "dev0:\\vol");
    EXPECT_EQ(wqFormat(nullptr), WQ_ERR_NULL_ARGUMENT);
    EXPECT_EQ(wqFormat("/nothing"), WQ_ERR_NOT_MOUNTED);
    // RecordingDevice does not override these operations, so they answer WQ_ERR_NOT_SUPPORTED.
    // That differs from WQ_ERR_NO_DEVICE below, where no device accepted the name at all.
    EXPECT_EQ(wqQueryDeviceInfo("/f", 1, 0, 0), WQ_ERR_NOT_SUPPORTED);
    EXPECT_EQ(wqGetDeviceStatus("/f"), WQ_ERR_NOT_SUPPORTED);
    EXPECT_EQ(wqRemoveDir("/f/d", nullptr), WQ_ERR_NOT_SUPPORTED);
    EXPECT_EQ(wqDumpDir(nullptr, nullptr), WQ_OK);
    EXPECT_EQ(wqDeleteFile("/f/x", nullptr), WQ_ERR_NOT_SUPPORTED);
    EXPECT_EQ(wqDeleteFile(nullptr, nullptr), WQ_ERR_NULL_ARGUMENT);
    EXPECT_EQ(wqControlDevice("dev0:", 1, 0, 0), WQ_ERR_NOT_SUPPORTED);
    EXPECT_EQ(wqControlDevice("hdd0:", 1, 0, 0), WQ_ERR_NO_DEVICE);
    EXPECT_EQ(wqGetPartitionStatus(nullptr), WQ_ERR_NULL_ARGUMENT);
    // This call returns a handle, so failure shows as null and not as an error code.
    EXPECT_EQ(wqOpenDir("/f/d"), nullptr) << "neither device lists folders";
    EXPECT_EQ(wqReadDir(nullptr, nullptr), WQ_ERR_BAD_HANDLE);
}

TEST_F(Mounts, MakeDirWithFlag2MakesMissingParentsFirst) {
    ASSERT_EQ(wqMount("/m", "m", 0), WQ_OK);
    // "/m" maps to "m", the one folder the device starts with. "m\a" is missing, so the device
    // refuses "m\a\b" and records nothing.
    EXPECT_EQ(wqMakeDir("/m/a/b", 0, 0), WQ_ERR_CANNOT_OPEN) << "without flag 2 the parent must exist";
    EXPECT_EQ(wqMakeDir("/m/a/b/c", 2, 0), WQ_OK);
    // Parents must come first, since the device refuses a child whose parent is absent. It would
    // record a folder made twice, so the list also shows that the existing "m" is not made again.
    EXPECT_EQ(host.made, (std::vector<std::string>{"m\\a", "m\\a\\b", "m\\a\\b\\c"}));
    EXPECT_EQ(host.make_attribute, 511u) << "attribute 0 means 511";
}

TEST_F(Mounts, TryCountsPerKindAndDevice) {
    fileTryCountsReset();
    const u32 expected[6] = {1, 1, 0xFFFFFFFFu, 1, 1, 1};
    for (u32 kind = 0; kind < 6; ++kind) EXPECT_EQ(wqGetFileTryCount(kind), expected[kind]) << kind;
    EXPECT_EQ(wqSetFileTryCount(0, 5), 1u) << "the previous count";
    EXPECT_EQ(wqGetFileTryCount(0), 5u);
    // The 0 is not the previous count, which was 1, and it does not mean the call was ignored: the
    // next line reads back the new count.
    EXPECT_EQ(wqSetFileTryCount(1, 3), 0u) << "no device takes hdd0:";
    EXPECT_EQ(wqGetFileTryCount(1), 3u);
    // Kinds run from 0 to 5; outside that range both calls answer 0.
    EXPECT_EQ(wqGetFileTryCount(6), 0u);
    EXPECT_EQ(wqSetFileTryCount(6, 1), 0u);
    EXPECT_EQ(wqGetDeviceTryCount("dev0:"), 0u);
    EXPECT_EQ(wqGetDeviceTryCount(nullptr), 0u);
}

// ---------------------------------------------------------------------------------------
// Folders and names

std::string fullPath(const char* path, u32 size = 300) {
    // Gives the returned size and the text as one string, such as "7:/a.bin": six characters plus
    // the terminator. The buffer is read only when the size is nonzero and fits; otherwise "-"
    // stands for the text.
    std::vector<char> buffer(size + 1, '#');
    const u32 needed = wqGetFullPath(path, buffer.data(), size);
    return std::to_string(needed) + ":" + (needed && needed <= size ? std::string(buffer.data()) : "-");
}

TEST(Folders, WorkFolderCompletesRelativeNames) {
    mountsResetForTest();
    struct Case { const char* work; const char* path; const char* expected; };
    // The work folder is joined with exactly one separator, and a leading "./" or ".\" is dropped.
    // Names starting with a slash, a drive or a double backslash ignore it. Unlike physical paths,
    // full paths keep their slashes as given.
    const Case cases[] = {
        {"/", "a.bin", "7:/a.bin"},
        {"/data/", "x.bin", "12:/data/x.bin"},
        {"/data", "./x.bin", "12:/data/x.bin"},
        {"/data", ".\\x.bin", "12:/data/x.bin"},
        {"/data", "/abs", "5:/abs"},
        {"/data", "c:\\abs", "7:c:\\abs"},
        {"/data", "\\\\srv\\x", "8:\\\\srv\\x"},
        {"", "x", "2:x"},
    };
    for (const auto& c : cases) {
        wqSetWorkDir(c.work);
        EXPECT_EQ(fullPath(c.path), c.expected) << c.work << " + " << c.path;
    }
    wqSetWorkDir("/data");
    // The full size is still reported, so a caller can learn how large a buffer it needs.
    EXPECT_EQ(fullPath("x.bin", 5), "12:-") << "written only when it fits";
    EXPECT_EQ(fullPath(std::string(260, 'n').c_str()), "1:") << "over 260 characters comes out empty";
    // An oversized folder leaves the previous one in force, which is why "x" still completes to
    // "/data/x".
    wqSetWorkDir(std::string(260, 'w').c_str());  // ignored: not under 260 characters
    EXPECT_EQ(fullPath("x"), "8:/data/x");
    EXPECT_EQ(wqGetFullPath(nullptr, nullptr, 0), 0u);
    mountsResetForTest();
}

TEST(Folders, ModuleFolderCompletesModuleNames) {
    mountsResetForTest();
    EXPECT_STREQ(wqGetModuleDir(), "/");
    char buffer[300];
    EXPECT_EQ(wqGetModulePath("mod.dll", buffer, sizeof buffer), 9u);
    EXPECT_STREQ(buffer, "/mod.dll");
    wqSetModuleDir("/modules\\");
    EXPECT_STREQ(wqGetModuleDir(), "/modules");
    // 8 characters for "/modules", one separator, 9 for the name and the terminator make 19.
    EXPECT_EQ(wqGetModulePath("sub/x.dll", buffer, sizeof buffer), 19u);
    EXPECT_STREQ(buffer, "/modules/sub/x.dll");
    // The name is joined although it begins with backslashes, and a separator is still added: 8 +
    // 1 + 7 + 1 = 17.
    EXPECT_EQ(wqGetModulePath("\\\\srv\\x", buffer, sizeof buffer), 17u) << "UNC counts as absolute only for full paths";
    // 8 + 1 + 260 + 1 = 270, where an uncut name would need 410.
    EXPECT_EQ(wqGetModulePath(std::string(400, 'm').c_str(), buffer, sizeof buffer), 270u) << "names cut at 260";
    EXPECT_EQ(wqGetModulePath("x", nullptr, 10), 0u);
    mountsResetForTest();
}

// Put together in order, the three parts give the path again: separators stay with the directory
// and the dot with the extension.
struct SplitCase { const char* path; const char* directory; const char* base; const char* extension; };

TEST(Folders, SplitPathIntoDirectoryBaseAndExtension) {
    const SplitCase cases[] = {
        {"dir/name.ext", "dir/", "name", ".ext"},
        {"name", "", "name", ""},
        {"/", "/", "", ""},
        {"a\\b\\c.tar.gz", "a\\b\\", "c.tar", ".gz"},
        {"dir.d/name", "dir.d/", "name", ""},   // a dot in the directory is no extension
        {".hidden", "", "", ".hidden"},
        {"/x", "", "/x", ""},                    // the first character is tested only in a one-character path
    };
    for (const auto& c : cases) {
        // The "?" shows whether a part was written: an absent part must come out as an empty
        // string, not be left alone.
        char directory[64] = "?", base[64] = "?", extension[64] = "?";
        ASSERT_EQ(wqSplitPath(c.path, directory, 64, base, 64, extension, 64), WQ_OK) << c.path;
        EXPECT_STREQ(directory, c.directory) << c.path;
        EXPECT_STREQ(base, c.base) << c.path;
        EXPECT_STREQ(extension, c.extension) << c.path;
    }
    // "name" needs five bytes and base has four. A failure does not undo the other parts, so after
    // an error the caller may hold a new directory and extension beside an old base.
    char directory[64] = "?", base[4] = "?", extension[64] = "?";
    EXPECT_EQ(wqSplitPath("dir/name.ext", directory, 64, base, sizeof base, extension, 64), WQ_ERR_BUFFER_TOO_SMALL);
    EXPECT_STREQ(extension, ".ext") << "written before the base failed";
    EXPECT_STREQ(directory, "dir/");
    EXPECT_STREQ(base, "?");
    // ".ext" needs five bytes with its terminator, so 4 fails here and 5 succeeds on the next
    // line.
    EXPECT_EQ(wqSplitPath("dir/name.ext", nullptr, 0, nullptr, 0, extension, 4), WQ_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(wqSplitPath("dir/name.ext", nullptr, 0, base, 0, extension, 5), WQ_OK) << "a size of 0 skips a part";
    EXPECT_EQ(wqSplitPath(nullptr, nullptr, 0, nullptr, 0, nullptr, 0), WQ_ERR_NULL_ARGUMENT);
}

// A null joined marks a refused name, for which the buffer must keep its earlier content.
struct DataPathCase { const char* folder; const char* name; s32 result; const char* joined; };

TEST(DataPaths, NamesFromDataFilesStayInsideTheirFolder) {
    // Two dots are refused only as a whole component, so "..." and "a..b" pass. The check goes by
    // the text and not by where the path ends up: "a/.." is refused although it leads back to the
    // folder itself. Colons, leading separators and the empty name are refused with the same code.
    const DataPathCase cases[] = {
        {"data/scene/", "tex.bmr", WQ_OK, "data/scene/tex.bmr"},
        {"data", "a/b.bin", WQ_OK, "data/a/b.bin"},
        {nullptr, "x.bin", WQ_OK, "x.bin"},
        {"", "...", WQ_OK, "..."},
        {"d", "a..b/c", WQ_OK, "d/a..b/c"},
        {"d", "..", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "../x", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "a/../../x", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "a\\..\\x", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "a/..", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "c:x", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "hab0:x", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "\\\\srv\\share\\x", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "/abs", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "\\abs", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "", WQ_ERR_NOT_MOUNTED, nullptr},
        {"d", "\x95\x5c..\x5cx", WQ_ERR_NOT_MOUNTED, nullptr},  // trail byte 0x5C read as a separator: refused
    };
    for (const auto& c : cases) {
        char buffer[64] = "untouched";
        EXPECT_EQ(wqJoinDataPath(c.folder, c.name, buffer, sizeof buffer), c.result) << c.name;
        EXPECT_STREQ(buffer, c.joined ? c.joined : "untouched") << c.name;
    }
    // "data/abc" is 8 characters and needs 9 bytes; "data/ab" with its terminator fills the buffer
    // exactly.
    char small[8];
    EXPECT_EQ(wqJoinDataPath("data", "abc", small, sizeof small), WQ_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(wqJoinDataPath("data", "ab", small, sizeof small), WQ_OK);
    EXPECT_EQ(wqJoinDataPath("data", nullptr, small, sizeof small), WQ_ERR_NULL_ARGUMENT);
}

}  // namespace
