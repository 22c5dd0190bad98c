// The zombies' leap machinery: arc lengths, the stepped and the velocity arcs, the fitting of
// a leap record to the arc, the three-phase run and the knock-back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "actor_record.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "task_tree.h"
#include "zombie_leap.h"
#include "src/task_heap_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);
// Taken from the code under test, so the expected speeds below follow the constant if it changes.
constexpr f32 g = zombie_leap_gravity;

// Most leap routines take no actor and work on g_current_actor, so the fixture points it at its
// own actor. The pointer is cleared afterwards because a_ dies with the fixture, and the global
// record table is wiped so that no record reaches the next test.
class ZombieLeap : public ::testing::Test {
protected:
    void SetUp() override {
        matrix_init_stack(32);
        // Outside the record table, so the actor uses its own leap record. The 0 left by actor{}
        // would be a table entry.
        a_.target_index = -1;
        g_current_actor = &a_;
    }
    void TearDown() override {
        g_current_actor = nullptr;
        std::memset(g_zombie_leap_records, 0, sizeof g_zombie_leap_records);
    }
    actor a_{};
};

// The length is horizontal distance over speed, but at least m frames: 15 at the calm speed and 10
// at the enraged one. Enraged over 20 units gives 20 / 3, under 7 frames, and is raised to 10.
// Either finished bit brings back the calm speed, so 60 units take 30 frames again.
TEST_F(ZombieLeap, ArcLengthByDistanceAndTemper) {
    struct Case { u32 behaviour, flags; f32 distance, rise; s32 frames; };
    static const Case cases[] = {
        { 0, 0, 60, 0, 30 },                     // 2.0 units a frame
        { 0x2000000, 0, 60, 0, 20 },             // enraged: 3.0 units a frame
        { 0, 0, 0, 40, 15 },                     // straight up or down: m frames whatever the height
        { 0x2000000, 0, 0, -25, 10 },
        { 0x2000000, 0, 20, 0, 10 },             // never shorter than m
        { 0, 0, 29.9f, 0, 15 },
        { 0x2000000, 0x4000000, 60, 0, 30 },     // finished: the slow leap
        { 0x2000000, 0x40000000, 60, 0, 30 },
    };
    for (const Case& c : cases) {
        a_.behaviour_flags = c.behaviour, a_.flags = c.flags;
        // A leftover value, to show that the setup starts the frame counter over.
        a_.timer = 7;
        // The offsets 0.6 and 0.8 form a right triangle with the distance as its long side: for 60
        // they are 36 and 48. The row's distance is thus the horizontal one, whatever the rise.
        zombie_leap_setup(1, 2, 3, 1 + c.distance * 0.6f, 2 + c.rise, 3 - c.distance * 0.8f);
        EXPECT_EQ(a_.timer2, c.frames) << c.distance << " " << std::hex << c.behaviour << " " << c.flags;
        EXPECT_EQ(a_.timer, 0);
        EXPECT_FLOAT_EQ(a_.leap_end[1], 2 + c.rise);
    }
}

// The stepped setup stores the length in frames and returns the number of steps, T / k. The rise
// of 5 does not count: 10.5 units at k = 4 give n = 42 from the horizontal distance alone, so T is
// 40 and there are 10 steps.
TEST_F(ZombieLeap, SteppedAndGivenLengthsAreAtLeastOneFrame) {
    const f32 start[3] = { 0, 0, 0 };
    struct Case { f32 distance; s32 k; s32 frames, steps; };
    static const Case cases[] = {
        { 10.5f, 4, 40, 10 },   // n = 42, T = 42 - 42 mod 4
        { 10.5f, 1, 10, 10 },
        { 0.2f, 4, 1, 0 },      // n = 0: no zero-length arc
        { 3.0f, 0, 3, 3 },      // a step of 0 counts as 1
    };
    for (const Case& c : cases) {
        const f32 end[3] = { c.distance, 5, 0 };
        EXPECT_EQ(zombie_leap_setup_stepped(start, end, c.k), c.steps) << c.distance << "/" << c.k;
        EXPECT_EQ(a_.timer2, c.frames) << c.distance << "/" << c.k;
    }
    const f32 end[3] = { 0, 0, 0 };
    // Neither a zero nor a negative length is kept: both become one frame.
    for (s32 frames : { 0, -5 }) {
        zombie_leap_setup_frames(start, end, frames);
        EXPECT_EQ(a_.timer2, 1) << frames;
        EXPECT_EQ(zombie_leap_step(1), 1u);   // a zero-length arc steps without dividing by 0
        EXPECT_FALSE(std::isnan(a_.pos[1]));
    }
}

// Start and end lie 50 units apart on the ground and 6 in height. The step routine returns nonzero
// while the arc runs, so the loop body sees each point from t = 0 to t = 25, and after the loop
// the actor still stands on the end point.
TEST_F(ZombieLeap, SteppedArcRunsFromStartToEndOverTheTop) {
    const f32 start[3] = { 0, 10, 0 }, end[3] = { 30, 4, -40 };
    zombie_leap_setup_frames(start, end, 25);
    std::vector<f32> ys;
    u32 running = 0;
    while (zombie_leap_step(1)) {
        ys.push_back(a_.pos[1]);
        // Ends the test if the arc never reports its end.
        ASSERT_LT(++running, 100u);
    }
    EXPECT_EQ(running, 26u);   // t = 0 .. T
    EXPECT_FLOAT_EQ(ys.front(), 10.0f);
    EXPECT_NEAR(a_.pos[0], 30.0f, 1e-4f);
    EXPECT_NEAR(a_.pos[1], 4.0f, 1e-4f);
    EXPECT_NEAR(a_.pos[2], -40.0f, 1e-4f);
    f32 top = ys.front();
    for (f32 y : ys) top = std::max(top, y);
    EXPECT_GT(top, 10.0f) << "the arc rises before it falls";
    // A step of two frames over an odd length lands on the end point, not below it.
    zombie_leap_setup_frames(start, end, 25);
    // Counting by twos from 0 reaches 24 and then 26, so 25 itself is never hit and the last step
    // has to be held to the arc's length.
    while (zombie_leap_step(2)) {}
    EXPECT_NEAR(a_.pos[1], 4.0f, 1e-4f);
    EXPECT_NEAR(a_.pos[0], 30.0f, 1e-4f);
}

TEST_F(ZombieLeap, VelocityArcRunsTFramesThenLeavesTheVelocity) {
    const f32 start[3] = { 0, 0, 0 }, end[3] = { 20, 6, -10 };
    zombie_leap_setup_frames(start, end, 20);
    std::vector<f32> vy;
    while (zombie_leap_velocity()) {
        // The horizontal speed is the offset divided by the 20 frames: 20 / 20 = 1 and -10 / 20 =
        // -0.5, the same in every frame.
        EXPECT_FLOAT_EQ(a_.vel[0], 1.0f);
        EXPECT_FLOAT_EQ(a_.vel[2], -0.5f);
        vy.push_back(a_.vel[1]);
        ASSERT_LT(vy.size(), 100u);
    }
    ASSERT_EQ(vy.size(), 20u);
    // The launch speed is (T * T * g + 2 * rise) / (2 * T), here with T = 20 and a rise of 6. One
    // g is already off in the first frame, because gravity is applied before the velocity is
    // handed over.
    EXPECT_FLOAT_EQ(vy[0], (400 * g + 12) / 40 - g);
    for (size_t i = 1; i < vy.size(); ++i) EXPECT_NEAR(vy[i - 1] - vy[i], g, 1e-6f);
    const f32 last = a_.vel[1];
    // The call after the last frame only reports the end. The velocity stays as it was, so the
    // actor keeps moving at its final speed until something else stops it.
    EXPECT_EQ(zombie_leap_velocity(), 0u);
    EXPECT_EQ(a_.vel[1], last);
}

TEST_F(ZombieLeap, GravityAlongTheChosenAxis) {
    const f32 start[3] = { 0, 0, 0 }, end[3] = { 10, 10, 10 };
    // Per axis: the component that loses (or gains) g each frame and its direction.
    struct Case { s32 axis; int component; f32 change; };
    static const Case cases[] = { { 0, 1, -g }, { 1, 1, g }, { 2, 0, g }, { 3, 0, -g }, { 4, 2, g }, { 5, 2, -g } };
    for (const Case& c : cases) {
        zombie_leap_setup_frames(start, end, 10);
        ASSERT_EQ(zombie_leap_velocity_axis(c.axis), 1u);
        // Comparing two calls in a row takes the launch speed out of the check, leaving the change
        // of one frame. The two other components stay at 10 / 10 = 1.
        const f32 first[3] = { a_.vel[0], a_.vel[1], a_.vel[2] };
        ASSERT_EQ(zombie_leap_velocity_axis(c.axis), 1u);
        for (int i = 0; i < 3; ++i) {
            if (i == c.component) EXPECT_NEAR(a_.vel[i] - first[i], c.change, 1e-6f) << c.axis;
            else EXPECT_FLOAT_EQ(a_.vel[i], 1.0f) << c.axis << " component " << i;
        }
    }
    // Axes outside 0 to 5 are refused: the call returns 0 and the velocity keeps the 7 written
    // before it.
    for (s32 axis : { -1, 6, 1000 }) {
        a_.vel[0] = a_.vel[1] = a_.vel[2] = 7;
        EXPECT_EQ(zombie_leap_velocity_axis(axis), 0u);
        EXPECT_EQ(a_.vel[1], 7.0f);
    }
}

// The fitting rules, written as the loops they describe: the routines must give the same.
void fit_by_rounds(s32* w, s32 T) {
    // d is what the arc has left over once the stretch from w[5] to w[7] is played. A positive d
    // widens the blends, a negative one shortens the stretch, and 0 leaves the record alone.
    const s32 d = w[5] - w[7] + T;
    if (d > 0) {
        while (w[10] + w[6] < d) ++w[6], ++w[10];
        // Both blends grow together, so they can overshoot an odd d by one, and w[6] gives it
        // back. With T = 30, w[5] = 0, w[7] = 7 and no blends, d is 23: the loop stops at 12 and
        // 12, and w[6] ends at 11. Blends that were too long from the start lose only this one
        // frame.
        if (d < w[10] + w[6]) --w[6];
        w[6] = std::min(w[6], 127), w[10] = std::min(w[10], 127);
    } else if (d < 0) {
        w[6] = w[10] = 1;
        while (T < w[10] - w[5] + w[6] + w[7] || w[7] - w[5] > 1) ++w[5], --w[7];
        // The ends move in by one each, so the stretch shrinks by two and can close or cross. From
        // 0 and 49 with T = 1 they end at 25 and 24, and this step back makes both 24. An even
        // stretch that closes at 0 is opened to 1.
        if (w[7] - w[5] < 1) --w[5];
    }
}
void fit_alt_by_rules(s32* w, s32 T) {
    // Here the blends already in the record count against the arc too. h is half the difference,
    // rounded down, and is shared between two words in either branch.
    const s32 d = w[5] - w[10] - w[7] - w[6] + T, h = std::abs(d) / 2;
    if (d > 0) {
        w[6] += h, w[10] += h;
        // What the new blends still leave uncovered goes to w[6]. With T = 34, w[7] = 7 and the
        // rest 0, d is 27: both blends become 13 and the odd frame makes w[6] 14.
        const s32 r = d - w[10] - w[6];
        if (r > 0) w[6] += r;
    } else {
        // The starts of the later stretches move forward, but never past their ends in w[7] and
        // w[11]. This branch also takes d = 0, where h is 0 and only those limits can change a
        // word.
        w[5] = std::min(w[5] + h, w[7]);
        w[9] = std::min(w[9] + h, w[11]);
        const s32 r = std::abs(d) - w[9] - w[5];
        if (r > 0) w[5] = std::min(w[5] + r, w[7]);
    }
}

TEST_F(ZombieLeap, RecordsFitTheArcAsTheRulesSay) {
    u32 checked = 0;
    for (s32 T = 1; T <= 60; T += 3)
        for (s32 w5 = 0; w5 <= 12; w5 += 3)
            for (s32 w7 = 0; w7 <= 50; w7 += 7)
                for (s32 blend = 0; blend <= 130; blend += 65) {
                    // The blends take 0, 65 and 130, the last one above the limit of 127, so the
                    // clamp is reached as well. Some rows have w[5] beyond w[7], a stretch that is
                    // reversed from the start.
                    const s32 base[12] = { 1042, 0, 5, 10, 1043, w5, blend, w7, 1044, 3, blend / 2, 40 };
                    s32 expected[12], expected_alt[12];
                    std::memcpy(expected, base, sizeof base);
                    std::memcpy(expected_alt, base, sizeof base);
                    fit_by_rounds(expected, T);
                    fit_alt_by_rules(expected_alt, T);
                    a_.timer2 = T;
                    std::memcpy(zombie_leap_record_of(&a_), base, sizeof base);
                    zombie_leap_fit_frames(&a_);
                    // All twelve words are compared, so a fit that touched a word outside its
                    // rules would fail too.
                    ASSERT_EQ(std::memcmp(zombie_leap_record_of(&a_), expected, sizeof expected), 0)
                        << "T " << T << " w5 " << w5 << " w7 " << w7 << " blend " << blend;
                    std::memcpy(zombie_leap_record_of(&a_), base, sizeof base);
                    zombie_leap_fit_frames_alt(&a_);
                    ASSERT_EQ(std::memcmp(zombie_leap_record_of(&a_), expected_alt, sizeof expected_alt), 0)
                        << "alt: T " << T << " w5 " << w5 << " w7 " << w7 << " blend " << blend;
                    ++checked;
                }
    EXPECT_GT(checked, 0u);
    // Damaged words far apart: the fit ends at once and nothing wraps.
    const s32 wide[12] = { 0, 0, 0, 0, 0, -2000000000, 0, 2000000000, 0, 0, 0, 0 };
    std::memcpy(zombie_leap_record_of(&a_), wide, sizeof wide);
    a_.timer2 = 30;
    zombie_leap_fit_frames(&a_);
    const s32* w = zombie_leap_record_of(&a_);
    // The two words start 4000000000 apart, more than 32 bits with a sign can hold, hence the
    // 64-bit subtraction.
    EXPECT_LE(w[7] - s64(w[5]), 1);
    EXPECT_GE(w[7] - s64(w[5]), 0);
}

TEST_F(ZombieLeap, RecordSlotByTargetEntryOrTheActorsOwn) {
    actor other{};
    a_.target_index = 3, other.target_index = 5;
    EXPECT_EQ(zombie_leap_record_of(&a_), g_zombie_leap_records[3].w);
    EXPECT_EQ(zombie_leap_record_of(&other), g_zombie_leap_records[5].w);
    // The table has 16 entries, so 16 is the first index past it. Such an index falls back to the
    // record inside the actor, as -1 does.
    for (s32 index : { -1, 16, 200 }) {
        other.target_index = index;
        EXPECT_EQ(zombie_leap_record_of(&other), other.leap_record) << index;
    }
    zombie_leap_record record{ { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } };
    // The setter takes no actor: it writes to the record of the current one, which is a_ with
    // entry 3, and not to that of other.
    zombie_leap_record_set(record.w);
    EXPECT_EQ(g_zombie_leap_records[3].w[11], 12);
}

// A leap run frame by frame, its motions' frames moved on by hand as the model would.
class LeapRun : public ZombieLeap {
protected:
    void SetUp() override {
        ZombieLeap::SetUp();
        // The three test motions get 60 frames each, longer than any frame word in the records
        // below. The real lengths are kept, because the table is global and other tests read it.
        for (s32 id : { 900, 901, 902 }) saved_[id - 900] = g_motion_frame_counts[id], g_motion_frame_counts[id] = 60;
        // impacts() counts every task under the root's first list, so tasks left from earlier
        // would be taken for leap effects.
        task_free_all();
    }
    void TearDown() override {
        task_free_all();
        for (s32 id : { 900, 901, 902 }) g_motion_frame_counts[id] = saved_[id - 900];
        ZombieLeap::TearDown();
    }
    // The leap-end effect is the only task a leap makes.
    u32 impacts() const {
        u32 n = 0;
        for (const task_header* t = task_get_root()->first_pre; t; t = t->next) ++n;
        return n;
    }
    struct Frame { s32 phase; s32 motion; u32 running; };
    // Starts the leap and records the state after each call, including the last one, which returns
    // 0. The motion frame moves on only while the leap runs, so it ends on the frame at which the
    // leap stopped. The limit keeps a leap that never ends from hanging the test.
    std::vector<Frame> run(const zombie_leap_record& record, const f32 end[3], u32 limit = 200) {
        zombie_leap_begin(&a_, end, record.w, 1);
        std::vector<Frame> frames;
        for (u32 f = 0; f < limit; ++f) {
            const u32 running = zombie_leap_run(&a_, 1);
            frames.push_back({ a_.leap_phase, a_.model.motion_id, running });
            if (!running) break;
            ++a_.model.motion_frame;
        }
        return frames;
    }
    s16 saved_[3] = {};
};

TEST_F(LeapRun, PhasesPlayTheirMotionsAlongTheArc) {
    const f32 end[3] = { 0, 0, -20 };   // 20 units: T = 20 frames
    const zombie_leap_record record{ { 900, 0, 5, 6, 901, 0, 5, 20, 902, 0, 5, 12 } };
    const std::vector<Frame> frames = run(record, end);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(a_.timer2, 20);
    EXPECT_EQ(frames.front().motion, 900);
    EXPECT_EQ(frames.front().phase, 1);
    size_t b = 0, c = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Index 0 doubles as not found yet, which works because the first frame has already been
        // checked to play motion 900.
        if (!b && frames[i].motion == 901) b = i;
        if (!c && frames[i].motion == 902) c = i;
    }
    // Index 6 is the seventh call: the motion frame has been moved on six times by then and has
    // reached word 3 of the record.
    EXPECT_EQ(b, 6u) << "phase B starts at phase A's frame 6";
    ASSERT_GT(c, b);
    EXPECT_EQ(frames.back().running, 0u);
    EXPECT_EQ(frames.back().phase, 4);
    EXPECT_EQ(impacts(), 1u);
    EXPECT_NEAR(a_.pos[2], -20.0f, 1e-4f);
    EXPECT_NEAR(a_.pos[1], 0.0f, 1e-4f);
}

// An arc that ends before the landing motion has run keeps the leap going until word 11.
TEST_F(LeapRun, ALandingMotionOutlastingTheArcRunsToWordEleven) {
    const f32 end[3] = { 0, 0, -5 };   // T = 15 (the shortest leap)
    const zombie_leap_record record{ { 900, 0, 5, 2, 901, 0, 5, 3, 902, 0, 5, 50 } };
    const std::vector<Frame> frames = run(record, end);
    ASSERT_FALSE(frames.empty());
    size_t landed = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        if (!landed && frames[i].phase == 4) landed = i;
    ASSERT_GT(landed, 0u);
    EXPECT_EQ(frames.back().running, 0u);
    EXPECT_GT(frames.size() - landed, 20u) << "the motion plays on after the arc";
    // The run stops exactly at the landing motion's frame 50, word 11 of the record, and not when
    // the arc is over.
    EXPECT_EQ(a_.model.motion_frame, 50);
    EXPECT_EQ(impacts(), 1u);
}

TEST_F(LeapRun, LargeKindsBecomeShootableInFlightUnlessKept) {
    const f32 end[3] = { 0, 0, -5 };
    const zombie_leap_record record{ { 900, 0, 5, 1, 901, 0, 5, 2, 902, 0, 5, 3 } };
    // Kind 22 loses flag 0x100 and gains 0x180000. With behaviour bit 0x200 it keeps the flag, and
    // the bit itself is used up by the leap. Kind 0 comes out unchanged.
    struct Case { s16 kind; u32 behaviour; u32 flags_after, behaviour_after; };
    static const Case cases[] = {
        { 22, 0, 0, 0x180000 },
        { 22, 0x200, 0x100, 0x180000 },
        { 0, 0, 0x100, 0 },
    };
    for (const Case& c : cases) {
        a_.model.model_type = c.kind;
        // The rows share one actor, and the last run left it at the end point with its motion
        // frame moved on. Without the reset the next leap would have no distance to cover.
        a_.model.motion_frame = 0;
        a_.pos[0] = a_.pos[1] = a_.pos[2] = 0;
        a_.flags = 0x100;
        a_.behaviour_flags = c.behaviour;
        run(record, end);
        EXPECT_EQ(a_.flags & 0x100, c.flags_after) << c.kind;
        EXPECT_EQ(a_.behaviour_flags, c.behaviour_after) << c.kind;
    }
}

// No leap is begun here: a phase outside the known ones must by itself make the run report the
// end, on either side of the range.
TEST_F(LeapRun, DamagedPhaseWordEndsTheLeap) {
    a_.leap_phase = 9;
    EXPECT_EQ(zombie_leap_run(&a_, 1), 0u);
    a_.leap_phase = -1;
    EXPECT_EQ(zombie_leap_run(&a_, 1), 0u);
}

TEST_F(ZombieLeap, KnockBackLeapsAwayFromTheCamera) {
    // The displayed camera at the origin looking down -z: view space is world space.
    static const f32 identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    // An index past the camera slots falls back to slot 0, so the copies below stay inside the
    // array.
    const u32 slot = g_camera_index < camera_slot_count ? g_camera_index : 0;
    std::memcpy(g_camera_slots[slot].world, identity, sizeof identity);
    std::memcpy(g_camera_slots[slot].view, identity, sizeof identity);
    struct Case { u32 flags; f32 end_z; };
    // The push is 150 divided by the distance from the eye, so nearer zombies fly further. From z
    // = -30 it leads to -30 - 5 = -35, or to -30 - 7.5 = -37.5 with the dead flag.
    static const Case cases[] = { { 0, -35.0f }, { 0x4000000, -37.5f } };   // 150 / 30 = 5, 1.5 times when dead
    for (const Case& c : cases) {
        a_.flags = c.flags;
        a_.pos[0] = 0, a_.pos[1] = 0, a_.pos[2] = -30;
        // Nothing in this test computes the view position from the world position, so both are
        // set, to the same values because the view matrix is the identity.
        a_.view_pos[0] = 0, a_.view_pos[1] = 0, a_.view_pos[2] = -30;
        zombie_knockback_leap(&a_);
        EXPECT_FLOAT_EQ(a_.leap_end[2], c.end_z) << c.flags;
        EXPECT_FLOAT_EQ(a_.leap_start[2], -30.0f);
        EXPECT_EQ(a_.timer2, 15);
    }
    a_.view_pos[0] = a_.view_pos[1] = a_.view_pos[2] = 0;   // at the eye: no division by 0
    zombie_knockback_leap(&a_);
    for (f32 v : a_.leap_end) EXPECT_TRUE(std::isfinite(v));
    // Each matrix pushed by the knock-back must have been popped again, also on the way taken when
    // the zombie is at the eye.
    EXPECT_EQ(matrix_depth(), 0u);
}

TEST_F(ZombieLeap, StopMotionClearsVelocityAndAcceleration) {
    // One different component of each vector is set, while the loop checks all three of both, so
    // clearing only part of them would fail.
    a_.vel[0] = a_.accel[1] = 3;
    zombie_stop_motion();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a_.vel[i], 0.0f);
        EXPECT_EQ(a_.accel[i], 0.0f);
    }
}

} // namespace
