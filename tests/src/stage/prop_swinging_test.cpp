// Props that answer a shot with motion about a fixed point: the pendulum's new swing, the
// spinner's kick and brake, the planks falling in turn, the shaking pair, the hit zone, the
// sign that swings by itself and the scenery set with its swingers and their jolt.
#include "prop_fixture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "player_records.h"
#include "prop_kinds.h"
#include "prop_scenery_sets.h"
#include "prop_swinging.h"

using namespace prop_test;
using stage_test::g_cues;
using stage_test::g_draws;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// Each test makes a prop through its kind's own constructor, marks it as shot by setting flags,
// and lets frame() produce the answer. Screen shake and camera path are globals that some of these
// props react to, so they start at zero in every test.
class Swinging : public Props {
protected:
    void SetUp() override {
        Props::SetUp();
        g_screen_shake = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
    }
    void TearDown() override {
        g_screen_shake = 0;
        Props::TearDown();
    }
    // A prop of the kind as the generic constructor makes it.
    static prop_record* make(s32 kind, u16 value = 5, s16 parameter = 0) {
        actor* s = make_actor(parameter, s16(value));
        s->variant = s8(kind);
        s->pos[0] = 10.0f, s->pos[1] = 20.0f, s->pos[2] = -30.0f;
        task_header* before = task_get_root()->last_pre;
        // The constructor comes from the kind table, so kinds that do not use the generic one work
        // too. Only the first task made is returned; a scenery set makes many, and its tests
        // collect them with running().
        g_prop_kinds[kind].create(s);
        task_header* made = before ? before->next : task_get_root()->first_pre;
        return made ? prop_of(made) : nullptr;
    }
    // Walks the root's list in order of creation, which lets a test match props to table rows by
    // index. The pointers hold only as long as the props live.
    static std::vector<prop_record*> running(task_update_fn update) {
        std::vector<prop_record*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == update) out.push_back(prop_of(t));
        return out;
    }
    // Only marks the hit, credited to player 0. The prop deals with it in the next frame.
    static void shoot(prop_record* p) { p->head.flags |= prop_flag_hit | prop_flag_hit_player0; }
    // Adds up both players, so it tells whether a shot was counted but not for whom.
    static s32 shots() { return g_players[0].prop_shots + g_players[1].prop_shots; }
};

TEST_F(Swinging, TheGenericConstructorRunsEachKindWithItsSetUp) {
    struct Case {
        s32 kind;
        task_update_fn update;
        f32 radius;
    };
    // Every kind is given parameter 35, but only kind 59 turns it into its radius, as 35 / 10 =
    // 3.5. The other radii belong to the kind.
    const Case cases[] = {
        { 7, prop_pendulum_run, 12.0f },   { 20, prop_spinner_run, 7.0f }, { 41, prop_planks_run, 7.0f },
        { 57, prop_shaker_run, 5.0f },     { 59, prop_hit_zone_run, 3.5f }, { 64, prop_swing_sign_run, 0.0f },
    };
    for (const Case& c : cases) {
        prop_record* p = make(c.kind, 5, 35);
        ASSERT_NE(p, nullptr) << c.kind;
        EXPECT_EQ(p->head.task.update, c.update) << c.kind;
        EXPECT_FLOAT_EQ(p->head.radius, c.radius) << c.kind;
    }
}

TEST_F(Swinging, APendulumHitAgainTakesANewSwingNotAnAddedOne) {
    prop_record* p = make(7);
    frame();
    EXPECT_FLOAT_EQ(p->head.view_pos[1], 20.0f - 57.0f);
    for (u32 hit = 0; hit < 2; ++hit) {
        // Predicts the two speeds from the seed: x from 0 to 512 and z from -512 to 512. The
        // generator is then rewound for the pendulum.
        wqRandomize(40 + hit);
        const s32 vx = wqRand(0, 32767) % 513;
        const s32 vz = wqRand(0, 32767) % 1025 - 512;
        wqRandomize(40 + hit);
        const s32 ax = p->angles[0], az = p->angles[2];
        shoot(p);
        frame();
        // The spring's step on the new velocity alone.
        EXPECT_EQ(p->spins[0], vx - (ax + vx) / 48) << hit;
        // The spring takes a 48th of the angle after the new speed is added to it. From rest with
        // a speed of 480 that is 480 - 480 / 48 = 470, and the angle then moves by 470 / 4 = 117.
        EXPECT_EQ(p->spins[2], vz - (az + vz) / 48) << hit;
        EXPECT_EQ(p->angles[0], ax + p->spins[0] / 4) << hit;
        // Leaves the pendulum in motion for the second hit. If the old speed were added to the new
        // one, the second round would not match.
        for (u32 f = 0; f < 7; ++f) frame();
    }
    EXPECT_EQ(shots(), 2);
}

TEST_F(Swinging, ThePendulumEndsAtItsFifthSectionChangeWhateverItsValue) {
    prop_record* p = make(7, 200);
    ASSERT_NE(p, nullptr);
    // One frame per section, so that each change is seen separately. Four changes leave the
    // pendulum running and the value of 200 does not put off the fifth.
    for (s16 s = 1; s <= 4; ++s) {
        g_script_section = s;
        frame();
    }
    EXPECT_EQ(running(prop_pendulum_run).size(), 1u);
    g_script_section = 5;
    frame();
    EXPECT_TRUE(running(prop_pendulum_run).empty());
}

TEST_F(Swinging, TheSpinnerSpeedsUpWhenShotAndBrakesBackToItsCruise) {
    prop_record* p = make(20);
    frame();
    EXPECT_EQ(p->spins[1], 0x100);   // below cruise: no brake
    EXPECT_EQ(p->head.angle_y, 0x100u);
    shoot(p);
    frame();
    // The brake of 0x20 already acts in the frame of the kick, which gives 0x4E0. That is 0x360
    // above the cruise speed of 0x180, or 27 more frames of braking, so 100 frames are plenty.
    EXPECT_EQ(p->spins[1], 0x100 + 0x400 - 0x20);
    EXPECT_EQ(shots(), 1);
    for (u32 f = 0; f < 100; ++f) frame();
    EXPECT_EQ(p->spins[1], 0x180);
}

TEST_F(Swinging, TheSecondPlankStartsOncePlankOneIsPast0x800AndPlankOneSlowsThen) {
    prop_record* p = make(41);
    // The second plank stands 8 along x and -1 along z from the spawn place at 10, -30.
    EXPECT_FLOAT_EQ(p->segment_positions[1][0], 18.0f);
    EXPECT_FLOAT_EQ(p->segment_positions[1][2], -31.0f);
    frame();
    shoot(p);
    s32 last_speed_1 = 0;
    bool started = false;
    for (u32 f = 0; f < 200; ++f) {
        // The angle before the frame is needed to show that plank one crossed 0x800 in this very
        // frame and not earlier.
        const s32 a1_before = p->segment_angles[0][2];
        frame();
        const s32 a1 = p->segment_angles[0][2], a2 = p->segment_angles[1][2];
        if (!started && a2 > 0) {
            started = true;
            EXPECT_GT(a1, 0x800) << f;
            EXPECT_LE(a1_before, 0x800) << f;   // the very frame plank one passed it
            // Plank one still gains its usual 0x30 in this frame and loses 0x200 once.
            EXPECT_EQ(p->spins[0], last_speed_1 + 0x30 - 0x200) << f;
            EXPECT_EQ(p->spins[1], 0x20) << f;
        }
        if (!started) {
            EXPECT_EQ(a2, 0) << f;
        }
        last_speed_1 = p->spins[0];
    }
    // The checks inside the loop are skipped if the second plank stays put, so its start has to be
    // confirmed separately.
    EXPECT_TRUE(started);
    EXPECT_EQ(p->segment_angles[0][2], plank_1_rest);
    EXPECT_EQ(p->segment_angles[1][2], plank_2_rest);
    u32 thuds = 0;
    // One cue for each plank. More than two would mean that a plank at rest keeps sounding.
    for (u32 cue : g_cues) thuds += cue == swing_cue_plank_down;
    EXPECT_EQ(thuds, 2u);
    EXPECT_EQ(shots(), 1);
    // With both planks down a further shot must not add to the count.
    shoot(p);
    frame();
    EXPECT_EQ(shots(), 1);
}

TEST_F(Swinging, TheShakerShakesWithoutCountingAndEndsOnPath63AtFrame150) {
    prop_record* p = make(57);
    frame();
    EXPECT_FLOAT_EQ(p->head.view_pos[0], shaker_place[0]);
    EXPECT_FLOAT_EQ(p->head.view_pos[1], shaker_place[1]);
    // Still: the base where it stands, nothing drawn from the generator.
    const std::vector<stage_test::draw> still = draws_of(shaker_model_base);
    ASSERT_EQ(still.size(), 1u);
    // Elements 12 and 13 of the matrix are the x and y of the place where the model is drawn. The
    // x comes from shaker_place and not from the spawn position.
    EXPECT_FLOAT_EQ(still[0].matrix[12], shaker_place[0]);
    EXPECT_FLOAT_EQ(still[0].matrix[13], -12.701f);
    shoot(p);
    frame();
    EXPECT_EQ(shots(), 0);
    EXPECT_FLOAT_EQ(p->amplitude, 0.85f);
    for (u32 f = 0; f < 40; ++f) frame();
    EXPECT_LE(p->amplitude, 0.01f);
    g_camera_path_id = 63;
    // Frames 149 and 150 lie on either side of the limit, so an end that comes one frame early or
    // late is noticed.
    g_camera_path_frame = 149;
    frame();
    EXPECT_EQ(running(prop_shaker_run).size(), 1u);
    g_camera_path_frame = 150;
    frame();
    EXPECT_TRUE(running(prop_shaker_run).empty());
}

TEST_F(Swinging, TheHitZoneAnswersAShotWithASparkAloneAndDrawsNothing) {
    prop_record* p = make(59, 1, 42);
    EXPECT_FLOAT_EQ(p->head.radius, 4.2f);
    shoot(p);
    g_draws.clear();
    frame();
    EXPECT_EQ(shots(), 0);
    ASSERT_FALSE(g_cues.empty());
    EXPECT_EQ(g_cues[0], swing_cue_hit);
    // The zone has to clear the flag itself, or the same shot would be answered again in the next
    // frame.
    EXPECT_FALSE(p->head.flags & prop_flag_hit);
    EXPECT_FLOAT_EQ(p->head.view_pos[2], -30.0f);
    // With a value of 1 the zone outlives the first section change and ends at the second, once
    // the changes exceed the value.
    g_script_section = 1;
    frame();
    EXPECT_EQ(running(prop_hit_zone_run).size(), 1u);
    g_script_section = 2;
    frame();
    EXPECT_TRUE(running(prop_hit_zone_run).empty());
}

TEST_F(Swinging, TheSignSwingsBetweenItsLimitsByItselfAndIsNeverShot) {
    prop_record* p = make(64);
    EXPECT_EQ(p->angles[2], 0x400);
    s32 low = 0x400, high = 0x400;
    for (u32 f = 0; f < 400; ++f) {
        // Marked as shot in every frame, the sign must neither speed up past 64 nor add to the
        // count.
        shoot(p);
        frame();
        EXPECT_LE(std::abs(p->spins[2]), 64) << f;
        low = std::min(low, p->angles[2]), high = std::max(high, p->angles[2]);
    }
    EXPECT_LT(low, -0x100);   // swung through level both ways from its start of 0x400
    EXPECT_GT(high, 0x400);
    EXPECT_EQ(shots(), 0);
    // The board hangs from 18 up the post, which is drawn at scale 0.7.
    const std::vector<stage_test::draw> board = draws_of(swing_sign_board_model);
    ASSERT_FALSE(board.empty());
    // With the post at height 20 the board belongs at 20 + 18 * 0.7 = 32.6. Draws pile up over the
    // 400 frames, so the last one is taken.
    EXPECT_NEAR(board.back().matrix[13], 20.0f + 18.0f * 0.7f, 1e-4f);
}

TEST_F(Swinging, SceneryTablesHoldTheirRowsAndTheSwingers) {
    struct Table {
        const scenery_row* rows;
        u32 count;
    };
    for (const Table& t : { Table{ scenery_short_rows, scenery_short_count }, Table{ scenery_long_rows, scenery_long_count } }) {
        u32 swingers = 0;
        for (u32 i = 0; i < t.count; ++i) {
            const scenery_row& r = t.rows[i];
            EXPECT_GT(r.model, 0) << i;
            for (f32 s : r.scale) EXPECT_GT(s, 0.0f) << i;
            // These three models are the ones that swing. The shooting test below uses the same
            // list, so a new swinger has to be added in both places.
            swingers += r.model == s16(scenery_big_sign_model) || r.model == s16(scenery_lamp_model) ||
                        r.model == s16(scenery_chain_lamp_model);
        }
        EXPECT_GT(swingers, 0u);
    }
    EXPECT_EQ(scenery_short_count, 20u);
    EXPECT_EQ(scenery_long_count, 29u);
}

TEST_F(Swinging, TheScenerySetPlacesItsTableByParameterAndOnlyTheSwingersTakeShots) {
    struct Case {
        s16 parameter;
        u32 made;
    };
    // Zero and negative parameters choose the short table. The case with 1 must stay last, because
    // the checks after the loop read the set it leaves behind against the long table.
    for (const Case& c : { Case{ 0, 20 }, Case{ -3, 20 }, Case{ 1, 29 } }) {
        task_free_all();
        task_start_tree(nullptr);
        make(66, 5, c.parameter);
        EXPECT_EQ(running(prop_scenery_run).size(), c.made) << c.parameter;
    }
    const std::vector<prop_record*> set = running(prop_scenery_run);
    for (u32 i = 0; i < set.size(); ++i) {
        prop_record* p = set[i];
        const scenery_row& r = scenery_long_rows[i];
        EXPECT_EQ(p->model, r.model) << i;
        EXPECT_FLOAT_EQ(p->position[2], r.z) << i;
        EXPECT_EQ(p->angles[1], r.yaw) << i;
        const bool big = r.model == s16(scenery_big_sign_model);
        EXPECT_FLOAT_EQ(p->head.radius, big ? 6.5f : 4.0f) << i;
        EXPECT_FLOAT_EQ(p->amplitude, big ? -5.0f : -3.5f) << i;
        EXPECT_EQ(p->angles[0], r.model == s16(scenery_awning_model) ? -0x4000 : 0) << i;
        // Every prop is marked, swinger or not, so that those which should ignore a shot are
        // tested as well.
        shoot(p);
    }
    frame();
    u32 swung = 0, counted = 0;
    for (prop_record* p : set) {
        const bool swinger = p->model == s16(scenery_big_sign_model) || p->model == s16(scenery_lamp_model) ||
                             p->model == s16(scenery_chain_lamp_model);
        // Movement is measured from the starting angle, which for an awning is a quarter turn back
        // and for the rest zero.
        swung += p->angles[0] != (p->model == s16(scenery_awning_model) ? -0x4000 : 0);
        counted += swinger;
        if (swinger) {
            // The lowest angle allowed after one frame is 1536 - 2048 / 24 = 1451: the kick of
            // 0x600 less one pull of the spring.
            EXPECT_GE(p->angles[0], 0x600 - (0x600 + 512) / 24) << p->model;
        }
    }
    EXPECT_EQ(swung, counted);
    EXPECT_EQ(s32(counted), shots());
}

TEST_F(Swinging, SwingersJoltOnStageZeroOneFrameIntoAScreenShake) {
    struct Case {
        u32 stage;
        s32 shake;
        bool jolts;
    };
    // A jolt comes only at 23 and 47. The rows at 22, 24 and 48 pin those values from their
    // neighbours, and the last two show that stages 1 and 2 do not react.
    const Case cases[] = { { 0, 23, true }, { 0, 47, true }, { 0, 24, false }, { 0, 48, false },
                           { 0, 22, false }, { 1, 23, false }, { 2, 47, false } };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        make(66, 5, 0);
        prop_record* lamp = nullptr;
        for (prop_record* p : running(prop_scenery_run))
            if (p->model == s16(scenery_lamp_model)) lamp = p;
        ASSERT_NE(lamp, nullptr);
        g_stage = c.stage;
        g_screen_shake = c.shake;
        frame();
        EXPECT_EQ(lamp->angles[0] != 0, c.jolts) << c.stage << "/" << c.shake;
        if (c.jolts) {
            // The jolt grows with the shake: at least 368 for 23 and 752 for 47. Speed and angle
            // are added because the frame has already turned part of one into the other.
            EXPECT_GE(std::abs(lamp->spins[0]) + std::abs(lamp->angles[0]), 32 * c.shake / 2);
        }
        EXPECT_EQ(shots(), 0);
    }
}

TEST_F(Swinging, TheChainLampSwingsAboutAPointAboveItsOrigin) {
    make(66, 5, 0);
    prop_record* chain = nullptr;
    for (prop_record* p : running(prop_scenery_run))
        if (p->model == s16(scenery_chain_lamp_model)) chain = p;
    ASSERT_NE(chain, nullptr);
    chain->angles[0] = 0x4000;   // about a quarter turn about x (the spring pulls it back a little)
    chain->angles[1] = 0;
    g_draws.clear();
    frame();
    std::vector<stage_test::draw> d;
    // Other chain lamps may be drawn with the same model. Swinging about x leaves the x place
    // unchanged, so it still picks out this lamp.
    for (const stage_test::draw& x : draws_of(scenery_chain_lamp_model))
        if (std::fabs(x.matrix[12] - chain->position[0]) < 0.01f) d.push_back(x);
    ASSERT_EQ(d.size(), 1u);
    // The origin hangs 1.5 below the hinge and swings out round it.
    const f32 c = std::cos(f32(chain->angles[0]) * 6.2831853f / 65536.0f);
    EXPECT_NEAR(d[0].matrix[13], chain->position[1] + 1.5f - 1.5f * c, 1e-3f);
    // A lamp hanging straight gives a cosine of 1 and no rise, which would satisfy the line above.
    // A rise over 1.2 of the possible 1.5 needs a cosine below 0.2, so the lamp really was swung
    // out.
    EXPECT_GT(d[0].matrix[13], chain->position[1] + 1.2f);
}

} // namespace
