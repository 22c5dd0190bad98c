// The mini-game hub's rules and its controller natively: the menu's entries and ring places, the
// play counts and unlocks, the ring's key repeat, who plays, the countdown's hand-over, and the
// timed games' ends, typing level and game 27's time popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../stage/stage_fixture.h"
#include "../../../tools/content/minigame_picture_art.h"
#include "actor_record.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "minigame7_rules.h"
#include "prop_record.h"
#include "rank_layout.h"
#include "rank_name_entry.h"
#include "rank_screens.h"
#include "ranked_result.h"
#include "typing_player.h"
#include "vs_first_turn.h"
#include "wq_math.h"
#include "player_records.h"
#include "save_data.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "user_data.h"

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

void set_unlocks(u16 bits) { std::memcpy(g_user_data + user_data_minigame_unlock, &bits, sizeof bits); }
u8& play_slot(u32 slot) { return g_user_data[user_data_minigame_play_counts + 2 * slot]; }

class HubRules : public ::testing::Test {
protected:
    void SetUp() override { save_reset_user_data(); }
};

// The ring shows the caption and description of the entry's menu index: each must name the
// game that entry starts (the marathon and the phrase quiz once wore each other's).
TEST(HubCaptions, EachGamesCaptionAndDescriptionSayWhatItIs) {
    const struct {
        s32 game;
        const char* caption_word;
        const char* hint_word;
    } cases[] = {
        { 1, "PICTURE", "PICTURE" }, { 3, "PASSAGE", "PASSAGE" }, { 5, "MARATHON", "KEEP GOING" },
        { 7, "HEADINGS", "HEADINGS" }, { 11, "CARD", "CARDS" }, { 15, "PHRASE", "MARKED" },
    };
    for (const auto& c : cases) {
        const s32 index = minigame_menu_index_of(c.game);
        ASSERT_GE(index, 0) << c.game;
        EXPECT_NE(std::string(wqcontent::kMinigameNames[index]).find(c.caption_word), std::string::npos) << "game " << c.game;
        EXPECT_NE(std::string(wqcontent::kMinigameHints[index]).find(c.hint_word), std::string::npos) << "game " << c.game;
    }
}

TEST_F(HubRules, DefaultUnlocksGiveEightEntriesAroundTheRing) {
    minigame_menu m;
    minigame_menu_build(m, 0, -1);
    ASSERT_EQ(m.count, 8u);
    const s32 indices[] = { 0, 1, 3, 5, 8, 9, 11, 14 };
    // An offset of exactly (count - 2) x 210 stays on the right; the last entry wraps left.
    const f32 xs[] = { 0, 210, 420, 630, 840, 1050, 1260, -210 };
    for (u32 k = 0; k < 8; ++k) {
        EXPECT_EQ(m.list[k].index, indices[k]) << k;
        EXPECT_FLOAT_EQ(m.list[k].x, xs[k]) << k;
        EXPECT_FLOAT_EQ(m.list[k].scale, k == 0 ? 1.0f : 0.3f) << k;
    }
}

TEST_F(HubRules, SelectionIsTheRememberedPlaceOrTheReturnIndex) {
    minigame_menu m;
    minigame_menu_build(m, 5, -1);
    EXPECT_EQ(m.selection, 5);
    minigame_menu_build(m, 8, -1);   // past the list: the first entry
    EXPECT_EQ(m.selection, 0);
    minigame_menu_build(m, 2, 11);   // a return names the index, found at position 6
    EXPECT_EQ(m.selection, 6);
    EXPECT_FLOAT_EQ(m.list[6].x, 0.0f);
    EXPECT_FLOAT_EQ(m.list[5].x, -210.0f);
    EXPECT_FLOAT_EQ(m.list[0].x, 420.0f);   // 6 x -210 wrapped by a whole turn of eight
}

TEST_F(HubRules, Game3CountsItsLevelSlotAndSumsAllTenForItsUnlock) {
    minigame_option_set(1, 7, 4);
    EXPECT_EQ(minigame_count_start(1), 17);
    EXPECT_EQ(play_slot(17), 1);
    play_slot(1) = 3;
    play_slot(22) = 5;
    EXPECT_EQ(minigame_play_count(1), 9u);
    // A level byte past 9 from the save still names one of the 23 slots.
    minigame_option_set(1, 7, 200);
    EXPECT_EQ(minigame_game3_level(), 9);
    EXPECT_EQ(minigame_count_start(1), 22);
    // The tenth start of game 3 over all its levels unlocks index 2 (game 5).
    EXPECT_EQ(minigame_play_count(1), 10u);
    EXPECT_TRUE(minigame_is_unlocked(2));
}

TEST_F(HubRules, UnlockRulesByOneGameOrByAllTogether) {
    struct unlock_case {
        s32 start;          // menu index started
        u32 slot;           // its slot, set to `before` first
        u8 before;
        u8 others;          // every other of the 23 slots
        s32 unlocked;       // index expected to open, -1 none of the rule indices
    };
    const unlock_case cases[] = {
        { 1, 1, 9, 0, 2 },      // game 3's tenth start
        { 0, 0, 58, 0, 2 },     // the sixtieth start of any game
        { 5, 5, 19, 0, 7 },     // index 5's twentieth
        { 9, 9, 4, 0, 13 },     // index 9's fifth
        { 0, 0, 0, 0, -1 },     // one start: nothing
        { 3, 3, 8, 0, -1 },     // index 3's ninth: one short of 10
    };
    for (const unlock_case& c : cases) {
        save_reset_user_data();
        for (u32 s = 0; s < minigame_play_slots; ++s) play_slot(s) = c.others;
        play_slot(c.slot) = c.before;
        if (c.start == 0 && c.before == 58) play_slot(3) = 1;   // 58 + 1 + this start = 60
        const u16 before = minigame_unlock_bits();
        minigame_count_start(c.start);
        const u16 added = u16(minigame_unlock_bits() & ~before);
        if (c.unlocked < 0) EXPECT_EQ(added, 0) << c.start;
        else EXPECT_TRUE(added & (1u << c.unlocked)) << c.start << " " << added;
    }
}

TEST_F(HubRules, PlayCountStopsAt255AndTheStartStillCounts) {
    play_slot(3) = 255;
    EXPECT_EQ(minigame_count_start(3), 3);
    EXPECT_EQ(play_slot(3), 255);
}

TEST_F(HubRules, TwoPlayerSettingsFallBackWithOneKeyboard) {
    minigame_option_set(0, 0, 1);   // game 1 asks for two
    EXPECT_EQ(minigame_players_for_start(0, 2), 2u);
    EXPECT_EQ(minigame_players_for_start(0, 1), 1u);
    EXPECT_EQ(minigame_option_byte(0, 0), 0);
    minigame_option_set(8, 0, 1);   // game 17: its one-keyboard form
    EXPECT_EQ(minigame_players_for_start(8, 1), 1u);
    EXPECT_EQ(minigame_option_byte(8, 0), 2);
    EXPECT_EQ(minigame_players_for_start(9, 2), 2u);    // timed games: two whenever two keyboards
    EXPECT_EQ(minigame_players_for_start(1, 2), 1u);    // game 3: always one
}

TEST_F(HubRules, HeldRightMovesAtOnceThenAfter30ThenEvery10) {
    minigame_menu m;
    minigame_menu_build(m, 0, -1);
    std::vector<u32> moves;
    for (u32 frame = 1; frame <= 62; ++frame) {
        minigame_ring_animate(m);   // the ring is drawn before the keys are read
        if (minigame_ring_input(m, 1, minigame_ring_repeats)) moves.push_back(frame);
    }
    EXPECT_EQ(moves, (std::vector<u32>{ 1, 31, 41, 51, 61 }));
    EXPECT_EQ(m.selection, 5);
}

TEST_F(HubRules, AMoveShiftsTheRingBy210AndIgnoresKeysUntilItEnds) {
    minigame_menu m;
    minigame_menu_build(m, 0, -1);
    ASSERT_TRUE(minigame_ring_input(m, 1, minigame_ring_repeats));
    EXPECT_FALSE(minigame_ring_input(m, 2, minigame_ring_repeats));   // a new direction during the move waits
    for (u32 f = 0; f < minigame_ring_move_frames; ++f) minigame_ring_animate(m);
    EXPECT_EQ(m.ring.moving, 0);
    EXPECT_FLOAT_EQ(m.list[1].x, 0.0f);
    EXPECT_FLOAT_EQ(m.list[1].scale, 1.0f);
    EXPECT_FLOAT_EQ(m.list[0].x, -210.0f);
    EXPECT_FLOAT_EQ(m.list[0].scale, 0.3f);
    EXPECT_TRUE(minigame_ring_input(m, 2, minigame_ring_repeats));    // the other way, at once after the move
    EXPECT_EQ(m.selection, 0);
}

TEST_F(HubRules, RingWithOneEntryStaysPut) {
    set_unlocks(0);
    minigame_menu m;
    minigame_menu_build(m, 3, -1);
    ASSERT_EQ(m.count, 1u);   // the rankings entry is always there
    EXPECT_EQ(minigame_menu_selected_index(m), minigame_rankings_index);
    ASSERT_TRUE(minigame_ring_input(m, 1, minigame_ring_repeats));
    EXPECT_EQ(m.selection, 0);
}

TEST_F(HubRules, LevelFromRatioRoundsToSeventeenStepsCappedAt15) {
    struct level_case { u32 total, done; s16 level; };
    const level_case cases[] = { { 7200, 0, 0 }, { 7200, 6141, 14 }, { 7200, 6142, 15 }, { 7200, 7200, 15 }, { 17, 8, 8 } };
    for (const level_case& c : cases) {
        g_typing_level = -1;
        stage_level_from_ratio(c.total, c.done);
        EXPECT_EQ(g_typing_level, c.level) << c.done;
    }
    g_typing_level = 6;
    stage_level_from_ratio(0, 10);   // a zero limit divides nothing
    EXPECT_EQ(g_typing_level, 6);
}

TEST_F(HubRules, RemainingTimeSoundsTheLastThreeSecondsAndZero) {
    const minigame_clock three = minigame_clock_of(180);
    EXPECT_EQ(three.seconds, 3u);
    EXPECT_EQ(three.cue, 0xa00a9u);
    EXPECT_EQ(minigame_clock_of(0).cue, 0x2000019cu);
    EXPECT_EQ(minigame_clock_of(181).cue, 0u);   // hundredths not 0
    EXPECT_EQ(minigame_clock_of(240).cue, 0u);
    const minigame_clock c = minigame_clock_of(3600 + 61);
    EXPECT_EQ(c.minutes, 1u);
    EXPECT_EQ(c.seconds, 1u);
    EXPECT_EQ(c.hundredths, 1u);
}

// ---- The controller: countdown and the timed games, with the stage's stand-ins.

class Controller : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        save_reset_user_data();
        g_stage = minigame_stage;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        std::memset(g_players, 0, sizeof g_players);
        g_active_player = 0;
        g_players[0].state = player_state_playing;
    }
    actor* controller(u16 area) {
        g_area = area;
        actor* a = make_actor(0, 1);
        a->spawn_param = 1;
        a->task.update = minigame_hub_create;
        return a;
    }
    void run_countdown(actor* a) {
        for (u32 f = 0; f <= minigame_countdown_frames; ++f) frame();
        ASSERT_EQ(a->task.update, minigame_timed_game_step);
    }
};

TEST_F(Controller, CountdownHandsOverOnFrame160WithTheTimerAtZero) {
    actor* a = controller(19);
    frame();   // the constructor
    ASSERT_EQ(a->task.update, minigame_runner_countdown_step);
    EXPECT_EQ(g_event_flags[minigame_flag_setup], 1);
    for (u32 f = 1; f < minigame_countdown_frames; ++f) frame();
    EXPECT_EQ(a->task.update, minigame_runner_countdown_step);
    EXPECT_EQ(g_event_flags[minigame_flag_started], 0);
    frame();
    EXPECT_EQ(a->task.update, minigame_timed_game_step);
    EXPECT_EQ(a->timer, 0);
    EXPECT_EQ(g_round_outcome, -1);
    EXPECT_EQ(g_event_flags[minigame_flag_started], 1);
}

// After the play: five frames of the end step, then the wait for the area's ending (flag 0xF5)
// and more than 180 frames before the after-state; game 5 also waits past 252 frames.
TEST_F(Controller, TheWaitsAfterThePlay) {
    actor* a = controller(19);
    run_countdown(a);
    g_players[0].awards[0] = 30;
    frame();
    ASSERT_EQ(a->task.update, minigame_runner_end_step);
    for (u32 f = 1; f < 5; ++f) frame();
    EXPECT_EQ(a->task.update, minigame_runner_end_step);
    frame();
    ASSERT_EQ(a->task.update, minigame_runner_after_step);
    EXPECT_EQ(g_event_flags[minigame_flag_ended], 1);
    for (u32 f = 0; f < 300; ++f) frame();
    EXPECT_EQ(g_minigame_controller.end_phase, 0) << "no ending script, no going on";
    g_minigame_controller.end_timer = 0;
    g_event_flags[minigame_flag_may_go_on] = 1;
    frame();
    EXPECT_EQ(g_minigame_controller.end_phase, 1);
    for (u32 f = 1; f < 180; ++f) frame();   // the end timer at 180
    EXPECT_EQ(a->task.update, minigame_runner_after_step);
    frame();
    EXPECT_EQ(a->task.update, minigame_timed_tally_begin) << "handed over at 181";
}

// Game 5's ending may be raised at once: it still waits out its 252 frames.
TEST_F(Controller, Game5WaitsOutItsFadeWhateverItsEndingSays) {
    g_area = 5;
    g_event_flags[minigame_flag_may_go_on] = 1;
    g_minigame_controller.end_timer = 0;
    g_minigame_controller.end_phase = 0;
    actor* b = make_actor(0, 1);
    b->task.update = minigame_runner_after_step;
    for (u32 f = 0; f < 252; ++f) frame();
    EXPECT_EQ(g_minigame_controller.end_phase, 0);
    frame();
    EXPECT_EQ(g_minigame_controller.end_phase, 1);
}

TEST_F(Controller, Game19EndsWhenTheFirstAwardCounterReachesThirty) {
    actor* a = controller(19);
    run_countdown(a);
    g_players[0].awards[0] = 29;
    frame();
    EXPECT_EQ(a->task.update, minigame_timed_game_step);
    g_players[0].awards[0] = 30;
    frame();
    EXPECT_EQ(a->task.update, minigame_runner_end_step);
    EXPECT_EQ(g_round_outcome, 0);
    EXPECT_EQ(g_event_flags[minigame_flag_quit], 1);
}

TEST_F(Controller, TimedGamesEndOnAHitAndGame27DoesNot) {
    for (u16 area : { 19, 21, 23, 25, 27 }) {
        SetUp();
        actor* a = controller(area);
        run_countdown(a);
        g_players[0].hits_taken = 1;
        frame();
        EXPECT_EQ(a->task.update == minigame_runner_end_step, area != 27) << area;
        TearDown();
    }
}

TEST_F(Controller, Game23EndsAt7200WithLevel15From6142) {
    actor* a = controller(23);
    run_countdown(a);
    while (a->timer < 6141) frame();
    EXPECT_EQ(g_typing_level, 14);
    frame();
    EXPECT_EQ(a->timer, 6142);
    EXPECT_EQ(g_typing_level, 15);
    while (a->timer < 7199) frame();
    EXPECT_EQ(a->task.update, minigame_timed_game_step);
    frame();
    EXPECT_EQ(a->task.update, minigame_runner_end_step);
}

TEST_F(Controller, Game27HitShowsThePenaltyThenTakesFiveSecondsThreeFramesApart) {
    actor* a = controller(27);
    run_countdown(a);
    g_player_damaged = 1;
    frame();
    EXPECT_EQ(g_minigame_popups[0].state, 1u);
    EXPECT_EQ(g_player_damaged, 0u);
    const s32 start = a->timer;
    g_player_damaged = 1;   // a second hit while shown adds nothing
    for (u32 f = 0; f < 59; ++f) frame();
    EXPECT_EQ(a->timer, start + 59);
    EXPECT_EQ(g_minigame_popups[0].state, 2u);
    for (u32 f = 0; f < 15; ++f) frame();
    EXPECT_EQ(a->timer, start + 59 + 15 + 5 * 60);
    for (u32 f = 0; f < 4; ++f) frame();
    EXPECT_EQ(g_minigame_popups[0].state, 0u);
}

TEST_F(Controller, Game27ExtraLifeGivesThreeSecondsAndTheLifeReturnsToOne) {
    actor* a = controller(27);
    run_countdown(a);
    for (u32 f = 0; f < 600; ++f) frame();
    g_players[0].lives = 2;
    frame();
    EXPECT_EQ(g_players[0].lives, 1);
    EXPECT_EQ(g_minigame_popups[1].state, 1u);
    const s32 before = a->timer;
    for (u32 f = 0; f < 60 + 12; ++f) frame();
    EXPECT_EQ(a->timer, before + 72 - 3 * 60);
}

TEST_F(Controller, Game27BonusInItsFirstSecondDoesNotEndThePlay) {
    actor* a = controller(27);
    run_countdown(a);
    g_players[0].lives = 2;
    for (u32 f = 0; f < 80; ++f) frame();
    EXPECT_GE(a->timer, 0);
    EXPECT_EQ(a->task.update, minigame_timed_game_step);
}

// ---- The shared services: target walks, the owner table, the stage callback, the results.

class Services : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_target_table, 0, sizeof g_target_table);
    }
    void TearDown() override {
        minigame_owner_table_free();
        minigame_stage_callback_set(nullptr);
        std::memset(g_target_table, 0, sizeof g_target_table);
        Stage::TearDown();
    }
    actor* word_actor(s32 entry) {
        actor* a = make_actor(0, 1);
        a->task.owner = actor_tag_word_target;
        a->target_index = entry;
        g_target_table[entry] = a;
        return a;
    }
};

TEST_F(Services, TargetWalkVisitsEveryWordAndStopsAtAOne) {
    for (s32 e : { 0, 4, 15 }) word_actor(e);
    g_target_table[7] = make_actor(0, 1);   // in the table, but carries no word
    struct visit {
        std::vector<s32> entries;
        s32 stop_at;
    } v{ {}, -1 };
    const auto note = [](actor* a, void* arg) -> u32 {
        visit& w = *static_cast<visit*>(arg);
        w.entries.push_back(a->target_index);
        return a->target_index == w.stop_at ? 1u : 2u;
    };
    EXPECT_EQ(target_slots_for_each(note, &v), 2u) << "the last entry's result";
    EXPECT_EQ(v.entries, (std::vector<s32>{ 0, 4, 15 }));
    v = { {}, 4 };
    EXPECT_EQ(target_slots_for_each(note, &v), 1u);
    EXPECT_EQ(v.entries, (std::vector<s32>{ 0, 4 }));
    g_target_table[15] = nullptr;   // the last entry carries no word: 0
    v = { {}, -1 };
    EXPECT_EQ(target_slots_for_each(note, &v), 0u);
    EXPECT_EQ(minigame_targets_count(), 2u);
}

TEST_F(Services, OwnerTableKeepsValuesOnlyWhileMadeAndForValidEntries) {
    actor* a = word_actor(3);
    minigame_target_owner_set(a, 9);
    EXPECT_EQ(minigame_target_owner_get(a), -1) << "no table yet";
    ASSERT_TRUE(minigame_owner_table_create());
    EXPECT_EQ(minigame_target_owner_get(a), 0);
    minigame_target_owner_set(a, 9);
    EXPECT_EQ(minigame_target_owner_get(a), 9);
    actor* stray = make_actor(0, 1);
    for (s32 bad : { -1, 16, 1000 }) {
        stray->target_index = bad;
        minigame_target_owner_set(stray, 5);   // ignored, nothing written past the table
        EXPECT_EQ(minigame_target_owner_get(stray), -1) << bad;
    }
    minigame_owner_table_fill(4);
    EXPECT_EQ(minigame_target_owner_get(a), 4);
    minigame_owner_table_free();
    EXPECT_EQ(minigame_target_owner_get(a), -1);
}

TEST_F(Services, StageCallbackRunsOnlyInAreas9And13OfStage16) {
    static u32 calls;
    calls = 0;
    minigame_stage_callback_set([](actor*) { ++calls; });
    actor* a = make_actor(0, 1);
    struct where { u16 stage, area; u32 runs; };
    for (const where w : { where{ 16, 9, 1 }, where{ 16, 13, 1 }, where{ 16, 7, 0 }, where{ 0, 9, 0 } }) {
        calls = 0;
        g_stage = w.stage;
        g_area = w.area;
        minigame_stage_callback_call(a);
        EXPECT_EQ(calls, w.runs) << w.stage << "/" << w.area;
    }
    minigame_stage_callback_clear();
    g_stage = 16;
    g_area = 9;
    minigame_stage_callback_call(a);
    EXPECT_EQ(calls, 0u);
}

TEST_F(Services, ResultsNeverLeaveAPageThatIsNotComplete) {
    static u32 page1_ready;
    page1_ready = 0;
    actor* c = make_actor(0, 1);
    const minigame_page_fn page1 = [](actor*, f32) -> u32 { return page1_ready; };
    const minigame_page_fn page2 = [](actor*, f32) -> u32 { return 1; };
    for (u32 f = 0; f < 60; ++f) {
        g_pad_pressed = 0x80008;   // Enter held down every frame
        minigame_results_run(c, nullptr, page1, page2, nullptr);
    }
    EXPECT_EQ(c->state, 2) << "faded in, page 1 not complete";
    EXPECT_FLOAT_EQ(minigame_results_fade(), 1.0f);
    page1_ready = 1;
    minigame_results_run(c, nullptr, page1, page2, nullptr);
    EXPECT_EQ(c->state, 3);
    minigame_results_run(c, nullptr, page1, page2, nullptr);
    EXPECT_EQ(c->state, 4);
    g_pad_pressed = 0;
}

// The ranked result of games 7 and 17 run as the controller's update, a frame a walk of the
// tree; what the game's callbacks saw, the cues and the saves are counted.
struct RankedCalls {
    static inline u32 setup, page1, teardown, saves;
    static inline u32 row;
    static inline rank_record list;
    static inline ranked_result result;
};
const ranked_result_game ranked_game = {
    [](ranked_result& r) {
        ++RankedCalls::setup;
        r.list = &RankedCalls::list;
        r.row = RankedCalls::row;
        r.grade = 2;
    },
    [](const ranked_result&, f32) { ++RankedCalls::page1; },
    rank_value_count_points,
    [] { ++RankedCalls::teardown; },
};
void ranked_step(task_header* t) { ranked_result_run(reinterpret_cast<actor*>(t), RankedCalls::result, ranked_game); }
void count_saves(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "save_user_data_if_enabled") ++RankedCalls::saves;
    stage_test::watch_calls(name, args, count);
}

class RankedResult : public Services {
protected:
    actor* c = nullptr;
    void SetUp() override {
        Services::SetUp();
        RankedCalls::setup = RankedCalls::page1 = RankedCalls::teardown = RankedCalls::saves = 0;
        RankedCalls::list = rank_record{};
        RankedCalls::row = 0;
        g_standin_call_hook = count_saves;
        g_event_flags[minigame_flag_back] = 0;
        c = make_actor(0, 1);
        c->task.update = ranked_step;
    }
    void step(u32 pad, u8 key = 0) {
        g_pad_pressed = pad;
        key_set_pressed(0, key);
        frame();
        key_set_pressed(0, 0);
        g_pad_pressed = 0;
    }
    // With the leave key held all the while; the frames it took.
    u32 turn_to(s16 state) {
        u32 f = 0;
        for (; f < 70 && c->state != state; ++f) step(0x80008);
        return f;
    }
    u32 cues(u32 cue) const { return u32(std::count(stage_test::g_cues.begin(), stage_test::g_cues.end(), cue)); }
};

TEST_F(RankedResult, TurnsItsPagesWithTheirCuesTakesTheNameBeforeTheLeaveKeyAndSavesOnce) {
    constexpr u8 key_k = 0x0E, key_e = 0x08, key_n = 0x11;
    step(0);
    EXPECT_EQ(RankedCalls::setup, 1u);
    EXPECT_EQ(cues(0x36a9), 1u) << "the book opens";
    EXPECT_EQ(turn_to(ranked_result_page1), 60u) << "a turn takes a second, the leave key held or not";
    ASSERT_EQ(c->state, ranked_result_page1);
    EXPECT_FLOAT_EQ(RankedCalls::result.page, 1.0f);
    step(0);
    EXPECT_EQ(c->state, ranked_result_page1) << "page 1 holds until the leave key";
    step(0x80008);
    EXPECT_EQ(c->state, ranked_result_turning);
    EXPECT_EQ(cues(0x136a9), 1u);
    EXPECT_EQ(turn_to(ranked_result_page2), 60u);
    ASSERT_EQ(c->state, ranked_result_page2);
    EXPECT_FLOAT_EQ(RankedCalls::result.page, 2.0f);

    // Ranked: the name is typed before the page may be left.
    for (u8 key : { key_k, key_e, key_n }) step(0, key);
    step(0x80008, key_code_enter);
    EXPECT_EQ(RankedCalls::result.name_state, u32(rank_name_retype_marked)) << "the question opens on No";
    EXPECT_EQ(c->state, ranked_result_page2);
    step(0, key_code_escape);
    EXPECT_EQ(RankedCalls::result.name_state, u32(rank_name_typing));
    step(0, key_code_enter);
    step(0, key_code_up);
    EXPECT_EQ(RankedCalls::result.name_state, u32(rank_name_store_marked));
    EXPECT_EQ(RankedCalls::list.rows[0].name[0], 0) << "nothing is written before Yes";
    step(0x80008, key_code_enter);
    EXPECT_EQ(RankedCalls::result.name_state, u32(rank_name_off));
    EXPECT_STREQ(RankedCalls::list.rows[0].name, "\x82\xaf\x82\xf1") << "けん, its n folded";
    EXPECT_EQ(c->state, ranked_result_page2) << "the key that stored the name turns no page";
    step(0x80008);
    EXPECT_EQ(c->state, ranked_result_closing);
    EXPECT_EQ(cues(0x236a9), 1u);
    turn_to(ranked_result_teardown);
    ASSERT_EQ(c->state, ranked_result_teardown);
    EXPECT_EQ(cues(0x336a9), 1u);
    EXPECT_EQ(RankedCalls::saves, 1u) << "saved as the book closes";
    EXPECT_EQ(RankedCalls::teardown, 0u);
    step(0);
    EXPECT_EQ(RankedCalls::teardown, 1u);
    EXPECT_EQ(g_event_flags[minigame_flag_back], 1) << "back to the hub";
    EXPECT_EQ(tasks_with(ranked_step), 0u) << "the controller ended";
    EXPECT_EQ(RankedCalls::page1, 2u);
}

TEST_F(RankedResult, AnUnrankedScoreTakesNoNameAndLeavesWithTheKey) {
    RankedCalls::row = minigame_rank_not_ranked;
    step(0);
    turn_to(ranked_result_page1);
    step(0x80008);
    turn_to(ranked_result_page2);
    ASSERT_EQ(c->state, ranked_result_page2);
    EXPECT_EQ(RankedCalls::result.name_state, u32(rank_name_off));
    step(0x80008, key_code_enter);
    EXPECT_EQ(c->state, ranked_result_closing);
    EXPECT_EQ(RankedCalls::list.rows[0].name[0], 0);
}

// Without task memory the owner table and the who-starts message are gone, not half made: the
// owners read -1 and take nothing, and the sequence still decides who starts, with no text.
TEST_F(Services, WithoutTaskMemoryTheOwnerTableAndTheMessageAreSkipped) {
    actor* a = word_actor(3);
    std::vector<void*> taken;   // the heap, filled so that the next allocation fails
    for (u32 size = 1u << 20; size >= 16; size /= 2)
        while (void* p = task_alloc(size)) taken.push_back(p);
    EXPECT_FALSE(minigame_owner_table_create());
    minigame_target_owner_set(a, 9);
    EXPECT_EQ(minigame_target_owner_get(a), -1);
    EXPECT_FALSE(vs_first_turn_begin());
    vs_first_turn_step(0);
    EXPECT_EQ(g_vs_first_turn.state, 1u);
    EXPECT_EQ(vs_first_turn_open(), 1u);
    vs_first_turn_end();
    for (void* p : taken) task_free_block(p);
}

// ---- Who starts a versus game.

class FirstTurn : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_players, 0, sizeof g_players);
        g_players[0].lives = g_players[1].lives = 3;
        g_typing_player_flags[0] = g_typing_player_flags[1] = 0;
        ASSERT_TRUE(vs_first_turn_begin());
    }
    void TearDown() override {
        vs_first_turn_end();
        Stage::TearDown();
    }
    // A life box shot by the player, whose variant names the taker's side (1) or the other.
    static prop_record box(u32 player, s8 variant) {
        prop_record p{};
        p.head.flags = player == 0 ? actor_hit_player0 : actor_hit_player1;
        p.variant = variant;
        return p;
    }
};

TEST_F(FirstTurn, TheComputerIsSilentFor120FramesThenActsNowAndThen) {
    wqRandomize(7);
    u32 acts = 0, first = 0;
    for (u32 frame = 1; frame <= 6000; ++frame) {
        vs_first_turn_step(1);
        if (g_typing_player_flags[1] & typing_flag_autolock) {
            if (!first) first = frame;
            ++acts;
            g_typing_player_flags[1] = 0;
        }
    }
    EXPECT_GE(first, 120u) << "never in the prompt's first 120 frames";
    // Once every 67 frames or so after each wait of 120: about 6000 / 187.
    EXPECT_GT(acts, 20u);
    EXPECT_LT(acts, 45u);
    // Without the computer the state only waits.
    vs_first_turn_end();
    ASSERT_TRUE(vs_first_turn_begin());
    for (u32 frame = 0; frame < 2000; ++frame) vs_first_turn_step(0);
    EXPECT_EQ(g_typing_player_flags[1], 0u);
    EXPECT_EQ(g_vs_first_turn.state, 1u);
}

TEST_F(FirstTurn, TheBoxDecidesTheSideUntilTheAnnouncement) {
    vs_first_turn_step(0);
    ASSERT_EQ(g_vs_first_turn.state, 1u);
    prop_record taker = box(0, 1);
    vs_first_turn_take_life(&taker.head);
    EXPECT_EQ(g_vs_first_turn.state, 2u);
    EXPECT_EQ(g_vs_first_turn.side, 1u);
    // A second box in state 2 changes the side, not the state.
    prop_record other = box(1, 0);
    vs_first_turn_take_life(&other.head);
    EXPECT_EQ(g_vs_first_turn.state, 2u);
    EXPECT_EQ(g_vs_first_turn.side, 1u) << "player 2's box of variant 0 gives the turn to player 1";
    prop_record mine = box(1, 1);
    vs_first_turn_take_life(&mine.head);
    EXPECT_EQ(g_vs_first_turn.side, 2u);
    while (g_vs_first_turn.state == 2) vs_first_turn_step(0);
    ASSERT_EQ(g_vs_first_turn.state, 3u);
    EXPECT_EQ(vs_first_turn_open(), 0u);
    // A hit in state 3 is ignored.
    prop_record late = box(0, 1);
    vs_first_turn_take_life(&late.head);
    EXPECT_EQ(g_vs_first_turn.side, 2u);
    EXPECT_EQ(g_vs_first_turn.state, 3u);
    // The side gives up a life and the script steps one word on the frame that ends it.
    const u32 script = g_script_ptr = 0x1000;
    u32 side = 0;
    for (u32 frame = 0; frame < 200 && !side; ++frame) side = vs_first_turn_step(0);
    EXPECT_EQ(side, 2u);
    EXPECT_EQ(g_players[1].lives, 2);
    EXPECT_EQ(g_players[0].lives, 3);
    EXPECT_EQ(g_script_ptr, script + 4);
    EXPECT_EQ(vs_first_turn_open(), 1u);
}

} // namespace
