// Gimmicks (object type 0x33): the explosion's 60 frames and its second cue, the carrier's
// blast, fire and riders, its reference cleared at its end, the timers, the pushable's enable
// and push, and kinds or type data that the table refuses.
#include "stage_fixture.h"

#include <cstring>
#include <vector>

#include "actor_registry.h"
#include "gimmicks.h"
#include "stage_services.h"

using namespace stage_test;

namespace {

// Runs single gimmicks from their first update to their end and checks draws, cues, flags and the
// target table on exact frames. spawn() builds an actor whose first update is gimmick_init,
// pointing at type data held by the test, and frame() then advances it. The tests move the camera
// frame and event flags by hand, since these decide when many gimmicks act. Draws and cues pile up
// over frames until cleared, so a test clears them where it needs one frame's share. The serial
// noted at spawn tells later whether the actor has ended.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class Gimmicks : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        target_slots_clear();
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_rider_carrier = {};
    }
    void TearDown() override {
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        target_slots_clear();
        g_camera_path_frame = 0;
        g_rider_carrier = {};
        Stage::TearDown();
    }
    // The size comes from the argument's own type, so an array passes its full length: four 8-byte
    // sound entries give 32. The actor keeps a pointer to the data, so the caller's variable must
    // outlive the frames it runs.
    template <typename T> actor* spawn(u16 kind, const T& data) { return spawn_raw(kind, reinterpret_cast<const u8*>(&data), sizeof data); }
    actor* spawn_raw(u16 kind, const u8* data, u32 size) {
        actor* a = make_actor(0, 0);
        a->spawn_param = kind;
        a->spawn_data = data;
        a->spawn_data_size = size;
        // Init is set as the update, so it runs inside the first frame() and not here.
        a->task.update = gimmick_init;
        return a;
    }
    // Compares the serial taken while the actor lived, so an ended actor is not mistaken for a
    // live one by its address.
    static bool alive(actor* a, u32 serial) { return task_checked(&a->task, serial) != nullptr; }
    static u32 cues_of(u32 cue) {
        u32 n = 0;
        for (u32 c : g_cues) n += c == cue;
        return n;
    }
    // Both ends of the model range count.
    static u32 drawn_between(u32 first, u32 last) {
        u32 n = 0;
        for (const draw& d : g_draws) n += d.model >= first && d.model <= last;
        return n;
    }
};

TEST_F(Gimmicks, AnExplosionShows60FramesAndItsSecondCueOnIts20thFrame) {
    for (u16 kind : { u16(gimmick_kind_explosion), u16(gimmick_kind_explosion_quiet) }) {
        // Set up and torn down per kind, so the cue counts of the first explosion do not add to
        // those of the second.
        SetUp();
        actor* a = spawn_raw(kind, nullptr, 0);
        const u32 serial = a->task.serial;
        std::vector<u32> shown;
        // Ten frames more than the 60 expected, so an explosion that ran too long would show too
        // many models.
        for (u32 f = 1; f <= 70 && alive(a, serial); ++f) {
            g_draws.clear();
            frame();
            for (const draw& d : g_draws) shown.push_back(d.model);
            if (f == 19) {
                EXPECT_EQ(cues_of(gimmick_cue_explosion_second), 0u) << kind;
            }
            if (f == 20) {
                EXPECT_EQ(cues_of(gimmick_cue_explosion_second), 1u) << kind;
            }
        }
        ASSERT_EQ(shown.size(), 60u) << kind;
        // One model a frame: 6175 to 6234 is 60 numbers.
        EXPECT_EQ(shown.front(), 6175u);
        EXPECT_EQ(shown.back(), 6234u);
        EXPECT_FALSE(alive(a, serial));
        EXPECT_EQ(cues_of(kind == gimmick_kind_explosion ? gimmick_cue_explosion : gimmick_cue_explosion_quiet), 1u);
        EXPECT_EQ(cues_of(gimmick_cue_explosion_second), 1u);
        EXPECT_EQ(g_target_table[0], nullptr) << "its word-target entry goes back";
        TearDown();
    }
}

// The end time, 1000, and end frame, 500, lie beyond what the tests reach, and flags 40 and 41
// start clear. What happens is thus down to the blast time, the riders' time of 15 and the flags a
// test sets.
gimmick_carrier_data carrier(f32 blast_time) {
    gimmick_carrier_data d{};
    d.model = 6922;
    d.mesh_id = -1;
    d.radius = 4.0f;
    d.path = 9999;   // not loaded: the body stays where it was put
    d.end_time = 1000.0f;
    d.blast_time = blast_time;
    d.riders_off_time = 15;
    d.end_frame = 500;
    d.riders_off_flag = 40;
    d.end_flag = 41;
    d.blast_pos[0] = 3.0f;
    return d;
}

TEST_F(Gimmicks, ACarrierWithBlastTimeMinus1NeverBlowsButItsRidersStillLeave) {
    const gimmick_carrier_data d = carrier(-1.0f);
    g_camera_path_frame = -1;   // the carrier's time passes -1 on its second frame
    actor* a = spawn(gimmick_kind_carrier, d);
    for (u32 f = 0; f < 300; ++f, ++g_camera_path_frame) {
        frame();
        // The camera frame is 3 here, still short of the riders' 15.
        if (f == 4) {
            EXPECT_EQ(a->flags & gimmick_riders_off, 0u);
        }
    }
    EXPECT_NE(a->flags & gimmick_riders_off, 0u);   // time 15 was reached
    EXPECT_EQ(a->flags & (u32(gimmick_blasted) | actor_burning), 0u);
    // The draws were not cleared in the loop, so this covers the whole run of 300 frames.
    EXPECT_EQ(drawn_between(gimmick_fire_first, gimmick_fire_last), 0u);
    EXPECT_EQ(actor_ref_get(g_rider_carrier), a);
}

TEST_F(Gimmicks, ABlownCarrierBurns20FramesLaterAndStopsItsFireAtItsEndReleasingItsRiders) {
    const gimmick_carrier_data d = carrier(30.0f);
    g_camera_path_frame = 20;
    actor* a = spawn(gimmick_kind_carrier, d);
    const u32 serial = a->task.serial;
    // Frames count from 1, which leaves 0 to mean not seen yet.
    u32 blast_frame = 0, fire_frame = 0;
    for (u32 f = 1; f <= 60; ++f) {
        g_draws.clear();
        frame();
        ++g_camera_path_frame;
        if (!blast_frame && (a->flags & gimmick_blasted)) blast_frame = f;
        if (!fire_frame && drawn_between(gimmick_fire_first, gimmick_fire_last)) fire_frame = f;
    }
    // Time 20 after the first frame's path step, 30 after the 11th: the blast test, which comes
    // before the path step, sees it on the 12th.
    EXPECT_EQ(blast_frame, 12u);
    // With the blast frame counted as the first, the fire shows on the 20th: frame 12 + 19 = 31.
    EXPECT_EQ(fire_frame, blast_frame + 19);
    EXPECT_EQ(cues_of(gimmick_cue_fire), 1u);
    EXPECT_EQ(cues_of(gimmick_cue_fire_stop), 0u);
    ASSERT_EQ(actor_ref_get(g_rider_carrier), a);
    // The flag ends the carrier here; its time is far below the end time of 1000.
    g_event_flags[d.end_flag] = 1;
    frame();
    EXPECT_FALSE(alive(a, serial));
    EXPECT_EQ(cues_of(gimmick_cue_fire_stop), 1u);
    // Cleared, not left to dangle: the block is freed and a rider reading it would read freed memory.
    EXPECT_EQ(g_rider_carrier.task, nullptr);
    EXPECT_EQ(actor_ref_get(g_rider_carrier), nullptr);
}

TEST_F(Gimmicks, ASoundListOfThreePlaysThreeCuesAndEndsRightAfterTheThird) {
    struct entry { s16 mode, value; u32 cue; };
    // Mode 0 waits for a count of updates, mode 1 for a camera frame, and -1 closes the list.
    const entry list[] = { { 0, 2, 0x111 }, { 1, 50, 0x222 }, { 0, 7, 0x333 }, { -1, 0, 0 } };
    g_camera_path_frame = 45;
    actor* a = spawn(gimmick_kind_sound_list, list);
    const u32 serial = a->task.serial;
    std::vector<u32> at;
    for (u32 f = 1; f <= 12 && alive(a, serial); ++f, ++g_camera_path_frame) {
        const size_t before = g_cues.size();
        frame();
        if (g_cues.size() != before) at.push_back(f);
    }
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x111, 0x222, 0x333 }));
    // Count 2 comes on frame 2. The camera is at 45 on frame 1 and so at 50 on frame 6. Count 7
    // then follows on frame 7, measured from the start and not from the cue before.
    EXPECT_EQ(at, (std::vector<u32>{ 2, 6, 7 }));   // the count runs from the first update, never reset
    EXPECT_FALSE(alive(a, serial));
}

TEST_F(Gimmicks, TimersFireOnTheirFrameAndFlagNumbersOutsideTheTableWriteNothing) {
    // The explicit pad fills the struct to 12 bytes, so no unset padding is handed over as type
    // data.
    struct timer { s16 mode, value; u32 cue; s16 flag; u16 pad; };
    const timer good = { 0, 3, 0x444, 200, 0 };
    // Flag 300 is past the table's 256 entries. Its cue still plays on frame 1, ahead of the other
    // timer's on frame 3, so a refused flag does not silence the timer.
    const timer bad = { 0, 1, 0x555, 300, 0 };
    actor* a = spawn(gimmick_kind_flag_timer, good);
    actor* b = spawn(gimmick_kind_flag_timer, bad);
    frame();
    frame();
    EXPECT_EQ(g_event_flags[200], 0);
    frame();
    EXPECT_EQ(g_event_flags[200], 1);
    EXPECT_EQ(g_cues, (std::vector<u32>{ 0x555, 0x444 }));
    for (u32 i = 0; i < 256; ++i)
        if (i != 200) {
            EXPECT_EQ(g_event_flags[i], 0) << i;
        }
    (void)a;
    (void)b;
    // A fire ends at its camera frame with the loop's stop.
    const gimmick_timer_entry fire = { 1, 33 };
    g_cues.clear();
    actor* f = spawn(gimmick_kind_fire, fire);
    const u32 serial = f->task.serial;
    g_camera_path_frame = 31;
    frame();
    frame();
    EXPECT_TRUE(alive(f, serial));
    g_camera_path_frame = 33;
    frame();
    EXPECT_FALSE(alive(f, serial));
    EXPECT_EQ(g_cues, (std::vector<u32>{ gimmick_cue_fire, gimmick_cue_fire_stop }));
}

TEST_F(Gimmicks, APushableStaysPutUntilEnabledThenTakesTheHittersFlagsAtContact) {
    gimmick_pushable_data d{};
    d.model = 77;
    d.mesh_id = -1;
    d.radius = 2.0f;
    d.enable_flag = 50;
    d.end_flag = 51;
    actor* a = spawn(gimmick_kind_pushable, d);
    a->flags |= actor_no_collision;
    actor* pusher = make_actor(0, 0);
    pusher->flags |= gimmick_pushed_strong;
    frame();
    // The contact is written by hand: who hit, how deep, and a direction along +x.
    a->hitter = actor_ref_to(pusher);
    a->hitter_depth = 10.0f;
    a->hitter_direction[0] = 1.0f;
    frame();
    EXPECT_FLOAT_EQ(a->pos[0], 0.0f) << "not enabled: the push waits";
    // The contact set before is still there and now takes effect, without being written again.
    g_event_flags[50] = 1;
    frame();
    // The strong flag on the pusher makes this step 1.8; the plain push below adds 1.0, to 2.8.
    // The contact is used up, so its reference is cleared.
    EXPECT_FLOAT_EQ(a->pos[0], 1.8f);
    EXPECT_EQ(a->hitter.task, nullptr);
    // A pusher that has ended since pushes at the plain share.
    a->hitter = actor_ref_to(pusher);
    // A changed serial makes the reference stale while the block stays readable, as if the pusher
    // had ended.
    pusher->task.serial += 1;
    frame();
    EXPECT_FLOAT_EQ(a->pos[0], 2.8f);
    const u32 serial = a->task.serial;
    g_event_flags[51] = 1;
    frame();
    EXPECT_FALSE(alive(a, serial));
}

TEST_F(Gimmicks, KindsOutsideTheTableAndShortTypeDataEndWithoutAnEntry) {
    const u8 short_data[4] = {};
    struct Case { u16 kind; u32 size; bool takes_entry; };
    // The first four kinds are outside the table. The others are known kinds whose type data, four
    // bytes, is too short.
    const Case cases[] = {
        { 0, 4, false }, { 14, 4, false }, { 98, 4, false }, { 100, 4, false },
        { gimmick_kind_carrier, 4, true }, { gimmick_kind_pushable, 4, true },
        { gimmick_kind_timed_model, 4, true }, { gimmick_kind_effect, 4, true },
    };
    for (const Case& c : cases) {
        SetUp();
        actor* a = spawn_raw(c.kind, short_data, c.size);
        const u32 serial = a->task.serial;
        frame();
        EXPECT_FALSE(alive(a, serial)) << c.kind;
        EXPECT_TRUE(g_draws.empty()) << c.kind;
        // The whole table is searched, so an entry left in a slot other than the first would be
        // found too.
        for (actor* t : g_target_table) EXPECT_EQ(t, nullptr) << c.kind;
        TearDown();
    }
}

TEST_F(Gimmicks, AStaticModelStaysAndDrawsEveryFrame) {
    const u32 model = 4321;
    actor* a = spawn(gimmick_kind_static, model);
    const u32 serial = a->task.serial;
    for (u32 i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(alive(a, serial));
    // Five draws in five frames means that the frame which runs init draws as well.
    EXPECT_EQ(draws_of(model).size(), 5u);
    EXPECT_EQ(g_target_table[a->target_index], a);
}

} // namespace
