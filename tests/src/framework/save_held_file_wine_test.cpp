// "user.bin" held open by another handle that shares nothing, as a backup or sync tool may
// hold it while the game starts: the load waits a little for it, and a file never let go is
// neither kept aside as damaged nor written over.
#include "save_data.h"
#include "save_files.h"
#include "user_data.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// An unopened file gives an empty vector, so a missing or held file looks the same as an empty
// one.
std::vector<u8> read_file(const std::string& path) {
    std::vector<u8> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<u8>(c));
        std::fclose(f);
    }
    return bytes;
}

class HeldUserFile : public ::testing::Test {
protected:
    std::string folder;
    std::string user;

    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
        // The process id keeps overlapping runs apart. The trailing backslash is needed because
        // file names are appended to the folder as they are.
        folder = std::string(temp) + "wq_held_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        user = folder + save_user_file;
        save_set_folder(folder.c_str());
        save_system_data_reset_for_test();
        // The player's file: defaults written by the first load, then a choice of theirs saved.
        EXPECT_EQ(save_load_user_data_checked(), 0u);
        g_user_data[user_data_difficulty] = 4;
        save_user_data_if_enabled();
        ASSERT_EQ(g_user_file_status, 1u);
        // The second reset lets the next load act as the start-up load again. With the live value
        // at 0, a later 4 can only have come from the file.
        save_system_data_reset_for_test();
        g_user_data[user_data_difficulty] = 0;
    }
    void TearDown() override {
        save_set_folder(nullptr);
        save_system_data_reset_for_test();
        WIN32_FIND_DATAA found{};
        // RemoveDirectoryA takes only an empty folder, so the files go first; the "." and ".."
        // entries are directories and are skipped.
        HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(folder.c_str());
    }

    HANDLE hold() {
        // A share mode of 0 makes further opens for reading or writing fail with a sharing
        // violation until this handle is closed. OPEN_EXISTING keeps the helper from creating a
        // file.
        return CreateFileA(user.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    bool aside_exists() { return GetFileAttributesA((user + ".damaged").c_str()) != INVALID_FILE_ATTRIBUTES; }
};

TEST_F(HeldUserFile, AFileHeldForTheWholeLoadIsLeftAsItIsAndSavingIsOff) {
    // Read before the handle is taken, since read_file could not open the file afterwards. The
    // size check rules out comparing two empty results below.
    const std::vector<u8> before = read_file(user);
    ASSERT_EQ(before.size(), save_user_file_size);
    HANDLE held = hold();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    u64 size = 0;
    u8 image[save_user_file_size];
    EXPECT_EQ(save_file_read_exact(user.c_str(), image, sizeof image, &size), save_read_failed)
        << "a sharing violation is no missing file";

    EXPECT_EQ(save_load_user_data_checked(), 0u);
    EXPECT_EQ(save_writes_blocked(), 1u);
    g_user_data[user_data_difficulty] = 1;
    save_user_data_if_enabled();
    // Released before the comparison, as read_file would get nothing while it is held. Had the
    // save above gone through, its difficulty of 1 would make the bytes differ.
    CloseHandle(held);

    EXPECT_FALSE(aside_exists()) << "a whole file is not kept aside as damaged";
    EXPECT_EQ(read_file(user), before) << "nor written over once it is free";
}

TEST_F(HeldUserFile, AFileLetGoWhileTheLoadWaitsLoads) {
    HANDLE held = hold();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    HANDLE releaser = CreateThread(
        nullptr, 0,
        [](void* handle) -> DWORD {
            // The thread owns the handle from here on, so the test body must not close it too. The
            // load returns 1 only if it is still trying after these 150 ms.
            Sleep(150);
            CloseHandle(static_cast<HANDLE>(handle));
            return 0;
        },
        held, 0, nullptr);
    ASSERT_NE(releaser, nullptr);
    EXPECT_EQ(save_load_user_data_checked(), 1u);
    WaitForSingleObject(releaser, INFINITE);
    CloseHandle(releaser);
    EXPECT_EQ(g_user_data[user_data_difficulty], 4) << "the player's file, read once it was free";
    EXPECT_EQ(save_writes_blocked(), 0u);
    EXPECT_FALSE(aside_exists());
}

} // namespace
