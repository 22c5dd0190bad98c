// Our route scripts, each run through its segments: a segment must not end before the
// condition it waits on is made true, and must end the frame it is; each ends at its end
// marker with the last motion, and each runs its hit script when shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game_state.h"
#include "game_update.h"
#include "player_records.h"
#include "route_fixture.h"

using route_test::Route;

namespace {

constexpr s32 m_stand = 701, m_walk = 702, m_run = 703, m_wave = 704, m_cower = 705, m_shot = 706,
              m_struggle = 707, m_look = 708;

// One segment of a script: what ends its wait (null: its own timer or motion of the world,
// `frames` says when), then the motion and segment flags of the segment that follows.
struct step {
    const char* waits_on;
    std::function<void(actor&, route_control&)> make_true;
    u32 frames;          // with make_true null: the frame the wait ends on (within +-1)
    s32 motion_after;
    u32 flags_after;
};

class RouteScripts : public Route {
protected:
    // Runs the script through its steps; after the last it must stay at the end marker.
    void walk(s32 route, s32 first_motion, const std::vector<step>& steps) {
        const route_cmd* s = route_script_of(route);
        ASSERT_NE(s, nullptr);
        start(s);
        EXPECT_EQ(a_->model.motion_id, first_motion) << "route " << route;
        ASSERT_NE(c_.hit_script, nullptr) << "route " << route;
        for (const step& st : steps) {
            if (st.make_true) {
                EXPECT_EQ(frames_to_next(90), 91u) << "route " << route << ": ended before " << st.waits_on;
                st.make_true(*a_, c_);
                EXPECT_EQ(frame(), 1u) << "route " << route << ": " << st.waits_on;
            } else {
                const u32 n = frames_to_next(st.frames + 60);
                EXPECT_GE(n + 1, st.frames) << "route " << route << ": " << st.waits_on;
                EXPECT_LE(n, st.frames + 1) << "route " << route << ": " << st.waits_on;
            }
            EXPECT_EQ(a_->model.motion_id, st.motion_after) << "route " << route << " after " << st.waits_on;
            EXPECT_EQ(c_.segment_flags, st.flags_after) << "route " << route << " after " << st.waits_on;
        }
        EXPECT_EQ(frames_to_next(120), 121u) << "route " << route;
        ASSERT_NE(c_.script, nullptr);
        EXPECT_EQ(c_.script->op, route_op::end) << "route " << route;
    }

    // Shot: as the character's update does it, the hit script runs in full.
    void shoot() {
        const route_cmd* hit = c_.hit_script_alive ? c_.hit_script_alive : c_.hit_script;
        ASSERT_NE(hit, nullptr);
        a_->flags |= actor_killed;
        c_.wait_timer = -1;
        c_.target_kind = 0;
        route_run(a_.get(), hit);
        c_.hit_script = nullptr;
        c_.jump = nullptr;
    }

    static void loops_done(actor&, route_control& c) { c.loops = 0; }
};

// Every script of the table and every script its commands lead to (hit scripts, jumps): each
// ends with the end marker, and the lists and records its commands name are there and ended.
TEST(RouteTable, EveryReachableScriptAndListIsWellFormed) {
    std::vector<const route_cmd*> todo, seen;
    for (s32 r = 0; r < s32(route_script_count); ++r) todo.push_back(route_script_of(r));
    while (!todo.empty()) {
        const route_cmd* s = todo.back();
        todo.pop_back();
        if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
        seen.push_back(s);
        ASSERT_TRUE(route_script_well_formed(s, 256));
        EXPECT_EQ(s[0].op, route_op::segment) << "a script starts with a segment";
        for (const route_cmd* k = s; k->op != route_op::end; ++k) {
            const std::string at = "command " + std::to_string(k - s) + " of script " + std::to_string(seen.size());
            switch (k->op) {
            case route_op::hit_script:
            case route_op::hit_script_alive:
            case route_op::jump:
            case route_op::jump_long:
                if (k->script) todo.push_back(k->script);
                else EXPECT_NE(k->op, route_op::jump) << at;
                break;
            case route_op::target_ref:
            case route_op::look_at: EXPECT_NE(k->point, nullptr) << at; break;
            case route_op::item_add: EXPECT_NE(k->item, nullptr) << at; break;
            case route_op::place: EXPECT_NE(k->place, nullptr) << at; break;
            case route_op::item_choose: {
                ASSERT_NE(k->weights, nullptr) << at;
                u32 n = 0;
                while (n < 64 && k->weights[n].weight != route_weight_end) EXPECT_NE(k->weights[n++].item, nullptr) << at;
                EXPECT_LT(n, 64u) << at;
                break;
            }
            case route_op::sound_list: {
                if (!k->sounds) break;
                u32 n = 0;
                while (n < 64 && k->sounds[n].cue != route_sound_end) ++n;
                EXPECT_LT(n, 64u) << at;
                break;
            }
            default: break;
            }
        }
    }
    EXPECT_GT(seen.size(), size_t(route_script_count));   // the hit scripts were reached too
}

TEST_F(RouteScripts, StreetRunCrossesWaitsForItsCompanionsScoresTheRescueAndRunsOff) {
    c_.companions = 2;
    walk(route_street_run, m_run,
         { { "crossing", nullptr, 120, m_cower, route_wait_companions },
           { "companions gone", [](actor&, route_control& c) { c.companions = 0; }, 0, m_wave,
             route_wait_loops | route_remove_offscreen },
           { "wave done", loops_done, 0, m_run, route_remove_offscreen | route_model_flag_2 } });
    EXPECT_EQ(g_stage_bonus_count[1], 1);
    EXPECT_EQ(c_.target_kind, route_target_opposite);
    EXPECT_TRUE(a_->model.model_flags & model_flag_root_motion) << "the run carries it off";
}

TEST_F(RouteScripts, CowerWaitsForTheAreaToBeClearedThenWavesAndWalksAway) {
    g_enemy_count = 4;
    walk(route_cower, m_cower,
         { { "enemies cleared", [](actor&, route_control&) { g_enemy_count = 0; }, 0, m_wave,
             route_wait_loops | route_remove_offscreen },
           { "wave done", loops_done, 0, m_walk, route_remove_offscreen | route_model_flag_2 } });
    EXPECT_EQ(g_stage_bonus_count[1], 1);
}

TEST_F(RouteScripts, RiseGetsUpLooksRoundWalksToTheCameraWavesAndRunsOff) {
    g_view_pos[2] = -40.0f;
    walk(route_rise, m_struggle,
         { { "rising", nullptr, 40, m_look, route_wait_loops },
           { "looked round", loops_done, 0, m_walk, route_wait_reached | route_model_flag_2 },
           { "at the camera", [](actor& a, route_control&) { a.pos[2] = -30.0f; }, 0, m_wave,
             route_wait_loops | route_remove_offscreen },
           { "wave done", loops_done, 0, m_run, route_remove_offscreen | route_model_flag_2 } });
    EXPECT_NEAR(a_->pos[1], 0.8f, 0.05f);   // the rise stopped with the look round
}

TEST_F(RouteScripts, CallerWavesUntilItsFlagThenDropsToTheGroundAndRuns) {
    a_->pos[1] = 5.0f;
    walk(route_caller, m_wave,
         { { "event flag", [](actor&, route_control&) { g_event_flags[route_caller_drop_flag] = 1; }, 0, m_cower,
             route_wait_landed },
           { "landed", nullptr, 19, m_run, route_remove_offscreen | route_model_flag_2 } });
    EXPECT_EQ(a_->pos[1], 0.0f);
}

TEST_F(RouteScripts, WalkerWalksInItsOwnFrameCallingOut) {
    a_->angle_y = 0x8000;   // turned round: its -z is world +z
    start(route_script_of(route_walker));
    EXPECT_EQ(c_.cue, 0x2000000Du);
    ASSERT_NE(c_.sound_list, nullptr);
    EXPECT_EQ(c_.sound_list->cue, 0x20000011);
    walk(route_walker, m_walk, { { "walked by", nullptr, 300, m_walk, route_remove_offscreen } });
    EXPECT_NEAR(a_->pos[2], 0.18f * (300.0f + 120.0f), 0.5f);   // along world +z, on past its wait
    EXPECT_NEAR(a_->pos[0], 0.0f, 1e-3f);
}

TEST_F(RouteScripts, CarrierHandsItsLifeToThePlayerWhenItsCompanionsAreGone) {
    c_.companions = 1;
    g_player_count = 1;
    g_active_player = 0;
    g_game_mode = 0;
    g_players[0].lives = 2;
    g_max_lives = 5;
    walk(route_carrier, m_walk,
         { { "companions gone",
             [](actor& a, route_control& c) {
                 c.companions = 0;
                 ASSERT_EQ(c.item_count, 1);
                 EXPECT_EQ(c.item_list[0].release, route_release_reward);
                 EXPECT_NE(c.hook, route_hook_none);   // turning to its companions
                 (void)a;
             },
             0, m_wave, route_release_reward | route_wait_loops },
           { "wave done",
             [](actor& a, route_control& c) {
                 // The character's update runs the item hooks each frame.
                 route_item_hook_run(&a, c.item_list[0]);
                 EXPECT_EQ(c.segment_flags & route_release_reward, 0u);
                 c.loops = 0;
             },
             0, m_run, route_remove_offscreen | route_model_flag_2 } });
    EXPECT_EQ(g_players[0].lives, 3);
    EXPECT_EQ(g_stage_bonus_count[1], 1);
}

TEST_F(RouteScripts, EachScriptRunsItsHitScriptWhenShotAndLiesStill) {
    for (s32 r = 0; r < s32(route_script_count); ++r) {
        SetUp();
        c_.companions = 1;
        start(route_script_of(r));
        frames_to_next(5);
        shoot();
        EXPECT_EQ(a_->model.motion_id, m_shot) << "route " << r;
        EXPECT_EQ(c_.loops, 1) << "route " << r;
        c_.loops = 0;
        c_.companions = 0;
        g_enemy_count = 0;
        g_event_flags[route_caller_drop_flag] = 1;
        EXPECT_EQ(frames_to_next(200), 201u) << "route " << r;
        EXPECT_EQ(a_->model.motion_id, m_shot) << "route " << r;
    }
}

} // namespace
