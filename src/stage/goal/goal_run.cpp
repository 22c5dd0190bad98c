// The run of one course: intro, the course with its goal rule, the end, the clear phase that
// calms the word-carrying actors and waits for the stage's script, the tally, and the abort.
#include "goal_controller.h"

#include <algorithm>

#include "actor_record.h"
#include "camera_commands.h"
#include "camera_slots.h"
#include "event_script.h"
#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "goal_pictures.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "model_bank.h"
#include "panel_layout.h"
#include "picture_content.h"
#include "player_records.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_bonus.h"
#include "stage_play.h"
#include "stage_services.h"
#include "street_line.h"
#include "tally_screen.h"
#include "task_tree.h"
#include "typing_grade.h"
#include "word_target.h"
#include "word_timeout.h"
#include "wq_kernel.h"
#include "zombie.h"

namespace {

constexpr u32 cue_ready = 0x20000196, cue_go = 0x20000190, cue_end_a = 0x100A0, cue_end_b = 0x10000003;
constexpr u32 picture_ready = goal_picture_ready, picture_go = goal_picture_go, picture_clear = goal_picture_clear;
constexpr u32 anchor_centre = 0xA;
constexpr u8 key_f3 = 60;
// Either bit alone is enough: goal_course_run asks only for an overlap with the held modifiers.
constexpr u8 modifier_alt = 4 | 64;
constexpr s32 calm_from_frame = 20;
constexpr u32 invulnerable_frames = 300;
constexpr u32 stage_play_restart = 1;

// The cast holds because an actor task's memory begins with its actor record, whose first part is
// the task header.
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

void lives_to_one() {
    for (player_record& p : g_players) p.lives = p.lives_shown = 1;
}

// Releases the event script after a course. With a stored continuation the script jumps there;
// without one it goes on from where it yielded.
void continue_script() {
    const goal_work& w = g_goal;
    g_script_yield = 0;
    if (!w.has_continuation) return;
    g_script_section = w.continuation_section;
    g_script_ptr = w.continuation;
}

// The course's camera path stops where it stands, and the stage camera takes over.
void camera_stop() {
    // Pulling the end frame back to the current frame finishes the path here, so it has no frames
    // left to play.
    g_camera_slots[0].end_frame = g_camera_slots[0].frame;
    sound_play_cue(sound_cue_stop_music);
    camera_select_mode(1, 3);
    camera_commands_reset();
    g_camera_slots[0].command = camera_command_idle;
    g_camera_busy = 0;
    g_camera_cmd_state = camera_cmd_state_next_now;
    g_camera_override = 1;
}

// Leaves the course at once, without clear phase or tally. It raises the flags that setup, intro,
// course, end and tally otherwise raise one by one, so nothing keyed to them is left waiting.
// Ending the task must stay the last step, as it may not return.
void abort_course(actor* a) {
    sound_stop_all();
    sound_play_cue(sound_cue_stop_music);
    for (u32 f : { goal_flag_setup, goal_flag_intro_done, goal_flag_ended, goal_flag_content, goal_flag_tally_done })
        g_event_flags[f] = 1;
    camera_stop();
    continue_script();
    g_goal.timer = 0;
    g_area_resume = 0;
    g_area = 0;
    g_scene_state = stage_play_restart;
    frame_request_skip_flip();
    (void)a;
    task_end_current();
}

} // namespace

void goal_run_setup(actor* a) {
    player_record* r = goal_acting_record();
    res_request_picture_group_unload(430);
    if (r->state == player_state_playing) r->lives = r->lives_shown = 1;
    res_load_collision_file(0);
    if (g_area == 9) res_load_collision_file(3);
    stage_reset_player_records();
    stage_round_flags_clear();
    // The time changes are globals that outlive a run; seconds still pending from an earlier one
    // would otherwise be paid into this run's timer.
    goal_time_changes_reset();
    g_stage_flags &= ~0x10u;
    g_player_damaged = 0;
    g_event_flags[goal_flag_setup] = 1;
    g_goal.timer = 0;
    g_goal_card_count = 0;
    goal_acting_record()->escaper_count = 0;
    a->task.update = goal_intro_run;
    // The mini-game group adds the score panels' digits and the time changes' signs; the HUD's
    // resident group the run's lives row, which no story stage may have loaded before.
    for (u32 g : { u32(goal_run_picture_group), 497u, 472u, u32(minigame_picture_group), u32(picture_group_hud) })
        res_request_picture_group(g);
    // Blocks until the groups are in, since the intro draws its first sign from them after only a
    // few frames.
    res_wait_all();
}

void goal_intro_run(task_header* task) {
    goal_work& w = g_goal;
    g_current_actor = as_actor(task);
    // Setup left the timer at 0, so the first intro frame counts as 1. The ready sign shows on
    // frames 11 to 89 and the go sign on 101 to 159, each just after its cue.
    const s32 t = ++w.timer;
    if (t == 10) sound_play_cue(cue_ready);
    if (t <= 10) frame_request_skip_flip();
    if (t >= 11 && t <= 89) sprite_draw(picture_ready, 346.0f, 210.0f, 0.1f, 1.0f, 1.0f, 0, anchor_centre);
    if (t == 100) sound_play_cue(cue_go);
    if (t >= 101 && t <= 159) sprite_draw(picture_go, 346.0f, 210.0f, 0.1f, 1.0f, 1.0f, 0, anchor_centre);
    if (t < goal_intro_frames) return;
    // The same timer now counts the course, whose first frame sees 1.
    w.timer = 0;
    g_stage_flags &= ~0x10u;
    game_set_stage_counters();
    // One player raises the level by 4, two players by 8.
    g_typing_level = s16(g_typing_level + 4 * g_player_count);
    g_lesson_result = -1;
    g_defeat_count = 0;
    w.clear_stage = 0;
    g_event_flags[goal_flag_intro_done] = 1;
    task->update = goal_course_run;
}

// Runs one course frame: count, apply the area's goal rule, then either stay or hand over to
// goal_end_run. The abort key is tested before the end, so it wins when both fall on the same
// frame.
void goal_course_run(task_header* task) {
    actor* a = as_actor(task);
    goal_work& w = g_goal;
    g_current_actor = a;
    // With two players this is a merged copy rebuilt on each call, so the caps below limit what
    // this frame compares and leave the players' own records alone.
    player_record* r = goal_acting_record();
    w.timer = std::min(w.timer + 1, goal_timer_cap);
    r->awards[0] = u16(std::min<u32>(r->awards[0], goal_counter_cap));
    r->prop_shots = u16(std::min<u32>(r->prop_shots, goal_counter_cap));
    r->escaper_count = std::min<u32>(r->escaper_count, goal_counter_cap);
    // A flag raised elsewhere ends the course too. The rules below can only add an end, and in
    // that case g_lesson_result keeps the value it had.
    bool end = g_event_flags[goal_flag_ended] != 0;
    if (g_hud_display) goal_score_panels_draw();

    switch (g_area) {
    case 1: {
        const u32 limit = goal_limit(0);
        // A single hit ends the course as surely as reaching the count. The panel shows what is
        // left: with a limit of 20 and 15 scored it reads 5.
        if (r->hits_taken > 0 || r->awards[0] >= limit) {
            g_lesson_result = 0;
            end = true;
        } else {
            goal_panel_draw(4, s32(limit) - s32(r->awards[0]));
        }
        break;
    }
    case 3:
    case 5:
    case 7: {
        // Halving the area gives the limit's index: 3, 5 and 7 become 1, 2 and 3. Area 1 uses
        // index 0 and area 9 index 4.
        const u32 limit = goal_limit(u32(g_area) / 2);
        goal_panel_draw(7, s32(limit) - w.timer);
        // All three courses raise the level against the first timed course's limit.
        stage_level_from_ratio(goal_limit(1), u32(w.timer));
        if (r->hits_taken > 0 || u32(w.timer) >= limit) {
            g_lesson_result = 0;
            end = true;
        }
        break;
    }
    case 9: {
        g_typing_level = 13;
        street_line_hold(street_line_in_reach, 1);
        const u32 limit = goal_limit(4);
        // The bonus takes 60 frames off the timer for each second paid, so early in the run it can
        // drop below 0, for example from 100 to -80 after 3 seconds. Cast to u32 that would be a
        // huge number and end the course at once, hence the sign test first.
        if (w.timer >= 0 && u32(w.timer) >= limit) {
            g_lesson_result = 0;
            end = true;
            break;
        }
        // Both changes act on g_goal.timer directly, so they come before the panel, which then
        // shows the new time. A penalty that passes the limit ends the course on the next frame.
        goal_penalty_check();
        // Lives are put back to 1 at the end of each playing frame, so more than 1 here means a
        // life was gained since. Resetting them before this test would lose the bonus; not
        // resetting them would restart it every frame.
        goal_bonus_step(3, (g_players[0].lives > 1 || g_players[1].lives > 1) ? 1 : 0);
        goal_panel_draw(7, s32(limit) - w.timer);
        break;
    }
    default: break;
    }
    if (r->state == player_state_playing) lives_to_one();

    if (key_get_pressed(0) == key_f3 && (key_get_modifiers(0) & modifier_alt)) {
        abort_course(a);
        return;
    }
    if (!end) return;
    grade_speed_add_stage(0);
    grade_speed_add_stage(1);
    g_event_flags[goal_flag_ended] = 1;
    camera_stop();
    continue_script();
    w.step_timer = 0;
    task->update = goal_end_run;
}

void goal_end_run(task_header* task) {
    goal_work& w = g_goal;
    g_current_actor = as_actor(task);
    // The counter was zeroed by goal_course_run; the stage moves on in the frame where it reaches
    // goal_end_frames.
    if (++w.step_timer < goal_end_frames) return;
    w.step_timer = 0;
    w.clear_stage = 0;
    g_stage_flags |= 0x10;
    sound_play_cue(cue_end_a);
    sound_play_cue(cue_end_b);
    g_event_flags[goal_flag_content] = 1;
    task->update = goal_clear_run;
}

// Called every frame of the wait in goal_clear_run, so it must bear repeating. Words go from the
// first frame; sounds and states are touched only from frame 20 on.
void goal_calm_targets(s32 step_timer) {
    for (actor* t : g_target_table) {
        if (!t || !target_is_word_actor(&t->task)) continue;
        t->word_class |= word_class_word_off;
        target_release_word(t);
        if (step_timer < calm_from_frame) continue;
        zombie_loop_sound_release(t);
        const s16 kind = actor_kind(*t);
        if (kind == 0 && t->base_motion >= 631 && t->base_motion <= 638) {
            // The state test lets the new state play on: without it the step would go back to 0 on
            // every call.
            if (t->state != 3) t->state = 3, t->step = 0;
        } else if (kind == 0 && t->base_motion == 9305) {
            if (t->state != 6) t->state = 6;
        } else if (kind == 25) {
            if (t->state != 6) t->behaviour_flags |= 0x200000, t->state = 6, t->step = 0;
        } else if (kind == 29) {
            if (t->state != 6) t->state = 6;
        } else if (kind == 27) {
            // Its control block's first two bytes are the block's state and sub-state.
            if (u8* block = static_cast<u8*>(t->class_block); block && block[0] != 8) block[0] = 8, block[1] = 0;
        } else if (kind != 68) {
            // Takes the kinds not named above, and kind 0 in any other base motion. Kind 68 keeps
            // its state and loses only its word and loop sound.
            if (t->state != 6) t->behaviour_flags |= 0x80000000u, t->state = 10, t->step = 0;
        }
    }
}

void goal_clear_run(task_header* task) {
    goal_work& w = g_goal;
    g_current_actor = as_actor(task);
    ++w.step_timer;
    sprite_draw(picture_clear, 320.0f, 210.0f, 0.1f, 1.0f, 1.0f, 0, anchor_centre);
    if (!w.clear_stage) {
        target_word_timer_set(2);
        // Refilled each frame because the wait for goal_flag_clear has no upper bound here, and a
        // single fill could run out.
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = invulnerable_frames;
        goal_calm_targets(w.step_timer);
        if (g_event_flags[goal_flag_clear]) {
            w.clear_stage = 1;
            g_stage_flags |= 0x20;
            res_wait_all();
            res_reset_models();
            sprite_reset_draw_options();
            res_wait_all();
            // The clear sign drawn at the top of this function belongs to this group, so it is
            // requested again after the model reset and waited for before the next frame draws it.
            res_request_picture_group(goal_run_picture_group);
            res_request_picture_group(472);
            res_wait_all();
        }
    }
    // Both must hold: a script that finishes early still leaves the sign up for the minimum time,
    // and a late one holds the phase open.
    if (w.step_timer > goal_clear_min_frames && w.clear_stage) {
        frame_request_skip_flip();
        g_stage_phase = 7;
        camera_reset_all();
        light_params_init(&g_light_state);
        light_params_init(&g_light_state_b);
        light_apply_scene_light1();
        light_apply_scene_light0();
        res_wait_all();
        task->update = goal_tally_start;
    }
}

void goal_tally_start(task_header* task) {
    goal_work& w = g_goal;
    g_current_actor = as_actor(task);
    w.step_timer = 1;
    // tally_begin and each tally_step share this state through its address, so it has to start
    // from 0 and live in g_goal, not in a local.
    w.tally_state = 0;
    tally_begin(&w.tally_state);
    task->update = goal_tally_run;
}

void goal_tally_run(task_header* task) {
    goal_work& w = g_goal;
    g_current_actor = as_actor(task);
    // Steps the tally once per frame until it reports its done state; the cleanup below therefore
    // runs once, with the task's end last.
    if (tally_step(&w.tally_state) != s32(tally_done_state)) return;
    tally_end();
    g_area_resume = 0;
    g_area = 0;
    g_scene_state = stage_play_restart;
    g_event_flags[goal_flag_tally_done] = 1;
    task_end_current();
}
