// What the route tests share: a character record with its control block started, the stage
// state the waits read set to known values, and one frame of the character as its update
// drives the interpreter (the hook, then the wait test, then the new segment in full).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "actor_record.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "free_camera.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "route_control.h"
#include "route_script.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "wq_math.h"
#include "zombie_ground.h"

namespace route_test {

inline f32 g_flat_height = 0.0f;
inline zombie_ground flat_ground(f32, f32, f32) { return { g_flat_height, 0 }; }

class Route : public ::testing::Test {
protected:
    void SetUp() override {
        matrix_init_stack(32);
        std::memcpy(saved_counts_, g_motion_frame_counts, sizeof saved_counts_);
        for (s32 id = 700; id < 720; ++id) g_motion_frame_counts[id] = 20;
        a_ = std::make_unique<actor>();
        std::memset(static_cast<void*>(a_.get()), 0, sizeof(actor));
        a_->flags = actor_alive;
        a_->height = 1.0f;
        a_->model.model_type = 32;
        a_->model.scale = 1.0f;
        std::memset(static_cast<void*>(&c_), 0, sizeof c_);
        route_control_start(c_);
        a_->class_block = &c_;
        g_zombie_control = &c_;
        g_enemy_count = g_enemy_count_b = 0;
        g_route_zombie_count = 1;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_view_kind = 1;
        g_focus_clear = 0;
        g_focus_found = 1;
        g_player_count = 0;
        g_active_player = 0;
        g_scene = 5;
        g_stage = 1;
        std::memset(g_view_pos, 0, sizeof g_view_pos);
        std::memset(g_stage_bonus_count, 0, sizeof g_stage_bonus_count);
        g_rescue_count = 0;
        g_flat_height = 0.0f;
        g_zombie_ground_probe = flat_ground;
        wqRandomize(1);
    }
    void TearDown() override {
        g_zombie_ground_probe = zombie_ground_stage;
        g_zombie_control = nullptr;
        std::memcpy(g_motion_frame_counts, saved_counts_, sizeof saved_counts_);
    }

    void start(const route_cmd* script) { route_run(a_.get(), script); }

    // One frame: 1 when a new segment was made current (and run).
    u32 frame() {
        c_.hook(a_.get());
        if (!route_wait_check(a_.get())) return 0;
        route_run(a_.get(), c_.script);
        return 1;
    }

    // Frames until a new segment starts (at most `limit`); limit + 1 when none did.
    u32 frames_to_next(u32 limit) {
        for (u32 n = 1; n <= limit; ++n)
            if (frame()) return n;
        return limit + 1;
    }

    std::unique_ptr<actor> a_;
    route_control c_{};
    s16 saved_counts_[motion_slot_count] = {};
};

} // namespace route_test
