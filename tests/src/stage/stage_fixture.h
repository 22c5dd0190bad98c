// What the stage-play tests share: the task heap, a record of the sound cues and model draws
// (with the matrix and model layer each draw was made with), a camera at the origin looking
// along -z so that view space is world space, and actors made as the spawn code makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../framework/camera_at_origin.h"
#include "../framework/live_actor.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "src/task_heap_environment.h"
#include "task_tree.h"
#include "user_data.h"
#include "wq_math.h"

namespace stage_test {

struct draw {
    std::string call;
    u32 model;
    f32 alpha;
    f32 matrix[16];
    u32 layer;
};

inline std::vector<draw> g_draws;
inline std::vector<u32> g_cues;

inline void watch_draw(const char* call, u32 model, f32 alpha) {
    draw d{ call, model, alpha, {}, g_render.model_layer };
    matrix_get(d.matrix);
    g_draws.push_back(d);
}
inline void watch_calls(const char* name, const f64* args, u32 count) {
    if (std::string(name) == "sound_play_cue" && count > 0) g_cues.push_back(u32(args[0]));
}

inline void identity(f32* m) { wqtest::identity_matrix(m); }

// Draws and cues recorded from now on (what was recorded before is dropped), drawn on model
// layer 8, with the random numbers from seed 1.
inline void watch_begin() {
    g_draws.clear();
    g_cues.clear();
    model_bank_set_draw_watch_for_test(watch_draw);
    g_standin_call_hook = watch_calls;
    render_set_model_layer(8);
    wqRandomize(1);
}
inline void watch_end() {
    model_bank_set_draw_watch_for_test(nullptr);
    g_standin_call_hook = nullptr;
}

// The tasks in the root's pre list with this update (null: with any update).
inline u32 tasks_with(task_update_fn update) {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (update == nullptr ? t->update != nullptr : t->update == update) ++n;
    return n;
}
inline std::vector<draw> draws_of(u32 model) {
    std::vector<draw> out;
    for (const draw& d : g_draws)
        if (d.model == model) out.push_back(d);
    return out;
}

class Stage : public ::testing::Test {
protected:
    void SetUp() override {
        task_free_all();
        task_start_tree(nullptr);
        matrix_init_stack(32);
        wqtest::camera_slots_at_origin();
        g_scene = scene_stage_play;
        g_stage = 1;
        g_user_data[user_data_violence] = 0;
        g_current_actor = nullptr;
        watch_begin();
    }
    void TearDown() override {
        watch_end();
        g_current_actor = nullptr;
        task_free_all();
    }

    // A live actor of the kind, made as a task (so that it has a serial) and cleared.
    static actor* make_actor(s16 kind, s16 hit_points) {
        actor* a = wqtest::live_actor_task(nullptr);
        if (!a) return nullptr;
        a->hp = a->hp_initial = hit_points;
        a->model.model_type = kind;
        return a;
    }

    // One walk of the tree, then what ended is freed.
    static void frame() {
        task_run_tree(task_get_root());
        task_free_ended();
    }
    static u32 tasks_with(task_update_fn update) { return stage_test::tasks_with(update); }
    static std::vector<draw> draws_of(u32 model) { return stage_test::draws_of(model); }
};

} // namespace stage_test
