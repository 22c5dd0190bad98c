/*
 * Awards a cleared stage's extras and shows the tally for them. extra_stage_state_award asks for
 * the new extras, saves, loads the resources and starts a task tree; extra_stage_state_show runs
 * that tree once a frame until g_extra_tally_done is set, then releases the resources and leaves
 * the state. Between the two, extra_tally_update steps its task through the pages, one confirm at
 * a time. The load, release and draw functions work from arguments and globals rather than the
 * task's fields, so the extras view can call them without a tally task.
 */
#include "extra_tally.h"

#include <algorithm>

#include "actor_record.h"
#include "extra_awards.h"
#include "extra_figure.h"
#include "extra_pictures.h"
#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "render_states.h"
#include "resource_queue.h"
#include "save_data.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

task_header* g_extra_tally_root = nullptr;

namespace {

constexpr u32 draw_flags = 5;
constexpr u32 pulse_flags = 10;
constexpr u32 state_show = 18;
constexpr u8 stage_phase_play = 2;
constexpr u32 cue_open = 0x20000192;
constexpr u32 cue_bonus = 0x20000197;
constexpr u32 skip_frames = 20;
constexpr u32 tally_panel = 2;
constexpr u32 picture_groups[] = { extra_picture_group, extra_bonus_picture_group, extra_title_picture_group, 430, 434 };
constexpr f32 line_y[extra_line_count] = { 138.0f, 165.0f, 191.0f, 218.0f, 244.0f };
constexpr f32 two_pi = 6.2831853f;
constexpr u32 layer_over_panel = 8;
constexpr s32 depth_always = 8;
constexpr f32 panel_depth = 150.0f;   // before the menu background (200), behind the host

enum : u32 { phase_board, phase_bonus_open, phase_bonus, phase_done };

// The tally is an actor, the figure's, with the tally's own fields after the record.
struct extra_tally_task {
    actor body;
    extra_tally_work w;
};
// The cast holds just for a task created with sizeof(extra_tally_task), as extra_tally_root_setup
// does. The actor comes first in the struct, so the same pointer also serves as the actor* that
// the figure's functions take.
extra_tally_work& work_of(task_header* t) { return reinterpret_cast<extra_tally_task*>(t)->w; }

// Enter of an active player: player 0 while g_active_player is 0 or 2, player 1 while 1 or 2.
bool confirmed() {
    const bool p0 = g_active_player == 0 || g_active_player == 2;
    const bool p1 = g_active_player == 1 || g_active_player == 2;
    // Player 1's keys sit 16 bits above player 0's in g_pad_pressed.
    return (p0 && (g_pad_pressed & pad_bit_enter)) || (p1 && (g_pad_pressed & (pad_bit_enter << 16)));
}

void draw(u32 picture, f32 x, f32 y, f32 depth) { sprite_draw_alpha(picture, x, y, depth, 1.0f, 1.0f, 1.0f, draw_flags); }

} // namespace

void extra_resources_load() {
    std::fill_n(reinterpret_cast<u8*>(&g_stage_mode_flags), sizeof g_stage_mode_flags, u8(0));
    for (u32 g : picture_groups) res_request_picture_group(g);
    res_request_model_group(extra_figure_group);
    res_request_motion_set(extra_figure_motion_set);
    res_wait_all();
}

void extra_resources_release() {
    for (u32 g : picture_groups) res_request_picture_group_unload(g);
    res_request_model_group_unload(extra_figure_group);
    res_request_motion_set_unload(extra_figure_motion_set);
    res_wait_all();
}

void extra_draw_panel(u32 panel) { menu_draw_panel_at_depth(panel, 1.0f, panel_depth); }

void extra_over_panel_begin() {
    render_set_sprite_layer(layer_over_panel);
    render_override_depth_func(depth_always);
}

void extra_over_panel_end() {
    render_override_depth_func(-1);
    render_set_sprite_layer(0);
}

void extra_draw_stage_title(u32 stage) {
    if (stage >= extra_stage_title_count) return;
    draw(extra_pic_stage_title0 + stage, 63.0f, 47.0f, 10.0f);
}

void extra_draw_stage_view(u32 stage, u32 total, u32 frame) {
    if (stage >= extra_stage_count) return;
    sprite_draw_alpha(extra_pic_board_back, 0.0f, 124.0f, 20.0f, 80.0f, 18.875f, 1.0f, draw_flags);
    draw(extra_pic_board_title, 64.0f, 103.0f, 10.0f);
    draw(extra_pic_board_slots, 64.0f, 154.0f, 10.0f);
    draw(extra_pic_total_label, 432.0f, 104.0f, 10.0f);
    for (u32 i = 0; i < extra_line_count; ++i) draw(extra_pic_line_first + i, 287.0f, line_y[i], 10.0f);

    const extra_threshold& t = extra_thresholds[stage];
    sprite_draw_number(total, 2, 13, extra_pic_digit0, 529.0f, 104.0f, 5.0f, 1.0f, 1.0f, 1.0f, draw_flags);
    sprite_draw_number(t.tally, 4, 13, extra_pic_digit0, 287.0f, 166.0f, 5.0f, 1.0f, 1.0f, 1.0f, draw_flags);
    sprite_draw_number(t.accuracy, 2, 13, extra_pic_digit0, 340.0f, 192.0f, 5.0f, 1.0f, 1.0f, 1.0f, draw_flags);
    sprite_draw_number(t.awards, 2, 13, extra_pic_digit0, 407.0f, 219.0f, 5.0f, 1.0f, 1.0f, 1.0f, draw_flags);

    // A mark awarded in this tally pulses in width round its centre.
    const f32 pulse = wqSin(two_pi * f32((frame % 90) * 728) / 65536.0f);
    for (u32 i = 0; i < extra_items_per_stage; ++i) {
        if (!extra_is_collected(stage, i)) continue;
        // The sine makes one turn in 90 frames: 90 * 728 = 65520, just short of 65536, so the
        // restart shows no jump. The width factor is near 1 at frame 22, near 0 at 45 and near -1
        // at 67. This draw is given the mark's centre and the still one its corner, hence the 16
        // added to both coordinates: mark 2 is at (158, 200) here and at (142, 184) below.
        if (g_extra_new_mask >> i & 1u)
            sprite_draw_alpha(extra_pic_mark, 84.0f + 37.0f * f32(i), 148.0f + 26.0f * f32(i), 5.0f, pulse, 1.0f, 1.0f,
                              pulse_flags);
        else
            draw(extra_pic_mark, 68.0f + 37.0f * f32(i), 132.0f + 26.0f * f32(i), 5.0f);
    }
}

void extra_draw_caption(u32 caption, s32 digit) {
    if (caption >= extra_caption_count) return;
    draw(extra_pic_caption_first + caption, 210.0f, 360.0f, 30.98f);
    // The last decimal digit alone is drawn, so 12 shows as 2.
    if (digit >= 0) draw(extra_pic_caption_digit0 + u32(digit % 10), 298.0f, 357.0f, 30.0f);
}

void extra_draw_bonus(u32 milestone) {
    // Milestones count from 1, so the check also keeps milestone - 1 from wrapping at 0. Milestone
    // 3 takes pages[2], picture 4055.
    if (milestone < 1 || milestone > extra_bonus_count) return;
    constexpr u16 pages[extra_bonus_count] = { 4059, 4058, 4055, 4054, 4056, 4057 };
    draw(pages[milestone - 1], 64.0f, 151.0f, 10.0f);
    draw(extra_pic_bonus_title, 64.0f, 119.0f, 20.0f);
}

void extra_tally_root_setup(task_header*) {
    task_header* t = task_create(extra_tally_update, sizeof(extra_tally_task));
    if (!t) {
        g_extra_tally_done = 1;   // the heap traced it: the screen closes at once
        return;
    }
    // phase and frame are not set below, so the cleared work area has to supply their zeros. The
    // clearing must also come before extra_figure_setup, which works on the same task.
    task_clear_work(t);
    extra_tally_work* w = &work_of(t);
    // With a run count of 0 this wraps to the largest u32, which the range checks of the title and
    // board functions reject.
    w->stage = g_run_stage_count - 1;
    w->total = extra_count_collected();
    extra_figure_setup(reinterpret_cast<actor*>(t));
}

void extra_tally_update(task_header* task) {
    extra_tally_work* w = &work_of(task);
    ++w->frame;
    menu_draw_tiled_background();
    extra_figure_update(reinterpret_cast<actor*>(task));
    extra_draw_panel(tally_panel);
    // frame was raised above and so starts at 1: this holds for the first 19 updates.
    if (w->frame < skip_frames) frame_request_skip_flip();
    extra_over_panel_begin();
    extra_draw_stage_title(w->stage);

    switch (w->phase) {
    case phase_board:
        extra_draw_stage_view(w->stage, w->total, g_frame_count);
        extra_draw_caption(3, g_extra_new_count);
        // A milestone of 0 has no bonus page, and the tally goes straight to its end. The new
        // phase takes effect in the next update.
        if (confirmed()) w->phase = g_extra_milestone ? phase_bonus_open : phase_done;
        break;
    case phase_bonus_open:
        // This phase lasts one update, so the cue plays once; the fall through draws the page in
        // the same frame.
        sound_play_cue(cue_bonus);
        w->phase = phase_bonus;
        [[fallthrough]];
    case phase_bonus:
        extra_draw_bonus(g_extra_milestone);
        extra_draw_caption(0, -1);
        // The board's confirm was a frame before: this page waits for a press of its own.
        if (confirmed()) w->phase = phase_done;
        break;
    default:
        // The layer and depth test are put back before the task ends, so they are restored whether
        // or not task_end_current returns.
        extra_over_panel_end();
        g_extra_tally_done = 1;
        extra_figure_release(reinterpret_cast<actor*>(task));
        task_end_current();
    }
    extra_over_panel_end();
}

// State 17: the cleared stage's new extras, saved at once; with none the run goes on.
void extra_stage_state_award() {
    const s32 added = extra_award_run_stage();
    if (added <= 0) {
        extra_leave_state();
        return;
    }
    // Done before the tally is shown, so that keeping the awards does not depend on the player
    // confirming its pages.
    save_user_data_if_enabled();
    sound_stop_all();
    res_wait_all();
    extra_resources_load();
    // Cleared before the tree starts, because extra_tally_root_setup sets it to 1 when it gets no
    // task; clearing it afterwards could lose that and leave state 18 waiting.
    g_extra_tally_done = 0;
    g_stage_phase = stage_phase_play;
    task_free_all();   // the cleared stage's tasks: the next stage starts its own tree
    g_extra_tally_root = task_start_tree(extra_tally_root_setup);
    sound_play_cue(cue_open);
    g_scene_state = state_show;
}

// State 18: the tally's frames until it is done.
void extra_stage_state_show() {
    if (g_extra_tally_root) task_run_tree(g_extra_tally_root);
    // Tested after the tree has run, so the frame that sets the flag also closes the screen. The
    // task has released its figure by then, before the model group and motion set go.
    if (!g_extra_tally_done) return;
    frame_request_skip_flip();
    extra_resources_release();
    extra_leave_state();
}
