/*
 * Takes the title from loading to its exits. One step loads the resources and starts the task
 * tree; later steps run the tree and then advance g_scene_timer, the frame count from which the
 * camera, the overlay and the figure take their cues. Setting g_title_skip shortens this: at
 * set-up it leaves out the figure, before the logo it jumps the timer forward, and after that it
 * leaves for the mode select.
 */
#include "title_scene.h"

#include <cstring>

#include "camera_paths.h"
#include "camera_slots.h"
#include "credits.h"
#include "frame_present.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "model_bank.h"
#include "point_lights.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_services.h"
#include "wq_kernel.h"

task_header* g_title_root = nullptr;

namespace {
constexpr u32 title_requeue_frame = 2;
constexpr f32 title_held_eye_height = 14.284f;
constexpr s32 title_held_pitch = 163;
constexpr f32 title_view_drop = 13.0f;   // the view point sits below the eye
} // namespace

void title_scene_step() {
    switch (g_scene_state) {
    case 0: title_scene_setup(); break;
    case 1: title_scene_run(); break;
    default: break;
    }
}

void title_scene_setup() {
    g_point_lights_on = 0;
    g_player_lights_on = 0;
    std::memset(g_point_lights, 0, sizeof g_point_lights);

    sound_stop_all();
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    frame_skip_flip();

    for (u32 group : title_picture_groups) res_request_picture_group(group);
    for (u32 model : title_models) res_request_model(model);
    res_request_model_group(title_zombie_group);
    if (!g_title_skip) res_request_model(title_figure_model);
    res_request_path(title_camera_path_file);
    res_wait_all();

    g_stage = title_stage;
    motion_queue_mode_sets();

    g_title_root = task_start_tree(title_root_setup);
    credit_hud_reset();

    g_scene_timer = 0;
    if (g_title_skip) {
        // The opening is skipped: the logo fades in at once.
        sound_play_cue(title_voice_cue);
        // Cleared once the figure's model request has read it; left set, title_scene_run would
        // take it for a new skip in its first frame.
        g_title_skip = 0;
        g_scene_timer = title_skip_start;
    }
    key_set_reset_count(30);
    ++g_scene_state;
}

void title_scene_run() {
    task_run_tree(g_title_root);
    ++g_scene_timer;
    if (g_title_skip) {
        g_title_skip = 0;
        // The timer has already been advanced here. An early skip sets it to exactly
        // title_logo_frame, the value title_overlay_draw tests for its voice cue, so the next tree
        // run plays the cue and the fade begins one frame later.
        if (g_scene_timer >= title_logo_frame) {
            game_request_reset();
            g_mode_select_last_code = 0;
            scene_goto(scene_mode_select);
        } else {
            // The opening jumps to the logo; what it still had to load is there before the frame.
            g_scene_timer = title_logo_frame;
            res_wait_all();
            wqTrace("title: the opening jumps to the logo\n");
        }
    }
    if (g_scene_timer == title_timeout_frames) {
        frame_skip_flip();
        scene_goto_next();
    }
}

void title_root_setup(task_header*) {
    title_camera_task_start();
    light_create_task();
    player_stage_start();
    player_tasks_create();
    player_side_task_create();
    stage_sky_task_start();
    stage_area_task_start();   // the area scenery takes its title tables in scene 3
    title_tasks_create();
}

void title_tasks_create() {
    task_create(title_overlay_draw, sizeof(task_header));
    // The same flag kept the figure's model from being requested in title_scene_setup, so the two
    // tests must agree.
    if (!g_title_skip) title_figure_spawn();
    title_zombies_spawn_all();
}

// ---------------------------------------------------------------------------------------
// The camera

void title_camera_task_start() {
    task_create(title_camera_update, sizeof(task_header));
    camera_reset_all();
    g_camera_path_frame = 0;
}

void title_camera_update(task_header*) {
    const u32 t = g_scene_timer;
    // Queued without a wait, so the opening runs on meanwhile; if it is cut short, title_scene_run
    // waits for what is left.
    if (t == title_requeue_frame) {
        res_request_picture_group(title_picture_groups[0]);
        res_request_picture_group(title_picture_groups[1]);
        for (u32 model : title_models_again) res_request_model(model);
    }
    camera_slot& slot = g_camera_slots[0];
    // Copied from the timer, not counted up, so a jump to the logo moves the camera along its path
    // as well. title_figure_update reads this frame for its moans and its change of motion.
    g_camera_path_frame = s32(t);
    s32 roll = 0;
    f32 spare = 0.0f;
    path_eval_camera(title_camera_path, f32(t), slot.pose.eye, slot.look_at, &roll, &spare);
    camera_look_at(&slot.pose, slot.look_at, roll);
    if (g_camera_path_frame < title_path_hold_frames) {
        // Low among the zombies, level, whatever the path says, until the flight rises.
        slot.pose.eye[1] = title_held_eye_height;
        // Written after camera_look_at, which sets the pose's angles from the eye and target, and
        // before camera_build_views, so that the views use the held pitch.
        slot.pose.angle[0] = title_held_pitch;
    }
    camera_build_views();
    g_view_pos[0] = slot.pose.eye[0];
    g_view_pos[1] = slot.pose.eye[1] - title_view_drop;
    g_view_pos[2] = slot.pose.eye[2];
}
