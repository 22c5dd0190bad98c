#include "stage_select.h"

#include "actor_record.h"
#include "actor_toolbox.h"
#include "credits.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "wq_kernel.h"

namespace {

constexpr u32 cue_stop_effects = 0x100A0;
constexpr f32 answer_x_yes = 340.0f;
constexpr f32 answer_x_no = 46.0f;
constexpr f32 answer_y = 150.0f;
constexpr u32 question_layer = 1;
constexpr s32 depth_always = 8;
constexpr u32 hud_hidden = 0x10;   // g_stage_flags: the players' HUD is hidden

bool question_mode() { return g_game_mode == 0 || g_game_mode == 7; }

// Ending the question. The scene's queue is not dropped here, unlike a frame that ends the
// device's scene early: this frame still draws the rest of the stage.
void resolve(actor* a) {
    if (question_mode()) {
        sound_play_cue(select_cue_decide);
        g_stage_flags &= ~hud_hidden;
    }
    g_select.question_done = 1;
    if (g_select.answer) {
        g_select.timer = select_timer_start;
    } else {
        g_select.choice = 0;
        g_select.timer = -1;
    }
    actor_kill(a);
}

// Over the menu panel, which lies nearest on the bottom sprite layer: a layer of their own,
// drawn after it, and no depth test against it.
void draw_question() {
    // The players' HUD (their score above all) is drawn over every sprite layer: it stays hidden
    // while the question's panel covers the screen, or it lies over the panel's top frame.
    g_stage_flags |= hud_hidden;
    render_set_sprite_layer(question_layer);
    render_override_depth_func(depth_always);
    sprite_draw_alpha(select_question_text, 64.0f, 48.0f, 0.1f, 1.0f, 1.0f, 1.0f, 0);
    sprite_draw_alpha(select_answer_yes, answer_x_yes, answer_y, 0.1f, 1.0f, 1.0f, 1.0f, 0);
    sprite_draw_alpha(select_answer_no, answer_x_no, answer_y, 0.1f, 1.0f, 1.0f, 1.0f, 0);
    const f32 x = g_select.answer ? answer_x_yes : answer_x_no;
    sprite_draw_alpha(select_cursor_frame, x, answer_y, 0.05f, 1.0f, 1.0f, 1.0f, 0);
    sprite_draw_alpha(select_cursor_hand, x, answer_y, 0.05f, 1.0f, 1.0f, 1.0f, 0);
    render_override_depth_func(-1);
    render_set_sprite_layer(0);
    menu_draw_panel(1, 1.0f);
}

void question_run(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (g_select.tally_countdown != 0 || g_select.question_done) return;
    if (!question_mode()) {
        g_select.answer = 1;
        resolve(a);
        return;
    }
    --g_select.timer;
    if (g_select.timer == select_timer_hold_below - 1) wqTrace("stage select: the question waits for an answer\n");
    // The timer is held once it is waiting, but Enter answers from the first frame: a player
    // who has read the question need not sit through a spell in which the key does nothing.
    select_timer_hold_check();
    if (select_pressed(pad_bit_left) && g_select.answer != 0) {
        g_select.answer = 0;
        sound_play_cue(select_cue_move);
    } else if (select_pressed(pad_bit_right) && g_select.answer != 1) {
        g_select.answer = 1;
        sound_play_cue(select_cue_move);
    }
    draw_question();
    if (select_pressed(pad_bit_escape)) {
        sound_play_cue(cue_stop_effects);
        sound_play_cue(select_cue_leave);
        g_stage_flags &= ~hud_hidden;
        credit_clear();
        frame_request_skip_flip();
        game_request_reset();
        scene_goto(scene_mode_select);
        actor_kill(a);
        return;
    }
    if (select_pressed(pad_bit_enter)) resolve(a);
}

} // namespace

// The first of the four objects: it also clears the words a select before it left.
void stage_question_init(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    g_select = {};
    g_select.choice = -1;
    credit_hud_reset();
    frame_request_skip_flip();
    if (question_mode()) {
        res_request_picture_group(select_question_group);
        res_wait_models_pictures();
    }
    g_select.timer = select_timer_start;
    g_select.answer = 1;
    g_select.question_done = 0;
    if (select_any_played()) {
        // A run that has played a stage goes on without asking.
        g_select.question_done = 1;
        actor_kill(a);
        return;
    }
    a->pos[0] = 12.0f;
    a->pos[1] = 0.0f;
    a->pos[2] = -30.0f;
    a->radius = 1.3f;
    a->base_motion = 145;
    g_enemy_count = 1;
    task->update = question_run;
}
