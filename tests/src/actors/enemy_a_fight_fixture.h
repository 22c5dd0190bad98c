// What the tests of special enemy A's fighting and reaction states share: one enemy with its
// class block in an arena in front of the camera, the frames run as the update runs them (the
// state of cur_state, then the motion advanced and its clock moved on unless the pose is
// held), the cues it asked for, the model groups it requested, and motion lengths.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actor_record.h"
#include "camera_slots.h"
#include "enemy_a.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "resource_queue.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "player_records.h"
#include "typing_records.h"
#include "wq_math.h"
#include "src/task_heap_environment.h"

namespace enemy_a_test {

inline std::vector<u32> g_cues;
inline void record_call(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "sound_play_cue" && count == 1) g_cues.push_back(u32(args[0]));
}
inline u32 cue_count(u32 cue) {
    u32 n = 0;
    for (u32 c : g_cues) n += c == cue ? 1 : 0;
    return n;
}

// Model-group jobs (type, group) as the queue hands them out.
inline std::vector<std::pair<u32, u32>> g_group_jobs;
inline s32 record_group_job(res_job& job) {
    g_group_jobs.push_back({ job.type, job.argument });
    return res_job_done;
}
inline u32 group_jobs(u32 type, u32 group) {
    res_wait_all();
    u32 n = 0;
    for (const auto& j : g_group_jobs) n += j.first == type && j.second == group ? 1 : 0;
    return n;
}

constexpr u32 flag_defeated = 0x4000000;
constexpr u32 flag_reaction = 0x40000000;
constexpr u32 flag_pose_held = 0x4000;

class EnemyAFight : public ::testing::Test {
protected:
    void SetUp() override {
        matrix_init_stack(32);
        g_cues.clear();
        g_group_jobs.clear();
        g_standin_call_hook = record_call;
        res_queue_set_handler_for_test(res_job_model_group_load, record_group_job);
        res_queue_set_handler_for_test(res_job_model_group_unload, record_group_job);
        g_camera_index = 0;
        std::memset(g_camera_slots[0].world, 0, sizeof g_camera_slots[0].world);
        for (u32 i = 0; i < 4; ++i) g_camera_slots[0].world[i * 5] = 1.0f;
        g_camera_slots[0].pose.angle[1] = 0;
        std::memset(g_view_pos, 0, sizeof g_view_pos);
        g_ground_height = 0.0f;
        g_enemy_count = 1;
        g_enemy_count_b = 1;
        g_player_count = 1;
        g_typist_count = 1;
        g_active_player = 0;
        g_typing_level = 0;
        g_boss_fight = 1;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        for (player_record& p : g_players) p.lives = 5, p.hits_taken = 0;
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = 0;
        for (s32 m : { 21, 25, 26, 27, 28, 31, 33, 36, 39, 42, 43, 46, 48, 51, 55, 56, 60 }) set_length(m, 80);
        set_length(29, 70);
        set_length(49, 40);
        set_length(51, 199);
        set_length(53, 150);

        a_ = std::make_unique<actor>();
        b_ = enemy_a_block{};
        a_->class_block = &b_;
        a_->flags = actor_alive;
        a_->target_index = -1;
        a_->victim = -1;
        a_->hp = a_->hp_initial = 300;
        // The arena: home 100 in front of the camera, its axis toward the camera; side edges
        // (corners 1-2, 3-4) at x 60 and -60, the back edge (2-3) at z -200, the inside on the
        // left of each edge.
        const f32 corners[4][3] = { { 60, 0, 0 }, { 60, 0, -200 }, { -60, 0, -200 }, { -60, 0, 0 } };
        std::memcpy(b_.corner, corners, sizeof corners);
        b_.arena_axis[2] = 1.0f;
        b_.home[2] = -100.0f;
        b_.shutter_model = b_.shutter_shut = 805;
        b_.shutter_open = 844;
        b_.view_height = 6.0f;
        a_->pos[2] = -100.0f;
        a_->angle_y = 0x8000;   // facing the camera
        g_enemy_a_block = &b_;
        g_enemy_a_actor = a_.get();
        g_current_actor = a_.get();
        wqRandomize(4321);
    }
    void TearDown() override {
        for (auto& [id, n] : saved_counts_) g_motion_frame_counts[id] = n;
        res_wait_all();
        res_queue_set_handler_for_test(res_job_model_group_load, nullptr);
        res_queue_set_handler_for_test(res_job_model_group_unload, nullptr);
        g_standin_call_hook = nullptr;
        g_enemy_a_block = nullptr;
        g_enemy_a_actor = nullptr;
        g_current_actor = nullptr;
        g_model_current = nullptr;
        g_player_count = 0;
        g_typist_count = 0;
        matrix_init_stack(32);
    }

    void set_length(s32 motion, s16 n) {
        if (!saved_counts_.count(motion)) saved_counts_[motion] = g_motion_frame_counts[motion];
        g_motion_frame_counts[motion] = n;
    }

    void enter(u8 state, u8 step = 0) {
        b_.cur_state = state;
        b_.cur_step = step;
    }

    // One frame as the update runs it: the state, then the body's clock.
    void frame() {
        ASSERT_LT(b_.cur_state, enemy_a_state_count);
        enemy_a_state_table[b_.cur_state](a_.get());
        motion_advance_track0(a_->model);
        if (!(a_->flags & flag_pose_held)) ++a_->model.frame_counter;
    }
    // Frames until the state is left (or the limit passes); the frames run.
    s32 run_while_in(u8 state, s32 limit = 3000) {
        s32 n = 0;
        while (b_.cur_state == state && n < limit) frame(), ++n;
        return n;
    }
    void run(s32 frames) {
        for (s32 i = 0; i < frames; ++i) frame();
    }
    // Moves the clock on until the motion shows the frame (the state runs in every frame).
    void run_to_frame(s32 f, s32 limit = 1000) {
        for (s32 i = 0; i < limit && a_->model.motion_frame != f; ++i) frame();
    }

    // The seed whose first draw mod m is r.
    static u32 seed_with_first(u32 m, u32 r) {
        for (u32 seed = 1; seed < 100000; ++seed) {
            wqRandomize(seed);
            if (u32(u16(wqRand(0, 0x7fff))) % m == r) {
                wqRandomize(seed);
                return seed;
            }
        }
        return 0;
    }

    actor& a() { return *a_; }
    enemy_a_block& b() { return b_; }

private:
    std::unique_ptr<actor> a_;
    enemy_a_block b_{};
    std::map<s32, s16> saved_counts_;
};

} // namespace enemy_a_test

inline ::testing::Environment* const enemy_a_heap_environment =
    ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);
