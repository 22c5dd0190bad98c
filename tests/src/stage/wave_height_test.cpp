// The water surface: the wave list (object type 0x16), its planar and ripple sources (object
// type 0x17, placed by the compact spawn with the kind in the record's spawn value), the height
// they sum to, the ninth source that waits, and the list forgotten at the stage reset.
#include "stage_fixture.h"

#include <cmath>
#include <cstring>

#include "game_update.h"
#include "play_state_reset.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "stage_services.h"
#include "type_data_size.h"
#include "stage_view_camera.h"
#include "wave_list.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// A placement as it lies in the event data: the record, then a source's three parameters.
struct placement {
    spawn_record record;
    f32 params[3];
};
static_assert(sizeof(placement) == sizeof(spawn_record) + wave_source_type_data);

f32 expected_cos(f32 u, f32 wavelength) {
    const s32 a = s32(u * 65536.0f / wavelength) & 0xFFFF;
    return std::cos(f32(a) * (6.2831854820251465f / 65536.0f));
}

class WaveHeight : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        object_type_handlers_fill(object_type_table);
        g_wave_list = nullptr;
        g_ground_height = 0.0f;
        placements_.clear();
        placements_.reserve(16);   // the actors keep pointers into it
    }
    void TearDown() override {
        g_wave_list = nullptr;
        Stage::TearDown();
    }

    actor* place(u32 type, u16 kind, f32 x, f32 y, f32 z, u32 yaw, f32 amplitude = 0, f32 wavelength = 0,
                 f32 speed = 0) {
        placement p = {};
        p.record.type = type;
        p.record.position[0] = x, p.record.position[1] = y, p.record.position[2] = z;
        p.record.angles[1] = yaw;
        p.record.spawn_value = kind;
        p.params[0] = amplitude, p.params[1] = wavelength, p.params[2] = speed;
        placements_.push_back(p);
        return spawn_compact_actor_from_record(&placements_.back().record, wave_source_type_data);
    }
    void water(f32 base) {
        place(wave_list_type, 0, 0, base, 0, 0);
        frame();
        ASSERT_NE(g_wave_list, nullptr);
    }
    static f32 height(f32 x, f32 z) {
        const f32 p[3] = { x, 123.0f, z };
        return stage_wave_height(p);
    }

    std::vector<placement> placements_;
};

TEST_F(WaveHeight, WithoutSourcesTheSurfaceIsTheBaseAndWithoutAListTheGround) {
    g_ground_height = -42.0f;
    EXPECT_EQ(height(0, 0), -42.0f) << "a stage without water: its ground";
    water(-7.5f);
    EXPECT_EQ(tasks_with(wave_list_init), 0u) << "the list object ends";
    for (const f32 x : { -300.0f, 0.0f, 55.5f })
        for (const f32 z : { -1000.0f, 0.0f, 7.0f }) EXPECT_EQ(height(x, z), -7.5f) << x << "," << z;
}

TEST_F(WaveHeight, ARippleFadesToNothingAtAHundredFromItsCentre) {
    water(2.0f);
    place(wave_source_type, 1, 10.0f, 0, 20.0f, 0, 3.0f, 40.0f, 0.0f);
    frame();
    EXPECT_EQ(tasks_with(wave_source_add), 0u);
    for (const f32 d : { 0.0f, 12.5f, 50.0f, 99.0f }) {
        const f32 want = 2.0f + 3.0f * expected_cos(d, 40.0f) * (1.0f - d / 100.0f);
        EXPECT_NEAR(height(10.0f + d, 20.0f), want, 1e-4f) << d;
    }
    for (const f32 d : { 100.0f, 100.5f, 250.0f }) {
        EXPECT_EQ(height(10.0f, 20.0f + d), 2.0f) << d;
        EXPECT_EQ(height(10.0f - d * 0.6f, 20.0f - d * 0.8f), 2.0f) << d;
    }
}

TEST_F(WaveHeight, APlanarWaveRunsAlongZWithinSixtyDegreesOfTheZAxisElseAlongX) {
    struct Case {
        u32 yaw;
        bool along_z;
    };
    const Case cases[] = {
        { 0x0000, true },  { 0x1500, true },  { 0x2A00, true },    // 0, 29.5, 59.1 degrees
        { 0x2B00, false }, { 0x4000, false }, { 0xC000, false },   // 60.5, 90, 270
        { 0x8000, true },  { 0x6000, true },  { 0x5600, true },    // 180, 135, 120.9
        { 0x5400, false },                                         // 118.1
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        placements_.clear();
        water(0.0f);
        place(wave_source_type, 0, 0.0f, 0, 0, c.yaw, 1.0f, 64.0f, 0.0f);
        frame();
        const f32 at0 = height(0, 0);
        EXPECT_EQ(at0, 1.0f) << std::hex << c.yaw << ": no phase yet";
        const f32 along_x = height(16.0f, 0), along_z = height(0, 16.0f);
        if (c.along_z) {
            EXPECT_EQ(along_x, at0) << std::hex << c.yaw;
            EXPECT_NE(along_z, at0) << std::hex << c.yaw;
        } else {
            EXPECT_NE(along_x, at0) << std::hex << c.yaw;
            EXPECT_EQ(along_z, at0) << std::hex << c.yaw;
        }
    }
}

TEST_F(WaveHeight, SourcesMoveEachFrameFromTheirFirstUpdateOn) {
    water(0.0f);
    // The planar wave's phase starts at the placement's x and grows by its speed.
    place(wave_source_type, 0, 8.0f, 0, 0, 0, 1.0f, 64.0f, 4.0f);
    frame();
    EXPECT_NEAR(height(0, 0), expected_cos(12.0f, 64.0f), 1e-5f) << "the first update moves it too";
    frame();
    EXPECT_NEAR(height(0, 0), expected_cos(16.0f, 64.0f), 1e-5f);
    // A ripple heading along +x at 5 a frame, on top of the wave.
    place(wave_source_type, 1, 0.0f, 0, 0, 0x4000, 2.0f, 50.0f, 5.0f);
    frame();
    const f32 wave = expected_cos(20.0f, 64.0f);
    EXPECT_NEAR(height(5.0f, 0), wave + 2.0f, 1e-4f) << "its centre has moved 5 along x";
}

TEST_F(WaveHeight, ANinthSourceWaitsAndABadKindEndsTheObject) {
    water(1.0f);
    for (u32 i = 0; i < 9; ++i) place(wave_source_type, 1, 1000.0f * f32(i), 0, 0, 0, 1.0f, 100.0f, 0.0f);
    actor* bad = place(wave_source_type, 2, 0, 0, 0, 0, 1.0f, 100.0f, 0.0f);
    const u32 bad_serial = bad->task.serial;
    frame();
    frame();
    EXPECT_EQ(g_wave_list->used, 0xFFu);
    EXPECT_EQ(g_wave_list->started, 8);
    EXPECT_EQ(tasks_with(wave_source_add), 1u) << "the ninth keeps trying";
    EXPECT_EQ(tasks_with(wave_ripple_run), 8u);
    EXPECT_EQ(task_checked(&bad->task, bad_serial), nullptr) << "kind 2 is outside the table";
    // Each ripple lifts its own centre by its amplitude; the ninth adds nothing.
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(height(1000.0f * f32(i), 0), 2.0f) << i;
    EXPECT_EQ(height(8000.0f, 0), 1.0f);
}

// Only sources that have run count: one whose first update is still to come has no value
// function yet, whatever the started count says.
TEST_F(WaveHeight, ASourceThatHasNotRunYetAddsNothing) {
    wave_source waiting = {}, running = {};
    running.value = wave_ripple_value;
    running.step = 1;
    running.amplitude = 2.0f;
    running.wavelength = 50.0f;
    wave_list list = {};
    list.base = 1.0f;
    list.started = 1;
    list.used = 0x3;
    list.source[0] = &waiting;
    list.source[1] = &running;
    g_wave_list = &list;
    EXPECT_EQ(height(0, 0), 3.0f);
}

// A source whose data gives wavelength 0 adds nothing, planar or ripple, at its centre as
// elsewhere (the phase would divide by it).
TEST_F(WaveHeight, AWavelengthOfNoughtAddsNothing) {
    for (auto value : { wave_planar_value, wave_ripple_value }) {
        wave_source s = {};
        s.value = value;
        s.step = 1;
        s.amplitude = 2.0f;
        s.wavelength = 0.0f;
        wave_list list = {};
        list.base = 1.0f;
        list.started = 1;
        list.used = 0x1;
        list.source[0] = &s;
        g_wave_list = &list;
        for (f32 x : { 0.0f, 7.0f, -30.0f }) EXPECT_EQ(height(x, 0), 1.0f) << x;
    }
}

TEST_F(WaveHeight, TheStageResetForgetsTheListSoALaterStageNeverReadsIt) {
    water(4.0f);
    place(wave_source_type, 0, 0, 0, 0, 0, 1.0f, 64.0f, 0.0f);
    frame();
    g_ground_height = -42.0f;
    ASSERT_NE(height(0, 0), -42.0f);
    // The next stage: its task heap starts again and its play state is reset.
    task_free_all();
    task_start_tree(nullptr);
    stage_reset_play_state();
    EXPECT_EQ(g_wave_list, nullptr);
    g_ground_height = -42.0f;
    EXPECT_EQ(height(0, 0), -42.0f);
}

TEST_F(WaveHeight, ASourcePlacementNeedsItsTwelveBytesOfParameters) {
    const u8 data[12] = {};
    EXPECT_EQ(type_data_size(wave_source_type, data, 12), 12u);
    EXPECT_EQ(type_data_size(wave_list_type, data, 12), 0u);
}

} // namespace
