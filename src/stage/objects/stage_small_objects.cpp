#include "stage_small_objects.h"

#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_services.h"
#include "tally_screen.h"
#include "task_tree.h"
#include "word_target.h"

const u16 model_row_models[model_row_count] = { 5968, 5962, 0,    5949, 5952, 0,    5950, 5962,
                                                5961, 5968, 5956, 5961, 5969, 5952, 5951 };

// The tally object has no state of its own: the tally task it starts runs the screens.
void stage_tally_actor_run(task_header*) {
    tally_task_create();
    task_end_current();
}

void stage_null_actor_run(task_header*) { task_end_current(); }

void stage_route_clear_run(task_header*) {
    g_route_choice = 0;
    task_end_current();
}

// Kept up for as long as the object lives: the words finished so far pick the branch.
void stage_route_choice_run(task_header*) {
    const u32 flags = g_words_finished_flags;
    g_route_choice = flags < 3 ? 1 : flags <= 4 ? 2 : 0;
}

void stage_model_row_run(task_header*) {
    for (u32 i = 0; i < model_row_count; ++i) {
        if (model_row_models[i] == 0) continue;
        matrix_push(nullptr);
        matrix_identity();
        matrix_translate(0.036f * f32(i) - 0.288f, 0.05f, -0.95f);
        matrix_scale(0.05f, 0.05f, 0.05f);
        model_draw(model_row_models[i]);
        matrix_pop(1);
    }
}
