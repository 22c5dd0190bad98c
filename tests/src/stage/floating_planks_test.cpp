// Floating planks (object type 0x15): the row laid out on the water, a plank level on a flat
// surface, the sink under a load and the bob after it, the lean toward a sloping surface by at
// most 96 units a frame, the break chain with its splashes, and rows refused for bad data.
#include "stage_fixture.h"

#include <cstring>
#include <map>
#include <vector>

#include "camera_slots.h"
#include "collision_manager.h"
#include "floating_planks.h"
#include "game_update.h"
#include "player_records.h"
#include "scripted_props.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "wave_list.h"

using namespace stage_test;

namespace {

// Drives rows of planks through the spawn and task code and judges them by what they draw. A test
// calls water() first, may add a wave with source(), then calls row(), whose task lays the planks
// on the next walk(). From then on walk() runs the tree once and returns that pass's plank draws,
// while planks() finds the live actors by index. Loads, event flags and screen shake are globals
// that tests write or read between walks, so SetUp puts them back to zero.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// The type data must follow its record directly, because the spawn call gets the record's address
// and the data's size but no separate data pointer.
struct row_placement {
    spawn_record record;
    float_row_data data;
};
struct source_placement {
    spawn_record record;
    f32 params[3];
};

constexpr u16 plank_model = 8601;

class FloatingPlanks : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        object_type_handlers_fill(object_type_table);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        std::memset(g_float_loads, 0, sizeof g_float_loads);
        g_wave_list = nullptr;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_screen_shake = 0;
        // Room for eight keeps push_back from moving earlier records, whose addresses have already
        // gone to the spawn call.
        sources_.reserve(8);
    }
    void TearDown() override {
        g_wave_list = nullptr;
        Stage::TearDown();
    }
    void water(f32 base) {
        base_ = {};
        base_.type = wave_list_type;
        base_.position[1] = base;
        spawn_compact_actor_from_record(&base_, 0);
        // One frame lets the new task run before a source or row is spawned on top of it.
        frame();
    }
    void source(u16 kind, u32 yaw, f32 amplitude, f32 wavelength, f32 speed) {
        source_placement s{};
        s.record.type = wave_source_type;
        s.record.angles[1] = yaw;
        s.record.spawn_value = kind;
        s.params[0] = amplitude, s.params[1] = wavelength, s.params[2] = speed;
        sources_.push_back(s);
        spawn_compact_actor_from_record(&sources_.back().record, sizeof s.params);
        frame();
    }
    // A count of planks 12 apart along z. The -1 fields mean none: no mesh, no end path or frame,
    // and, when passed in, no steady plank or break flag.
    static float_row_data row_data(s8 count, s8 steady, s16 step, s16 flag) {
        float_row_data d{};
        d.model = plank_model;
        d.mesh_id = u32(-1);
        d.end_path = -1;
        d.end_frame = -1;
        d.break_flag = flag;
        d.spacing[2] = 12.0f;
        d.count = count;
        d.steady = steady;
        d.break_step = step;
        return d;
    }
    // Spawns without running a frame, so the planks exist only after the next walk(). Each call
    // overwrites row_, the one record the fixture keeps.
    void row(const float_row_data& d, f32 x = 0.0f, f32 z = -100.0f) {
        row_ = {};
        row_.record.type = float_row_type;
        row_.record.position[0] = x;
        row_.record.position[2] = z;
        row_.data = d;
        spawn_compact_actor_from_record(&row_.record, sizeof d);
    }
    // The planks alive now, by their index in the row.
    static std::map<s32, actor*> planks() {
        std::map<s32, actor*> out;
        // The update function is what tells a plank from the other tasks in the list. The map is a
        // snapshot: its pointers hold only while those planks live.
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == float_plank_run) out[float_plank_block_of(t)->index] = reinterpret_cast<actor*>(t);
        return out;
    }
    static std::vector<draw> walk() {
        // Clearing first limits the returned draws to this one pass.
        g_draws.clear();
        task_run_tree(task_get_root());
        task_free_ended();
        return draws_of(plank_model);
    }
    spawn_record base_{};
    row_placement row_{};
    std::vector<source_placement> sources_;
};

TEST_F(FloatingPlanks, ARowLiesLevelOnFlatWaterAtTheBaseHeightPlusTwoAndAHalf) {
    water(-4.0f);
    // A load left from before the row exists, in a slot the test can check after the row's first
    // walk.
    g_float_loads[2].weight = 50.0f;
    row(row_data(3, -1, 0, -1), 30.0f, -100.0f);
    walk();   // the row lays its planks and ends; the loads are cleared
    EXPECT_EQ(g_float_loads[2].weight, 0.0f);
    auto p = planks();
    ASSERT_EQ(p.size(), 3u);
    for (u32 n = 0; n < 5; ++n) {
        const auto d = walk();
        ASSERT_EQ(d.size(), 3u);
        for (const draw& x : d) {
            // Matrix element 13 is the height: base -4 plus 2.5 gives -1.5. Element 5 is 1 only
            // while the plank's up axis stays vertical.
            EXPECT_FLOAT_EQ(x.matrix[13], -1.5f);
            EXPECT_FLOAT_EQ(x.matrix[5], 1.0f) << "level";
        }
    }
    for (s32 k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(p[k]->pos[0], 30.0f);
        EXPECT_FLOAT_EQ(p[k]->pos[2], -100.0f + 12.0f * f32(k));
    }
}

TEST_F(FloatingPlanks, AWeightOfThreeHundredSinksAPlankTowardOneAndAHalfThenItBobs) {
    water(0.0f);
    row(row_data(1, -1, 0, -1));
    walk();
    g_float_loads[0] = { 300.0f, 0.0f, 2.5f, -100.0f };   // at the plank's centre
    // Each frame covers a quarter of the way left to 1.5: 1.5 / 4 = 0.375, then 1.125 / 4 =
    // 0.28125 more makes 0.65625.
    const f32 want[] = { 0.375f, 0.65625f, 0.8671875f, 1.025390625f };
    for (const f32 sink : want) {
        const auto d = walk();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_NEAR(2.5f - d[0].matrix[13], sink, 1e-5f);
    }
    for (u32 n = 0; n < 60; ++n) walk();
    EXPECT_NEAR(2.5f - walk()[0].matrix[13], 1.5f, 1e-3f);
    // A load off the plank's width (z beyond +-5) does not press it.
    g_float_loads[0].z = -94.0f;
    f32 low = 0.0f, high = 0.0f;
    for (u32 n = 0; n < 600; ++n) {
        const f32 y = walk()[0].matrix[13];
        low = y < low ? y : low;
        high = y > high ? y : high;
    }
    EXPECT_GT(high, 2.5f + 0.5f) << "released, it bobs above its rest";
    EXPECT_NEAR(walk()[0].matrix[13], 2.5f, 0.05f) << "and the swing dies away";
}

TEST_F(FloatingPlanks, APlankLeansTowardASlopingSurfaceByAtMostNinetySixAFrame) {
    water(0.0f);
    source(0, 0x4000, 6.0f, 120.0f, 0.0f);   // varies along x: the plank tilts about z
    row(row_data(1, -1, 0, -1), 37.0f, -100.0f);
    walk();
    actor* a = planks().at(0);
    // The low sixteen bits are read as signed, so a turn just below zero gives a small step:
    // 0xFFA0 reads as -96, not 65440.
    s32 last = s32(s16(u16(a->angle_z)));
    bool moved = false;
    for (u32 n = 0; n < 40; ++n) {
        walk();
        const s32 now = s32(s16(u16(a->angle_z)));
        const s32 step = now - last;
        EXPECT_LE(step < 0 ? -step : step, 96) << n;
        moved = moved || step != 0;
        last = now;
    }
    // Without this a plank that stayed level would pass the limit above.
    EXPECT_TRUE(moved);
}

TEST_F(FloatingPlanks, TheRowBreaksOnePlankEveryStepFromTheEndWithASplashEveryThird) {
    water(0.0f);
    // Five planks, plank 0 steady, ten frames between breaks, started by event flag 33.
    row(row_data(5, 0, 10, 33));
    walk();
    ASSERT_EQ(planks().size(), 5u);
    for (u32 n = 0; n < 20; ++n) walk();
    ASSERT_EQ(planks().size(), 5u) << "nothing breaks before the flag";
    g_event_flags[33] = 1;
    std::vector<u32> broke_at(5, 0);
    std::vector<s32> shakes;
    for (u32 f = 0; f < 60; ++f) {
        const auto before = planks();
        // Shake and cues are cleared before each walk, so what is read afterwards belongs to that
        // frame's break.
        g_screen_shake = 0;
        g_cues.clear();
        walk();
        const auto after = planks();
        // Planks are compared by index alone, since walk() has already freed the blocks of those
        // that ended.
        for (const auto& [k, a] : before)
            if (!after.count(k)) {
                broke_at[u32(k)] = f;
                shakes.push_back(g_screen_shake);
                // Counted from the far end, plank 4 is the first break and plank 1 the fourth; 1 %
                // 3 and 4 % 3 are both 1, so those two splash.
                EXPECT_EQ(g_cues.size(), (5 - k) % 3 == 1 ? 1u : 0u) << "splash of plank " << k;
            }
    }
    EXPECT_EQ(broke_at[4], 0u);
    EXPECT_EQ(broke_at[3], 10u);
    EXPECT_EQ(broke_at[2], 20u);
    EXPECT_EQ(broke_at[1], 30u);
    EXPECT_EQ(planks().count(0), 1u) << "the steady plank stays";
    // One entry per break, in order: the two that splash also shake the screen by 6. Four entries
    // show that four planks went, which broke_at cannot for plank 4, as it starts at 0.
    EXPECT_EQ(shakes, (std::vector<s32>{ 6, 0, 0, 6 }));
}

TEST_F(FloatingPlanks, ARowWithBadDataMakesNothing) {
    water(0.0f);
    struct Case {
        s16 behaviour;
        s8 count;
        s16 flag;
    };
    // In turn: two refused behaviours, a negative count, a flag one past the last index 255, and a
    // negative flag other than -1, the value for none.
    const Case cases[] = { { 1, 3, -1 }, { 6, 3, -1 }, { 0, -2, -1 }, { 0, 3, 256 }, { 0, 3, -5 } };
    for (const Case& c : cases) {
        float_row_data d = row_data(c.count, -1, 0, c.flag);
        d.behaviour = c.behaviour;
        row(d);
        walk();
        EXPECT_TRUE(planks().empty()) << c.behaviour << " " << int(c.count) << " " << c.flag;
    }
}

} // namespace
