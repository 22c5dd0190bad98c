// Stage-play states 7 and 8: the ending's set-up, its frame, and where the run goes after it.
#include "ending_content.h"
#include "ending_scene.h"
#include "event_tables.h"
#include "frame_present.h"
#include "game_state.h"
#include "light_faders.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_records.h"
#include "typing_services.h"

namespace {

// Enters the ending, runs its task tree once per frame and picks the next scene state when it is
// over. The set-up frees the old tasks and resources, loads the ending's own, builds the tree and
// runs the first frame itself. After that the conductor inside the tree raises g_stage_end, which
// ending_run checks right after running the tree.
constexpr s16 player_state_playing = 5;
constexpr s16 player_state_ending = 7;
constexpr s16 player_state_out = 9;
constexpr u32 ending_music_cue = 0x10000000;
constexpr u16 vs_boss_hub_area = 16;
constexpr s32 vs_two_player_course = 13;

// A result of 0 means the mode has no bit, and ending_setup then marks nothing.
u32 chapter_bit(u32 mode) {
    switch (mode) {
    case 0: return 0x400;
    case 1: return 0x800;
    case 7: return 0x1000;
    case 11: return 0x2000;
    default: return 0;
    }
}

void set_player(u32 p, s16 state) {
    g_players[p].state = state;
    if (g_players[p].task) player_set_state(state, 1, g_players[p].task);
}

void leave_for_vs_boss_hub() {
    g_stage = 0;
    res_load_stage_events();
    g_area = vs_boss_hub_area;
    g_scene_state = stage_state_restart;
    if (g_course == vs_two_player_course) {
        const s32 out = g_vs_chapter_player;
        // The player marked out sits out and the other plays: out ^ 1 turns 0 into 1 and 1 into 0.
        // With nobody marked, the active player goes on. The mark is used up by the reset to -1
        // below.
        if (out == 0 || out == 1) {
            set_player(u32(out), player_state_out);
            set_player(u32(out ^ 1), player_state_playing);
        } else {
            set_player(u32(g_active_player & 1), player_state_playing);
        }
        g_vs_chapter_player = -1;
    } else {
        set_player(u32(g_active_player & 1), player_state_playing);
    }
}

} // namespace

// The camera is started before the conductor, and the tree keeps that order each frame, so
// swapping them would change which frame's pitch is shown.
void ending_root_setup(task_header*) {
    ending_camera_start();
    light_create_task();
    player_stage_start();
    player_tasks_create();
    player_side_task_create();
    stage_sky_task_start();
    target_stage_begin();
    ending_conductor_start();
}

void ending_setup() {
    g_stage = ending_stage;
    res_load_stage_events();
    g_area = g_player_count == 2 ? 2 : g_active_player != 0 ? 1 : 0;

    // Tasks go before the resources, since they may still draw with them.
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    frame_request_skip_flip();

    if (const u32 bit = chapter_bit(g_game_mode)) stage_mark_boss_reached(bit);

    res_request_path(ending_path_file);
    res_request_motion_set(ending_motion_set_dance);
    res_request_motion_set(ending_motion_set_rise);
    res_request_model_group(ending_figure_group);
    res_request_picture_group(ending_caption_group);
    res_request_model(ending_model_lamp_unlit);
    res_request_model(ending_model_set);
    res_request_model_group(ending_lamp_group);
    res_request_model_group(ending_set_group);
    res_request_model(ending_model_end_board);
    res_request_picture_group(ending_board_group);
    // The requests above are waited for together, before the tree is built and its figures set up
    // their models.
    res_wait_all();

    // A player who is already out stays out; the others are switched before the tree creates the
    // player tasks.
    for (player_record& r : g_players)
        if (r.state != player_state_out) r.state = player_state_ending;

    g_stage_root = task_start_tree(ending_root_setup);
    stage_reset_play_state();
    g_stage_flags &= ~0x2u;
    sound_stop_all();
    sound_select_bank(0, -1);
    sound_play_cue(ending_music_cue);

    g_scene_state = stage_state_ending + 1;
    g_scene_timer = 0;
    ending_run();
}

void ending_run() {
    if (g_stage_root) task_run_tree(g_stage_root);
    if (g_stage_end) {
        frame_request_skip_flip();
        // Other scenes that run the ending keep their scene state and only have the flip request
        // made.
        if (g_scene == scene_stage_play) {
            // The story modes go on to the post-game ranking; so does any other mode that
            // reaches the ending, which would otherwise stay on its last frame for ever.
            if (g_game_mode == 4) leave_for_vs_boss_hub();
            else g_scene_state = stage_state_results;
        }
    }
    ++g_scene_timer;
}
