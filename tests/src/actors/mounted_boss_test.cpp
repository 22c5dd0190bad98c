// The mounted boss beside a fixture giant: the companion it spawns, the rider kept out of the
// word-target table, the fight's hits, phases and level, the glide targets, and the death's
// camera and last frame. The camera sits at the origin; motions not in the bank have 0 frames.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../stage/stage_fixture.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "game_state.h"
#include "game_update.h"
#include "free_camera.h"
#include "giant.h"
#include "giant_partner.h"
#include "motion_tracks.h"
#include "mounted_boss.h"
#include "player_records.h"
#include "spawn_record.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

constexpr u32 kStageFile = 3;

// The fixture giant: stands where it was placed in the phase the test gives it.
void fixture_giant_update(task_header*) {}
void fixture_giant_init(task_header* task) {
    actor* g = reinterpret_cast<actor*>(task);
    g->step = giant_phase_fighting;
    task->update = fixture_giant_update;
}

class MountedBoss : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        event_tables_reset();
        saved_handler_ = g_object_type_handlers[giant_object_type];
        g_object_type_handlers[giant_object_type] = fixture_giant_init;
        for (auto& e : g_target_table) e = nullptr;
        std::memset(g_players, 0, sizeof g_players);
        for (auto& p : g_players) {
            p.lives = 3;
            p.state = player_state_playing;
        }
        g_view_kind = 2;
        g_game_mode = 0;
        g_stage = 2;
        g_active_player = 0;
        g_player_count = 1;
        g_typing_level = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_camera_override = 0;
        g_camera_path_id = 5;
        g_camera_path_frame = 0;
        g_ground_height = 0.0f;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
    }
    void TearDown() override {
        g_object_type_handlers[giant_object_type] = saved_handler_;
        for (auto& e : g_target_table) e = nullptr;
        event_tables_reset();
        g_camera_override = 0;
        Stage::TearDown();
    }

    // The giant's spawn record of the given type at the start of the stage buffer.
    void place_companion(u32 type) {
        std::vector<u32> words(16, 0);
        spawn_record r{};
        r.type = type;
        r.flags = actor_alive;
        r.position[2] = -100.0f;
        std::memcpy(words.data(), &r, sizeof r);
        ASSERT_EQ(event_tables_place_stage(kStageFile, words.data(), u32(words.size() * 4)), 1u);
    }
    actor* spawn(s8 variant, s16 hp = 200, s16 angry = 120, s16 phase = 80) {
        data_ = {};
        data_.variant = variant;
        data_.first_motion = 1097;
        data_.end_path = 9;
        data_.end_frame = 100;
        data_.fight_hp = hp;
        data_.angry_hp = angry;
        data_.phase_hp = phase;
        data_.companion = event_stage_address;
        actor* a = reinterpret_cast<actor*>(task_create(mounted_boss_init, sizeof(actor)));
        EXPECT_NE(a, nullptr);
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->spawn_data = reinterpret_cast<const u8*>(&data_);
        a->spawn_data_size = mounted_boss_type_data;
        walk();
        ref_ = actor_ref_to(a);
        return a;
    }
    // A boss in its fight, straight from the entrance's set-up.
    actor* fighting(s16 hp = 200) {
        place_companion(giant_object_type);
        actor* a = spawn(2, hp);
        a->hp = a->hp_initial = hp;
        actor_set_state(a, mounted_boss_fight);
        walk();   // step 0
        return a;
    }
    static void walk() { task_run_tree(task_get_root()); }
    bool gone() const { return actor_ref_get(ref_) == nullptr; }
    static mounted_boss_block& block(actor* a) { return *mounted_boss_block_of(a); }
    static void word(actor* a, bool p0, bool p1) {
        a->flags |= actor_hit_this_frame | (p0 ? actor_hit_player0 : 0u) | (p1 ? actor_hit_player1 : 0u);
    }

    mounted_boss_type_record data_{};
    actor_ref ref_{};
    task_update_fn saved_handler_ = nullptr;
};

TEST_F(MountedBoss, TheCompanionMustBeTheGiant) {
    for (u32 type : { giant_object_type, 0x30u }) {
        place_companion(type);
        actor* a = spawn(1);
        actor* giant = mounted_boss_companion(a);
        EXPECT_EQ(giant != nullptr, type == giant_object_type) << type;
        if (giant) EXPECT_EQ(giant->pos[2], -100.0f);
        task_free_all();
        task_start_tree(nullptr);
    }
    // An address that does not resolve: no companion, the boss carries on.
    event_tables_reset();
    actor* a = spawn(2);
    EXPECT_EQ(mounted_boss_companion(a), nullptr);
    EXPECT_FALSE(gone());
}

// With the real giant: the spawn runs the giant's constructor only after the boss has handed
// itself over, yet the giant must know its partner, or it never leaves its entrance and the
// boss's word (on only while the giant fights) never shows.
TEST_F(MountedBoss, TheRealGiantKnowsItsPartnerAndFightsWhenTheBossDoes) {
    g_object_type_handlers[giant_object_type] = giant_init;
    g_game_mode = 4;   // both skip their entrances: the giant waits at its place for the fight
    place_companion(giant_object_type);
    actor* a = spawn(1);
    walk();
    actor* giant = mounted_boss_companion(a);
    ASSERT_NE(giant, nullptr);
    ASSERT_NE(giant_block_of(giant), nullptr);
    EXPECT_EQ(actor_ref_get(giant_block_of(giant)->partner), a);
    EXPECT_EQ(giant->state, 0);
    actor_set_state(a, mounted_boss_fight);
    walk();
    walk();
    EXPECT_EQ(giant->state, giant_state_combat) << "the giant did not follow its partner into the fight";
}

TEST_F(MountedBoss, TheRiderNeverTakesAWordTargetEntry) {
    for (s8 variant : { s8(0), s8(1), s8(2), s8(3) }) {
        place_companion(giant_object_type);
        actor* a = spawn(variant);
        for (s32 f = 0; f < 3; ++f) walk();
        const actor* rider = &block(a).rider;
        for (actor* e : g_target_table) EXPECT_NE(e, rider) << int(variant);
        EXPECT_EQ(rider->target_index, -1);
        task_free_all();
        task_start_tree(nullptr);
        for (auto& e : g_target_table) e = nullptr;
    }
}

TEST_F(MountedBoss, InVsBossVariantOneStartsAtItsPlace) {
    g_game_mode = 4;
    place_companion(giant_object_type);
    actor* a = spawn(1);
    EXPECT_EQ(a->step, 2);
    EXPECT_EQ(g_event_flags[2], 1);
    EXPECT_FLOAT_EQ(a->pos[0], -1054.0f);
    EXPECT_FLOAT_EQ(a->pos[2], -479.1f);
}

TEST_F(MountedBoss, EachWordCostsFortyOrThirtyFiveWithBothAndThePhaseEndsAtItsThreshold) {
    struct Case {
        s32 active;
        bool p0, p1;
        s16 hp;
    };
    const Case cases[] = { { 0, true, false, 160 }, { 2, true, false, 165 }, { 2, true, true, 130 } };
    for (const Case& c : cases) {
        g_active_player = c.active;
        actor* a = fighting();
        word(a, c.p0, c.p1);
        walk();
        EXPECT_EQ(a->hp, c.hp) << c.active << c.p0 << c.p1;
        EXPECT_EQ(a->state, mounted_boss_fight);
        task_free_all();
        task_start_tree(nullptr);
    }
    // 100 - 40 lies below the threshold 80: the phase ends with hp exactly 80.
    g_active_player = 0;
    actor* a = fighting(100);
    word(a, true, false);
    walk();
    EXPECT_EQ(a->state, mounted_boss_attack_runs);
    EXPECT_EQ(a->hp, 80);
}

TEST_F(MountedBoss, TheAngryFlagStays) {
    actor* a = fighting(200);
    for (s32 n = 0; n < 2; ++n) {
        a->flags &= ~(mounted_boss_flinching | mounted_boss_guarded);
        word(a, true, false);
        walk();
    }
    EXPECT_EQ(a->hp, 120);
    EXPECT_EQ(block(a).angry, 1);
    a->hp = 190;   // a later hit above the angry line does not bring it back
    a->flags &= ~(mounted_boss_flinching | mounted_boss_guarded);
    word(a, true, false);
    walk();
    EXPECT_EQ(a->hp, 150);
    EXPECT_EQ(block(a).angry, 1);
}

TEST_F(MountedBoss, GlideTargetsAndLevelChanges) {
    actor* a = fighting();
    mounted_boss_block& b = block(a);
    b.segment = 0;   // end 130, rest 65
    struct Case {
        f32 t;
        f32 target;
    };
    const Case cases[] = { { 10, 0 }, { 40, 65 }, { 70, 65 }, { 97.4f, 65 }, { 97.5f, 130 }, { 120, 130 } };
    for (const Case& c : cases) {
        b.path_time = c.t;
        mounted_boss_glide_to_rest(a);
        EXPECT_EQ(b.glide_frames, 20);
        EXPECT_FLOAT_EQ(b.path_time + 20.0f * b.glide_step, c.target) << c.t;
    }
    b.level = 14;
    b.companion_reports = 1;
    mounted_boss_adjust_level(a);
    EXPECT_EQ(b.level, 15);
    EXPECT_EQ(b.recoil_due, 1);
    b.hits_taken = 2;
    b.level = 0;
    mounted_boss_adjust_level(a);
    EXPECT_EQ(b.level, 0);
    EXPECT_EQ(b.hits_taken, 0);
    // The giant's report reaches the boss only through a live handle.
    mounted_boss_partner_report(actor_ref_to(a));
    mounted_boss_partner_distance(actor_ref_to(a), 42.0f);
    EXPECT_EQ(b.companion_reports, 1);
    EXPECT_EQ(b.companion_distance, 42.0f);
    mounted_boss_partner_report(actor_ref{});
    EXPECT_EQ(b.companion_reports, 1);
}

TEST_F(MountedBoss, ARunNobodyStopsCostsALifeAndFourLevelsAHitTakesTwo) {
    actor* a = fighting(100);
    mounted_boss_block& b = block(a);
    actor_set_state(a, mounted_boss_attack_runs);
    a->step = 4;
    a->timer = 129;
    b.attack_index = 0;
    b.attack_fraction = 0.0f;
    b.level = 5;
    g_typing_level = 15;   // the fastest run: 10/13 a frame
    walk();
    walk();
    EXPECT_EQ(g_players[0].lives, 2);
    EXPECT_EQ(b.level, 9);
    EXPECT_EQ(a->step, 6);

    a->step = 4;
    a->timer = 0;
    a->flags &= ~mounted_boss_flinching;
    word(a, true, false);
    walk();
    EXPECT_EQ(a->hp, 60);
    EXPECT_EQ(b.level, 7);
    EXPECT_EQ(a->step, 10);   // the flinch step 5 runs on at once, through 7, to the glide back
}

TEST_F(MountedBoss, TheDeathShoutsUntilItsLastFrameAndGivesTheCameraBack) {
    actor* a = fighting(100);
    mounted_boss_block& b = block(a);
    actor_set_state(a, mounted_boss_attack_runs);
    a->step = 4;
    a->hp = 30;
    a->flags &= ~mounted_boss_flinching;
    word(a, true, false);
    walk();
    ASSERT_EQ(a->state, mounted_boss_death);
    EXPECT_EQ(g_players[0].score + g_players[1].score, 1000u);
    g_focus_clear = 1;
    for (s32 f = 0; f < 4 && a->step < 3; ++f) walk();
    ASSERT_EQ(a->step, 3);
    EXPECT_EQ(g_camera_override, 1u);
    while (a->step == 3) walk();
    EXPECT_EQ(b.face_mode, 2);
    // At the floor with the clock already past the death motion's length: the wait is >=.
    a->pos[1] = 0.0f;
    a->model.frame_counter = motion_frame_count(1091) + 4;
    walk();
    EXPECT_EQ(b.face_mode, 0);
    EXPECT_EQ(a->step, 5);
    EXPECT_GE(a->pos[1], 1.1f);
    // The end point in the middle of the death gives the camera back.
    g_camera_path_id = 9;
    g_camera_path_frame = 100;
    walk();
    EXPECT_TRUE(gone());
    EXPECT_EQ(g_camera_override, 0u);
    EXPECT_EQ(g_enemy_count, 0u);
}

// Variant 0, the scripted appearance: it waits for its frames of the stage's timeline, hides
// between frames 170's wait, follows its flight paths on camera paths 49 and 50 only, and ends
// at its end point without ever having been counted. The rider's clock shows what is drawn.
TEST_F(MountedBoss, TheScriptedAppearanceKeepsToItsTimelineAndLeavesUncounted) {
    g_stage_flags = 0;
    g_boss_fight = 0;
    actor* a = spawn(0);
    mounted_boss_block& b = block(a);
    EXPECT_TRUE(a->word_class & word_class_word_off);
    EXPECT_FLOAT_EQ(a->pos[0], -406.0f);
    EXPECT_FLOAT_EQ(a->pos[1], 152.5f);
    EXPECT_EQ(a->angle_y, 0x717fu);
    EXPECT_EQ(b.rider.model.motion_id, mounted_boss_rider_motions[2]);
    const s32 rider_clock = b.rider.model.frame_counter;
    walk();
    EXPECT_EQ(b.rider.model.frame_counter, rider_clock) << "the rider waits for frame 70";
    g_camera_path_frame = 70;
    walk();
    EXPECT_EQ(a->step, 2);
    EXPECT_EQ(b.rider_animates, 1);
    // The appearance's motion plays to its last frame, then the hover.
    s32 walks = 0;
    for (; walks <= motion_frame_count(1096) && a->step == 2; ++walks) walk();
    EXPECT_EQ(walks, motion_frame_count(1096) - 1);
    EXPECT_EQ(a->model.motion_id, 1092);
    g_camera_path_frame = 120;
    const s32 clock = a->model.frame_counter, rider = b.rider.model.frame_counter;
    walk();
    EXPECT_EQ(a->model.frame_counter, clock) << "neither drawn nor advanced before frame 170";
    EXPECT_EQ(b.rider.model.frame_counter, rider);
    g_camera_path_frame = 170;
    walk();
    EXPECT_EQ(a->step, 4);
    EXPECT_GT(b.rider.model.frame_counter, rider);
    // Hidden by the stage: its clock runs on, nothing is drawn (the rider's clock stands).
    g_stage_flags = 0x20;
    const s32 hidden = b.rider.model.frame_counter;
    walk();
    EXPECT_EQ(b.rider.model.frame_counter, hidden);
    g_stage_flags = 0;
    g_event_flags[0xf8] = 1;
    walk();
    EXPECT_EQ(a->state, 1);
    EXPECT_EQ(b.rider.model.motion_id, mounted_boss_rider_motions[1]);
    struct Moment {
        u32 path;
        s32 frame;
        s32 face;
        s16 motion;
    };
    const Moment moments[] = { { 49, 250, 0, 1098 }, { 49, 280, 1, 1103 }, { 50, 180, 0, 1103 }, { 50, 240, 0, 1099 } };
    for (const Moment& m : moments) {
        g_camera_path_id = m.path;
        g_camera_path_frame = m.frame;
        walk();
        EXPECT_EQ(b.face_mode, m.face) << m.path << ":" << m.frame;
        EXPECT_EQ(a->model.motion_id, m.motion) << m.path << ":" << m.frame;
    }
    g_camera_path_id = 7;   // another camera path: nothing happens
    const s32 still = a->model.frame_counter;
    walk();
    EXPECT_EQ(a->model.frame_counter, still);
    g_camera_path_id = 9;
    g_camera_path_frame = 100;
    walk();
    EXPECT_TRUE(gone());
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_boss_fight, 0);
}

// Variant 3 stands as scenery, its rider's clock running, until its end point.
TEST_F(MountedBoss, TheSceneryStandsUntilItsEndPoint) {
    g_boss_fight = 0;
    actor* a = spawn(3);
    const s32 clock = a->model.frame_counter, rider = block(a).rider.model.frame_counter;
    for (s32 f = 0; f < 5; ++f) walk();
    EXPECT_EQ(a->model.frame_counter, clock + 5);
    EXPECT_EQ(block(a).rider.model.frame_counter, rider + 5);
    g_camera_path_id = 9;
    g_camera_path_frame = 99;
    walk();
    EXPECT_FALSE(gone());
    g_camera_path_frame = 100;
    walk();
    EXPECT_TRUE(gone());
    for (actor* e : g_target_table) EXPECT_NE(e, a);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_boss_fight, 0);
}

// The two fighting variants' deaths: where each falls from, its death camera's height and the
// flag it raises once the camera is given back.
TEST_F(MountedBoss, EachFightingVariantFallsFromItsPlaceAndRaisesItsFlag) {
    struct Case {
        s8 variant;
        f32 z;          // where the death begins
        f32 x_after, z_after;
        f32 eye_y;
        u32 flag;
    };
    const Case cases[] = {
        { 1, -700.0f, -1066.2f, -490.2f, 30.0f, 3 },
        { 2, -1100.0f, 5.0f, -1180.0f, -32.6f, 0 },   // beyond -1180: moved to it
        { 2, -1300.0f, 5.0f, -1238.0f, -32.6f, 0 },
        { 2, -1200.0f, 5.0f, -1200.0f, -32.6f, 0 },
    };
    g_focus_clear = 1;
    for (const Case& c : cases) {
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        place_companion(giant_object_type);
        actor* a = spawn(c.variant);
        actor_set_state(a, mounted_boss_death);
        a->pos[0] = 5.0f;
        a->pos[2] = c.z;
        for (s32 f = 0; f < 4 && a->step < 3; ++f) walk();
        ASSERT_EQ(a->step, 3) << int(c.variant);
        EXPECT_FLOAT_EQ(a->pos[0], c.x_after) << int(c.variant) << " " << c.z;
        EXPECT_FLOAT_EQ(a->pos[1], 40.0f);
        EXPECT_FLOAT_EQ(a->pos[2], c.z_after) << int(c.variant) << " " << c.z;
        EXPECT_FLOAT_EQ(g_camera_slots[0].pose.eye[1], c.eye_y) << int(c.variant);
        a->step = 5;
        a->timer = 299;
        walk();
        EXPECT_EQ(g_camera_override, 0u);
        EXPECT_EQ(g_event_flags[c.flag], 1) << int(c.variant);
        EXPECT_EQ(g_event_flags[c.flag == 3 ? 0 : 3], 0) << int(c.variant);
        task_free_all();
        task_start_tree(nullptr);
    }
}

} // namespace

namespace {

// Variant 2 fought from its entrance to its end beside the fixture giant: words whenever they
// can land (its word on and neither flinching nor guarded in the fight; during a run in the
// attack phase), the death camera, the end point.
TEST_F(MountedBoss, FoughtFromItsEntranceToItsEnd) {
    for (auto& p : g_players) p.lives = 99;
    place_companion(giant_object_type);
    actor* a = spawn(2, 200, 120, 80);
    const actor_ref boss = actor_ref_to(a);
    bool runs = false, death = false, flag_seen = false;
    g_focus_clear = 1;
    for (s32 f = 0; f < 20000 && actor_ref_get(boss); ++f) {
        g_camera_path_frame = a->state == mounted_boss_entrance && a->step == 1 ? 445 : 0;
        const bool can_hit = (a->state == mounted_boss_fight && !(a->word_class & word_class_word_off) &&
                              !(a->flags & (mounted_boss_flinching | mounted_boss_guarded))) ||
                             (a->state == mounted_boss_attack_runs && a->step == 4 && a->timer > 20 &&
                              !(a->flags & mounted_boss_flinching));
        if (can_hit) word(a, true, false);
        runs |= a->state == mounted_boss_attack_runs;
        death |= a->state == mounted_boss_death;
        if (g_event_flags[0] == 1) {
            flag_seen = true;
            g_camera_path_id = 9;   // the end point follows the death
            g_camera_path_frame = 100;
        }
        walk();
    }
    ASSERT_EQ(actor_ref_get(boss), nullptr) << a->state << " " << a->step << " hp " << a->hp << std::hex << " flags " << a->flags << " wc " << a->word_class << " giant " << (mounted_boss_companion(a) ? mounted_boss_companion(a)->step : -9);
    EXPECT_TRUE(runs);
    EXPECT_TRUE(death);
    EXPECT_TRUE(flag_seen);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(g_camera_override, 0u);
    EXPECT_EQ(g_boss_fight, 0);
}

} // namespace
