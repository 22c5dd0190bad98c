// The scenery props: the built-in sets and places and the rules they keep, the sets a variant
// makes (and the variants that make nothing), the flipbooks' skipped ids, the frame cycle's end
// count, the wheels, the car's texture preparation and the waving flags, both of which edit
// loaded model data through the bounded vertex walk.
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "../../../tools/content/model_writer.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "scenery_props.h"
#include "scenery_sets.h"
#include "stage_fixture.h"
#include "stage_services.h"
#include "actor_registry.h"

// Drives scenery spawners through real frames and checks the records they make, the models drawn
// and the changes written into loaded model data. A spawner acts only when a frame runs it, so
// each test places one, steps a frame and then finds the results by update function or in the
// recorded draws. The draw list has to be cleared before a frame whose draws are to be counted.
// The texture and flag tests put small models in the shared bank, which outlives the tasks, and
// read the vertices back from there.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

using stage_test::draw;
using stage_test::g_draws;
using stage_test::Stage;

class Scenery : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_game_mode = 0, g_area = 0, g_stage = 0, g_script_section = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        target_slots_clear();
    }
    // The bank is not tied to the task tree, so models loaded by a test are released one by one.
    // The stage goes back to 1, not to the 0 used by these tests.
    void TearDown() override {
        for (u32 id : loaded_) model_release(id);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage = 1, g_area = 0;
        target_slots_clear();
        Stage::TearDown();
    }
    // Unlike a direct constructor call, this queues a task that makes its props when it is first
    // updated, so nothing exists until the next frame. The kind is narrowed to eight signed bits
    // and must fit them. The z angle doubles as a plain number for kinds that read it so, such as
    // the end count of kind 31.
    static actor* spawner(s32 kind, s16 parameter, u16 value, u32 yaw = 0, s32 angle_z = 0) {
        actor* s = reinterpret_cast<actor*>(task_create(prop_spawn_run, sizeof(actor)));
        task_clear_work(&s->task);
        s->flags = actor_alive;
        s->target_index = -1;
        s->focus_index = 255;
        s->pos[0] = 10.0f, s->pos[1] = -2.5f, s->pos[2] = -40.0f;
        s->angle_y = yaw;
        s->angle_z = u32(angle_z);
        s->hp = s16(value);
        s->model.model_type = parameter;
        s->variant = s8(kind);
        return s;
    }
    // Returns the records in task list order. The set and wheel tests index the result against
    // their tables, so they depend on props being appended in row order.
    static std::vector<prop_record*> all(task_update_fn update) {
        std::vector<prop_record*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == update) out.push_back(prop_of(t));
        return out;
    }
    // A one-part model of whole vertices at these (x, u, v), loaded into the bank as `id`.
    void load(u32 id, const std::vector<std::array<f32, 3>>& xuv) {
        wqcontent::ModelPart part;
        wqcontent::ModelBlock block;
        block.flags = 0;   // a plain list
        // Every vertex starts with z at 0, so any z found later was written by the code under
        // test.
        for (const auto& p : xuv) block.vertices.push_back({ p[0], 1.0f, 0.0f, 0, 0, 1, p[1], p[2] });
        part.blocks.push_back(block);
        wqcontent::ModelPlan plan;
        plan.parts.push_back(part);
        const std::vector<u8> bytes = wqcontent::writeModel(plan);
        model_load_now(id, bytes.data(), u32(bytes.size()), nullptr);
        ASSERT_NE(model_get_handle(id), nullptr) << id;
        // Recorded only after the load has succeeded, so the tear-down does not release an id that
        // never loaded.
        loaded_.push_back(id);
    }
    // Steps over one part header and one block header, so it reaches only the first block of the
    // first part, which is the shape that load builds. The index is not checked against the vertex
    // count.
    static model_vertex* vertex(u32 id, u32 i) {
        return reinterpret_cast<model_vertex*>(model_get_handle(id) + model_parts_offset + sizeof(model_part_header) +
                                               sizeof(model_block_header) + i * sizeof(model_vertex));
    }
    static model_part_header* part(u32 id) { return reinterpret_cast<model_part_header*>(model_get_handle(id) + model_parts_offset); }
    // Copies the raw bits of a float so that its lowest bit can be tested.
    static u32 bits(f32 v) {
        u32 b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }

    std::vector<u32> loaded_;
};

TEST(ScenerySets, TheTablesKeepTheirRules) {
    EXPECT_EQ(static_set_rows_0[0].model, 6002);
    EXPECT_EQ(static_set_rows_0[0].yaw, -14498);
    EXPECT_EQ(static_set_rows_2[0].model, 6741);
    EXPECT_EQ(static_set_rows_2[0].z, -1580.5f);
    for (u32 v = 0; v < static_set_count; ++v)
        for (u32 i = 0; i < static_set_sizes[v]; ++i) {
            const static_set_row& r = static_set_rows[v][i];
            // Checked as a signed number first, because a negative id would turn into a huge one
            // in the unsigned comparison below.
            EXPECT_GT(r.model, 0) << v << "/" << i;
            EXPECT_LT(u32(r.model), model_id_count) << v << "/" << i;
            EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z)) << v << "/" << i;
        }
    for (f32 s : static_set_z_scales) EXPECT_TRUE(s > 0.0f && s <= 1.0f);
    EXPECT_EQ(wheel_places[0][0], -907.0f);
    EXPECT_EQ(wheel_places[0][2], -1306.0f);
    EXPECT_LT(u32(wheel_model_first) + wheel_count, model_id_count);
    for (u32 i = 0; i < flag_group_count; ++i) {
        EXPECT_GE(flag_group_models[i], 6150) << i;
        EXPECT_LT(flag_group_models[i], 6150 + s32(flag_cloth_count)) << i;
    }
    // A gap's target is no gap itself, and no loop lands on a gap it would not step over.
    std::set<s16> gaps;
    for (const flipbook_step& s : flipbook_gaps) gaps.insert(s.from);
    // Since no target is itself a gap, a single lookup is enough to reach an id that exists.
    for (const flipbook_step& s : flipbook_gaps) EXPECT_EQ(gaps.count(s.to), 0u) << s.from;
}

TEST_F(Scenery, EachStaticSetMakesItsRowsAndAnotherVariantMakesNothing) {
    for (s16 variant = 0; variant < s16(static_set_count); ++variant) {
        task_free_all();
        task_start_tree(nullptr);
        spawner(50, variant, 4);
        frame();
        const std::vector<prop_record*> made = all(prop_static_run);
        ASSERT_EQ(made.size(), static_set_sizes[variant]) << variant;
        for (u32 i = 0; i < made.size(); ++i) {
            const static_set_row& r = static_set_rows[variant][i];
            const prop_record* p = made[i];
            EXPECT_EQ(p->model, r.model);
            // The rows hold stage positions: the spawner stands at x 10 and z -40, and neither is
            // added.
            EXPECT_EQ(p->position[0], r.x);
            EXPECT_EQ(p->position[2], r.z);
            EXPECT_EQ(p->angles[1], r.yaw);
            EXPECT_EQ(p->index, variant);
            EXPECT_EQ(p->counters[0], s32(i));
            EXPECT_EQ(p->value, 4);
            EXPECT_EQ(p->scale[0], 1.0f);
            // One variant alone shrinks its rows in depth, each by its own factor; x keeps its
            // full size there too.
            EXPECT_EQ(p->scale[2], u32(variant) == static_set_scaled_variant ? static_set_z_scales[i] : 1.0f);
        }
    }
    // Variants beyond either end of the table, including the extremes of a signed byte, must be
    // refused before they are used as an index.
    for (s16 variant : { -1, 6, 127, -128 }) {
        task_free_all();
        task_start_tree(nullptr);
        // Each created task takes the next serial. With the first probe at n, the spawner gets n +
        // 1 and the second probe n + 2, so even a prop that was made and ended at once would show
        // up as a higher number.
        const u32 before = task_create(nullptr, sizeof(task_header))->serial;
        spawner(50, variant, 4);
        frame();
        EXPECT_EQ(task_create(nullptr, sizeof(task_header))->serial, before + 2) << variant << ": only the spawner was made";
    }
}

TEST_F(Scenery, TheStaticPairStandsEitherSideTurnedByTheSpawner) {
    spawner(52, 0, 2, 0x8000);
    g_draws.clear();
    frame();
    const std::vector<prop_record*> made = all(prop_static_run);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->model, 6249);
    EXPECT_EQ(made[1]->model, 6250);
    // Half a turn negates the x and z offsets and leaves the height: an offset of (-9.29, 11.5,
    // 22.68) from (10, -2.5, -40) ends at (19.29, 9, -62.68).
    EXPECT_NEAR(made[0]->position[0], 10.0f + 9.29f, 1e-3f);
    EXPECT_NEAR(made[0]->position[1], -2.5f + 11.5f, 1e-3f);
    EXPECT_NEAR(made[0]->position[2], -40.0f - 22.68f, 1e-3f);
    EXPECT_NEAR(made[1]->position[0], 10.0f - 9.29f, 1e-3f);
    EXPECT_EQ(made[0]->angles[1], 0x8000);
    // The second piece faces the opposite way, and its yaw is the plain sum 0x8000 + 0x8000, not
    // wrapped to 16 bits.
    EXPECT_EQ(made[1]->angles[1], 0x10000);
}

TEST_F(Scenery, TheLoopingFlipbooksNeverShowTheMissingIds) {
    const std::set<u32> missing = { 4247, 4248, 4259, 4260, 4264, 4265, 4276, 4281, 4292, 4293 };
    for (s32 kind : { 6, 10 }) {
        task_free_all();
        task_start_tree(nullptr);
        spawner(kind, 0, 1);
        std::vector<u32> shown;
        for (u32 f = 0; f < 130; ++f) {
            g_draws.clear();
            frame();
            for (const draw& d : g_draws) shown.push_back(d.model);
        }
        // Exactly one model per frame, so neighbours in the list are also neighbours in time.
        ASSERT_EQ(shown.size(), 130u) << kind;
        for (u32 m : shown) EXPECT_EQ(missing.count(m), 0u) << kind << ": " << m;
        if (kind == 6) {
            EXPECT_EQ(shown[0], 4249u);
            for (u32 i = 1; i < shown.size(); ++i)
                if (shown[i - 1] == 4295) EXPECT_EQ(shown[i], 4249u) << "the loop skips its own missing start";
        } else {
            EXPECT_EQ(shown[0], 4393u);
            for (u32 i = 1; i < shown.size(); ++i)
                if (shown[i - 1] == 4401) EXPECT_EQ(shown[i], 4393u);
        }
    }
}

TEST_F(Scenery, TheFrameCycleRestartsAboveItsEndCount) {
    struct Case {
        s32 end_count;
        std::vector<u32> shown;
    };
    // The count restarts once it passes the end count, not when it reaches it: with 2 it shows
    // offsets 0, 1 and 2 before starting over. With 0 or a negative count each step is already
    // past the end, so the first model stays.
    const Case cases[] = {
        { 0, { 6000, 6000, 6000, 6000, 6000 } },
        { 2, { 6000, 6001, 6002, 6000, 6001 } },
        { -5, { 6000, 6000, 6000, 6000, 6000 } },
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        // The value is the first model id and the z angle carries the end count.
        spawner(31, 9, 6000, 0, c.end_count);
        std::vector<u32> shown;
        for (u32 f = 0; f < 5; ++f) {
            g_draws.clear();
            frame();
            for (const draw& d : g_draws) shown.push_back(d.model);
        }
        EXPECT_EQ(shown, c.shown) << c.end_count;
    }
}

TEST_F(Scenery, TheWheelsTurnAndTwoOfThemAreNeverDrawn) {
    spawner(29, 0, 3);
    frame();
    const std::vector<prop_record*> wheels = all(prop_wheel_run);
    ASSERT_EQ(wheels.size(), wheel_count);
    g_draws.clear();
    // The first frame only made the wheels; this is their first update, which is why the angles
    // below show a single step of -0x100.
    frame();
    std::set<u32> drawn;
    for (const draw& d : g_draws) drawn.insert(d.model);
    // 7540 is absent although its wheel has a record and turns like the rest.
    EXPECT_EQ(drawn, (std::set<u32>{ 7537, 7538, 7539, 7541, 7542, 7543 }));
    for (u32 i = 0; i < wheel_count; ++i) {
        EXPECT_EQ(wheels[i]->position[0], wheel_places[i][0]) << i;
        // Each wheel turns about one axis, yaw or pitch, and the other angle has to stay at zero.
        EXPECT_EQ(wheels[i]->angles[1], wheel_turns_yaw(i) ? -0x100 : 0) << i;
        EXPECT_EQ(wheels[i]->angles[0], wheel_turns_yaw(i) ? 0 : -0x100) << i;
    }
    const std::vector<draw> first = draws_of(7537);
    ASSERT_EQ(first.size(), 1u);
    // The drawing offset goes into the matrix alone: x becomes -907 + 17 = -890 and y 151 - 5 =
    // 146, while the record keeps the position from the table.
    EXPECT_FLOAT_EQ(first[0].matrix[12], -907.0f + 17.0f);
    EXPECT_FLOAT_EQ(first[0].matrix[13], 151.0f - 5.0f);
}

TEST_F(Scenery, TheCarPreparationWaitsForItsModelsThenHandsOverInTheSameUpdate) {
    spawner(3, 0, 1);
    frame();
    ASSERT_EQ(tasks_with(prop_uv_prep_run), 1u);
    task_header* task = nullptr;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == prop_uv_prep_run) task = t;
    // The reference is kept across the hand-over, which changes the update function but leaves the
    // same task and work block in place.
    const uv_prep_work& w = *task_work<uv_prep_work>(task);
    // With none of the models loaded, the task has to keep waiting without counting anything.
    for (u32 f = 0; f < 5; ++f) frame();
    EXPECT_EQ(w.prepared_count, 0);
    EXPECT_EQ(task->update, prop_uv_prep_run);

    load(5673, { { 2.0f, 0.9f, 0.6f } });
    load(5672, { { 2.0f, 0.9f, 0.6f } });
    frame();
    EXPECT_EQ(w.prepared_count, 2);
    EXPECT_EQ(task->update, prop_uv_prep_run);
    EXPECT_FLOAT_EQ(vertex(5673, 0)->u, 0.3f);
    EXPECT_FLOAT_EQ(vertex(5673, 0)->v, 0.4f);
    // A rewritten vertex carries a mark in the lowest bit of its v. That shifts the value by at
    // most one rounding step, which the float comparison above tolerates.
    EXPECT_EQ(bits(vertex(5673, 0)->v) & 1u, 1u);
    EXPECT_FLOAT_EQ(vertex(5672, 0)->u, 0.9f);
    EXPECT_EQ(part(5673)->pass[2] & uv_prep_part_mark, uv_prep_part_mark);
    EXPECT_EQ(part(5673)->second_colour, uv_prep_part_colour);
    frame();
    EXPECT_FLOAT_EQ(vertex(5673, 0)->u, 0.3f) << "each model is prepared once";

    // The third model completes the preparation, and the update function must already be the
    // scroll one after this same frame, although the fourth never loads.
    load(5670, { { 2.0f, 0.9f, 0.6f } });
    frame();
    EXPECT_EQ(w.prepared_count, 3);
    EXPECT_EQ(task->update, car_texture_scroll_run) << "three of four are enough";
    // The scroll state has to be filled in before its first update, so it is checked straight
    // after the hand-over.
    EXPECT_FLOAT_EQ(w.scroll.reference[1], uv_prep_eye_height);
}

TEST_F(Scenery, EachCarModelTakesItsOwnTextureRule) {
    struct Case {
        u32 slot, stage;
        f32 u, v;
        bool changed;
    };
    // The rule depends on both the model's slot and the stage: slot 3 keeps its coordinates on
    // stage 0, but on stage 14 its u goes from 0.9 to 0.3.
    const Case cases[] = {
        { 0, 0, 0.3f, 0.4f, true },  { 0, 14, 0.3f, 0.2f, true },  { 1, 0, 0.9f, 0.4f, true },
        { 1, 14, 0.3f, 0.2f, true }, { 2, 0, 0.9f, 0.4f, true },   { 3, 0, 0.9f, 0.6f, false },
        { 3, 14, 0.3f, 0.6f, true }, { 4, 0, 0.9f, 0.6f, false },
    };
    for (const Case& c : cases) {
        g_stage = c.stage;
        wqcontent::ModelPart p;
        wqcontent::ModelBlock b;
        b.vertices = { { 1, 0, 0, 0, 0, 1, 0.9f, 0.6f }, { 2, 0, 0, 0, 0, 1, 0.9f, 0.6f }, { 3, 0, 0, 0, 0, 1, 0.9f, 0.6f } };
        p.blocks.push_back(b);
        wqcontent::ModelPlan plan;
        plan.parts.push_back(p);
        std::vector<u8> m = wqcontent::writeModel(plan);
        // The result is the number of vertices rewritten: all three, or none where the rule leaves
        // the model alone.
        EXPECT_EQ(uv_prep_model(c.slot, m.data(), u32(m.size())), c.changed ? 3u : 0u) << c.slot << "/" << c.stage;
        model_vertex v;
        std::memcpy(&v, m.data() + model_parts_offset + sizeof(model_part_header) + sizeof(model_block_header), sizeof v);
        EXPECT_FLOAT_EQ(v.u, c.u) << c.slot << "/" << c.stage;
        EXPECT_FLOAT_EQ(v.v, c.v) << c.slot << "/" << c.stage;
        if (c.changed) EXPECT_EQ(bits(v.v) & 1u, 1u);
    }
}

TEST_F(Scenery, TheFlagsWaveTheirClothAndShowAllOnTheirCue) {
    // One vertex within the first unit of the pole, one on the positive side and one on the
    // negative, so that the direction of the wave shows as well as its size.
    load(6150, { { 0.5f, 0, 0 }, { 3.0f, 0, 0 }, { -7.0f, 0, 0 } });
    spawner(45, 0, 5);
    g_draws.clear();
    frame();
    ASSERT_EQ(tasks_with(prop_flag_wave_run), 1u);
    EXPECT_EQ(g_draws.size(), 8u) << "six flags and two poles before the cue";
    EXPECT_EQ(vertex(6150, 0)->z, 0.0f) << "a vertex at the pole stays";
    const f32 x3 = vertex(6150, 1)->x, x7 = vertex(6150, 2)->x;
    // The angle falls by 512 for each unit of x: at x = 3 and phase 0 it is 65536 - 1536 = 64000,
    // a small negative angle, so z comes out near +0.044. At x = -7 it is +3584, giving about
    // +0.236.
    EXPECT_FLOAT_EQ(vertex(6150, 1)->z, -x3 * 0.1f * wqSin(angle_to_radians(65536 - 3 * 512)));
    EXPECT_FLOAT_EQ(vertex(6150, 2)->z, -x7 * 0.1f * wqSin(angle_to_radians(7 * 512)));
    // The phase grew by 0x200 after each of the four cloths.
    EXPECT_FLOAT_EQ(flag_wave_cloth(6150, 0, 0x800), 2u);
    // The bend is worked out afresh and not added to the old z: at phase 0x800 the angle is 2048 -
    // 1536 = 512, so z moves to about -0.015.
    EXPECT_FLOAT_EQ(vertex(6150, 1)->z, -x3 * 0.1f * wqSin(angle_to_radians(0x800 - 3 * 512)));

    // The cue needs this camera path at this frame; the draws then rise from 8 to 13.
    g_camera_path_id = 58;
    g_camera_path_frame = 500;
    g_draws.clear();
    frame();
    EXPECT_EQ(g_draws.size(), 13u);
    g_camera_path_id = 0;
    // Reaching this area ends the flag task within a single frame.
    g_area = 14;
    frame();
    EXPECT_EQ(tasks_with(prop_flag_wave_run), 0u);
}

} // namespace
