// The player's own clone over a real folder of the host: a story stage's typing goes into
// today's file so that its opponent types at the player's speed, accuracy and reaction; stages
// add up; fights, duels, category-4 words and mark choices go where the opponent reads them
// for those situations; the modes without a human story player record nothing; a new day
// takes the lowest free number; a failed write or an unreadable file of today changes nothing.
#include "clone_list.h"
#include "clone_recorder.h"
#include "clone_typist.h"
#include "game_state.h"
#include "player_clone.h"
#include "save_data.h"
#include "save_files.h"
#include "stage_services.h"
#include "typing_grade.h"
#include "typing_records.h"
#include "user_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

extern s32 g_word_category;   // word_source.h, whose grade names clash with the clone list's

namespace {

namespace fs = std::filesystem;

const save_date kToday = { 2024, 6, 9, 12, 0, 0 };

std::vector<u8> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CloneRecorder : public ::testing::Test {
protected:
    fs::path dir;
    std::string folder;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / (std::string("wq_clone_recorder_") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        folder = dir.string() + static_cast<char>(fs::path::preferred_separator);
        save_set_folder(folder.c_str());
        save_files_set_date_for_test(&kToday);
        save_files_fail_writes_after_for_test(-1);
        g_user_data[user_data_input_method] = 0;
        g_user_data[user_data_saving] = 1;
        g_scene = scene_stage_play;
        g_game_mode = 0;
        g_stage = 0;
        for (u32 p = 0; p < 2; ++p) play(p, {}, 0);
    }
    void TearDown() override {
        save_files_set_date_for_test(nullptr);
        save_files_fail_writes_after_for_test(-1);
        save_files_hold_reads_for_test(0);
        save_files_fail_lists_after_for_test(-1);
        save_set_folder(nullptr);
        g_user_data[user_data_saving] = 0;
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The typing layer's counters as a stage leaves them for a player, nothing typed in a
    // fight or on category-4 words.
    static void play(u32 p, const typing_figures& f, u8 active = 1) {
        player_record& r = g_players[p];
        r.active = active;
        g_stage_typing_time[p] = s32(f.typing_frames);
        g_stage_typed_count[p] = s32(f.typed_keys);
        r.keys = u16(f.keys);
        r.correct_keys = u16(f.correct_keys);
        r.stage_word_frames = f.reaction_frames;
        r.stage_words_timed = f.reactions;
        std::memset(r.stage_situations, 0, sizeof r.stage_situations);
        r.stage_mark_choices = r.stage_first_mark_choices = 0;
    }

    std::string name(u32 number, const save_date& d = kToday) {
        char out[32];
        std::snprintf(out, sizeof out, "%03u_%04u_%02u_%02u.BIN", number, d.year, d.month, d.day);
        return out;
    }

    std::set<std::string> names() {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.insert(e.path().filename().string());
        return n;
    }

    // A clone file through the project's writer.
    void write_clone(u32 number, const save_date& d, u32 wins = 0, u32 matches = 0) {
        std::vector<u8> payload(clone_payload_size, 0);
        clone_stats_row_put(payload.data(), 0, 0, { 800, 100, 100, 90, 0, 300, 10 });
        player_clone_header h{};
        h.sample_count = 4;
        h.year = d.year;
        h.month = d.month;
        h.day = d.day;
        h.wins = wins;
        h.matches = matches;
        ASSERT_EQ(clone_write_file(&h, payload.data(), (folder + name(number, d)).c_str()), 1u);
    }

    // The file of a number as the clone layer reads it.
    void load(u32 number, player_clone_header& h, std::vector<u8>& payload) {
        payload.assign(clone_payload_size, 0);
        ASSERT_EQ(clone_load_by_number(number, &h, payload.data()), 1u) << "no file " << number;
    }
};

constexpr typing_figures kStage = { 36000, 3000, 4000, 3800, 1200, 40 };   // 300 a minute, 95 %, 30 frames

struct FigureCase {
    typing_figures stage;
    u16 speed, rate, reaction;
};
const FigureCase kFigureCases[] = {
    { kStage, 300, 9500, 30 },
    { { 7200, 1000, 500, 499, 100, 8 }, 500, 9980, 12 },
    { { 3600, 1, 3, 1, 0, 0 }, 1, 3333, 0 },   // no word timed: reaction 0, not a division by 0
};

TEST_F(CloneRecorder, AStageGivesTodaysCloneThePlayersSpeedAccuracyAndReaction) {
    for (const FigureCase& c : kFigureCases) {
        SCOPED_TRACE(c.stage.typing_frames);
        std::error_code ignored;
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path(), ignored);
        play(0, c.stage);
        ASSERT_EQ(clone_record_stage(), 1u);
        EXPECT_EQ(names(), (std::set<std::string>{ name(0) }));

        player_clone_header h{};
        std::vector<u8> payload;
        load(0, h, payload);
        EXPECT_EQ(h.magic, clone_magic);
        EXPECT_EQ(h.sample_count, 1u);
        EXPECT_EQ(h.year * 10000 + h.month * 100 + h.day, 20240609u);

        ASSERT_EQ(clone_load_current(), 1u);
        u16 stats[18] = {};
        clone_get_typing_stats(stats);
        EXPECT_EQ(stats[0], c.speed);
        EXPECT_EQ(stats[2], c.rate);
        EXPECT_EQ(stats[4], c.reaction);

        u16 params[18] = {};
        clone_typist_behaviour behaviour{};
        clone_typist_slot slot = { params, &behaviour, 0, 0, 0, 0 };
        clone_build_opponent(&slot);
        EXPECT_EQ(params[0], c.speed) << "roster slot 9 types at the player's speed";
        EXPECT_EQ(params[2], c.rate);
        EXPECT_EQ(params[4], c.reaction);
    }
}

// Each stage adds to the totals row and to its own row; stage 4 also to the record the
// opponent reads its stage-4 figures from; the header keeps its match counts.
TEST_F(CloneRecorder, StagesAddUpInTheTotalsAndEachInItsOwnRow) {
    write_clone(0, kToday, 3, 5);
    g_stage = 2;
    play(0, kStage);
    ASSERT_EQ(clone_record_stage(), 1u);
    g_stage = 4;
    play(0, { 3600, 200, 300, 270, 90, 3 });
    g_players[0].stage_situations[typing_situation_fight] = { 1800, 60, 100, 90, 30, 1 };   // its fight
    ASSERT_EQ(clone_record_stage(), 1u);
    EXPECT_EQ(names(), (std::set<std::string>{ name(0) })) << "today's file is added to, not a new one made";

    player_clone_header h{};
    std::vector<u8> payload;
    load(0, h, payload);
    EXPECT_EQ(h.sample_count, 6u) << "4 + two stages";
    EXPECT_EQ(h.wins, 3u);
    EXPECT_EQ(h.matches, 5u);
    const clone_stats_row totals = clone_stats_row_of(payload.data(), 0, 0);
    EXPECT_EQ(totals.frames, 800u + 36000 + 3600);
    EXPECT_EQ(totals.keys, 100u + 3000 + 200);
    EXPECT_EQ(totals.attempts, 100u + 4000 + 300);
    EXPECT_EQ(totals.hits, 90u + 3800 + 270);
    EXPECT_EQ(totals.reaction_frames, 300u + 1200 + 90);
    EXPECT_EQ(totals.reactions, 10u + 40 + 3);
    EXPECT_EQ(clone_stats_row_of(payload.data(), 0, clone_stage_row(2)).frames, 36000u);
    EXPECT_EQ(clone_stats_row_of(payload.data(), 0, clone_stage_row(4)).keys, 200u);
    EXPECT_EQ(clone_stats_row_of(payload.data(), 1, 0).frames, 0u) << "the other input method's block";

    // Slot 9's opponent reads the stage-4 fight from its own record, not speed x 4 / 5 of the
    // totals nor the whole stage's pace.
    u16 params[18] = {};
    clone_typist_behaviour behaviour{};
    clone_typist_slot slot = { params, &behaviour, 0, 0, 0, 0 };
    clone_build_opponent(&slot);
    EXPECT_EQ(behaviour.stage4_speed_low, 120);
    EXPECT_EQ(behaviour.stage4_accuracy_low, 9000);
}

// The situations the opponent types apart, each typed at 120 keys a minute, 80 %, 50 frames'
// reaction, against the stage's 300, 95 % and 30 frames.
constexpr typing_figures kSituation = { 7200, 240, 250, 200, 500, 10 };
constexpr u32 kNone = ~0u;

struct SituationCase {
    const char* what;
    u32 stage;
    u32 situation;           // the typing layer's bucket that holds kSituation
    u32 rows[2];             // the rows of the block that take it (kNone: no more)
    u32 records[2];          // the further records that take it (kNone: no more)
    u32 event, duel;         // the moment the clone mode's opponent is asked in, on the same stage
    s32 category;
    u16 speed;               // the speed it then types at
};
const SituationCase kSituationCases[] = {
    { "stage 0's fight", 0, typing_situation_fight, { 7, kNone }, { kNone, kNone }, 1, 0, 0, 120 },
    { "stage 4's fight", 4, typing_situation_fight, { 11, kNone }, { clone_record_stage4, kNone }, 1, 0, 0, 120 },
    { "stage 5's fight", 5, typing_situation_fight, { 12, kNone }, { kNone, kNone }, 1, 0, 0, 120 },
    // Its fight is read from the stage's own row, which the whole stage fills.
    { "stage 2's fight", 2, typing_situation_fight, { kNone, kNone }, { kNone, kNone }, 1, 0, 0, 300 },
    { "stage 2's boss duel", 2, typing_situation_duel, { 9, kNone }, { clone_record_duel, kNone }, 1, 1, 0, 120 },
    { "stage 5's boss duel", 5, typing_situation_duel, { 9, kNone }, { clone_record_duel, kNone }, 1, 1, 0, 120 },
    // Elsewhere a duel's pace is its fight's row, its reaction the duel row's.
    { "stage 3's boss duel", 3, typing_situation_duel, { 10, 9 }, { clone_record_duel, kNone }, 1, 1, 0, 120 },
    { "stage 4's boss duel", 4, typing_situation_duel, { 11, 9 }, { clone_record_duel, clone_record_stage4 }, 1, 1, 0, 120 },
    { "category-4 words", 1, typing_situation_category4, { 13, kNone }, { clone_record_category4, kNone }, 0, 0, 4, 120 },
};

bool listed(const u32 (&list)[2], u32 v) { return list[0] == v || list[1] == v; }

std::vector<u32> words(const clone_stats_row& r) { return { r.frames, r.keys, r.attempts, r.hits, r.reaction_frames, r.reactions }; }

TEST_F(CloneRecorder, EachSituationFillsTheRowsAndRecordsItsOpponentReads) {
    const std::vector<u32> typed = words({ 7200, 240, 250, 200, 0, 500, 10 });
    const std::vector<u32> none(6, 0);
    for (const SituationCase& c : kSituationCases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path(), ignored);
        g_stage = c.stage;
        play(0, kStage);
        g_players[0].stage_situations[c.situation] = kSituation;
        ASSERT_EQ(clone_record_stage(), 1u);
        player_clone_header h{};
        std::vector<u8> payload;
        load(0, h, payload);
        for (u32 row = 7; row < clone_block_rows; ++row)
            EXPECT_EQ(words(clone_stats_row_of(payload.data(), 0, row)), listed(c.rows, row) ? typed : none) << "row " << row;
        for (u32 record : { clone_record_stage4, clone_record_duel, clone_record_category4, clone_record_mark })
            EXPECT_EQ(words(clone_stats_row_of(payload.data() + record, 0, 0)), listed(c.records, record) ? typed : none)
                << std::hex << "record " << record;

        // The clone mode's opponent, in the situation, follows it.
        g_stage = c.stage;
        g_event_value = c.event;
        g_boss_duel_flag = c.duel;
        g_word_category = c.category;
        ASSERT_EQ(clone_list_build(), 1);
        g_clone_selected = 0;
        std::memset(g_clone_typist_params, 0, sizeof g_clone_typist_params);
        std::memset(&g_clone_typist_behaviour, 0, sizeof g_clone_typist_behaviour);
        clone_ai_params_from_record();
        const u16* p = g_clone_typist_params;
        const clone_typist_behaviour& b = g_clone_typist_behaviour;
        EXPECT_EQ(p[typist_speed_low], c.speed);
        EXPECT_EQ(p[typist_accuracy_low], c.speed == 120 ? 8000 : 9500);
        if (c.duel) {
            EXPECT_EQ(p[typist_duel_low], 50) << "the duel's own reaction, not 1.5 x 30";
        }
        EXPECT_EQ(b.stage4_speed_low, c.stage == 4 ? 120 : 240) << "without a stage-4 fight: 0.8 x 300";
        EXPECT_EQ(b.category_data, c.category == 4 ? 1u : 0u);
        g_event_value = g_boss_duel_flag = 0;
        g_word_category = 0;

        // And today's clone of the typists' roster.
        u16 params[18] = {};
        clone_typist_behaviour behaviour{};
        clone_typist_slot slot = { params, &behaviour, 0, 0, 0, 0 };
        clone_build_opponent(&slot);
        EXPECT_EQ(params[typist_duel_low], c.duel ? 50 : 45);
        EXPECT_EQ(behaviour.stage4_speed_low, c.stage == 4 ? 120 : 240);
        EXPECT_EQ(behaviour.category_speed_low, c.category == 4 ? 120 : 0);
    }
}

// The mark record: of the marked targets taken while both marks were about, the share that
// carried the first-choice mark is the opponent's chance to take it.
TEST_F(CloneRecorder, TheMarkRecordGivesTheOpponentThePlayersShareOfFirstChoices) {
    g_stage = 2;
    play(0, kStage);
    player_record& r = g_players[0];
    r.stage_situations[typing_situation_duel] = kSituation;
    r.stage_mark_choices = 8;
    r.stage_first_mark_choices = 6;
    ASSERT_EQ(clone_record_stage(), 1u);
    r.stage_mark_choices = 4;
    r.stage_first_mark_choices = 1;
    ASSERT_EQ(clone_record_stage(), 1u);
    ASSERT_EQ(clone_load_current(), 1u);
    const clone_stats_row mark = clone_stats_row_of(g_clone_payload + clone_record_mark, 0, 0);
    EXPECT_EQ(mark.frames, 12u);
    EXPECT_EQ(mark.keys, 7u);
    u16 params[18] = {};
    clone_typist_behaviour behaviour{};
    clone_typist_slot slot = { params, &behaviour, 0, 0, 0, 0 };
    clone_build_opponent(&slot);
    EXPECT_EQ(params[typist_mark_preference], 58) << "7 of 12, not the 60 of a clone without a duel";
}

// A stage with no fight, duel, category-4 word or mark leaves every row and record but the
// totals and its own as they were.
TEST_F(CloneRecorder, AStageWithoutSituationsLeavesTheirRowsAsTheyWere) {
    std::vector<u8> before(clone_payload_size, 0);
    for (u32 i = 0; i < clone_payload_size; i += 4) before[i] = u8(i / 4 % 251 + 1);
    player_clone_header h{};
    h.year = kToday.year;
    h.month = kToday.month;
    h.day = kToday.day;
    ASSERT_EQ(clone_write_file(&h, before.data(), (folder + name(0)).c_str()), 1u);
    load(0, h, before);
    g_stage = 4;
    play(0, kStage);
    ASSERT_EQ(clone_record_stage(), 1u);
    std::vector<u8> after;
    load(0, h, after);
    const u32 totals = 0, own = clone_stage_row(4) * clone_record_size;
    for (u32 i = 0; i < clone_payload_size; ++i) {
        const bool written = (i >= totals && i < totals + clone_record_size) || (i >= own && i < own + clone_record_size);
        if (!written) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    EXPECT_NE(after, before) << "the totals and the stage's row did take the stage";
}

// Figures from a file are not trusted to leave room: a sum stops at the largest value instead
// of wrapping round to a small one (a fast typist made slow).
TEST_F(CloneRecorder, SumsStopAtTheirLargestValue) {
    std::vector<u8> payload(clone_payload_size, 0);
    clone_stats_row_put(payload.data(), 0, 0, { 0xFFFFFFF0u, 0xFFFFFF00u, 5, 5, 0, 0, 0 });
    clone_add_stage_figures(payload.data(), 0, 0, clone_stage_figures{ kStage, {}, 0, 0 });
    const clone_stats_row totals = clone_stats_row_of(payload.data(), 0, 0);
    EXPECT_EQ(totals.frames, 0xFFFFFFFFu);
    EXPECT_EQ(totals.keys, 0xFFFFFFFFu);
    EXPECT_EQ(totals.attempts, 4005u);
}

TEST_F(CloneRecorder, StageRowsFollowTheClonesSituations) {
    const u32 rows[] = { 1, 2, 3, 4, 5, 6, 2 };
    for (u32 stage = 0; stage < 7; ++stage) EXPECT_EQ(clone_stage_row(stage), rows[stage]) << stage;
    EXPECT_EQ(clone_stage_row(7), 0u);
    EXPECT_EQ(clone_stage_row(16), 0u);
}

// Kana keys go into the second block: the clone list of a kana typist lists it, and the
// opponent of today's file (which sums both blocks) types at its speed.
TEST_F(CloneRecorder, KanaKeysRecordIntoTheirOwnBlock) {
    g_user_data[user_data_input_method] = 1;
    play(0, kStage);
    ASSERT_EQ(clone_record_stage(), 1u);
    player_clone_header h{};
    std::vector<u8> payload;
    load(0, h, payload);
    EXPECT_EQ(clone_stats_row_of(payload.data(), 0, 0).frames, 0u);
    EXPECT_EQ(clone_stats_row_of(payload.data(), 1, 0).frames, 36000u);
    EXPECT_EQ(clone_stats_row_of(payload.data(), 1, 1).keys, 3000u);
    EXPECT_EQ(clone_list_build(), 1);
    EXPECT_EQ(g_clone_list[0].record_number, 0u);
    g_user_data[user_data_input_method] = 0;
    EXPECT_EQ(clone_list_build(), 0) << "a romaji typist's list has no figures of it";
}

// Doubles: both humans go into the one file, summed.
TEST_F(CloneRecorder, BothHumansOfARunAreSummed) {
    g_game_mode = 11;
    play(0, kStage);
    play(1, { 4000, 1000, 1000, 1000, 800, 10 });
    ASSERT_EQ(clone_record_stage(), 1u);
    player_clone_header h{};
    std::vector<u8> payload;
    load(0, h, payload);
    EXPECT_EQ(h.sample_count, 1u);
    const clone_stats_row totals = clone_stats_row_of(payload.data(), 0, 0);
    EXPECT_EQ(totals.frames, 40000u);
    EXPECT_EQ(totals.keys, 4000u);
    EXPECT_EQ(totals.hits, 4800u);
    EXPECT_EQ(totals.reactions, 50u);
}

struct NoRecordCase {
    const char* what;
    u32 scene, mode, stage;
    u8 saving, active;
    bool typed;
};
const NoRecordCase kNoRecordCases[] = {
    { "the clone mode (its second typist is the computer)", scene_stage_play, 12, 0, 1, 1, true },
    { "the ten typists", scene_stage_play, 6, 0, 1, 1, true },
    { "the five characters", scene_stage_play, 7, 0, 1, 1, true },
    { "VS Boss", scene_stage_play, 4, 0, 1, 1, true },
    { "the mini games", scene_stage_play, 10, 16, 1, 1, true },
    { "the tutorial", scene_stage_play, 2, 8, 1, 1, true },
    { "the drill", scene_stage_play, 3, 7, 1, 1, true },
    { "the expert drill", scene_stage_play, 8, 9, 1, 1, true },
    { "a demo", scene_demo_play, 0, 0, 1, 1, true },
    { "a stage past the story's", scene_stage_play, 0, 7, 1, 1, true },
    { "saving switched off", scene_stage_play, 0, 0, 0, 1, true },
    { "no player in the run", scene_stage_play, 0, 0, 1, 0, true },
    { "nothing typed", scene_stage_play, 0, 0, 1, 1, false },
};

TEST_F(CloneRecorder, OnlyAHumansStoryStageIsRecorded) {
    for (const NoRecordCase& c : kNoRecordCases) {
        g_scene = c.scene;
        g_game_mode = c.mode;
        g_stage = c.stage;
        g_user_data[user_data_saving] = c.saving;
        play(0, c.typed ? kStage : typing_figures{}, c.active);
        EXPECT_EQ(clone_record_stage(), 0u) << c.what;
        EXPECT_TRUE(names().empty()) << c.what;
    }
    // The same stage in Arcade, Standard and the fourth Attack entry is.
    for (u32 mode : { 0u, 1u, 5u }) {
        g_scene = scene_stage_play;
        g_game_mode = mode;
        g_stage = 0;
        g_user_data[user_data_saving] = 1;
        play(0, kStage);
        EXPECT_EQ(clone_record_stage(), 1u) << mode;
    }
}

// A day without a file takes the lowest number no file of any date holds.
TEST_F(CloneRecorder, ANewDayStartsAFileAtTheLowestFreeNumber) {
    const save_date yesterday = { 2024, 6, 8, 12, 0, 0 };
    write_clone(0, yesterday);
    write_clone(1, { 2024, 5, 1, 0, 0, 0 });
    write_clone(3, yesterday);
    std::ofstream(dir / "user.bin") << "not a clone";
    play(0, kStage);
    ASSERT_EQ(clone_record_stage(), 1u);
    EXPECT_TRUE(names().count(name(2))) << "number 2 is free";
    ASSERT_EQ(clone_record_stage(), 1u);
    EXPECT_EQ(names().size(), 5u) << "the second stage went into today's 002";

    const save_date tomorrow = { 2024, 6, 10, 0, 0, 1 };
    save_files_set_date_for_test(&tomorrow);
    ASSERT_EQ(clone_record_stage(), 1u);
    EXPECT_TRUE(names().count(name(4, tomorrow)));
    player_clone_header h{};
    std::vector<u8> payload;
    load(4, h, payload);
    EXPECT_EQ(h.sample_count, 1u);
    EXPECT_EQ(h.day, 10u);
    EXPECT_EQ(clone_stats_row_of(payload.data(), 0, 0).frames, 36000u) << "a new day starts from nothing";
}

TEST_F(CloneRecorder, AFailedWriteOrAnUnreadableFileOfTodayChangesNothing) {
    write_clone(5, kToday, 2, 2);
    std::ofstream(dir / "user.bin", std::ios::binary) << "the player's save";
    const std::vector<u8> clone_before = read_file(dir / name(5));
    const std::vector<u8> save_before = read_file(dir / "user.bin");
    play(0, kStage);
    save_files_fail_writes_after_for_test(100);
    EXPECT_EQ(clone_record_stage(), 0u);
    save_files_fail_writes_after_for_test(-1);
    EXPECT_EQ(read_file(dir / name(5)), clone_before);
    EXPECT_EQ(read_file(dir / "user.bin"), save_before);
    EXPECT_EQ(names(), (std::set<std::string>{ name(5), "user.bin" }));

    // Today's file held open by another program may be sound: neither written over nor joined
    // by another file of today.
    save_files_hold_reads_for_test(1);
    EXPECT_EQ(clone_record_stage(), 0u);
    save_files_hold_reads_for_test(0);
    EXPECT_EQ(read_file(dir / name(5)), clone_before);
    EXPECT_EQ(names(), (std::set<std::string>{ name(5), "user.bin" }));
}

// Today's file that is damaged for good goes aside, bytes untouched, and the day's recording
// goes on in a new file instead of stopping until tomorrow.
TEST_F(CloneRecorder, ADamagedFileOfTodayIsKeptAsideAndANewOneStarted) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<u8>&);
    };
    const Case cases[] = {
        { "cut short", [](std::vector<u8>& b) { b.pop_back(); } },
        { "one byte too long", [](std::vector<u8>& b) { b.push_back(0); } },
        { "empty", [](std::vector<u8>& b) { b.clear(); } },
        { "a broken seal", [](std::vector<u8>& b) { b[200] ^= 0x40; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path(), ignored);
        write_clone(5, kToday, 2, 2);
        std::vector<u8> damaged = read_file(dir / name(5));
        c.damage(damaged);
        std::ofstream(dir / name(5), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
        play(0, kStage);
        ASSERT_EQ(clone_record_stage(), 1u);
        EXPECT_EQ(names(), (std::set<std::string>{ name(0), name(5) + ".damaged" }));
        EXPECT_EQ(read_file(dir / (name(5) + ".damaged")), damaged);
        player_clone_header h{};
        std::vector<u8> payload;
        load(0, h, payload);
        EXPECT_EQ(h.sample_count, 1u) << "a new file of today";
        EXPECT_EQ(clone_stats_row_of(payload.data(), 0, 0).frames, 36000u);
    }
}

// Any one figure is typing: a player who only reacted, or only pressed keys, is recorded.
TEST_F(CloneRecorder, AnyTypedFigureIsRecorded) {
    const typing_figures cases[] = {
        { 0, 0, 4, 0, 0, 0 },     // keys only
        { 600, 0, 0, 0, 0, 0 },   // typing time only
        { 0, 0, 0, 0, 30, 1 },    // a reaction only
    };
    for (const typing_figures& f : cases) {
        std::error_code ignored;
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path(), ignored);
        play(0, f);
        EXPECT_EQ(clone_record_stage(), 1u) << f.keys << " " << f.typing_frames << " " << f.reactions;
    }
}

// A folder that cannot be listed tells nothing about which numbers are free: number 000 may
// be another day's clone, so nothing is written.
TEST_F(CloneRecorder, AFolderThatCannotBeListedGivesNoNumber) {
    const save_date yesterday = { 2024, 6, 8, 12, 0, 0 };
    write_clone(0, yesterday);
    const std::vector<u8> kept = read_file(dir / name(0, yesterday));
    play(0, kStage);
    save_files_fail_lists_after_for_test(1);   // today's file is looked for; the free numbers are not
    EXPECT_EQ(clone_record_stage(), 0u);
    save_files_fail_lists_after_for_test(-1);
    EXPECT_EQ(names(), (std::set<std::string>{ name(0, yesterday) }));
    EXPECT_EQ(read_file(dir / name(0, yesterday)), kept);
}

// With every number taken nothing more is recorded, and the player is told so, once.
TEST_F(CloneRecorder, AThousandClonesStopTheRecordingWithAWord) {
    const save_date yesterday = { 2024, 6, 8, 12, 0, 0 };
    for (u32 n = 0; n < 1000; ++n) std::ofstream(dir / name(n, yesterday)) << "";
    play(0, kStage);
    save_msg_force(0);
    save_msg_draw();
    EXPECT_EQ(clone_record_stage(), 0u);
    EXPECT_EQ(names().size(), 1000u);
    save_msg_draw();
    EXPECT_EQ(save_msg_shown(), save_msg_clones_full);
    save_msg_force(0);
    save_msg_draw();

    EXPECT_EQ(clone_record_stage(), 0u);
    save_msg_draw();
    EXPECT_EQ(save_msg_shown(), 0) << "told once";
}

} // namespace
