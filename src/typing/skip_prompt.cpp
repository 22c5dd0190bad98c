// The skip prompt.
#include "skip_prompt.h"

#include "camera_slots.h"
#include "game_state.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sprites.h"
#include "stage_services.h"

u8 g_skip_request = 0;
u32 g_skip_prompt_used = 0;

namespace {

constexpr u32 lesson_mode = 2;     // no prompt is drawn in the lessons
constexpr u32 prompt_layer = 15;   // above the HUD; the layer goes back to 0 after the draw

void draw_prompt() {
    if (g_game_mode == lesson_mode) return;
    if (g_frame_count % skip_prompt_blink_period >= skip_prompt_blink_shown) return;
    render_set_sprite_layer(prompt_layer);
    sprite_draw(skip_prompt_picture, 368.0f, 18.0f, 0.99f, 0.9f, 0.9f, 0, tex_flag_tint);
    render_set_sprite_layer(0);
}

} // namespace

void hud_skip_prompt_start(task_header* task) {
    g_skip_request = 0;
    task->update = hud_skip_prompt_run;
    hud_skip_prompt_run(task);
}

void hud_skip_prompt_run(task_header* task) {
    if (!g_event_skip_allowed) task_end_current();
    if (g_skip_request) {
        // The path command ends on the frame after the one it shows now.
        camera_slot& s0 = g_camera_slots[0];
        s0.end_frame = s0.frame;
        g_skip_request = 0;
        g_event_skip = 1;
        g_skip_prompt_used = 1;
        res_wait_all();
        task->update = hud_skip_prompt_done;
    }
    draw_prompt();
}

void hud_skip_prompt_done(task_header*) {
    g_skip_prompt_used = 0;
    task_end_current();
}
