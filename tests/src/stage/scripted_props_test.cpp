// Scripted props: the flipbook prop of object type 0x12 (still, gated, delayed, running to its
// frame limit), the behaviour props of object type 0x13 (index checks, the ballistic flight,
// the translucent fade cycle), the flipbook effects by preset, and the sequences' timings.
#include "stage_fixture.h"

#include <cstring>
#include <vector>

#include "camera_slots.h"
#include "collision_manager.h"
#include "game_update.h"
#include "prop_sequences.h"
#include "scripted_props.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "stage_services.h"

using namespace stage_test;

namespace {

// A namespace-scope initializer runs before main, which registers the environment in time for the
// first test. GoogleTest takes ownership of the object, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// The spawn call gets only the record's address and the size of what follows, so the data must sit
// directly behind the record with no member between them.
struct flip_placement {
    spawn_record record;
    scripted_flip_data data;
};
struct prop_placement {
    spawn_record record;
    scripted_prop_data data;
    // Room for six words; place_prop copies its list without a bounds check, so a behaviour that
    // needs more must enlarge this array first.
    u32 behaviour_data[6];
};

// Each placement is a fixture member, so its bytes outlive the call that spawns from them. There
// is one of each kind, and placing again overwrites it, so a test that places repeatedly clears
// the task tree first.
class ScriptedProps : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        object_type_handlers_fill(object_type_table);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        // These globals outlive a test. A path or frame left by an earlier one could end a prop
        // early or start the fade's return too soon.
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        collide_end_frame();
        collide_end_frame();
    }
    actor* place_flip(const scripted_flip_data& d) {
        flip_ = {};
        flip_.record.type = scripted_flip_type;
        flip_.data = d;
        return spawn_compact_actor_from_record(&flip_.record, sizeof d);
    }
    actor* place_prop(u32 behaviour, std::initializer_list<u32> words, u16 model = 700) {
        prop_ = {};
        prop_.record.type = scripted_prop_type;
        prop_.data.model = model;
        prop_.data.mesh_id = u32(-1);
        // Path -1 matches neither path 0 nor path 12, the ones these tests set, so the camera does
        // not end the prop even when its frame reaches 479.
        prop_.data.end_path = -1;
        prop_.data.end_frame = -1;
        prop_.data.scale = 1.0f;
        prop_.data.behaviour = behaviour;
        u32 i = 0;
        for (u32 w : words) prop_.behaviour_data[i++] = w;
        // The size counts only the words given, not the whole array: one word makes it sizeof
        // prop_.data + 4.
        return spawn_compact_actor_from_record(&prop_.record, u32(sizeof prop_.data + 4 * words.size()));
    }
    // One walk that keeps ended tasks; returns the draws it made.
    static std::vector<draw> walk() {
        g_draws.clear();
        task_run_tree(task_get_root());
        return g_draws;
    }
    flip_placement flip_{};
    prop_placement prop_{};
};

// Delay -1 makes a still prop, 0 one that runs at once, and a positive value a countdown; gate -1
// means no gate. The final frame 140 lies apart from the limit 110, so the model drawn tells which
// of the two rules acted.
scripted_flip_data flip_data(s16 delay, s16 gate) {
    scripted_flip_data d{};
    d.first_frame = 100;
    d.delay = delay;
    d.mesh_id = 3;
    d.end_path = -1;
    d.end_frame = -1;
    d.final_frame = 140;
    d.frame_limit = 110;
    d.gate_flag = gate;
    d.frame_step = 0.5f;
    d.scale = 1.0f;
    return d;
}

TEST_F(ScriptedProps, AStillFlipbookPropNeverAnimatesNorWaitsForItsGate) {
    actor* a = place_flip(flip_data(-1, 5));
    walk();
    for (u32 n = 0; n < 50; ++n) {
        const auto d = walk();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].model, 100u);
    }
    EXPECT_FALSE(a->flags & actor_no_collision);
}

TEST_F(ScriptedProps, ADelayedFlipbookPropWaitsForItsGateThenFreezesOnItsFinalFrame) {
    scripted_flip_data d = flip_data(3, 5);
    // With a step of zero the model can change only by the jump to the final frame. The limit goes
    // up to 200 so that 140 is not past it.
    d.frame_step = 0.0f;
    d.frame_limit = 200;
    actor* a = place_flip(d);
    walk();
    for (u32 n = 0; n < 10; ++n) EXPECT_EQ(walk().at(0).model, 100u) << "the gate is shut";
    g_event_flags[5] = 1;
    EXPECT_EQ(walk().at(0).model, 100u);   // delay 2
    EXPECT_EQ(walk().at(0).model, 100u);   // delay 1
    EXPECT_FALSE(a->flags & actor_no_collision);
    EXPECT_EQ(walk().at(0).model, 140u) << "the delay ran out: the final frame";
    EXPECT_TRUE(a->flags & actor_no_collision);
    for (u32 n = 0; n < 5; ++n) EXPECT_EQ(walk().at(0).model, 140u);
}

TEST_F(ScriptedProps, ARunningFlipbookPropStepsByItsFrameStepAndEndsPastItsLimit) {
    place_flip(flip_data(0, -1));
    walk();
    std::vector<u32> shown;
    for (u32 n = 0; n < 40; ++n) {
        const auto d = walk();
        if (d.empty()) break;
        shown.push_back(d[0].model);
    }
    // 100.5, 101, ... 110: the frame passing 110 ends it before it draws.
    ASSERT_EQ(shown.size(), 20u);
    // The step is added before the draw and the fraction is dropped: 100.5 shows 100, then 101 and
    // 101.5 both show 101. So 100 and 110 appear once and the nine models between them twice, 20
    // draws in all.
    EXPECT_EQ(shown.front(), 100u);
    EXPECT_EQ(shown[1], 101u);
    EXPECT_EQ(shown.back(), 110u);
    EXPECT_EQ(tasks_with(scripted_prop_flip_run), 0u);
}

TEST_F(ScriptedProps, TheEndFrameOfACameraPathEndsAProp) {
    scripted_flip_data d = flip_data(-1, -1);
    d.end_path = 12;
    d.end_frame = 40;
    place_flip(d);
    walk();
    g_camera_path_id = 12;
    g_camera_path_frame = 39;
    EXPECT_EQ(walk().size(), 1u);
    g_camera_path_frame = 40;
    EXPECT_TRUE(walk().empty());
    EXPECT_EQ(tasks_with(scripted_prop_flip_run), 0u);
}

TEST_F(ScriptedProps, BehaviourIndexesOutsideTheirTablesEndTheProp) {
    struct Case {
        bool flip;
        u32 behaviour;
        bool lives;
    };
    // Valid indexes are not one unbroken range: type 0x13 takes 0, 6, 7 and 8 but refuses 1 and 5.
    // The value 0x80000006 would wrap to 24 if multiplied by four in 32 bits, the same offset as
    // entry 6, so the index itself has to be checked before scaling.
    const Case cases[] = {
        { true, 0, true },   { true, 6, false },  { true, 1, false },  { true, u32(-1), false },
        { false, 0, true },  { false, 1, false }, { false, 5, false }, { false, 6, true },
        { false, 7, true },  { false, 8, true },  { false, 10, false }, { false, 0x80000006u, false },
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        if (c.flip) {
            scripted_flip_data d = flip_data(-1, -1);
            d.behaviour = s16(c.behaviour);
            place_flip(d);
        } else {
            // Every behaviour gets the full six words, so a prop that ends does so for its index
            // and not for short data.
            place_prop(c.behaviour, { 50, 0, 0, 0, 0, 0 });
        }
        walk();
        const u32 alive = tasks_with(c.flip ? scripted_prop_flip_run : scripted_prop_run);
        EXPECT_EQ(alive, c.lives ? 1u : 0u) << (c.flip ? "0x12 " : "0x13 ") << c.behaviour;
    }
    // A gate flag outside the event flags ends a type-0x12 prop too.
    task_free_all();
    task_start_tree(nullptr);
    // A still prop does not wait for its gate, yet the flag's range is checked for it as well.
    place_flip(flip_data(-1, 256));
    walk();
    EXPECT_EQ(tasks_with(scripted_prop_flip_run), 0u);
}

TEST_F(ScriptedProps, ABallisticPropFliesInItsOwnFrame) {
    u32 v[6];
    const f32 values[6] = { 0.0f, 1.0f, 2.0f, 0.0f, -0.5f, 0.0f };
    // The words carry the bit patterns of the floats; converting by value would lose fractions
    // such as -0.5. The first three are the velocity, the last three what is added to it after
    // each move, so y goes 0 + 1 = 1, then 1 + 0.5 = 1.5.
    std::memcpy(v, values, sizeof v);
    prop_ = {};
    actor* a = place_prop(6, { v[0], v[1], v[2], v[3], v[4], v[5] });
    prop_.record.angles[1] = 0;
    walk();   // the first update runs the behaviour once
    EXPECT_FLOAT_EQ(a->pos[2], 2.0f);
    EXPECT_FLOAT_EQ(a->pos[1], 1.0f);
    walk();
    EXPECT_FLOAT_EQ(a->pos[1], 1.5f) << "velocity y 1, then 0.5";
    EXPECT_FLOAT_EQ(a->pos[2], 4.0f);
}

TEST_F(ScriptedProps, AFlipbookEffectOfPresetZeroShowsItsThirtyFramesThenEnds) {
    const prop_place place = { { 1, 2, 3 }, { 0, 0x4000, 0 } };
    prop_spawn_flipbook(place, 0, 0.5f);
    // The cue comes from the spawn call itself, before any walk has run the effect.
    EXPECT_EQ(g_cues, std::vector<u32>{ 0x4116a9u });
    std::vector<u32> shown;
    // The bound of 40 exceeds the expected 30, so an effect that runs too long fails the count
    // below instead of looping forever.
    for (u32 n = 0; n < 40; ++n) {
        const auto d = walk();
        if (d.empty()) break;
        ASSERT_EQ(d.size(), 1u);
        shown.push_back(d[0].model);
        EXPECT_FLOAT_EQ(d[0].matrix[12], 1.0f);
    }
    ASSERT_EQ(shown.size(), 30u);
    for (u32 i = 0; i < 30; ++i) EXPECT_EQ(shown[i], 5036u + i);
    EXPECT_EQ(tasks_with(prop_flipbook_effect_run), 0u);
    // A preset outside 0..3 makes nothing.
    g_cues.clear();
    prop_spawn_flipbook(place, 4, 1.0f);
    prop_spawn_flipbook(place, -1, 1.0f);
    EXPECT_EQ(tasks_with(prop_flipbook_effect_run), 0u);
    EXPECT_TRUE(g_cues.empty());
}

TEST_F(ScriptedProps, TheFadeCycleTurnsTranslucentAndReturnsOnlyAfterFrame479And186Frames) {
    place_prop(8, { 3 });
    walk();   // selects the sequence
    u32 translucent = 0;
    for (u32 n = 0; n < 100; ++n) {
        const auto d = walk();
        ASSERT_EQ(d.size(), 1u);
        if (d[0].call == "model_draw_alpha") {
            ++translucent;
            EXPECT_EQ(d[0].layer, 9u);
            EXPECT_GE(d[0].alpha, 0.7f - 1e-6f);
        }
    }
    EXPECT_GT(translucent, 80u) << "it stays at 0.7 while the camera is before frame 479";
    g_camera_path_frame = 479;
    u32 after = 0, held = 0;
    for (u32 n = 0; n < 400; ++n) {
        const auto d = walk();
        ASSERT_EQ(d.size(), 1u);
        if (d[0].call != "model_draw_alpha") break;
        ++after;
        // Exact comparison works because the held alpha does not change, and the first step of the
        // climb already gives about 0.73.
        if (d[0].alpha == 0.7f) ++held;
    }
    EXPECT_EQ(held, 187u) << "the frame that sees 479, then 186 waiting frames";
    // 186 waiting frames, then the climb from 0.7 by 0.03 (ten or eleven steps as the sum rounds).
    EXPECT_GE(after, 186u + 9u);
    // The 187 held frames and nine climbing ones, 0.73 to 0.97, make 196. If the tenth sum rounds
    // to just below 1, one more translucent frame is drawn, giving 197.
    EXPECT_LE(after, 186u + 11u);
    // Back to full opacity, it counts its model down and ends.
    u32 left = 0;
    while (!walk().empty() && left < 20) ++left;
    EXPECT_LT(left, 20u);
    EXPECT_EQ(tasks_with(scripted_prop_run), 0u);
}

TEST_F(ScriptedProps, TheSwingDoorsOfSequenceNineStandOpenFromTheFirstFrame) {
    place_prop(8, { 9 });
    walk();
    const auto d = walk();
    const auto door1 = draws_of(2441), door2 = draws_of(2442);
    ASSERT_EQ(door1.size(), 1u);
    ASSERT_EQ(door2.size(), 1u);
    // Door 1 at 49152 + 15645, door 2 at 49152 - 15645: nearly a quarter turn each way from
    // closed (whose x axis has no x part), so their x axes point opposite ways.
    EXPECT_GT(door1[0].matrix[0], 0.99f);
    // In units of 65536 to the turn, door 2 stands at 33507, which is 739 units or about 4 degrees
    // past a half turn, so its cosine is about -0.997. Door 1, at 64797, is the same 739 units
    // short of a full turn.
    EXPECT_LT(door2[0].matrix[0], -0.99f);
    EXPECT_EQ(d.size(), 3u);
}

TEST(PropSequences, TheDustColumnGrowsHoldsAndShrinks) {
    struct Case {
        s32 frame;
        f32 height;
    };
    // The column gains 0.1 a frame up to 10 at frame 100 and holds until 150. It then loses 7 over
    // the last 90 frames: at 195, halfway, it is 10 - 3.5 = 6.5, and it ends at 3, not at zero.
    const Case cases[] = { { 0, 0.0f },    { 50, 5.0f },    { 99, 9.9f },  { 100, 10.0f },
                           { 149, 10.0f }, { 150, 10.0f },  { 195, 6.5f }, { 240, 3.0f } };
    for (const Case& c : cases) EXPECT_NEAR(prop_dust_height(c.frame, 240), c.height, 1e-5f) << c.frame;
}

} // namespace
