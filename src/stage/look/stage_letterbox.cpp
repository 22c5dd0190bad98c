/*
 * Moves the stage phase on once a frame and draws the letterbox bars it calls for, one model
 * placed at +y and -y in view space. Phases that act at once set g_shot_allowed and pass to a
 * lasting phase in the same frame, while the two slides run on a counter in the task's work. The
 * previous phase is kept to notice a new slide and to return from a cover. The screen shade draws
 * the same model apart from the task.
 */
#include "stage_letterbox.h"

#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_services.h"
#include "task_tree.h"

// Until a stage reset or the script says otherwise the stage is in play with shots on.
u32 g_shot_allowed = 1;
u8 g_stage_phase = stage_phase_play;
u8 g_stage_phase_prev = stage_phase_play;

namespace {

constexpr u32 stage_flags_hide_bars = 0x10 | 0x20;

void draw_view_quad(f32 y, f32 z, f32 scale_y, f32 alpha) {
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(0.0f, y, z);
    if (scale_y != 1.0f) matrix_scale(1.0f, scale_y, 1.0f);
    model_draw_alpha(letterbox_model, alpha);
    matrix_pop(1);
}

void draw_bars(s32 counter) {
    const f32 y = letterbox_bar_y + letterbox_slide_step * f32(counter);
    draw_view_quad(y, -1.0f, 1.0f, 1.0f);
    draw_view_quad(-y, -1.0f, 1.0f, 1.0f);
}

} // namespace

void stage_letterbox_run(task_header* task) {
    s32& counter = task_work<letterbox_work>(task)->counter;
    // A slide's counter is set only on the frame the phase changes. A slide covered half-way goes
    // on where it stopped, since uncover brings back a phase equal to the previous one.
    if (g_stage_phase != g_stage_phase_prev) {
        if (g_stage_phase == stage_phase_bars_come) counter = letterbox_slide_frames;
        if (g_stage_phase == stage_phase_bars_leave) counter = 0;
    }
    switch (g_stage_phase) {
    case stage_phase_bars_in_play:
        draw_bars(0);
        g_stage_phase = stage_phase_bars_shown;
        g_shot_allowed = 1;
        break;
    case stage_phase_bars_leave:
        g_shot_allowed = 1;
        // The counter goes up before the draw, so the bars are drawn at 1 to 40, y from 0.3625 to
        // 0.46; the 41st frame draws none and passes to play.
        if (counter++ >= letterbox_slide_frames) g_stage_phase = stage_phase_play;
        else draw_bars(counter);
        break;
    case stage_phase_play:
        break;
    case stage_phase_bars_come:
        // Draws at 39 down to 0 over 40 frames; the shots stay as they were until the frame after,
        // which turns them off.
        if (counter-- > 0) {
            draw_bars(counter);
        } else {
            draw_bars(0);
            g_stage_phase = stage_phase_bars_shown;
            g_shot_allowed = 0;
        }
        break;
    case stage_phase_bars_shown:
        if ((g_stage_flags & stage_flags_hide_bars) == 0) draw_bars(0);
        break;
    case stage_phase_bars_scene:
        draw_bars(0);
        g_stage_phase = stage_phase_bars_shown;
        g_shot_allowed = 0;
        break;
    case stage_phase_play_now:
        g_stage_phase = stage_phase_play;
        g_shot_allowed = 1;
        break;
    case stage_phase_uncover:
        g_stage_phase = g_stage_phase_prev;
        break;
    case stage_phase_cover:
        draw_view_quad(0.0f, -1.0f, 8.0f, 1.0f);
        break;
    default:
        break;
    }
    if (g_stage_phase != stage_phase_cover) g_stage_phase_prev = g_stage_phase;
}

void stage_letterbox_task_start() {
    task_header* task = task_create(stage_letterbox_run, task_size_with<letterbox_work>());
    if (task) task_work<letterbox_work>(task)->counter = 0;
}

// Just beyond the projection's near plane (0.45): nearer, the quad would be clipped whole and
// the shade would never show; scaled 8 high it still covers the view at that depth.
void stage_draw_screen_shade(f32 alpha) {
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(0.0f, 0.0f, screen_shade_depth);
    matrix_scale(1.0f, 8.0f, 1.0f);
    model_draw_alpha(letterbox_model, alpha);
    matrix_pop(1);
}
