// Clone files on a real folder of the host: names, the sealed format, replacing by number,
// deleting only clone files, and the opponent figures.
#include "player_clone.h"
#include "save_data.h"
#include "save_files.h"
#include "save_seal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so a comparison with expected
// bytes fails where a file is missing.
std::vector<u8> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes 32-bit words one after another from a byte offset. A full record is seven words, 28
// bytes; a shorter list leaves the remaining words as they were. memcpy is used because the offset
// need not suit a u32 pointer.
void put_record(u8* payload, u32 offset, std::initializer_list<u32> words) {
    u32 i = 0;
    for (u32 w : words) {
        std::memcpy(payload + offset + 4 * i, &w, 4);
        ++i;
    }
}

// The fixed day that SetUp installs as the current date. Tests that write a file for 2024-06-09
// are writing today's clone, and any other date is not today.
const save_date today = { 2024, 6, 9, 12, 0, 0 };

// Gives each test its own folder and puts the module's global state (folder, date, write limit,
// keys and loaded buffers) into a known condition. The helpers write files through the real
// writer, so tests start from properly sealed data.
class CloneFiles : public ::testing::Test {
protected:
    fs::path dir;
    std::string folder;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / (std::string("wq_clone_") + info->name());
        // Files left by an earlier run that was broken off would change counts and searches, so
        // the folder is emptied before use.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The path from the file system has no separator at its end, so one is added before the
        // folder is handed over.
        folder = dir.string() + static_cast<char>(fs::path::preferred_separator);
        save_set_folder(folder.c_str());
        save_files_set_date_for_test(&today);
        save_files_fail_writes_after_for_test(-1);
        save_keys_override(nullptr, nullptr);
        // The loaded clone is global and would otherwise carry over from the previous test.
        clone_clear_buffers();
    }
    void TearDown() override {
        save_files_set_date_for_test(nullptr);
        save_files_fail_writes_after_for_test(-1);
        save_set_folder(nullptr);
        // With an error code, remove_all reports a failure there and does not throw out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    std::string path(u32 number, u32 year, u32 month, u32 day) {
        char out[260];
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_EQ(clone_format_path(out, sizeof out, number, year, month, day), 1u);
        return out;
    }

    std::vector<u8> payload(u8 seed) {
        std::vector<u8> p(clone_payload_size);
        // The seed shifts every byte, so payloads with seeds 1 and 2 differ everywhere and cannot
        // be confused after a replacement.
        for (u32 i = 0; i < p.size(); ++i) p[i] = static_cast<u8>(i * 3 + seed);
        return p;
    }

    // The header carries the same date as the file name. Its magic stays zero here, yet a read
    // returns clone_magic. A failed ASSERT leaves only this helper; the calling test goes on.
    void write(u32 number, u32 year, u32 month, u32 day, const std::vector<u8>& p, u32 wins = 0) {
        player_clone_header h{};
        h.year = year;
        h.month = month;
        h.day = day;
        h.wins = wins;
        ASSERT_EQ(clone_write_file(&h, p.data(), path(number, year, month, day).c_str()), 1u);
    }

    // A sorted set, because a directory lists its entries in no fixed order.
    std::set<std::string> names() {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.insert(e.path().filename().string());
        return n;
    }
};

// The counters of records 0..95 are cleared by every read.
std::vector<u8> as_read(std::vector<u8> p) {
    // The counter is the fifth word of a 28-byte record, at offset 16; for record 1 that is bytes
    // 44 to 47. The range covers two tables of 48 records, and later records keep their fifth
    // word.
    for (u32 r = 0; r < 96; ++r) std::memset(p.data() + r * 28 + 16, 0, 4);
    return p;
}

// Each rejected name breaks one part of the form: digit count, a letter among digits, a separator,
// the dot, the extension or text after it. The extension is accepted in upper and lower case.
TEST_F(CloneFiles, NamesParseOnlyInTheirExactForm) {
    struct Case {
        const char* name;
        u32 parses;
    };
    const Case cases[] = {
        { "007_2024_06_09.BIN", 1 }, { "999_1999_12_31.bin", 1 }, { "user.bin", 0 },
        { "07_2024_06_09.BIN", 0 },  { "007_2024_06_09.BIN.old", 0 }, { "007_2024_6_09.BIN", 0 },
        { "00A_2024_06_09.BIN", 0 }, { "007-2024_06_09.BIN", 0 },     { "007_2024_06_09.BIX", 0 }, { "007_2024_06_09.XIN", 0 },
        { "007_2024_06_09BIN", 0 },  { "", 0 },
    };
    // The four outputs may be null when only the answer is wanted.
    for (const Case& c : cases) EXPECT_EQ(clone_parse_name(c.name, nullptr, nullptr, nullptr, nullptr), c.parses) << c.name;
    u32 n, y, m, d;
    ASSERT_EQ(clone_parse_name("042_2023_11_05.BIN", &n, &y, &m, &d), 1u);
    EXPECT_EQ(n, 42u);
    EXPECT_EQ(y, 2023u);
    EXPECT_EQ(m, 11u);
    EXPECT_EQ(d, 5u);
    char out[260];
    // The name has room for three digits, so 1000 is refused and not written as a longer name that
    // would not parse again.
    EXPECT_EQ(clone_format_path(out, sizeof out, 1000, 2024, 1, 1), 0u);
    EXPECT_EQ(clone_format_path(out, 10, 1, 2024, 1, 1), 0u) << "a path that does not fit";
}

TEST_F(CloneFiles, AWrittenFileReadsBackAndTodaysLoadsAsCurrent) {
    const std::vector<u8> p = payload(1);
    write(7, 2024, 6, 9, p, 5);
    const std::vector<u8> disk = read_file(path(7, 2024, 6, 9));
    // 6964 bytes are 112 bytes in front of the payload plus 6852 sealed bytes; the seal starts at
    // offset 64.
    ASSERT_EQ(disk.size(), 6964u);
    EXPECT_EQ(save_seal_size(disk.data() + 64), 6852u);
    EXPECT_FALSE(fs::exists(dir / "PLAYER_CLONE_TMP"));

    player_clone_header h{};
    std::vector<u8> out(clone_payload_size);
    ASSERT_EQ(clone_load_by_number(7, &h, out.data()), 1u);
    EXPECT_EQ(h.magic, clone_magic);
    EXPECT_EQ(h.wins, 5u);
    EXPECT_EQ(h.day, 9u);
    // The comparison is with as_read(p), since the counters written to disk do not come back.
    EXPECT_EQ(out, as_read(p));

    // Loads by date into the global buffers, and succeeds because the file written above carries
    // the fixed current day.
    ASSERT_EQ(clone_load_current(), 1u);
    EXPECT_EQ(std::vector<u8>(g_clone_payload, g_clone_payload + clone_payload_size), as_read(p));
    EXPECT_EQ(clone_count_files(), 1u);
}

TEST_F(CloneFiles, AFailedReadZeroesTheOutputsAndStampsToday) {
    std::vector<u8> out(clone_payload_size, 0xEE);
    player_clone_header h;
    // Filled with 0xEE so that every field the failed read should reset starts with a wrong value.
    std::memset(&h, 0xEE, sizeof h);
    // A null name asks for today's file. When there is none, the payload becomes zero and the
    // header becomes a fresh one with the magic, today's date and no wins.
    EXPECT_EQ(clone_file_read(&h, nullptr, out.data()), 0u) << "no file for today";
    EXPECT_EQ(out, std::vector<u8>(clone_payload_size, 0));
    EXPECT_EQ(h.magic, clone_magic);
    EXPECT_EQ(h.year, 2024u);
    EXPECT_EQ(h.month, 6u);
    EXPECT_EQ(h.day, 9u);
    EXPECT_EQ(h.wins, 0u);
    // The three failures differ: a number beyond three digits, a null header, and a valid number
    // with no file.
    EXPECT_EQ(clone_load_by_number(1000, &h, out.data()), 0u);
    EXPECT_EQ(clone_load_by_number(1, nullptr, out.data()), 0u);
    EXPECT_EQ(clone_load_by_number(1, &h, out.data()), 0u) << "no such number";
}

TEST_F(CloneFiles, TheSameNumberAndDayReplacesTheFile) {
    write(3, 2024, 6, 9, payload(1));
    // Number and date make up the name, so a second write with both equal must replace the
    // contents and leave one file.
    write(3, 2024, 6, 9, payload(2));
    EXPECT_EQ(clone_count_files(), 1u);
    player_clone_header h{};
    std::vector<u8> out(clone_payload_size);
    ASSERT_EQ(clone_load_by_number(3, &h, out.data()), 1u);
    EXPECT_EQ(out, as_read(payload(2)));
}

TEST_F(CloneFiles, AWriteThatFailsHalfWayLeavesThePreviousFile) {
    write(3, 2024, 6, 9, payload(1));
    const std::vector<u8> before = read_file(path(3, 2024, 6, 9));
    // The limit lets the write begin and then makes it fail. The old file must stay the same byte
    // for byte, and the temporary file must be gone.
    save_files_fail_writes_after_for_test(100);
    player_clone_header h{};
    EXPECT_EQ(clone_write_file(&h, payload(2).data(), path(3, 2024, 6, 9).c_str()), 0u);
    EXPECT_EQ(read_file(path(3, 2024, 6, 9)), before);
    EXPECT_FALSE(fs::exists(dir / "PLAYER_CLONE_TMP"));
}

// Where several files match, the lowest name is expected: 005 before 009 on the same day, and 2023
// before 2024 for number 5, although the 2023 file was written last.
TEST_F(CloneFiles, FindingByDateOrNumberSeesOnlyClonesOfThatKind) {
    write(12, 2024, 6, 8, payload(1));
    write(5, 2024, 6, 9, payload(2));
    write(9, 2024, 6, 9, payload(3));
    write(5, 2023, 1, 1, payload(4));
    char name[32];
    ASSERT_EQ(clone_find_by_date(2024, 6, 9, name, sizeof name), 1u);
    EXPECT_STREQ(name, "005_2024_06_09.BIN");
    ASSERT_EQ(clone_find_by_number(5, name, sizeof name), 1u);
    EXPECT_STREQ(name, "005_2023_01_01.BIN");
    EXPECT_EQ(clone_find_by_number(6, name, sizeof name), 0u);
    EXPECT_EQ(clone_find_by_date(2024, 6, 10, name, sizeof name), 0u);
    // The name has 18 characters and needs 19 bytes with its terminator, so 18 is the largest size
    // that must fail.
    EXPECT_EQ(clone_find_by_date(2024, 6, 9, name, 18), 0u) << "no room for the name";
    EXPECT_EQ(clone_count_files(), 4u);
}

TEST_F(CloneFiles, DeletingAllLeavesTheSystemDataAndForeignFilesAlone) {
    write(1, 2024, 6, 9, payload(1));
    write(2, 2024, 6, 8, payload(2));
    // Near misses of the clone name, such as one digit, letters in place of the number or a
    // trailing .old, together with the system data and the temporary name. Deletion must follow
    // the exact form and not just the extension.
    const std::vector<std::string> foreign = { "user.bin", "user.bin.tmp", "notes.BIN", "1_2024_06_09.BIN",
                                               "001_2024_06_09.BIN.old", "ABC_2024_06_09.BIN", "PLAYER_CLONE_TMP" };
    for (const auto& n : foreign) write_file(dir / n, { 1, 2, 3 });
    EXPECT_EQ(clone_delete_all(), 2u);
    EXPECT_EQ(names(), std::set<std::string>(foreign.begin(), foreign.end()));
    EXPECT_EQ(clone_count_files(), 0u);
}

TEST_F(CloneFiles, BadFilesAreRefusedAndNeverDestroyed) {
    write(1, 2024, 6, 9, payload(1));
    const std::string file = path(1, 2024, 6, 9);
    const std::vector<u8> good = read_file(file);
    // Each case damages a good file in one place. For the seal size, 0xC3 replaces the low byte of
    // 6852 (0x1AC4), so the field says 6851. Only a file with a wrong magic is moved aside; the
    // others stay under their own name. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        const char* name;
        void (*damage)(std::vector<u8>&);
        bool kept_aside;
    };
    const Case cases[] = {
        { "short", [](std::vector<u8>& d) { d.pop_back(); }, false },
        { "long", [](std::vector<u8>& d) { d.push_back(0); }, false },
        { "flipped payload byte", [](std::vector<u8>& d) { d[112 + 77] ^= 4; }, false },
        { "seal size", [](std::vector<u8>& d) { d[64 + 12] = 0xC3; }, false },
        { "magic", [](std::vector<u8>& d) { d[0] ^= 1; }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder so that a file moved aside in one case cannot be taken for the result
        // of another.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        std::vector<u8> bad = good;
        c.damage(bad);
        write_file(file, bad);
        std::vector<u8> out(clone_payload_size, 0xEE);
        player_clone_header h{};
        EXPECT_EQ(clone_file_read(&h, "001_2024_06_09.BIN", out.data()), 0u);
        EXPECT_EQ(out, std::vector<u8>(clone_payload_size, 0));
        const fs::path where = c.kept_aside ? fs::path(file + ".damaged") : fs::path(file);
        // Refusing a file must not alter it: the damaged bytes have to be found unchanged, in
        // place or under the .damaged name.
        EXPECT_EQ(read_file(where), bad);
        EXPECT_EQ(fs::exists(file), !c.kept_aside);
    }
}

// ---------------------------------------------------------------------------------------
// Figures

TEST_F(CloneFiles, TypingFiguresOfTheLoadedRecord) {
    // With the record's words counted from 0, speed is 3600 * word 1 / word 0, rate is 10000 *
    // word 3 / word 2, and reaction is word 5 / word 6. For the second case these are 3600 / 7 =
    // 514, 20000 / 3 = 6666 and 10 / 3 = 3. In the last case the products exceed 32 bits, so the
    // results must be capped and not wrap.
    struct Case {
        std::initializer_list<u32> record;
        u16 speed;
        u16 rate;
        u16 reaction;
    };
    const Case cases[] = {
        { { 36000, 3000, 3200, 3000, 0, 900, 30 }, 300, 9375, 30 },   // 36,000 frames and 3,000 keys: 300 a minute
        { { 7, 1, 3, 2, 0, 10, 3 }, 514, 6666, 3 },                   // truncated toward zero
        { { 100, 5, 0, 9, 0, 8, 0 }, 180, 0, 0 },                     // zero divisors give 0
        { { 1, 0xFFFFFFFF, 1, 0xFFFFFFFF, 0, 0xFFFFFFFF, 1 }, 65535, 65535, 65535 },   // held at the u16 top
    };
    for (const Case& c : cases) {
        // Written straight into the loaded payload, since the figures are read from there and no
        // file is involved.
        put_record(g_clone_payload, 0, c.record);
        u16 out[18] = {};
        clone_get_typing_stats(out);
        EXPECT_EQ(out[0], c.speed);
        EXPECT_EQ(out[1], c.speed);
        EXPECT_EQ(out[2], c.rate);
        EXPECT_EQ(out[3], c.rate);
        for (u32 i : { 4u, 6u, 14u, 16u }) EXPECT_EQ(out[i], c.reaction) << i;
        // The upper end of each reaction pair is two more than the lower, except at 65535, where
        // adding 2 would wrap round to 1.
        for (u32 i : { 5u, 7u, 15u, 17u }) EXPECT_EQ(out[i], c.reaction == 65535 ? 65535 : c.reaction + 2) << i;
    }
    // Zero frames differ from the other zero divisors: the function leaves the whole output alone
    // and does not store a zero speed.
    put_record(g_clone_payload, 0, { 0, 50, 1, 1, 0, 1, 1 });
    u16 untouched[18];
    std::memset(untouched, 0x77, sizeof untouched);
    clone_get_typing_stats(untouched);
    for (u16 v : untouched) EXPECT_EQ(v, 0x7777) << "a record without frames changes nothing";
}

// The four running values of a slot that every build must reset, whether or not a clone was found.
void expect_state_cleared(const clone_typist_slot& slot) {
    EXPECT_EQ(slot.wait, 0u);
    EXPECT_EQ(slot.key_interval, 0.0f);
    EXPECT_EQ(slot.carry, 0.0f);
    EXPECT_EQ(slot.hold, 0u);
}

TEST_F(CloneFiles, TheOpponentComesFromBothTablesAndTheFurtherRecords) {
    std::vector<u8> p(clone_payload_size, 0);
    put_record(p.data(), 0, { 20000, 1000, 1500, 1400, 99, 300, 20 });
    // The second table begins after 48 records. From the sums, speed is 3600 * 2000 / 36000 = 200,
    // rate is 10000 * 1880 / 2000 = 9400 and reaction is 400 / 25 = 16.
    put_record(p.data(), 48 * 28, { 16000, 1000, 500, 480, 99, 100, 5 });   // sums: 36000, 2000, 2000, 1880, 400, 25
    write(1, 2024, 6, 9, p);

    u16 params[18];
    std::memset(params, 0x55, sizeof params);
    clone_typist_behaviour behaviour;
    std::memset(&behaviour, 0x55, sizeof behaviour);
    // The last four values are non-zero so that clearing them can be seen.
    clone_typist_slot slot = { params, &behaviour, 1, 2.0f, 3.0f, 4 };
    clone_build_opponent(&slot);
    expect_state_cleared(slot);
    EXPECT_EQ(params[0], 200);
    EXPECT_EQ(params[2], 9400);
    EXPECT_EQ(params[4], 16);
    EXPECT_EQ(params[5], 18);
    EXPECT_EQ(params[8], 24) << "no duel figures: reaction x 1.5";
    EXPECT_EQ(params[10], 60);
    EXPECT_EQ(params[11], 2);
    EXPECT_EQ(params[12], 3);
    EXPECT_EQ(params[13], 2);
    EXPECT_EQ(behaviour.valid, 0x80u) << "stage-4 ranges always, category ranges only with figures";
    // Without a stage 4 record the range comes from the overall figures: 160 is four fifths of the
    // speed 200, and 9600 lies 200 above the rate 9400.
    EXPECT_EQ(behaviour.stage4_speed_low, 160);
    EXPECT_EQ(behaviour.stage4_accuracy_high, 9600);
    EXPECT_EQ(behaviour.category_data, 0u);

    // With the further records: stage 4, category 4, duel and mark.
    put_record(p.data(), clone_record_stage4, { 3600, 50, 100, 90, 0, 0, 0 });
    put_record(p.data(), clone_record_category4, { 7200, 100, 0, 0, 0, 0, 0 });
    put_record(p.data(), clone_record_duel, { 10, 0, 0, 0, 0, 70, 2 });
    put_record(p.data(), clone_record_mark, { 8, 3, 0, 0, 0, 0, 0 });
    // The same number and day, so this replaces the file. The next build has to read it from disk
    // again to see the new records.
    write(1, 2024, 6, 9, p);
    clone_build_opponent(&slot);
    // Bit 0x40 joins 0x80 now that category figures exist.
    EXPECT_EQ(behaviour.valid, 0xC0u);
    // 3600 * 50 / 3600 = 50: a recorded stage gives its own speed as the lower end, without the
    // one-fifth reduction used above.
    EXPECT_EQ(behaviour.stage4_speed_low, 50);
    EXPECT_EQ(behaviour.stage4_accuracy_low, 9000);
    EXPECT_EQ(behaviour.category_speed_high, 50);
    EXPECT_EQ(behaviour.category_accuracy_low, 0) << "a zero divisor gives 0";
    EXPECT_EQ(behaviour.category_data, 1u);
    // The duel record gives 70 / 2 = 35, which replaces the estimate of 24.
    EXPECT_EQ(params[8], 35);
    EXPECT_EQ(params[9], 35);
    // Three of eight marks are 37.5 percent, cut to 37.
    EXPECT_EQ(params[10], 37);

    // Duel figures without a choice between marks keep the default preference.
    put_record(p.data(), clone_record_mark, { 0, 0, 0, 0, 0, 0, 0 });
    write(1, 2024, 6, 9, p);
    clone_build_opponent(&slot);
    EXPECT_EQ(params[8], 35);
    // Eight has become zero, so there is no share to work out and the preference returns to 60,
    // while the duel reaction is kept.
    EXPECT_EQ(params[10], 60);
}

TEST_F(CloneFiles, WithoutTodaysFileTheOpponentKeepsItsFigures) {
    // The only clone is dated one day before the fixed current date, so the build finds nothing to
    // load even though the folder is not empty.
    write(1, 2024, 6, 8, payload(1));
    u16 params[18];
    std::memset(params, 0x55, sizeof params);
    clone_typist_behaviour behaviour;
    std::memset(&behaviour, 0x55, sizeof behaviour);
    clone_typist_slot slot = { params, &behaviour, 1, 2.0f, 3.0f, 4 };
    clone_build_opponent(&slot);
    expect_state_cleared(slot);   // cleared all the same
    // Both structures must still hold their 0x55 fill: a missing clone means the previous figures
    // stay and are not replaced by zeros.
    for (u16 v : params) EXPECT_EQ(v, 0x5555);
    EXPECT_EQ(behaviour.valid, 0x55555555u);
}

} // namespace
