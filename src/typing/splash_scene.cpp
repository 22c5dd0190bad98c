// The splash scene.
#include "splash_scene.h"

#include "camera_slots.h"
#include "frame_present.h"
#include "game_state.h"
#include "game_update.h"
#include "menu_mode_select.h"
#include "player_records.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "wq_kernel.h"

task_header* g_splash_root = nullptr;

f32 splash_alpha(u32 t) {
    if (t > splash_frames - splash_fade_frames) return f32(splash_frames - (t > splash_frames ? splash_frames : t)) / splash_fade_frames;
    if (t > splash_fade_frames) return 1.0f;
    return f32(t) / splash_fade_frames;
}

void splash_scene_init() {
    sound_stop_all();
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    // The half-built first frame of the scene is not shown.
    frame_skip_flip();
    res_request_picture_group(splash_picture_group);
    g_splash_root = task_start_tree(game_root_players);
    g_menu_mode_preloaded = 0;
    res_wait_all();
    camera_reset_all();
    // The boot test and the logs find the splash by this line.
    wqTrace("scene %u: splash\n", g_scene);
    ++g_scene_state;
    g_scene_timer = splash_frames;
}

void splash_scene_run() {
    const u32 t = g_scene_timer;
    task_run_tree(g_splash_root);
    render_override_cull(1);
    if (t > splash_last_blank_frames) {
        sprite_params p{};
        p.picture = s32(splash_picture);
        p.x = 320.0f;
        p.y = 240.0f;
        p.depth = 1.0f;
        p.scale_x = p.scale_y = 1.0f;
        p.u0 = p.v0 = 0.0f;
        p.u1 = p.v1 = 1.0f;
        p.colour = 0;
        p.alpha = splash_alpha(t);
        p.blend = -1;
        p.flags = 10;
        sprite_draw_params(p);
    }
    render_override_cull(-1);
    if (t == splash_frames - splash_fade_frames) sound_play_cue(splash_voice_cue);
    // The drum's groups load while the picture holds, so that the drum follows the fade at once
    // instead of after a wait on a black screen.
    if (t == splash_preload_frame && scene_route_next(g_route, g_scene) == s32(scene_mode_select)) {
        g_menu_mode_preloaded = 1;
        menu_mode_request_groups();
    }
    // A timer that is already 0 (a state set from outside) must not wrap to four billion frames.
    if (t != 0) g_scene_timer = t - 1;
    if (t <= 1) {
        frame_skip_flip();
        scene_goto_next();
    }
}

void splash_scene_step() {
    switch (g_scene_state) {
    case 0: splash_scene_init(); break;
    case 1: splash_scene_run(); break;
    default: break;
    }
}
