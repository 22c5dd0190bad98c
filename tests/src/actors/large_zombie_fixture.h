// Large zombies on a small bone tree (body 1, head 2, arms 5 and 8), spawned as the spawn
// command does (a cleared actor whose first update is the constructor) and run by walking the
// task tree. The stage around them is a box the segment probe answers for: a floor, and on
// request two side walls and a ceiling. Cues, draws and the view checks are watched or faked.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../task_heap_environment.h"
#include "actor_class.h"
#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "large_zombie.h"
#include "large_zombie_surfaces.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "user_data.h"
#include "word_timeout.h"
#include "wq_math.h"
#include "zombie_victim.h"

namespace large_zombie_fixture {

inline const bone_tree_node kHead = { 0, { 0, 1, 0 }, 2, 0, nullptr };
inline const bone_tree_node kArmA = { 0, { 1, 1, 0 }, 5, 0, nullptr };
inline const bone_tree_node kArmB = { 0, { -1, 1, 0 }, 8, 0, nullptr };
inline const bone_tree_node* const kBodyChildren[] = { &kHead, &kArmA, &kArmB };
inline const bone_tree_node kBody = { 0, { 0, 1, 0 }, 1, 3, kBodyChildren };
inline const bone_tree_node* const kRootChildren[] = { &kBody };
inline const bone_tree_node kRoot = { 0, { 0, 0, 0 }, 0, 1, kRootChildren };

// The box: floor at y = floor (its attribute floor_attribute), walls at x = -wall and +wall,
// ceiling at y = ceiling.
struct World {
    f32 floor = 0.0f;
    u32 floor_attribute = 0;
    bool walls = false;
    f32 wall = 30.0f;
    bool ceiling_on = false;
    f32 ceiling = 40.0f;
};
inline World g_world;

inline u32 box_segment(const f32 from[3], const f32 to[3], large_zombie_hit* hit) {
    bool found = false;
    f32 best = 0.0f;
    const auto plane = [&](u32 axis, f32 value, const f32 normal[3], u32 attribute) {
        const f32 d = to[axis] - from[axis];
        if (d == 0.0f) return;
        const f32 t = (value - from[axis]) / d;
        if (t < 0.0f || t > 1.0f) return;
        // Nearest to `to`: the largest t.
        if (found && t <= best) return;
        found = true;
        best = t;
        for (u32 i = 0; i < 3; ++i) {
            hit->point[i] = from[i] + t * (to[i] - from[i]);
            hit->normal[i] = normal[i];
        }
        hit->point[axis] = value;
        hit->attribute = attribute;
    };
    const f32 up[3] = { 0, 1, 0 }, down[3] = { 0, -1, 0 }, left[3] = { -1, 0, 0 }, right[3] = { 1, 0, 0 };
    plane(1, g_world.floor, up, g_world.floor_attribute);
    if (g_world.walls) {
        plane(0, g_world.wall, left, 1);
        plane(0, -g_world.wall, right, 1);
    }
    if (g_world.ceiling_on) plane(1, g_world.ceiling, down, 2);
    return found ? 1 : 0;
}

inline std::vector<u32> g_cues;
inline void record_call(const char* name, const f64* args, u32 count) {
    if (std::strcmp(name, "sound_play_cue") == 0 && count == 1) g_cues.push_back(u32(args[0]));
}
struct Draw {
    std::string name;
    u32 model;
    f32 alpha;
    f32 y_scale;   // length of the top matrix's y row: the scale the draw gets along its local y
};
inline std::vector<Draw> g_draws;
inline void watch_draw(const char* name, u32 model, f32 alpha) {
    const f32* m = matrix_top();
    g_draws.push_back({ name, model, alpha, std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]) });
}

struct Fakes {
    static inline u32 camera_ok[2] = { 1, 1 };
    static inline u32 on_screen = 1;
    static inline s32 side = 1;
    static u32 camera_check(s32 p) { return p == 0 || p == 1 ? camera_ok[p] : 0; }
    static u32 screen(const actor*) { return on_screen; }
    static s32 screen_side(const actor*) { return side; }
};

// Kind, variant, initial state, next state, then parameter words.
struct Data {
    u8 bytes[20] = {};
    u32 size = sizeof bytes;
    Data(s8 kind, s8 variant, s8 state, s8 next = 7) {
        bytes[0] = u8(kind);
        bytes[1] = u8(variant);
        bytes[2] = u8(state);
        bytes[3] = u8(next);
    }
};

// Runs a routine of the class as the zombie's own update would.
template <typename F>
void as_current(actor* a, F f) {
    actor* const saved = g_current_actor;
    g_current_actor = a;
    f();
    g_current_actor = saved;
}

class LargeZombies : public ::testing::Test {
protected:
    void SetUp() override {
        matrix_init_stack(32);
        task_free_all();
        task_start_tree(nullptr);
        for (s32 k = 20; k < 28; ++k) {
            saved_trees_[k - 20] = g_bone_tree_table[k];
            g_bone_tree_table[k] = &kRoot;
        }
        for (auto& e : g_target_table) e = nullptr;
        for (auto& e : g_actor_focus_table) e = {};
        std::memset(g_players, 0, sizeof g_players);
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].index = s16(p);
            g_players[p].lives = 3;
            g_player_targeted[p] = 0;
        }
        g_user_data[user_data_violence] = 0;
        g_scene = 0;
        g_game_mode = 0;
        g_stage = 1;
        g_area = 0;
        g_player_count = 1;
        g_typist_count = 1;
        g_active_player = 0;
        g_word_timeout = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_offscreen_attacker = 0;
        g_stage_mode_flags = 0;
        g_rain_on = 0;
        g_ground_height = 0.0f;
        g_camera_index = 0;
        std::memset(&g_camera_slots[0].pose, 0, sizeof g_camera_slots[0].pose);
        // The camera at the origin, looking along -z: view and world are the identity.
        std::memset(g_camera_slots[0].world, 0, sizeof g_camera_slots[0].world);
        std::memset(g_camera_slots[0].view, 0, sizeof g_camera_slots[0].view);
        for (u32 i = 0; i < 4; ++i) g_camera_slots[0].world[i * 5] = g_camera_slots[0].view[i * 5] = 1.0f;
        for (u32 i = 0; i < 3; ++i) g_view_pos[i] = 0.0f;
        for (u32 i = 0; i < 3; ++i) g_view_angles[i] = 0;
        g_hit_order[0] = g_hit_order[1] = -1;
        Fakes::camera_ok[0] = Fakes::camera_ok[1] = 1;
        Fakes::on_screen = 1;
        Fakes::side = 1;
        saved_checks_ = g_zombie_view_checks;
        g_zombie_view_checks = { Fakes::camera_check, Fakes::screen, Fakes::screen_side };
        g_world = World{};
        g_large_zombie_segment = box_segment;
        g_cues.clear();
        g_draws.clear();
        g_standin_call_hook = record_call;
        model_bank_set_draw_watch_for_test(watch_draw);
        wqRandomize(1234);
    }
    void TearDown() override {
        for (auto& [id, n] : saved_counts_) g_motion_frame_counts[id] = n;
        g_standin_call_hook = nullptr;
        model_bank_set_draw_watch_for_test(nullptr);
        g_zombie_view_checks = saved_checks_;
        g_large_zombie_segment = large_zombie_segment_stage;
        task_free_all();
        for (s32 k = 20; k < 28; ++k) g_bone_tree_table[k] = saved_trees_[k - 20];
        for (auto& e : g_target_table) e = nullptr;
        for (auto& e : g_actor_focus_table) e = {};
        g_current_actor = nullptr;
        g_current_enemy = nullptr;
        g_model_current = nullptr;
        g_model_bones = nullptr;
    }

    // A zombie placed at (x, y, z) and constructed by one walk of the tree.
    actor* spawn(const Data& d, f32 x = 0.0f, f32 y = 0.0f, f32 z = -60.0f, u16 param = 0, u32 flags = 0) {
        data_.push_back(d);
        task_header* t = task_create(large_zombie_init, sizeof(actor));
        EXPECT_NE(t, nullptr);
        task_clear_work(t);
        actor* a = reinterpret_cast<actor*>(t);
        a->flags = flags | actor_alive;
        a->pos[0] = x;
        a->pos[1] = y;
        a->pos[2] = z;
        a->spawn_param = param;
        a->hp = a->hp_initial = 1000;
        a->spawn_data = data_.back().bytes;
        a->spawn_data_size = d.size;
        walk();
        return a;
    }
    // One frame; an ended zombie stays readable until the test ends.
    void walk() { task_run_tree(task_get_root()); }
    void walk(u32 frames) {
        for (u32 i = 0; i < frames; ++i) walk();
    }
    static bool ended(const actor* a) { return (a->flags & actor_ended) != 0; }

    // A shot of player p on a part, applied on the zombie's next update.
    static void shoot(actor* a, s32 part, s32 p = 0) {
        a->flags |= actor_hit_this_frame | (p == 0 ? actor_hit_player0 : actor_hit_player1);
        a->part_hit[p] = s8(part);
    }

    void set_length(s32 motion, s16 n) {
        if (!saved_counts_.count(motion)) saved_counts_[motion] = g_motion_frame_counts[motion];
        g_motion_frame_counts[motion] = n;
    }
    static u32 tasks_of(task_update_fn update, const task_header* t = nullptr) {
        if (!t) t = task_get_root();
        u32 n = t->update == update && t->alive ? 1 : 0;
        for (const task_header* c = t->first_pre; c; c = c->next) n += tasks_of(update, c);
        for (const task_header* c = t->first_child; c; c = c->next) n += tasks_of(update, c);
        return n;
    }
    static u32 all_tasks(const task_header* t = nullptr) {
        if (!t) t = task_get_root();
        u32 n = t->alive ? 1 : 0;
        for (const task_header* c = t->first_pre; c; c = c->next) n += all_tasks(c);
        for (const task_header* c = t->first_child; c; c = c->next) n += all_tasks(c);
        return n;
    }
    // The kinds of the impacts alive in the tree.
    static void impact_kinds(std::vector<u32>& out, const task_header* t = nullptr) {
        if (!t) t = task_get_root();
        if (t->update == impact_run && t->alive) out.push_back(reinterpret_cast<const impact_effect*>(t)->kind);
        for (const task_header* c = t->first_pre; c; c = c->next) impact_kinds(out, c);
        for (const task_header* c = t->first_child; c; c = c->next) impact_kinds(out, c);
    }
    static u32 cue_count(u32 cue) {
        u32 n = 0;
        for (u32 c : g_cues) n += c == cue ? 1 : 0;
        return n;
    }

    std::vector<Data> data_ = std::vector<Data>();
    std::map<s32, s16> saved_counts_;
    const bone_tree_node* saved_trees_[8] = {};
    zombie_view_checks saved_checks_{};

public:
    LargeZombies() { data_.reserve(64); }
};

} // namespace large_zombie_fixture
