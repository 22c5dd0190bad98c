// The system data file "user.bin" on a real folder of the host, and the message machine of
// its start-up load.
#include "framework_services.h"
#include "rank_layout.h"
#include "render_recorder.h"
#include "save_data.h"
#include "save_files.h"
#include "save_seal.h"
#include "text_font.h"
#include "user_data.h"
#include "user_data_checksum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads through stream buffer iterators, which skip no whitespace, so the bytes arrive unchanged.
// A file that cannot be opened gives an empty vector.
std::vector<u8> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so that a shortened image does not keep the tail of the longer file it
// replaces.
void write_file(const fs::path& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<u8> block() { return std::vector<u8>(g_user_data, g_user_data + user_data_size); }

// Gets the defaults by resetting the live block, so whatever g_user_data held before the call is
// lost.
std::vector<u8> defaults() {
    save_reset_user_data();
    return block();
}

class UserFile : public ::testing::Test {
protected:
    fs::path dir;
    fs::path user;
    std::string folder;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test has a folder named after itself, and it is emptied first in case an earlier
        // run ended before its TearDown.
        dir = fs::temp_directory_path() / (std::string("wq_user_") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        user = dir / "user.bin";
        // The separator at the end is part of the folder string handed to the save code, as the
        // file name is to follow it directly.
        folder = dir.string() + static_cast<char>(fs::path::preferred_separator);
        save_set_folder(folder.c_str());
        save_system_data_reset_for_test();
        // A count of -1 turns the simulated write failure off. Both this switch and the key
        // override outlive a test, so they are set back here instead of relying on the test
        // before.
        save_files_fail_writes_after_for_test(-1);
        save_keys_override(nullptr, nullptr);
    }
    void TearDown() override {
        save_files_fail_writes_after_for_test(-1);
        save_set_folder(nullptr);
        save_system_data_reset_for_test();
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // A player's block: the defaults with a few choices of theirs.
    std::vector<u8> players_block() {
        // Starts from the defaults so that the result does not depend on what the live block held.
        // With 14936 bytes in the block, the last byte changed below is at 14931.
        save_reset_user_data();
        g_user_data[user_data_difficulty] = 4;
        g_user_data[user_data_word_size] = 0;
        g_user_data[0x17D0 + 8] = 0x5A;   // a name in the best-players list
        g_user_data[user_data_size - 5] = 0x33;   // the last byte of the checked region
        return block();
    }

    // Loads the first time (no file: defaults written), then writes the player's block.
    std::vector<u8> save_players_file() {
        // The load has to come first, because a save before the start-up load writes nothing. It
        // returns 0 as the folder holds no file yet, and the player's block then replaces the
        // defaults it wrote.
        EXPECT_EQ(save_load_user_data_checked(), 0u);
        const std::vector<u8> mine = players_block();
        EXPECT_EQ(save_user_data_if_enabled(), 0u);
        EXPECT_EQ(g_user_file_status, 1u);
        return read_file(user);
    }

    std::vector<fs::path> kept_files() {
        std::vector<fs::path> kept;
        // Searching with rfind from position 0 is a test for a prefix, so "user.bin.damaged" and
        // its numbered followers such as "user.bin.damaged2" both count.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("user.bin.damaged", 0) == 0) kept.push_back(e.path());
        return kept;
    }
};

// The sizes are compared first because std::equal is given no end for b and would read past a
// shorter one.
bool same_but_checksum(const std::vector<u8>& a, const std::vector<u8>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.begin() + user_data_checksum, b.begin());
}

TEST_F(UserFile, ASavedBlockLoadsBackWhole) {
    const std::vector<u8> disk = save_players_file();
    const std::vector<u8> mine = block();
    // The image on disk is a 48-byte seal header followed by the block of 14936 bytes, 14984 in
    // all.
    ASSERT_EQ(disk.size(), 48u + 14936u);
    EXPECT_EQ(save_seal_size(disk.data()), 14936u);
    // Looks for 46 consecutive bytes of the plain block, 14 up to 60, anywhere in the file;
    // reaching the end means they were not found.
    EXPECT_EQ(std::search(disk.begin(), disk.end(), mine.begin() + 14, mine.begin() + 60), disk.end())
        << "the block is not readable on disk";
    EXPECT_EQ(g_user_data[user_data_difficulty], 4) << "the live block is never left scrambled";
    EXPECT_FALSE(fs::exists(dir / "user.bin.tmp"));

    // With the live block zeroed and the load state reset, the match below can only come from what
    // the file holds.
    std::memset(g_user_data, 0, user_data_size);
    save_system_data_reset_for_test();
    EXPECT_EQ(save_load_user_data_checked(), 1u);
    EXPECT_EQ(block(), mine);
    EXPECT_EQ(g_user_file_status, 1u);
    EXPECT_TRUE(kept_files().empty());
}

// A file whose score-table rows fail their own checksums (the file's checksum matches): that
// table alone gets its defaults, and the load saves them.
TEST_F(UserFile, AScoreTableFailingItsRowChecksIsResetOnLoad) {
    save_players_file();
    const std::vector<u8> sound = block();
    std::vector<u8> damaged = sound;
    // Rows are 160 bytes apart, so this is byte 3 * 160 + 40 = 520 of the table.
    damaged[user_data_score_tables[1] + 3 * 160 + 40] ^= 0x01;   // a title byte of row 3
    std::memcpy(g_user_data, damaged.data(), user_data_size);
    save_user_data_sealed(0);   // written with a file checksum that matches

    save_system_data_reset_for_test();
    EXPECT_EQ(save_load_user_data_checked(), 1u);
    const std::vector<u8> loaded = block();
    const u32 standard = user_data_score_tables[1], beginner = user_data_score_tables[2];
    // Two ranges are compared, from the start up to the reset table and from the next table up to
    // the checksum. The checksum is left out of both.
    EXPECT_TRUE(std::equal(loaded.begin(), loaded.begin() + standard, sound.begin())) << "the arcade table and all before it kept";
    EXPECT_TRUE(std::equal(loaded.begin() + beginner, loaded.begin() + user_data_checksum, sound.begin() + beginner));
    EXPECT_EQ(loaded[standard + 3 * 160 + 40], sound[standard + 3 * 160 + 40]) << "the standard table has its defaults back";
    // A second load from the file tells a repair that was saved from one made only in memory.
    save_system_data_reset_for_test();
    EXPECT_EQ(save_load_user_data_checked(), 1u);
    EXPECT_EQ(block(), loaded) << "the repaired table was saved";
}

TEST_F(UserFile, DamagedFilesAreKeptAsideBeforeTheDefaultsReplaceThem) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<u8>& disk);
    };
    // The cases break different layers. The first four change the file's length, the next two make
    // the seal's check fail, and the header case turns the low size byte 0x58 of 14936 (0x3A58)
    // into 0x57, so the header claims 14935 bytes.
    const Case cases[] = {
        { "short", [](std::vector<u8>& d) { d.resize(d.size() - 1); } },
        { "cut to a header", [](std::vector<u8>& d) { d.resize(48); } },
        { "empty", [](std::vector<u8>& d) { d.clear(); } },
        { "oversized", [](std::vector<u8>& d) { d.push_back(0); } },
        { "flipped payload byte", [](std::vector<u8>& d) { d[48 + 5000] ^= 0x10; } },
        { "flipped check byte", [](std::vector<u8>& d) { d[40] ^= 0x01; } },
        { "header size one short", [](std::vector<u8>& d) { d[12] = static_cast<u8>(d[12] - 1); } },
        // A seal that opens on a block whose checksum does not match.
        { "bad checksum", [](std::vector<u8>& d) {
              // Opens the image, changes one byte of the plain block and seals it again. The
              // seal's own check then passes, and only the checksum inside the block can reveal
              // the change. The assertions may stand here because the lambda returns void.
              std::vector<u8> b(14936);
              ASSERT_EQ(save_seal_open(b.data(), 14936, d.data(), static_cast<u32>(d.size())), 1u);
              b[100] ^= 0x01;
              ASSERT_EQ(save_seal(d.data(), b.data(), 14936), 1u);
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, since a kept file from the case before would take the plain
        // "user.bin.damaged" name expected below and raise the count above one.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        // Without this reset the load inside save_players_file would not be the first load of a
        // run for this case.
        save_system_data_reset_for_test();
        std::vector<u8> disk = save_players_file();
        c.damage(disk);
        write_file(user, disk);

        save_system_data_reset_for_test();
        EXPECT_EQ(save_load_user_data_checked(), 0u);
        EXPECT_EQ(block(), defaults());
        const std::vector<fs::path> kept = kept_files();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].filename().string(), "user.bin.damaged");
        EXPECT_EQ(read_file(kept[0]), disk) << "the damaged file is kept byte for byte";
        // A full-sized file already on disk shows that the load itself wrote it, as no save was
        // called since the damage.
        EXPECT_EQ(read_file(user).size(), 48u + 14936u) << "the defaults were written at once";

        save_system_data_reset_for_test();
        EXPECT_EQ(save_load_user_data_checked(), 1u) << "the defaults' file loads";
    }
}

TEST_F(UserFile, AMissingFileGivesDefaultsAndKeepsNothingAside) {
    // The fill of 0xAB makes a block that the load left alone, or only partly reset, differ from
    // the defaults.
    std::memset(g_user_data, 0xAB, user_data_size);
    EXPECT_EQ(save_load_user_data_checked(), 0u);
    EXPECT_EQ(block(), defaults());
    EXPECT_TRUE(kept_files().empty());
    EXPECT_TRUE(fs::exists(user));
}

TEST_F(UserFile, EveryDamagedFileIsKeptUnderItsOwnName) {
    save_players_file();
    for (u32 round = 0; round < 3; ++round) {
        // Ten bytes are too few for the 48-byte header, so each round's file counts as damaged.
        // Its fill value is the round number, which ties each kept file to the round it came from
        // and would reveal one overwritten by a later round.
        write_file(user, std::vector<u8>(10, static_cast<u8>(round)));
        save_system_data_reset_for_test();
        EXPECT_EQ(save_load_user_data_checked(), 0u);
    }
    EXPECT_EQ(read_file(dir / "user.bin.damaged"), std::vector<u8>(10, 0));
    EXPECT_EQ(read_file(dir / "user.bin.damaged2"), std::vector<u8>(10, 1));
    EXPECT_EQ(read_file(dir / "user.bin.damaged3"), std::vector<u8>(10, 2));
}

TEST_F(UserFile, AWriteThatFailsHalfWayLeavesTheOldFile) {
    const std::vector<u8> before = save_players_file();
    const std::vector<u8> mine = block();
    // The limits stop the write before its first byte, after one byte, right after the header,
    // inside the payload and one byte short of the full 14984.
    for (s64 full_after : { 0, 1, 48, 7000, 48 + 14935 }) {
        SCOPED_TRACE(full_after);
        save_files_fail_writes_after_for_test(full_after);
        // Differs from the 4 in the saved file, so a write that reached "user.bin" would change
        // its bytes.
        g_user_data[user_data_difficulty] = 1;
        save_user_data_if_enabled();
        EXPECT_EQ(g_user_file_status, 12u);
        EXPECT_EQ(read_file(user), before);
        EXPECT_FALSE(fs::exists(dir / "user.bin.tmp")) << "the temporary file is removed";
    }
    save_files_fail_writes_after_for_test(-1);
    // With failures switched off again, the old file must still load and bring back the player's
    // block, not the difficulty of 1 set in the loop.
    std::memset(g_user_data, 0, user_data_size);
    save_system_data_reset_for_test();
    EXPECT_EQ(save_load_user_data_checked(), 1u);
    EXPECT_TRUE(same_but_checksum(block(), mine));
}

TEST_F(UserFile, NothingIsWrittenBeforeTheStartUpLoadNorWithSavingOff) {
    save_reset_user_data();
    // Both ways of saving are tried, as each must hold back until the start-up load has run.
    save_user_data_if_enabled();
    save_user_data_sealed(0);
    EXPECT_FALSE(fs::exists(user)) << "a save before the load would replace the player's file with defaults";

    const std::vector<u8> before = save_players_file();
    // The difficulty is changed along with the saving switch, so that a save made in spite of the
    // switch would leave a different file.
    g_user_data[user_data_saving] = 0;
    g_user_data[user_data_difficulty] = 0;
    save_user_data_if_enabled();
    EXPECT_EQ(read_file(user), before);
}

TEST_F(UserFile, AFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    const std::vector<u8> disk = save_players_file();
    std::vector<u8> damaged = disk;
    damaged[48 + 10] ^= 1;
    write_file(user, damaged);
    // Every aside name taken.
    write_file(dir / "user.bin.damaged", { 1 });
    // Takes the numbers 2 to 99, which with the plain name makes 99 names, so the load finds none
    // free for the damaged file.
    for (u32 n = 2; n < 100; ++n) write_file(dir / ("user.bin.damaged" + std::to_string(n)), { 1 });
    save_system_data_reset_for_test();
    EXPECT_EQ(save_load_user_data_checked(), 0u);
    EXPECT_EQ(save_writes_blocked(), 1u);
    EXPECT_EQ(block(), defaults()) << "the game plays on with defaults";
    // An explicit save is tried as well, since the block on writing has to last after the load is
    // over. The file still has its damaged bytes, and the first of the names taken still has its
    // single byte.
    save_user_data_if_enabled();
    EXPECT_EQ(read_file(user), damaged);
    EXPECT_EQ(read_file(dir / "user.bin.damaged"), std::vector<u8>{ 1 });
}

// The start-up load by what the file layer finds: a file another program holds open is not
// damaged; only damaged content is moved, and only a file that could be read is written over.
TEST_F(UserFile, OnlyDamagedContentIsKeptAsideAndAnUnreadableFileIsNeverTouched) {
    enum class disk { none, players, damaged };
    struct Case {
        const char* name;
        disk on_disk;
        u32 held_reads;         // reads that fail as when the file is held open elsewhere
        u32 loaded;             // what the load returns
        bool kept_aside;
        bool blocked;           // saving off for the run
    };
    // The two held cases bound the number of tries: the load must get past 4 failed reads and give
    // up before 1000. The last case shows that damage is still recognised after a wait, where the
    // file is moved aside and saving stays on.
    const Case cases[] = {
        { "not found", disk::none, 0, 0, false, false },
        { "held, let go within the tries", disk::players, 4, 1, false, false },
        { "held for good", disk::players, 1000, 0, false, true },
        { "damaged content", disk::damaged, 0, 0, true, false },
        { "damaged content, held a moment", disk::damaged, 2, 0, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        save_system_data_reset_for_test();
        std::vector<u8> before;
        std::vector<u8> mine;
        if (c.on_disk != disk::none) {
            before = save_players_file();
            mine = block();
            if (c.on_disk == disk::damaged) {
                before[48 + 77] ^= 0x04;
                write_file(user, before);
            }
        }
        // Neither the player's block nor the defaults look like this fill, so the comparison below
        // shows which of the two the load put there.
        std::memset(g_user_data, 0xAB, user_data_size);
        save_system_data_reset_for_test();
        // Set only now, because save_players_file runs a load of its own that would use up the
        // failing reads.
        save_files_hold_reads_for_test(c.held_reads);
        EXPECT_EQ(save_load_user_data_checked(), c.loaded);
        // Clears the failing reads left over, as a load that gave up has not used all 1000 and the
        // next one would meet the rest.
        save_files_hold_reads_for_test(0);
        EXPECT_EQ(save_writes_blocked(), c.blocked ? 1u : 0u);
        EXPECT_EQ(block(), c.loaded ? mine : defaults());
        const std::vector<fs::path> kept = kept_files();
        ASSERT_EQ(kept.size(), c.kept_aside ? 1u : 0u);
        if (c.kept_aside) {
            EXPECT_EQ(read_file(kept[0]), before) << "kept byte for byte";
        }

        // A value that the file does not hold yet, so it tells whether this save reached the disk:
        // a blocked run must leave the old bytes, any other run must load the 3 back.
        g_user_data[user_data_difficulty] = 3;
        save_user_data_if_enabled();
        if (c.blocked) {
            EXPECT_EQ(read_file(user), before) << "the player's file is neither moved nor written over";
            EXPECT_EQ(g_user_file_status, 12u);
        } else {
            EXPECT_EQ(g_user_file_status, 1u);
            save_system_data_reset_for_test();
            EXPECT_EQ(save_load_user_data_checked(), 1u) << "saving goes on";
            EXPECT_EQ(g_user_data[user_data_difficulty], 3);
        }
        EXPECT_FALSE(fs::exists(dir / "user.bin.tmp"));
    }
}

TEST_F(UserFile, ReadsAndWritesRefuseWithoutAFolder) {
    save_set_folder(nullptr);
    // Without a folder the load fails with status 12, yet writes do not count as blocked: that
    // state is for a file that must be protected.
    EXPECT_EQ(save_load_user_data_checked(), 0u);
    EXPECT_EQ(g_user_file_status, 12u);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(save_writes_blocked(), 0u);
}

// Course 2's rows in saves older than its rows of times: the default numbers then, falling from
// 300, which as times (0'05.00 .. 0'02.33) no run can beat. Untouched, they load as the course's
// defaults of today with the course's plays and history kept; with a row a player entered, the
// list loads as it was saved, as does everything else in the block.
TEST_F(UserFile, CourseTwosOldDefaultRowsLoadAsTodaysUnlessAPlayerEnteredARow) {
    // The course records lie one after another, so index 2 starts two record sizes past the first.
    const u32 course2 = rank_courses_offset + 2 * sizeof(rank_record);
    rank_record today;
    save_reset_user_data();
    std::memcpy(&today, g_user_data + course2, sizeof today);
    rank_record old = today;
    // Gives 300, 260, 220 and so on; row 4 holds 140, which at 60 to the second is the 2.33 named
    // above.
    for (u32 row = 0; row < rank_record_rows; ++row) old.rows[row].value = s32(300 - 40 * row);
    old.plays = 7;
    old.history[0] = 3;
    rank_record entered = old;   // a player's time above the first old row, the others moved down
    // The source and target rows overlap, which memmove allows and memcpy does not. The last old
    // row drops off the end to make room for the entered one.
    std::memmove(&entered.rows[1], &entered.rows[0], (rank_record_rows - 1) * sizeof(rank_entry));
    entered.rows[0] = rank_entry{ 90, "\x83\x41\x83\x43" };
    struct Case {
        const char* what;
        const rank_record* saved;
        bool renewed;
    };
    const Case cases[] = { { "old defaults", &old, true }, { "a player's row", &entered, false } };
    for (const Case& c : cases) {
        save_system_data_reset_for_test();
        EXPECT_EQ(save_load_user_data_checked(), 0u);   // no file yet: the defaults, written
        // The record is placed in the live block only after the load, which would otherwise
        // replace it with defaults, and the sealed save then writes it to disk.
        std::memcpy(g_user_data + course2, c.saved, sizeof *c.saved);
        save_user_data_sealed(0);
        const std::vector<u8> saved = block();

        std::memset(g_user_data, 0, user_data_size);
        save_system_data_reset_for_test();
        ASSERT_EQ(save_load_user_data_checked(), 1u) << c.what;
        rank_record loaded;
        std::memcpy(&loaded, g_user_data + course2, sizeof loaded);
        // Renewed rows are compared with today's defaults, the others with the rows as saved.
        // Plays and history are expected unchanged in both cases.
        const rank_record& rows = c.renewed ? today : *c.saved;
        EXPECT_EQ(std::memcmp(loaded.rows, rows.rows, sizeof rows.rows), 0) << c.what;
        EXPECT_EQ(loaded.plays, 7) << c.what;
        EXPECT_EQ(loaded.history[0], 3) << c.what;
        const std::vector<u8> now = block();
        // Together with the next check this covers each byte outside course 2's record, so a
        // renewal that touches its neighbours fails.
        EXPECT_TRUE(std::equal(now.begin(), now.begin() + course2, saved.begin())) << c.what;
        EXPECT_TRUE(std::equal(now.begin() + course2 + sizeof(rank_record), now.end(), saved.begin() + course2 + sizeof(rank_record)))
            << c.what;
        // The next case starts with a load that must return 0, which needs the file gone.
        fs::remove(user);
    }
}

// Drill and mini-game records of saves from before they started empty: default rows on each
// page's scale, which most results could never beat. Untouched, they load empty with their
// plays and history kept; a record with a row a player entered loads as it was saved. The old
// rows of drill 1 (counts falling from 5000) and of the marathon (hundredths rising from
// 4500), names from the default list.
TEST_F(UserFile, OldDefaultDrillAndMiniGameRowsLoadEmptyUnlessAPlayerEnteredARow) {
    static const char* const names[] = {
        "\x83\x6e\x83\x84\x83\x65", "\x83\x63\x83\x4c\x83\x56\x83\x8d", "\x83\x82\x83\x8a\x83\x6d\x83\x4e\x83\x7d",
        "\x83\x69\x83\x69\x83\x5a", "\x83\x7a\x83\x56\x83\x5d\x83\x89", "\x83\x4c\x83\x8a\x83\x5e\x83\x6a",
    };
    // Builds a record whose values move by a fixed step: 5000 and -600 give 5000, 4400, 3800,
    // while 4500 and 750 give 4500, 5250, 6000. first_name shifts the names, so the second record
    // begins with the second name. The record starts zeroed and strncpy leaves the last byte
    // alone, so each name stays terminated.
    auto old_record = [](s32 first, s32 step, u32 first_name) {
        rank_record r{};
        for (u32 row = 0; row < rank_record_rows; ++row) {
            r.rows[row].value = first + step * s32(row);
            std::strncpy(r.rows[row].name, names[first_name + row], sizeof r.rows[row].name - 1);
        }
        r.plays = 4;
        r.history[0] = 2;
        return r;
    };
    const u32 drill1 = rank_drills_offset + 1 * sizeof(rank_record);
    const u32 marathon = rank_minigames_offset + 2 * sizeof(rank_record);
    const rank_record old_drill = old_record(5000, -600, 0), old_marathon = old_record(4500, 750, 1);
    rank_record entered = old_drill;
    std::memmove(&entered.rows[1], &entered.rows[0], (rank_record_rows - 1) * sizeof(rank_entry));
    // A count of 6000 belongs above the old best of 5000, because this drill's rows fall from the
    // highest.
    entered.rows[0] = rank_entry{ 6000, "\x83\x41\x83\x43" };
    struct Case {
        const char* what;
        const rank_record* drill;
        bool drill_emptied;
    };
    const Case cases[] = { { "old defaults", &old_drill, true }, { "a player's row", &entered, false } };
    for (const Case& c : cases) {
        save_system_data_reset_for_test();
        EXPECT_EQ(save_load_user_data_checked(), 0u);   // no file yet: the defaults, written
        std::memcpy(g_user_data + drill1, c.drill, sizeof *c.drill);
        // The marathon gets its old rows in both cases and must load empty each time, even beside
        // a drill record that is kept: each record is judged by its own rows.
        std::memcpy(g_user_data + marathon, &old_marathon, sizeof old_marathon);
        save_user_data_sealed(0);

        std::memset(g_user_data, 0, user_data_size);
        save_system_data_reset_for_test();
        ASSERT_EQ(save_load_user_data_checked(), 1u) << c.what;
        rank_record drill, game;
        std::memcpy(&drill, g_user_data + drill1, sizeof drill);
        std::memcpy(&game, g_user_data + marathon, sizeof game);
        // A record with all fields zero is what an emptied one must match in its rows; plays and
        // history are checked apart, as they survive.
        const rank_record none{};
        if (c.drill_emptied) EXPECT_EQ(std::memcmp(drill.rows, none.rows, sizeof none.rows), 0) << c.what;
        else EXPECT_EQ(std::memcmp(drill.rows, c.drill->rows, sizeof drill.rows), 0) << c.what;
        EXPECT_EQ(std::memcmp(game.rows, none.rows, sizeof none.rows), 0) << c.what;
        for (const rank_record* r : { &drill, &game }) {
            EXPECT_EQ(r->plays, 4) << c.what;
            EXPECT_EQ(r->history[0], 2) << c.what;
        }
        fs::remove(user);
    }
}

TEST_F(UserFile, TheDefaultsAreTheTableOfTheBlock) {
    save_reset_user_data();
    const u8 settings[14] = { 2, 2, 1, 0, 0, 0, 0, 1, 0, 0, 221, 0, 3, 0 };
    EXPECT_EQ(std::memcmp(g_user_data, settings, 14), 0);
    // Copies the bytes out instead of casting the pointer, so the offset needs no alignment.
    auto u32_at = [](u32 at) {
        u32 v;
        std::memcpy(&v, g_user_data + at, 4);
        return v;
    };
    auto u16_at = [](u32 at) {
        u16 v;
        std::memcpy(&v, g_user_data + at, 2);
        return v;
    };
    const u32 limits[5] = { 30, 7200, 7200, 7200, 5400 };
    // Two equal sets of five values lie back to back: 0x84C plus 20 bytes is 0x860, and 20 more
    // reach 0x874, where the ten-byte records checked next begin.
    for (u32 i = 0; i < 5; ++i) {
        EXPECT_EQ(u32_at(0x84C + 4 * i), limits[i]);
        EXPECT_EQ(u32_at(0x860 + 4 * i), limits[i]);
    }
    // The pattern holds for all nine records but for the first byte of the last one, at 0x874 + 80
    // = 0x8C4, which is 2 instead of 0.
    const u8 record[10] = { 0, 1, 1, 2, 2, 2, 2, 0, 1, 0 };
    for (u32 r = 0; r < 9; ++r)
        for (u32 i = 0; i < 10; ++i)
            EXPECT_EQ(g_user_data[0x874 + 10 * r + i], r == 8 && i == 0 ? 2 : record[i]) << r << "," << i;
    EXPECT_EQ(u16_at(0x3A26), 2859);
    EXPECT_EQ(u16_at(0x3A28), 7);
    EXPECT_EQ(g_user_data[0x3A3C], 0);
    EXPECT_EQ(g_user_data[0x3A3D], 1);
    for (u32 i = 0; i < 303; ++i) EXPECT_EQ(u16_at(0x5E8 + 2 * i), 0) << i;
    // The chapter and VS Boss lists and the course records start with rows of their own; the
    // drill and mini-game records start empty.
    for (const u32 list : { 0x1A10u, 0x1D30u, 0x2C10u }) EXPECT_NE(u32_at(list), 0u) << std::hex << list;
    // This range ends at 0x25F0 + 1568 = 0x2C10, exactly where the last of the lists tested above
    // starts. ASSERT stops at the first wrong byte instead of reporting hundreds.
    for (u32 at = 0x25F0; at < 0x25F0 + 1568; ++at) ASSERT_EQ(g_user_data[at], 0) << std::hex << at;
    for (u32 at = 0x2D60; at < 0x2D60 + 2576; ++at) ASSERT_EQ(g_user_data[at], 0) << std::hex << at;
}

// ---------------------------------------------------------------------------------------
// The message machine

s32 g_keyboards = 0;
// The message machine asks this probe for keyboards, so a test plugs one in or out by setting
// g_keyboards between frames.
s32 keyboards() { return g_keyboards; }

// Adds the message machine to the file fixture. The recorder is a member, so it is in place before
// SetUp and until after TearDown, and the draws of both are caught.
class SaveMessages : public UserFile {
protected:
    render_recorder::Install recorder;   // the message window's draws
    void SetUp() override {
        // The folder and load state are set up first, then the machine is put in state 0 with no
        // message forced. The draw lets the message window take that in before the first frame of
        // a test.
        UserFile::SetUp();
        save_msg_set_keyboard_probe_for_test(keyboards);
        save_msg_set_state_for_test(0);
        save_msg_force(0);
        save_msg_draw();
    }
    void TearDown() override {
        save_msg_set_keyboard_probe_for_test(nullptr);
        save_msg_set_state_for_test(0);
        // Text left by a test that ends with a message open is released here, ahead of the file
        // fixture's own clean-up.
        text_messages_reset();
        UserFile::TearDown();
    }
    // Runs one game frame in the order the tests count on, step before draw, and returns the
    // step's answer: 1 while a request is running, 0 when idle.
    u32 frame() {
        const u32 running = save_msg_step();
        save_msg_draw();
        return running;
    }
};

TEST_F(SaveMessages, WithoutAKeyboardMessage1WaitsThenTheLoadRunsOnceOneIsThere) {
    g_keyboards = 0;
    save_request_load();
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(save_msg_shown(), 0);
    EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(save_msg_shown(), 1) << "shown after two frames";
    EXPECT_STREQ(text_message_copy(), save_msg_table[1].text);
    // Taken after the text is first set up, so a rise over the 300 frames below would mean the
    // glyphs are made again.
    const size_t glyphs_made = render_recorder::count("make_chip");
    for (u32 i = 0; i < 300; ++i) EXPECT_EQ(frame(), 1u);
    EXPECT_EQ(render_recorder::count("make_chip"), glyphs_made) << "the text is set once, not every frame";
    EXPECT_EQ(save_msg_shown(), 1) << "message 1 never closes by itself";
    EXPECT_FALSE(fs::exists(user)) << "nothing is loaded or written while it waits";
    EXPECT_EQ(save_load_has_run(), 0u);

    // From here it takes three frames: the first closes the message, the second does the load and
    // the save request after it, and the third finds nothing to do.
    g_keyboards = 1;
    EXPECT_EQ(frame(), 1u) << "the keyboard arrives: loading";
    EXPECT_EQ(save_msg_shown(), 0);
    EXPECT_EQ(text_message_texture_count(), 0u) << "the window's text is released";
    EXPECT_EQ(frame(), 1u) << "loaded; the save request that follows ends in its frame";
    EXPECT_EQ(frame(), 0u) << "the machine is idle";
    EXPECT_EQ(save_load_has_run(), 1u);
    EXPECT_TRUE(fs::exists(user));
    EXPECT_EQ(save_msg_is_active(), 0u);
}

TEST_F(SaveMessages, TheLoadCallsItsCallbackOnce) {
    g_keyboards = 1;
    static u32 called = 0;
    called = 0;
    // The lambda captures nothing and so works as a plain function, which is why the counter is
    // static and set to 0 on each run. It adds the status behind its argument, 1 after a good
    // write, so a second call would make 2 and a wrong argument some other sum.
    save_msg_set_callback([](void* argument) { called += *static_cast<u32*>(argument); }, &g_user_file_status);
    save_request_load();
    frame();
    frame();
    frame();
    EXPECT_EQ(called, 1u) << "called once, with its argument (the status after the defaults were written)";
}

TEST_F(SaveMessages, AKind2MessageClosesOnIts121stFrame) {
    for (u32 m : { 1u, 40u, 41u, 43u }) EXPECT_GT(std::strlen(save_msg_table[m].text), 10u) << m;
    EXPECT_EQ(save_msg_table[43].kind, 1u);
    ASSERT_EQ(save_msg_table[40].kind, 2u);
    save_msg_show_card_notice();
    u32 drawn = 0;
    // Runs past the expected end to catch a message that stays open or returns. The recorded calls
    // are cleared each frame, so drawn ends up as the last frame that drew anything.
    for (u32 f = 1; f <= 125; ++f) {
        render_recorder::g.calls.clear();
        frame();
        if (render_recorder::count("draw(")) drawn = f;
        if (f == 121) {
            EXPECT_EQ(text_message_texture_count(), 0u) << "released on the frame it closes";
        }
    }
    EXPECT_EQ(drawn, 120u) << "drawn on frames 1..120";
    EXPECT_EQ(save_msg_shown(), 0);
}

TEST_F(SaveMessages, ThePlayerIsToldOnceWhenSavingIsOffForTheRun) {
    g_keyboards = 1;
    const std::vector<u8> before = save_players_file();
    // The same file serves both passes, first readable and then held. The readable pass shows that
    // the message depends on the failed load and not on the request itself.
    for (bool held : { false, true }) {
        SCOPED_TRACE(held);
        save_system_data_reset_for_test();
        save_files_hold_reads_for_test(held ? 1000 : 0);
        save_request_load();
        u32 frames_shown = 0;
        // 400 frames leave room after the 240 expected, so a message that never closes or comes up
        // a second time is counted too.
        for (u32 f = 0; f < 400; ++f) {
            frame();
            if (save_msg_shown() == save_msg_saving_off) ++frames_shown;
        }
        save_files_hold_reads_for_test(0);
        EXPECT_EQ(save_msg_is_active(), 0u);
        if (!held) {
            EXPECT_EQ(frames_shown, 0u) << "no message when the file loads";
            continue;
        }
        EXPECT_EQ(frames_shown, 240u) << "shown from the load on, through the save request that follows it";
        EXPECT_EQ(save_msg_shown(), 0);
        EXPECT_EQ(read_file(user), before);
    }
    const char* text = save_msg_table[save_msg_saving_off].text;
    EXPECT_NE(std::strstr(text, "\x83\x5a\x81\x5b\x83\x75"), nullptr) << "in Japanese";
    EXPECT_NE(std::strstr(text, "nothing is saved"), nullptr) << "and in English";
}

TEST_F(SaveMessages, ASaveRequestEndsInItsFrameWithoutWriting) {
    save_request_save();
    EXPECT_EQ(save_msg_step(), 1u);
    save_msg_draw();
    EXPECT_EQ(save_msg_is_active(), 0u);
    EXPECT_FALSE(fs::exists(user));
    // The three answers are added up, so a single nonzero one is enough to fail the check.
    EXPECT_EQ(save_card_present() + save_card_test_bit0() + save_card_test_bit3(), 0u);
    // The answer depends on the scene number passed: with the same idle machine, 6 is held and 4
    // is not.
    EXPECT_EQ(save_msg_scene_holds(6), 1u);
    EXPECT_EQ(save_msg_scene_holds(4), 0u);
}

} // namespace
