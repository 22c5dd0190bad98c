// The route character: a shot on it costs the shooter a life (through invulnerability) and
// turns its script to the hit script once; its companions' hit points; the animation that
// game mode 3 holds; the end countdown with and without companions; and the route count,
// which every way the character ends gives back once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "game_update.h"
#include "game_state.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "route_character.h"
#include "route_control.h"
#include "route_script.h"
#include "skip_prompt.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "stage_services.h"
#include "typing_records.h"

// Registered while namespace-scope objects are initialised, so the task heap environment is in
// place before a test runs. GoogleTest takes ownership of the object, so nothing here deletes it,
// and the pointer is kept just to make the call happen.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

// The file number handed to event_tables_place_stage with each hand-built stage buffer.
constexpr u32 kStageFile = 3;
// The buffer is built in 32-bit words, so record sizes and positions are counted in words and
// multiplied by 4 when they become event addresses.
constexpr u32 kRecordWords = sizeof(spawn_record) / 4;
// The type data is four fixed words followed by the list of companion addresses, one word each.
constexpr u32 kCharacterWords = kRecordWords + 4 + route_companion_cap;   // type data with room for 16
// A companion is a record with four words of type data, which the tests leave at zero.
constexpr u32 kCompanionWords = kRecordWords + 4;
// A hit script that shows it ran: the character plays the shot-down motion.
constexpr s32 kShotMotion = 706;
// The fixture's characters don't get this by themselves: a test has to store it in the block's
// hit_script after the spawn.
constexpr route_cmd kHitScript[] = { route::seg(0), route::motion(kShotMotion, 1), route::end() };

// What a test may vary in a spawned character. The tests fill it with designated initializers,
// which must follow the declaration order, so reordering the fields breaks their calls.
struct Placement {
    // The end path differs from the camera path 0 that SetUp selects, so the end countdown stays
    // idle until a test moves the camera to path 7, frame 100.
    s16 end_path = 7, end_frame = 100, countdown = 5;
    s32 companions = 0;
    u16 companion_hp = 10;
    u16 character_hp = 0;   // 0: standing
};

// Builds stage data by hand, spawns the character from it by address and walks the task tree one
// frame at a time. Tests that loop over cases free the tasks and start a new tree themselves,
// because SetUp runs once per test and not once per case.
class RouteCharacter : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        event_tables_reset();
        // The handler table is global, so it is copied whole before the one entry is replaced, and
        // TearDown puts the copy back for the tests that follow.
        std::memcpy(saved_handlers_, g_object_type_handlers, sizeof saved_handlers_);
        g_object_type_handlers[route_char_type] = route_char_init;
        // Must be set before g_stage_special_spawns is cleared below, since the stage number is
        // its index.
        g_stage = 2;
        g_game_mode = 1;
        // Level 5 scales companion hit points by 100 percent, so the default 10 stays 10 unless a
        // test changes the level.
        g_typing_level = 5;
        g_view_kind = 2;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_skip_prompt_used = 0;
        g_route_zombie_count = 0;
        g_spawned_count = 0;
        g_stage_special_spawns[g_stage] = 0;
        g_zombie_control = nullptr;
        // Flag 0xF1 in this table releases the held animation of game mode 3, so a flag left set
        // would change later tests.
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        for (s32 p = 0; p < 2; ++p) {
            g_players[p].state = player_state_playing;
            g_players[p].lives = 3;
            g_players[p].prop_shots = 0;
            g_invulnerable_timer[p] = 0;
        }
    }
    void TearDown() override {
        std::memcpy(g_object_type_handlers, saved_handlers_, sizeof saved_handlers_);
        event_tables_reset();
        g_game_mode = 0;
        Stage::TearDown();
    }

    // The character's record at the start of the stage buffer, its companions' records after it;
    // spawned as the event script's compact spawn does and constructed in one walk.
    actor* spawn(const Placement& p) {
        // The buffer has space for all sixteen companion records whatever the count is, so a
        // companion's position depends on its index alone. Zero filling leaves the unset fields,
        // such as the part list address, at 0.
        words_.assign(kCharacterWords + route_companion_cap * kCompanionWords, 0);
        record(0, route_char_type, p.character_hp);
        // The type data starts right after the record. The pointer stays good because words_ is
        // not resized again in this method.
        u8* data = bytes(kRecordWords);
        data[0] = 32;   // the survivor
        data[1] = 0;    // route 0
        std::memcpy(data + 2, &p.end_path, 2);
        std::memcpy(data + 4, &p.end_frame, 2);
        std::memcpy(data + 6, &p.countdown, 2);
        // The count is written exactly as given, while the loop below stops at the cap, so a count
        // that is too large can't write past the buffer.
        std::memcpy(data + route_char_companion_count_offset, &p.companions, 4);
        for (s32 i = 0; i < p.companions && i < s32(route_companion_cap); ++i) {
            // A word index, turned into an event address by adding four times its value to the
            // stage base. Companion 1, for example, begins at kCharacterWords + kCompanionWords.
            const u32 at = kCharacterWords + u32(i) * kCompanionWords;
            record(at, 0x30, p.companion_hp);
            words_[kRecordWords + 4 + u32(i)] = event_stage_address + at * 4;
        }
        // The data has to be placed before the spawn, because the spawn and the companion list
        // find their records by event address.
        EXPECT_EQ(event_tables_place_stage(kStageFile, words_.data(), u32(words_.size() * 4)), 1u);
        actor* a = spawn_compact_actor_at(event_stage_address);
        EXPECT_NE(a, nullptr);
        // The spawn call only makes the task; the constructor runs in this walk, so the block and
        // the companions can be read once it is done.
        task_run_tree(task_get_root());
        return a;
    }

    // Reads the block without a check. It is valid only while the character lives, since
    // class_block is null once it has ended.
    static route_control& block(actor* a) { return *static_cast<route_control*>(a->class_block); }
    static void walk() { task_run_tree(task_get_root()); }

    // The companions the character keeps, as actors.
    static std::vector<actor*> companions(actor* a) {
        // Resolves the stored references now, so an entry is null if its companion is already
        // gone. The result is a snapshot that later changes to the block's list don't touch.
        std::vector<actor*> out;
        const route_control& c = block(a);
        for (s32 i = 0; i < c.companions; ++i) out.push_back(actor_ref_get(c.companion_list[i]));
        return out;
    }

    // The position is a word index, and words_ must already be large enough to take a whole record
    // there. The other record fields become zero.
    void record(u32 at, u32 type, u16 hp) {
        spawn_record r{};
        r.type = type;
        r.hit_points = hp;
        std::memcpy(&words_[at], &r, sizeof r);
    }
    u8* bytes(u32 word) { return reinterpret_cast<u8*>(&words_[word]); }

    std::vector<u32> words_;
    task_update_fn saved_handlers_[object_type_count] = {};
};

TEST_F(RouteCharacter, ConstructsCountedWithItsBlockAndCompanions) {
    actor* a = spawn({ .companions = 3 });
    ASSERT_TRUE(a->task.alive);
    EXPECT_EQ(a->task.update, route_char_update);
    ASSERT_NE(a->class_block, nullptr);
    // route_control_of may answer null here, but if it gives a block it has to be this character's
    // own.
    EXPECT_EQ(route_control_of(a) == nullptr || route_control_of(a) == &block(a), true);
    EXPECT_EQ(g_route_zombie_count, 1u);
    EXPECT_EQ(g_spawned_count, 1u);
    EXPECT_EQ(g_stage_special_spawns[g_stage], 1);
    EXPECT_EQ(a->model.model_type, 32);
    EXPECT_EQ(block(a).end_path, 7);
    EXPECT_EQ(block(a).end_frame, 100);
    const std::vector<actor*> m = companions(a);
    ASSERT_EQ(m.size(), 3u);
    for (actor* c : m) {
        ASSERT_NE(c, nullptr);
        // The link runs both ways: the character lists its companions and each companion points
        // back to the character.
        EXPECT_EQ(c->route, a);
        EXPECT_FLOAT_EQ(c->height, 3.5f);
    }
}

// Lays out its own data instead of calling spawn(), which has room for only sixteen addresses. The
// count is tested above the cap, below zero, and with one address that lies just past the stage
// buffer's capacity.
TEST_F(RouteCharacter, CompanionCountIsCutToSixteenAndABadAddressMakesNoCompanion) {
    struct Case {
        s32 count;
        u32 bad_at;   // index of an address past the loaded data; none when above count
        s16 want;
    };
    // 20 addresses that all name one companion record: only 16 are taken.
    for (const Case& k : { Case{ 20, 99, s16(route_companion_cap) }, Case{ 2, 1, 1 }, Case{ -3, 99, 0 } }) {
        SCOPED_TRACE(k.count);
        // Without a fresh tree, tasks from the case before would be included in the count of
        // companions made.
        task_free_all();
        task_start_tree(nullptr);
        const u32 addresses = 20;
        // The shared companion record comes after all twenty address words, so its position is
        // counted from the full list and not from the cap.
        const u32 companion = kRecordWords + 4 + addresses;
        words_.assign(companion + kCompanionWords, 0);
        record(0, route_char_type, 0);
        bytes(kRecordWords)[0] = 32;
        std::memcpy(bytes(kRecordWords) + route_char_companion_count_offset, &k.count, 4);
        record(companion, 0x30, 10);
        for (u32 i = 0; i < addresses; ++i)
            words_[kRecordWords + 4 + i] = i == k.bad_at ? event_stage_address + event_stage_capacity
                                                         : event_stage_address + companion * 4;
        ASSERT_EQ(event_tables_place_stage(kStageFile, words_.data(), u32(words_.size() * 4)), 1u);
        actor* a = spawn_compact_actor_at(event_stage_address);
        walk();
        ASSERT_TRUE(a->task.alive);
        EXPECT_EQ(block(a).companions, k.want);
        u32 made = 0;
        // Counts the tasks under the root other than the character's own. Comparing the addresses
        // of the update members tells the tasks apart without a cast between the task and actor
        // types.
        for (task_header* t = task_get_root()->first_pre; t; t = t->next) made += &t->update != &a->task.update;
        EXPECT_EQ(made, u32(k.want)) << "companions made";
    }
}

TEST_F(RouteCharacter, ABadRouteModelTypeOrTypeDataMakesNothingAndCountsNothing) {
    // The first four cases each have one bad value in data of full length. The last has good
    // values but three words of type data where four are needed.
    struct Case {
        // Signed, so that route -1 can be written; it goes into the data as the byte 0xFF.
        s8 model_type, route;
        u32 words;   // of the whole placement
    };
    for (const Case& k : { Case{ 32, 68, kCharacterWords }, Case{ 32, -1, kCharacterWords }, Case{ 31, 0, kCharacterWords },
                           Case{ 57, 0, kCharacterWords }, Case{ 32, 0, kRecordWords + 3 } }) {
        SCOPED_TRACE(testing::Message() << int(k.model_type) << " " << int(k.route) << " " << k.words);
        task_free_all();
        task_start_tree(nullptr);
        event_tables_reset();
        words_.assign(k.words, 0);
        record(0, route_char_type, 0);
        bytes(kRecordWords)[0] = u8(k.model_type);
        if (k.words > kRecordWords) bytes(kRecordWords)[1] = u8(k.route);
        ASSERT_EQ(event_tables_place_stage(kStageFile, words_.data(), u32(words_.size() * 4)), 1u);
        // Short type data is refused by the spawn itself; the constructor checks the rest.
        actor* a = spawn_compact_actor_at(event_stage_address);
        walk();
        // Both ways of refusing are accepted: no actor at all, or an actor that the constructor
        // ended during the walk and left without a block.
        if (a) {
            EXPECT_FALSE(a->task.alive);
            EXPECT_EQ(a->class_block, nullptr);
        }
        EXPECT_EQ(g_route_zombie_count, 0u);
        EXPECT_EQ(g_spawned_count, 0u);
    }
}

// A part list that runs off the data is dropped, but the character itself is still made.
TEST_F(RouteCharacter, ItsPartListIsTakenOnlyWhenItEndsInsideTheEventData) {
    struct Case {
        bool ended;
        bool want;
    };
    for (const Case& k : { Case{ true, true }, Case{ false, false } }) {
        task_free_all();
        task_start_tree(nullptr);
        event_tables_reset();
        // The list is the last two words of the data: 3, 4, then -1 or 5, 6.
        const u32 list = kCharacterWords;
        words_.assign(list + 2, 0);
        record(0, route_char_type, 0);
        bytes(kRecordWords)[0] = 32;
        // The third word of the type data holds the part list's event address.
        words_[kRecordWords + 2] = event_stage_address + list * 4;
        // Two 16-bit entries share a word with the first in the low half, so this word reads as 3,
        // 4.
        words_[list] = 3u | 4u << 16;
        // All ones makes both halves -1, which ends the list. With 5, 6 the data stops straight
        // after the list, so a search for the end mark has to stop at the data's edge.
        words_[list + 1] = k.ended ? 0xFFFFFFFFu : (5u | 6u << 16);
        ASSERT_EQ(event_tables_place_stage(kStageFile, words_.data(), u32(words_.size() * 4)), 1u);
        actor* a = spawn_compact_actor_at(event_stage_address);
        walk();
        ASSERT_TRUE(a->task.alive);
        EXPECT_EQ(a->model.part_list != nullptr, k.want) << k.ended;
    }
}

// Recomputes the scaling with the test's own table: spawn points times percent, divided by 100 and
// rounded down, with a floor of 1. At level 0 a spawn value of 1 gives 60 / 100 = 0 and is lifted
// to 1, while 200 gives 120.
TEST_F(RouteCharacter, CompanionsHaveAtLeastOneHitPointAtEveryLevel) {
    static const u8 percent[16] = { 60, 60, 70, 80, 90, 100, 100, 100, 105, 110, 115, 120, 125, 125, 130, 130 };
    for (s16 level = 0; level < 16; ++level) {
        g_typing_level = level;
        for (s16 spawn_hp : { s16(0), s16(1), s16(2), s16(10), s16(200) }) {
            s32 want = spawn_hp * percent[level] / 100;
            if (want < 1) want = 1;
            EXPECT_EQ(route_companion_hp(spawn_hp), want) << "level " << level << " spawn " << spawn_hp;
        }
    }
    // Game mode 3: the second selector picks the level, 0 gives one hit point.
    g_game_mode = 3;
    struct Mode3 {
        u8 selector;
        s16 spawn_hp, want;
    };
    // From 50 spawn points, selectors 1 to 4 give 60, 70, 90 and 100 percent: 30, 35, 45 and 50.
    // Selector 9 shows that a larger value also gives 100 percent, and the last case shows that
    // the floor of 1 holds in this mode too.
    for (const Mode3& m : { Mode3{ 0, 50, 1 }, Mode3{ 1, 50, 30 }, Mode3{ 2, 50, 35 }, Mode3{ 3, 50, 45 },
                            Mode3{ 4, 50, 50 }, Mode3{ 9, 50, 50 }, Mode3{ 1, 1, 1 } }) {
        g_mode3_selector_b = m.selector;
        EXPECT_EQ(route_companion_hp(m.spawn_hp), m.want) << "selector " << int(m.selector);
    }
    // SetUp doesn't reset this selector, so it is put back by hand.
    g_mode3_selector_b = 0;

    // Through the constructor: a one-hit-point companion at level 0 keeps one.
    g_game_mode = 1;
    g_typing_level = 0;
    actor* a = spawn({ .companions = 2, .companion_hp = 1 });
    for (actor* c : companions(a)) {
        EXPECT_EQ(c->hp, 1);
        EXPECT_EQ(c->hp_initial, 1);
    }
}

TEST_F(RouteCharacter, CompanionsKeepTheirSpawnHitPointsWhenModeThreeSaysSo) {
    g_game_mode = 3;
    g_mode3_selector_a = 1;
    // With the second selector at 0, scaling would leave one hit point, so finding 40 shows that
    // scaling was skipped.
    actor* a = spawn({ .companions = 1, .companion_hp = 40 });
    // The hit points are settled during the spawn, so the selector can be put back before they are
    // checked; SetUp would not do it.
    g_mode3_selector_a = 0;
    ASSERT_EQ(companions(a).size(), 1u);
    EXPECT_EQ(companions(a)[0]->hp, 40);
}

TEST_F(RouteCharacter, AShotCostsTheShooterALifeThroughInvulnerabilityAndTurnsTheScriptOnce) {
    struct Case {
        u32 hit;
        s32 shooter;
    };
    for (const Case& k : { Case{ actor_hit_player0, 0 }, Case{ actor_hit_player1, 1 } }) {
        SCOPED_TRACE(k.shooter);
        task_free_all();
        task_start_tree(nullptr);
        stage_test::g_cues.clear();
        for (s32 p = 0; p < 2; ++p) {
            g_players[p].lives = 3;
            g_players[p].prop_shots = 0;
            // Both timers run, so a life lost here shows that this hit ignores invulnerability.
            // The shooter's timer must still read 60 afterwards: the shot neither uses it up nor
            // renews it.
            g_invulnerable_timer[p] = 60;   // both just hit
        }
        actor* a = spawn({});
        route_control& c = block(a);
        c.hit_script = kHitScript;
        // Both values are set away from what the hit leaves, -1 and 0, so the checks below can
        // tell that the turn to the hit script cleared the waiting and the pending cue.
        c.wait_timer = 30;
        c.cue_delay = 9;
        a->flags |= k.hit | actor_hit_this_frame;
        walk();
        const s32 other = 1 - k.shooter;
        EXPECT_EQ(g_players[k.shooter].lives, 2);
        EXPECT_EQ(g_players[other].lives, 3);
        EXPECT_EQ(g_players[k.shooter].prop_shots, 1);
        EXPECT_EQ(g_invulnerable_timer[k.shooter], 60u) << "no frames of its own";
        EXPECT_NE(a->flags & actor_killed, 0u);
        EXPECT_EQ(a->flags & 0xEu, 0u);
        EXPECT_EQ(a->model.motion_id, kShotMotion) << "its hit script ran";
        EXPECT_EQ(c.hit_script, nullptr);
        EXPECT_EQ(c.wait_timer, -1);
        EXPECT_EQ(c.cue_delay, 0u);
        EXPECT_EQ(stage_test::g_cues, std::vector<u32>{ 0x2000000du }) << "the survivor's death cry";
        // Shot again, dead: nothing more.
        a->flags |= k.hit | actor_hit_this_frame;
        // The motion is moved off the shot-down motion first; otherwise a second run of the hit
        // script would leave no trace.
        a->model.motion_id = route_char_first_motion;
        stage_test::g_cues.clear();
        walk();
        EXPECT_EQ(g_players[k.shooter].lives, 2);
        EXPECT_EQ(g_players[k.shooter].prop_shots, 1);
        EXPECT_EQ(a->model.motion_id, route_char_first_motion) << "the hit script runs once";
        EXPECT_TRUE(stage_test::g_cues.empty());
    }
}

TEST_F(RouteCharacter, WithoutAHitScriptOrOutsideThePlayViewShotsAreDropped) {
    // Each case lacks one condition: view 2 is the play view but there is no hit script, and view
    // 1 has the script but is not the play view.
    for (u32 view : { 2u, 1u }) {
        task_free_all();
        task_start_tree(nullptr);
        g_view_kind = 2;
        actor* a = spawn({});
        block(a).hit_script = view == 1 ? kHitScript : nullptr;
        // Changed only after the spawn, so the character is constructed in the play view in both
        // cases.
        g_view_kind = view;
        a->flags |= actor_hit_player0 | actor_hit_this_frame;
        walk();
        EXPECT_EQ(g_players[0].lives, 3) << "view " << view;
        EXPECT_EQ(a->flags & (0xEu | actor_killed), 0u);
    }
}

TEST_F(RouteCharacter, KilledByACompanionItsHitScriptRunsOnceWithoutALifeLost) {
    actor* a = spawn({});
    route_control& c = block(a);
    c.hit_script = kHitScript;
    // The killed flag is set with no hit bit, so there is no shooter to charge: the two players
    // keep 3 + 3 = 6 lives.
    a->flags |= actor_killed;
    walk();
    EXPECT_EQ(a->model.motion_id, kShotMotion);
    EXPECT_EQ(c.hit_script, nullptr);
    EXPECT_EQ(g_players[0].lives + g_players[1].lives, 6);
    EXPECT_EQ(stage_test::g_cues.size(), 1u);
}

TEST_F(RouteCharacter, InModeThreeTheAnimationStandsStillUntilEventFlagF1) {
    for (u32 mode : { 3u, 1u }) {
        task_free_all();
        task_start_tree(nullptr);
        g_game_mode = mode;
        // The mode 3 case sets the flag, so it has to be cleared again before the next case.
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        actor* a = spawn({});
        block(a).loops = -1;
        const s32 before = a->model.frame_counter;
        walk();
        walk();
        // Two walks add nothing in mode 3 and two frames in mode 1. The walk after the flag is set
        // adds one in both, giving 1 and 3.
        EXPECT_EQ(a->model.frame_counter, before + (mode == 3 ? 0 : 2)) << "mode " << mode;
        g_event_flags[0xF1] = 1;
        walk();
        EXPECT_EQ(a->model.frame_counter, before + (mode == 3 ? 1 : 3)) << "mode " << mode;
    }
}

// The walk on the start frame takes 5 to 4, three more take it to 1, and the next would reach 0.
// With no companions that walk removes the character; with companions the countdown rests at 1
// until the last is dead.
TEST_F(RouteCharacter, TheEndCountdownStartsAtItsCameraFrameAndWaitsForCompanions) {
    for (s32 n : { 0, 2 }) {
        SCOPED_TRACE(n);
        task_free_all();
        task_start_tree(nullptr);
        g_route_zombie_count = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        actor* a = spawn({ .end_path = 7, .end_frame = 100, .countdown = 5, .companions = n });
        walk();
        EXPECT_EQ(block(a).end_countdown, 0) << "not before its camera frame";
        g_camera_path_id = 7;
        g_camera_path_frame = 100;
        walk();   // starts at 5 and counts the first frame
        EXPECT_EQ(block(a).end_countdown, 4);
        // The camera moves past the start frame to show that the countdown, once started, goes on
        // without a match.
        g_camera_path_frame = 101;
        for (s32 i = 0; i < 3; ++i) walk();
        ASSERT_TRUE(a->task.alive);
        walk();
        if (n == 0) {
            EXPECT_FALSE(a->task.alive) << "removed as it reaches 0";
            EXPECT_EQ(g_route_zombie_count, 0u);
            continue;
        }
        ASSERT_TRUE(a->task.alive) << "waits for its companions";
        for (s32 i = 0; i < 10; ++i) walk();
        ASSERT_TRUE(a->task.alive);
        EXPECT_EQ(block(a).end_countdown, 1);
        // Taken before the kills, because the character drops dead companions from its list and
        // the second one would otherwise have to be looked up again.
        std::vector<actor*> m = companions(a);
        m[0]->flags |= actor_killed;
        // The killer's number passes to the character as its reward_player when the companion
        // leaves the list.
        m[0]->killer = 1;
        walk();
        ASSERT_TRUE(a->task.alive);
        EXPECT_EQ(block(a).companions, 1);
        EXPECT_EQ(block(a).reward_player, 1);
        // The countdown already stands at 1, so the walk that finds the last companion dead also
        // ends the character.
        m[1]->flags |= actor_killed;
        walk();
        EXPECT_FALSE(a->task.alive);
        EXPECT_EQ(g_route_zombie_count, 0u);
    }
}

TEST_F(RouteCharacter, EveryEndGivesTheRouteCountBackOnceAndTheBlockBack) {
    enum End { countdown, off_screen, skip, teardown };
    for (End e : { countdown, off_screen, skip, teardown }) {
        SCOPED_TRACE(int(e));
        task_free_all();
        task_start_tree(nullptr);
        g_route_zombie_count = 0;
        g_spawned_count = 0;
        g_skip_prompt_used = 0;
        g_view_kind = 2;
        actor* a = spawn({ .countdown = 1 });
        ASSERT_EQ(g_route_zombie_count, 1u);
        route_control& c = block(a);
        switch (e) {
        // Sets the running countdown directly instead of moving the camera. From 2 it reaches 0 in
        // two walks, inside the three allowed below.
        case countdown: c.end_countdown = 2; break;
        case off_screen:
            c.segment_flags |= route_remove_offscreen;
            g_view_kind = 1;   // prev_view_pos at the eye: not in view
            break;
        case skip: g_skip_prompt_used = 1; break;
        case teardown: break;
        }
        // The tasks are freed without another walk, so the character doesn't end in its own
        // update. The actor must not be read after this, which is why its checks are in the other
        // branch only.
        if (e == teardown) {
            task_free_all();
            stage_reset_play_state();
        } else {
            // Stops at the walk that ends the character, so it is not walked again after its end.
            for (s32 i = 0; i < 3 && a->task.alive; ++i) walk();
            EXPECT_FALSE(a->task.alive);
            EXPECT_EQ(a->class_block, nullptr);
        }
        EXPECT_EQ(g_route_zombie_count, 0u);
        EXPECT_EQ(g_spawned_count, 1u) << "a run's total: counted once";
        EXPECT_EQ(g_zombie_control, nullptr);
    }
}

TEST_F(RouteCharacter, ACharacterThatLeftTheCountIsNotTakenOutAgain) {
    actor* a = spawn({});
    route_control& c = block(a);
    // Its segment took it out (command 44's leave bit); another character still counts.
    c.state_bits |= 0x1;
    // The 1 stands for the other character. An end that ignored the state bit would lower it to 0.
    g_route_zombie_count = 1;
    g_skip_prompt_used = 1;
    walk();
    EXPECT_FALSE(a->task.alive);
    EXPECT_EQ(g_route_zombie_count, 1u);
}

TEST_F(RouteCharacter, TwoItemsOnOneReleaseBitGoOneAFrameAndAreDrawnWhileCarried) {
    constexpr u32 release = route_captions_after_skip;   // a segment bit no wait reads
    constexpr route_item life{ 5, 4999, 0, { 0, 0, 0 }, route_item_hook::reward_life,
                               { { 0, 0, 0, 1 }, { 0, 0, 0, 1 }, { 0, 0, 0, 1 }, { 0, 0, 0, 1 }, { 0, 0, 0, 1 }, { 0, 0, 0, 1 } } };
    const s32 saved_max = g_max_lives;
    // Raised so that the two rewards, from 3 to 4 and then to 5, are not cut by the limit; the old
    // value is put back at the end.
    g_max_lives = 9;
    g_player_count = 1;
    g_active_player = 0;
    actor* a = spawn({});
    route_control& c = block(a);
    // Both entries wait for the same bit, so the bit alone can't decide which goes: the list gives
    // up its first item.
    c.item_list[0] = { &life, release };
    c.item_list[1] = { &life, release };
    c.item_count = 2;
    stage_test::g_draws.clear();
    walk();
    EXPECT_EQ(draws_of(4999).size(), 2u) << "both drawn at their bone";
    EXPECT_EQ(g_players[0].lives, 3) << "nothing released before the bit";
    c.segment_flags |= release;
    walk();
    EXPECT_EQ(g_players[0].lives, 4) << "only the first is released this frame";
    EXPECT_EQ(c.item_count, 1);
    // The release uses up the bit, so the second item stays until the bit is set again. The next
    // walk shows this: lives stay at 4 and one item is still drawn.
    EXPECT_EQ(c.segment_flags & (release | route_item_given), 0u);
    stage_test::g_draws.clear();
    walk();
    EXPECT_EQ(g_players[0].lives, 4);
    EXPECT_EQ(draws_of(4999).size(), 1u);
    c.segment_flags |= release;
    walk();
    EXPECT_EQ(g_players[0].lives, 5);
    EXPECT_EQ(c.item_count, 0);
    g_max_lives = saved_max;
}

// The cue with delay 2 sounds on the second walk. The sound list starts counting only after that:
// delay 3 puts its first sound on the fifth walk, and delay 1 puts the next on the sixth. Counting
// both together would bring the first sound on the third walk.
TEST_F(RouteCharacter, ItsCueAndSoundListPlayAfterTheirDelays) {
    static constexpr route_sound list[] = { { 0x20000011, 3 }, { 0x2000001a, 1 }, { route_sound_end, 0 } };
    actor* a = spawn({});
    route_control& c = block(a);
    c.cue = 0x2000000d;
    c.cue_delay = 2;
    c.sound_list = list;
    stage_test::g_cues.clear();
    std::vector<std::vector<u32>> heard;
    for (s32 i = 0; i < 8; ++i) {
        walk();
        // One list is kept per walk, empty ones included, so the comparison checks the frame of
        // each sound as well as the order.
        heard.push_back(stage_test::g_cues);
        stage_test::g_cues.clear();
    }
    const std::vector<std::vector<u32>> want = { {}, { 0x2000000d }, {}, {}, { 0x20000011 }, { 0x2000001a }, {}, {} };
    EXPECT_EQ(heard, want);
    EXPECT_EQ(c.sound_list, nullptr);
}

TEST_F(RouteCharacter, TheHeadTurnsWithinItsLimitsAndComesBackToRest) {
    actor* a = spawn({});
    route_control& c = block(a);
    a->parts[2].part_model = 5000;
    const bone_tree_node node{ 0, { 0, 0, 0 }, 2, 0, nullptr };
    // Calls the part hook directly, one head step a call. The hook works on the current actor and
    // bone globals, so they are set before each call.
    const auto draw_head = [&]() {
        g_current_actor = a;
        g_model_bones = a->parts;
        route_char_draw_part(&node);
    };
    // A point far to its side and above: the turn stops at the limits.
    static const f32 far_left[3] = { -1000.0f, 1000.0f, 0.0f };
    c.look_mode = 4;
    c.look_ref = far_left;
    for (s32 i = 0; i < 200; ++i) draw_head();
    // A quarter turn is 0x4000, so the yaw limit 0x3800 is 78.75 degrees. The sign is left open.
    EXPECT_EQ(std::abs(c.head_angles[1]), 0x3800) << "yaw limit";
    // The two pitch limits differ: 0x2000 is 45 degrees one way and 0x1800 is 33.75 degrees the
    // other.
    EXPECT_TRUE(c.head_angles[0] == -0x2000 || c.head_angles[0] == 0x1800) << c.head_angles[0];
    // Mode 6: back to rest, then no look at all.
    c.look_mode = 6;
    // The mode turns to 0 by itself once the head is at rest. The bound of 200 keeps a head that
    // never settles from hanging the test.
    for (s32 i = 0; i < 200 && c.look_mode != 0; ++i) draw_head();
    EXPECT_EQ(c.look_mode, 0u);
    EXPECT_EQ(c.head_angles[0], 0);
    EXPECT_EQ(c.head_angles[1], 0);
    EXPECT_EQ(c.head_angles[2], 0);
}

TEST_F(RouteCharacter, ItsHeightStepsToTheTargetAndStopsThere) {
    actor* a = spawn({});
    route_control& c = block(a);
    struct Case {
        f32 from, target, step;
        std::vector<f32> want;
    };
    // Going up, 1.9 + 0.3 would pass 2.0 and is cut to it; going down, 1.2 - 0.4 is cut to 1.0. In
    // the last case the step points away from the target, and the height goes straight to the
    // target instead of running off.
    for (const Case& k : { Case{ 1.0f, 2.0f, 0.3f, { 1.3f, 1.6f, 1.9f, 2.0f, 2.0f } },
                           Case{ 2.0f, 1.0f, -0.4f, { 1.6f, 1.2f, 1.0f, 1.0f } },
                           Case{ 1.0f, 2.0f, -0.5f, { 2.0f } } }) {
        a->height = k.from;
        c.height_target = k.target;
        c.height_step = k.step;
        for (f32 w : k.want) {
            g_current_actor = a;
            route_char_draw_hook();
            // Repeated steps of 0.3 and 0.4 are not exact in floating point, so a small difference
            // is allowed.
            EXPECT_NEAR(a->height, w, 1e-5f) << k.from << " to " << k.target;
        }
    }
}

// Flag 0x20 clears 0x410 and sets 0x8 but keeps other bits, so 0x411 becomes 0x9. Flag 0x40000000
// gives 0x100 alone, 0x40 with 0x10000000, and 0x80 with 0x20000000.
TEST_F(RouteCharacter, SpawnFlagsBecomeWordBits) {
    struct Case {
        u32 flags, word_in, word_out;
    };
    for (const Case& k : {
             Case{ 0x20, 0x410 | 0x1, 0x8 | 0x1 },
             Case{ 0x80000000u, 0, 0x4008000 },
             Case{ 0x10000000 | 0x40000000, 0, 0x40 },
             Case{ 0x20000000 | 0x40000000, 0, 0x80 },
             Case{ 0x40000000, 0, 0x100 },
         }) {
        actor a{};
        a.flags = actor_alive | k.flags;
        a.word_class = k.word_in;
        route_char_word_bits(&a);
        EXPECT_EQ(a.word_class, k.word_out) << std::hex << k.flags;
        // Only 0x20 and 0x80000000 have to be cleared from the actor's flags by the call; the
        // check says nothing about the other three.
        EXPECT_EQ(a.flags & (k.flags & (0x20 | 0x80000000u)), 0u);
    }
}

TEST_F(RouteCharacter, CarriedItBecomesAStandingCharacterInWorldPlaceWhenItsCarrierDies) {
    actor* carrier = make_actor(0, 1);
    carrier->pos[0] = 100.0f;
    carrier->angle_y = 0x4000;
    // The carrier is passed through this global and has to be set before the spawn, which also
    // constructs the character. It is cleared straight after so that a later spawn doesn't pick it
    // up.
    g_rider_carrier = actor_ref_to(carrier);
    actor* a = spawn({ .character_hp = 1 });
    g_rider_carrier = {};
    ASSERT_EQ(a->task.update, route_char_update_carried);
    a->pos[2] = -10.0f;
    walk();
    EXPECT_EQ(a->task.update, route_char_update_carried);
    EXPECT_FLOAT_EQ(a->pos[2], -10.0f) << "relative to the carrier while it lives";
    carrier->flags |= actor_killed;
    walk();
    EXPECT_EQ(a->task.update, route_char_update);
    // The carrier stands at x 100, turned a quarter. The character's offset of -10 along z
    // therefore becomes -10 along x: 100 - 10 = 90, with z back at 0.
    EXPECT_NEAR(a->pos[0], 90.0f, 1e-3f);
    EXPECT_NEAR(a->pos[2], 0.0f, 1e-3f);
    EXPECT_EQ(a->angle_y, 0x4000u);
}

TEST_F(RouteCharacter, DeathCriesAndHitKindsFollowTheTables) {
    struct Cry {
        s32 type;
        u32 set, cue;
    };
    // With set 255 the model type picks the cry; another set overrides the type. Type 32 gives
    // 0x2000000d by itself but 0x2000001a with set 0, and type 36 changes from 0x2000001a to
    // 0x20000011 with set 3.
    for (const Cry& k : { Cry{ 32, 255, 0x2000000d }, Cry{ 36, 255, 0x2000001a }, Cry{ 40, 255, 0x2000000b },
                          Cry{ 33, 255, 0x20000011 }, Cry{ 52, 255, 0x20000012 }, Cry{ 32, 0, 0x2000001a },
                          Cry{ 36, 3, 0x20000011 }, Cry{ 45, 255, 0x2000000d }, Cry{ 46, 255, 0x2000001a } })
        EXPECT_EQ(route_char_death_cue(k.type, k.set), k.cue) << k.type << " " << k.set;
    struct Kind {
        s32 type;
        s16 row;
    };
    for (const Kind& k : { Kind{ 32, 0 }, Kind{ 35, 0 }, Kind{ 50, 4 }, Kind{ 43, 1 }, Kind{ 56, 1 }, Kind{ 40, 2 },
                           Kind{ 47, 3 }, Kind{ 33, 5 }, Kind{ 52, 5 } })
        EXPECT_EQ(route_char_hit_kind(k.type), k.row) << k.type;
}

TEST_F(RouteCharacter, TheFacePlaysItsSetThenTwoTurnsIntoThreeAndTheOthersHoldTheirLast) {
    EXPECT_EQ(route_face_length(0), 21u);
    EXPECT_EQ(route_face_length(1), 38u);
    EXPECT_EQ(route_face_length(2), 34u);
    EXPECT_EQ(route_face_length(3), 13u);
    EXPECT_EQ(route_face_length(4), 20u);
    EXPECT_EQ(route_face_length(5), 56u);
    // Set 6 has no frames, which is how a character without a face set is tested at the end.
    EXPECT_EQ(route_face_length(6), 0u);

    // The head drawn through the part hook, one frame a call: model id = head + face entry.
    actor* a = spawn({});
    route_control& c = block(a);
    constexpr u32 head = 5000;
    a->parts[2].part_model = head;
    const bone_tree_node node{ 0, { 0, 0, 0 }, 2, 0, nullptr };
    const auto faces = [&](u32 frames) {
        std::vector<s32> out;
        for (u32 i = 0; i < frames; ++i) {
            stage_test::g_draws.clear();
            g_current_actor = a;
            g_model_bones = a->parts;
            route_char_draw_part(&node);
            EXPECT_EQ(stage_test::g_draws.size(), 1u);
            // Subtracting the head's model id leaves the face entry. A call that drew nothing
            // gives -1, so the list keeps one value per frame and the comparison still lines up.
            out.push_back(stage_test::g_draws.empty() ? -1 : s32(stage_test::g_draws[0].model - head));
        }
        return out;
    };
    // Set 2 for 5 frames, then set 3 for its 13 frames, then set 3's last entry for good.
    c.face_set = 2;
    c.face_frames = 5;
    c.face_frame = 0;
    const std::vector<s32> two = faces(5 + 13 + 3);
    // Set 2 is cut after its five frames (1, 1, 1, 2, 2). The next thirteen are set 3, from the
    // first 5 to the first 9, and the last three repeat the 9.
    const std::vector<s32> want = { 1, 1, 1, 2, 2, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 9 };
    EXPECT_EQ(two, want);
    // The change to set 3 is stored in the block and isn't just a choice made while drawing.
    EXPECT_EQ(c.face_set, 3);
    // Set 4 shorter than its list: it holds the list's last entry (0) once it runs out.
    c.face_set = 4;
    // Set 4 is 20 frames long but is given three here, so the entry it then holds comes from the
    // end of the list and not from the frame where it stopped.
    c.face_frames = 3;
    c.face_frame = 0;
    EXPECT_EQ(faces(5), (std::vector<s32>{ 1, 1, 1, 0, 0 }));
    // No set: the head model itself.
    c.face_set = 6;
    EXPECT_EQ(faces(2), (std::vector<s32>{ 0, 0 }));
}

TEST_F(RouteCharacter, HeadAnglesComeBackToRestAndTheMarkerSizeFollowsDepth) {
    for (s32 from : { 0, 100, -100, 0x7FFF }) {
        s32 v = from;
        // The angle has to land exactly on 0. A step that swung past it each time would use up the
        // 200 tries and fail the check.
        for (s32 i = 0; i < 200 && v != 0; ++i) v = route_angle_step(v, 0);
        EXPECT_EQ(v, 0) << from;
    }
    // The size doesn't simply follow the distance: a third of depth 30 gives half the size and not
    // a third, and depth 100 gives 2 where plain proportion would give about 3.3.
    EXPECT_FLOAT_EQ(route_char_marker_size(-30.0f), 1.0f);
    EXPECT_FLOAT_EQ(route_char_marker_size(-10.0f), 0.5f);
    EXPECT_FLOAT_EQ(route_char_marker_size(-100.0f), 2.0f);
}

} // namespace
