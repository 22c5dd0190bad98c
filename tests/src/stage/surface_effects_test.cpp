// Props that edit loaded models in place: the water's ripples, the shimmering models (which
// vertices move, which stage rules end them) and the car's scrolling textures (which path its
// first phase reads, the second phase's base rates, the two-player wheel). Edits go through the
// bounded walk, so a truncated model is left alone.
#include "path_rig_fixture.h"

#include <array>
#include <cmath>
#include <memory>

#include "../../../tools/content/model_writer.h"
#include "model_data.h"
#include "prop_kinds.h"
#include "scenery_props.h"
#include "small_props.h"
#include "surface_effects.h"

using namespace stage_test;

namespace {

// GoogleTest takes ownership of the environment and deletes it, so nothing here frees it. The
// variable exists to make the registration run during static initialisation, before the tests
// start.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// A one-part model of whole vertices at (x, y, z) with u = 0.5, v = 0.25.
std::vector<u8> model_of(const std::vector<std::array<f32, 3>>& points) {
    wqcontent::ModelPart part;
    wqcontent::ModelBlock block;
    block.flags = 0;   // a plain list of whole vertices
    // Both starting texture values are exact floats, and 0.25 has a clear lowest bit. The tests
    // can therefore recognise an edit by u differing from 0.5 and by the lowest bit of v being
    // set.
    for (const auto& p : points) block.vertices.push_back({ p[0], p[1], p[2], 0, 1, 0, 0.5f, 0.25f });
    part.blocks.push_back(block);
    wqcontent::ModelPlan plan;
    plan.parts.push_back(part);
    return wqcontent::writeModel(plan);
}
// Points straight into the model's bytes, so a later read sees edits made in place. The offset
// skips one part header and one block header, which holds only for the first block of the first
// part, as model_of lays it out. The index is not checked against the vertex count.
model_vertex* vertex_in(u8* model, u32 i) {
    return reinterpret_cast<model_vertex*>(model + model_parts_offset + sizeof(model_part_header) + sizeof(model_block_header) +
                                           i * sizeof(model_vertex));
}
model_part_header* part_in(u8* model) { return reinterpret_cast<model_part_header*>(model + model_parts_offset); }
// Copies the float's bytes, because reading them through a cast pointer would break the aliasing
// rules.
u32 bits(f32 v) {
    u32 b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

TEST(ShimmerEdit, WithoutItsSwitchOnlyTheFarVerticesMove) {
    for (bool all : { false, true }) {
        // The depths straddle the limit: -1870.0 and -2400.0 count as far, while -1869.9 and 50 do
        // not. Without the switch two vertices move, so the limit itself belongs to the far side;
        // with it all four do.
        std::vector<u8> m = model_of({ { 3, 0, -1869.9f }, { 3, 0, -1870.0f }, { 3, 0, -2400.0f }, { 3, 0, 50.0f } });
        const u32 moved = shimmer_model_edit(m.data(), u32(m.size()), all, 7);
        EXPECT_EQ(moved, all ? 4u : 2u);
        for (u32 i = 0; i < 4; ++i) {
            const bool far = i == 1 || i == 2;
            const model_vertex* v = vertex_in(m.data(), i);
            EXPECT_EQ(v->u != 0.5f, all || far) << i << "/" << all;
            EXPECT_EQ((bits(v->v) & 1u) == 1u, all || far) << i;
        }
        // The bit is expected on the part header in both runs, whether some or all of its vertices
        // moved.
        EXPECT_EQ(part_in(m.data())->pass[2] & 0x2000u, 0x2000u);
    }
    // The shimmer's size: sin of (3 x 600 + 384 x 7) angle16 units times 0.00075.
    std::vector<u8> m = model_of({ { 3, 0, -2000.0f } });
    shimmer_model_edit(m.data(), u32(m.size()), false, 7);
    // 1800 + 2688 = 4488 units, about 0.4303 radians, whose sine is about 0.4171. The offset is
    // then about 0.000313, so the tolerance has to be as tight as 1e-6 to tell it from no
    // movement.
    const f32 angle = f32((3 * 600 + 384 * 7) & 0xFFFF) * 6.2831853f / 65536.0f;
    EXPECT_NEAR(vertex_in(m.data(), 0)->u, 0.5f + std::sin(angle) * 0.00075f, 1e-6f);
}

TEST(WaterRipple, RipplesAroundItsCentreAndLeavesATruncatedModelAlone) {
    // The starting height of 9 must vanish from the results: the ripple replaces y instead of
    // adding to it. The first vertex has distance 0, so its angle is the bare phase of 16384, a
    // quarter turn with sine 1.
    std::vector<u8> m = model_of({ { water_centre_x, 9, water_centre_z }, { water_centre_x + 0.05f, 9, water_centre_z } });
    EXPECT_EQ(water_ripple_model(m.data(), u32(m.size()), 16384, 0), 2u);
    EXPECT_NEAR(vertex_in(m.data(), 0)->y, 0.1f + water_height, 1e-5f) << "a quarter turn at the centre";
    // 0.05 out: 0.0025 x 400 = 1 unit of angle further.
    EXPECT_NEAR(vertex_in(m.data(), 1)->y, std::sin((16384.0f + 1.0f) * 6.2831853f / 65536.0f) * 0.1f + water_height, 1e-5f);
    EXPECT_EQ(bits(vertex_in(m.data(), 0)->v) & 1u, 1u);

    // Cut inside the vertices: exactly that many bytes, so a read past them is caught.
    const std::vector<u8> whole = model_of({ { 1, 2, 3 }, { 4, 5, 6 } });
    const u32 cut = u32(whole.size()) - 20;
    std::unique_ptr<u8[]> exact(new u8[cut]);
    std::memcpy(exact.get(), whole.data(), cut);
    EXPECT_EQ(water_ripple_model(exact.get(), cut, 0, 0), 0u);
    // The first vertex lies ahead of the cut, so an edit that wrote while still checking would
    // already have changed it. Finding 2 here shows that the whole model is checked before the
    // first write.
    EXPECT_EQ(vertex_in(exact.get(), 0)->y, 2.0f) << "a refused model is not touched";
}

// Gives each test a zeroed stage, area, mode, section and flag table, and releases the models a
// test loaded through load. Tests set these globals directly, so a new one used here needs
// resetting in both SetUp and TearDown.
class Surface : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_game_mode = 0, g_area = 0, g_stage = 0, g_script_section = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
    }
    void TearDown() override {
        for (u32 id : loaded_) model_release(id);
        // One test calls SetUp and TearDown itself for each case, and GoogleTest calls TearDown
        // again afterwards. Emptying the list keeps a repeated call from releasing the same ids
        // twice.
        loaded_.clear();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage = 1, g_area = 0, g_game_mode = 0, g_script_section = 0, g_camera_path_id = 0;
        Stage::TearDown();
    }
    void load(u32 id, const std::vector<std::array<f32, 3>>& points) {
        const std::vector<u8> bytes = model_of(points);
        model_load_now(id, bytes.data(), u32(bytes.size()), nullptr);
        // A failed ASSERT returns from load alone: the id stays out of loaded_ and the calling
        // test carries on.
        ASSERT_NE(model_get_handle(id), nullptr) << id;
        loaded_.push_back(id);
    }
    // Builds by hand the actor that prop_spawn_run works from: the kind goes in variant, the
    // parameter in model_type and the value in hp. The work is cleared first, since clearing after
    // the assignments would wipe them.
    static actor* spawner(s32 kind, s16 parameter, u16 value) {
        actor* s = reinterpret_cast<actor*>(task_create(prop_spawn_run, sizeof(actor)));
        task_clear_work(&s->task);
        s->flags = actor_alive;
        s->target_index = -1;
        s->focus_index = 255;
        s->hp = s16(value);
        s->model.model_type = parameter;
        s->variant = kind;
        return s;
    }
    std::vector<u32> loaded_;
};

TEST_F(Surface, TheWaterDrawsHalfTranslucentAndMovesItsPhase512AFrame) {
    load(water_model, { { water_centre_x, 0, water_centre_z } });
    spawner(26, 0, 3);
    frame();   // the spawner makes the water
    task_header* water = nullptr;
    // The spawner hands back no pointer to what it makes, so the water is found by its update
    // function in the root's first_pre list.
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == water_ripples_run) water = t;
    ASSERT_NE(water, nullptr);
    const water_ripples_work& w = *task_work<water_ripples_work>(water);
    for (u32 f = 0; f < 3; ++f) {
        // Taken before the frame because the model is rippled with the old phase, while the stored
        // one has already moved on by 512 when the frame ends. At that rate a full turn of 65536
        // takes 128 frames.
        const s32 phase = w.ripple_phase;
        g_draws.clear();
        frame();
        EXPECT_EQ(w.ripple_phase, phase + 512);
        const auto drawn = draws_of(water_model);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].alpha, water_alpha);
        EXPECT_NEAR(vertex_in(model_get_handle(water_model), 0)->y,
                    std::sin(f32(phase & 0xFFFF) * 6.2831853f / 65536.0f) * 0.1f + water_height, 1e-5f) << f;
    }
    g_stage = 1;
    g_event_flags[119] = 1;
    frame();
    EXPECT_EQ(tasks_with(water_ripples_run), 0u) << "stage 1 ends it on flag 119";
}

TEST_F(Surface, AShimmerTaskEndsByItsStageRulesExceptInMode4) {
    // The limit and value are what the spawner is given; a flag of -1 sets none. Mode 4 suspends
    // the own-flag, flag 4 and area 35 rules, but flag 119 on stage 1 and a passed section limit
    // still end the task. Value 3 answers to flag 14 and not to 13.
    struct Case { const char* what; u32 mode, stage, area; s16 section; s16 limit; u16 value; s32 flag; bool ends; };
    const Case cases[] = {
        { "flag 119 on stage 1", 0, 1, 0, 0, 5, 1, 119, true },    { "flag 119, mode 4", 4, 1, 0, 0, 5, 1, 119, true },
        { "own flag on stage 2", 0, 2, 0, 0, 5, 3, 14, true },     { "own flag, mode 4", 4, 2, 0, 0, 5, 3, 14, false },
        { "flag 4 on stage 2", 0, 2, 0, 0, 5, 1, 4, true },        { "flag 4, mode 4", 4, 2, 0, 0, 5, 1, 4, false },
        { "area 35 section 2", 0, 1, 35, 2, 5, 1, -1, true },      { "area 35 section 2, mode 4", 4, 1, 35, 2, 5, 1, -1, false },
        { "5157 in section 15", 0, 3, 0, 15, 5, 2, -1, true },     { "another's flag on stage 2", 0, 2, 0, 0, 5, 3, 13, false },
        { "section limit passed", 4, 3, 0, 7, 0, 1, -1, true },    { "nothing", 0, 3, 0, 1, 5, 1, -1, false },
    };
    for (const Case& c : cases) {
        SetUp();
        g_game_mode = c.mode, g_stage = c.stage, g_area = c.area;
        spawner(1, c.limit, c.value);
        frame();
        ASSERT_EQ(tasks_with(shimmer_model_run), 1u) << c.what;
        // Section and flag are set only after the task is known to exist, so a count of 0 after
        // the next frame means a rule ended it, not that it was never made.
        g_script_section = c.section;
        if (c.flag >= 0) g_event_flags[c.flag] = 1;
        frame();
        EXPECT_EQ(tasks_with(shimmer_model_run), c.ends ? 0u : 1u) << c.what;
        TearDown();
    }
}

TEST_F(Surface, AShimmerModelMovesOnlyWhenTheStageLetsItAndSwapsOnFlag9) {
    load(5143, { { 1, 0, -2000 } });
    load(5145, { { 1, 0, -2000 } });
    spawner(1, 5, 0);   // table entry 0: 5143, far vertices only
    frame();
    const auto u_of = [](u32 id) { return vertex_in(model_get_handle(id), 0)->u; };
    g_draws.clear();
    frame();
    EXPECT_EQ(u_of(5143), 0.5f) << "5143 waits for flag 8";
    EXPECT_EQ(draws_of(5141).size(), 1u);
    g_event_flags[8] = 1;
    g_frame_count_b = 3;
    frame();
    EXPECT_NE(u_of(5143), 0.5f);
    g_event_flags[9] = 1;
    // This frame lets the swap take place; the draws are then cleared so that the next frame's
    // list holds only what is drawn after it.
    frame();
    g_draws.clear();
    frame();
    EXPECT_EQ(draws_of(5145).size(), 1u);
    EXPECT_EQ(draws_of(5148).size(), 1u);
    EXPECT_NE(u_of(5145), 0.5f);
    // By now the value has left 0.5, so equality after flag 106 means the model keeps its last
    // offset and does not return to its starting place.
    const f32 before = u_of(5145);
    g_event_flags[106] = 1;
    frame();
    EXPECT_EQ(u_of(5145), before) << "flag 106 stills every shimmer";

    spawner(1, 5, 12);
    frame();
    // The one task counted is the earlier shimmer, still running; a second one would make the
    // count 2.
    EXPECT_EQ(tasks_with(shimmer_model_run), 1u) << "a value past the table makes nothing";
}

class CarScroll : public MarkedPaths {
protected:
    void TearDown() override {
        for (u32 id : car_scroll_models) model_release(id);
        g_stage = 1;
        MarkedPaths::TearDown();
    }
    static void load_all() {
        for (u32 id : car_scroll_models) {
            const std::vector<u8> bytes = model_of({ { 1, 0, 0 } });
            model_load_now(id, bytes.data(), u32(bytes.size()), nullptr);
        }
    }
    // Creates the scroll task directly, without a spawner. Its work starts zeroed, and the tests
    // rely on that for the previous angle of 0 and the unset first_time.
    static uv_prep_work* start() {
        task_header* t = task_create(car_texture_scroll_run, task_size_with<uv_prep_work>());
        task_clear_work(t);
        return task_work<uv_prep_work>(t);
    }
    static f32 u_of(u32 id) { return vertex_in(model_get_handle(id), 0)->u; }
    static f32 v_of(u32 id) { return vertex_in(model_get_handle(id), 0)->v; }
};

TEST_F(CarScroll, TheFirstPhaseReadsPath288ForEveryIdBut48) {
    g_stage = 3;
    for (u32 id : { 0u, 47u, 48u, 49u, 50u, 300u }) {
        uv_prep_work* w = start();
        g_camera_path_id = id;
        g_camera_path_frame = 20;
        frame();
        // The expected reference equals the id of the path that was read, which is how the test
        // tells 287 from 288. Path 49 stays in the first phase here because frame 20 is short of
        // 350.
        EXPECT_FLOAT_EQ(w->scroll.reference[0], id == 48 ? 287.0f : 288.0f) << id;
        EXPECT_EQ(w->scroll.second_phase, 0) << id;
        restart_tree();
    }
}

TEST_F(CarScroll, OnePlayersWheelTextureStaysAndTheOthersMove) {
    g_stage = 3;
    load_all();
    for (s16 players : { s16(1), s16(2) }) {
        g_player_count = players;
        // Read anew for each player count, since the models stay loaded and keep the scroll of the
        // previous pass; in the second pass u no longer starts at 0.5.
        const f32 u1 = u_of(5672), u2 = u_of(5670), v1 = v_of(5672);
        start();
        g_camera_path_id = 48;
        for (g_camera_path_frame = 10; g_camera_path_frame < 20; ++g_camera_path_frame) {
            // The eye height rises with the frame number, giving v a change to follow.
            g_camera_slots[0].pose.eye[1] = f32(g_camera_path_frame);
            frame();
        }
        // Yaw 10..19 against a camera at yaw 0: the wheel texture runs with the turn.
        EXPECT_GT(u_of(5672), u1) << players;
        EXPECT_NE(v_of(5672), v1) << "v follows the eye height";
        EXPECT_EQ(bits(v_of(5672)) & 1u, 1u);
        if (players == 1) {
            EXPECT_EQ(u_of(5670), u2) << "the right wheel's texture waits for a second player";
        } else {
            // With two players this texture runs the opposite way to 5672, whose u grows over the
            // same frames.
            EXPECT_LT(u_of(5670), u2);
        }
        EXPECT_EQ(u_of(5673), 0.5f) << "the glass's u never moves";
        restart_tree();
    }
}

TEST_F(CarScroll, TheSecondPhaseStartsAt350OnPath49AndTakesItsFirstChangeAsTheBase) {
    g_stage = 3;
    load_all();
    uv_prep_work* w = start();
    g_camera_path_id = 49;
    g_camera_path_frame = 350;
    frame();
    EXPECT_EQ(w->scroll.second_phase, 1);
    EXPECT_EQ(w->scroll.first_time, 0u) << "frame 350 is past the 50 steering frames";
    g_camera_path_id = 50;
    g_camera_path_frame = 0;
    const f32 u1 = u_of(5672);
    frame();
    // Path 289 at frame 100: yaw 100, less a quarter turn, against a previous angle of 0.
    EXPECT_EQ(w->scroll.first_time, 1u);
    // The angle is 100 - 16384 = -16284, so the change from 0 scaled by 0.001 gives a base of
    // 16.284. Change and base are equal this once, which is why the texture stays still in this
    // frame.
    EXPECT_FLOAT_EQ(w->scroll.base_rate[0], f32(16384 - 100) * 0.001f);
    EXPECT_EQ(w->scroll.previous_angle, 100 - 16384);
    EXPECT_EQ(u_of(5672), u1) << "the first time the rates stay 0";
    g_camera_path_frame = 5;
    // The yaw moves on from 100 to 105, a change of 0.005 after scaling. Against the base that
    // leaves 16.279, and times 0.016 and the root of 2 the texture moves by about 0.368.
    frame();
    // A change of 5 against a base of 16.284: the rates are the difference.
    EXPECT_NEAR(u_of(5672) - u1, std::sqrt(2.0f) * std::fabs(0.005f - f32(16384 - 100) * 0.001f) * 0.016f, 1e-4f);
    const f32 u2 = u_of(5672);
    g_camera_path_frame = 60;
    frame();
    EXPECT_EQ(u_of(5672), u2) << "from frame 50 the rates stay 0";
    g_event_flags[224] = 1;
    frame();
    EXPECT_EQ(tasks_with(car_texture_scroll_run), 0u);
}

} // namespace
