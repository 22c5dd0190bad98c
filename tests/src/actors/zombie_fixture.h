// What the common zombie's tests share: the task heap, a zombie record with the stage state it
// reads (camera, ground, counters, word-target table) set to known values, the cues and model
// draws it asked for, a small bone tree with an upper and a lower body, and motion lengths.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actor_record.h"
#include "actor_services.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "skeletal_model.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_math.h"
#include "zombie_ground.h"
#include "src/task_heap_environment.h"

namespace zombie_test {

struct call {
    std::string name;
    std::vector<f64> args;
};
inline std::vector<call> g_calls;
inline void record_call(const char* name, const f64* args, u32 count) {
    g_calls.push_back({ name, std::vector<f64>(args, args + count) });
}
inline u32 cue_count(u32 cue) {
    u32 n = 0;
    for (const call& c : g_calls)
        if (c.name == "sound_play_cue" && c.args.size() == 1 && c.args[0] == f64(cue)) ++n;
    return n;
}

struct draw {
    std::string name;
    u32 model;
    f32 alpha;
    f32 top[16];
};
inline std::vector<draw> g_draws;
inline void watch_draw(const char* name, u32 model, f32 alpha) {
    draw d{ name, model, alpha, {} };
    std::memcpy(d.top, matrix_top(), sizeof d.top);
    g_draws.push_back(d);
}

// The ground every probe finds.
inline zombie_ground g_ground = { 0.0f, 0 };
inline zombie_ground fake_ground(f32, f32, f32) { return g_ground; }
constexpr u32 ground_water = 5;

// Kind 0's tree as the split reads it: the root's first child carries the upper body (body 1,
// head 2, arms 3..8), its second the lower body (waist 9, legs 10..15).
inline const bone_tree_node kHead = { 0, {}, 2, 0, nullptr };
inline const bone_tree_node kArmA = { 0, {}, 3, 0, nullptr };
inline const bone_tree_node kArmB = { 0, {}, 6, 0, nullptr };
inline const bone_tree_node* const kBodyChildren[] = { &kHead, &kArmA, &kArmB };
inline const bone_tree_node kBody = { 0, {}, 1, 3, kBodyChildren };
inline const bone_tree_node kLegA = { 0, {}, 10, 0, nullptr };
inline const bone_tree_node kLegB = { 0, {}, 13, 0, nullptr };
inline const bone_tree_node* const kWaistChildren[] = { &kLegA, &kLegB };
inline const bone_tree_node kWaist = { 0, {}, 9, 2, kWaistChildren };
inline const bone_tree_node* const kRootChildren[] = { &kBody, &kWaist };
inline const bone_tree_node kRoot = { 0, {}, 0, 2, kRootChildren };

class ZombieTest : public ::testing::Test {
protected:
    void SetUp() override {
        matrix_init_stack(32);
        g_calls.clear();
        g_draws.clear();
        g_standin_call_hook = record_call;
        model_bank_set_draw_watch_for_test(watch_draw);
        g_ground = { 0.0f, 0 };
        g_zombie_ground_probe = fake_ground;
        g_camera_index = 0;
        std::memset(g_camera_slots[0].world, 0, sizeof g_camera_slots[0].world);
        for (u32 i = 0; i < 4; ++i) g_camera_slots[0].world[i * 5] = 1.0f;
        std::memset(g_view_pos, 0, sizeof g_view_pos);
        std::memset(g_view_angles, 0, sizeof g_view_angles);
        g_enemy_count = g_enemy_count_b = 0;
        g_rain_on = 0;
        g_stage_mode_flags = 0;
        g_typist_count = 1;
        saved_tree_ = g_bone_tree_table[0];
        g_bone_tree_table[0] = &kRoot;
        for (actor*& e : g_target_table) e = nullptr;
        z_ = make();
        g_current_actor = z_;
        wqRandomize(1234);
    }
    void TearDown() override {
        for (auto& [id, n] : saved_counts_) g_motion_frame_counts[id] = n;
        g_bone_tree_table[0] = saved_tree_;
        g_standin_call_hook = nullptr;
        model_bank_set_draw_watch_for_test(nullptr);
        g_zombie_ground_probe = zombie_ground_stage;
        for (actor*& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        g_model_current = nullptr;
        g_model_bones = nullptr;
        task_free_all();
        matrix_init_stack(32);
    }

    // A live, counted zombie of kind 0 and variant 0 with a word-target entry, as set up.
    actor* make() {
        actors_.emplace_back(new actor{});
        actor* a = actors_.back().get();
        a->flags = actor_alive;
        a->victim = -1;
        a->focus_index = 255;
        a->height = 3.5f;
        a->radius = 10.0f;
        a->behaviour_flags = 0x60000000;
        a->model.motion_id = 299;
        actor* const current = g_current_actor;
        g_current_actor = a;
        model_init(a->model, a->pos, a->parts);
        g_current_actor = current;
        for (u32 i = 1; i < actor_part_count; ++i) {
            a->parts[i].part_model = 8000 + i;
            a->parts[i].part_size = 1.0f;
        }
        ++g_enemy_count;
        ++g_enemy_count_b;
        return a;
    }

    void set_length(s32 motion, s16 n) {
        if (!saved_counts_.count(motion)) saved_counts_[motion] = g_motion_frame_counts[motion];
        g_motion_frame_counts[motion] = n;
    }
    // Track 0 at the last frame of its motion, as the model update leaves it.
    static void to_motion_end(actor& a) { a.model.motion_frame = motion_frame_count(a.model.motion_id) - 1; }
    static u32 target_entries(const actor* a) {
        u32 n = 0;
        for (actor* e : g_target_table) n += e == a ? 1 : 0;
        return n;
    }
    // The first draw of r from the generator as it stands, without moving it.
    static u16 peek_rand(u32 seed) {
        wqRandomize(seed);
        const u16 r = u16(wqRand(0, 0x7fff));
        wqRandomize(seed);
        return r;
    }

    actor& z() { return *z_; }

private:
    std::vector<std::unique_ptr<actor>> actors_;
    std::map<s32, s16> saved_counts_;
    const bone_tree_node* saved_tree_ = nullptr;
    actor* z_ = nullptr;
};

} // namespace zombie_test

inline ::testing::Environment* const zombie_heap_environment =
    ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);
