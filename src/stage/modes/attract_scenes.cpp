/*
 * Runs the two attract scenes as small state machines: state 0 clears out the previous scene,
 * loads the stage's resources, builds the task tree and runs a first frame, and state 1 runs one
 * frame per step. Both share the same set-up and frame code and differ in stage, pictures, paths
 * and whether the stage mode flags are cleared. Once g_stage_end is set, the frame hands over to
 * the next scene.
 */
#include "attract_scenes.h"

#include <iterator>

#include "camera_slots.h"
#include "credits.h"
#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "light_faders.h"
#include "motion_bank.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_services.h"

task_header* g_attract_root = nullptr;

namespace {

constexpr u32 attract_picture_group = 505;
constexpr u32 attract_2_picture_group = 496;
constexpr u32 attract_paths[] = { 1, 15 };
constexpr u32 attract_2_paths[] = { 2 };

void attract_frame() {
    task_run_tree(g_attract_root);
    ++g_scene_timer;
    if (g_stage_end) {
        frame_skip_flip();
        scene_goto_next();
    }
}

template <size_t N>
void attract_setup(u32 stage, u32 picture_group, const u32 (&paths)[N], bool clear_mode_flags) {
    g_game_mode = 0;
    g_stage = stage;
    // Comes after g_stage is set, since the call takes no stage of its own.
    res_load_stage_events();
    g_area = 0;
    sound_stop_all();
    // Loads still under way are waited for before the tasks and resources they may serve are
    // freed.
    res_wait_all_if_pending();
    task_free_all();
    res_release_all();
    frame_skip_flip();

    res_request_model_group(attract_model_group);
    res_request_picture_group(picture_group);
    for (u32 path : paths) res_request_path(path);
    motion_queue_mode_sets();
    res_wait_all();

    prop_once_flags_reset();
    g_attract_root = task_start_tree(attract_root_init);
    credit_hud_reset();
    stage_reset_play_state();
    if (clear_mode_flags) g_stage_mode_flags = 0;
    // Set before the first frame runs: that frame may already go to the next scene, and a later
    // write here would overwrite the state it leaves.
    g_scene_state = 1;
    g_scene_timer = 0;
    attract_frame();
}

} // namespace

void stage_adv_scene_step() {
    switch (g_scene_state) {
    case 0: attract_setup(attract_stage, attract_picture_group, attract_paths, true); break;
    case 1: attract_frame(); break;
    default: break;
    }
}

void stage_adv2_scene_step() {
    switch (g_scene_state) {
    case 0: attract_setup(attract_2_stage, attract_2_picture_group, attract_2_paths, false); break;
    case 1: attract_frame(); break;
    default: break;
    }
}

void attract_root_init(task_header*) {
    event_script_start();
    light_create_task();
    camera_create_task();
    stage_sky_task_start();
    player_stage_start();
    player_tasks_create();
    player_side_task_create();
    stage_letterbox_task_start();
    stage_area_task_start();
    stage_rain_task_start();
    actor_focus_task_start();
    zombie_near_task_start();
    collide_create_task();
}
