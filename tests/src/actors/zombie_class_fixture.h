// Common zombies on a tiny bone tree, spawned as the spawn command does (a cleared actor whose
// first update is the constructor) and run by walking the task tree. The stage's view checks
// are fakes the tests set; sound cues and the players' lives are watched as they happen.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../task_heap_environment.h"
#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "player_records.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_records.h"
#include "word_timeout.h"
#include "wq_math.h"
#include "zombie.h"
#include "zombie_bits.h"
#include "zombie_states.h"
#include "zombie_victim.h"

namespace zombie_class_fixture {

inline const bone_tree_node kHead = { 0, { 0, 1, 0 }, 2, 0, nullptr };
inline const bone_tree_node* const kRootChildren[] = { &kHead };
inline const bone_tree_node kRoot = { 0, { 0, 0, 0 }, 0, 1, kRootChildren };

struct Fakes {
    static inline u32 camera_ok[2] = { 1, 1 };
    static inline u32 on_screen = 1;
    static inline s32 side = 1;
    static u32 camera_check(s32 p) { return p == 0 || p == 1 ? camera_ok[p] : 0; }
    static u32 screen(const actor*) { return on_screen; }
    static s32 screen_side(const actor*) { return side; }
};

inline std::vector<u32> g_cues;
inline void record_call(const char* name, const f64* args, u32 count) {
    if (std::strcmp(name, "sound_play_cue") == 0 && count == 1) g_cues.push_back(u32(args[0]));
}

// The spawn data of a zombie: kind, variant, initial state, next state, then words.
struct Data {
    u8 bytes[20] = {};
    Data(s8 kind, s8 variant, s8 state, s8 next = 1) {
        bytes[0] = u8(kind);
        bytes[1] = u8(variant);
        bytes[2] = u8(state);
        bytes[3] = u8(next);
    }
};

class Zombies : public ::testing::Test {
protected:
    void SetUp() override {
        matrix_init_stack(32);
        task_free_all();
        task_start_tree(nullptr);
        for (s32 k = 0; k < 21; ++k) {
            saved_trees_[k] = g_bone_tree_table[k];
            g_bone_tree_table[k] = &kRoot;
        }
        for (auto& e : g_target_table) e = nullptr;
        std::memset(g_players, 0, sizeof g_players);
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].index = s16(p);
            g_players[p].lives = 3;
            g_invulnerable_timer[p] = 0;
            g_player_targeted[p] = 0;
        }
        g_scene = 0;   // not the stage play: every player can be hit
        g_game_mode = 0;
        g_stage = 1;
        g_area = 0;
        g_player_count = 1;
        g_typist_count = 1;
        g_active_player = 0;
        g_word_timeout = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_offscreen_attacker = 0;
        g_loop_sound_holders = 0;
        const f32 points[4][3] = { { 25, 38, 51 }, { 25, 38, 51 }, { 37, 48, 51 }, { 25, 38, 51 } };
        std::memcpy(g_event_points, points, sizeof points);
        g_zombie_band_counts[0] = 2;
        g_zombie_band_counts[1] = 3;
        g_zombie_band_counts[2] = 4;
        for (u32 i = 0; i < 3; ++i) g_view_pos[i] = 0.0f;
        for (u32 i = 0; i < 3; ++i) g_view_angles[i] = 0;
        g_hit_order[0] = g_hit_order[1] = -1;
        Fakes::camera_ok[0] = Fakes::camera_ok[1] = 1;
        Fakes::on_screen = 1;
        Fakes::side = 1;
        saved_checks_ = g_zombie_view_checks;
        g_zombie_view_checks = { Fakes::camera_check, Fakes::screen, Fakes::screen_side };
        g_cues.clear();
        g_standin_call_hook = record_call;
        wqRandomize(1234);
    }
    void TearDown() override {
        g_standin_call_hook = nullptr;
        g_zombie_view_checks = saved_checks_;
        task_free_all();
        for (s32 k = 0; k < 21; ++k) g_bone_tree_table[k] = saved_trees_[k];
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        g_current_enemy = nullptr;
    }

    // A zombie spawned at (x, 0, z) and constructed by one walk of the tree.
    actor* spawn(const Data& d, f32 x = 0.0f, f32 z = -60.0f, u16 param = 0, u32 flags = 0) {
        data_.push_back(d);
        task_header* t = task_create(zombie_init, sizeof(actor));
        EXPECT_NE(t, nullptr);
        task_clear_work(t);
        actor* a = reinterpret_cast<actor*>(t);
        a->flags = flags | actor_alive;
        a->pos[0] = x;
        a->pos[2] = z;
        a->spawn_param = param;
        a->hp = a->hp_initial = 1;
        // The deque-like storage keeps each data block where it is for the zombie's life.
        a->spawn_data = data_.back().bytes;
        a->spawn_data_size = sizeof d.bytes;
        return a;
    }
    // One frame. Ended zombies stay readable until the test ends (TearDown frees them).
    void walk() { task_run_tree(task_get_root()); }
    static bool ended(const actor* a) { return (a->flags & actor_ended) != 0; }

    std::vector<Data> data_ = std::vector<Data>();
    const bone_tree_node* saved_trees_[21] = {};
    zombie_view_checks saved_checks_{};

public:
    Zombies() { data_.reserve(64); }
};

} // namespace zombie_class_fixture
