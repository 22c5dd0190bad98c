// Boss progress, VS Boss records and the level band, and the resets of play state.
#include <gtest/gtest.h>

#include <cstring>

#include "../framework/data_folder_fixture.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_services.h"
#include "box_rewards.h"
#include "event_script.h"
#include "event_tables.h"
#include "game_state.h"
#include "game_update.h"
#include "items.h"
#include "play_state_reset.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "user_data.h"
#include "wq_math.h"

namespace {

// Runs progress and reset functions against the saved user data block and the play globals, then
// checks the exact values they leave. The helpers here read and write words at byte offsets in
// that block. Two fixtures guard the shared state: one for progress and records, which swaps in a
// zeroed block and puts the old one back, and one for the resets, which also needs a data folder
// and frees tasks and target slots afterwards. Most tests walk a table, setting the inputs again
// for each row because the functions build on what they find.
u16 chapter_word() {
    u16 w;
    std::memcpy(&w, g_user_data + user_data_chapter_word, 2);
    return w;
}
// The block is a byte array, so the value is copied out; reading it through a cast pointer could
// break alignment and aliasing rules.
u32 progress_flags() {
    u32 v;
    std::memcpy(&v, g_user_data + user_data_progress_flags, 4);
    return v;
}
void set_u32(u32 offset, u32 v) { std::memcpy(g_user_data + offset, &v, 4); }

// Gives each test an empty save in story stage play, mode 0. Tests may change any global held in
// saved_ without cleaning up themselves.
class Progress : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy must be taken before the block is zeroed, as TearDown restores from it.
        saved_user_ = std::vector<u8>(g_user_data, g_user_data + user_data_size);
        std::memset(g_user_data, 0, user_data_size);
        std::memset(g_boss_levels, 0, sizeof g_boss_levels);
        // The values are matched to the struct's members by position, so both lists must change
        // together.
        saved_ = { g_scene, g_game_mode, g_area_resume, g_course, g_vs_boss_level, g_typing_level, g_player_count };
        g_scene = scene_stage_play;
        g_game_mode = 0;
    }
    void TearDown() override {
        std::memcpy(g_user_data, saved_user_.data(), user_data_size);
        // The boss levels are not saved: they are left at zero, as SetUp makes them.
        std::memset(g_boss_levels, 0, sizeof g_boss_levels);
        g_scene = saved_.scene, g_game_mode = saved_.mode, g_area_resume = saved_.resume, g_course = saved_.course;
        g_vs_boss_level = saved_.level, g_typing_level = saved_.typing, g_player_count = saved_.players;
    }
    std::vector<u8> saved_user_;
    struct {
        u32 scene, mode;
        u16 resume;
        s8 course, level;
        s16 typing, players;
    } saved_{};
};

// Modes 0, 1, 7 and 11 mark progress in stage play. Modes 2 and 4 do not, nor do the attract and
// demo scenes even in mode 0.
TEST_F(Progress, ReachingBossesMarksTheChapterWordInStoryPlayOnly) {
    struct Case { u32 scene; u32 mode; bool marks; };
    const Case cases[] = {
        { scene_stage_play, 0, true }, { scene_stage_play, 1, true }, { scene_stage_play, 7, true },
        { scene_stage_play, 11, true }, { scene_stage_play, 2, false }, { scene_stage_play, 4, false },
        { scene_attract, 0, false }, { scene_demo_play, 0, false },
    };
    for (const Case& c : cases) {
        // Marks add up in the block, so a mark from the row before would hide a row that should
        // set none.
        std::memset(g_user_data, 0, user_data_size);
        g_scene = c.scene;
        g_game_mode = c.mode;
        stage_mark_boss_reached(0x10);
        EXPECT_EQ(chapter_word(), c.marks ? 0x10 : 0) << c.scene << "/" << c.mode;
        EXPECT_EQ(progress_flags(), c.marks ? 0x40u : 0u) << c.scene << "/" << c.mode;
        EXPECT_EQ(stage_any_boss_reached(), c.marks ? 1u : 0u);
        // The argument is a bit number: 0x10 is 1 << 4, so chapter 4 is the one reached.
        EXPECT_EQ(stage_chapter_reached(4), c.marks ? 1u : 0u);
    }
}

TEST_F(Progress, TheNinthStoryChapterOpensTheRush) {
    // Sets bits 0 to 7, giving 0xFF, which is not yet enough for chapter 9. Adding 0x100 makes
    // 0x1FF, and the function then sets 0x200 itself, giving 0x3FF.
    for (u32 n = 0; n < 8; ++n) stage_mark_boss_reached(1u << n);
    EXPECT_EQ(chapter_word(), 0xFF);
    EXPECT_EQ(stage_chapter_reached(9), 0u);
    stage_mark_boss_reached(0x100);
    EXPECT_EQ(chapter_word(), 0x3FF);
    EXPECT_EQ(stage_chapter_reached(9), 1u);
    EXPECT_EQ(stage_chapter_reached(14), 0u);
    // A number far past the word's 16 bits must answer 0 and not be used as a shift count.
    EXPECT_EQ(stage_chapter_reached(0xFFFFFFFF), 0u);
}

struct RecordCase {
    u16 resume;
    s8 course;
    u8 record;     // of the chapter that should change
    s8 level;
    u32 chapter;   // whose record is read
    u8 after;
    u8 new_record;
};
// A record rises by one step when the level is at least the record and the record is below 5. It
// does not jump to the level: record 1 beaten at level 2 becomes 2. With resume at 1 the record
// concerned is chapter 9's, and only course 8 raises it.
const RecordCase kRecordCases[] = {
    { 0, 3, 1, 2, 3, 2, 1 },    // cleared above its record
    { 0, 3, 1, 1, 3, 2, 1 },    // at its record
    { 0, 3, 1, 0, 3, 1, 0 },    // below it: kept
    { 0, 3, 5, 4, 3, 5, 0 },    // 5 is never raised
    { 1, 8, 2, 3, 9, 3, 1 },    // the rush's last boss raises the rush's record
    { 1, 5, 2, 3, 9, 2, 0 },    // an earlier rush boss raises nothing
    { 0, 20, 0, 4, 13, 0, 0 },  // a chapter outside the table: nothing anywhere
    { 0, -1, 0, 4, 13, 0, 0 },
};

TEST_F(Progress, ABeatenBossRaisesItsChaptersRecordOnce) {
    g_game_mode = 4;
    for (const RecordCase& c : kRecordCases) {
        std::memset(g_boss_levels, 0, sizeof g_boss_levels);
        g_boss_levels[c.chapter] = c.record;
        g_area_resume = c.resume;
        g_course = c.course;
        g_vs_boss_level = c.level;
        // Rows expect 0 or 1, so the 7 proves that the flag is written even when no record is
        // raised.
        g_new_record = 7;
        stage_record_boss_level();
        EXPECT_EQ(g_boss_levels[c.chapter], c.after) << int(c.course);
        EXPECT_EQ(g_new_record, c.new_record) << int(c.course);
        u8 others = 0;
        // Collects the bits of all the other records; a single wrong write makes the result
        // nonzero.
        for (u32 i = 0; i < vs_boss_chapter_count; ++i) others |= i == c.chapter ? 0 : g_boss_levels[i];
        EXPECT_EQ(others, 0) << int(c.course);
        if (c.new_record) {
            // A raised record must also reach the user data block, one byte per chapter.
            EXPECT_EQ(g_user_data[user_data_option_block_b + c.chapter], c.after);
        }
    }
    // Record 1 at level 4 would rise in mode 4, so only the mode holds it back here. The flag
    // keeps its 7 because it is not even cleared.
    g_game_mode = 2;                 // outside VS Boss nothing changes
    g_area_resume = 0, g_course = 3, g_vs_boss_level = 4;
    g_boss_levels[3] = 1;
    g_new_record = 7;
    stage_record_boss_level();
    EXPECT_EQ(g_boss_levels[3], 1);
    EXPECT_EQ(g_new_record, 7);
}

TEST_F(Progress, TheVsBossLevelKeepsTheTypingLevelInItsBand) {
    struct Case { s8 level; s16 typing; s16 clamped; };
    // The rows probe the band edges: level 0 caps at 4, level 1 starts at 4, level 3 caps at 13,
    // and level 4 runs from 12 to 15. Typing level 8 lies within level 2's band and stays.
    const Case cases[] = {
        { 0, 9, 4 }, { 1, 0, 4 }, { 2, 8, 8 }, { 3, 15, 13 }, { 4, 16, 15 }, { 4, 3, 12 },
        { 9, 3, 12 }, { -5, 9, 4 },   // a level outside 0..4 takes the nearest band
    };
    g_game_mode = 4;
    for (const Case& c : cases) {
        g_vs_boss_level = c.level;
        g_typing_level = c.typing;
        stage_clamp_level_vs_boss();
        EXPECT_EQ(g_typing_level, c.clamped) << int(c.level) << " " << c.typing;
    }
    // Outside mode 4 the band does not apply, so 16 passes unchanged.
    g_game_mode = 0;
    g_typing_level = 16;
    stage_clamp_level_vs_boss();
    EXPECT_EQ(g_typing_level, 16);
}

TEST_F(Progress, SavedValuesThatIndexTablesAreClampedOnLoad) {
    // 5 is the highest valid record and must survive the load, while 200 comes down to it.
    g_boss_levels[0] = 5;
    g_boss_levels[6] = 200;
    g_vs_boss_level = 100;
    stage_progress_load();
    EXPECT_EQ(g_boss_levels[0], 5);
    EXPECT_EQ(g_boss_levels[6], 5);
    EXPECT_EQ(g_vs_boss_level, 4);
    g_vs_boss_level = -7;
    stage_progress_load();
    EXPECT_EQ(g_vs_boss_level, 0);

    // A damaged save's record of 200 at chapter 6 is never raised past 5 afterwards.
    g_game_mode = 4;
    g_area_resume = 0, g_course = 6, g_vs_boss_level = 4;
    stage_record_boss_level();
    EXPECT_EQ(g_boss_levels[6], 5);
}

// The resets load the stage's resources; with no data pack they find nothing and go on.
class PlayStateReset : public wqtest::DataFolder {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the data folder exists for as
        // long as this class's own code runs.
        DataFolder::SetUp();
        saved_ = { g_stage, g_game_mode, g_scene, g_player_count, g_vs_boss_level, g_stage_flags };
    }
    void TearDown() override {
        task_free_all();
        // The table can hold the address of an actor local to a test, which must not stay behind
        // once the test has returned.
        target_slots_clear();
        g_stage = saved_.stage, g_game_mode = saved_.mode, g_scene = saved_.scene;
        g_player_count = saved_.players, g_vs_boss_level = saved_.level, g_stage_flags = saved_.flags;
        // The block is left zeroed; unlike the progress fixture, this one keeps no copy of it.
        std::memset(g_user_data, 0, user_data_size);
        DataFolder::TearDown();
    }
    struct {
        u32 stage, mode, scene;
        s16 players;
        s8 level;
        u32 flags;
    } saved_{};
};

TEST_F(PlayStateReset, TheStageResetLeavesNothingOfThePreviousStage) {
    actor a{};
    a.target_index = -1;
    g_stage = 2;
    std::memset(g_event_flags, 1, sizeof g_event_flags);
    // Slot 0 is expected, so the table must be empty when the test starts.
    ASSERT_EQ(target_slot_add(&a), 0);
    g_stage_phase = 2;
    g_stage_phase_prev = 3;
    g_enemy_count = g_enemy_count_b = 4;
    g_stage_bonus_count[2] = 9;
    g_stage_bonus_count[3] = 9;
    g_players[1].shots = 30;
    g_shot_allowed = 1;
    stage_reset_play_state();
    for (u32 i = 0; i < 256; ++i) ASSERT_EQ(g_event_flags[i], 0) << i;
    for (actor* t : g_target_table) EXPECT_EQ(t, nullptr);
    // Both phase values become 5, not 0; they were given different values so that neither can pass
    // by accident.
    EXPECT_EQ(g_stage_phase, 5);
    EXPECT_EQ(g_stage_phase_prev, 5);
    EXPECT_EQ(g_enemy_count + g_enemy_count_b, 0u);
    EXPECT_EQ(g_stage_bonus_count[2], 0);
    EXPECT_EQ(g_stage_bonus_count[3], 9);   // only the current stage's count
    EXPECT_EQ(g_players[1].shots, 0);
    EXPECT_EQ(g_shot_allowed, 0u);
    // The reset leaves this count alone by design, so it is put back by hand for later tests.
    g_stage_bonus_count[3] = 0;
    g_stage = 200;                           // a stage id past the table touches no count
    stage_reset_play_state();
}

// What a stage's props and script leave behind: the boxes' item counts, the mini-game
// stage's alternating item choice and the script's mark.
TEST_F(PlayStateReset, TheStageResetForgetsItemCountsTheItemChoiceAndTheMark) {
    g_stage = 16;
    g_prop_item_count[5] = 3;
    (void)item_kind_choose(0);   // a choice made: the next call only repeats it
    g_script_mark = { -2, event_common_address, 16, 2, 1, 0 };
    stage_reset_play_state();
    for (s32 c : g_prop_item_count) EXPECT_EQ(c, 0);
    EXPECT_EQ(event_cmd_return_to_mark(), 0u) << "a mark of the last stage is gone";
    // The first choice after the reset draws again.
    wqRandomize(7);
    // Takes the first two numbers of seed 7 as a reference. After reseeding, a choice that really
    // draws uses up the first, so the next call returns the second. A choice that only repeated
    // the old one would leave the first to be returned.
    const s32 first = wqRand(0, 32767);
    const s32 second = wqRand(0, 32767);
    wqRandomize(7);
    (void)item_kind_choose(0);
    // If the two numbers were equal, the check below could not tell a draw from no draw.
    EXPECT_NE(first, second);
    EXPECT_EQ(wqRand(0, 32767), second);
    g_stage = 2;
}

TEST_F(PlayStateReset, TheRunResetStartsAtTheLevelsStartLevel) {
    struct Case { s8 level; s16 players; s16 typing; };
    // The player count enters the result: level 4 gives 8 with a count of 0 but 16 with 2. Level
    // 12, outside 0 to 4, gives 12 here, as no band is applied yet.
    const Case cases[] = { { 0, 1, 1 }, { 2, 1, 5 }, { 4, 2, 16 }, { 4, 0, 8 }, { 12, 1, 12 } };
    for (const Case& c : cases) {
        g_vs_boss_level = c.level;
        g_player_count = c.players;
        g_stage_flags = 0x3D;
        g_boss_fight = 1;
        g_boss_time = 99;
        stage_run_reset();
        EXPECT_EQ(g_typing_level, c.typing) << int(c.level);
        // From 0x3D the reset drops bits 3 to 5 and sets bit 1, which was clear. Masking alone
        // would give 0x5.
        EXPECT_EQ(g_stage_flags, 0x7u);
        EXPECT_EQ(g_boss_fight, 0);
        EXPECT_EQ(g_boss_time, 0);
        // The play time starts at 1, not 0.
        EXPECT_EQ(g_play_time, 1u);
        EXPECT_EQ(g_play_timer_on, 1u);
    }
    // Four, two players: 16 here, then the level update's range and band make it 15.
    g_game_mode = 4;
    g_vs_boss_level = 4;
    g_player_count = 2;
    stage_run_reset();
    // Works only because the mode was set to 4 above; in other modes the 16 would stay.
    stage_clamp_level_vs_boss();
    EXPECT_EQ(g_typing_level, 15);
}

TEST_F(PlayStateReset, StoryStagesOpenByTheModesUnlockBits) {
    struct Case { u32 scene; u32 mode; u32 unlock; u32 progress; u32 states[6]; };
    // Each story mode reads its own run of unlock bits, where the first opens stage 1: from bit 0
    // in mode 0, bit 5 in mode 1, bit 10 in mode 7 and bit 15 in mode 11. So 0x5 in mode 0 opens
    // stages 1 and 3. Progress flag 0x20 opens stage 5 in modes 1 and 11 but not in mode 7. Stage
    // 0 is open in every row.
    const Case cases[] = {
        { scene_stage_play, 0, 0x0, 0, { 0, 2, 2, 2, 2, 2 } },
        { scene_stage_play, 0, 0x5, 0, { 0, 0, 2, 0, 2, 2 } },
        { scene_stage_play, 1, 0x3E0, 0, { 0, 0, 0, 0, 0, 0 } },
        { scene_stage_play, 1, 0x0, 0x20, { 0, 2, 2, 2, 2, 0 } },
        { scene_stage_play, 7, 0x400, 0x20, { 0, 0, 2, 2, 2, 2 } },
        { scene_stage_play, 11, 0x8000 | 0x1F, 0x20, { 0, 0, 2, 2, 2, 0 } },
        { scene_stage_play, 2, 0xFFFFFFFF, 0, { 0, 0, 0, 0, 0, 2 } },   // other modes: the defaults
        { scene_mode_select, 0, 0xFFFFFFFF, 0, { 0, 0, 0, 0, 0, 2 } },
    };
    for (const Case& c : cases) {
        g_scene = c.scene;
        g_game_mode = c.mode;
        set_u32(user_data_unlock_bits, c.unlock);
        set_u32(user_data_progress_flags, c.progress);
        // Only 0 and 2 are expected, so an entry the function fails to write keeps its 1 and is
        // caught.
        for (u32& s : g_stage_states) s = 1;
        stage_init_substage_flags();
        for (u32 s = 0; s < 6; ++s) EXPECT_EQ(g_stage_states[s], c.states[s]) << c.mode << " " << std::hex << c.unlock << " stage " << s;
    }
}

} // namespace
