// Followers of a route character: command lists bounded by the event data, the leader finished
// once, the leader's end seen through the checked reference, and the wait for the camera's
// path point.
#include <algorithm>
#include <cstring>
#include <vector>

#include "camera_slots.h"
#include "event_tables.h"
#include "motion_tracks.h"
#include "route_control.h"
#include "zombie_class_fixture.h"
#include "zombie_follow.h"

namespace {

using namespace zombie_class_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// The event data the lists lie in: exactly these words from event_stage_address on.
std::vector<u32> g_words;
const u32* fake_words(u32 address, u32 count) {
    if (address & 3 || address < event_stage_address) return nullptr;
    const u32 at = (address - event_stage_address) / 4;
    if (at > g_words.size() || g_words.size() - at < count) return nullptr;
    return g_words.data() + at;
}
constexpr u32 kList = event_stage_address;

u32 half_pair(s32 lo, s32 hi) { return (u32(u16(lo))) | (u32(u16(hi)) << 16); }
u32 float_word(f32 f) {
    u32 w;
    std::memcpy(&w, &f, 4);
    return w;
}

constexpr s32 kMotion = 600;   // 600..602 have no frames: every repeat ends at once

void leader_update(task_header*) {}

class Followers : public Zombies {
protected:
    void SetUp() override {
        Zombies::SetUp();
        g_words.clear();
        g_zombie_list_words = fake_words;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
    }
    void TearDown() override {
        g_zombie_list_words = saved_words_;
        Zombies::TearDown();
    }
    // A follower constructed in `state` with its lists at words 4 and 8 and path point at 12.
    actor* follower(s8 state, s8 next, u32 list, u32 path_point = 0xFFFFFFFFu, actor* leader = nullptr) {
        Data d(0, 0, state, next);
        std::memcpy(d.bytes + 4, &list, 4);
        std::memcpy(d.bytes + 8, &list, 4);
        std::memcpy(d.bytes + 12, &path_point, 4);
        actor* a = spawn(d, 0.0f, -30.0f);
        a->route = leader;
        walk();
        return a;
    }
    actor* make_leader() {
        task_header* t = task_create(leader_update, sizeof(actor));
        task_clear_work(t);
        actor* l = reinterpret_cast<actor*>(t);
        l->flags = actor_alive;
        l->pos[2] = -30.0f;
        return l;
    }

private:
    zombie_list_words_fn saved_words_ = g_zombie_list_words;
};

// Of two followers at their hit frame in the same frame, the first finishes the leader (one
// cue); the second finds it finished, and both move on to the pause before their next state.
TEST_F(Followers, TwoAtTheHitFrameFinishTheLeaderOnce) {
    g_words = { half_pair(kMotion, 0), half_pair(3, 5), 0, 0 };
    actor* leader = make_leader();
    actor* f[2] = { follower(35, 1, kList, 0xFFFFFFFFu, leader), follower(35, 1, kList, 0xFFFFFFFFu, leader) };
    for (actor* a : f) {
        a->step = 2;
        a->resume_state = 5;
        a->path_value = 3;
        a->head_pitch = kMotion;
        motion_set(a->model, kMotion);
        a->model.motion_frame = 5;
        a->model.track_flags[0] = 0;
    }
    g_motion_frame_counts[kMotion] = 40;
    g_cues.clear();
    for (actor* a : f) {
        g_current_actor = g_current_enemy = a;
        zombie_state_act(a);
    }
    g_motion_frame_counts[kMotion] = 0;
    EXPECT_TRUE(leader->flags & zombie_leader_done);
    EXPECT_EQ(std::count(g_cues.begin(), g_cues.end(), 0x1a16a9u), 1);
    for (actor* a : f) {
        EXPECT_EQ(a->state, 45);
        EXPECT_EQ(a->resume_state, 1) << "the list's next state after the pause";
    }
}

// A list whose last row runs past the loaded event data ends there as an ended list: the rows
// before it play, the cut row is never read, and the follower goes on to its next state.
TEST_F(Followers, AListRunningPastTheEventDataStopsCleanly) {
    struct Case {
        const char* name;
        s8 state;
        std::vector<u32> words;   // the whole event data; the last row is cut
        u32 rows;                 // whole rows before the cut one
    };
    const Case cases[] = {
        { "act rows", 35, { half_pair(kMotion, 0), half_pair(1, -1), half_pair(kMotion + 1, 0), half_pair(1, -1),
                            half_pair(kMotion + 2, 0) }, 2 },
        // Going to the leader: 10 bytes of head, so its rows lie across word boundaries.
        { "follow rows", 34, { float_word(50.0f), half_pair(0, kMotion), half_pair(0, kMotion + 1),
                               half_pair(0, 1), half_pair(-1, kMotion + 2) }, 1 },
    };
    for (s32 m = kMotion; m < kMotion + 3; ++m) ASSERT_EQ(motion_frame_count(m), 0) << "motion " << m << " has frames now";
    for (const Case& c : cases) {
        g_words = c.words;
        actor* leader = make_leader();
        actor* a = follower(c.state, 1, kList, 0xFFFFFFFFu, leader);
        std::vector<s32> played;
        for (u32 frame = 0; frame < 12 && (a->state == 34 || a->state == 35); ++frame) {
            g_current_actor = g_current_enemy = a;
            zombie_run_state(a);
            if (played.empty() || played.back() != a->model.motion_id) played.push_back(a->model.motion_id);
        }
        EXPECT_EQ(a->state, 1) << c.name;
        EXPECT_FALSE(ended(a)) << c.name;
        EXPECT_EQ(std::count(played.begin(), played.end(), kMotion + 2), 0) << c.name << ": the cut row played";
        EXPECT_EQ(std::count(played.begin(), played.end(), kMotion + s32(c.rows) - (c.state == 34 ? 0 : 1)), 1)
            << c.name << ": the last whole row did not play";
    }
}

// A follower keeps its leader through the checked reference: once the leader has ended and its
// block has been handed to another actor marked finished, the follower reads nothing of it.
TEST_F(Followers, ALeaderThatEndedIsNeverReadAgain) {
    g_words = { float_word(1.0f), half_pair(0, kMotion), half_pair(0, 0), 0, 0 };
    actor* leader = make_leader();
    leader->pos[2] = -200.0f;   // far: the follower walks on toward it
    actor* a = follower(34, 1, kList, 0xFFFFFFFFu, leader);
    walk();
    ASSERT_EQ(a->state, 34);
    ASSERT_EQ(zombie_leader(a), leader);
    leader->task.update = [](task_header*) { task_end_current(); };
    walk();
    task_free_ended();
    // Whatever takes the freed block now is finished and near.
    for (u32 i = 0; i < 4; ++i) {
        actor* other = make_leader();
        other->flags |= zombie_leader_done;
    }
    for (u32 i = 0; i < 3; ++i) walk();
    EXPECT_EQ(zombie_leader(a), nullptr);
    EXPECT_EQ(a->state, 34) << "a finished stranger was taken for the leader";
    EXPECT_FALSE(ended(a));
}

// While it waits for the camera's path point the follower runs its inner state, but an attack
// the inner state starts is turned back into closing in and the player is not claimed; at the
// point the inner state takes over and strikes.
TEST_F(Followers, WaitingForThePathPointKeepsTheAttackBack) {
    actor* a = follower(42, 1, 0, half_pair(3, 100));
    a->saved_state = 1;
    a->pos[2] = -24.5f;
    walk();
    a->near_slot = 0;
    a->near_rank = 0;
    for (u32 i = 0; i < 4; ++i) {
        walk();
        EXPECT_EQ(a->state, 42);
        EXPECT_NE(a->saved_state, 3);
        EXPECT_EQ(g_player_targeted[0], 0u);
    }
    EXPECT_EQ(a->saved_state, 2);
    g_camera_path_id = 3;
    g_camera_path_frame = 100;
    walk();
    EXPECT_EQ(a->state, 2);
    EXPECT_FALSE(a->flags & actor_no_focus);
    walk();
    EXPECT_EQ(a->state, 3) << "past the point the zombie may strike";
}

// The state waited in must be another state of the table: 42 itself would run itself for ever.
TEST_F(Followers, AWaitInAStateOutsideTheTableOrInItselfIsRefused) {
    for (s32 inner : { 42, -1, 54, 1000 }) {
        actor* a = follower(42, 1, 0, half_pair(3, 100));
        a->saved_state = inner;
        walk();
        EXPECT_TRUE(ended(a)) << inner;
    }
}

// Where a follower goes when its list ends: the spawn data's next state, or the approach once
// it is in that state, through the wait for the path point when one is set.
TEST_F(Followers, TheStateAfterAListByTheNextState) {
    constexpr u32 none = 0xFFFFFFFFu;
    const u32 point = half_pair(3, 100);
    struct Case {
        const char* name;
        s8 from, next;
        u32 path_point;
        f32 list_z;              // the list's point (states 40, 41), ahead of or behind the zombie at -30
        bool leader_finished;
        s16 state, step;
        u32 flags_set, flags_clear;
    } const cases[] = {
        { "to act", 35, 36, none, 0, false, 36, 1, 0, 0x2500 },
        { "in the next state", 36, 36, none, 0, false, 1, 0, 0, 0x2500 },
        { "to the approach at a path point", 36, 36, point, 0, false, 42, 0, 0x10000, 0x2500 },
        { "back to the leader", 35, 34, none, 0, false, 34, 1, 0x2500, 0 },
        { "to a finished leader", 35, 34, none, 0, true, 34, 0, 0x2500, 0 },
        { "walk near, waiting for the point", 35, 41, point, 0, false, 41, 1, 0x10000, 0x2500 },
        { "walk past a point ahead", 35, 40, none, -60.0f, false, 40, 1, 0, 0x2500 },
        { "walk past a point passed", 35, 40, none, 0.0f, false, 1, 0, 0, 0x2500 },
        { "walk past a point passed, then the path point", 35, 40, point, 0.0f, false, 42, 0, 0x10000, 0x2500 },
        { "any other state", 35, 5, none, 0, false, 5, 0, 0, 0x2500 },
    };
    for (const Case& c : cases) {
        g_words = { float_word(0.0f), float_word(0.0f), float_word(c.list_z), half_pair(kMotion, 0) };
        actor* leader = make_leader();
        if (c.leader_finished) leader->flags |= zombie_leader_done;
        actor* a = follower(c.from, c.next, kList, c.path_point, leader);
        actor_set_state(a, c.from);
        a->flags |= 0x2500;
        a->flags &= ~actor_no_focus;
        zombie_follower_next(a);
        EXPECT_EQ(a->state, c.state) << c.name;
        EXPECT_EQ(a->step, c.step) << c.name;
        EXPECT_EQ(a->flags & (c.flags_set | c.flags_clear), c.flags_set) << c.name;
        if (c.state == 42) EXPECT_EQ(a->saved_state, 1) << c.name;
        if (c.state == 36) EXPECT_EQ(a->command, kList) << c.name;
    }
}

// A leader finished by someone else moves the follower on, after a pause of 10 to 20 frames, to
// the state after its list; a pause that would resume into no state ends the zombie.
TEST_F(Followers, AFinishedLeaderPausesTheFollowerThenItsNextState) {
    g_words = { half_pair(kMotion, 0), half_pair(50, 7), 0, 0 };
    actor* leader = make_leader();
    actor* a = follower(35, 5, kList, 0xFFFFFFFFu, leader);
    g_current_actor = g_current_enemy = a;
    zombie_run_state(a);
    ASSERT_EQ(a->state, 35);
    leader->flags |= zombie_leader_done;
    zombie_run_state(a);
    EXPECT_EQ(a->state, 45);
    u32 frames = 0;
    while (a->state == 45 && frames < 40) {
        zombie_run_state(a);
        ++frames;
    }
    EXPECT_GE(frames, 10u);
    EXPECT_LE(frames, 21u);
    EXPECT_EQ(a->state, 5);
    EXPECT_EQ(a->step, 0);
    for (s32 resume : { 45, -1, 54 }) {
        actor* b = follower(45, 1, 0);
        b->resume_state = resume;
        for (u32 i = 0; i < 25 && !ended(b); ++i) walk();
        EXPECT_TRUE(ended(b)) << resume;
    }
}

// Clinging to the leader: the zombie holds the leader's place; after its loops it lets go at
// the release frame and that finishes the leader; a leader finished first lets it go at once
// with the other motion.
TEST_F(Followers, AClingingFollowerFinishesItsLeaderAfterItsLoops) {
    for (const bool finished_first : { false, true }) {
        g_words = { half_pair(2, 5) };   // two loops, release at frame 5
        actor* leader = make_leader();
        leader->pos[0] = 3.0f;
        leader->angle_y = 0x1000;
        actor* a = follower(43, 1, kList, 0xFFFFFFFFu, leader);
        g_current_actor = g_current_enemy = a;
        g_motion_frame_counts[459] = 10;
        zombie_run_state(a);
        EXPECT_EQ(a->model.motion_id, 459);
        EXPECT_FLOAT_EQ(a->pos[0], 3.0f);
        EXPECT_EQ(a->angle_y, 0x1000u);
        if (finished_first) leader->flags |= zombie_leader_done;
        for (s32 frame : { 9, 5, 9, 4 }) {
            a->model.motion_frame = frame;
            zombie_run_state(a);
            if (!finished_first) {
                EXPECT_EQ(a->step, 1) << "before the loops are done and the release frame comes";
                EXPECT_FALSE(leader->flags & zombie_leader_done);
            }
        }
        a->model.motion_frame = 5;
        zombie_run_state(a);
        g_motion_frame_counts[459] = 0;
        EXPECT_EQ(a->step, 2);
        EXPECT_EQ(a->model.motion_id, finished_first ? 465 : 463);
        EXPECT_TRUE(leader->flags & zombie_leader_done);
    }
}

// Hidden passengers wait for the leader's order: each takes one of the places it offers; order
// 49 finishes them (uncounted once, credited to the leader's player), another state brings
// them out at once in that state, and an order that is no state ends them.
TEST_F(Followers, PassengersTakeTheLeadersOrderOneEach) {
    struct Case {
        const char* name;
        s16 order, places;
        bool out;            // shown and in the ordered state
        bool finished;       // finished and counted off
        bool ended_invalid;
    } const cases[] = {
        { "no place", 5, 0, false, false, false },
        { "finish", 49, 1, false, true, false },
        { "come out walking", 5, 1, true, false, false },
        { "come out as a passenger again", 39, 1, false, false, true },
        { "come out in no state", 60, 1, false, false, true },
    };
    for (const Case& c : cases) {
        g_enemy_count = g_enemy_count_b = 0;
        actor* leader = make_leader();
        route_control block{};
        route_control_start(block);
        block.reward_player = 1;
        block.companion_a = c.order;
        block.companion_b = c.places;
        leader->class_block = &block;
        actor* a = follower(39, 1, 0, 0xFFFFFFFFu, leader);
        const u32 flags_before = a->flags;
        walk();   // hides
        EXPECT_FALSE(a->model.model_flags & model_flag_draw_bones) << c.name;
        walk();   // the order
        walk();
        EXPECT_EQ(ended(a), c.finished || c.ended_invalid) << c.name;
        EXPECT_EQ(block.companion_b, c.places > 0 && !c.ended_invalid ? c.places - 1 : c.places) << c.name;
        if (c.out) {
            EXPECT_EQ(a->state, c.order) << c.name;
            EXPECT_TRUE(a->model.model_flags & model_flag_draw_bones) << c.name;
            EXPECT_EQ(a->flags & actor_no_focus, flags_before & actor_no_focus) << c.name;
        }
        if (c.finished) EXPECT_EQ(a->killer, 1) << c.name;
        EXPECT_EQ(g_enemy_count, c.finished || c.ended_invalid ? 0u : 1u) << c.name;
        if (!c.out && !c.finished && !c.ended_invalid) EXPECT_EQ(a->state, 39) << c.name;
        leader->class_block = nullptr;
    }
}

// Going to the leader: the follower turns toward it while it is farther than the list's
// distance; arriving, it starts its rows and, when the list asks, signals the leader's route.
TEST_F(Followers, ArrivingAtTheLeaderSignalsItsRoute) {
    for (const u16 signal : { 0, 1 }) {
        // Distance 5, the signal, the walk motion, then one row.
        g_words = { float_word(5.0f), half_pair(signal, kMotion), half_pair(0, kMotion + 1), half_pair(0, 1),
                    half_pair(-1, 0) };
        actor* leader = make_leader();
        route_control block{};
        route_control_start(block);
        leader->class_block = &block;
        leader->pos[0] = 20.0f;   // off to the zombie's side
        actor* a = follower(34, 1, kList, 0xFFFFFFFFu, leader);
        g_current_actor = g_current_enemy = a;
        const u32 yaw = a->angle_y;
        zombie_run_state(a);
        zombie_run_state(a);
        EXPECT_EQ(a->state, 34);
        EXPECT_NE(a->angle_y, yaw) << "turns toward the leader";
        EXPECT_FALSE(block.segment_flags & route_wait_signal);
        a->pos[0] = 16.0f;   // within 5
        zombie_run_state(a);
        EXPECT_EQ(a->state, 35);
        EXPECT_EQ(a->step, 1);
        EXPECT_EQ((block.segment_flags & route_wait_signal) != 0, signal == 1);
        leader->class_block = nullptr;
    }
}

// A leader may end in the very frame it made its followers (its constructor gives up after
// spawning them): the followers take their reference as they are made, so the word they were
// given is never read once that frame is over.
TEST_F(Followers, ALeaderEndingAsItsFollowersAreMadeIsNeverRead) {
    g_words = { float_word(1.0f), half_pair(0, kMotion), half_pair(0, 0), 0, 0 };
    actor* leader = make_leader();
    leader->task.update = [](task_header*) { task_end_current(); };
    Data d(0, 0, 34, 1);
    const u32 list = kList;
    std::memcpy(d.bytes + 4, &list, 4);
    std::memcpy(d.bytes + 8, &list, 4);
    std::memset(d.bytes + 12, 0xFF, 4);
    actor* a = spawn(d, 0.0f, -30.0f);
    a->route = leader;
    walk();   // the leader ends, the follower is made
    task_free_ended();
    for (u32 i = 0; i < 4; ++i) {
        actor* other = make_leader();
        other->flags |= zombie_leader_done;
    }
    for (u32 i = 0; i < 3; ++i) walk();
    EXPECT_EQ(zombie_leader(a), nullptr);
    EXPECT_EQ(a->state, 34) << "a finished stranger was taken for the leader";
}

} // namespace
