// The word time-out, the players' one-shot signals and the first-unit claims of small tsu.
#include "typing_play_fixture.h"

using namespace play_test;

namespace {

TEST(WordTimeout, ReloadFollowsDifficultyLevelAndMode) {
    struct Case {
        u8 difficulty;
        s16 level;
        u32 scene;
        u32 mode;
        u32 stage;
        s32 frames;
    };
    const Case cases[] = {
        { 4, 15, scene_stage_play, 0, 2, 60 },
        { 4, 15, scene_stage_play, 7, 2, 120 },      // game mode 7 in scene 6: twice the time
        { 4, 15, scene_demo_play, 7, 2, 60 },        // not in other scenes
        { 0, 0, scene_stage_play, 0, 2, 540 },
        { 1, 9, scene_stage_play, 0, 2, 300 },
        { 4, 15, scene_stage_play, 3, 2, 90 },       // the lessons play on difficulty 2
        { 4, 15, scene_demo_play, 3, 2, 60 },
        { 4, 15, scene_stage_play, 0, 0, 90 },       // stage 0 caps the level at 12
        { 9, 15, scene_stage_play, 0, 2, 60 },       // damaged difficulty: the last row
    };
    for (const Case& c : cases) {
        g_user_data[user_data_difficulty] = c.difficulty;
        g_typing_level = c.level;
        g_scene = c.scene;
        g_game_mode = c.mode;
        g_stage = c.stage;
        target_word_timer_set(2);
        EXPECT_EQ(g_word_timeout, c.frames) << int(c.difficulty) << "/" << c.level << " mode " << c.mode;
    }
    g_game_mode = 0;
}

TEST(WordTimeout, ClearCountDownAndFloor) {
    struct Case {
        u32 mode;
        s32 before;
        s32 after;
    };
    const Case cases[] = {
        { 0, 77, 0 }, { 1, 77, 76 }, { 1, 0, 0 }, { 3, 200, 200 }, { 3, 50, 120 }, { 4, 50, 50 }, { 99, 50, 50 },
    };
    for (const Case& c : cases) {
        g_word_timeout = c.before;
        target_word_timer_set(c.mode);
        EXPECT_EQ(g_word_timeout, c.after) << c.mode << " from " << c.before;
    }
    g_word_timeout = 0;
    EXPECT_EQ(target_word_timer_expired(), 1u);
    target_word_timer_set(1);
    EXPECT_EQ(target_word_timer_expired(), 1u) << "stays out until the next reload";
}

TEST(PlayerSignal, TakenOnce) {
    player_signal_set(1);
    player_signal_set(7);
    EXPECT_EQ(player_signal_take(0), 0u);
    EXPECT_EQ(player_signal_take(1), 1u);
    EXPECT_EQ(player_signal_take(1), 0u);
    EXPECT_EQ(player_signal_take(7), 0u);
}

TEST(FirstUnitClaims, SmallTsuClaimsEverySlotButBesideAnotherSmallTsu) {
    actor actors[3] = {};
    word_target targets[3] = {};
    for (s32 i = 0; i < 3; ++i) {
        actors[i].target_index = i;
        targets[i].task.parent = &actors[i].task;
    }
    const u16 tsu = kana_code_sokuon;
    const u16 ka = kana_unit_from_romaji("KA", 2);
    const u16 ki = kana_unit_from_romaji("KI", 2);
    const u16 sa = kana_unit_from_romaji("SA", 2);
    struct Case {
        u16 held;      // entry 0's unit
        u16 claim;     // entry 1 asks for this
        u32 granted;
    };
    const Case cases[] = {
        { ka, tsu, 1 },    // a small tsu conflicts with nothing else
        { tsu, ka, 1 },
        { tsu, tsu, 0 },   // but with another small tsu
        { ka, ki, 0 },     // K is a first key of both
        { ka, sa, 1 },
        { 0, tsu, 1 },
    };
    for (const Case& c : cases) {
        target_slots_reset();
        g_target_slot_first_unit[0][0] = c.held;
        EXPECT_EQ(target_first_key_claim(&targets[1], c.claim), c.granted) << c.held << " " << c.claim;
        EXPECT_EQ(g_target_slot_first_unit[0][1], c.granted ? c.claim : 0);
    }
    // A target without an entry claims nothing.
    target_slots_reset();
    actors[2].target_index = -1;
    EXPECT_EQ(target_first_key_claim(&targets[2], sa), 1u);
    for (u32 e = 0; e < target_table_size; ++e) EXPECT_EQ(g_target_slot_first_unit[0][e], 0);
}

} // namespace
