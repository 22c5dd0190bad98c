// The standing, swinging and animated props: how long each lives through section changes, the
// flags that drive or end them, the pendulum's saved matrix, the model trees that wait for
// their motions and the figures' counters.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "motion_bank.h"
#include "prop_figures.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "scenery_props.h"
#include "small_props.h"
#include "stage_fixture.h"
#include "stage_props.h"
#include "stage_services.h"
#include "actor_registry.h"

// Spawns stage props by kind number, runs frames one at a time and checks which tasks remain, what
// was drawn and how the prop's record changed. A test fills in a spawner actor, the next frame
// turns it into one or more props, and the test then steers them through g_script_section,
// g_event_flags and the motion slots. The draws of a frame collect in g_draws until a test clears
// it. Tests that run several cases free the whole task tree between them, so a prop pointer is
// good only within its own case.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

using stage_test::Stage;
using stage_test::draw;
using stage_test::g_draws;

// Resets the globals the props read and keeps the motion slots the tests may alter, so that no
// test inherits flags, a section or a motion state from the one before.
class StageProps : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_game_mode = 0, g_area = 0, g_stage = 0, g_script_section = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        target_slots_clear();
        // Whole slots are copied, not just their state, before set_ready can overwrite them.
        for (u32 m : { 493u, 503u, 504u, 511u }) saved_motions_.push_back(g_motion_slots[m]);
    }
    void TearDown() override {
        u32 i = 0;
        // The list must hold the same motions in the same order as in SetUp, because the saved
        // slots are matched by position alone.
        for (u32 m : { 493u, 503u, 504u, 511u }) g_motion_slots[m] = saved_motions_[i++];
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage = 1, g_area = 0, g_script_section = 0;
        target_slots_clear();
        Stage::TearDown();
    }

    // A type-0x41 spawner as the spawn code makes it; it runs at the next frame.
    static actor* spawner(s32 kind, s16 parameter, u16 value, s32 angle_z = 0) {
        // The actor's general fields double as spawn arguments: variant holds the kind, model_type
        // the parameter, hp the value and angle_z a further count. The narrowing casts set the
        // ranges: a kind must fit in s8, and a value above 32767 would turn negative in hp.
        actor* s = reinterpret_cast<actor*>(task_create(prop_spawn_run, sizeof(actor)));
        task_clear_work(&s->task);
        s->flags = actor_alive;
        s->target_index = -1;
        s->focus_index = 255;
        s->pos[0] = 10.0f, s->pos[1] = -2.5f, s->pos[2] = -40.0f;
        s->angle_z = u32(angle_z);
        s->hp = s16(value);
        s->model.model_type = parameter;
        s->variant = s8(kind);
        return s;
    }
    // Spawns in one frame (the prop's first update runs in it too) and returns the prop.
    static prop_record* spawn(s32 kind, task_update_fn update, s16 parameter = 0, u16 value = 1, s32 angle_z = 0) {
        // The draw list is cleared after the spawner is queued and before the frame, so afterwards
        // it holds just the draws of the prop's first update. The result is null if no task with
        // that update function remains after the frame, which is why callers assert on it.
        spawner(kind, parameter, value, angle_z);
        g_draws.clear();
        frame();
        return find(update);
    }
    static prop_record* find(task_update_fn update) {
        // Follows the root's first_pre list through its next links and returns the first match, so
        // when a kind makes several props this yields just one of them.
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == update) return prop_of(t);
        return nullptr;
    }
    // State 2 is what these tests use for a loaded motion and 0 for a missing one; the rest of the
    // slot stays as it was.
    static void set_ready(u32 motion, bool ready) { g_motion_slots[motion].state = ready ? 2 : 0; }

    std::vector<motion_slot> saved_motions_;
};

// Each kind under its own section rule: it lives through `survives` changes and ends at the next.
TEST_F(StageProps, EachKindLivesThroughItsSectionChangesAndEndsAtTheNext) {
    // One row per kind: `made` is how many tasks a single spawner must leave, and `survives` how
    // many section changes they outlast. Where the limit comes from one spawn argument, the other
    // often holds a very different number, such as 6000 beside a parameter of 2, so reading the
    // wrong one would show.
    struct Case {
        const char* what;
        s32 kind;
        s16 parameter;
        u16 value;
        task_update_fn update;
        u32 made;
        s32 survives;
    };
    const Case cases[] = {
        { "swinging object: limit 11", 8, 0, 1, prop_swing_run, 1, 11 },
        { "pair animation: limit 5", 9, 0, 1, prop_pair_anim_run, 1, 5 },
        { "path swing: the first change", 67, 1, 9, prop_path_swing_run, 1, 0 },
        { "static: the parameter", 12, 2, 6000, prop_static_run, 1, 2 },
        { "looping model: the value", 21, 0, 3, prop_loop_model_run, 1, 3 },
        { "kind 6 flipbook: 1", 6, 0, 9, prop_flipbook_loop_run, 1, 1 },
        { "kind 10 flipbook: 2", 10, 0, 9, prop_flipbook_loop_run, 1, 2 },
        { "wheels: the value", 29, 0, 4, prop_wheel_run, 8, 4 },
        { "static set 1: the value", 50, 1, 1, prop_static_run, 11, 1 },
        { "static pair: the value", 52, 0, 2, prop_static_run, 2, 2 },
        { "frame cycle: the parameter", 31, 3, 6000, prop_frame_cycle_run, 1, 3 },
        { "flames: the value", 36, 0, 1, prop_flames_run, 1, 1 },
        { "flags: the value", 45, 0, 2, prop_flag_wave_run, 1, 2 },
        { "offset static: the parameter", 51, 1, 6000, prop_static_offset_run, 1, 1 },
        { "fire: the parameter", 53, 2, 6000, prop_fire_run, 1, 2 },
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        // The previous case left the section past its own limit, so it has to return to 0 before
        // the new prop is made.
        g_script_section = 0;
        spawn(c.kind, c.update, c.parameter, c.value);
        EXPECT_EQ(tasks_with(c.update), c.made) << c.what;
        // The section moves one step per frame, so each frame is exactly one change. With survives
        // = 2, sections 1 and 2 keep the tasks and section 3 ends them; with survives = 0 the loop
        // is skipped and section 1 already ends the prop.
        for (s32 change = 1; change <= c.survives; ++change) {
            g_script_section = s16(change);
            frame();
            EXPECT_EQ(tasks_with(c.update), c.made) << c.what << ", change " << change;
        }
        g_script_section = s16(c.survives + 1);
        frame();
        EXPECT_EQ(tasks_with(c.update), 0u) << c.what;
    }
}

TEST_F(StageProps, TheSwingHangsItsModelFromACirclingPivotAndKeepsTheDrawnMatrix) {
    prop_record* p = spawn(8, prop_swing_run);
    ASSERT_NE(p, nullptr);
    for (u32 f = 0; f < 200; ++f) {
        g_draws.clear();
        frame();
        const std::vector<draw> d = draws_of(6923);
        ASSERT_EQ(d.size(), 1u) << f;
        // The comparison is byte for byte, so the stored matrix must be the very one drawn, scale
        // included, and not a recomputed near equal.
        EXPECT_EQ(std::memcmp(d[0].matrix, p->world_matrix, sizeof p->world_matrix), 0) << "the hanging parts follow what was drawn";
        EXPECT_LE(std::abs(p->angles[0]), 384);
        EXPECT_LE(std::abs(p->angles[2]), 384);
        // Scale 2.5, and the model's origin stays within reach of the pivot.
        EXPECT_NEAR(std::sqrt(d[0].matrix[0] * d[0].matrix[0] + d[0].matrix[1] * d[0].matrix[1] + d[0].matrix[2] * d[0].matrix[2]), 2.5f, 1e-4f);
        EXPECT_NEAR(d[0].matrix[12], p->position[0], 0.31f);
        EXPECT_NEAR(d[0].matrix[14], p->position[2], 0.31f);
    }
}

TEST_F(StageProps, ThePathSwingMovesAtItsCountsSpeedAndSavesItsMatrixAtAFifth) {
    // `step` is the distance covered in one update, written as path length over frame count.
    // Variant 1 runs 330 units: 1.65 a frame at count 7 and 2.2 at count 25.
    struct Case {
        s16 variant;
        s32 count;
        s16 model;
        u32 yaw;
        f32 step;
    };
    const Case cases[] = {
        { 0, 1, 6923, 0x4000, 269.0f / 200.0f }, { 1, 7, 6923, 0xC000, 330.0f / 200.0f },
        { 2, 13, 6922, 0xC000, 240.0f / 180.0f }, { 1, 25, 6923, 0xC000, 330.0f / 150.0f },
        { 0, 0, 6923, 0x4000, 269.0f / 200.0f },   // no cargo counted yet: the first speed
        { 2, 400, 6922, 0xC000, 240.0f / 150.0f },  // past 25: the last
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        prop_record* p = spawn(67, prop_path_swing_run, c.variant, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->model, c.model);
        EXPECT_EQ(u32(p->angles[1]), c.yaw);
        // The count is set after the spawn frame, so the amplitude is read first and the
        // difference over one more frame shows the speed for this count alone.
        p->count = c.count;
        const f32 before = p->amplitude;
        g_draws.clear();
        frame();
        EXPECT_FLOAT_EQ(p->amplitude - before, c.step) << c.variant << "," << c.count;
        const std::vector<draw> d = draws_of(u32(c.model));
        ASSERT_EQ(d.size(), 1u);
        const f32 drawn = std::sqrt(d[0].matrix[0] * d[0].matrix[0] + d[0].matrix[1] * d[0].matrix[1] + d[0].matrix[2] * d[0].matrix[2]);
        // The length of the first row gives a matrix's scale: 2.5 in the drawn one and 1.0 in the
        // saved one, so here, unlike the plain swing, the two are not interchangeable.
        const f32 saved = std::sqrt(p->world_matrix[0] * p->world_matrix[0] + p->world_matrix[1] * p->world_matrix[1] +
                                    p->world_matrix[2] * p->world_matrix[2]);
        EXPECT_NEAR(drawn, 2.5f, 1e-4f);
        EXPECT_NEAR(saved, 1.0f, 1e-4f);
    }
    // A variant the path table does not have makes nothing: ended before any draw.
    for (s16 variant : { 3, -1, 100 }) {
        task_free_all();
        task_start_tree(nullptr);
        // Uses spawner() and not spawn(), as there is no prop to return. The draw list is not
        // cleared between the two frames, so a draw in either would fail the case.
        spawner(67, variant, 0);
        g_draws.clear();
        frame();
        frame();
        EXPECT_EQ(tasks_with(prop_path_swing_run), 0u) << variant;
        EXPECT_TRUE(g_draws.empty()) << variant;
    }
}

TEST_F(StageProps, TheFlagAnimationAdvancesOnlyOnItsTwoStages) {
    // Pairs each stage with its own flag and with the other's: stage 1 answers to flag 95 and
    // stage 4 to flag 11. `clears_95` holds just for stage 1 in area 0; in area 37 the animation
    // runs to its end and leaves the flag raised.
    struct Case {
        u32 stage;
        u16 area;
        u32 flag;        // raised before the start
        bool advances;
        bool clears_95;
    };
    const Case cases[] = {
        { 1, 0, 95, true, true },     { 1, 37, 95, true, false },  { 4, 0, 11, true, false },
        { 1, 0, 11, false, false },   { 4, 0, 95, false, false },  { 2, 0, 95, false, false },
        { 0, 0, 11, false, false },   { 3, 0, 95, false, false },
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage = c.stage, g_area = c.area;
        g_event_flags[95] = 0;
        g_event_flags[c.flag] = 1;
        prop_record* p = spawn(18, prop_anim_on_flag_run, 0, 50);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->anim.tree, c.stage == 1 ? 1 : 25);
        // Starts at 1 because spawn() has already run the first update. The cap of 400 is what
        // stops the loop for props that never advance.
        u32 updates = 1;
        while (tasks_with(prop_anim_on_flag_run) && updates < 400) {
            frame();
            ++updates;
        }
        if (c.advances) {
            EXPECT_EQ(updates, 108u) << c.stage << "/" << c.area << ": ends in the update that reaches 108";
            EXPECT_EQ(g_event_flags[95], c.clears_95 ? 0 : (c.flag == 95 ? 1 : 0)) << c.stage << "/" << c.area;
        } else {
            EXPECT_EQ(updates, 400u) << c.stage;
            // Reading the record is valid here because the task is still running; in the other
            // branch it has ended.
            EXPECT_EQ(p->anim.frame, 0) << c.stage;
        }
    }
}

TEST_F(StageProps, ThePairAnimationDrawsNothingWhileAMotionIsMissing) {
    set_ready(503, false), set_ready(504, false);
    prop_record* p = spawn(9, prop_pair_anim_run);
    ASSERT_NE(p, nullptr);
    // Closed until flag 31: model 4780 at the world's origin, 5 deep.
    ASSERT_EQ(draws_of(4780).size(), 1u);
    // The spawner stands at z = -40 and x = 10, so these values show that the prop ignores its
    // spawn position.
    EXPECT_FLOAT_EQ(draws_of(4780)[0].matrix[14], -5.0f);
    EXPECT_FLOAT_EQ(draws_of(4780)[0].matrix[12], 0.0f);
    g_event_flags[31] = 1;
    // Each pass withholds one of the two motions for 50 frames. The 100 frames together exceed the
    // 78 the animation needs, so its frame reaches the end although nothing was drawn.
    for (bool a : { false, true }) {
        set_ready(503, a), set_ready(504, !a);
        for (u32 f = 0; f < 50; ++f) {
            g_draws.clear();
            frame();
            EXPECT_TRUE(g_draws.empty()) << "frame " << p->anim.frame;
        }
    }
    EXPECT_EQ(p->anim.frame, 78) << "the frame stops at 78";
    set_ready(503, true), set_ready(504, true);
    g_draws.clear();
    frame();
    ASSERT_EQ(draws_of(4781).size(), 1u);
    EXPECT_TRUE(draws_of(4780).empty());
}

TEST_F(StageProps, TheFiguresCountersCycleNoughtToAHundredInStep) {
    wqRandomize(5);
    prop_record* p = spawn(62, crowd_figures_run);
    ASSERT_NE(p, nullptr);
    // The starting count is random, so just its range is checked; from here on each value is
    // predicted from the one before.
    s32 last = crowd_figure_counter(p, 0);
    EXPECT_GE(last, 0);
    EXPECT_LE(last, 100);
    std::vector<s32> seen;
    // A cycle has 101 values, 0 to 100, so 250 frames cover it at least twice from any start and
    // the minimum and maximum below must both turn up.
    for (u32 f = 0; f < 250; ++f) {
        frame();
        const s32 now = crowd_figure_counter(p, 0);
        EXPECT_EQ(now, last == 100 ? 0 : last + 1);
        for (u32 i = 1; i < crowd_figure_count; ++i) EXPECT_EQ(crowd_figure_counter(p, i), now) << i;
        EXPECT_EQ(p->anim.frame, now);
        seen.push_back(now);
        last = now;
    }
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 0);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 100);
    // A counter out of its cycle starts it again.
    crowd_figure_counter(p, 3) = 500;
    crowd_figure_counter(p, 4) = -7;
    frame();
    EXPECT_EQ(crowd_figure_counter(p, 3), 0);
    EXPECT_EQ(crowd_figure_counter(p, 4), 0);
    g_event_flags[0] = 1;
    frame();
    EXPECT_EQ(tasks_with(crowd_figures_run), 0u);
}

TEST_F(StageProps, TheFiguresStandOnTwoTerraceRows) {
    // Each row steps 24 in x, and the second starts 14 lower in x and 37 higher in z. Figure 5 is
    // the second of its row: 65 + 24 = 89, at z = -9568.
    const f32 expect[8][2] = { { 79, -9605 }, { 103, -9605 }, { 127, -9605 }, { 151, -9605 },
                               { 65, -9568 }, { 89, -9568 },  { 113, -9568 }, { 137, -9568 } };
    for (u32 i = 0; i < crowd_figure_count; ++i) {
        f32 x, z;
        crowd_figure_place(i, &x, &z);
        EXPECT_EQ(x, expect[i][0]) << i;
        EXPECT_EQ(z, expect[i][1]) << i;
    }
}

TEST_F(StageProps, TheDriftStartsOnItsFlagAndEndsAfterThreeHundredFrames) {
    // For this kind the spawn value is the model number, hence the draw of model 777.
    prop_record* p = spawn(54, prop_drift_on_flag_run, 0, 777);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(draws_of(777).size(), 1u);
    for (u32 f = 0; f < 20; ++f) frame();
    EXPECT_EQ(p->position[0], 10.0f) << "still without flag 12";
    g_event_flags[12] = 1;
    u32 updates = 0;
    while (tasks_with(prop_drift_on_flag_run) && updates < 1000) {
        frame();
        ++updates;
        // Ten updates in, the sums show the rates: 5 in x and 1.5 in y per update, while the
        // angles turn by 0x300 and -0x400. The record is read inside the loop, while the prop
        // still lives.
        if (updates == 10) {
            EXPECT_FLOAT_EQ(p->position[0], 10.0f + 50.0f);
            EXPECT_FLOAT_EQ(p->position[1], -2.5f + 15.0f);
            EXPECT_EQ(p->angles[0], 10 * 0x300);
            EXPECT_EQ(p->angles[1], -10 * 0x400);
        }
    }
    EXPECT_EQ(updates, 302u) << "the update that finds the counter past 300 ends it";
}

TEST_F(StageProps, FlagsAndSectionsEndTheSimpleProps) {
    // Kind 5 until flag 19.
    prop_record* p = spawn(5, prop_static_until_flag_run, 0, 4321);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(draws_of(4321).size(), 1u);
    g_event_flags[19] = 1;
    g_draws.clear();
    // The flag is tested before drawing, so the update that ends the prop leaves no last draw.
    frame();
    EXPECT_EQ(tasks_with(prop_static_until_flag_run), 0u);
    EXPECT_TRUE(draws_of(4321).empty());
    // Kind 42 until section 2; kind 47 until flag 17 or section 2.
    for (u32 trigger = 0; trigger < 3; ++trigger) {
        task_free_all();
        task_start_tree(nullptr);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_script_section = 0;
        spawner(42, 0, 1);
        spawner(47, 0, 1);
        g_draws.clear();
        frame();
        frame();
        // The list was cleared before both frames, so two draws mean one per frame, the spawn
        // frame included.
        EXPECT_EQ(draws_of(6392).size(), 2u);
        ASSERT_EQ(draws_of(5107).size(), 2u);
        EXPECT_EQ(draws_of(5107)[0].call, "model_draw_alpha");
        EXPECT_FLOAT_EQ(draws_of(5107)[0].alpha, 0.8f);
        if (trigger == 0) g_script_section = 2;
        if (trigger == 1) g_event_flags[17] = 1;
        // Section 3 is reached without passing through 2 and both props live on, so the rule is
        // equality with 2 and not "2 or later". Flag 17 ends the glow alone.
        if (trigger == 2) g_script_section = 3;
        frame();
        EXPECT_EQ(tasks_with(prop_world_model_run), trigger == 0 ? 0u : 1u) << trigger;
        EXPECT_EQ(tasks_with(prop_glow_run), trigger == 2 ? 1u : 0u) << trigger;
    }
}

TEST_F(StageProps, TheFlipbookShowsEachModelUpToItsEndCountThenEnds) {
    // The value 900 is the first model and the z angle carries the end count 3, which gives four
    // models, 900 to 903, at one per frame. The ten frames leave six in which nothing more may be
    // drawn.
    spawner(33, 0, 900, 3);
    std::vector<u32> shown;
    for (u32 f = 0; f < 10; ++f) {
        g_draws.clear();
        frame();
        for (const draw& d : g_draws) shown.push_back(d.model);
    }
    EXPECT_EQ(shown, (std::vector<u32>{ 900, 901, 902, 903 }));
    EXPECT_EQ(tasks_with(prop_flipbook_run), 0u);
}

TEST_F(StageProps, ThePosedFiguresEndTogetherOnFlagNought) {
    spawner(61, 0, 1);
    frame();
    frame();
    // One spawner makes all nine figures, each a task of its own, and each must see the flag in
    // the same frame.
    EXPECT_EQ(tasks_with(prop_actor_static_run), 9u);
    g_event_flags[0] = 1;
    frame();
    EXPECT_EQ(tasks_with(prop_actor_static_run), 0u);
}

TEST_F(StageProps, ThePreloadEndsAtOnce) {
    spawner(78, 0, 1);
    frame();
    frame();
    EXPECT_EQ(tasks_with(prop_preload_run), 0u);
}

} // namespace
