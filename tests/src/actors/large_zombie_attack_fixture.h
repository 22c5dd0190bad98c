// Large zombies for the attack, arm and scripted-entry tests: an actor built as the constructor
// leaves it, run by a small update of its own (the state, then vel and pos, then one motion
// frame, as the model's draw would advance it), under an identity camera at the origin that
// looks down -z. Cues
// and the players' lives are watched as they happen; motion lengths are set per test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "../task_heap_environment.h"
#include "actor_class.h"
#include "actor_record.h"
#include "actor_ref.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "large_zombie.h"
#include "large_zombie_attack_tables.h"
#include "matrix_transforms.h"
#include "motion_bank.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_records.h"
#include "wq_math.h"
#include "zombie_victim.h"

namespace large_zombie_attack_fixture {

inline std::vector<u32> g_cues;
inline void record_call(const char* name, const f64* args, u32 count) {
    if (std::strcmp(name, "sound_play_cue") == 0 && count == 1) g_cues.push_back(u32(args[0]));
}
inline u32 cue_count(u32 cue) {
    u32 n = 0;
    for (u32 c : g_cues) n += c == cue ? 1 : 0;
    return n;
}

struct Views {
    static inline u32 camera_ok[2] = { 1, 1 };
    static u32 camera_check(s32 p) { return p == 0 || p == 1 ? camera_ok[p] : 0; }
    static u32 on_screen(const actor*) { return 1; }
    static s32 side(const actor*) { return 1; }
};

// The update the tests run: the large zombie's state, its motion, one motion frame.
inline void test_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    g_current_enemy = a;
    large_zombie_run_state(a);
    for (u32 k = 0; k < 3; ++k) {
        a->vel[k] += a->accel[k];
        a->pos[k] += a->vel[k];
    }
    const s32 n = motion_frame_count(a->model.motion_id);
    if (!(a->flags & lz_flag_hold_frame) && a->model.motion_frame < n) ++a->model.motion_frame;
    a->model.motion_finished = a->model.motion_frame >= n ? 1 : 0;
}

class LargeZombieRig : public ::testing::Test {
protected:
    void SetUp() override {
        matrix_init_stack(32);
        task_free_all();
        task_start_tree(nullptr);
        g_camera_index = 0;
        for (f32* m : { g_camera_slots[0].world, g_camera_slots[0].view }) {
            std::memset(m, 0, 16 * sizeof(f32));
            for (u32 i = 0; i < 4; ++i) m[i * 5] = 1.0f;
        }
        std::memset(g_view_pos, 0, sizeof g_view_pos);
        // The stage view faces back at the camera, its yaw the camera's turned half round.
        std::memset(g_view_angles, 0, sizeof g_view_angles);
        g_view_angles[1] = 0x8000;
        g_focal_scale = 320.0f;
        for (auto& e : g_target_table) e = nullptr;
        std::memset(g_players, 0, sizeof g_players);
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].index = s16(p);
            g_players[p].lives = 3;
            g_invulnerable_timer[p] = 0;
            g_player_targeted[p] = 0;
        }
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_scene = 0;
        g_game_mode = 0;
        g_stage = 1;
        g_area = 0;
        g_player_count = 1;
        g_typist_count = 1;
        g_active_player = 0;
        g_offscreen_attacker = 0;
        g_camera_path_frame = 0;
        g_stage_frame_count = 0;
        Views::camera_ok[0] = Views::camera_ok[1] = 1;
        saved_checks_ = g_zombie_view_checks;
        g_zombie_view_checks = { Views::camera_check, Views::on_screen, Views::side };
        g_cues.clear();
        g_standin_call_hook = record_call;
        wqRandomize(1234);
    }
    void TearDown() override {
        g_standin_call_hook = nullptr;
        g_zombie_view_checks = saved_checks_;
        for (auto& [id, n] : saved_counts_) g_motion_frame_counts[id] = n;
        task_free_all();
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        g_current_enemy = nullptr;
    }

    void set_length(s32 motion, s16 n) {
        if (!saved_counts_.count(motion)) saved_counts_[motion] = g_motion_frame_counts[motion];
        g_motion_frame_counts[motion] = n;
    }
    void set_lengths(std::initializer_list<s32> motions, s16 n) {
        for (s32 m : motions) set_length(m, n);
    }

    // A large zombie as the constructor leaves it, in the given state; its spawn data (kept
    // for the test's life) from `data`.
    actor* make(s16 kind, s32 variant, s16 state, const std::vector<u8>& data = {}) {
        task_header* t = task_create(test_update, sizeof(actor));
        EXPECT_NE(t, nullptr);
        task_clear_work(t);
        actor* a = actor_of(t);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->victim = -1;
        a->model.model_type = kind;
        a->variant = variant;
        a->state = state;
        a->behaviour_flags = lz_push_meshes | lz_push_bodies;
        a->large.alpha = 1.0f;
        a->height = kind == 22 ? 5.0f : 4.0f;
        if (kind == 22) a->parts[5].part_model = 10058, a->parts[8].part_model = 10051;
        if (kind == 24) a->parts[5].part_model = 10139, a->parts[8].part_model = 10135;
        a->parts[5].part_size = a->parts[8].part_size = 1.0f;
        data_.push_back(data);
        a->spawn_data = data_.back().data();
        a->spawn_data_size = u32(data_.back().size());
        return a;
    }
    void walk() { task_run_tree(task_get_root()); }
    void walk(s32 frames) {
        for (s32 i = 0; i < frames; ++i) walk();
    }
    static bool alive(const actor_ref& r) { return actor_ref_get(r) != nullptr; }

    std::vector<std::vector<u8>> data_ = std::vector<std::vector<u8>>();

public:
    LargeZombieRig() { data_.reserve(64); }

private:
    std::map<s32, s16> saved_counts_;
    zombie_view_checks saved_checks_{};
};

// Spawn type data: kind, variant, initial state, next state, then little-endian words.
inline std::vector<u8> type_data(s8 kind, s8 variant, s8 state, s8 next) {
    return { u8(kind), u8(variant), u8(state), u8(next) };
}
inline void put_word(std::vector<u8>& d, u32 w) {
    for (u32 i = 0; i < 4; ++i) d.push_back(u8(w >> (8 * i)));
}
inline void put_f32(std::vector<u8>& d, f32 f) {
    u32 w;
    std::memcpy(&w, &f, 4);
    put_word(d, w);
}
inline void put_halves(std::vector<u8>& d, s16 lo, s16 hi) { put_word(d, u32(u16(lo)) | (u32(u16(hi)) << 16)); }

} // namespace large_zombie_attack_fixture
