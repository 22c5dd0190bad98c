// The passage game's rules on the user data: times, page targets, splits and best pages, and
// what a finished play records and unlocks.
#include <gtest/gtest.h>

#include <cstring>

#include "passage_game_rules.h"
#include "rank_tables.h"
#include "stage_services.h"
#include "user_data.h"

namespace {

// The user data is plain bytes and an offset need not suit a u16, so the value is copied with
// memcpy and not read through a cast pointer.
u16 user_u16(u32 offset) {
    u16 v;
    std::memcpy(&v, g_user_data + offset, 2);
    return v;
}
void set_u16(u32 offset, u16 v) { std::memcpy(g_user_data + offset, &v, 2); }

// Every test starts with no records, no best pages and the level bits 7, which open levels 0, 1
// and 2.
struct PassageRules : ::testing::Test {
    void SetUp() override {
        std::memset(g_user_data, 0, user_data_size);
        set_u16(user_data_minigame3_levels, 7);
    }
};

TEST_F(PassageRules, TimesAndTargets) {
    EXPECT_EQ(minigame_time_cs(0), 0);
    EXPECT_EQ(minigame_time_cs(1), 2);            // 1.67 rounded
    EXPECT_EQ(minigame_time_cs(4200), 7000);
    EXPECT_EQ(minigame_time_cs(2159999), 3599998);
    // Frames become hundredths of a second: 4200 / 60 is 70 seconds, or 7000. 2160000 frames are
    // exactly ten hours and would give 3600000, so the result is held one below that.
    EXPECT_EQ(minigame_time_cs(2160000), 3599999);
    // Level 2: pages 1-2, 3-5 and 6 have their own paces; mode m reads column 4 - m.
    EXPECT_EQ(passage_page_target_frames(2, 1, 4), 15 * 60);
    // Mode 1 reads column 3, the slowest pace asked here, and mode 4 column 0, the fastest.
    EXPECT_EQ(passage_page_target_frames(2, 2, 1), 60 * 60);
    EXPECT_EQ(passage_page_target_frames(2, 4, 3), 23 * 60);
    EXPECT_EQ(passage_page_target_frames(2, 5, 2), 20 * 60);
    EXPECT_EQ(passage_page_target_frames(2, 6, 4), 0) << "past the level's pages";
    EXPECT_EQ(passage_page_target_frames(9, 10, 4), 15 * 60);
    // Mode 0 asks for the player's own best and not for a pace from the table. Without a record
    // the answer is the time cap.
    EXPECT_EQ(passage_page_target_frames(0, 0, 0), passage_time_cap_frames) << "no ranking row: no best yet";
    // Grade limits are in seconds, unlike the targets, which are in frames.
    EXPECT_EQ(passage_grade_limit(7, 4), 856);
}

TEST_F(PassageRules, OnlyAFasterSplitBecomesThePagesBest) {
    passage_rank_list(4)->rows[0].value = 9000;   // the level has a record, so stored bests count
    passage_splits s{};
    // The last argument is the time since the start of the play, and the split is what has passed
    // since the previous one: 1000 - 0 here, then 1600 - 1000 = 600 below.
    passage_page_split(s, 4, 0, 1000);
    EXPECT_EQ(passage_best_page_time(4, 0), 1000) << "a stored 0 is no best yet: the first split is the best";
    EXPECT_EQ(passage_page_target_frames(4, 2, 0), passage_time_cap_frames) << "a page not finished yet asks no time";
    passage_rank_list(4)->rows[0].value = 0;
    passage_page_split(s, 4, 1, 1600);             // no record: every split is a best
    EXPECT_EQ(s.splits[1], 600);
    passage_rank_list(4)->rows[0].value = 9000;
    EXPECT_EQ(passage_best_page_time(4, 1), 600);
    // Setting the last split time back to 0 lets the next call give the page's own time directly.
    s.last_split_time = 0;
    passage_page_split(s, 4, 1, 600);
    EXPECT_EQ(passage_best_page_time(4, 1), 600);
    s.last_split_time = 0;
    s.targets[0] = 900, s.targets[1] = 700;
    passage_page_split(s, 4, 1, 599);
    EXPECT_EQ(passage_best_page_time(4, 1), 599);
    // Compares whole sums: 1599 played against 1600 asked gives -1, so a negative number means
    // ahead of the targets.
    EXPECT_EQ(s.difference, (1000 + 599) - (900 + 700));
}

TEST_F(PassageRules, Level0Within70SecondsUnlocksLevel3AndTheMarathonOnce) {
    // The limit belongs to the grade: 4200 frames still earn 0, and 4201 at the end of this test
    // earn 1.
    passage_result r = passage_record_result(0, true, 70 * 60);
    EXPECT_EQ(r.grade, 0);
    EXPECT_EQ(r.rank_position, 0);
    EXPECT_EQ(r.unlocked_level, 3);
    EXPECT_EQ(user_u16(user_data_minigame_unlock) & passage_game5_unlock_bit, passage_game5_unlock_bit);
    // Bit 3 joins the three bits set at the start: 7 + 8 = 0xF.
    EXPECT_EQ(user_u16(user_data_minigame3_levels), 0xF);
    EXPECT_EQ(g_round_mark, 1);
    r = passage_record_result(0, true, 70 * 60);
    EXPECT_EQ(r.unlocked_level, 0) << "played again: nothing new, no notice";
    EXPECT_EQ(r.rank_position, 1) << "an equal time enters below the older row";
    r = passage_record_result(0, true, 70 * 60 + 1);
    EXPECT_EQ(r.grade, 1);
    EXPECT_EQ(passage_rank_list(0)->plays, 3);
}

TEST_F(PassageRules, AnUnfinishedPlayGrades4WithoutRowOrUnlock) {
    const passage_result r = passage_record_result(1, false, 123);
    EXPECT_EQ(r.grade, 4);
    EXPECT_EQ(r.result_time, 0);
    // The rows are 0 to 4, so 5 means not ranked. The grade still goes into the history, though no
    // time does.
    EXPECT_EQ(r.rank_position, 5);
    EXPECT_EQ(passage_rank_list(1)->rows[0].value, 0);
    EXPECT_EQ(passage_rank_list(1)->history[0], 4);
    EXPECT_EQ(user_u16(user_data_minigame_unlock), 0);
    EXPECT_EQ(user_u16(user_data_minigame3_levels), 7);
}

// Each row changes what level 9 depends on and says whether a grade 2 play of level 7 then opens
// it.
struct TopCase {
    u16 bits;            // levels unlocked before the play of level 7
    bool level6_row, level8_row;
    u8 level8_last_grade;
    bool opens;
};
// Bit n stands for level n: 0x1C7 opens 0, 1, 2, 6, 7 and 8, 0x0C7 lacks 8, and 0x187 lacks 6.
const TopCase kTop[] = {
    { 0x1C7, true, true, 2, true },
    { 0x0C7, true, true, 2, false },    // level 8 locked
    { 0x1C7, true, false, 2, false },   // level 8 never finished
    { 0x1C7, true, true, 3, false },    // level 8 last graded 3
    { 0x187, false, true, 2, false },   // level 6 neither unlocked nor played (the played 7 counts)
};

TEST_F(PassageRules, Level7OpensLevel9OnlyWithLevels6And8PlayedWell) {
    for (const TopCase& c : kTop) {
        // The fixture runs SetUp once for the whole test, so it is called again for each row;
        // otherwise records and an opened level 9 would carry over.
        SetUp();
        SCOPED_TRACE(c.bits);
        set_u16(user_data_minigame3_levels, c.bits);
        if (c.level6_row) passage_rank_list(6)->rows[0].value = 10000, passage_rank_list(6)->history[0] = 1;
        if (c.level8_row) passage_rank_list(8)->rows[0].value = 10000;
        // Written even when level 8 has no row, which shows that a good last grade without a
        // finished play is not enough.
        passage_rank_list(8)->history[0] = c.level8_last_grade;
        const passage_result r = passage_record_result(7, true, 380 * 60);   // grade 2
        ASSERT_EQ(r.grade, 2);
        // When level 9 stays shut the result names 7, the level just played, and not 0.
        EXPECT_EQ(r.unlocked_level, c.opens ? 9 : 7);
        EXPECT_EQ((user_u16(user_data_minigame3_levels) >> 9) & 1, c.opens ? 1 : 0);
    }
}

} // namespace
