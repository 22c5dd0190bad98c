// The giant: its refusal of a damaged variant, the entrances, the partner it fights beside and
// the contract between them, the swing and roar distances, the partner's panel, the walking
// speed, the stagger, and the course variants' hits.
#include "../stage/stage_fixture.h"

#include <cmath>

#include "actor_registry.h"
#include "giant.h"
#include "giant_partner.h"
#include "goal_controller.h"
#include "hud_picture_text.h"
#include "motion_tracks.h"
#include "mounted_boss.h"
#include "player_records.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"
#include "word_target.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class Giant : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        target_slots_clear();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        std::memset(type_data_, 0, sizeof type_data_);
        g_enemy_count = g_enemy_count_b = 0;
        g_game_mode = 0;
        g_active_player = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_view_pos[0] = g_view_pos[1] = g_view_pos[2] = 0.0f;
        g_typing_level = 0;
        for (player_record& p : g_players) {
            p.prop_shots = 0;
            std::memset(p.awards, 0, sizeof p.awards);
        }
    }
    // The giant as the spawn code makes it, with its variant in type data byte 1.
    actor* spawn(s8 variant, s16 hp = 100) {
        type_data_[1] = u8(variant);
        actor* a = reinterpret_cast<actor*>(task_create(giant_init, sizeof(actor)));
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->hp = a->hp_initial = hp;
        a->spawn_data = type_data_;
        a->spawn_data_size = sizeof type_data_;
        frame();
        return a;
    }
    // A mounted boss as far as the giant reads it: its kind, state, hit points and flags, and
    // a word target for its panel.
    actor* partner_for(actor* giant, s16 hp) {
        actor* p = make_actor(mounted_boss_body_type, hp);
        task_header* word = task_create_child(nullptr, sizeof(word_target), &p->task);
        task_clear_work(word);
        p->task.owner = actor_tag_word_target;
        giant_partner_attach(giant, actor_ref_to(p));
        return p;
    }
    static giant_block& block(actor* a) { return *giant_block_of(a); }
    // Combat at distance d in front of the giant.
    void at_distance(actor* a, f32 d) {
        a->pos[0] = -1000.0f;
        a->pos[2] = -480.0f;
        g_view_pos[0] = a->pos[0];
        g_view_pos[2] = a->pos[2] + d;
    }
    void TearDown() override {
        target_slots_clear();
        Stage::TearDown();
    }
    u8 type_data_[giant_type_data];
};

TEST_F(Giant, AVariantOutsideItsTableIsRefusedBeforeAnythingIsCounted) {
    for (s8 v : { s8(4), s8(-1), s8(100) }) {
        spawn(v);
        frame();
        EXPECT_EQ(g_enemy_count, 0u) << int(v);
        EXPECT_EQ(g_enemy_count_b, 0u) << int(v);
        EXPECT_EQ(tasks_with(giant_init) + tasks_with(giant_update), 0u) << int(v);
    }
    spawn(1);
    EXPECT_EQ(g_enemy_count, 1u);
    EXPECT_EQ(g_enemy_count_b, 1u);
}

TEST_F(Giant, TheFirstEntranceIsHiddenUntilItsPathFrameAndSkippedInModeFour) {
    g_camera_path_id = 63;
    g_camera_path_frame = 514;
    actor* a = spawn(0);
    frame();
    EXPECT_EQ(a->model.frame_counter, 0);           // not drawn, not counted
    EXPECT_EQ(block(a).sub_state, 0);
    g_camera_path_frame = 515;
    frame();
    EXPECT_EQ(block(a).sub_state, 1);
    EXPECT_FLOAT_EQ(a->pos[0], -1061.0f);
    EXPECT_EQ(a->model.frame_counter, 1);

    g_game_mode = 4;
    g_ground_height = -3.5f;
    g_camera_path_frame = 0;
    actor* b = spawn(0);
    EXPECT_EQ(block(b).sub_state, 4);
    EXPECT_FLOAT_EQ(b->pos[0], -1042.8f);
    EXPECT_FLOAT_EQ(b->pos[1], -3.5f);
    EXPECT_FLOAT_EQ(b->pos[2], -475.7f);
    EXPECT_EQ(b->angle_y, 0xC6DDu);
}

TEST_F(Giant, WithoutAPartnerItStaysInItsEntranceAndAnEndedPartnerIsLetGo) {
    g_game_mode = 4;
    actor* a = spawn(0);
    for (u32 f = 0; f < 5; ++f) frame();
    EXPECT_EQ(a->state, giant_state_start);
    actor* p = partner_for(a, 500);
    p->state = mounted_boss_fight;
    frame();
    EXPECT_EQ(a->state, giant_state_combat);
    EXPECT_EQ(a->step, giant_phase_fighting);        // what the partner reads
    // The partner goes: the giant's link reads nothing and nothing of it is written.
    p->task.update = [](task_header*) { task_end_current(); };
    for (u32 f = 0; f < 3; ++f) frame();
    EXPECT_EQ(a->state, giant_state_combat);
}

TEST_F(Giant, ItSwingsOnlyWithinReachAndRoarsOnlyFromSeventyAway) {
    struct Case {
        s32 choice;
        f32 d;
        bool swings;
    };
    const Case cases[] = { { 0, 50.0f, true }, { 0, 50.05f, false }, { 1, 45.0f, true }, { 1, 45.05f, false } };
    for (const Case& c : cases) {
        g_game_mode = 4;
        actor* a = spawn(0);
        actor* p = partner_for(a, 500);
        p->state = mounted_boss_fight;
        frame();
        giant_block& b = block(a);
        b.sub_state = 1;
        b.attack_choice = c.choice;
        at_distance(a, c.d);                         // measured before the frame's step
        frame();
        EXPECT_EQ(b.sub_state == 2, c.swings) << c.choice << " " << c.d;
        EXPECT_EQ((a->flags & actor_attacking) != 0, c.swings);
        if (c.swings) EXPECT_EQ(a->model.motion_id, giant_attack_table[2 * c.choice].motion);
        task_free_all();
        task_start_tree(nullptr);
    }
    // Recovering: 69.9 away keeps it recovering, 70 sends it to the roar.
    g_game_mode = 4;
    actor* a = spawn(0);
    actor* p = partner_for(a, 500);
    p->state = mounted_boss_fight;
    frame();
    block(a).sub_state = 3;
    at_distance(a, 69.95f);
    a->angle_y = 0;
    frame();
    EXPECT_EQ(block(a).sub_state, 3);
    at_distance(a, 70.0f);
    frame();
    EXPECT_EQ(block(a).sub_state, 4);
}

TEST_F(Giant, ThePartnersPanelFollowsTheDistanceAndHidesDuringASwing) {
    g_game_mode = 4;
    actor* a = spawn(0);
    actor* p = partner_for(a, 500);
    p->state = mounted_boss_fight;
    frame();
    const word_target* w = target_of_actor(p);
    ASSERT_NE(w, nullptr);
    struct Case {
        f32 d;
        f32 scale;
    };
    for (const Case c : { Case{ 100.0f, 1.0f }, Case{ 57.0f, 0.5f }, Case{ 30.0f, 0.0f } }) {
        block(a).sub_state = 4;                      // standing: the distance stays as set
        at_distance(a, c.d);
        frame();
        EXPECT_NEAR(w->distance_factor, c.scale, 1e-4) << c.d;
    }
    block(a).sub_state = 2;
    a->model.motion_finished = 0;
    at_distance(a, 100.0f);
    frame();
    EXPECT_EQ(w->distance_factor, 0.0f);
}

TEST_F(Giant, WalkingSpeedFollowsTheLevel) {
    EXPECT_FLOAT_EQ(giant_walk_speed(0), 0.125f);
    EXPECT_FLOAT_EQ(giant_walk_speed(5), 0.1f);
    EXPECT_FLOAT_EQ(giant_walk_speed(15), 0.05f);
    // A step goes straight at the eye.
    actor a{};
    a.pos[0] = 10.0f;
    a.pos[2] = -40.0f;
    g_view_pos[0] = 10.0f;
    g_view_pos[2] = 0.0f;
    giant_walk_step(&a, 0.5f, true);
    EXPECT_NEAR(a.pos[0], 10.0f, 1e-4);
    EXPECT_NEAR(a.pos[2], -39.5f, 1e-4);
}

TEST_F(Giant, AHitInTheLessonModesStartsTheStaggerAndAnyReturnStepEndsWalking) {
    for (u32 mode : { 3u, 9u, 10u }) {
        g_game_mode = mode;
        actor* a = spawn(1);
        actor* p = partner_for(a, 500);
        p->state = mounted_boss_fight;
        giant_block& b = block(a);
        b.sub_state = 4;
        a->state = giant_state_combat;
        a->flags |= actor_hit_this_frame;
        frame();
        EXPECT_EQ(b.sub_state, 6) << mode;
        EXPECT_EQ(b.return_sub, 4) << mode;
        // The stagger began (our native run has no motion data, so its first half ends at once).
        EXPECT_TRUE(a->model.motion_id == 947 || a->model.motion_id == 950) << mode << " " << a->model.motion_id;
        task_free_all();
        task_start_tree(nullptr);
    }
    // The second half of the stagger ends: by the step it came from.
    struct Case {
        s32 return_sub;
        s32 sub_state;
        s32 motion;
    };
    const Case cases[] = { { 2, 3, 955 }, { 4, 1, 958 }, { 5, 5, 953 }, { 0, 1, 958 }, { 9, 1, 958 } };
    for (const Case& c : cases) {
        g_game_mode = 4;
        actor* a = spawn(0);
        actor* p = partner_for(a, 500);
        p->state = mounted_boss_fight;
        giant_block& b = block(a);
        a->state = giant_state_combat;
        b.sub_state = 6;
        b.return_sub = c.return_sub;
        a->model.motion_id = 950;
        a->model.motion_frame = motion_frame_count(950) - 1;
        giant_stagger_step(a, b);
        EXPECT_EQ(b.sub_state, c.sub_state) << c.return_sub;
        EXPECT_EQ(a->model.motion_id, c.motion) << c.return_sub;
        task_free_all();
        task_start_tree(nullptr);
    }
}

TEST_F(Giant, ItFallsWhenThePartnerIsDownToItsHitPointsAndCountsOnce) {
    g_game_mode = 4;
    actor* a = spawn(0, 200);
    actor* p = partner_for(a, 500);
    p->state = mounted_boss_fight;
    frame();
    ASSERT_EQ(a->state, giant_state_combat);
    p->hp = 200;
    frame();
    EXPECT_EQ(a->state, giant_state_dying);
    EXPECT_EQ(a->step, giant_phase_down);
    EXPECT_EQ(g_enemy_count_b, 0u);
    EXPECT_EQ(g_enemy_count, 1u);
    a->model.motion_frame = motion_frame_count(giant_motion_fall);
    frame();
    EXPECT_EQ(a->state, giant_state_remains);
    for (u32 f = 0; f < 3; ++f) frame();
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_enemy_count_b, 0u);
}

// When its partner's fall begins, the first giant's remains give way westward, to x -1091 at
// most, in its clearing; the second giant's stand 1,700 units east of that and stay where they lie.
TEST_F(Giant, OnlyTheClearingsRemainsGiveWayToThePartnersFall) {
    struct RemainsCase { s8 variant; f32 x; f32 expected; };
    const RemainsCase cases[] = { { 0, -1042.8f, -1091.0f }, { 0, -1200.0f, -1200.0f }, { 1, 584.0f, 584.0f } };
    for (const RemainsCase& c : cases) {
        type_data_[6] = type_data_[7] = 0xFF;   // no end path
        actor* a = spawn(c.variant);
        actor* p = partner_for(a, 0);
        a->state = giant_state_remains;
        block(a).sub_state = 0;
        a->pos[0] = c.x;
        p->state = mounted_boss_death;
        p->step = 2;
        frame();
        EXPECT_FLOAT_EQ(a->pos[0], c.expected) << int(c.variant) << " at " << c.x;
        task_free_all();
        task_start_tree(nullptr);
    }
}

TEST_F(Giant, AHeadHitIsShownAtPartNineAndClearsItsBits) {
    g_game_mode = 9;
    actor* a = spawn(1);
    giant_block& b = block(a);
    a->state = giant_state_combat;
    b.sub_state = 4;
    a->part_hit[0] = 2;
    a->parts[9].part_flags = actor_part_hit_this_frame | actor_part_hit_player0 | actor_part_body;
    a->parts[2].part_flags = actor_part_hit_this_frame | actor_part_hit_player0 | actor_part_body;
    a->flags |= actor_hit_this_frame | actor_hit_player0;
    giant_hit_react(a);
    EXPECT_EQ(a->parts[9].part_flags, u32(actor_part_body));
    EXPECT_NE(a->parts[2].part_flags & actor_part_hit_this_frame, 0u);   // the head part is not the one shown
    EXPECT_EQ(a->part_hit[0], 0);
    EXPECT_EQ(a->flags & actor_hit_player0, 0u);
    EXPECT_EQ(b.sub_state, 6);
    // A hit that costs nothing only clears its mark.
    b.sub_state = 4;
    a->flags |= actor_hit_this_frame | actor_hit_no_hp_loss;
    giant_hit_react(a);
    EXPECT_EQ(b.sub_state, 4);
    EXPECT_EQ(a->flags & actor_hit_no_hp_loss, 0u);
}

TEST_F(Giant, TheGaugeOfAStartOfZeroIsZero) {
    actor a{};
    a.hp = 0;
    a.hp_initial = 0;
    g_boss_gauge = 0.7f;
    giant_set_gauge(&a);
    EXPECT_EQ(g_boss_gauge, 0.0f);
    a.hp = 30;
    a.hp_initial = 120;
    giant_set_gauge(&a);
    EXPECT_FLOAT_EQ(g_boss_gauge, 0.25f);
}

class CourseGiant : public Giant {
protected:
    // A course giant past its start, in combat, hit by a finished word this frame.
    actor* in_combat(s8 variant) {
        g_event_flags[goal_flag_intro_done] = 1;
        g_game_mode = 9;
        actor* a = spawn(variant, 120);
        a->state = giant_state_combat;
        block(a).sub_state = 3;
        return a;
    }
    void hit(actor* a) {
        block(a).sub_state = 6;
        frame();
    }
};

TEST_F(CourseGiant, TheWordBossKeepsItsHitPointsAndTheSequenceBossLosesFifteen) {
    actor* two = in_combat(2);
    hit(two);
    EXPECT_EQ(two->hp, 120);
    EXPECT_EQ(block(two).sub_state, 7);
    EXPECT_EQ(g_players[0].prop_shots, 1);
    actor* three = in_combat(3);
    hit(three);
    EXPECT_EQ(three->hp, 105);
    EXPECT_EQ(block(three).sub_state, 7);
    three->hp = 10;
    hit(three);
    EXPECT_EQ(three->hp, 0);                         // not below 0
}

TEST_F(CourseGiant, TwoPlayersEachCountAHitAndTheLevelTakesTheirSum) {
    g_active_player = 2;
    g_players[0].prop_shots = 9;
    g_players[1].prop_shots = 9;
    actor* a = in_combat(2);
    hit(a);
    EXPECT_EQ(g_players[0].prop_shots, 10);
    EXPECT_EQ(g_players[1].prop_shots, 10);
    EXPECT_EQ(g_typing_level, 4);                    // 20 together
}

TEST_F(CourseGiant, APoorlyGradedWordMakesTheWordBossSwingBack) {
    g_players[0].awards[5] = 1;
    actor* a = in_combat(2);
    hit(a);
    EXPECT_EQ(block(a).sub_state, 2);
    EXPECT_NE(a->flags & actor_attacking, 0u);
}

TEST_F(CourseGiant, CourseGiantsWaitForTheIntroAndFreezeAtTheEnd) {
    g_game_mode = 9;
    actor* a = spawn(2);
    for (u32 f = 0; f < 3; ++f) frame();
    EXPECT_EQ(block(a).sub_state, 1);
    EXPECT_EQ(a->model.frame_counter, 0);
    g_event_flags[goal_flag_intro_done] = 1;
    frame();
    // Past its start (our native run has no motion data: the roar ends at once).
    EXPECT_TRUE(block(a).sub_state == 2 || a->state == giant_state_combat);
    EXPECT_EQ(a->word_class & 0x30004402u, 0x30004402u);
    a->state = giant_state_combat;
    block(a).sub_state = 6;
    g_event_flags[goal_flag_ended] = 1;
    frame();
    EXPECT_EQ(block(a).sub_state, 6);                // nothing counted after the end
    EXPECT_EQ(g_players[0].prop_shots, 0);
}

} // namespace
