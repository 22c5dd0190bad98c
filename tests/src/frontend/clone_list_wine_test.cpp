// The clone list on the Windows file layer, in a save folder of real files: a match result
// counted in the chosen file with its sealed part unchanged, the thousand dummies of the INI
// section listed whole with the player's "user.bin" kept, and deleting one of two clones of a
// date deletes that one.
#include "app_shell.h"
#include "clone_list.h"
#include "save_data.h"
#include "user_data.h"
#include "versus_controller.h"
#include "wq_kernel.h"
#include "wq_math.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A file that can't be opened gives an empty vector instead of a failure, so a caller must check
// the size before it indexes the bytes.
std::vector<u8> read_file(const std::string& path) {
    std::vector<u8> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // Held as an int because EOF must stay distinct from a 0xFF byte, which sealed data may
        // well contain.
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<u8>(c));
        std::fclose(f);
    }
    return bytes;
}

// Binary mode keeps the "\r\n" of the INI text as written and the byte counts exact. The assertion
// needs a void function, and a failure leaves only this helper, not the calling test.
void write_text(const std::string& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text, f);
    std::fclose(f);
}

// Copies the four bytes because the offset need not be aligned for a u32. The host's own byte
// order is used, which is little-endian on Windows. The offset isn't checked, so offset + 4 must
// lie within the vector.
u32 le32(const std::vector<u8>& bytes, u32 offset) {
    u32 v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Every test gets an emptied folder of its own, with the save layer pointed at it for the length
// of the test. The kernel is started once for the whole suite, not per test.
class CloneListFiles : public ::testing::Test {
protected:
    std::string folder;

    static void SetUpTestSuite() { ASSERT_EQ(wqInitializeEx(0x1000000, 4000), 0); }
    static void TearDownTestSuite() { wqTerminate(); }

    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
        // The process id keeps two runs at the same time apart. The closing backslash is needed
        // because file names are appended to the folder directly.
        folder = std::string(temp) + "wq_clone_list_" + std::to_string(GetCurrentProcessId()) + "\\";
        // The result is ignored on purpose of the next step: a folder left behind by an earlier
        // run is accepted and then emptied.
        CreateDirectoryA(folder.c_str(), nullptr);
        clear_folder();
        save_set_folder(folder.c_str());
        g_user_data[user_data_input_method] = 0;
        g_user_data[user_data_saving] = 1;   // a match result is kept only with saving on
    }
    void TearDown() override {
        g_user_data[user_data_saving] = 0;
        save_set_folder(nullptr);
        clear_folder();
        // Windows removes a directory only when it is empty, so the files have to be deleted
        // first.
        RemoveDirectoryA(folder.c_str());
    }
    // The names are collected in full, and the search closed, before the first delete, so the
    // folder doesn't change while it is being listed.
    void clear_folder() {
        for (const std::string& name : names()) DeleteFileA((folder + name).c_str());
    }

    // Plain files only, which also leaves out "." and "..". A set makes comparisons independent of
    // the order in which Windows lists the files.
    std::set<std::string> names() {
        std::set<std::string> found;
        WIN32_FIND_DATAA entry{};
        HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return found;
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.insert(entry.cFileName);
        } while (FindNextFileA(search, &entry));
        FindClose(search);
        return found;
    }

    std::string clone_path(u32 number, u32 year, u32 month, u32 day) {
        char out[MAX_PATH];
        EXPECT_EQ(clone_format_path(out, sizeof out, number, year, month, day), 1u);
        return out;
    }

    // The pattern depends on the number, so two clones of one date have different contents: byte 0
    // starts as 1 for clone 1 and 2 for clone 2. The zeroed header starts the match counts at 0,
    // which the check for exactly one win relies on.
    void write_clone(u32 number, u32 year, u32 month, u32 day) {
        std::vector<u8> payload(clone_payload_size);
        for (u32 i = 0; i < payload.size(); ++i) payload[i] = static_cast<u8>(i * 5 + number);
        clone_stats_row_put(payload.data(), 0, 0, { 80, 10, 100, 98, 0, 300, 10 });
        player_clone_header h{};
        h.year = year;
        h.month = month;
        h.day = day;
        ASSERT_EQ(clone_write_file(&h, payload.data(), clone_path(number, year, month, day).c_str()), 1u);
    }
};

TEST_F(CloneListFiles, AWonMatchCountsInTheChosenFileAndItsSealedPartStaysTheSame) {
    write_clone(1, 2024, 7, 1);
    write_clone(2, 2024, 7, 1);
    ASSERT_EQ(clone_list_build(), 2);
    const std::string chosen = clone_path(2, 2024, 7, 1);
    const std::vector<u8> before = read_file(chosen);
    const std::vector<u8> other = read_file(clone_path(1, 2024, 7, 1));
    // Guards the fixed offsets read below: an empty or short file would otherwise be read past its
    // end.
    ASSERT_EQ(before.size(), clone_file_size);
    // An index into the built list, not a clone number: entry 1 is clone 2, the file held in
    // `chosen`.
    g_clone_selected = 1;
    clone_record_match_result(0);

    const std::vector<u8> after = read_file(chosen);
    ASSERT_EQ(after.size(), before.size());
    // The four counters are consecutive 32-bit values at 28, 32, 36 and 40. Result 0 must raise
    // the first two by one and leave the other two alone.
    EXPECT_EQ(le32(after, 28), le32(before, 28) + 1) << "matches";
    EXPECT_EQ(le32(after, 32), le32(before, 32) + 1) << "wins";
    EXPECT_EQ(le32(after, 36), le32(before, 36)) << "losses";
    EXPECT_EQ(le32(after, 40), le32(before, 40)) << "draws";
    EXPECT_TRUE(std::equal(after.begin() + 64, after.end(), before.begin() + 64)) << "the sealed part";
    EXPECT_EQ(read_file(clone_path(1, 2024, 7, 1)), other);
    EXPECT_EQ(names().count(clone_temporary_name), 0u);
    ASSERT_EQ(clone_list_build(), 2) << "the file still opens";
    EXPECT_EQ(g_clone_list[1].header.wins, 1u);
}

TEST_F(CloneListFiles, AThousandDummiesAreListedWholeAndTheUserFileIsKept) {
    write_clone(5, 2020, 1, 1);
    write_text(folder + save_user_file, "the player's save");
    write_text(folder + app_settings_file, "[GENERAL]\r\nWINDOWSIZE=1\r\n[VSCLONE_DUMMY]\r\nMAKE_DUMMY_1000=1\r\n");
    wqRandomize(5);
    clone_dummy_ini_make_1000();
    const std::set<std::string> n = names();
    // The thousand dummies plus the user file and the settings file. The clone written above must
    // be gone, or the count would be 1003.
    EXPECT_EQ(n.size(), 1002u);
    EXPECT_EQ(n.count("005_2020_01_01.BIN"), 0u);
    EXPECT_EQ(n.count("000_2004_01_01.BIN"), 1u);
    // Number 999 fits a calendar in which each month has 31 days: 999 = 32 * 31 + 7, so 32 months
    // after January 2004 and the eighth day.
    EXPECT_EQ(n.count("999_2006_09_08.BIN"), 1u);
    EXPECT_EQ(read_file(folder + save_user_file).size(), 17u);
    ASSERT_EQ(clone_list_build(), 1000);
    EXPECT_EQ(g_clone_list[999].record_number, 999u);
    // The key is the date as decimal digits: 2006 * 10000 + 9 * 100 + 8.
    EXPECT_EQ(g_clone_list[999].date_key, 20060908u);
}

TEST_F(CloneListFiles, DeletingOneOfTwoClonesOfADateDeletesThatOne) {
    write_clone(3, 2024, 8, 8);
    write_clone(6, 2024, 8, 8);
    ASSERT_EQ(clone_list_build(), 2);
    versus_work w{};
    w.shown_count = 5;
    // Entry 1 is clone 6. Its date is the same as clone 3's, so a delete that went by date alone
    // could take the wrong file.
    w.selection = 1;
    ASSERT_EQ(clone_list_delete_selected(w), 1u);
    EXPECT_EQ(names(), (std::set<std::string>{ "003_2024_08_08.BIN" }));
    EXPECT_EQ(g_clone_list_count, 1);
    // One entry is left, so selection 1 would point past the end and has to move back to 0.
    EXPECT_EQ(w.selection, 0);
}

} // namespace
