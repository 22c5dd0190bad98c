// The controller of a mini game: set-up, the 160-frame countdown, the hand-over to the game's
// main state by the dispatch table, the end and after waits, and the way back to the hub.
#include <cstring>
#include <iterator>

#include "actor_record.h"
#include "camera_commands.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "minigame1.h"
#include "minigame11.h"
#include "minigame_hub.h"
#include "minigame7_game.h"
#include "minigame9_game.h"
#include "minigame13_game.h"
#include "minigame17_game.h"
#include "minigame_pictures.h"
#include "minigame_services.h"
#include "minigame_sheet.h"
#include "model_bank.h"
#include "model_channels.h"
#include "marathon_game.h"
#include "panel_layout.h"
#include "phrase_quiz_game.h"
#include "picture_content.h"
#include "picture_groups.h"
#include "passage_game.h"
#include "render_calls.h"
#include "player_records.h"
#include "resource_queue.h"
#include "save_data.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_bonus.h"
#include "stage_play.h"
#include "stage_services.h"
#include "tally_screen.h"
#include "task_tree.h"
#include "typing_services.h"
#include "word_target.h"
#include "word_timeout.h"
#include "wq_kernel.h"
#include "zombie.h"

minigame_controller g_minigame_controller = {};

namespace {

constexpr u32 cue_ready_voice = 0x20000196;
constexpr u32 cue_go_voice = 0x20000190;
constexpr u32 after_wait_frames = 180;
constexpr s32 quit_wait_frames = 61;
constexpr s32 game5_fade_frames = 252;
// Group 433 of the result pictures is not authored: the after-states draw from 472 and ours,
// and the timed games' tally from its own group.
constexpr u32 result_groups[] = { 472, minigame_picture_group, tally_picture_group };
// With the lives row (picture_group_hud), which the timed games show and only the story modes
// load with the stage.
constexpr u32 timed_setup_groups[] = { 497, 472, minigame_picture_group, picture_group_hud };
constexpr u32 invulnerable_frames = 300;
// Compared with end_timer in minigame_calm_targets: before this frame targets only lose their
// words, from it on they are also put into their calm states.
constexpr s32 calm_from_frame = 20;

using state_fn = void (*)(task_header*);

// One game's path through the runner: main takes over after the countdown, end_music starts in
// minigame_runner_end_step, and after takes over once the after-wait is done.
struct dispatch_row {
    s32 game;
    state_fn main;
    u32 music;          // 0 none
    state_fn after;
    u8 clear_state;     // the state word is set to 0 before the after-state
    u32 end_music;
};

// Games 1..17 run their own objects' states; until a game's module arrives its row holds the
// stand-in states of minigame_standins.cpp, which end the round and return to the hub.
const dispatch_row dispatch_rows[] = {
    { 1, minigame1_main_step, 0x10000030, minigame1_result_step, 0, 0x10000003 },
    { 3, minigame3_main_step, 0x10000032, minigame3_result_step, 0, 0x10000025 },
    { 5, minigame5_main_step, 0x10000033, minigame5_result_step, 0, 0x10000025 },
    { 7, minigame7_main_step, 0x1000002c, minigame7_result_step, 1, 0x10000025 },
    { 9, minigame9_main_step, 0x10000031, minigame9_result_step, 1, 0x10000003 },
    { 11, minigame11_main_step, 0x1000002d, minigame11_result_step, 0, 0x10000003 },
    { 13, minigame13_main_step, 0x1000002a, minigame13_result_step, 1, 0x10000003 },
    { 15, minigame15_main_step, 0x1000002b, minigame15_result_step, 0, 0x10000025 },
    { 17, minigame17_main_step, 0, minigame17_after_step, 1, 0x10000003 },
};
// Every other id: the timed play and the stage tally.
constexpr dispatch_row timed_row = { -1, minigame_timed_game_step, 0, minigame_timed_tally_begin, 0, 0x10000003 };

// Falls back to timed_row, so callers always get a usable row. It has to return a reference,
// because is_game_object compares the address with that of timed_row.
const dispatch_row& row_of(s32 game) {
    for (const dispatch_row& r : dispatch_rows)
        if (r.game == game) return r;
    return timed_row;
}

bool is_game_object(s32 game) { return &row_of(game) != &timed_row; }

// The cast holds only as long as the task header is the first member of actor.
actor* as_actor(task_header* task) { return reinterpret_cast<actor*>(task); }

void countdown_hook(actor* a) {
    if (g_area == 1) minigame1_countdown_hook(a);
    if (g_area == 11) minigame11_countdown_hook(a);
}

void light_setup() {
    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    light_apply_scene_light1();
    light_apply_scene_light0();
}

void draw_finish_sheet() { minigame_sheet_draw_range(minigame_sheet_finish, 0, 12); }

// Steps 1 to 3 of the after-wait, shared with the quit path. True once phase 1 is reached.
void after_wait_common(actor* a, bool game_special) {
    minigame_controller& c = g_minigame_controller;
    g_current_actor = a;
    // The timer runs in both phases, also while the flag below is still clear. A late flag can
    // therefore find the callers' frame limits already passed, and they then leave on the same
    // frame that phase 1 begins.
    ++c.end_timer;
    if (c.end_phase == 0) {
        target_word_timer_set(2);
        g_invulnerable_timer[0] = g_invulnerable_timer[1] = invulnerable_frames;
        minigame_calm_targets(a);
        // Phase 0 repeats the calming and renews the invulnerability each frame until this flag is
        // set. The release and reloading of models below then happens once, since end_phase
        // becomes 1.
        if (g_event_flags[minigame_flag_may_go_on]) {
            if (game_special && g_area == 5) {
                // Game 5 holds phase 0 through frame 252 and stops its sound on the first frame
                // after that. The quit path passes false and so skips this extra wait.
                if (c.end_timer <= game5_fade_frames) return;
                sound_play_cue(sound_cue_stop_all);
            }
            render_api().draw_flush(2);
            c.end_phase = 1;
            g_stage_flags |= 0x20;
            res_wait_all();
            res_reset_models();
            // The reset took the pictures' textures too: groups that lost them count as unloaded,
            // so that the result screen's requests below (and the game's own) make them again.
            picture_groups_drop_released();
            sprite_reset_draw_options();
            res_wait_all();
            // Requested only after picture_groups_drop_released, because a group still counted as
            // loaded would not get its textures made again.
            for (u32 g : result_groups) res_request_picture_group(g);
            // The zombies, crates and effects stay on the stage while the result shows.
            stage_request_minigame_models();
            res_wait_all();
        }
    }
}

} // namespace

void minigame_runner_setup(actor* a) {
    minigame_heap_watch();
    const s32 game = s32(g_area);
    if (!is_game_object(game)) {
        for (u32 g : timed_setup_groups) res_request_picture_group(g);
        res_wait_all();
    } else {
        // The countdown's signs: the hub that started the game has just released them.
        res_request_picture_group(minigame_picture_group);
        res_wait_all();
    }
    res_load_collision_file(0);
    if (game == 9) {
        res_load_collision_file(0);
        res_load_collision_file(2);
    }
    if (game == 27) res_load_collision_file(3);
    // The last round's end handed the camera a hold; our areas have no area-start command to
    // lift it, and a held camera never lets the script's waits for enemies pass.
    g_camera_override = 0;
    // Scores, counters and event flags of the previous round are cleared before
    // minigame_flag_setup is raised further down.
    stage_reset_player_records();
    stage_round_flags_clear();
    minigame_timed_popups_clear();
    g_player_damaged = 0;
    a->timer = 0;
    // Lowers the stage flag that minigame_runner_end_step or minigame_quit_begin raised at the end
    // of the last round.
    g_stage_flags &= ~0x10u;
    g_event_flags[minigame_flag_setup] = 1;

    minigame_controller_read_continuation(a, "mini game");
    minigame_sheet_reset();
}

void minigame_controller_read_continuation(const actor* a, const char* what) {
    minigame_controller& c = g_minigame_controller;
    // The whole controller record is cleared here, so anything stored in it before this call is
    // lost.
    c = minigame_controller{};
    // The spawn data holds four bytes of continuation and then two bytes of section. Copying them
    // bytewise needs no alignment. Shorter data, or a continuation that event_words_at cannot
    // resolve, leaves has_continuation at 0, and minigame_round_end then does not move the script.
    if (a->spawn_data && a->spawn_data_size >= 6) {
        std::memcpy(&c.continuation, a->spawn_data, 4);
        std::memcpy(&c.continuation_section, a->spawn_data + 4, 2);
        c.has_continuation = event_words_at(c.continuation, 1) ? 1 : 0;
    }
    if (!c.has_continuation)
        wqTrace("%s %u: the controller's continuation does not resolve; the area will not close\n", what, u32(g_area));
}

void minigame_runner_countdown_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    ++a->timer;
    if (g_area == 1 || g_area == 11) countdown_hook(a);
    // Frames 1 to 10 skip the flip, with the ready voice on 10; 11 to 89 show the first signs; 90
    // to 99 show nothing; 100 plays the go voice; and from 101 the second signs are drawn until
    // the countdown ends.
    const s32 t = a->timer;
    if (t <= 10) {
        frame_request_skip_flip();
        if (t == 10) sound_play_cue(cue_ready_voice);
    } else if (t <= 89) {
        minigame_sheet_draw_range(minigame_sheet_countdown, 0, 5);
    } else if (t >= 100 && t < s32(minigame_countdown_frames)) {
        if (t == 100) sound_play_cue(cue_go_voice);
        else minigame_sheet_draw_range(minigame_sheet_countdown, 6, 9);
    }
    if (t < s32(minigame_countdown_frames)) return;
    // From here the timer counts play alone: minigame_round_end copies it into play_frames, so the
    // countdown must not be included.
    a->timer = 0;
    g_round_outcome = -1;
    g_defeat_count = 0;
    g_minigame_controller.end_phase = 0;
    g_event_flags[minigame_flag_started] = 1;
    const dispatch_row& r = row_of(s32(g_area));
    // Replaces this step as the task's update, so the game's main state runs from the next update
    // on. A row without music leaves the sound as it is.
    task->update = r.main;
    if (r.music) sound_play_cue(r.music);
}

void minigame_runner_end_step(task_header* task) {
    actor* a = as_actor(task);
    minigame_controller& c = g_minigame_controller;
    g_current_actor = a;
    if (g_area == 1) countdown_hook(a);
    // minigame_round_end set end_timer to 0, so four calls return here and the fifth goes on.
    if (++c.end_timer < 5) return;
    sound_play_cue(sound_cue_stop_all);
    const dispatch_row& r = row_of(s32(g_area));
    // Game 17 picks its closing music by the controller's selection, 0x10000003 when it is nonzero
    // and 0x10000025 when it is 0, and its row's end_music is not used.
    const u32 music = s32(g_area) == 17 ? (c.selection ? 0x10000003u : 0x10000025u) : r.end_music;
    sound_play_cue(music);
    // The after-wait counts from its own zero and must start in phase 0, or the calming and the
    // reloading in after_wait_common would be skipped.
    c.end_timer = 0;
    c.end_phase = 0;
    g_stage_flags |= 0x10;
    g_event_flags[minigame_flag_ended] = 1;
    task->update = minigame_runner_after_step;
}

void minigame_runner_after_step(task_header* task) {
    actor* a = as_actor(task);
    minigame_controller& c = g_minigame_controller;
    if (g_area == 1) countdown_hook(a);
    after_wait_common(a, true);
    // Both conditions are needed: the wait lasts more than 180 frames, and the result pictures
    // must have been requested by phase 1. Until then the finish sheet is drawn every frame.
    if (c.end_phase == 1 && c.end_timer > s32(after_wait_frames)) {
        frame_request_skip_flip();
        g_stage_phase = 7;
        camera_reset_all();
        light_setup();
        res_wait_all();
        const dispatch_row& r = row_of(s32(g_area));
        // Some result states start from state 0, so the word left by the main state is cleared for
        // the rows that ask for it.
        if (r.clear_state) a->state = 0;
        task->update = r.after;
        return;
    }
    draw_finish_sheet();
}

// Leaves a running game early. It does the work of minigame_runner_end_step at once, without the
// five-frame wait and without closing music, then shares the after-wait but returns to the hub
// instead of entering the row's after-state.
void minigame_quit_begin(actor* a) {
    g_event_flags[minigame_flag_quit] = 1;
    minigame_round_end(a);
    sound_play_cue(sound_cue_stop_all);
    g_minigame_controller.end_timer = 0;
    g_minigame_controller.end_phase = 0;
    g_stage_flags |= 0x10;
    g_event_flags[minigame_flag_ended] = 1;
    // The lambda captures nothing, which is what lets it be stored as a plain update function. Its
    // state lives in the actor and in g_minigame_controller.
    a->task.update = [](task_header* task) {
        actor* self = as_actor(task);
        after_wait_common(self, false);
        if (g_minigame_controller.end_phase == 1 && g_minigame_controller.end_timer >= quit_wait_frames) {
            frame_skip_flip();
            g_stage_phase = 7;
            camera_reset_all();
            light_setup();
            tally_end();
            g_event_flags[minigame_flag_back] = 1;
            // Must come before g_area is set to 0, since the area number selects the archive to
            // close.
            minigame_sound_archive_release();
            g_area = 0;
            g_area_resume = 0;
            g_scene_state = 1;
            frame_skip_flip();
            model_free_channels(*self);
            minigame_hub_leave_task();
            return;
        }
        draw_finish_sheet();
    };
}

// Called on every frame of phase 0, so it has to bear repetition: states are written only when
// they differ, which keeps step from being set back to 0 each time.
void minigame_calm_targets(actor* controller) {
    const bool calm = g_minigame_controller.end_timer >= calm_from_frame;
    (void)controller;
    for (actor* t : g_target_table) {
        if (!t || !target_is_word_actor(&t->task)) continue;
        t->word_class |= word_class_word_off;
        target_release_word(t);
        if (!calm) continue;
        zombie_loop_sound_release(t);
        const s16 kind = actor_kind(*t);
        // Motions 631 to 638 of kind 0 go to state 3 and motion 9305 to state 6. Any other motion
        // of kind 0 falls through to the last branch and gets state 10.
        const bool zombie_walk = kind == 0 && t->base_motion >= 631 && t->base_motion <= 638;
        if (zombie_walk) {
            if (t->state != 3) t->state = 3, t->step = 0;
        } else if (kind == 0 && t->base_motion == 9305) {
            if (t->state != 6) t->state = 6;
        } else if (kind == 25) {
            t->behaviour_flags |= 0x200000;
            if (t->state != 6) t->state = 6, t->step = 0;
        } else if (kind == 29) {
            if (t->state != 6) t->state = 6;
        } else if (kind == 27) {
            // This kind is steered through its class block, which may be null, and not through
            // state.
            if (u8* block = static_cast<u8*>(t->class_block)) block[0] = 8, block[1] = 0;
        } else if (kind != 68) {
            // Takes every kind not named above. Kind 68 is left out and only loses its word and
            // its loop sound.
            t->behaviour_flags |= 0x80000000u;
            if (t->state != 10) t->state = 10, t->step = 0;
        }
    }
}

// Works from g_area, so it has to run while the game's number is still there. Area 23 closes two
// archives, and areas without a case, such as 7 and 9, close none.
void minigame_sound_archive_release() {
    switch (g_area) {
    case 1: res_request_sound_archive_close(11); break;
    case 3: res_request_sound_archive_close(12); break;
    case 5: res_request_sound_archive_close(18); break;
    case 11: res_request_sound_archive_close(16); break;
    case 13: res_request_sound_archive_close(15); break;
    case 15: res_request_sound_archive_close(14); break;
    case 17: res_request_sound_archive_close(19); break;
    case 23:
        res_request_sound_archive_close(3);
        res_request_sound_archive_close(8);
        break;
    default: break;
    }
}

void minigame_hub_leave_task() {
    key_set_keyboard_player(0);
    save_user_data_if_enabled();
    // Comes last because it ends the task this code is running in; the user data has to be saved
    // before it.
    task_end_current();
}

void minigame_back_to_hub(actor* controller) {
    wqTrace("mini-game %u: back to the hub\n", u32(g_area));
    g_event_flags[minigame_flag_back] = 1;
    minigame_sound_archive_release();
    g_area = 0;
    g_area_resume = 0;
    g_scene_state = 1;
    frame_request_skip_flip();
    // A null controller is allowed and only skips freeing the model channels. This has to precede
    // minigame_hub_leave_task, which ends the task.
    if (controller) model_free_channels(*controller);
    minigame_hub_leave_task();
}

void minigame_game_object_create(task_header* task) {
    actor* a = as_actor(task);
    // A nonzero parameter makes minigame_hub_create build a game's controller instead of the hub
    // menu, so it must be set before the call.
    a->spawn_param = 1;
    minigame_hub_create(task);
}
