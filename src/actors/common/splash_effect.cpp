/*
 * Plays a one-shot flipbook as its own task: the spawn copies the actor's camera-space point, so
 * the run does not need the actor again.
 */
#include "splash_effect.h"

#include <cstring>

#include "actor_record.h"
#include "framework_services.h"
#include "game_update.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "user_data.h"

void effect_spawn_splash(const actor& a) {
    if (g_user_data[user_data_violence] >= 2) return;
    task_header* task = task_create(effect_splash_run, sizeof(effect_splash));
    if (!task) return;
    effect_splash& s = *reinterpret_cast<effect_splash*>(task);
    std::memcpy(s.view_pos, a.view_pos, sizeof s.view_pos);
    s.model_id = splash_first_model;
}

void effect_splash_run(task_header* task) {
    effect_splash& s = *reinterpret_cast<effect_splash*>(task);
    if (matrix_push(nullptr)) {
        const f32 scale = g_route == 1 ? splash_scale_half : splash_scale;
        // The kept point is already in camera space, so the current matrix is replaced rather than
        // multiplied.
        matrix_identity();
        matrix_translate(s.view_pos[0], s.view_pos[1], s.view_pos[2]);
        matrix_scale(scale, scale, scale);
        model_draw(s.model_id);
        matrix_pop(1);
    }
    // The id moves on even when the push fails, so the task still ends after 25 frames.
    const u32 drawn = s.model_id++;
    // A damaged id (never below the first) ends the flipbook as surely as the last one.
    if (drawn >= splash_last_model || drawn < splash_first_model) task_end_current();
}
