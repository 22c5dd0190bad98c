// What the stage look, scenery and object tests share: the task heap, a fresh task tree, the
// game's matrix stack with a known view on its base, and a recording of every model draw asked
// for with the matrix, the model layer, the sort bias and the cull override it was asked with.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "camera_slots.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"
#include "task_tree.h"
#include "src/task_heap_environment.h"

namespace stage_test {

struct drawn {
    std::string call;
    u32 model;
    f32 alpha;
    f32 m[16];
    u32 layer;
    f32 sort_bias;
    s32 cull;
    f32 tint_alpha;
    f32 x() const { return m[12]; }
    f32 y() const { return m[13]; }
    f32 z() const { return m[14]; }
    f32 row_length(u32 r) const { return std::sqrt(m[4 * r] * m[4 * r] + m[4 * r + 1] * m[4 * r + 1] + m[4 * r + 2] * m[4 * r + 2]); }
};

inline std::vector<drawn> g_drawn;

inline void watch_draw(const char* call, u32 model, f32 alpha) {
    drawn d{ call, model, alpha, {}, g_render.model_layer, g_render.sort_bias,
             g_render.override_value[render_override_slot_cull], g_render.tint[3] };
    std::memcpy(d.m, matrix_top(), sizeof d.m);
    g_drawn.push_back(d);
}

// One stage frame's tree: made fresh, walked on demand; draws recorded from the base of an
// identity view (so that a world point and a view point read the same).
struct StageFrame {
    StageFrame() {
        task_free_all();
        task_start_tree(nullptr);
        matrix_init_stack(matrix_stack_capacity);
        for (s32& v : g_render.override_value) v = -1;
        g_render.override_count = 0;
        g_render.model_layer = 8;
        g_render.sort_bias = 0.0f;
        g_drawn.clear();
        model_bank_set_draw_watch_for_test(watch_draw);
        g_camera_index = 0;
        g_camera_slots[0].pose = camera_eye{};
    }
    ~StageFrame() {
        model_bank_set_draw_watch_for_test(nullptr);
        task_free_all();
    }
    // Runs the tree once and returns what it drew. Ended tasks stay in the heap until the
    // fixture goes, so that a test may still read them.
    std::vector<drawn> frame() {
        g_drawn.clear();
        matrix_identity();
        task_run_tree(task_get_root());
        return g_drawn;
    }
    static std::vector<drawn> of_model(const std::vector<drawn>& all, u32 model) {
        std::vector<drawn> out;
        for (const drawn& d : all)
            if (d.model == model) out.push_back(d);
        return out;
    }
};

} // namespace stage_test
