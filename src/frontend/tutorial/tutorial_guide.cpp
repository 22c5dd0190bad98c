/*
 * Runs a task that draws two hand models over the keyboard with rising alpha. While the task lives
 * it holds one unit of g_enemy_count, added at the start and given back at the end.
 */
#include "tutorial_guide.h"

#include "game_state.h"
#include "keyboard_3d.h"
#include "stage_services.h"
#include "task_tree.h"
#include "tutorial_state.h"
#include "wq_kernel.h"

namespace {

struct guide_work {
    u32 frames;
};

void guide_step(task_header* t) {
    guide_work& w = *task_work<guide_work>(t);
    if (g_event_flags[tutorial_flag_group_done] || !keyboard_3d_ready()) {
        // The test keeps a count already cleared from dropping below zero.
        if (g_enemy_count) --g_enemy_count;
        task_end_current();
        return;
    }
    // Counting first makes the first drawn frame 1, so alpha starts at 0.8 / 60 rather than 0.
    const f32 alpha = tutorial_guide_alpha(++w.frames);
    keyboard_3d_draw_on_board(keyboard_model_guide_left, alpha);
    keyboard_3d_draw_on_board(keyboard_model_guide_right, alpha);
}

} // namespace

void tutorial_guide_start() {
    task_header* t = task_create(guide_step, task_size_with<guide_work>());
    if (!t) {
        wqTrace("tutorial: no task for the guide\n");
        return;
    }
    *task_work<guide_work>(t) = guide_work{};
    ++g_enemy_count;
}
