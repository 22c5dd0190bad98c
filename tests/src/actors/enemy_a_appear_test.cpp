// Special enemy A's scripted states: the appearances and their fight start, the dive with its
// camera fly-by, the withdrawal and re-entry, and the leap back in. The states run on a cleared
// enemy with its class block; the test plays the model's clock and frame as the update would.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../task_heap_environment.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "enemy_a.h"
#include "framework_services.h"
#include "free_camera.h"
#include "game_state.h"
#include "hud_picture_text.h"
#include "leaping_creature.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wave_list.h"
#include "wq_math.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct call {
    std::string name;
    std::vector<f64> args;
};
std::vector<call> g_calls;
void record_call(const char* name, const f64* args, u32 count) { g_calls.push_back({ name, std::vector<f64>(args, args + count) }); }
u32 cue_count(u32 cue) {
    u32 n = 0;
    for (const call& c : g_calls)
        if (c.name == "sound_play_cue" && c.args[0] == f64(cue)) ++n;
    return n;
}

// Motion lengths: long enough for the frames the states wait on.
const std::map<s32, s16> kLengths = {
    { 31, 60 }, { 34, 50 }, { 36, 60 }, { 37, 60 }, { 38, 40 }, { 40, 120 }, { 41, 120 },
    { 44, 80 }, { 47, 70 },  { 53, 300 }, { 58, 30 }, { 59, 30 },
};

void ends_now(task_header*) { task_end_current(); }

class EnemyAAppear : public ::testing::Test {
protected:
    void SetUp() override {
        task_free_all();
        task_start_tree(nullptr);
        matrix_init_stack(32);
        for (camera_slot& s : g_camera_slots) {
            s = {};
            for (u32 i = 0; i < 4; ++i) s.world[i * 5] = s.view[i * 5] = 1.0f;
        }
        g_camera_index = 0;
        g_scene = 0;
        g_game_mode = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_stage_phase = 0;
        g_boss_fight = 0;
        g_boss_gauge = 0.0f;
        g_camera_override = 0;
        g_camera_arrived = 0;
        g_focus_clear = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_typist_count = 1;
        g_player_count = 1;
        g_active_player = 0;
        g_screen_shake = 0;
        g_ground_height = 0.0f;
        std::memset(g_view_pos, 0, sizeof g_view_pos);
        water_ = {};
        water_.base = 5.0f;
        g_wave_list = &water_;
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].lives = 3;
            g_players[p].hits_taken = 0;
            g_invulnerable_timer[p] = 0;
        }
        for (const auto& [id, n] : kLengths) {
            saved_.emplace(id, g_motion_frame_counts[id]);   // the first SetUp's, for a test that sets up again
            g_motion_frame_counts[id] = n;
        }
        g_calls.clear();
        g_standin_call_hook = record_call;

        a_ = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
        ASSERT_NE(a_, nullptr);
        task_clear_work(&a_->task);
        a_->flags = actor_alive | actor_no_collision;
        a_->target_index = -1;
        a_->focus_index = 255;
        a_->victim = -1;
        b_ = {};
        b_.mode = enemy_a_fence_off;
        b_.pulse_low = b_.pulse_model = 770;
        b_.pulse_high = 804;
        b_.pulse_delay = 5;   // no pulse beat unless a test asks for one
        b_.shutter_model = b_.shutter_shut = 805;
        b_.shutter_open = 844;
        a_->class_block = &b_;
        g_enemy_a_block = &b_;
        g_enemy_a_actor = a_;
        g_current_actor = a_;
        wqRandomize(7);
    }
    void TearDown() override {
        for (const auto& [id, n] : saved_) g_motion_frame_counts[id] = n;
        g_standin_call_hook = nullptr;
        g_wave_list = nullptr;
        g_enemy_a_block = nullptr;
        g_enemy_a_actor = nullptr;
        g_current_actor = nullptr;
        g_model_current = nullptr;
        g_camera_override = 0;
        task_free_all();
    }

    void enter(u8 state, u8 step = 0) {
        b_.cur_state = state;
        b_.cur_step = step;
    }
    // One frame of the state, then the clock and the motion frame move on as the update moves
    // them (the frame stops at the motion's end).
    void frame() {
        enemy_a_state_table[b_.cur_state](a_);
        if (!(a_->flags & 0x4000)) ++a_->model.frame_counter;
        if (a_->model.motion_frame < motion_frame_count(a_->model.motion_id)) ++a_->model.motion_frame;
    }
    // Frames until the state or step changes (at most limit); the frames run.
    u32 run_until_change(u32 limit = 400) {
        const u8 state = b_.cur_state, step = b_.cur_step;
        for (u32 n = 1; n <= limit; ++n) {
            frame();
            if (b_.cur_state != state || b_.cur_step != step) return n;
        }
        return 0;
    }
    void at_frame(s32 f) { a_->model.motion_frame = f; }
    void at_motion_end(s32 less = 0) { a_->model.motion_frame = motion_frame_count(a_->model.motion_id) - less; }

    actor* a_ = nullptr;
    enemy_a_block b_ = {};
    wave_list water_ = {};
    std::map<s32, s16> saved_;
};

// The fight starts at the first frame of the stage's play phase, from the roar step on, without
// waiting for the stand (motion 41). The third appearance starts no boss fight.
TEST_F(EnemyAAppear, TheFightStartsAsSoonAsThePlayPhaseBegins) {
    struct Case {
        u8 state, step;
        bool full;
    };
    const Case cases[] = { { 0, 3, true }, { 3, 3, true }, { 1, 4, true }, { 4, 4, true }, { 2, 4, false } };
    for (const Case& c : cases) {
        SetUp();
        a_->pos[0] = 12.0f, a_->pos[1] = -3.0f, a_->pos[2] = -400.0f;
        enter(c.state, c.step);
        motion_play(a_->model, 40, 0, 10);
        frame();
        frame();
        ASSERT_EQ(b_.cur_state, c.state) << "no play phase yet";
        g_stage_phase = 1;
        frame();
        EXPECT_EQ(b_.cur_state, 5) << int(c.state);
        EXPECT_EQ(b_.cur_step, 0) << int(c.state);
        EXPECT_EQ(a_->model.motion_id, 40) << "the stand was not waited for";
        EXPECT_EQ(b_.home[0], 12.0f);
        EXPECT_EQ(b_.home[2], -400.0f);
        EXPECT_EQ(a_->flags & actor_no_collision, 0u);
        EXPECT_EQ(b_.mode & enemy_a_fence_off, 0u);
        EXPECT_EQ(g_boss_gauge, 1.0f) << "the gauge is up";
        EXPECT_EQ(g_event_flags[10], c.full ? 1 : 0) << int(c.state);
        EXPECT_EQ(g_boss_fight, c.full ? 1 : 0) << int(c.state);
        TearDown();
    }
}

// State 0 rises out of the ground (motion 47) before it stands; state 3 stands at once.
TEST_F(EnemyAAppear, StateThreeSkipsTheRisingMotion) {
    enter(3);
    frame();
    EXPECT_EQ(b_.cur_step, 3);
    EXPECT_EQ(a_->model.motion_id, 40);
    EXPECT_EQ(b_.marks_index, 14);
    EXPECT_EQ(g_event_flags[9], 1);
    EXPECT_EQ(cue_count(0xc16a9), 1u);

    SetUp();
    a_->flags |= 0x20000;
    enter(0);
    frame();
    EXPECT_EQ(b_.cur_step, 1);
    EXPECT_EQ(a_->model.motion_id, 47);
    EXPECT_EQ(b_.marks_index, 19);
    EXPECT_EQ(g_event_flags[9], 0) << "not shown while it rises";
    at_frame(30);
    frame();
    EXPECT_EQ(b_.cur_step, 2);
    EXPECT_EQ(a_->flags & 0x20000, 0u) << "ground following from frame 30";
    at_motion_end();
    frame();
    EXPECT_EQ(b_.cur_step, 3);
    EXPECT_EQ(a_->model.motion_id, 40);
    EXPECT_EQ(g_event_flags[9], 1);
    at_frame(90);
    frame();
    EXPECT_EQ(b_.cur_step, 4);
    EXPECT_EQ(a_->model.motion_id, 41);
    EXPECT_EQ(b_.marks_index, 15);
}

// The title card of the first encounter: a roar, the banner of picture 3445 for its 180 frames,
// then the stalk of phase 2.
TEST_F(EnemyAAppear, TheTitleCardRunsItsBannerThenTheFightGoesOnInPhaseTwo) {
    b_.phase = 1;
    enter(10);
    frame();
    EXPECT_EQ(a_->model.motion_id, 31);
    EXPECT_EQ(b_.marks_index, 8);
    EXPECT_EQ(run_until_change(), 180u);
    EXPECT_EQ(b_.cur_state, 5);
    EXPECT_EQ(b_.phase, 2);
    EXPECT_EQ(a_->model.motion_id, 36);
    EXPECT_EQ(b_.marks_index, 12);
    EXPECT_NE(a_->flags & 0x10000000, 0u);
    u32 banner = 0;
    for (const call& c : g_calls) banner += c.name.rfind("sprite_draw", 0) == 0 && c.args[0] >= 3445.0 && c.args[0] <= 3448.0;
    EXPECT_GT(banner, 0u) << "the title picture was shown";
}

// The hidden appearances wait for their own flag (95, or 11 for the third), shake the view,
// show the body 31 frames later and stand at the end of motion 34; only the second shows
// itself to the script (flag 9), and the pulse sounds from step 3 on.
TEST_F(EnemyAAppear, TheHiddenAppearancesWaitForTheirFlagAndOnlyTheSecondShowsItself) {
    struct Case {
        u8 state;
        u32 flag, other;
        u8 phase;
        bool shows;
    };
    const Case cases[] = { { 1, 95, 11, 3, true }, { 2, 11, 95, 8, false } };
    for (const Case& c : cases) {
        SetUp();
        b_.pulse_delay = 0;   // a pulse beat in every frame the states sound it
        a_->model.model_flags = 0x3;
        enter(c.state);
        frame();
        EXPECT_EQ(b_.phase, c.phase);
        EXPECT_EQ(b_.cur_step, 1);
        EXPECT_EQ(a_->flags & 0x8C000, 0x8C000u);
        EXPECT_EQ(a_->model.model_flags & 1u, 0u) << "not drawn";
        g_event_flags[c.other] = 1;
        for (u32 i = 0; i < 5; ++i) frame();
        EXPECT_EQ(b_.cur_step, 1) << int(c.state) << " waits for its own flag";
        g_event_flags[c.flag] = 1;
        frame();
        EXPECT_EQ(g_screen_shake, 48);
        EXPECT_EQ(cue_count(0x3516a9), 0u) << "no pulse while hidden";
        EXPECT_EQ(run_until_change(), 31u) << "shown in the 31st frame";
        EXPECT_EQ(a_->flags & 0xC000, 0u);
        EXPECT_EQ(a_->model.model_flags & 1u, 1u);
        EXPECT_EQ(cue_count(0x3516a9), 1u);
        at_motion_end();
        frame();
        EXPECT_EQ(b_.cur_step, 4);
        EXPECT_EQ(a_->model.motion_id, 40);
        EXPECT_EQ(a_->flags & 0x80000, 0u);
        EXPECT_EQ(g_event_flags[9], c.shows ? 1 : 0) << int(c.state);
        g_stage_phase = 1;
        frame();
        EXPECT_EQ(b_.cur_state, 5);
        EXPECT_EQ(g_event_flags[9], c.shows ? 1 : 0) << int(c.state);
        EXPECT_EQ(g_event_flags[10], c.shows ? 1 : 0) << int(c.state);
        EXPECT_EQ(g_boss_fight, c.shows ? 1 : 0) << int(c.state);
        TearDown();
    }
}

// The dive ends in the water behind the enemy. In phase 4 it withdraws and comes back through
// the re-entry; in phases 6 and 7 the class flies the camera for 161 frames and the enemy
// leaps back in from a random side.
TEST_F(EnemyAAppear, AfterADiveItWithdrawsInPhaseFourAndLeapsBackInPhasesSixAndSeven) {
    for (const u8 phase : { 6, 7, 4 }) {
        SetUp();
        b_.phase = phase;
        b_.arena_axis[0] = 0.6f, b_.arena_axis[2] = 0.8f;
        b_.corner[2][0] = 100.0f, b_.corner[3][0] = 300.0f;
        b_.home[2] = -900.0f;
        a_->pos[0] = 50.0f, a_->pos[2] = -1000.0f;
        g_camera_slots[0].pose.angle[1] = 0x1000;
        enter(15);
        frame();
        EXPECT_EQ(a_->model.motion_id, 38);
        EXPECT_EQ(cue_count(0x2a16a9), 1u);
        at_motion_end(1);
        frame();
        ASSERT_EQ(b_.cur_step, 2);
        EXPECT_EQ(a_->flags & 0x14000, 0x14000u);
        EXPECT_EQ(run_until_change(), 11u);
        EXPECT_EQ(a_->pos[1], 5.0f) << "on the water";
        EXPECT_FLOAT_EQ(a_->pos[0], 50.0f - 24.0f);
        EXPECT_FLOAT_EQ(a_->pos[2], -1000.0f - 32.0f);
        EXPECT_EQ(u16(a_->angle_y), u16(-0x8000 - 0x1000));
        EXPECT_EQ(run_until_change(), 21u);
        if (phase == 4) {
            ASSERT_EQ(b_.cur_state, 11);
            EXPECT_EQ(g_camera_override, 0u);
            break;
        }
        ASSERT_EQ(b_.cur_step, 4);
        frame();
        EXPECT_EQ(b_.cur_step, 4) << "waits for the camera";
        g_camera_arrived = 1;
        frame();
        g_camera_arrived = 0;
        ASSERT_EQ(b_.cur_step, 5);
        EXPECT_EQ(g_camera_override, 1u);
        EXPECT_EQ(g_event_flags[phase == 6 ? 13 : 15], 1);
        EXPECT_TRUE(b_.counter == 124 || b_.counter == 125) << b_.counter;
        for (u32 i = 0; i < 161; ++i) {
            frame();
            ASSERT_EQ(g_camera_override, 1u) << i;
        }
        EXPECT_EQ(g_event_flags[phase == 6 ? 14 : 16], 0);
        frame();
        EXPECT_EQ(g_camera_override, 0u) << "the camera is the script's again after 161 frames";
        EXPECT_EQ(g_event_flags[phase == 6 ? 14 : 16], 1);
        EXPECT_EQ(b_.cur_state, 14);
        EXPECT_TRUE(b_.counter == 0 || b_.counter == 1);
        EXPECT_TRUE(a_->victim == 0 || a_->victim == 1);
        EXPECT_NE(a_->word_class & 0x40, 0u);
        const u32 side = b_.counter;
        frame();
        EXPECT_FLOAT_EQ(a_->pos[0], side ? 260.0f + a_->vel[0] : 140.0f + a_->vel[0]) << "beside the arena's back";
        EXPECT_EQ(a_->model.motion_id, 53);
        TearDown();
    }
    // Phase 4 goes on in the withdrawal.
    EXPECT_EQ(b_.cur_state, 11);
    g_leaper_attack_slots[2] = 1;
    frame();
    EXPECT_NE(a_->word_class & 0x400, 0u) << "word off";
    EXPECT_EQ(g_leaper_attack_slots[2], 0u);
    frame();
    EXPECT_EQ(b_.cur_step, 1);
    g_focus_clear = 1;
    frame();
    EXPECT_EQ(g_event_flags[11], 1);
    g_camera_path_id = 122;
    g_camera_path_frame = 95;
    a_->flags |= 0x10100;
    frame();
    EXPECT_EQ(b_.cur_step, 7);
    EXPECT_EQ(a_->flags & 0x10000, 0u);
    g_calls.clear();
    frame();
    EXPECT_EQ(b_.cur_step, 9) << "steps 7 and 8 in one frame";
    EXPECT_EQ(a_->model.motion_id, 44);
    std::vector<f64> xs;
    for (const call& c : g_calls)
        if (c.name == "sprite_draw") {
            EXPECT_EQ(c.args[0], 3445.0 + f64(xs.size()));
            EXPECT_EQ(c.args[2], 360.0);
            xs.push_back(c.args[1]);
        }
    EXPECT_EQ(xs, (std::vector<f64>{ 128.0, 256.0, 384.0, 512.0 })) << "the four pictures";
    // Facing -z and walking past its goal at z -2150.
    a_->angle_y = 0;
    a_->pos[2] = -2100.0f;
    frame();
    EXPECT_EQ(b_.cur_step, 9);
    a_->pos[2] = -2200.0f;
    frame();
    EXPECT_EQ(b_.cur_step, 10);
    EXPECT_NE(a_->flags & 0x10000, 0u);
    frame();
    EXPECT_EQ(g_event_flags[12], 1);
    g_camera_path_id = 123;
    g_camera_path_frame = 100;
    g_calls.clear();
    frame();
    EXPECT_EQ(b_.cur_state, 13);
    EXPECT_EQ(b_.phase, 5);
    EXPECT_EQ(a_->word_class & 0x400, 0u) << "word on";
    for (const call& c : g_calls) EXPECT_NE(c.name, "sprite_draw") << "the pictures go with step 11";
    // The re-entry: beside the arena's back at the home line, on the ground, facing out.
    b_.counter = 1;
    frame();
    EXPECT_EQ(a_->model.motion_id, 59);
    EXPECT_FLOAT_EQ(a_->pos[0], 200.0f + 95.0f);
    EXPECT_EQ(a_->pos[2], -900.0f);
    EXPECT_EQ(a_->pos[1], 0.0f);
    at_frame(10);
    frame();
    EXPECT_EQ(a_->flags & 0x10000, 0u) << "focusable again";
    at_motion_end(1);
    a_->flags |= 0x2100;
    b_.mode = enemy_a_fence_off;
    frame();
    EXPECT_EQ(b_.cur_state, 5);
    EXPECT_EQ(a_->flags & 0x2100, 0u);
    EXPECT_EQ(b_.mode & enemy_a_fence_off, 0u);
}

// The fly-by hands the camera back however the enemy leaves it, its end included.
TEST_F(EnemyAAppear, TheCameraIsHandedBackWhenTheEnemyEndsDuringTheFlyBy) {
    b_.phase = 6;
    enter(15, 4);
    g_focus_clear = 1;
    frame();
    ASSERT_EQ(b_.cur_step, 5);
    ASSERT_EQ(g_camera_override, 1u);
    task_run_tree(task_get_root());
    task_free_ended();
    EXPECT_EQ(g_camera_override, 1u) << "held while the fly-by runs";
    a_->task.update = ends_now;
    task_run_tree(task_get_root());
    task_free_ended();
    EXPECT_EQ(g_camera_override, 0u);
}

// A leap-in from a side: up and over toward the camera, one hit when it lands, a hop back.
TEST_F(EnemyAAppear, ALeapInThatLandsHitsOnceAndHopsBack) {
    b_.corner[2][0] = -50.0f, b_.corner[3][0] = 50.0f;
    b_.home[2] = -100.0f;
    b_.counter = 0;
    a_->victim = 0;
    a_->word_class = 0x40 | 0x400;
    g_view_pos[1] = 10.0f;
    enter(14);
    frame();
    EXPECT_EQ(a_->model.motion_id, 53);
    EXPECT_GT(a_->vel[0], 0.0f) << "from the left, toward the camera";
    EXPECT_GT(a_->vel[2], 0.0f);
    EXPECT_NEAR(a_->pos[0], -60.0f + a_->vel[0], 1e-4f);
    EXPECT_NE(a_->flags & 0x10000000, 0u);
    u32 frames = 0;
    while (b_.cur_step < 4 && frames < 400) {
        g_invulnerable_timer[0] = 0;   // a second hit would land
        frame();
        ++frames;
    }
    ASSERT_EQ(b_.cur_step, 4);
    EXPECT_EQ(g_players[0].hits_taken, 1);
    EXPECT_EQ(g_players[0].lives, 2);
    EXPECT_EQ(a_->word_class & 0x40, 0u);
    EXPECT_NE(a_->word_class & 0x400, 0u);
    const f32 vx = a_->vel[0];
    while (b_.cur_step == 4) frame();
    EXPECT_FLOAT_EQ(a_->vel[0], vx * -2.5f) << "the hop back";
    while (b_.cur_state == 14 && frames < 1000) {
        g_invulnerable_timer[0] = 0;
        frame();
        ++frames;
    }
    EXPECT_EQ(b_.cur_state, 6);
    EXPECT_EQ(a_->pos[1], 0.0f) << "back on the ground";
    EXPECT_EQ(a_->flags & 0x10000000, 0u);
    EXPECT_EQ(g_players[0].hits_taken, 1) << "one hit only";
}

} // namespace
