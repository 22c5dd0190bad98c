// The giant walker's life: what the constructor makes of its type data, the hits the word
// chain hands it, the head's damage models, the footsteps, and the leave point.
#include <cstring>

#include "boss19_fixture.h"
#include "game_state.h"
#include "resource_queue.h"
#include "stage_progress.h"
#include "player_shots.h"
#include "task_tree.h"
#include "user_data.h"
#include "wq_kernel.h"

namespace {

using namespace boss19_fixture;

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

using Boss19Life = Boss19;

TEST_F(Boss19Life, ConstructorSetsTheClassUpFromItsTypeData) {
    data_ = type_data(5);
    data_.part_values[1] = 7;   // part 2
    actor* a = reinterpret_cast<actor*>(task_create(boss19_init, sizeof(actor)));
    task_clear_work(&a->task);
    a->flags = actor_alive;
    a->target_index = -1;
    a->hp = a->hp_initial = 90;
    a->spawn_data = reinterpret_cast<const u8*>(&data_);
    a->spawn_data_size = boss19_type_data;
    walk();
    ASSERT_FALSE(ended(a));
    const boss19_control& c = ctl(a);
    EXPECT_EQ(a->task.update, boss19_update);
    EXPECT_EQ(a->model.model_type, kKind);
    EXPECT_EQ(a->model.rotation_order, 1);
    EXPECT_EQ(a->parts[5].part_model, 1147u);
    EXPECT_EQ(a->radius, 30.0f);
    EXPECT_NE(a->flags & actor_no_collision, 0u);
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_enemy_count_b, 1u);
    EXPECT_EQ(c.ctl_state, 5);
    EXPECT_EQ(c.ctl_flags & boss19_carried, 0u);
    EXPECT_EQ(c.row, 255);
    EXPECT_EQ(c.approach, 2);
    EXPECT_EQ(c.view_height, 6.0f);
    EXPECT_EQ(c.move_request, -1);
    EXPECT_EQ(c.word_timer, 600);
    EXPECT_FLOAT_EQ(c.guard_hp, 80.0f);
    EXPECT_EQ(a->parts[2].collision_mesh_id, 7);
    EXPECT_EQ(a->parts[2].part_flags & 0x51, 0x51u);
    EXPECT_EQ(a->parts[3].part_flags & 0x51, 0u) << "a part left at 0xffffffff is not marked";
    EXPECT_EQ(g_boss19, &ctl(a));
}

// Story play reaches the walker's chapters where it is met: the two areas that mark one each,
// and our story stage 4's last area, which marks both (VS Boss plays them in stage 3). Elsewhere,
// and in VS Boss itself, nothing is marked.
TEST_F(Boss19Life, ItsChaptersAreMarkedWhereTheStoryMeetsIt) {
    struct Case { u32 mode; u16 stage, area; u16 marked; };
    const Case cases[] = {
        { 0, 4, 4, 0x60 }, { 0, 3, 23, 0x20 }, { 0, 3, 25, 0x40 }, { 0, 4, 3, 0 }, { 0, 3, 4, 0 }, { 4, 3, 27, 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.area);
        task_free_all();
        task_start_tree(nullptr);
        std::memset(g_user_data + user_data_chapter_word, 0, sizeof(u16));
        const u32 mode = g_game_mode, scene = g_scene;
        g_game_mode = k.mode;
        g_scene = scene_stage_play;
        g_stage = k.stage;
        g_area = k.area;
        data_ = type_data(2);
        actor* a = spawn(90, 2);
        ASSERT_FALSE(ended(a));
        u16 word = 0;
        std::memcpy(&word, g_user_data + user_data_chapter_word, sizeof word);
        EXPECT_EQ(word & 0x1FF, k.marked);
        g_game_mode = mode;
        g_scene = scene;
    }
}

TEST_F(Boss19Life, DamagedTypeDataEndsTheActorUncounted) {
    struct Case {
        u8 start_state;
        u32 size;
        const char* what;
    };
    const Case cases[] = {
        { 24, boss19_type_data, "start state 24" },
        { 255, boss19_type_data, "start state 255" },
        { 4, boss19_type_data - 1, "type data cut short" },
    };
    for (const Case& k : cases) {
        g_enemy_count = g_enemy_count_b = 0;
        actor* a = spawn(100, k.start_state, k.size);
        EXPECT_TRUE(ended(a)) << k.what;
        EXPECT_EQ(g_enemy_count, 0u) << k.what;
        EXPECT_EQ(g_enemy_count_b, 0u) << k.what;
        EXPECT_EQ(g_boss19, nullptr) << k.what;
    }
}

TEST_F(Boss19Life, HeadModelFollowsTheGauge) {
    struct Case {
        f32 gauge;
        s16 model;
    };
    const Case cases[] = { { 0.5f, 1033 }, { 0.99f, 1029 }, { 0.0f, 1037 }, { 0.111f, 1037 }, { 0.112f, 1036 } };
    for (const Case& k : cases) EXPECT_EQ(boss19_part2_model(k.gauge), k.model) << k.gauge;
}

TEST_F(Boss19Life, AHitSetsTheGaugeAndTheHeadModel) {
    actor* a = spawn(100, 4);
    a->hp = 50;
    a->flags |= actor_hit_this_frame | actor_hit_player0;
    walk();
    EXPECT_FLOAT_EQ(g_boss_gauge, 0.5f);
    EXPECT_EQ(a->parts[2].part_model, 1033u);
    EXPECT_EQ(ctl(a).word_timer == -1 || ctl(a).word_timer > 0, true);
    EXPECT_TRUE(ctl(a).ctl_state == 20 || ctl(a).ctl_state == 21) << "a hit makes it reel";
}

TEST_F(Boss19Life, FinishingHitScoresOnceAndGoesToDeath) {
    actor* a = spawn(100, 4);
    const s32 before = g_players[0].score;
    a->hp = 0;
    a->flags |= actor_hit_this_frame | actor_hit_player0 | actor_hit_player1;
    walk();
    EXPECT_EQ(g_players[0].score - before, 900) << "two hits in one frame still score once";
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_EQ(g_boss_gauge, 0.0f);
    EXPECT_NE(a->flags & boss19_flag_finished, 0u);
    EXPECT_EQ(ctl(a).ctl_state, 22);
    a->flags |= actor_hit_this_frame | actor_hit_player0;
    walk();
    EXPECT_EQ(g_players[0].score - before, 900) << "a later hit scores no more";
    EXPECT_EQ(g_enemy_count_b, 0u);
}

TEST_F(Boss19Life, LeavePointEndsBossBlocksMarksAndCameraOverride) {
    // The boss's sound archive is asked for with it and closed as it leaves.
    auto queued = [](u32 type) {
        for (u32 i = 0; const res_job* j = res_queue_job(i); ++i)
            if (j->type == type && j->argument == 5) return true;
        return false;
    };
    actor* a = spawn(100, 4);
    EXPECT_TRUE(queued(res_job_sound_archive_open_type));
    EXPECT_FALSE(queued(res_job_sound_archive_close_type));
    walk();   // the first chain of blocks
    ASSERT_NE(actor_ref_get(g_boss19_blocks[3]), nullptr);
    actor* blocks[4];
    for (u32 s = 0; s < 4; ++s) blocks[s] = actor_ref_get(g_boss19_blocks[s]);
    ctl(a).row = 3;            // a row that never steps by hit points
    ctl(a).move_request = 0;   // a move starts: the boss takes the camera and chases
    walk();
    ASSERT_EQ(g_camera_override, 1u);
    ASSERT_EQ(ctl(a).move_path, 219);
    // In the middle of a strike, the chase carries the camera path onto the leave point.
    ctl(a).ctl_state = 16;
    ctl(a).ctl_step = 1;
    ctl(a).move_frame = 1339.5f;
    g_camera_path_id = 219;
    walk();
    EXPECT_TRUE(ended(a));
    EXPECT_EQ(g_boss19, nullptr);
    EXPECT_EQ(g_boss19_actor, nullptr);
    EXPECT_EQ(g_camera_override, 0u);
    EXPECT_EQ(g_enemy_count, 0u) << "an escape leaves both counts";
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_TRUE(queued(res_job_sound_archive_close_type));
    walk();   // the blocks see the boss gone
    for (actor* b : blocks) EXPECT_TRUE(ended(b));
    task_free_ended();
}

TEST_F(Boss19Life, SurfaceKindDecidesTheHitEffectAndMarksStayOnTheHead) {
    data_ = type_data(4);
    data_.part_values[1] = 3;   // the head carries a spawn value: shots report their own surface
    actor* a = reinterpret_cast<actor*>(task_create(boss19_init, sizeof(actor)));
    task_clear_work(&a->task);
    a->flags = actor_alive;
    a->target_index = -1;
    a->hp = a->hp_initial = 100;
    a->spawn_data = reinterpret_cast<const u8*>(&data_);
    a->spawn_data_size = boss19_type_data;
    walk();
    ctl(a).row = 3;
    auto draws_of = [](u32 model) {
        u32 n = 0;
        for (const auto& d : stage_test::g_draws) n += d.model == model ? 1 : 0;
        return n;
    };
    auto cues_of = [](u32 cue) {
        u32 n = 0;
        for (u32 c : stage_test::g_cues) n += c == cue ? 1 : 0;
        return n;
    };
    struct Case {
        u32 surface;
        u32 cue;
        bool mark;
    };
    const Case cases[] = { { 61, 0x216a9, true }, { 53, 0, false }, { 7, 0x316a9, false } };
    for (const Case& k : cases) {
        stage_test::g_cues.clear();
        stage_test::g_draws.clear();
        g_shot_impacts[0].hit_id = k.surface;
        a->flags |= actor_hit_this_frame | actor_hit_player0;
        walk();
        walk();   // a mark made in this frame draws from the next
        if (k.cue) EXPECT_EQ(cues_of(k.cue), 1u) << k.surface;
        EXPECT_EQ(cues_of(0x216a9) + cues_of(0x316a9), k.cue ? 1u : 0u) << k.surface;
        EXPECT_EQ(draws_of(973), 4u) << "two attachments a frame";
        if (k.mark) EXPECT_GE(draws_of(1028), 1u) << "the mark is drawn on the head";
    }
}

TEST_F(Boss19Life, SideOfLineHoldsOnTheLeftAndOnTheLine) {
    const f32 a[3] = { 0, 0, 0 };
    const f32 b[3] = { 0, 0, -10 };   // toward -z
    struct Case {
        f32 x;
        u32 left;
    };
    // Looking from a to b (along -z), the left is -x.
    const Case cases[] = { { -5.0f, 1 }, { 0.0f, 1 }, { 5.0f, 0 } };
    for (const Case& k : cases) {
        f32 p[3] = { k.x, 0, -5 };
        EXPECT_EQ(boss19_side_of_line(p, a, b, 0.0f, 0), k.left) << k.x;
    }
    // Row 0's target zone holds a point inside it on both of its edges, and one outside on one.
    const f32* r = boss19_rows[0];
    const f32 p2[3] = { r[4], 0, r[5] }, p3[3] = { r[6], 0, r[7] }, p4[3] = { r[8], 0, r[9] }, p5[3] = { r[10], 0, r[11] };
    f32 inside[3] = { 0, 0, -1625 };
    f32 outside[3] = { 0, 0, -1700 };
    EXPECT_EQ(boss19_side_of_line(inside, p2, p3, 0.0f, 0), 1u);
    EXPECT_EQ(boss19_side_of_line(inside, p4, p5, 0.0f, 0), 1u);
    EXPECT_EQ(boss19_side_of_line(outside, p2, p3, 0.0f, 0), 0u);
}

TEST_F(Boss19Life, FootLandingShakesByDistance) {
    actor* a = spawn(100, 23);
    current(a);
    ctl(a).ctl_flags |= boss19_footsteps_on | boss19_foot_a_raised | boss19_foot_b_raised;
    struct Case {
        f32 distance;
        s32 shake;
    };
    const Case cases[] = { { 40.0f, 15 }, { 100.0f, 10 }, { 200.0f, 5 } };
    for (const Case& k : cases) {
        ctl(a).ctl_flags |= boss19_foot_a_raised | boss19_foot_b_raised;
        a->parts[12].bone_matrix[13] = a->parts[15].bone_matrix[13] = 0.0f;   // both feet down
        g_view_pos[2] = a->pos[2] + k.distance;
        g_screen_shake = 0;
        stage_test::g_cues.clear();
        boss19_footsteps();
        EXPECT_EQ(g_screen_shake, k.shake) << k.distance;
        EXPECT_EQ(stage_test::g_cues.size(), 2u) << k.distance;
    }
}

} // namespace
