/*
 * Reads the keys that turn the stage ring, takes the confirm, and sends the script on to the
 * chosen stage. Each frame control_run waits out the fade-in, counts the timer, then either reads
 * keys or decides. read_keys sets g_stage, rotation and ring_active; ring_run animates the turn
 * and clears rotation, and the decision waits for that. The cue, the picture unload and
 * start_chosen then take a frame each.
 */
#include "stage_select.h"

#include "actor_record.h"
#include "actor_toolbox.h"
#include "area_scenery.h"
#include "camera_slots.h"
#include "event_script.h"
#include "script_command.h"
#include "event_tables.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "menu_panels.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_play.h"
#include "stage_services.h"
#include "wq_kernel.h"

namespace {

constexpr u32 picture_centred = 0xA;
constexpr u32 layer_title = 14;
constexpr s32 depth_always = 8;
constexpr u8 phase_bars_in = 5;
// Equals the longest delay stage_ring_init sets, so the shade goes from 15/15 = 1 down to 1/15.
constexpr s32 shade_frames = 15;

void unload_select_pictures() {
    res_request_picture_group_unload(select_ring_group);
    res_request_picture_group_unload(select_question_group);
}

// The chosen stage's event file, script and scenery. A stage whose file did not load keeps
// the script halted: its addresses would otherwise be read in the file still loaded.
void enter_chosen_stage() {
    const bool loaded = res_load_stage_events() && g_loaded_event_file == event_file_by_stage(g_stage);
    stage_start_chosen();
    g_camera_slots[0].command = camera_command_idle;
    unload_select_pictures();
    if (g_stage == 4) stage_count_stage4_play();
    // Tested after stage_start_chosen, which may have set g_area to a resume area.
    if (g_stage == 0 && g_area == 0) return;   // stage 0 goes on where the select stands
    // Story play started on stage 0 and loaded that stage's pictures only: the chosen stage's
    // (its enemies' name cards and the like) come now.
    const s32 group = stage_picture_group(g_stage);
    if (group >= 0) res_request_picture_group(u32(group));
    if (!loaded) {
        script_halt_at(0, "the chosen stage's event file did not load");
        return;
    }
    event_script_jump(g_script_section);
    // Released before the zeroing below, while g_area_scenery still names the old scenery.
    area_models_release(g_area_scenery, 0);
    g_area_scenery = 0;
    g_area_scenery_prev = 0;
    stage_area_tables_select();
}

void start_chosen(actor* a) {
    g_select.choice = -1;
    // A turn reversed after the confirm can leave g_stage on a stage that is not open.
    if (g_stage >= select_stage_count || g_stage_states[g_stage] != select_stage_open) g_stage = select_first_open_stage();
    // Comes after the check above, which would replace stage 6 with one from the ring.
    if (g_select.answer == 0) {
        g_stage = select_ending_stage;
        g_area = 0;
    }
    wqTrace("stage select: stage %u chosen\n", g_stage);
    enter_chosen_stage();
    g_stage_phase = phase_bars_in;
    // Ends the script's enemy wait, so it must follow enter_chosen_stage, which settles where the
    // script goes on. The tally host also ends itself on this 0.
    g_enemy_count = 0;
    actor_kill(a);
}

// A press moves g_stage at once and the ring follows over 24 frames. During a turn only the
// opposite key counts: from stage 2, right gives 3, and left at step 10 gives 2 again while
// ring_run counts step back to 0.
void read_keys() {
    if (select_pressed(pad_bit_right) && g_select.rotation != select_rotate_right) {
        g_stage = g_stage + 1 >= select_stage_count ? 0 : g_stage + 1;
        g_select.rotation = select_rotate_right;
        sound_play_cue(select_cue_move);
    } else if (select_pressed(pad_bit_left) && g_select.rotation != select_rotate_left) {
        g_stage = g_stage == 0 || g_stage > select_stage_count ? select_stage_count - 1 : g_stage - 1;
        g_select.rotation = select_rotate_left;
        sound_play_cue(select_cue_move);
    }
    // Confirm counts from frame 60 on, as the question's does: the press that answered the
    // question is not taken for a stage.
    if (g_select.timer == select_timer_hold_below - 1) wqTrace("stage select: the ring waits on stage %u\n", g_stage);
    // Called ahead of the return below because it also holds the timer, which has to happen every
    // frame.
    const u32 confirm_counts = select_timer_hold_check();
    if (!g_select.ring_active || g_select.ring_time_up || !confirm_counts || !select_pressed(pad_bit_enter)) return;
    // A confirm in mid-turn applies to the stage being turned to; control_run lets the turn finish
    // first.
    if (g_stage < select_stage_count && g_stage_states[g_stage] == select_stage_open) g_select.ring_active = 0;
    else sound_play_cue(select_cue_refuse);
}

void control_run(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    if (g_select.tally_countdown != 0 || !g_select.question_done) return;
    if (g_select.choice == -1) {
        if (g_select.phase != 2) {
            render_set_sprite_layer(layer_title);
            render_override_depth_func(depth_always);
            sprite_draw_alpha(select_title, a->pos[0], a->pos[1], a->pos[2], 1.0f, 1.0f, 1.0f, picture_centred);
            render_override_depth_func(-1);
            render_set_sprite_layer(0);
        }
        if (g_select.ring_active || g_select.phase != 2) menu_draw_panel(2, 1.0f);
    }
    if (g_select.delay > 0) {
        stage_draw_screen_shade(f32(g_select.delay) / f32(shade_frames));
        --g_select.delay;
        return;
    }
    // Once below 660, the timer is put back to 10 by read_keys after this decrement, so it does
    // not run out while keys are read.
    if (--g_select.timer < 0) {
        g_select.timer = 0;
        g_select.ring_time_up = 1;
        g_select.ring_active = 0;
    }
    const bool turning = g_select.rotation != 0;
    if (!turning && (!g_select.ring_active || g_select.ring_time_up)) {
        if (g_select.choice != -1) {
            start_chosen(a);
        } else if (g_select.phase == 0) {
            // Phase 2 keeps the title from being drawn on the next frame, when its picture group
            // is unloaded.
            sound_play_cue(select_cue_decide);
            g_select.phase = 2;
        } else {
            // The frame after the decision: the scene goes dark behind the stage's start.
            g_light_state.tint_red = g_light_state.tint_green = g_light_state.tint_blue = 0.0f;
            unload_select_pictures();
            g_select.choice = 0;
        }
        return;
    }
    if (turning || (g_select.ring_active && !g_select.ring_time_up)) read_keys();
}

} // namespace

// Relies on stage_ring_init for choice, phase, delay and the first g_stage.
void stage_ring_control_init(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    a->pos[0] = 320.0f;
    a->pos[1] = 80.0f;
    a->pos[2] = 0.1f;
    a->radius = 1.3f;
    a->base_motion = 145;
    g_area = 0;
    g_select.ring_active = 1;
    g_select.ring_time_up = 0;
    g_select.rotation = 0;
    g_select.step = 0.0f;
    g_enemy_count = 1;
    task->update = control_run;
}
