// Special enemy A's life: what the constructor makes of its type data, the ways it ends (its
// class block given back once, the counts left once), the words it takes, the phases, its
// aggression and the arena fence.
#include <cmath>

#include "enemy_a_fixture.h"
#include "hud_picture_text.h"
#include "stage_progress.h"
#include "type_data_size.h"
#include "word_source.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

using namespace enemy_a_fixture;
using stage_test::g_cues;

// The registration happens as this global is initialised, before the tests start, because
// GoogleTest sets an environment up once for the whole run. GoogleTest owns and deletes the
// object, and the pointer only gives the call a place at namespace scope.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Set on the actor when a hit starts a reaction. A hit that finds it already set takes its hit
// points but starts no second reaction.
constexpr u32 kReactionFlags = 0x40000000;

// Marks a finished word of each player as the typing layer does.
void mark_words(actor* a, bool player0, bool player1) {
    // 0x8 says that a word was finished this frame, 0x2 and 0x4 by which player, so both players
    // together give 0xE. enemy_a_take_hits clears all three again.
    a->flags |= 0x8 | (player0 ? 0x2u : 0u) | (player1 ? 0x4u : 0u);
}

using EnemyALife = EnemyA;

// Values that differ from field to field are put in before the spawn, so that each expected value
// can be traced to its source: level 9 to the aggression, initial state 3 to cur_state, and the
// two players' lives to their own entries of lives_seen.
TEST_F(EnemyALife, ConstructorSetsTheClassUpFromItsTypeData) {
    g_typing_level = 9;
    g_players[1].lives = 2;
    actor* a = spawn(300, 3);
    ASSERT_FALSE(ended(a));
    const enemy_a_block& b = block(a);
    EXPECT_EQ(a->task.update, enemy_a_update);
    EXPECT_EQ(a->model.model_type, kKind);
    EXPECT_EQ(a->model.motion_id, 35);
    EXPECT_EQ(b.marks_index, 11);
    EXPECT_EQ(a->model.rotation_order, 1);
    EXPECT_EQ(a->model.draw_bone, nullptr) << "the class draws its own parts";
    EXPECT_NE(a->flags & 0x8000, 0u);
    EXPECT_EQ(a->radius, 30.0f);
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_enemy_count_b, 1u);
    EXPECT_EQ(b.cur_state, 3);
    EXPECT_EQ(b.view_height, 6.0f);
    EXPECT_EQ(b.mode, 1u);
    EXPECT_EQ(b.arena_axis[2], -1.0f);
    // The type data holds corners as x, z pairs and the block holds them as x, y, z. Pair 2 is
    // (-50, -300), so it becomes (-50, 0, -300).
    EXPECT_EQ(b.corner[2][0], -50.0f);
    EXPECT_EQ(b.corner[2][1], 0.0f);
    EXPECT_EQ(b.corner[2][2], -300.0f);
    EXPECT_EQ(b.pulse_model, 770);
    EXPECT_EQ(b.pulse_high, 804);
    EXPECT_EQ(b.pulse_speed, 1.0f);
    EXPECT_EQ(b.shutter_model, 805);
    EXPECT_EQ(b.shutter_open, 844);
    EXPECT_EQ(b.shutter_speed, 1.0f);
    EXPECT_EQ(b.aggression, 9);
    EXPECT_EQ(b.lives_seen[0], 3);
    EXPECT_EQ(b.lives_seen[1], 2);
    EXPECT_EQ(g_word_index, 700) << "stage 2 takes the words of value 700";
}

TEST_F(EnemyALife, StageOneChoosesItsWordsAndMarksTheBossReached) {
    // The stage has to be set before the spawn, because the constructor picks the word list while
    // it runs: 650 here, against 700 in stage 2.
    g_stage = 1;
    g_area = 35;
    spawn();
    EXPECT_EQ(g_word_index, 650);
}

// The actor is put together by hand here, since the fixture's spawn passes a pointer to real type
// data and could not make the case without any.
TEST_F(EnemyALife, DamagedTypeDataEndsTheActorUncounted) {
    struct Case {
        u8 initial_state;
        u32 size;
        bool no_data;
        const char* what;
    };
    // Each row breaks one thing only. The row without data still states the full size, so the null
    // pointer alone has to be what ends the actor.
    const Case cases[] = {
        { 5, enemy_a_type_data, false, "initial state past 4" },
        { 255, enemy_a_type_data, false, "initial state 255" },
        { 0, enemy_a_type_data - 1, false, "51 bytes of type data" },
        { 0, enemy_a_type_data, true, "no type data" },
    };
    for (const Case& c : cases) {
        data_ = type_data(c.initial_state);
        actor* a = reinterpret_cast<actor*>(task_create(enemy_a_init, sizeof(actor)));
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->spawn_data = c.no_data ? nullptr : reinterpret_cast<const u8*>(&data_);
        a->spawn_data_size = c.size;
        // One walk runs enemy_a_init, which is still the task's update. A constructor that
        // succeeds replaces it with enemy_a_update, so finding enemy_a_init there afterwards shows
        // that it gave up before that point.
        task_run_tree(task_get_root());
        EXPECT_TRUE(ended(a)) << c.what;
        EXPECT_EQ(a->class_block, nullptr) << c.what;
        EXPECT_EQ(a->task.update, enemy_a_init) << c.what;
    }
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
}

TEST_F(EnemyALife, SpawnAsksForTheWholeTypeData) {
    const enemy_a_type_record r = type_data();
    EXPECT_EQ(type_data_size(enemy_a_object_type, reinterpret_cast<const u8*>(&r), sizeof r), enemy_a_type_data);
}

// The frees that give back the memory holding one address.
struct FreeWatch {
    // The hook is a plain function with no context argument, so what it watches and what it counts
    // have to be static. The test sets both again for each case.
    static inline const void* watched = nullptr;
    static inline u32 frees = 0;
    static int hook(void* address, u32 size, u32) {
        const auto* begin = static_cast<const u8*>(address);
        // The test is for a range, not for an equal address: a free of 64 bytes at 1000 counts for
        // a watched address from 1000 to 1063. This also catches a block that lies inside a larger
        // piece of memory. With nothing watched, no free counts.
        if (watched && begin <= watched && static_cast<const u8*>(watched) < begin + size) ++frees;
        return 1;
    }
};

// Every way out gives the class block back exactly once and leaves each enemy count exactly
// once, whether or not the killing word already left one.
TEST_F(EnemyALife, EveryEndFreesTheBlockOnceAndLeavesTheCountsOnce) {
    struct Case {
        const char* what;
        bool killed_first;
        bool bad_state;
    };
    const Case cases[] = {
        { "camera path moment", false, false },
        { "camera path moment after the killing word", true, false },
        { "state outside the table", false, true },
    };
    for (const Case& c : cases) {
        // Starting from 5 makes either mistake visible: the spawn raises the counts to 6, a
        // forgotten decrement leaves 6 and a doubled one gives 4.
        g_enemy_count = g_enemy_count_b = 5;   // other enemies on stage
        // 30 hit points are exactly what one word takes, so the single hit below kills.
        actor* a = spawn(30);
        ASSERT_EQ(g_enemy_count, 6u);
        if (c.killed_first) {
            current(a);
            // The killing word lowers g_enemy_count_b at once, while the actor lives on. The end
            // that follows must then leave that count alone, or it would drop to 4.
            enemy_a_apply_hit(a, 0, 1);
            EXPECT_EQ(g_enemy_count_b, 5u) << c.what;
        }
        a->target_index = 3;
        g_target_table[3] = a;
        // Defeat state 20 is the highest state these tests expect, and 21 lies outside the table.
        // The update has to end the actor instead of looking up a routine for it.
        if (c.bad_state) block(a).cur_state = 21;
        g_camera_path_id = 7;
        // The type data names path 7, frame 500 as the moment the enemy ends. Frame 0 keeps that
        // moment away in the bad-state case, so only the state can cause the end there.
        g_camera_path_frame = c.bad_state ? 0 : 500;
        // The address is taken before the frame, because afterwards neither the actor nor its
        // block may be read.
        FreeWatch::watched = a->class_block;
        FreeWatch::frees = 0;
        // The hook is in place for this one frame only, so that frees made by spawning do not
        // count, and the earlier hook goes back because the setting is global.
        const MemoryFreeHook previous = wqSetFreeHook(FreeWatch::hook);
        frame();
        wqSetFreeHook(previous);
        EXPECT_EQ(FreeWatch::frees, 1u) << c.what;
        EXPECT_EQ(tasks_with(enemy_a_update), 0u) << c.what;
        EXPECT_EQ(g_target_table[3], nullptr) << c.what;
        EXPECT_EQ(g_enemy_count, 5u) << c.what;
        EXPECT_EQ(g_enemy_count_b, 5u) << c.what;
        // The block is gone, so a pointer left here would dangle for the next routine that uses
        // it.
        EXPECT_EQ(g_enemy_a_block, nullptr) << c.what;
    }
}

// The update writes its own pointer back into an empty entry, leaves an occupied one as it is, and
// skips the table when the index does not fit. The index has to be checked first, as even looking
// at the entry would read outside the array.
TEST_F(EnemyALife, UpdateRestoresItsTargetEntryOnlyWhenItIsEmpty) {
    actor* a = spawn();
    actor* other = make_actor(0, 1);
    a->target_index = 4;
    g_target_table[4] = nullptr;
    frame();
    EXPECT_EQ(g_target_table[4], a);
    g_target_table[4] = other;
    frame();
    EXPECT_EQ(g_target_table[4], other) << "another actor's entry is never taken over";
    a->target_index = 16;
    frame();   // an index past the table is left alone
    EXPECT_FALSE(ended(a));
}

TEST_F(EnemyALife, KillingWordEmptiesTheGaugePaysBothPlayersAndStopsTheFrame) {
    struct Case {
        s16 hp;
        bool both;
    };
    // Hit points may end below zero: 12 - 30 gives -18 and 1 - 30 gives -29. With 30 and both
    // words the result is 0, not -30, because the second word is dropped once the first has
    // killed.
    const Case cases[] = { { 30, false }, { 30, true }, { 12, true }, { 1, false } };
    for (const Case& c : cases) {
        // Scores add up in g_players, so they are cleared for each case. Both players then end on
        // 550, even where only player 0 finished a word.
        std::memset(g_players, 0, sizeof g_players);
        g_enemy_count_b = 0;
        actor* a = spawn(300);
        a->hp = c.hp;
        current(a);
        g_boss_gauge = 0.5f;
        mark_words(a, true, c.both);
        enemy_a_take_hits(a);
        EXPECT_EQ(a->hp, s16(c.hp - 30)) << "only the killing word counts";
        EXPECT_EQ(g_boss_gauge, 0.0f);
        EXPECT_EQ(g_players[0].score, 550u);
        EXPECT_EQ(g_players[1].score, 550u);
        EXPECT_NE(a->flags & 0x4000000, 0u);
        EXPECT_NE(a->flags & 0x100, 0u) << "no later word counts";
        EXPECT_EQ(a->flags & 0xE, 0u);
        // The marks are set again as if new words had arrived. Flag 0x100, left by the killing
        // word, is what makes this second call take nothing.
        mark_words(a, true, true);
        enemy_a_take_hits(a);
        EXPECT_EQ(a->hp, s16(c.hp - 30)) << "nor in the frames after";
    }
}

TEST_F(EnemyALife, FirstWordReachingAThresholdStopsTheOthers) {
    struct Case {
        u8 phase;
        s16 hp;
        s16 hp_after;
        bool inactive;
    };
    // A word takes 30, and reaching the threshold exactly is enough. In phase 0 the limit is 135
    // of 300: 165 - 30 = 135 stops the second word, while 200 goes through 170 to 140 and takes
    // both. In phase 6 the limit is about 33.3, so 63 - 30 = 33 is under it.
    const Case cases[] = {
        { 0, 200, 140, false },   // 170 and 140 stay above 45 % of 300
        { 0, 165, 135, true },    // 135 is 45 %: the second word is dropped
        { 3, 180, 150, true },    // 50 %
        { 6, 63, 33, true },      // 11.1 %
    };
    for (const Case& c : cases) {
        actor* a = spawn(300);
        a->hp = c.hp;
        block(a).phase = c.phase;
        current(a);
        mark_words(a, true, true);
        enemy_a_take_hits(a);
        EXPECT_EQ(a->hp, c.hp_after) << s32(c.phase) << " " << c.hp;
        EXPECT_EQ((a->flags & 0x100) != 0, c.inactive) << s32(c.phase) << " " << c.hp;
        // A threshold sets 0x100 just as a kill does, but 0x4000000 belongs to the kill and must
        // stay clear while hit points remain.
        EXPECT_EQ(a->flags & 0x4000000, 0u);
    }
}

TEST_F(EnemyALife, BothPlayersDrawTheirOrderOnceOneDoesNot) {
    struct Case {
        bool p0, p1;
        u32 draws;
    };
    const Case cases[] = { { true, true, 1 }, { true, false, 0 }, { false, true, 0 }, { false, false, 0 } };
    for (const Case& c : cases) {
        actor* a = spawn(900);
        current(a);
        wqRandomize(77);
        s32 expected = 0;
        // This finds the number that should come next after enemy_a_take_hits. With one draw
        // expected inside it the loop runs twice and keeps the second number of the sequence; with
        // none it keeps the first. The same seed is then set again, so an extra or missing draw
        // shows up as a different number below.
        for (u32 i = 0; i <= c.draws; ++i) expected = wqRand(0, 0x7fff);
        wqRandomize(77);
        a->flags |= 0x8 | (c.p0 ? 0x2u : 0u) | (c.p1 ? 0x4u : 0u);
        enemy_a_take_hits(a);
        EXPECT_EQ(wqRand(0, 0x7fff), expected) << c.p0 << c.p1;
        EXPECT_EQ(a->hp, s16(900 - 30 * (s32(c.p0) + s32(c.p1)))) << c.p0 << c.p1;
    }
}

TEST_F(EnemyALife, NoStartingHitPointsShowAnEmptyGauge) {
    // With hp_initial at 0 the gauge cannot be hp divided by hp_initial, and must read 0 although
    // 70 hit points are left. Once hp_initial is 200, the next hit leaves 40 and the gauge shows
    // 40 / 200 = 0.2.
    actor* a = spawn(0);
    a->hp = 100;
    current(a);
    g_boss_gauge = 1.0f;
    enemy_a_apply_hit(a, 0, 1);
    EXPECT_EQ(a->hp, 70);
    EXPECT_EQ(g_boss_gauge, 0.0f);
    a->hp_initial = 200;
    enemy_a_apply_hit(a, 0, 1);
    EXPECT_FLOAT_EQ(g_boss_gauge, 0.2f);
}

TEST_F(EnemyALife, HitStartsTheFlinchOrInTheAirTheKnockDown) {
    struct Case {
        u8 state;
        f32 height;
        u32 flags;
        u8 reaction;   // 0: none
    };
    // Height decides between states 16 and 17: in state 9 it takes more than 5 units, so 5.5
    // knocks down and 4.0 only flinches, while in state 12 a height of 0.5 is enough. The last two
    // rows carry a flag that holds the reaction back.
    const Case cases[] = {
        { 5, 0.0f, 0, 16 },
        { 9, 5.5f, 0, 17 },     // above the ground by more than 5
        { 9, 4.0f, 0, 16 },
        { 12, 0.5f, 0, 17 },    // in states 12 and 14 anything above the ground
        { 14, 0.0f, 0, 16 },
        { 5, 0.0f, kReactionFlags, 0 },
        { 8, 0.0f, 0x2000, 0 },
    };
    for (const Case& c : cases) {
        actor* a = spawn(900);
        enemy_a_block& b = block(a);
        current(a);
        b.cur_state = c.state;
        b.cur_step = 3;
        // 2.0 is a marker. The flinch puts the view height back to the constructor's 6.0 and the
        // knock-down leaves it alone, so the two can be told apart below.
        b.view_height = 2.0f;
        a->pos[1] = c.height;
        // 0x4000 is set beforehand so that its removal by the reaction can be seen.
        a->flags |= c.flags | 0x4000;
        g_cues.clear();
        enemy_a_apply_hit(a, 1, 1);
        const char* what = "state and height";
        if (c.reaction == 0) {
            EXPECT_EQ(b.cur_state, c.state) << what << s32(c.state);
            // The hit is still heard when no reaction starts; only the second cue, which belongs
            // to the reaction, is absent. Comparing whole lists also checks the order and that
            // nothing else was played.
            EXPECT_EQ(g_cues, std::vector<u32>{ 0x316a9 });
            continue;
        }
        EXPECT_EQ(b.cur_state, c.reaction) << what << s32(c.state) << " " << c.height;
        EXPECT_EQ(b.cur_step, 0);
        EXPECT_EQ(b.saved_state, c.state);
        EXPECT_EQ(b.saved_step, 3);
        EXPECT_EQ(a->flags & (kReactionFlags | 0x4000), kReactionFlags);
        EXPECT_EQ(b.view_height, c.reaction == 16 ? 6.0f : 2.0f);
        EXPECT_EQ(g_cues, (std::vector<u32>{ 0x316a9, 0x1117a9 }));
    }
}

TEST_F(EnemyALife, PhaseChangesOnlyInStalkReturnAndRoar) {
    struct Case {
        u8 phase, state;
        u8 state_after, phase_after;
        u32 counter;      // 9 untouched
        u32 fence_off;
        s32 words;        // g_word_index after, -1 unchanged
    };
    // Phases 0, 3, 5, 6 and 8 move on when the state is 5, 6 or 7. Phase 0 goes to state 10, the
    // others to the return, state 6. In the fight tests a return with counter 1 walks on to the
    // back edge, and the fence, which holds the enemy 10 units short of that edge, is off for it.
    const Case cases[] = {
        { 0, 5, 10, 1, 9, 0, 400 },
        { 3, 6, 6, 4, 1, 1, 400 },
        { 5, 7, 6, 6, 1, 1, -1 },
        { 6, 5, 6, 7, 1, 1, -1 },
        { 8, 5, 6, 9, 0, 0, 500 },
        { 0, 8, 8, 0, 9, 0, -1 },    // striking: it waits until it is back in 5, 6 or 7
        { 3, 16, 16, 3, 9, 0, -1 },
        { 1, 5, 5, 1, 9, 0, -1 },
        { 4, 5, 5, 4, 9, 0, -1 },
    };
    for (const Case& c : cases) {
        actor* a = spawn(300);
        enemy_a_block& b = block(a);
        current(a);
        a->hp = 30;   // below every threshold
        a->word_class = 0x4040044;
        b.phase = c.phase;
        b.cur_state = c.state;
        b.cur_step = 2;
        // 9, like the -1 in g_word_index below, is a value the phase check does not write in these
        // cases, so an untouched field can be told from one that was set.
        b.counter = 9;
        b.mode = 0;
        g_word_index = -1;
        enemy_a_phase_check(a);
        // Both have to be compared: phase 3 in state 6 stays in state 6 and only its phase
        // changes. Its step must still go back to 0, so that the return starts from its beginning.
        const bool changed = c.state_after != c.state || c.phase_after != c.phase;
        EXPECT_EQ(b.cur_state, c.state_after) << s32(c.phase) << "/" << s32(c.state);
        EXPECT_EQ(b.phase, c.phase_after) << s32(c.phase) << "/" << s32(c.state);
        EXPECT_EQ(b.cur_step, changed ? 0 : 2);
        EXPECT_EQ(b.counter, c.counter) << s32(c.phase);
        EXPECT_EQ(b.mode & 1, c.fence_off) << s32(c.phase);
        EXPECT_EQ(g_word_index, c.words) << s32(c.phase);
        EXPECT_EQ(a->word_class & 0x40, c.phase == 6 && changed ? 0u : 0x40u) << s32(c.phase);
    }
    actor* a = spawn(300);
    a->hp = 150;   // above 45 %
    // State 5 allows a phase change, so only the hit points can prevent it here: 150 is above the
    // limit of 135.
    block(a).cur_state = 5;
    enemy_a_phase_check(a);
    EXPECT_EQ(block(a).cur_state, 5);
}

TEST_F(EnemyALife, HitPointsOutEndTheEncounterInItsDefeatInEveryPhase) {
    // The index is the phase. The defeat changes at phases 3 and 8, giving one ending for 0 to 2,
    // one for 3 to 7 and one for 8 and 9.
    const s32 expected[10] = { 18, 18, 18, 19, 19, 19, 19, 19, 20, 20 };
    for (s32 phase = 0; phase < 10; ++phase) EXPECT_EQ(enemy_a_defeat_state(phase), expected[phase]) << phase;
}

TEST_F(EnemyALife, AggressionFollowsWordsAndLostLives) {
    struct Case {
        s16 players;
        s32 active;
        u8 state;
        s8 start;
        s8 pending;
        s16 lives0, lives1;   // after; both start at 3
        s8 after;
    };
    // Words raise the aggression by one a frame however many there were, so 2 pending take 7 to 8.
    // A loss counts once for each player, not once for each life: in state 11 player 1 falls from
    // 3 to 1 and the result is 7 - 2 = 5.
    const Case cases[] = {
        { 1, 0, 5, 7, 2, 3, 3, 8 },     // a frame with words: one up
        { 1, 0, 5, 7, 0, 3, 3, 7 },
        { 1, 0, 5, 7, 1, 2, 3, 4 },     // a life lost cancels the words of the frame
        { 1, 1, 5, 7, 0, 2, 3, 7 },     // only the acting player is looked at
        { 1, 1, 5, 7, 0, 3, 2, 4 },
        { 2, 2, 5, 7, 0, 2, 2, 1 },     // both lose: 3 each
        { 2, 2, 10, 7, 0, 2, 2, 3 },    // 2 each in the title and the withdrawal
        { 2, 2, 11, 7, 0, 3, 1, 5 },
        { 2, 2, 5, 2, 0, 2, 3, 0 },     // never below 0
        { 1, 0, 5, 15, 3, 3, 3, 15 },   // nor above 15
    };
    for (const Case& c : cases) {
        actor* a = spawn();
        enemy_a_block& b = block(a);
        current(a);
        g_player_count = c.players;
        g_active_player = c.active;
        b.cur_state = c.state;
        b.aggression = c.start;
        b.hits_pending = c.pending;
        // The lives change only after the spawn, because the constructor copies them into
        // lives_seen and the loss is the difference from that copy.
        g_players[0].lives = c.lives0;
        g_players[1].lives = c.lives1;
        enemy_a_adjust_level();
        EXPECT_EQ(b.aggression, c.after) << c.players << " " << c.active << " " << s32(c.state) << " " << c.lives0 << c.lives1;
        EXPECT_EQ(b.hits_pending, 0);
        // A second call with the same lives must change nothing: the first one stored them in
        // lives_seen and cleared the pending words.
        enemy_a_adjust_level();
        EXPECT_EQ(b.aggression, c.after) << "the lives were seen";
        // Without this the next spawn would copy the lowered lives, and its case would no longer
        // start from 3.
        g_players[0].lives = g_players[1].lives = 3;
    }
    // However many words land in one frame, their count stops at its top and still raises it.
    actor* a = spawn(30000);
    enemy_a_block& b = block(a);
    current(a);
    g_player_count = 1;
    g_active_player = 0;
    b.cur_state = 5;
    b.aggression = 7;
    // Three more words would make 129, which does not fit a signed byte and would wrap to a
    // negative count, as if no word had landed. The count stays at 127 and the aggression goes up
    // by one, as for a single word.
    b.hits_pending = 126;
    for (u32 i = 0; i < 3; ++i) enemy_a_apply_hit(a, 0, 1);
    EXPECT_EQ(b.hits_pending, 127);
    enemy_a_adjust_level();
    EXPECT_EQ(b.aggression, 8);
}

// For an edge with direction (dx, dz) the inner side is along (dz, -dx). The slanted edge (30,
// -40) has length 50 and so the normal (-0.8, -0.6); a point on it moved by 5 goes from (15, -20)
// to (11, -23). The edge counts as an endless line, and a point outside is moved by its distance
// plus r: -7 becomes 5. The result is 1 when nothing had to move.
TEST_F(EnemyALife, FenceKeepsAPointRUnitsInsideAnEdge) {
    struct Case {
        f32 a[2], b[2];   // x, z
        f32 p[2];
        f32 r;
        s32 unchanged;
        f32 after[2];
    };
    // The edge from (0, -100) to (0, 0) has its inner side at positive x.
    const Case cases[] = {
        { { 0, -100 }, { 0, 0 }, { 20, -50 }, 5, 1, { 20, -50 } },     // far enough inside
        { { 0, -100 }, { 0, 0 }, { 5, -50 }, 5, 1, { 5, -50 } },       // exactly r inside
        { { 0, -100 }, { 0, 0 }, { 2, -50 }, 5, 0, { 5, -50 } },       // too close
        { { 0, -100 }, { 0, 0 }, { -7, -50 }, 5, 0, { 5, -50 } },      // outside
        { { 0, -100 }, { 0, 0 }, { 0, -50 }, 10, 0, { 10, -50 } },     // on the edge
        { { 0, -100 }, { 0, 0 }, { 0, 30 }, 10, 0, { 10, 30 } },       // on the line past its end
        { { 0, 0 }, { 100, 0 }, { 50, 0 }, 10, 0, { 50, -10 } },       // an edge along x
        { { 0, 0 }, { 30, -40 }, { 15, -20 }, 5, 0, { 11, -23 } },     // a slanted edge: 5 along its normal
        { { 0, -100 }, { 0, 0 }, { 0, -50 }, 0, 1, { 0, -50 } },
    };
    for (const Case& c : cases) {
        const f32 a[3] = { c.a[0], 0, c.a[1] };
        const f32 b[3] = { c.b[0], 0, c.b[1] };
        // The height of 7 takes no part in the calculation and must come back unchanged.
        f32 p[3] = { c.p[0], 7, c.p[1] };
        EXPECT_EQ(enemy_a_keep_inside_edge(a, b, p, c.r), c.unchanged) << c.p[0] << "," << c.p[1];
        EXPECT_NEAR(p[0], c.after[0], 1e-4f) << c.p[0] << "," << c.p[1];
        EXPECT_NEAR(p[2], c.after[1], 1e-4f) << c.p[0] << "," << c.p[1];
        EXPECT_EQ(p[1], 7.0f);
    }
}

// Two equal corners give an edge of length 0, which has no normal, and dividing by that length
// would put NaN into the position. The edge is ignored instead, even for a point lying on the
// corner itself.
TEST_F(EnemyALife, FenceWithTwoCornersInOnePlaceLeavesThePoint) {
    const f32 corner[3] = { 10, 0, -20 };
    const f32 points[][3] = { { 10, 0, -20 }, { 12, 0, -25 }, { -300, 0, 400 } };
    for (const auto& start : points) {
        f32 p[3] = { start[0], start[1], start[2] };
        EXPECT_EQ(enemy_a_keep_inside_edge(corner, corner, p, 10.0f), 1);
        EXPECT_EQ(p[0], start[0]);
        EXPECT_EQ(p[2], start[2]);
    }
}

TEST_F(EnemyALife, UpdateFencesTheEnemyIntoItsArena) {
    actor* a = spawn();
    // The constructor test finds mode at 1, which means the fence is off, so it has to be cleared
    // first.
    block(a).mode = 0;
    a->pos[0] = -80.0f;    // outside the left edge (x -50)
    a->pos[2] = -320.0f;   // and behind the back edge (z -300)
    frame();
    // The margins differ by edge: 5 units from the left one, -50 + 5 = -45, and 10 from the back
    // one, -300 + 10 = -290. Both corrections happen in the same frame.
    EXPECT_NEAR(a->pos[0], -45.0f, 1e-3f);
    EXPECT_NEAR(a->pos[2], -290.0f, 1e-3f);
    block(a).mode = 1;
    a->pos[0] = -80.0f;
    frame();
    EXPECT_EQ(a->pos[0], -80.0f) << "mode bit 0 turns the fence off";
}

} // namespace
