// Stage lights (object type 0x2b): the lent point-light record each variant takes, fills and
// gives back, its end conditions, the point-light switch and the flicker's random rolls.
#include "stage_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "camera_slots.h"
#include "point_lights.h"
#include "stage_lights.h"
#include "stage_services.h"

using namespace stage_test;

namespace {

// These tests run a light actor against the shared g_point_lights table and check which record it
// borrows, what it writes there and what it leaves behind when it ends. With the table cleared the
// light takes record 3, the one most tests read. Event flag 225 or the camera path and frame
// decide when a light ends, and g_point_lights_on decides whether its record is lit. Tests that
// loop over cases call SetUp and TearDown themselves, so that every case gets a fresh tree and
// table on top of the framework's own calls.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class StageLights : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        // Zeroing marks every record unused, which makes the index a new light takes predictable.
        std::memset(g_point_lights, 0, sizeof g_point_lights);
        g_point_lights_on = 1;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
    }
    void TearDown() override {
        g_point_lights_on = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        Stage::TearDown();
    }

    // A type-0x2b object as the spawn code leaves it: the variant in the parameter word.
    static actor* spawn_light(u16 variant) {
        actor* a = make_actor(0, 0);
        a->spawn_param = variant;
        a->task.update = stage_light_init;
        return a;
    }
    static u32 records_used() {
        u32 n = 0;
        // Adding the used fields counts records because used is 0 or 1 here.
        for (const point_light& p : g_point_lights) n += p.used;
        return n;
    }
};

// Sets the variant's end condition (or clears it).
void set_ending(u16 variant, bool on) {
    // Variant 0 ends on flag 225, variant 1 on path 191 from frame 110, variant 2 on path 222
    // whatever the frame. Clearing goes back to path 0, which ends none of them.
    if (variant == 0) {
        g_event_flags[225] = on ? 1 : 0;
    } else if (variant == 1) {
        g_camera_path_id = on ? 191 : 0;
        g_camera_path_frame = on ? 110 : 0;
    } else {
        g_camera_path_id = on ? 222 : 0;
    }
}

TEST_F(StageLights, EachVariantHoldsItsRecordUntilItsEndThenGivesItBack) {
    struct Case {
        u16 variant;
        s16 kind;
        f32 position[3];
        f32 terms[3];
        f32 further[2];
        f32 spot_angle, range;
        f32 direction[3];
    };
    // Variant 2's direction: (0, 0, 1) turned x by 28416 then y by 1024, worked by hand.
    const f32 sx = std::sin(28416 * 6.2831853f / 65536), cx = std::cos(28416 * 6.2831853f / 65536);
    // A full turn is 65536, so 28416 is about 156.1 degrees and 1024 is 5.625. Turning (0, 0, 1)
    // about x gives (0, -sx, cx), and then about y gives (cx*sy, -sx, cx*cy), roughly (-0.090,
    // -0.405, -0.910).
    const f32 sy = std::sin(1024 * 6.2831853f / 65536), cy = std::cos(1024 * 6.2831853f / 65536);
    const Case cases[] = {
        { 0, 1, { -896.8f, 4.1f, -1071.4f }, { 0.2f, 0.6f, 8.0f }, { 0.1f, 0.0f }, 0.0f, 100.0f, { 0, 0, 0 } },
        { 1, 2, { -125.0f, -25.0f, -670.0f }, { 10, 10, 10 }, { 0.1f, 0.0f }, 4096.0f, 65536.0f, { 0, -1, 0 } },
        { 2, 2, { 762.2f, 2616.0f, -9778.5f }, { 4, 4, 4 }, { 0.5f, 0.0f }, 2048.0f, 65536.0f, { cx * sy, -sx, cx * cy } },
    };
    for (const Case& c : cases) {
        SetUp();
        g_point_lights[3].used = 1;   // another borrower's: the light takes the next one
        actor* a = spawn_light(c.variant);
        frame();
        ASSERT_TRUE(a->task.alive) << c.variant;
        const point_light& r = g_point_lights[4];
        EXPECT_EQ(r.used, 1) << c.variant;
        EXPECT_EQ(r.on, 1) << c.variant;
        EXPECT_EQ(r.type, c.kind) << c.variant;
        for (u32 k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(r.position[k], c.position[k]) << c.variant << " " << k;
            // The three terms sit in colour[1] to colour[3]; colour[0] is not compared.
            EXPECT_FLOAT_EQ(r.colour[1 + k], c.terms[k]) << c.variant << " " << k;
            EXPECT_NEAR(r.direction[k], c.direction[k], 1e-5f) << c.variant << " " << k;
        }
        EXPECT_FLOAT_EQ(r.extra[lent_light_term_a], c.further[0]);
        EXPECT_FLOAT_EQ(r.extra[lent_light_term_b], c.further[1]);
        EXPECT_FLOAT_EQ(r.extra[lent_light_spot_angle], c.spot_angle);
        EXPECT_FLOAT_EQ(r.extra[lent_light_range], c.range);
        // Variant 0 is left out because its intensity flickers with the random numbers; the spot
        // lights keep exactly 0.
        if (c.variant != 0) {
            EXPECT_EQ(r.extra[lent_light_intensity], 0.0f);
        }
        frame();
        EXPECT_TRUE(a->task.alive) << c.variant;
        // The serial is read while the task is alive, since the next frame() may free the block.
        const u32 serial = a->task.serial;

        set_ending(c.variant, true);
        frame();
        // Ended and freed after its frame: asked of the heap, not read from the freed block.
        EXPECT_EQ(task_checked(&a->task, serial), nullptr) << c.variant;
        EXPECT_EQ(g_point_lights[4].on, 0) << c.variant;
        EXPECT_EQ(g_point_lights[4].used, 0) << c.variant;
        EXPECT_EQ(g_point_lights[3].used, 1) << c.variant;   // only its own record goes back
        TearDown();
    }
}

TEST_F(StageLights, ALightWhoseEndHoldsAtOnceTakesNoRecord) {
    for (u16 variant = 0; variant < 3; ++variant) {
        SetUp();
        // The end is in force before the first update, so the light must finish without ever
        // borrowing a record.
        set_ending(variant, true);
        actor* a = spawn_light(variant);
        const u32 serial = a->task.serial;
        frame();
        EXPECT_EQ(task_checked(&a->task, serial), nullptr) << variant;
        EXPECT_EQ(records_used(), 0u) << variant;
        TearDown();
    }
}

TEST_F(StageLights, TheSpotLightsEndOnlyOnTheirPathsAndFrames) {
    struct Case {
        u16 variant;
        u32 path;
        s32 frame;
        bool ends;
    };
    // Variant 1 has two ends, path 191 from frame 110 and path 194 from frame 130, so 194 at 110
    // or 129 must not end it. Variant 2 looks at the path alone: 222 ends it at frame 0 as well as
    // at 9999.
    const Case cases[] = {
        { 1, 191, 109, false }, { 1, 191, 110, true },  { 1, 194, 110, false }, { 1, 194, 129, false },
        { 1, 194, 130, true },  { 1, 192, 5000, false }, { 1, 222, 200, false },
        { 2, 222, 0, true },    { 2, 222, 9999, true },  { 2, 221, 0, false },  { 2, 191, 200, false },
    };
    for (const Case& c : cases) {
        SetUp();
        actor* a = spawn_light(c.variant);
        const u32 serial = a->task.serial;
        // This first frame runs on path 0, so the light holds a record before the path under test
        // is set.
        frame();
        g_camera_path_id = c.path;
        g_camera_path_frame = c.frame;
        frame();
        EXPECT_EQ(task_checked(&a->task, serial) == nullptr, c.ends) << c.variant << " path " << c.path << " frame " << c.frame;
        EXPECT_EQ(records_used(), c.ends ? 0u : 1u) << c.variant << " path " << c.path << " frame " << c.frame;
        TearDown();
    }
}

TEST_F(StageLights, WithNoFreeRecordNothingIsWrittenNorGivenBack) {
    // Every record open to lending is taken, so the light finds none and has to live on without
    // one.
    for (u32 i = point_light_first_lent; i < point_light_count; ++i) g_point_lights[i].used = 1;
    point_light before[point_light_count];
    std::memcpy(before, g_point_lights, sizeof before);
    actor* a = spawn_light(0);
    for (u32 f = 0; f < 5; ++f) frame();
    EXPECT_TRUE(a->task.alive);
    // The whole table is compared byte by byte, because a light without a record could otherwise
    // write its flicker into someone else's.
    EXPECT_EQ(std::memcmp(before, g_point_lights, sizeof before), 0);
    const u32 serial = a->task.serial;
    g_event_flags[225] = 1;
    frame();
    EXPECT_EQ(task_checked(&a->task, serial), nullptr);
    // Ending must not clear the used mark of a record the light never got.
    EXPECT_EQ(std::memcmp(before, g_point_lights, sizeof before), 0);
}

TEST_F(StageLights, PointLightsOffTurnTheRecordOffEveryFrameAndOnShowsItAtOnce) {
    actor* a = spawn_light(1);
    frame();
    const point_light& r = g_point_lights[3];
    ASSERT_EQ(r.on, 1);
    g_point_lights_on = 0;
    for (u32 f = 0; f < 3; ++f) {
        g_point_lights[3].on = 1;   // whoever switched it: the light turns it off again
        frame();
        EXPECT_EQ(r.on, 0) << f;
        EXPECT_TRUE(a->task.alive) << f;
        EXPECT_EQ(r.used, 1) << f;
    }
    // Wiping the type shows that the light fills its record again when the lights return, and does
    // not merely set on.
    g_point_lights[3].type = 0;
    g_point_lights_on = 1;
    frame();
    EXPECT_EQ(r.on, 1);
    EXPECT_EQ(r.type, lent_light_spot);
}

TEST_F(StageLights, TheFlickerRollsAValueAndACountdownFromTheGenerator) {
    // The rolls in draw order: value = r & 7, then countdown = (r & 15) + 3; the value shows
    // for that many frames, then the next pair is drawn.
    wqRandomize(77);
    std::vector<s32> shown;
    // Each pair adds 3 to 18 frames of one value, so the list is built until it covers the 300
    // frames compared below.
    while (shown.size() < 300) {
        // The two rolls are separate statements because their order matters: swapped, value and
        // countdown would take each other's random numbers.
        const s32 value = wqRand(0, 32767) & 7;
        const s32 countdown = (wqRand(0, 32767) & 15) + 3;
        for (s32 f = 0; f < countdown; ++f) shown.push_back(value);
    }
    // Building the list used up the generator, so it is seeded again for the light to draw the
    // same numbers from the start.
    wqRandomize(77);
    spawn_light(0);
    u32 changes = 0;
    for (u32 f = 0; f < 300; ++f) {
        frame();
        const f32 got = g_point_lights[3].extra[lent_light_intensity];
        // A value of 0 to 7 becomes an intensity of 0 to 0.0007.
        ASSERT_FLOAT_EQ(got, f32(shown[f]) * 0.0001f) << "frame " << f;
        if (f > 0 && shown[f] != shown[f - 1]) ++changes;
    }
    EXPECT_GT(changes, 10u);   // the sequence really moves
    // While the lights are off the countdown stands still: the value holds.
    g_point_lights_on = 0;
    // The longest countdown is 18 frames, so 40 would certainly have brought new rolls if it kept
    // running.
    for (u32 f = 0; f < 40; ++f) frame();
    g_point_lights_on = 1;
    frame();
    // Frames 0 to 299 were shown before the pause, so the first lit frame after it must continue
    // with entry 300.
    EXPECT_FLOAT_EQ(g_point_lights[3].extra[lent_light_intensity], f32(shown[300]) * 0.0001f);
}

TEST_F(StageLights, AnyOtherParameterLeavesAnActorThatDoesNothing) {
    // 0xFFFF would be -1 if read as a signed 16-bit number, so both ends of the range are tried
    // along with the first number after variant 2.
    for (u16 variant : { u16(3), u16(0xFFFF), u16(0x7FFF) }) {
        SetUp();
        point_light before[point_light_count];
        std::memcpy(before, g_point_lights, sizeof before);
        actor* a = spawn_light(variant);
        for (u32 f = 0; f < 4; ++f) frame();
        EXPECT_TRUE(a->task.alive) << variant;
        EXPECT_EQ(std::memcmp(before, g_point_lights, sizeof before), 0) << variant;
        // Its ending conditions mean nothing to it either.
        for (u16 v = 0; v < 3; ++v) set_ending(v, true);
        frame();
        EXPECT_TRUE(a->task.alive) << variant;
        TearDown();
    }
}

} // namespace
