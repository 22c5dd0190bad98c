// The clone mode's list over a real folder of the host: grades, the INI sections that change
// them and make dummies, which files the list takes, the date jumps and their scroll, deletion
// of the entry's own file, and the match result kept in the file's plain header.
#include "app_shell.h"
#include "clone_list.h"
#include "framework_services.h"
#include "save_data.h"
#include "save_files.h"
#include "src/task_heap_environment.h"
#include "user_data.h"
#include "versus_controller.h"
#include "wq_math.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The INI parser allocates from the kernel's system pool.
[[maybe_unused]] ::testing::Environment* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Holds the first argument of each sound_play_cue call, in call order. Tests compare the whole
// vector or its size, so a surplus or repeated cue fails them as surely as a missing one.
std::vector<u32> g_cues;
void record(const char* name, const f64* args, u32 count) {
    // The count is checked before args[0] is read. An f64 holds any 32-bit integer exactly, so the
    // cast back to u32 loses nothing of the cue number.
    if (std::strcmp(name, "sound_play_cue") == 0 && count > 0) g_cues.push_back(u32(args[0]));
}

// Binary mode keeps the bytes free of newline translation, which the byte-by-byte comparisons rely
// on. A file that can't be opened yields an empty vector, not an error.
std::vector<u8> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies four bytes, so the offset needs no alignment, but offset + 4 must lie within the vector.
// The value comes out in the host's byte order.
u32 le32(const std::vector<u8>& bytes, u32 offset) {
    u32 v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// A totals row: frames and keys, attempts and hits, reaction frames and reactions.
struct figures {
    u32 frames, keys, attempts, hits, reaction_frames, reactions;
};
// Its overall grade is B as well: with B worth 5 points and A worth 6, the sum is 5 + 6 + 5 = 16,
// between the 17 points that give B and the 15 that give C in the grade table's cases.
constexpr figures plain = { 80, 10, 100, 98, 300, 10 };   // 8 frames a key, 98.00 %, 30 frames a target: B, A, B

// Fills row 0 of one input method in a zeroed entry. The other method's row stays zero and
// therefore grades F. The literal 0 after the hits fills a row field that figures doesn't carry.
clone_list_entry entry_with(const figures& f, u32 method = 0) {
    clone_list_entry e{};
    clone_stats_row_put(e.statistics, method, 0, { f.frames, f.keys, f.attempts, f.hits, 0, f.reaction_frames, f.reactions });
    return e;
}

// Gives each test its own folder, a fixed date and cleared list globals. The code under test works
// on process-wide state, so whatever a test changes there has to be put back in TearDown, or the
// next test starts from it.
class CloneList : public ::testing::Test {
protected:
    fs::path dir;
    std::string folder;
    // Copy of the grade settings as SetUp found them. Reading an INI overwrites the global
    // thresholds, and TearDown restores them from here.
    clone_grade_settings defaults{};
    versus_work w{};

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps the folders of different tests apart. Removing the folder first
        // clears what an interrupted earlier run may have left, which would otherwise show up in
        // the list and in names().
        dir = fs::temp_directory_path() / (std::string("wq_clone_list_") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The string is a member, so the pointer handed to save_set_folder stays valid for the
        // whole test. TearDown resets the folder to null before the string is destroyed.
        folder = dir.string() + static_cast<char>(fs::path::preferred_separator);
        save_set_folder(folder.c_str());
        // Pins the current year to 2024. The month jumps look only at entries of this year, so
        // with the host's real clock their expected targets would change.
        const save_date today = { 2024, 6, 9, 12, 0, 0 };
        save_files_set_date_for_test(&today);
        save_files_fail_writes_after_for_test(-1);
        defaults = g_clone_grade_settings;
        g_user_data[user_data_input_method] = 0;
        // Match results are written to the file only while saving is on, so the tests need it set;
        // one test switches it off for a single call.
        g_user_data[user_data_saving] = 1;
        g_cues.clear();
        g_standin_call_hook = record;
        std::memset(g_clone_list, 0, sizeof g_clone_list);
        g_clone_list_count = 0;
        g_clone_selected = 0;
        w = {};
    }
    // Undoes SetUp and also resets the switches that a test may have left set when an ASSERT ended
    // it early, such as the simulated write and delete failures.
    void TearDown() override {
        g_standin_call_hook = nullptr;
        g_clone_grade_settings = defaults;
        g_clone_debug_display = 0;
        g_user_data[user_data_input_method] = 0;
        g_user_data[user_data_saving] = 0;
        save_files_set_date_for_test(nullptr);
        save_files_fail_deletes_for_test(0);
        save_files_fail_writes_after_for_test(-1);
        save_set_folder(nullptr);
        // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
        // turn a passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Builds the path of a clone file such as 002_2024_05_05.BIN in the save folder. The local
    // buffer is converted to a path on return, so nothing refers to it afterwards.
    fs::path clone_path(u32 number, u32 year, u32 month, u32 day) {
        char out[260];
        EXPECT_EQ(clone_format_path(out, sizeof out, number, year, month, day), 1u);
        return out;
    }

    // A clone file through the project's writer; its payload's other bytes carry a pattern.
    void write_clone(u32 number, u32 year, u32 month, u32 day, const figures& f = plain, u32 method = 0) {
        // The pattern depends on the number: the patterned bytes of files 3 and 4 differ by one at
        // each position. Data written to the wrong file or shifted within it therefore shows in a
        // comparison.
        std::vector<u8> payload(clone_payload_size);
        for (u32 i = 0; i < payload.size(); ++i) payload[i] = static_cast<u8>(i * 7 + number);
        // Row 0 of both methods must be cleared after the pattern is laid down and before the
        // figures go in. Left over, the pattern would read as figures and could make the file
        // usable for the wrong input method.
        for (u32 m = 0; m < 2; ++m) clone_stats_row_put(payload.data(), m, 0, {});
        clone_stats_row_put(payload.data(), method, 0, { f.frames, f.keys, f.attempts, f.hits, 0, f.reaction_frames, f.reactions });
        player_clone_header h{};
        h.sample_count = 3;
        h.year = year;
        h.month = month;
        h.day = day;
        // A failing ASSERT here returns from this helper only. The calling test goes on without
        // the file and usually fails at its next check of the list.
        ASSERT_EQ(clone_write_file(&h, payload.data(), clone_path(number, year, month, day).string().c_str()), 1u);
    }

    // Replaces the whole INI on each call, so keys from an earlier text are gone from the file.
    // Binary mode writes the \r\n endings as given, and the stream closes on return, before the
    // code under test reads it.
    void write_ini(const std::string& text) {
        std::ofstream out(dir / app_settings_file, std::ios::binary);
        out << text;
    }

    // A sorted set makes comparisons independent of the order in which the host lists the
    // directory.
    std::set<std::string> names() {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.insert(e.path().filename().string());
        return n;
    }

    // An in-memory list of valid entries with these date keys.
    void list_of_dates(std::initializer_list<u32> keys) {
        g_clone_list_count = 0;
        for (u32 key : keys) {
            clone_list_entry& e = g_clone_list[g_clone_list_count];
            e = {};
            e.valid = 1;
            e.date_key = key;
            e.list_position = u32(g_clone_list_count++);
        }
        // At least five cards are shown even when the list is shorter; the cards past its end are
        // empty. Seven dates give 7, two would give 5.
        w.shown_count = g_clone_list_count < 5 ? 5 : g_clone_list_count;
    }
};

// The point sums in the table fit S = 10, A = 6, B = 5, E = 2 and F = 0. So A, A, B makes 17 and
// is a B, while S, S, F makes 20 and is an A despite the F.
TEST_F(CloneList, GradesFollowTheThresholdsAndThePointsOfTheOverallGrade) {
    struct Case {
        const char* what;
        figures f;
        u32 speed, reflex, accuracy, overall;
    };
    // Speed and reflex need a value below the threshold, so one equal to it drops a grade: 50
    // frames for 10 keys is 5, which misses the A limit of 5. Accuracy is in hundredths of a
    // percent and includes its limit: 9800 of 10000 is an A, 9799 a B.
    const Case cases[] = {
        { "4 frames a key is A, not S", { 40, 10, 100, 100, 90, 10 }, clone_grade_a, clone_grade_s, clone_grade_s, clone_grade_s },
        { "5 frames a key is below B only", { 50, 10, 100, 100, 90, 10 }, clone_grade_b, clone_grade_s, clone_grade_s, clone_grade_s },
        { "10 frames a target is A, 9 S", { 10, 10, 100, 100, 100, 10 }, clone_grade_s, clone_grade_a, clone_grade_s, clone_grade_s },
        { "99 of 100 is 9900 exactly: S", { 50, 10, 100, 99, 90, 10 }, clone_grade_b, clone_grade_s, clone_grade_s, clone_grade_s },
        { "A, A, A: 18 points, A", { 40, 10, 10000, 9800, 150, 10 }, clone_grade_a, clone_grade_a, clone_grade_a, clone_grade_a },
        { "A, A, B: 17 points, B", { 40, 10, 10000, 9799, 150, 10 }, clone_grade_a, clone_grade_a, clone_grade_b, clone_grade_b },
        { "S, F, F: 10 points, D", { 10, 10, 100, 10, 6400, 10 }, clone_grade_s, clone_grade_f, clone_grade_f, clone_grade_d },
        { "S, S, F: 20 points, A", { 10, 10, 100, 70, 50, 10 }, clone_grade_s, clone_grade_s, clone_grade_f, clone_grade_a },
        { "B, B, B: 15 points, C", { 80, 10, 10000, 9700, 300, 10 }, clone_grade_b, clone_grade_b, clone_grade_b, clone_grade_c },
        { "E, E, E: 6 points, E", { 790, 10, 10000, 8500, 3000, 10 }, clone_grade_e, clone_grade_e, clone_grade_e, clone_grade_e },
        { "slowest of all: F everywhere", { 1600, 10, 100, 10, 6400, 10 }, clone_grade_f, clone_grade_f, clone_grade_f, clone_grade_f },
        { "no keys, attempts or reactions: F, no division", { 5, 0, 0, 0, 5, 0 }, clone_grade_f, clone_grade_f, clone_grade_f, clone_grade_f },
    };
    for (const Case& c : cases) {
        clone_list_entry e = entry_with(c.f);
        clone_list_grade(e);
        EXPECT_EQ(e.speed_grade, c.speed) << c.what;
        EXPECT_EQ(e.reaction_grade, c.reflex) << c.what;
        EXPECT_EQ(e.accuracy_grade, c.accuracy) << c.what;
        EXPECT_EQ(e.overall_grade, c.overall) << c.what;
    }
    // The block of the input method the player types with is the one graded.
    clone_list_entry kana = entry_with({ 40, 10, 100, 100, 100, 10 }, 1);
    // With method 0 selected the kana figures are ignored and the empty row grades F. The method
    // is read at the time of the call, so switching it below changes the result for the same
    // entry.
    EXPECT_EQ(clone_grade_speed(kana), clone_grade_f);
    g_user_data[user_data_input_method] = 1;
    EXPECT_EQ(clone_grade_speed(kana), clone_grade_a);
}

TEST_F(CloneList, TheDebugSectionReplacesSettingsItGivesAndKeepsTheRest) {
    // Both figures are chosen so that the INI moves them across a threshold. With SKILL_SPEED_S
    // raised to 5, 4 frames a key becomes an S; with SKILL_ACCURACY_C at 9600, 9500 no longer
    // reaches C and falls to D.
    const clone_list_entry e = entry_with({ 40, 10, 100, 95, 100, 10 });   // 4 frames a key, 9500
    write_ini("[GENERAL]\r\nWINDOWSIZE=1\r\n[VSCLONE_DEBUG]\r\nDEBUG_DISP=1\r\nSKILL_SPEED_S=5\r\nSKILL_SPEED_A=\r\n"
              "SKILL_ACCURACY_C=9600\r\nBOSS3_COMPENSATION_REFLEX=2.25\r\n");
    clone_debug_ini_read();
    EXPECT_EQ(g_clone_debug_display, 1);
    EXPECT_EQ(g_clone_grade_settings.speed[clone_grade_s], 5.0f);
    EXPECT_EQ(g_clone_grade_settings.speed[clone_grade_a], 5.0f) << "an empty value keeps the default";
    EXPECT_EQ(g_clone_grade_settings.boss3_compensation_reflex, 2.25f);
    EXPECT_EQ(g_clone_grade_settings.magician_compensation_reflex, 1.5f);
    EXPECT_EQ(clone_grade_speed(e), clone_grade_s);
    EXPECT_EQ(clone_grade_accuracy(e), clone_grade_d);

    // The key removed later: the value read stays; no section, nothing changes.
    write_ini("[VSCLONE_DEBUG]\r\nSKILL_SPEED_E=99\r\n");
    // Reads add up: this INI no longer names SKILL_SPEED_S, yet the 5.0 from the first read
    // remains, and only the E limit changes.
    clone_debug_ini_read();
    EXPECT_EQ(g_clone_grade_settings.speed[clone_grade_s], 5.0f);
    EXPECT_EQ(g_clone_grade_settings.speed[clone_grade_e], 99.0f);
    // The same key under another section must be ignored, so the limit stays 5.0 and doesn't
    // become 1.
    write_ini("[GENERAL]\r\nSKILL_SPEED_S=1\r\n");
    clone_debug_ini_read();
    EXPECT_EQ(g_clone_grade_settings.speed[clone_grade_s], 5.0f);
}

TEST_F(CloneList, TheListTakesEveryNumbersFileWithFiguresForTheInputMethod) {
    write_clone(1, 2024, 3, 4);
    write_clone(5, 2024, 2, 1);
    write_clone(998, 2023, 12, 31);                     // far above the count of files
    write_clone(7, 2024, 1, 1, plain, 1);               // kana keys only
    write_clone(9, 2024, 1, 2, { 80, 10, 100, 98, 300, 0 });   // no reactions: not usable
    write_clone(10, 2024, 1, 2, { 80, 0, 100, 98, 300, 10 });  // no keys
    write_clone(11, 2024, 1, 2, { 80, 10, 0, 0, 300, 10 });    // no attempts
    std::ofstream(dir / "user.bin") << "not a clone";
    std::ofstream(dir / "DUMMY_2024_01_01.BIN") << "not listed";

    // ASSERT rather than EXPECT, because the loop below indexes three entries and would only
    // compare zeroed ones if the count were wrong.
    ASSERT_EQ(clone_list_build(), 3);
    EXPECT_EQ(g_clone_list_count, 3);
    // Entries come in ascending number, not by date: here the dates fall from first to last. A
    // date key is year * 10000 + month * 100 + day, so 4 March 2024 gives 20240304.
    const u32 numbers[] = { 1, 5, 998 };
    const u32 dates[] = { 20240304, 20240201, 20231231 };
    for (u32 i = 0; i < 3; ++i) {
        const clone_list_entry& e = g_clone_list[i];
        EXPECT_EQ(e.valid, 1u);
        EXPECT_EQ(e.record_number, numbers[i]);
        EXPECT_EQ(e.date_key, dates[i]);
        EXPECT_EQ(e.list_position, i);
        EXPECT_EQ(e.accuracy_grade, clone_grade_a);
        EXPECT_EQ(e.overall_grade, clone_grade_b);
        EXPECT_EQ(e.header.sample_count, 3u);
    }
    EXPECT_EQ(g_clone_list[3].valid, 0u);
    EXPECT_EQ(g_clone_list[3].record_number, 0u) << "a refused file leaves its entry zeroed";

    // The same folder gives a different list for the other method: the six files with romaji rows
    // only drop out and number 7 moves to entry 0.
    g_user_data[user_data_input_method] = 1;
    ASSERT_EQ(clone_list_build(), 1);
    EXPECT_EQ(g_clone_list[0].record_number, 7u);
}

TEST_F(CloneList, MonthAndNewestJumpsFindTheirEntryOrCueWithoutMoving) {
    // March 2024 appears at indices 1, 2 and 4, and index 3 is March of 2023. The earliest date,
    // 20240302, stands at 2 and 4, so the lower index wins.
    list_of_dates({ 20240410, 20240315, 20240302, 20230301, 20240302, 20240531, 20240601 });
    clone_list_jump_month(w, 3);
    EXPECT_EQ(w.scroll_target, 2) << "the earliest of March this year, the first of equal dates";
    EXPECT_EQ(w.scroll_active, 1);
    EXPECT_TRUE(g_cues.empty());

    w = {};
    w.shown_count = 7;
    w.selection = 4;
    // No 2024 entry lies in month 8 or month 2, so each call plays the refusal cue once and leaves
    // both selection and scroll as they were.
    clone_list_jump_month(w, 8);
    clone_list_jump_month(w, 2);   // only last year's February
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x1316A9, 0x1316A9 }));
    EXPECT_EQ(w.selection, 4);
    EXPECT_EQ(w.scroll_active, 0);

    clone_list_jump_month(w, 5);
    EXPECT_EQ(w.scroll_target, 5) << "day 31 lies inside the month";
    // Clears the flag by hand, as if the scroll had finished, so that the newest jump starts from
    // rest. The newest date, 20240601, is at index 6.
    w.scroll_active = 0;
    clone_list_jump_newest(w);
    EXPECT_EQ(w.scroll_target, 6);

    // The found entry is the selection already: nothing starts.
    w = {};
    w.shown_count = 7;
    w.selection = 6;
    clone_list_jump_newest(w);
    EXPECT_EQ(w.scroll_active, 0);
    // The cue list isn't cleared in between, so a count of two means that neither the successful
    // jumps nor this one, which has nowhere to go, added a cue.
    EXPECT_EQ(g_cues.size(), 2u);
}

// The cards form a ring of shown_count positions. The shorter way round is taken, and if it is
// longer than ten steps the selection first leaps to ten steps before the target. From 0 to 25 of
// 40, forward is 25 and back is 15, so it starts at 25 + 10 = 35 and runs backwards.
TEST_F(CloneList, AScrollTakesTheShorterWayAndNeverMoreThanTenSteps) {
    struct Case {
        const char* what;
        s32 length, from, target;
        s32 start, direction;
    };
    const Case cases[] = {
        { "25 ahead: starts 10 before", 60, 0, 25, 15, 1 },
        { "25 behind: starts 10 after", 60, 30, 5, 15, -1 },
        { "round the end is shorter", 40, 0, 25, 35, -1 },
        { "3 ahead: from where it is", 60, 10, 13, 10, 1 },
        { "9 behind across 0", 60, 2, 53, 2, -1 },
        { "equal ways go forward", 20, 0, 10, 0, 1 },
        { "five cards, two back", 5, 0, 3, 0, -1 },
    };
    for (const Case& c : cases) {
        w = {};
        // The ring's length comes from shown_count alone: SetUp left the clone list empty, and the
        // expected wraps still hold.
        w.shown_count = c.length;
        w.selection = c.from;
        clone_list_scroll_to(w, c.target);
        EXPECT_EQ(w.selection, c.start) << c.what;
        EXPECT_EQ(w.scroll_direction, c.direction) << c.what;
        EXPECT_EQ(w.scroll_target, c.target) << c.what;
        EXPECT_EQ(w.scroll_active, 1) << c.what;
    }
}

// All three files bear the same date, so only the number tells them apart. A deletion that looked
// for the date would remove the wrong file.
TEST_F(CloneList, DeletionRemovesTheEntrysOwnFileAndMovesTheSelection) {
    write_clone(2, 2024, 5, 5);
    write_clone(3, 2024, 5, 5);
    write_clone(4, 2024, 5, 5);
    ASSERT_EQ(clone_list_build(), 3);
    w.shown_count = 5;
    w.selection = 2;   // number 4; numbers 2 and 3 share its date
    ASSERT_EQ(clone_list_delete_selected(w), 1u);
    EXPECT_EQ(names(), (std::set<std::string>{ "002_2024_05_05.BIN", "003_2024_05_05.BIN" }));
    EXPECT_EQ(g_clone_list_count, 2);
    EXPECT_EQ(w.selection, 1) << "beyond the list: its last entry";
    EXPECT_EQ(w.shown_count, 5);
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0xA9 }));

    // Deleting the first entry keeps the selection at 0, where the next one, number 3, moves up.
    w.selection = 0;
    ASSERT_EQ(clone_list_delete_selected(w), 1u);
    EXPECT_EQ(names(), (std::set<std::string>{ "003_2024_05_05.BIN" }));
    EXPECT_EQ(g_clone_list[0].record_number, 3u);

    // An empty card, and an entry whose file went away meanwhile: nothing happens.
    w.selection = 3;
    EXPECT_EQ(clone_list_delete_selected(w), 0u);
    // The folder changes without a rebuild: the list still names number 3 while only number 1
    // exists. Deleting the first file found, instead of the entry's own, would wrongly remove
    // number 1.
    fs::remove(dir / "003_2024_05_05.BIN");
    write_clone(1, 2024, 5, 5);
    w.selection = 0;
    EXPECT_EQ(clone_list_delete_selected(w), 0u);
    EXPECT_EQ(names(), (std::set<std::string>{ "001_2024_05_05.BIN" }));
    EXPECT_EQ(g_clone_list_count, 1);
    EXPECT_EQ(g_cues.size(), 2u);
}

// The counters stand before byte 64: matches at 28, then wins, losses and draws at 32, 36 and 40.
// A result must change these and nothing from byte 64 on, which is compared with the copy taken
// before.
TEST_F(CloneList, AMatchResultCountsInThePlainHeaderAndLeavesTheSealedPartAlone) {
    write_clone(3, 2024, 5, 5);
    write_clone(4, 2024, 5, 5);
    ASSERT_EQ(clone_list_build(), 2);
    const fs::path chosen = clone_path(4, 2024, 5, 5);
    const std::vector<u8> before = read_file(chosen);
    const std::vector<u8> other = read_file(clone_path(3, 2024, 5, 5));
    g_clone_selected = 1;
    struct Case {
        u32 result;
        u32 offset;   // wins, losses, draws
    };
    // A result selects the counter at 32 + 4 * result. The second 0 checks that a counter is
    // increased rather than set: the wins go from 1 to 2.
    const Case cases[] = { { 0, 32 }, { 1, 36 }, { 2, 40 }, { 0, 32 } };
    u32 counts[3] = {};
    for (const Case& c : cases) {
        clone_record_match_result(c.result);
        ++counts[c.result];
        const std::vector<u8> after = read_file(chosen);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(le32(after, c.offset), counts[c.result]) << c.result;
        EXPECT_TRUE(std::equal(after.begin() + 64, after.end(), before.begin() + 64)) << "the sealed part is untouched";
    }
    const std::vector<u8> after = read_file(chosen);
    EXPECT_EQ(le32(after, 28), 4u) << "matches";
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 28, before.begin()));
    EXPECT_EQ(read_file(clone_path(3, 2024, 5, 5)), other) << "the other file of that date is not touched";
    // The entry in memory is kept in step with the file, so the list needs no rebuild to show the
    // new win.
    EXPECT_EQ(g_clone_list[1].header.wins, 2u);

    // The file still reads: its seal holds.
    player_clone_header h{};
    std::vector<u8> payload(clone_payload_size);
    ASSERT_EQ(clone_load_by_number(4, &h, payload.data()), 1u);
    EXPECT_EQ(h.matches, 4u);

    // A write that fails, a result out of range, no valid selection: the file is as it was.
    const std::vector<u8> kept = read_file(chosen);
    save_files_fail_writes_after_for_test(100);
    clone_record_match_result(0);
    save_files_fail_writes_after_for_test(-1);
    clone_record_match_result(3);
    // Only entries 0 and 1 exist, so index 2 is a zeroed entry whose valid field is 0.
    g_clone_selected = 2;
    clone_record_match_result(0);
    EXPECT_EQ(read_file(chosen), kept);
    // A failed write must not leave its temporary file behind either.
    EXPECT_FALSE(fs::exists(dir / clone_temporary_name));
}

TEST_F(CloneList, MakeDummyWritesOneUnlistedFileFromTheSection) {
    write_ini("[VSCLONE_DUMMY]\r\nMAKE_DUMMY=1\r\nSAMPLES=4\r\nYEAR=2024\r\nMONTH=3\r\nDAY=7\r\nVSCOUNT=9\r\nWIN=5\r\n"
              "LOSE=3\r\nDROW=1\r\nROMA_INPUT_FRAMES=400\r\nROMA_INPUT_TYPES=100\r\nROMA_SHOT_COUNT=120\r\n"
              "ROMA_HIT_COUNT=118\r\nROMA_TARGET_FRAME_COUNT=900\r\nROMA_TARGET_FRAME_TIMES=30\r\n");
    // An ordinary clone lies beside the dummy, so the later count of 1 proves that the dummy is
    // the file left out of the list.
    write_clone(0, 2024, 1, 1);
    clone_dummy_ini_make();
    EXPECT_EQ(names(), (std::set<std::string>{ "000_2024_01_01.BIN", "DUMMY_2024_03_07.BIN", app_settings_file }));
    player_clone_header h{};
    std::vector<u8> payload(clone_payload_size);
    ASSERT_EQ(clone_file_read(&h, "DUMMY_2024_03_07.BIN", payload.data()), 1u);
    EXPECT_EQ(h.magic, clone_magic);
    const u32 header[] = { h.sample_count, h.year, h.month, h.day, h.matches, h.wins, h.losses, h.draws };
    const u32 expected[] = { 4, 2024, 3, 7, 9, 5, 3, 1 };
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), expected));
    // The section gives only ROMA_ values, and both input methods are expected to receive them.
    for (u32 method = 0; method < 2; ++method) {
        const clone_stats_row r = clone_stats_row_of(payload.data(), method, 0);
        const u32 row[] = { r.frames, r.keys, r.attempts, r.hits, r.reaction_frames, r.reactions };
        const u32 want[] = { 400, 100, 120, 118, 900, 30 };
        EXPECT_TRUE(std::equal(std::begin(row), std::end(row), want)) << method;
    }
    EXPECT_EQ(clone_list_build(), 1);

    // Switched off, or no value: nothing is made.
    fs::remove(dir / "DUMMY_2024_03_07.BIN");
    write_ini("[VSCLONE_DUMMY]\r\nMAKE_DUMMY=0\r\nYEAR=2024\r\nMONTH=3\r\nDAY=7\r\nMAKE_DUMMY_1000=\r\n");
    clone_dummy_ini_make();
    clone_dummy_ini_make_1000();
    EXPECT_EQ(names(), (std::set<std::string>{ "000_2024_01_01.BIN", app_settings_file }));
}

TEST_F(CloneList, MakeDummy1000ReplacesTheClonesAndTheListShowsAThousand) {
    write_clone(0, 2020, 1, 1);
    write_clone(500, 2020, 1, 1);
    std::ofstream(dir / save_user_file) << "the player's save";
    write_ini("[VSCLONE_DUMMY]\r\nMAKE_DUMMY_1000=1\r\n");
    // A fixed seed makes the random figures the same on each run.
    wqRandomize(77);
    clone_dummy_ini_make_1000();
    std::set<std::string> n = names();
    // 1000 new clones, the player's save and the INI make 1002, so both old clones are gone while
    // the other two files survive.
    EXPECT_EQ(n.size(), 1002u);
    EXPECT_TRUE(n.count(save_user_file));
    EXPECT_EQ(read_file(dir / save_user_file).size(), 17u);
    EXPECT_FALSE(n.count("000_2020_01_01.BIN"));
    // 31 days to every month: number 31 opens February, 999 is 32 months and 8 days on.
    for (const char* name : { "000_2004_01_01.BIN", "030_2004_01_31.BIN", "031_2004_02_01.BIN", "371_2004_12_31.BIN",
                              "372_2005_01_01.BIN", "999_2006_09_08.BIN" })
        EXPECT_TRUE(n.count(name)) << name;

    ASSERT_EQ(clone_list_build(), 1000);
    for (s32 i = 0; i < 1000; ++i) {
        const clone_list_entry& e = g_clone_list[i];
        const player_clone_header& h = e.header;
        ASSERT_EQ(e.record_number, u32(i));
        ASSERT_TRUE(h.sample_count >= 1 && h.sample_count <= 15) << i;
        ASSERT_TRUE(h.matches >= 1 && h.matches <= 100) << i;
        ASSERT_EQ(h.wins + h.losses + h.draws, h.matches) << i;
        for (u32 method = 0; method < 2; ++method) {
            const clone_stats_row r = clone_stats_row_of(e.statistics, method, 0);
            // With one key, 100 attempts and one reaction, the drawn numbers are the averages
            // themselves: 5 to 50 frames a key, 90 to 100 percent hits and 20 to 100 frames a
            // target.
            ASSERT_TRUE(r.frames >= 5 && r.frames <= 50 && r.keys == 1 && r.attempts == 100) << i;
            ASSERT_TRUE(r.hits >= 90 && r.hits <= 100 && r.reaction_frames >= 20 && r.reaction_frames <= 100) << i;
            ASSERT_EQ(r.reactions, 1u) << i;
        }
    }
    // The two blocks draw their own values.
    u32 differ = 0;
    // Frames take 46 values, 5 to 50. Even, separate draws would agree about once in 46, some 22
    // times in 1000, whereas one draw shared by both blocks would give no differences at all; 500
    // lies far from either.
    for (s32 i = 0; i < 1000; ++i)
        differ += clone_stats_row_of(g_clone_list[i].statistics, 0, 0).frames !=
                  clone_stats_row_of(g_clone_list[i].statistics, 1, 0).frames;
    EXPECT_GT(differ, 500u);
}

// A number written on several days is listed once, by its earliest file, whose own name the
// entry keeps.
TEST_F(CloneList, ANumberOfSeveralDatesIsListedByItsEarliestFile) {
    // The earliest date is written second, so neither the first nor the last file written can pass
    // for it.
    write_clone(4, 2024, 5, 5);
    write_clone(4, 2023, 2, 2);
    write_clone(4, 2024, 1, 1);
    ASSERT_EQ(clone_list_build(), 1);
    EXPECT_EQ(g_clone_list[0].date_key, 20230202u);
    EXPECT_STREQ(g_clone_list[0].file_name, "004_2023_02_02.BIN");
}

// The header's date is what the file says of itself; the name is where it lies. A clone
// whose two dates differ is still deleted and still keeps its results.
TEST_F(CloneList, AFileWhoseHeaderDateDiffersFromItsNameIsStillItsEntrysFile) {
    std::vector<u8> payload(clone_payload_size, 0);
    clone_stats_row_put(payload.data(), 0, 0, { 80, 10, 100, 98, 0, 300, 10 });
    player_clone_header h{};
    h.year = 2023;
    h.month = 1;
    h.day = 1;
    const fs::path file = clone_path(6, 2024, 5, 5);
    ASSERT_EQ(clone_write_file(&h, payload.data(), file.string().c_str()), 1u);
    ASSERT_EQ(clone_list_build(), 1);
    EXPECT_EQ(g_clone_list[0].date_key, 20230101u) << "the list shows the header's date";

    g_clone_selected = 0;
    clone_record_match_result(0);
    // A path rebuilt from the header's date would point to 006_2023_01_01.BIN, which doesn't
    // exist. The win arrives only if the entry's stored file name is used.
    EXPECT_EQ(le32(read_file(file), 32), 1u) << "the win is kept in the file";
    EXPECT_EQ(g_clone_list[0].header.wins, 1u);

    w.shown_count = 5;
    w.selection = 0;
    ASSERT_EQ(clone_list_delete_selected(w), 1u);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(CloneList, AFailedDeletionIsNoDeletionAndTheLastOneLeavesTheSelectionAtTheStart) {
    write_clone(2, 2024, 5, 5);
    ASSERT_EQ(clone_list_build(), 1);
    w.shown_count = 5;
    w.selection = 0;
    // The argument is the number of deletions to fail: the first one fails, and the second
    // succeeds below without the switch being reset.
    save_files_fail_deletes_for_test(1);
    EXPECT_EQ(clone_list_delete_selected(w), 0u);
    EXPECT_EQ(names(), (std::set<std::string>{ "002_2024_05_05.BIN" }));
    EXPECT_EQ(g_clone_list_count, 1);
    EXPECT_TRUE(g_cues.empty()) << "no move cue for a file that stayed";

    ASSERT_EQ(clone_list_delete_selected(w), 1u);
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(g_clone_list_count, 0);
    // One past the new end would be clamped to count - 1, which is -1 for an empty list, so the
    // selection has to stop at 0.
    EXPECT_EQ(w.selection, 0) << "an empty list still has a selection the carousel can draw";
}

// Nothing is written and nothing is counted where nothing may be or was saved: saving off,
// a file that turned out not to be a clone, a write that failed.
TEST_F(CloneList, AMatchResultIsKeptOnlyWhereItIsSaved) {
    write_clone(3, 2024, 5, 5);
    ASSERT_EQ(clone_list_build(), 1);
    g_clone_selected = 0;
    const fs::path chosen = clone_path(3, 2024, 5, 5);
    const std::vector<u8> before = read_file(chosen);

    g_user_data[user_data_saving] = 0;
    clone_record_match_result(0);
    g_user_data[user_data_saving] = 1;
    EXPECT_EQ(read_file(chosen), before) << "saving off";

    save_files_fail_writes_after_for_test(100);
    clone_record_match_result(0);
    save_files_fail_writes_after_for_test(-1);
    EXPECT_EQ(read_file(chosen), before) << "a failed write";
    EXPECT_EQ(g_clone_list[0].header.wins, 0u) << "a win not saved is not counted";
    EXPECT_EQ(g_clone_list[0].header.matches, 0u);

    // The stranger has exactly the clone's size, so only its content can give it away. The unnamed
    // stream is destroyed at the end of the statement, which puts the bytes on disk before the
    // result is recorded.
    std::vector<u8> stranger(before.size(), 0x5A);
    std::ofstream(chosen, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(stranger.data()), std::streamsize(stranger.size()));
    clone_record_match_result(0);
    EXPECT_EQ(read_file(chosen), stranger) << "a file of the right size that is no clone is not written";
    EXPECT_EQ(g_clone_list[0].header.wins, 0u);
}

} // namespace
