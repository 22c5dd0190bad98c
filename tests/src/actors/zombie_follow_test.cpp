// Followers of a route character: command lists bounded by the event data, the leader finished
// once, the leader's end seen through the checked reference, and the wait for the camera's
// path point.
#include <algorithm>
#include <cstring>
#include <vector>

#include "actor_frames.h"
#include "actor_steering.h"
#include "camera_yaw.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "hit_effects.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "prop_record.h"
#include "route_control.h"
#include "task_tree.h"
#include "thrown_object.h"
#include "word_target.h"
#include "zombie_class_fixture.h"
#include "zombie_follow.h"
#include "zombie_ground.h"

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

zombie_ground flat_ground(f32, f32, f32) { return { 0.0f, 0 }; }

struct Flipbook {
    prop_place place;
    s32 preset;
    f32 scale;
};
std::vector<Flipbook> g_flipbooks;
void record_flipbook(const prop_place& place, s32 preset, f32 scale) { g_flipbooks.push_back({ place, preset, scale }); }

u32 tasks_of(task_update_fn update, const task_header* t = nullptr) {
    if (!t) t = task_get_root();
    u32 n = t->update == update && t->alive ? 1 : 0;
    for (const task_header* c = t->first_pre; c; c = c->next) n += tasks_of(update, c);
    for (const task_header* c = t->first_child; c; c = c->next) n += tasks_of(update, c);
    return n;
}


class Followers : public Zombies {
protected:
    void SetUp() override {
        Zombies::SetUp();
        g_words.clear();
        g_zombie_list_words = fake_words;
        g_zombie_flipbook = record_flipbook;
        g_zombie_ground_probe = flat_ground;
        g_flipbooks.clear();
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        saved_slot_ = g_camera_slots[0];
        saved_index_ = g_camera_index;
    }
    void TearDown() override {
        g_zombie_list_words = saved_words_;
        g_zombie_flipbook = saved_flipbook_;
        g_zombie_ground_probe = zombie_ground_stage;
        g_camera_slots[0] = saved_slot_;
        g_camera_index = saved_index_;
        g_game_mode = 0;
        g_mode3_signal = 0;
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

    // One frame of a follower run by hand: its state, with g_current_actor set as the update sets it.
    static void run(actor* a) {
        g_current_actor = g_current_enemy = a;
        zombie_run_state(a);
    }

private:
    zombie_list_words_fn saved_words_ = g_zombie_list_words;
    zombie_flipbook_fn saved_flipbook_ = g_zombie_flipbook;
    camera_slot saved_slot_{};
    u32 saved_index_ = 0;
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

// Acting on the leader, motion 180 bursts a flipbook at frame 22, upright and turned as the
// camera itself is (not as the stage view, which faces back); motion 186 makes the rise's
// impacts (frames 21 and 27) and its two ripples (27); other motions make none.
TEST_F(Followers, ActRowsMakeTheirMotionsEffects) {
    struct Case {
        const char* name;
        s32 motion;
        u32 flipbooks, impacts, ripples;
    } const cases[] = {
        { "burst", 180, 1, 0, 0 },
        { "rise", 186, 0, 2, 2 },
        { "plain", kMotion, 0, 0, 0 },
    };
    set_camera_yaw(0x3000);
    for (const Case& c : cases) {
        g_words = { half_pair(c.motion, 0), half_pair(1, -1), 0, 0 };
        actor* leader = make_leader();
        actor* a = follower(35, 1, kList, 0xFFFFFFFFu, leader);
        a->pos[0] = 5.0f;
        a->pos[1] = 2.0f;
        const s32 saved_count = g_motion_frame_counts[c.motion];
        g_motion_frame_counts[c.motion] = 40;
        g_flipbooks.clear();
        const u32 impacts = tasks_of(impact_run), ripples = tasks_of(ripple_update);
        for (s32 f = 0; f < 39; ++f) {
            a->model.motion_frame = f;
            run(a);
            ASSERT_EQ(a->state, 35) << c.name << " frame " << f;
        }
        g_motion_frame_counts[c.motion] = saved_count;
        EXPECT_EQ(tasks_of(impact_run) - impacts, c.impacts) << c.name;
        EXPECT_EQ(tasks_of(ripple_update) - ripples, c.ripples) << c.name;
        ASSERT_EQ(g_flipbooks.size(), c.flipbooks) << c.name;
        for (const Flipbook& b : g_flipbooks) {
            EXPECT_EQ(b.place.pos[0], 5.0f);
            EXPECT_EQ(b.place.pos[1], 2.0f);
            EXPECT_EQ(b.place.pos[2], -30.0f);
            EXPECT_EQ(b.place.angle[0], 0);
            EXPECT_EQ(b.place.angle[1], 0x3000) << "the camera's own yaw";
            EXPECT_EQ(b.place.angle[2], 0);
            EXPECT_EQ(b.preset, 0);
            EXPECT_EQ(b.scale, 1.0f);
        }
    }
}

// The object a follower holds up carries a word off stage 0: a word target (owner tag, class
// 0x8000014) where the scene shows words, and a target slot in any scene; on stage 0 neither.
TEST_F(Followers, TheHeldObjectsWordByStageAndScene) {
    struct Case {
        const char* name;
        u16 stage;
        u32 scene;
        bool word, slot;
    } const cases[] = {
        { "stage 0", 0, scene_stage_play, false, false },
        { "stage play", 1, scene_stage_play, true, true },
        { "demo", 1, scene_demo_play, true, true },
        { "timeline", 1, scene_timeline, true, true },
        { "a scene without words", 1, 0, false, true },
    };
    for (const Case& c : cases) {
        g_words.assign(16, 0);
        g_words[12] = half_pair(kMotion, 0);
        g_words[13] = half_pair(1, -1);
        actor* a = follower(37, 1, kList);
        g_stage = c.stage;
        g_scene = c.scene;
        run(a);
        g_scene = 0;
        g_stage = 1;
        EXPECT_EQ(a->state, 37) << c.name << ": the object not made yet was taken for a typed word";
        EXPECT_EQ(a->step, 2) << c.name;
        const actor* o = actor_ref_get(a->held_prop);
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(o->task.owner == actor_tag_word_target, c.word) << c.name;
        EXPECT_EQ(o->task.first_child && o->task.first_child->update == target_task_run, c.word) << c.name;
        EXPECT_EQ(o->word_class, c.word ? 0x8000014u : 0u) << c.name;
        const bool slot = o->target_index >= 0 && o->target_index < s32(target_table_size) &&
                          g_target_table[o->target_index] == o;
        EXPECT_EQ(slot, c.slot) << c.name;
        if (!c.slot) EXPECT_EQ(o->target_index, -1) << c.name;
        // The object reads its throw record from the loaded event data, which holds none here:
        // it ends at its first update, and its entry goes with it (the typing reads the table
        // every frame).
        walk();
        EXPECT_EQ(actor_ref_get(a->held_prop), nullptr) << c.name;
        for (const actor* e : g_target_table) EXPECT_NE(e, o) << c.name << ": the ended object kept its entry";
    }
}

// The holder and its object meet through the list: the object reads its throw record there,
// and a release mode the holder writes at its hit frame in the frame the object is made (the
// holder runs first) is kept by the object's first update and throws it on the next.
TEST_F(Followers, TheHeldObjectReadsTheListAndKeepsAnEarlyRelease) {
    g_words.assign(16, 0);
    g_words[1] = 1;                          // held in two hands
    g_words[2] = 4;                          // thrown at a player
    g_words[9] = float_word(20.0f);          // in 20 frames
    g_words[10] = float_word(-0.05f);
    g_words[12] = half_pair(kMotion, 0);
    g_words[13] = half_pair(1, -1);
    ASSERT_EQ(event_tables_place_stage(3, g_words.data(), u32(g_words.size() * 4)), 1u);
    actor* a = follower(37, 1, kList);
    run(a);   // the object is made, held
    for (u32 part : { 5u, 8u }) {
        std::memset(a->parts[part].bone_matrix, 0, sizeof a->parts[part].bone_matrix);
        for (u32 d = 0; d < 16; d += 5) a->parts[part].bone_matrix[d] = 1.0f;
        a->parts[part].bone_matrix[12] = part == 5 ? -3.0f : 3.0f;
        a->parts[part].bone_matrix[14] = -30.0f;
    }
    auto* o = reinterpret_cast<thrown_object*>(actor_ref_get(a->held_prop));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->path_block[thrown_path_release], thrown_release_held);
    o->path_block[thrown_path_release] = a->attack_quota;   // the holder's hit frame, this frame
    walk();   // the object's first update: the record's kind and hold
    EXPECT_EQ(o->prop.head.task.update, thrown_hold_two_hands);
    EXPECT_EQ(o->prop.head.hp, thrown_kinds[0].hit_points);
    EXPECT_EQ(o->path_block[thrown_path_release], 4);
    walk();
    EXPECT_EQ(o->prop.head.task.update, thrown_flight_aimed_run);
    event_tables_reset();
}

// In game mode 3, while its signal is 1, a follower whose held row has run out idles in motion
// 300 instead of repeating the row, one loop at a time, and takes the row up again once the
// signal drops; elsewhere the signal changes nothing.
TEST_F(Followers, GameMode3sSignalHoldsTheHolderIdle) {
    struct Case {
        const char* name;
        u32 mode;
        u16 signal;
        s32 motion;
    } const cases[] = {
        { "mode 3, signal up", 3, 1, 300 },
        { "mode 3, signal down", 3, 0, kMotion },
        { "another mode", 0, 1, kMotion },
    };
    const s32 saved_count = g_motion_frame_counts[300];
    g_motion_frame_counts[300] = 10;
    for (const Case& c : cases) {
        g_words.assign(16, 0);   // list word 8 (the release) 0: the row repeats
        g_words[12] = half_pair(kMotion, 0);
        g_words[13] = half_pair(1, -1);
        actor* a = follower(37, 1, kList);
        g_game_mode = c.mode;
        g_mode3_signal = c.signal;
        run(a);   // the row starts, and its repeat ends at once (no frames)
        actor_ref_get(a->held_prop)->hp = 1;   // as the object's own constructor leaves it
        EXPECT_EQ(a->model.motion_id, c.motion) << c.name;
        EXPECT_EQ(a->state, 37) << c.name;
        if (c.motion != 300) continue;
        a->model.motion_frame = 5;
        run(a);
        EXPECT_EQ(a->model.motion_id, 300) << c.name << ": mid-loop";
        g_mode3_signal = 0;
        a->model.motion_frame = 9;
        run(a);
        EXPECT_EQ(a->model.motion_id, kMotion) << c.name << ": the row again after the loop";
    }
    g_motion_frame_counts[300] = saved_count;
}

// A hidden passenger hides its first attached bone with itself and shows it again when it
// comes out; the other bones keep their bytes.
TEST_F(Followers, APassengerHidesItsFirstBone) {
    actor* leader = make_leader();
    route_control block{};
    route_control_start(block);
    block.companion_a = 5;
    leader->class_block = &block;
    actor* a = follower(39, 1, 0, 0xFFFFFFFFu, leader);
    model_channel_entry bones[2] = { { 0, 1, nullptr }, { 0, 1, nullptr } };
    a->model.channels = bones;
    a->model.channel_count = 2;
    walk();   // hides
    EXPECT_EQ(bones[0].enabled, 0);
    EXPECT_EQ(bones[1].enabled, 1);
    walk();   // no place offered yet
    EXPECT_EQ(bones[0].enabled, 0);
    block.companion_b = 1;
    walk();   // out
    EXPECT_EQ(a->state, 5);
    EXPECT_EQ(bones[0].enabled, 1);
    EXPECT_EQ(bones[1].enabled, 1);
    a->model.channels = nullptr;
    a->model.channel_count = 0;
    leader->class_block = nullptr;
}

// The tackle: the first follower claims the leader, leaps at the point 2.5 before and 1.0 above
// the leader's head, and finishes it when it has flown past that point; it rebounds, bounces
// while it lands fast and moves on to its next state. A second follower finds the leader
// claimed, idles, and pauses once the leader is finished.
TEST_F(Followers, TheTackleClaimsLeapsAndFinishesTheLeader) {
    g_words = { 0, 0 };
    actor* leader = make_leader();
    route_control block{};
    route_control_start(block);
    leader->class_block = &block;
    // Camera space is world space; the leader's head at (0, 3, -30).
    for (u32 k = 0; k < 16; ++k) g_camera_slots[0].world[k] = k % 5 == 0 ? 1.0f : 0.0f;
    g_camera_index = 0;
    for (u32 k = 0; k < 16; ++k) leader->parts[2].bone_matrix[k] = k % 5 == 0 ? 1.0f : 0.0f;
    leader->parts[2].bone_matrix[13] = 3.0f;
    leader->parts[2].bone_matrix[14] = -30.0f;
    const f32 aim[3] = { 0.0f, 4.0f, -27.5f };
    actor* f[2] = { follower(44, 7, kList, 0xFFFFFFFFu, leader), follower(44, 7, kList, 0xFFFFFFFFu, leader) };
    for (actor* a : f) {
        a->pos[2] = -10.0f;
        a->angle_y = 0;
    }
    // The head drawn 2.0 above the feet, as the model draw would leave it.
    auto head_follows = [](actor* a) {
        for (u32 k = 0; k < 16; ++k) a->parts[2].bone_matrix[k] = k % 5 == 0 ? 1.0f : 0.0f;
        a->parts[2].bone_matrix[12] = a->pos[0];
        a->parts[2].bone_matrix[13] = a->pos[1] + 2.0f;
        a->parts[2].bone_matrix[14] = a->pos[2];
    };
    const s32 saved_count = g_motion_frame_counts[1109];
    g_motion_frame_counts[1109] = 20;
    actor* a = f[0];
    head_follows(a);
    run(a);
    EXPECT_EQ(actor_ref_get(block.companion_focus), a);
    EXPECT_EQ(a->step, 2);
    EXPECT_EQ(a->model.motion_id, 1109);
    EXPECT_TRUE(a->flags & actor_attacking);
    head_follows(f[1]);
    run(f[1]);
    EXPECT_EQ(f[1]->model.motion_id, 1112) << "the leader is claimed";
    EXPECT_EQ(f[1]->step, 0);

    // The leap starts at frame 10 of the run-up.
    for (s32 frame = 1; frame <= 10; ++frame) {
        a->model.motion_frame = frame;
        head_follows(a);
        run(a);
    }
    EXPECT_TRUE(a->flags & zombie_flag_no_ground_snap);
    EXPECT_TRUE(a->behaviour_flags & zb_scripted_move);
    EXPECT_FLOAT_EQ(a->vel[0], 0.0f);
    EXPECT_FLOAT_EQ(a->vel[1], (4.0f - 2.0f) / 30.0f + 0.6125f);
    EXPECT_FLOAT_EQ(a->vel[2], (-27.5f + 10.0f) / 30.0f);
    EXPECT_FLOAT_EQ(a->accel[1], -0.04083333f);
    u32 frames = 0;
    u32 cues_before = 0;
    bool risen = false;   // the head has been above the aim
    for (; frames < 200 && a->step < 4; ++frames) {
        if (a->step == 2) a->model.motion_frame = a->model.motion_frame < 19 ? a->model.motion_frame + 1 : 19;
        head_follows(a);
        EXPECT_FALSE(leader->flags & zombie_leader_done) << "finished before the point was passed";
        cues_before = u32(g_cues.size());
        run(a);
        EXPECT_EQ(a->angle_y, 0u) << "faces the aim straight ahead";
        for (u32 k = 0; k < 3; ++k) a->pos[k] += a->vel[k];
        EXPECT_GE(a->pos[1], 0.0f) << "below the ground";
        if (a->pos[1] + 2.0f > aim[1]) risen = true;
        if (risen) EXPECT_GE(a->pos[1] + 2.0f, aim[1] - 1e-4f) << "the head sank under the aim";
    }
    EXPECT_TRUE(risen);
    ASSERT_EQ(a->step, 4);
    EXPECT_LE(a->pos[2], aim[2]) << "has flown past the point";
    EXPECT_NEAR(a->pos[1] + 2.0f, aim[1], 1e-4f) << "sinking, the head was held at the aim's height";
    EXPECT_TRUE(leader->flags & zombie_leader_done);
    EXPECT_EQ(g_cues.size() - cues_before, 1u);
    EXPECT_EQ(g_cues.back(), 0xd16a9u);
    EXPECT_EQ(a->model.motion_id, 1110);
    EXPECT_FALSE(a->flags & zombie_flag_motion_frozen);

    // The other follower sees the leader finished: a pause, then its next state.
    head_follows(f[1]);
    run(f[1]);
    EXPECT_EQ(f[1]->state, 45);

    // The rebound: back along the yaw, up 0.5; it bounces while it lands faster than 0.4.
    g_motion_frame_counts[1109] = saved_count;
    a->model.motion_frame = 2;
    run(a);
    EXPECT_EQ(a->model.motion_id, 1107);
    a->model.motion_frame = 10;
    run(a);
    EXPECT_FLOAT_EQ(a->vel[1], 0.5f);
    EXPECT_FLOAT_EQ(a->vel[2], 0.5f);
    u32 bounces = 0;
    for (frames = 0; frames < 300 && a->state == 44; ++frames) {
        const f32 vy = a->vel[1];
        run(a);
        if (a->state != 44) break;
        if (a->vel[1] > 0.0f && vy < 0.0f) {
            ++bounces;
            EXPECT_LT(vy + a->accel[1], -0.4f);
            EXPECT_FLOAT_EQ(a->vel[1], -0.6f * (vy + a->accel[1]));
        }
        for (u32 k = 0; k < 3; ++k) a->pos[k] += a->vel[k];
    }
    EXPECT_GE(bounces, 1u);
    EXPECT_EQ(a->state, 7) << "the list's next state";
    EXPECT_EQ(a->pos[1], 0.0f);
    EXPECT_EQ(a->flags & 0x10024000u, 0u);
    EXPECT_FALSE(a->behaviour_flags & zb_scripted_move);
    EXPECT_EQ(actor_ref_get(block.companion_focus), nullptr);
    leader->class_block = nullptr;
}

// Followers turn their front (the zombie looks along its local -z) toward what they go to: the
// leader (state 34), the list's point (state 41) and the point a stand-by row turns to (38).
TEST_F(Followers, FollowersTurnTheirFrontTowardTheirTarget) {
    const f32 target[3] = { 40.0f, 0.0f, -30.0f };   // to the side of a zombie at (0, 0, -30)
    struct Case {
        const char* name;
        s8 state;
        std::vector<u32> words;
    } const cases[] = {
        { "to the leader", 34, { float_word(5.0f), half_pair(0, kMotion), half_pair(0, kMotion), half_pair(1, -1) } },
        { "to a point", 41, { float_word(target[0]), float_word(target[1]), float_word(target[2]), half_pair(kMotion, 0),
                              half_pair(kMotion, 0), half_pair(1, -1) } },
        { "standing by", 38, { float_word(target[0]), float_word(target[1]), float_word(target[2]), half_pair(kMotion, 0),
                               half_pair(100, 2) } },
    };
    for (const Case& c : cases) {
        g_words = c.words;
        actor* leader = make_leader();
        std::memcpy(leader->pos, target, sizeof leader->pos);
        actor* a = follower(c.state, 1, kList, 0xFFFFFFFFu, leader);
        a->angle_y = 0;
        for (u32 frame = 0; frame < 80; ++frame) run(a);
        ASSERT_EQ(a->state, c.state) << c.name;
        const s32 angles[3] = { s32(a->angle_x), s32(a->angle_y), s32(a->angle_z) };
        EXPECT_EQ(math_point_in_front(angles, a->pos, target), 0u) << c.name << ": its back is turned to it";
        // Straight ahead: its +z points away from the target, within the last step.
        const s32 off = actor_angle_to_point(a, target[0] - a->pos[0], target[2] - a->pos[2]);
        EXPECT_GE(off < 0 ? -off : off, 0x8000 - 416) << c.name;
    }
}

} // namespace
