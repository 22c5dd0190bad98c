// Props a shot sets falling: the set tables, the fallers' start, the stacks' collapse, the
// knock-over tip and settle, the water post's flight and float, the hanging parts of the
// swinging prop, and the count of shots each takes.
#include "prop_fixture.h"

#include <cmath>
#include <vector>

#include "prop_fall_tables.h"
#include "prop_falling.h"
#include "prop_kinds.h"
#include "prop_swing_part.h"

using namespace prop_test;
using stage_test::g_cues;
using stage_test::g_draws;
using stage_test::identity;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class Falling : public Props {
protected:
    // A spawner a constructor reads; it never runs.
    static actor* spawner(s32 kind, u16 value = 5, s16 parameter = 0) {
        actor* s = make_actor(parameter, s16(value));
        s->variant = s8(kind);
        s->pos[0] = 10.0f, s->pos[1] = 20.0f, s->pos[2] = -30.0f;
        return s;
    }
    static std::vector<prop_record*> running(task_update_fn update) {
        std::vector<prop_record*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == update) out.push_back(prop_of(t));
        return out;
    }
    static void shoot(actor& a) { a.flags |= prop_flag_hit | prop_flag_hit_player0; }
    static s32 shots() { return g_players[0].prop_shots + g_players[1].prop_shots; }
};

TEST_F(Falling, SetTablesHoldTheirRowsAndTurnDegreesByTruncation) {
    EXPECT_EQ(prop_angle_from_degrees(-104.851f), -19087);   // -19087.6 toward zero
    EXPECT_EQ(prop_angle_from_degrees(90.0f), 0x4000);
    EXPECT_EQ(prop_angle_from_degrees(-75.859f), -13809);   // -13809.9
    EXPECT_FLOAT_EQ(knockover_rows[0].x, -10.0f);
    EXPECT_FLOAT_EQ(knockover_rows[0].angle_x, -104.851f);
    EXPECT_FLOAT_EQ(stack_rows[0].y, 0.463f);
    EXPECT_FLOAT_EQ(stack_rows[0].angle_x, -75.859f);
    const u32 segments[] = { 8, 7, 7, 6, 6, 6, 5, 5 };
    for (u32 k = 0; k < stack_row_count; ++k) EXPECT_EQ(stack_segments(k), segments[k]) << k;
    EXPECT_EQ(stack_segments(stack_row_count), 0u);
    // Every piece of a set stands on the set's base height, its z turn upright.
    for (const prop_set_row& r : knockover_rows) {
        EXPECT_FLOAT_EQ(r.y, knockover_rows[0].y);
        EXPECT_EQ(r.angle_z, 90.0f);
    }
    for (const prop_set_row& r : stack_rows) {
        EXPECT_FLOAT_EQ(r.y, stack_rows[0].y);
        EXPECT_EQ(r.angle_z, 90.0f);
    }
    // The drum's rim lies flat on a circle; its first point is where it stands at rest.
    for (const auto& q : rocker_hull) {
        EXPECT_EQ(q[1], 0);
        EXPECT_NEAR(std::hypot(f32(q[0]), f32(q[2])), 1500.0f, 5.0f);
    }
    EXPECT_EQ(rocker_hull[0][2], 0);
    // The tyre's box is symmetric: each corner's mirror is in it.
    for (const auto& q : knockover_hull) {
        bool mirrored = false;
        for (const auto& m : knockover_hull) mirrored |= m[0] == -q[0] && m[1] == -q[1] && m[2] == -q[2];
        EXPECT_TRUE(mirrored);
    }
}

TEST_F(Falling, SetConstructorsMakeOnePropPerRowFromTheirTables) {
    struct Case {
        s32 kind;
        task_update_fn update;
        u32 made;
        f32 first[3];
        f32 radius;
    };
    const Case cases[] = {
        { 16, prop_water_post_run, water_post_count, { -475.2f, -1.9f, -1230.4f }, 8.0f },
        { 17, prop_faller_run, faller_count, { 10.0f, 20.0f, -30.0f }, 2.0f },
        { 38, prop_knockover_run, knockover_row_count, { knockover_rows[0].x, knockover_rows[0].y, knockover_rows[0].z }, 3.0f },
        { 39, prop_stack_run, stack_row_count, { stack_rows[0].x, stack_rows[0].y, stack_rows[0].z }, 5.0f },
    };
    for (const Case& c : cases) {
        task_free_all();
        task_start_tree(nullptr);
        g_prop_kinds[c.kind].create(spawner(c.kind, 0x0107));
        const std::vector<prop_record*> made = running(c.update);
        ASSERT_EQ(made.size(), c.made) << c.kind;
        for (u32 i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(made[0]->position[i], c.first[i]) << c.kind;
        EXPECT_FLOAT_EQ(made[0]->head.radius, c.radius) << c.kind;
        for (u32 i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->index, s16(i)) << c.kind;
    }
    // The posts keep the value's low byte as their limit and stand (value 2); the sets keep the value.
    task_free_all();
    task_start_tree(nullptr);
    prop_create_water_posts(spawner(16, 0x0107));
    EXPECT_EQ(running(prop_water_post_run)[0]->byte_limit, 7);
    EXPECT_EQ(running(prop_water_post_run)[0]->value, 2);
    prop_create_knockover_set(spawner(38, 0x0107));
    EXPECT_EQ(running(prop_knockover_run)[8]->value, 0x0107);
    EXPECT_EQ(running(prop_knockover_run)[0]->angles[0], -19087);
    EXPECT_EQ(running(prop_knockover_run)[0]->angles[2], 0x4000);
}

TEST_F(Falling, FallersZeroAndTwoStartTogetherAndOneIsOffset) {
    prop_create_fallers(spawner(17));
    const std::vector<prop_record*> f = running(prop_faller_run);
    ASSERT_EQ(f.size(), 3u);
    for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(f[0]->position[i], f[2]->position[i], 1e-5f) << i;
    EXPECT_NEAR(f[0]->position[0], 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(f[1]->position[0], 15.0f);
    EXPECT_FLOAT_EQ(f[1]->position[1], 24.0f);
    EXPECT_FLOAT_EQ(f[1]->position[2], -25.0f);
    // Each is drawn with its own model at a twentieth of its size.
    frame();
    for (u32 i = 0; i < 3; ++i) {
        const std::vector<stage_test::draw> d = draws_of(faller_model_first + i);
        ASSERT_EQ(d.size(), 1u) << i;
        EXPECT_NEAR(d[0].matrix[0], 0.05f, 1e-6f);
    }
}

TEST_F(Falling, AFallerShotIsKickedUpEachTimeAndEndsBelowTheGround) {
    prop_create_fallers(spawner(17));
    prop_record* p = running(prop_faller_run)[1];
    frame();
    EXPECT_FLOAT_EQ(p->velocity[1], -0.1f - 0.05444f);
    shoot(p->head);
    const f32 y = p->position[1];
    frame();
    EXPECT_NEAR(p->velocity[1], 0.3f - 0.05444f, 1e-6f);
    EXPECT_NEAR(p->position[1], y + 0.3f - 0.05444f, 1e-5f);
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(g_cues.back(), fall_cue_hit);
    shoot(p->head);
    frame();
    EXPECT_EQ(shots(), 2);
    for (u32 f = 0; f < 200 && !running(prop_faller_run).empty(); ++f) frame();
    EXPECT_TRUE(running(prop_faller_run).empty());
}

TEST_F(Falling, AStackCollapsesFromTheBottomUpTwoFramesApartIntoARowThenBlinksAndEnds) {
    // The stacks stand on a ledge 15.146 above the ground, so that every segment falls (a stack
    // standing on the ground keeps its bottom tyre where it lies).
    const f32 ground = stack_rows[0].y - 15.146f;
    g_ground_height = ground;
    prop_create_stack_set(spawner(39));
    prop_record* p = running(prop_stack_run)[0];   // 8 segments
    for (u32 j = 0; j < 8; ++j) EXPECT_FLOAT_EQ(p->segment_positions[j][1], stack_rows[0].y + f32(j) * 0.926f) << j;
    frame();
    constexpr u32 others = 7 + 7 + 6 + 6 + 6 + 5 + 5;   // the other seven stacks' segments
    EXPECT_EQ(draws_of(knockover_model).size(), 8u + others);
    // The frame each segment first drops (the shot's frame is 0).
    s32 first_drop[8];
    for (s32& f : first_drop) f = -1;
    f32 last_y[8];
    for (u32 j = 0; j < 8; ++j) last_y[j] = p->segment_positions[j][1];
    s32 end_seen = -1, last_frame = -1;
    shoot(p->head);
    for (s32 f = 0; f < 200; ++f) {
        if (f > 0) shoot(p->head);   // collapsing, it takes no more shots
        g_draws.clear();
        frame();
        if (running(prop_stack_run).size() < 8) break;
        if (f == 0) {
            EXPECT_EQ(p->state, 1);
        }
        for (u32 j = 0; j < 8; ++j) {
            if (first_drop[j] < 0 && p->segment_positions[j][1] < last_y[j]) first_drop[j] = f;
            last_y[j] = p->segment_positions[j][1];
        }
        if (p->counters[1] > 0 && end_seen < 0) {
            end_seen = f;
            // The top one has come to rest: all lie in a row behind the first, on their treads.
            EXPECT_FLOAT_EQ(p->segment_positions[0][1], ground + 0.463f);
            for (u32 j = 1; j < 8; ++j) {
                EXPECT_NEAR(p->segment_positions[j][2], p->segment_positions[0][2] - 1.2f * f32(j), 1e-4f) << j;
                EXPECT_FLOAT_EQ(p->segment_positions[j][1], ground + 1.6205f) << j;
                EXPECT_EQ(p->segment_angles[j][1], s16(0x17C0 - s32(j))) << j;
            }
        }
        if (p->counters[1] > 0) {
            EXPECT_EQ(draws_of(knockover_model).size() - others, (p->counters[1] & 1) ? 0u : 8u) << f;
        }
        last_frame = f;
    }
    EXPECT_EQ(first_drop[0], 0);
    for (u32 j = 1; j < 8; ++j) EXPECT_EQ(first_drop[j], first_drop[j - 1] + 2) << j;
    EXPECT_EQ(shots(), 1);
    ASSERT_GT(end_seen, 0);
    // Sixty frames of blinking after the top one rests, then it is gone; the others stand.
    EXPECT_EQ(last_frame - end_seen, 59);
    EXPECT_EQ(running(prop_stack_run).size(), 7u);
}

TEST_F(Falling, AKnockedOverTyreTipsSettlesAndCanBeKnockedAgain) {
    prop_create_knockover_set(spawner(38));
    prop_record* p = running(prop_knockover_run)[0];
    const f32 base = knockover_rows[0].y;   // every row stands on the set's base height
    frame();
    EXPECT_NEAR(p->head.view_pos[1], base - 1.0f, 1e-5f);
    for (u32 knock = 0; knock < 2; ++knock) {
        shoot(p->head);
        frame();
        EXPECT_EQ(p->state, prop_contact_falling) << knock;
        EXPECT_EQ(p->model, s16(knockover_down_model));
        EXPECT_EQ(shots(), s32(knock + 1));
        for (s32 spin : { p->spins[1], p->spins[2] }) {
            EXPECT_GE(std::abs(spin), 128);
            EXPECT_LE(std::abs(spin), 256);
        }
        shoot(p->head);   // in the air it takes no shot
        bool tipped = false;
        u32 f = 0;
        for (; f < 400 && p->state != 0; ++f) {
            frame();
            if (p->state == prop_contact_pivoting && !tipped) {
                tipped = true;
                EXPECT_FLOAT_EQ(p->scale[1], base);   // the pivot on the base height
            }
        }
        EXPECT_TRUE(tipped) << knock;
        EXPECT_EQ(p->state, 0) << knock;
        EXPECT_FLOAT_EQ(p->position[1], base) << knock;
        EXPECT_EQ(p->angles[1], 0) << knock;
        EXPECT_EQ(p->angles[2], 0x4000) << knock;
        EXPECT_EQ(shots(), s32(knock + 1)) << knock;
    }
}

TEST_F(Falling, AWaterPostTopFliesLandsInTheWaterAndThenOnlyBobs) {
    prop_create_water_posts(spawner(16));
    prop_record* p = running(prop_water_post_run)[0];
    frame();
    EXPECT_EQ(draws_of(water_post_model).size(), 6u);
    shoot(p->head);
    frame();
    EXPECT_EQ(p->model, s16(water_post_top_model));
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(g_cues.back(), fall_cue_post);
    for (s32 step : { p->spins[0], p->spins[2] }) {
        EXPECT_GE(std::abs(step), 64);
        EXPECT_LE(std::abs(step), 96);
    }
    // The stump stays where it stood, at -7.5.
    const std::vector<stage_test::draw> stump = draws_of(water_post_stump_model);
    ASSERT_EQ(stump.size(), 1u);
    EXPECT_FLOAT_EQ(stump[0].matrix[13], -7.5f);
    EXPECT_FLOAT_EQ(stump[0].matrix[12], -475.2f);
    u32 f = 0;
    for (; f < 200 && p->value != 0; ++f) {
        shoot(p->head);   // in flight it takes no shot
        frame();
    }
    ASSERT_EQ(p->value, 0);
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(g_cues.back(), fall_cue_splash);
    EXPECT_FLOAT_EQ(p->base[1], -5.0f);
    EXPECT_FLOAT_EQ(p->amplitude, 1.5f);
    // Floating: it bobs about -5 and rocks back toward level.
    f32 low = 0, high = -100;
    for (u32 k = 0; k < 32; ++k) {
        frame();
        low = std::min(low, p->position[1]), high = std::max(high, p->position[1]);
    }
    EXPECT_NEAR(high, -5.0f + 1.5f, 0.01f);
    EXPECT_NEAR(low, -5.0f - 1.5f, 0.01f);
    // A whole turn damps it to 0.35 of itself.
    EXPECT_NEAR(p->amplitude, 1.5f * 0.35f, 1e-6f);
    shoot(p->head);
    frame();
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(g_cues.back(), fall_cue_hit);
    EXPECT_FLOAT_EQ(p->amplitude, 0.5f);
    EXPECT_EQ(p->phase, 0x800);
}

TEST_F(Falling, WaterPostsEndAtTheirByteLimitOrOnStageOneWithFlag119) {
    prop_create_water_posts(spawner(16, 0x0201));   // limit 1
    frame();
    g_script_section = 1;
    frame();
    EXPECT_EQ(running(prop_water_post_run).size(), 6u);
    g_script_section = 2;
    frame();
    EXPECT_TRUE(running(prop_water_post_run).empty());
    prop_create_water_posts(spawner(16, 9));
    g_stage = 1;
    g_event_flags[119] = 1;
    frame();
    EXPECT_TRUE(running(prop_water_post_run).empty());
}

// A parent whose draw left its pivot 10 above the origin, in view space (the view is the world here).
class SwingParts : public Falling {
protected:
    prop_record* parent_ = nullptr;
    void SetUp() override {
        Falling::SetUp();
        parent_ = make_prop();
        identity(parent_->world_matrix);
        parent_->world_matrix[13] = 10.0f;
        prop_swing_parts_create(parent_);
    }
    static std::vector<prop_swing_part*> parts() {
        std::vector<prop_swing_part*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == prop_swing_part_run) out.push_back(reinterpret_cast<prop_swing_part*>(t));
        return out;
    }
};

TEST_F(SwingParts, APartHangsFromItsParentFallsWhenShotAndBurstsBelowMinus25) {
    frame();
    std::vector<prop_swing_part*> ps = parts();
    ASSERT_EQ(ps.size(), 3u);
    prop_swing_part* part = ps[1];
    EXPECT_NEAR(part->world_pos[0], 3.7102f, 1e-5f);
    EXPECT_NEAR(part->world_pos[1], 12.6641f, 1e-5f);
    EXPECT_NEAR(part->head.view_pos[1], 12.6641f, 1e-5f);
    EXPECT_EQ(draws_of(prop_swing_part_model).size(), 3u);
    shoot(part->head);
    frame();
    EXPECT_EQ(part->falling, 1);
    EXPECT_EQ(shots(), 1);
    EXPECT_NEAR(part->fall_speed, -0.006805f, 1e-7f);
    EXPECT_EQ(part->angles[2], -0x200);
    u32 f = 0;
    for (; f < 400 && parts().size() == 3; ++f) {
        shoot(part->head);   // falling, it takes no more shots
        frame();
    }
    EXPECT_EQ(parts().size(), 2u);
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(g_cues.back(), 0x4316A9u);
    // Fall from 12.66 to below -25 with the speed growing 0.006805 a frame: about 104 frames.
    EXPECT_GT(f, 95u);
    EXPECT_LT(f, 110u);
}

TEST_F(SwingParts, PartsEndWithTheirParentAndAtTheTwelfthSectionChange) {
    frame();
    for (s16 s = 1; s <= 11; ++s) {
        g_script_section = s;
        frame();
    }
    EXPECT_EQ(parts().size(), 3u);
    g_script_section = 12;
    frame();
    EXPECT_TRUE(parts().empty());

    prop_swing_parts_create(parent_);
    frame();
    EXPECT_EQ(parts().size(), 3u);
    g_work = [](prop_record* p) { prop_end(p); };
    frame();
    frame();
    EXPECT_TRUE(parts().empty());
}

TEST_F(Falling, TheFlierCirclesUntilShotOnceThenDropsToTheGround) {
    actor* s = spawner(11, 5);
    prop_create(s);
    prop_record* p = running(prop_flier_run).at(0);
    EXPECT_FLOAT_EQ(p->head.radius, 2.0f);
    frame();
    EXPECT_EQ(p->angles[1], 0x400);
    EXPECT_GE(p->amplitude, 2.5f);
    EXPECT_LE(p->amplitude, 3.5f);
    // The shot point is where it is drawn on its circle.
    const std::vector<stage_test::draw> d = draws_of(flier_model_first + (g_frame_count & 1u));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(p->head.view_pos[0], d[0].matrix[12]);
    shoot(p->head);
    frame();
    shoot(p->head);
    frame();
    EXPECT_EQ(shots(), 1);
    const s32 yaw = p->angles[1];
    for (u32 f = 0; f < 300; ++f) frame();
    EXPECT_EQ(p->angles[1], yaw);
    EXPECT_FLOAT_EQ(p->position[1], g_ground_height);
}

TEST_F(Falling, TheDrumRocksOnItsRimAndComesToRest) {
    g_ground_height = 0.0f;
    actor* s = spawner(49, 5);
    s->pos[1] = 0.0f;
    prop_create(s);
    prop_record* p = running(prop_rocker_run).at(0);
    EXPECT_FLOAT_EQ(p->scale[0], 11.5f);
    frame();
    EXPECT_FLOAT_EQ(p->position[0], 10.0f);   // at rest it stands over its place
    shoot(p->head);
    frame();
    EXPECT_EQ(shots(), 1);
    bool rolled = false;
    for (u32 f = 0; f < 600; ++f) {
        frame();
        rolled |= p->contact_point != 0;
        EXPECT_FLOAT_EQ(p->scale[1], 0.0f);
        const std::vector<stage_test::draw> shadow = draws_of(rocker_shadow_model);
        ASSERT_FALSE(shadow.empty());
        EXPECT_FLOAT_EQ(shadow.back().matrix[13], 0.1f);
        g_draws.clear();
    }
    EXPECT_TRUE(rolled);
    EXPECT_LT(std::abs(p->angles[0]), 64);
    EXPECT_LT(std::abs(p->angles[2]), 64);
}

TEST_F(Falling, TheTumblerCountsItsShotAndThePopperDoesNot) {
    struct Case {
        s32 kind;
        task_update_fn update;
        s32 counted;
        f32 radius;
    };
    const Case cases[] = { { 58, prop_tumbler_run, 1, 3.0f }, { 60, prop_popper_run, 0, 2.0f } };
    for (const Case& c : cases) {
        for (player_record& pl : g_players) pl.prop_shots = 0;
        prop_create(spawner(c.kind, 5));
        prop_record* p = running(c.update).at(0);
        EXPECT_FLOAT_EQ(p->head.radius, c.radius);
        frame();
        const f32 z = p->position[2], y = p->position[1];
        shoot(p->head);
        frame();
        shoot(p->head);
        for (u32 f = 0; f < 40; ++f) frame();
        EXPECT_EQ(shots(), c.counted) << c.kind;
        EXPECT_EQ(p->state, 1) << c.kind;
        EXPECT_NEAR(p->position[2], z + 0.5f * 41.0f, 1e-3f) << c.kind;   // 0.5 a frame from the shot on
        EXPECT_LT(p->position[1], y) << c.kind;
        task_free_all();
        task_start_tree(nullptr);
    }
}

} // namespace
