// The drills' pacing objects frame by frame over a placed event file, with stand-in enemies that
// die on cue: the one-at-a-time spawner's lists, pacing by level, its loss when an enemy comes
// past it and its refusals; the wave's timing table, its loss at the path frame, and its end
// when the round is already decided.
#include "../stage/mission_fixture.h"

#include <set>

#include "camera_slots.h"
#include "drill_spawners.h"
#include "event_script.h"
#include "minigame_hub.h"
#include "spawn_actor.h"
#include "spawn_commands.h"
#include "typing_records.h"

using namespace mission_test;

namespace {

// Drives two placed event actors and the drills' timing functions, and checks them through the
// globals they write: the round outcome, event flags, typing level, wave counter and the trace
// text. The fixture builds an event file in memory, places it and spawns one actor from it; the
// tests then call frame() and read which enemies were made, and when. Enemies are told apart by
// their x alone, so the builders give the records of one placement different x values. Cases that
// share a test rebuild the whole fixture between them, because the actors work on global state.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Returns a label, not an address: the callers store it as a reference beside a zero word, and the
// record's place in the file is filled in for that word later.
Label enemy_at(EventAssembler& a, f32 x, f32 z, u32 flags = 0) {
    spawn_record r{};
    r.type = kEnemyType;
    r.flags = flags;
    r.position[0] = x;
    r.position[2] = z;
    r.hit_points = 3;
    return a.spawnRecord(r);
}

// A list of {record, model groups} pairs ended by all ones, as type 0x1a's data holds it.
void add_list(std::vector<u32>& words, std::vector<std::pair<std::size_t, Label>>& refs, const std::vector<Label>& records,
              Label groups) {
    // Each entry takes two words, both written as 0 with a reference noted at their index. The
    // index is taken before the push, so it names the word about to be added. Two records
    // therefore fill words 0 to 3 and the end mark is word 4.
    for (Label r : records) {
        refs.push_back({ words.size(), r });
        words.push_back(0);
        refs.push_back({ words.size(), groups });
        words.push_back(0);
    }
    words.push_back(spawn_list_end);
}

// The x of an enemy serves as the identity of its record, which works because the builders move
// enemies apart on x and share one z.
std::vector<f32> spawned_x() {
    std::vector<f32> xs;
    for (actor* e : live_enemies()) xs.push_back(e->pos[0]);
    return xs;
}

class DrillSpawner : public Mission {
protected:
    void SetUp() override {
        Mission::SetUp();
        g_stage = 7;
        // -1 stands for a round not yet decided. A wave ends without making enemies when it finds
        // another value here, so it must be reset before a placement.
        g_round_outcome = -1;
        g_camera_path_frame = 0;
        g_event_wait_timer = -1;
        g_drill_wave_counter = 0;
    }

    // A type 0x1a placement over n_a full enemies at x 100.. and n_b compact ones at x 200..,
    // all at z `z` (below 0: behind the spawner, which looks along +z). `cut` leaves off the
    // words from that index on (a list without its end).
    actor* place_spawner(u32 n_a, u32 n_b, f32 z = -60.0f, u32 enemy_flags = 0, std::size_t cut = 0) {
        // The data is list A, its end, list B and its end, in that order. With n_a 2 and n_b 1,
        // A's pairs are words 0 to 3 and its end word 4; B's pair is words 5 and 6 and its end
        // word 7.
        EventAssembler a;
        // One list holding nothing but its end mark serves as the model groups of all the enemies,
        // since a pair needs a second word even when there are no groups to name.
        const Label groups = a.dataWords({ spawn_list_end });
        std::vector<Label> la, lb;
        for (u32 i = 0; i < n_a; ++i) la.push_back(enemy_at(a, 100.0f + f32(i), z, enemy_flags));
        for (u32 i = 0; i < n_b; ++i) lb.push_back(enemy_at(a, 200.0f + f32(i), z, enemy_flags));
        std::vector<u32> words;
        std::vector<std::pair<std::size_t, Label>> refs;
        add_list(words, refs, la, groups);
        add_list(words, refs, lb, groups);
        if (cut) {
            words.resize(cut);
            // References to words that were cut off must go too, or they would point past the end
            // of the shortened data.
            std::erase_if(refs, [&](const auto& r) { return r.first >= cut; });
        }
        spawn_record s{};
        s.type = drill_spawner_type;
        const Label at = a.spawnRecord(s, words, refs);
        a.halt();
        place(a);
        // The record is the last thing in the file, so its type data ends where the data ends.
        return spawn_compact_actor_at(a.addressOf(at));
    }

    // The data starts with the index of the last group, then one reference a group. A group is a
    // list of full records and a list of compact ones, each with its own end mark; unlike type
    // 0x1a, its entries are single words without model groups. `end_frame` travels in the record's
    // spawn value and is the camera path frame at which the wave is judged.
    actor* place_wave(u16 end_frame, const std::vector<std::pair<std::vector<f32>, std::vector<f32>>>& groups) {
        EventAssembler a;
        std::vector<Label> group_labels;
        for (const auto& [full, compact] : groups) {
            std::vector<u32> words;
            std::vector<std::pair<std::size_t, Label>> refs;
            // The comma keeps both pushes in the loop body, and the reference comes first so that
            // it holds the index of the zero word pushed after it.
            for (f32 x : full) refs.push_back({ words.size(), enemy_at(a, x, -60.0f) }), words.push_back(0);
            words.push_back(spawn_list_end);
            for (f32 x : compact) refs.push_back({ words.size(), enemy_at(a, x, -60.0f) }), words.push_back(0);
            words.push_back(spawn_list_end);
            group_labels.push_back(a.dataWords(words, refs));
        }
        // The first word is the count less one, so a single group is written as 0. An empty
        // `groups` would wrap it to all ones.
        std::vector<u32> data{ u32(groups.size() - 1) };
        std::vector<std::pair<std::size_t, Label>> refs;
        for (Label g : group_labels) refs.push_back({ data.size(), g }), data.push_back(0);
        spawn_record s{};
        s.type = drill_wave_type;
        s.spawn_value = end_frame;
        const Label at = a.spawnRecord(s, data, refs);
        a.halt();
        place(a);
        return spawn_compact_actor_at(a.addressOf(at));
    }
};

// ---- Type 0x1a.

struct PaceCase {
    // The level goes in through g_spawn_group, and the typing level expected is three times the
    // level plus one: level 2 gives 9. Each level takes 10 frames off the pause, from 60 at level
    // 0 to 20 at level 4.
    const char* what;
    u32 n_a, n_b;
    s8 level;
    s16 typing_level;
    // The sum is the enemy's life, the level's pause and 2 more frames: at level 0, 30 + 60 + 2 =
    // 92. The pause thus counts from the enemy's end, not from its spawn.
    s32 gap;          // frames from one spawn to the next with enemies that live 30 frames
};
const PaceCase kPaceCases[] = {
    { "level 0: 60 frames between enemies, typing level 3", 3, 0, 0, 3, 30 + 60 + 2 },
    { "level 4: 20 frames, typing level 15", 3, 0, 4, 15, 30 + 20 + 2 },
    { "a level past the table reads as 4", 2, 0, 9, 15, 30 + 20 + 2 },
    { "an empty list A uses list B", 0, 3, 2, 9, 30 + 40 + 2 },
    { "both lists", 2, 3, 1, 6, 30 + 50 + 2 },
};

TEST_F(DrillSpawner, BringsEveryEnemyOnceAtItsLevelsPaceThenRaisesFlag2) {
    for (const PaceCase& c : kPaceCases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each case tears down first and sets up
        // again. The last SetUp is then paired with the framework's own TearDown.
        TearDown();
        SetUp();
        g_spawn_group = c.level;
        g_enemy_lifetime = 30;
        std::set<f32> xs;
        ASSERT_NE(place_spawner(c.n_a, c.n_b), nullptr);
        std::vector<f32> first;
        // The limit only stops a spawner that fails to finish: the longest case, five enemies 82
        // frames apart, needs well under 1000 frames.
        for (u32 f = 0; f < 1000 && !g_event_flags[2]; ++f) {
            frame();
            for (f32 x : spawned_x()) xs.insert(x);
            // Keeps the field as it was when an enemy was first seen on it. The size check below
            // then proves that a single enemy came, and its x tells which list it was from.
            if (first.empty()) first = spawned_x();
        }
        EXPECT_EQ(g_typing_level, c.typing_level);
        ASSERT_EQ(g_enemies.made_frames.size(), c.n_a + c.n_b);
        EXPECT_EQ(xs.size(), c.n_a + c.n_b) << "each record once";
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0] < 200.0f, c.n_a > 0) << "the first comes from list A when it has one";
        for (std::size_t k = 1; k < g_enemies.made_frames.size(); ++k)
            EXPECT_EQ(s32(g_enemies.made_frames[k] - g_enemies.made_frames[k - 1]), c.gap) << k;
        EXPECT_EQ(g_event_flags[2], 1) << "raised once the last is down";
        // The flag goes up while the task may still be there; one more frame is allowed for it to
        // end. The outcome stays at -1, as finishing the lists does not decide the round.
        frame();
        EXPECT_EQ(tasks_with(drill_spawner_step), 0u);
        EXPECT_EQ(g_round_outcome, -1);
    }
}

TEST_F(DrillSpawner, ListBComesInWhenAIsNearlySpentButNeverThreeInARowWhileAIsLeft) {
    // Two A entries and three B: A first; then B (three B left against one A, no draw); then
    // a draw between them, but a third B in a row while A is left never comes.
    for (u32 seed : { 1u, 2u, 3u, 4u, 5u, 6u }) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        // Several seeds are tried because the third pick is drawn at random; the checks below must
        // hold whichever way the draw falls.
        wqRandomize(seed);
        g_spawn_group = 4;
        g_enemy_lifetime = 5;
        ASSERT_NE(place_spawner(2, 3), nullptr);
        std::vector<f32> order;
        for (u32 f = 0; f < 500 && !g_event_flags[2]; ++f) {
            frame();
            // An enemy stays for several frames, so its x is added only when it differs from the
            // last one. That is enough because no two records share an x and one enemy is out at a
            // time.
            for (f32 x : spawned_x())
                if (order.empty() || order.back() != x) order.push_back(x);
        }
        ASSERT_EQ(order.size(), 5u);
        EXPECT_LT(order[0], 200.0f);
        EXPECT_GE(order[1], 200.0f);
        // After A and B, one A and two B are left. If the draw gives A, the second A is third and
        // the rest are B; if it gives B, two B have come in a row and the fourth must be A.
        // Exactly one of the two is true.
        const bool a_third = order[2] < 200.0f, a_fourth = order[3] < 200.0f;
        EXPECT_TRUE(a_third != a_fourth) << "the second A comes third or fourth";
    }
}

TEST_F(DrillSpawner, AnEnemyThatComesPastTheSpawnerLosesTheDrill) {
    struct past_case {
        const char* what;
        u32 flags;
        u32 frames_to_loss;   // from the spawn
    };
    const past_case cases[] = {
        { "in front at once", 0, 2 },
        { "flag 0x10000: first cleared in front, the loss a frame later", 0x10000, 3 },
    };
    for (const past_case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        g_spawn_group = 0;
        // z 60 puts the enemies in front of the spawner, which stands at z 0 and looks along +z,
        // so they count as past it from the start.
        ASSERT_NE(place_spawner(2, 0, 60.0f, c.flags), nullptr);
        u32 spawn_frame = 0;
        for (u32 f = 0; f < 20 && g_round_outcome == -1; ++f) {
            frame();
            // Both frame numbers are read after frame() returns, so their difference is the count
            // of whole frames from the spawn to the loss.
            if (!spawn_frame && !g_enemies.made_frames.empty()) spawn_frame = g_frame;
        }
        EXPECT_EQ(g_round_outcome, 1);
        EXPECT_EQ(g_frame - spawn_frame, c.frames_to_loss);
        // The enemy is still alive after the loss, and its flag 0x10000 is clear in both cases:
        // never set in the first, taken off by the spawner in the second.
        ASSERT_EQ(live_enemies().size(), 1u);
        EXPECT_EQ(live_enemies()[0]->flags & 0x10000, 0u);
        frame();
        EXPECT_EQ(tasks_with(drill_spawner_step), 0u) << "ends after the loss";
        EXPECT_EQ(g_enemies.made_frames.size(), 1u) << "and brings no one else";
    }
}

TEST_F(DrillSpawner, ListsWithoutAnEndOrWithNothingEndTheSpawner) {
    struct bad_case {
        const char* what;
        u32 n_a, n_b;
        std::size_t cut;
        const char* traced;
    };
    // A cut of 7 with two A and one B drops only B's end mark, word 7. A cut of 3 with two A
    // leaves the second record's word without the groups word that should follow it.
    const bad_case cases[] = {
        { "both lists empty", 0, 0, 0, "both lists are empty" },
        { "list B without its end", 2, 1, 7, "have no end" },
        { "list A cut inside a pair", 2, 0, 3, "have no end" },
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The actor itself is still made; the refusal comes when it runs, seen as a traced
        // message, no enemies and the task gone.
        ASSERT_NE(place_spawner(c.n_a, c.n_b, -60.0f, 0, c.cut), nullptr);
        for (u32 f = 0; f < 5; ++f) frame();
        EXPECT_EQ(g_enemies.made_frames.size(), 0u);
        EXPECT_EQ(tasks_with(drill_spawner_step), 0u);
        EXPECT_NE(g_trace.find(c.traced), std::string::npos) << g_trace;
    }
}

// ---- Type 0x1b.

TEST(DrillWaveTiming, ShortensAsTheWavesGoOnWithLongerEighthWaves) {
    struct timing_case {
        s32 wave, group, time, word_index;
    };
    // The cycle is the wave number modulo 8: wave 15 is cycle 7 and wave 26 is cycle 2. Wave 15 in
    // group 1 gives 180 + 60 = 240, while wave 23, also cycle 7, gets no addition in group 0.
    // Waves 47 and 48 lie on either side of the step to word index 300.
    const timing_case cases[] = {
        { 0, 0, 240, 50 },   { 3, 1, 240, 50 },   { 2, 0, 300, 50 },    // cycle 2: +60 for any group
        { 4, 0, 260, 100 },  { 4, 1, 200, 100 },                        // cycle 4: group 0 only
        { 6, 1, 260, 100 },  { 7, 0, 200, 100 },  { 15, 1, 240, 100 },  // cycles 6, 7: group 1 only
        { 10, 0, 240, 100 },                                            // the tenth wave: 180 + 60
        { 23, 0, 160, 100 }, { 26, 0, 180, 200 }, { 42, 0, 160, 200 },  // +40 below 36, +20 below 48
        { 47, 0, 140, 200 }, { 48, 0, 120, 300 }, { 50, 0, 130, 300 },  // +10 from 48
    };
    for (const timing_case& c : cases) {
        const drill_wave_timing t = drill_wave_timing_of(c.wave, c.group);
        EXPECT_EQ(t.time, c.time) << c.wave << "," << c.group;
        EXPECT_EQ(t.word_index, c.word_index) << c.wave;
    }
}

TEST_F(DrillSpawner, AWaveLosesWhenEnemiesAreLeftAtItsPathFrame) {
    struct wave_case {
        const char* what;
        s32 lifetime;      // 0: the enemies live on
        s32 outcome;
    };
    const wave_case cases[] = { { "enemies left", 0, 1 }, { "field clear", 10, -1 } };
    for (const wave_case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        g_enemy_lifetime = c.lifetime;
        // Wave 10 is cycle 2, which lengthens the time for any group: 180 + 60 = 240, the value
        // expected below.
        g_drill_wave_counter = 10;
        ASSERT_NE(place_wave(100, { { { 1.0f, 2.0f }, { 3.0f } } }), nullptr);
        // Set above the wave's 240 so that the first frame has to bring it down.
        g_event_wait_timer = 500;
        frame();
        EXPECT_EQ(g_drill_wave_time, 240);
        EXPECT_EQ(g_event_wait_timer, 240) << "the script's wait is held at the wave's time";
        EXPECT_EQ(g_enemies.made_frames.size(), 3u) << "full and compact records of the group";
        const std::vector<f32> xs = spawned_x();
        EXPECT_EQ(std::set<f32>(xs.begin(), xs.end()), (std::set<f32>{ 1.0f, 2.0f, 3.0f })) << "positions only swapped";
        // Twenty frames outlast the 10-frame life of the second case, so its field is empty by
        // then. The wave still runs in both cases, as it waits for the path frame and not for the
        // enemies.
        for (u32 f = 0; f < 20; ++f) frame();
        EXPECT_EQ(tasks_with(drill_wave_step), 1u);
        g_camera_path_frame = 100;
        frame();
        EXPECT_EQ(g_round_outcome, c.outcome);
        EXPECT_EQ(g_drill_wave_counter, 11);
        EXPECT_EQ(tasks_with(drill_wave_step), 0u);
    }
}

TEST_F(DrillSpawner, AWaveMakesNothingOnceTheRoundIsDecidedOrItsDataIsShort) {
    // Set before the wave's first frame, which must then end it with no enemies made.
    g_round_outcome = 2;
    ASSERT_NE(place_wave(100, { { { 1.0f }, {} } }), nullptr);
    frame();
    EXPECT_EQ(g_enemies.made_frames.size(), 0u);
    EXPECT_EQ(tasks_with(drill_wave_step), 0u);

    // A group count past the groups that follow.
    TearDown();
    SetUp();
    EventAssembler a;
    spawn_record s{};
    s.type = drill_wave_type;
    // The 5 announces six groups, but only one word follows it. The step must notice this before
    // it reads group references past the data.
    const Label at = a.spawnRecord(s, { 5, 0 });
    a.halt();
    place(a);
    ASSERT_NE(spawn_compact_actor_at(a.addressOf(at)), nullptr);
    frame();
    EXPECT_EQ(tasks_with(drill_wave_step), 0u);
    EXPECT_NE(g_trace.find("drill wave"), std::string::npos);
}

TEST(DrillAttackInterval, FollowsTheActivePlayersDefeats) {
    // The pairs 32 and 33, and 220 and 221, sit on both sides of a band's edge: 60 drops to 55 at
    // the first, 40 to 30 at the second.
    const std::pair<u16, s32> cases[] = { { 0, 60 }, { 32, 60 }, { 33, 55 }, { 65, 50 }, { 128, 45 }, { 220, 40 }, { 221, 30 } };
    // Player 1 is made active so that a function reading player 0's count regardless would fail.
    g_active_player = 1;
    for (const auto& [defeats, frames] : cases) {
        g_players[1].prop_shots = defeats;
        EXPECT_EQ(minigame_attack_interval(), frames) << defeats;
    }
    // This test has no fixture to reset the globals, so it puts them back itself for the tests
    // that follow.
    g_players[1].prop_shots = 0;
    g_active_player = 0;
}

} // namespace
