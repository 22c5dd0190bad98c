// What the stage-play tests share: the task heap, a record of the sound cues and model draws
// (with the matrix and model layer each draw was made with), a camera at the origin looking
// along -z so that view space is world space, and actors made as the spawn code makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

inline void identity(f32* m) {
    std::memset(m, 0, 16 * sizeof(f32));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

class Stage : public ::testing::Test {
protected:
    void SetUp() override {
        task_free_all();
        task_start_tree(nullptr);
        matrix_init_stack(32);
        std::memset(g_camera_slots, 0, sizeof g_camera_slots);
        for (camera_slot& s : g_camera_slots) {
            s.command = camera_command_idle;
            identity(s.view);
            identity(s.world);
        }
        g_camera_index = 0;
        g_scene = scene_stage_play;
        g_stage = 1;
        g_user_data[user_data_violence] = 0;
        g_current_actor = nullptr;
        g_draws.clear();
        g_cues.clear();
        model_bank_set_draw_watch_for_test(watch_draw);
        g_standin_call_hook = watch_calls;
        render_set_model_layer(8);
        wqRandomize(1);
    }
    void TearDown() override {
        model_bank_set_draw_watch_for_test(nullptr);
        g_standin_call_hook = nullptr;
        g_current_actor = nullptr;
        task_free_all();
    }

    // A live actor of the kind, made as a task (so that it has a serial) and cleared.
    static actor* make_actor(s16 kind, s16 hit_points) {
        actor* a = reinterpret_cast<actor*>(task_create(nullptr, sizeof(actor)));
        if (!a) return nullptr;
        task_clear_work(&a->task);
        a->flags = actor_alive;
        a->target_index = -1;
        a->focus_index = 255;
        a->hp = a->hp_initial = hit_points;
        a->model.model_type = kind;
        return a;
    }

    // One walk of the tree, then what ended is freed.
    static void frame() {
        task_run_tree(task_get_root());
        task_free_ended();
    }
    static u32 tasks_with(task_update_fn update) {
        u32 n = 0;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (update == nullptr ? t->update != nullptr : t->update == update) ++n;
        return n;
    }
    static std::vector<draw> draws_of(u32 model) {
        std::vector<draw> out;
        for (const draw& d : g_draws)
            if (d.model == model) out.push_back(d);
        return out;
    }
};

} // namespace stage_test
