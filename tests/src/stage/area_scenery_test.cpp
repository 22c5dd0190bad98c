// Area scenery: what a preload and a switch queue (against a recording of the resource jobs),
// and what the scenery task draws of the current area, on tables of the test's own; the
// stage tables' own consistency.
#include "stage_draw_recorder.h"

#include <utility>
#include <vector>

#include "area_scenery.h"
#include "framework_services.h"
#include "game_state.h"
#include "model_content.h"
#include "point_lights.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "../../../tools/content/scenery_pack.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr s16 model_alone_a = 6301;    // stage 0's scenery group (300): loaded by itself
constexpr s16 model_alone_b = 6302;
constexpr s16 model_no_group = 9100;   // in no group: loaded by itself too
constexpr s16 model_in_group = s16(model_id_box_prop);   // the resident group 236: loaded as a group

const scenery_piece test_pieces[] = {
    { model_alone_a, scenery_kind_plain },   // 0
    { model_alone_b, scenery_kind_plain },   // 1
    { model_in_group, scenery_kind_plain },  // 2
    { model_no_group, scenery_kind_plain },  // 3
};
const scenery_row test_rows[] = {
    scenery_make_row({}),
    scenery_make_row({ 0, 1, 2 }),
    scenery_make_row({ 1, 3 }),
    scenery_make_row({ 3, 7, 0 }),   // 7 is past the piece table: the row ends there
};
const scenery_tables test_tables = { test_rows, std::size(test_rows), test_pieces, std::size(test_pieces) };

using job = std::pair<u32, u32>;   // type, argument
std::vector<job> g_jobs;
s32 record_job(res_job& j) {
    g_jobs.push_back({ j.type, j.argument });
    return res_job_done;
}

struct Scenery : StageFrame {
    Scenery() {
        for (u32 type = 0; type <= res_job_model_unload_all; ++type) res_queue_set_handler_for_test(type, record_job);
        res_queue_reset();
        g_jobs.clear();
        g_scene = scene_stage_play;
        g_stage = 0;
        g_stage_flags = 0;
        g_point_lights_on = 0;
        stage_area_task_start();
        area_scenery_set_tables_for_test(&test_tables);
    }
    ~Scenery() {
        res_queue_reset();
        for (u32 type = 0; type <= res_job_model_unload_all; ++type) res_queue_set_handler_for_test(type, nullptr);
        area_scenery_set_tables_for_test(nullptr);
    }
    static std::vector<job> jobs() {
        g_jobs.clear();
        res_wait_all();
        return g_jobs;
    }
};

const job load(s16 model) { return { res_job_model_load, u32(model) }; }
const job unload(s16 model) { return { res_job_model_unload, u32(model) }; }
const job load_group(u32 group) { return { res_job_model_group_load, group }; }
const job unload_group(u32 group) { return { res_job_model_group_unload, group }; }

TEST(AreaScenery, PreloadLoadsWhatTheAreaAddsAndSwitchFreesWhatItLeaves) {
    Scenery s;
    EXPECT_EQ(g_area_scenery, 0);
    EXPECT_EQ(g_area_scenery_prev, 0);
    struct Step {
        bool preload;
        s32 operand;
        std::vector<job> expected;
        s16 area, prev;   // afterwards
    };
    const Step steps[] = {
        { true, 0, {}, 0, 0 },   // an empty row loads nothing
        { true, 1, { load(model_alone_a), load(model_alone_b), load_group(model_content_group) }, 0, 0 },
        { false, 1, {}, 1, 0 },   // area 0 had nothing to free
        { true, 2, { load(model_no_group) }, 1, 0 },   // piece 1 is shared: not loaded again
        { false, 2, { unload(model_alone_a), unload_group(model_content_group) }, 2, 1 },   // piece 1 stays
        { true, 2, { load(model_no_group) }, 2, 1 },   // the current area again: what it has and area 1 had not
        { true, 0x10003, {}, 2, 1 },   // the operand's low 16 bits; row 3 ends at its bad piece, before piece 0
        { false, 0x10003, { unload(model_alone_b) }, 3, 2 },
    };
    for (const Step& st : steps) {
        if (st.preload) area_scenery_preload(st.operand);
        else area_scenery_switch(st.operand);
        EXPECT_EQ(Scenery::jobs(), st.expected) << (st.preload ? "preload " : "switch ") << st.operand;
        EXPECT_EQ(g_area_scenery, st.area) << st.operand;
        EXPECT_EQ(g_area_scenery_prev, st.prev) << st.operand;
    }
}

TEST(AreaScenery, AreasOutsideTheTablesLoadNothingFreeEverythingAndDrawNothing) {
    Scenery s;
    area_scenery_preload(1);
    area_scenery_switch(1);
    Scenery::jobs();
    for (s32 operand : { 4, 99, 0xFFFF, 0x7FFF }) {
        area_scenery_preload(operand);
        EXPECT_TRUE(Scenery::jobs().empty()) << operand;
    }
    area_scenery_switch(99);
    EXPECT_EQ(Scenery::jobs(), (std::vector<job>{ unload(model_alone_a), unload(model_alone_b), unload_group(model_content_group) }));
    EXPECT_EQ(g_area_scenery, 99);
    EXPECT_TRUE(s.frame().empty());
    area_scenery_switch(0xFFFF);
    EXPECT_EQ(g_area_scenery, -1);
    EXPECT_TRUE(s.frame().empty());
}

// ---- Drawing ---------------------------------------------------------------------------------

// A one-box model whose bounding sphere sits at z (ahead of the camera when negative).
void load_box_at(s16 id, f32 z) {
    using namespace wqcontent;
    const float lo[3] = { -1, -1, z - 1 }, hi[3] = { 1, 1, z + 1 };
    ModelPlan plan = sceneryModel({ { { lo[0], lo[1], lo[2] }, { hi[0], hi[1], hi[2] }, 1, 1, 1 } });
    const std::vector<u8> bytes = writeModel(plan);
    model_load_now(u32(id), bytes.data(), u32(bytes.size()), nullptr);
    ASSERT_NE(model_get_handle(u32(id)), nullptr) << id;
}

struct DrawCase {
    const char* what;
    s16 kind;
    f32 z;
    u8 point_lights;
    const char* call;   // null: not drawn
    u32 layer;          // while drawn
};

TEST(AreaScenery, TheTaskDrawsTheCurrentRowByKindBehindASortBias) {
    const DrawCase cases[] = {
        { "plain", scenery_kind_plain, -100, 0, "model_draw", 8 },
        { "plain under point lights", scenery_kind_plain, -100, 1, "model_draw", 8 },
        { "point-lit, lights off", scenery_kind_point_lit, -100, 0, "model_draw", 8 },
        { "point-lit, lights on", scenery_kind_point_lit, -100, 1, "model_draw_alt_lights", 8 },
        { "layer 7", scenery_kind_layer_7, -100, 0, "model_draw", 7 },
        { "behind the camera", scenery_kind_plain, 100, 0, nullptr, 0 },
        { "layer 7, behind the camera", scenery_kind_layer_7, 100, 0, nullptr, 0 },
    };
    for (const DrawCase& c : cases) {
        Scenery s;
        g_focal_scale = 640.0f;
        matrix_identity();
        matrix_get(g_camera_slots[0].view);
        const scenery_piece pieces[] = { { 6303, c.kind } };
        const scenery_row rows[] = { scenery_make_row({}), scenery_make_row({ 0 }) };
        const scenery_tables t = { rows, 2, pieces, 1 };
        area_scenery_set_tables_for_test(&t);
        load_box_at(6303, c.z);
        g_area_scenery = 1;
        g_point_lights_on = c.point_lights;
        g_render.model_layer = 8;
        const std::vector<drawn> d = s.frame();
        if (c.call) {
            ASSERT_EQ(d.size(), 1u) << c.what;
            EXPECT_EQ(d[0].call, c.call) << c.what;
            EXPECT_EQ(d[0].model, 6303u) << c.what;
            EXPECT_EQ(d[0].layer, c.layer) << c.what;
            EXPECT_EQ(d[0].sort_bias, -100000.0f) << c.what;
        } else {
            EXPECT_TRUE(d.empty()) << c.what;
        }
        EXPECT_EQ(g_render.model_layer, 8u) << c.what;
        EXPECT_EQ(g_render.sort_bias, 0.0f) << c.what;
        EXPECT_EQ(matrix_depth(), 0u) << c.what;

        g_stage_flags = 0x20;
        EXPECT_TRUE(s.frame().empty()) << "scenery hidden, " << c.what;
        model_release(6303);
    }
}

TEST(AreaScenery, AModelNotLoadedIsSkippedAndTheRestOfTheRowDrawn) {
    Scenery s;
    g_focal_scale = 640.0f;
    matrix_identity();
    matrix_get(g_camera_slots[0].view);
    load_box_at(model_alone_b, -50);
    model_release(u32(model_alone_a));
    g_area_scenery = 2;   // pieces 1 and 3: 3 not loaded
    std::vector<drawn> d = s.frame();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].model, u32(model_alone_b));
    g_area_scenery = 3;   // pieces 3, then the bad index ends the row before piece 0
    load_box_at(model_alone_a, -50);
    EXPECT_TRUE(s.frame().empty());
    model_release(u32(model_alone_a));
    model_release(u32(model_alone_b));
}

// Every stage's rows name only pieces of their table, and stage 0's pieces are the pack's models.
TEST(SceneryTables, RowsNamePiecesOfTheirTableAndStage0sPackHoldsEveryPiece) {
    for (u32 stage = 0; stage < scenery_stage_count; ++stage) {
        const scenery_tables& t = scenery_stage_tables[stage];
        for (u32 r = 0; r < t.row_count; ++r)
            for (s16 p : t.rows[r].piece) {
                if (p != scenery_row_end) {
                    EXPECT_LT(u32(p), t.piece_count) << stage << " row " << r;
                }
            }
    }
    EXPECT_GE(scenery_stage0_group, scenery_group_alone_from) << "pieces load one by one";
    const std::vector<std::vector<u8>> models = wqcontent::sceneryStage0Models();
    ASSERT_EQ(models.size(), scenery_stage0_model_count);
    for (u32 i = 0; i < models.size(); ++i) {
        EXPECT_EQ(model_data_validate(models[i].data(), models[i].size(), nullptr, 0, 0), model_ok) << i;
        model_header h;
        std::memcpy(&h, models[i].data(), sizeof h);
        EXPECT_GT(h.bounds[3], 0.0f) << "a piece without bounds is never drawn, " << i;
        EXPECT_EQ(model_group_of(scenery_stage0_model_ids.id[i]), scenery_stage0_group) << i;
    }
}

// Stage 0's corridor: a row that shows a stretch of road shows the walls beside it and the gate
// at the corridor's end, so that a camera looking down the corridor (the flights between its
// areas) never sees road over black.
TEST(SceneryTables, Stage0RowsShowTheWallsAndTheGateWithEveryFloorTheyShow) {
    struct Stretch {
        s16 floor, left_wall, right_wall;   // piece indices
    };
    const Stretch stretches[] = { { 0, 3, 4 }, { 1, 3, 4 }, { 2, 5, 6 } };
    const scenery_tables& t = scenery_stage_tables[0];
    for (u32 r = 0; r < t.row_count; ++r) {
        const scenery_row& row = t.rows[r];
        const auto has = [&](s16 piece) {
            for (s16 p : row.piece)
                if (p == piece) return true;
            return false;
        };
        for (const Stretch& s : stretches) {
            if (!has(s.floor)) continue;
            EXPECT_TRUE(has(s.left_wall) && has(s.right_wall)) << "row " << r << " shows floor piece " << s.floor;
        }
        // The gate closes the corridor's far end: a row showing any stretch of it shows the gate,
        // or the camera looking down the corridor sees black past the walls' end.
        if (has(0) || has(1) || has(2)) {
            EXPECT_TRUE(has(10)) << "row " << r << " shows the corridor without its end";
        }
    }
}

} // namespace
