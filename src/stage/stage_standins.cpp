// Stand-ins for stage-play modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "actor_record.h"
#include "actor_registry.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "script_words.h"
#include "stage_services.h"
#include "stage_word_figure.h"
#include "tally_screen.h"

// Items: no item state.
u32 g_stage_mode_flags = 0;
s8 g_course = 0;
u32 g_opponent_ids[6] = {};


// The command tasks are reported, not started; the message number is kept for the wait on it.
u32 g_message_number = 0;
void event_cmd_wave_start() { standin_record("event_cmd_wave_start", nullptr, 0); }
void event_cmd_mission_banner() { standin_record("event_cmd_mission_banner", nullptr, 0); }
void event_cmd_message_panel() {
    const u32* w = script_command_words(2);
    if (w && w[1] != 0) g_message_number = w[1];
}

// The look's words: no sky, no rain, no sky light.
u32 g_sky_kind = 0;
u32 g_sky_mode = 0;
s16 g_rain_word = 0;
u32 g_sky_light_on = 0;
f32 g_sky_light_colour[3] = {};
f32 g_sky_light_alpha = 0.0f;

s32 g_demo_row = 0;               // the first demo
u32 zombie_near_count() { return 0; }

// No scenery areas yet.
void area_scenery_preload(s32) {}
void area_scenery_switch(s32) {}

// ---------------------------------------------------------------------------------------
// Abort keys and the start skip, with the latch that makes an abort edge-triggered.

u8 g_abort_allowed = 0;
u8 g_abort_latch = 1;
u32 g_title_skip = 0;
u32 g_mode_select_reset = 0;

namespace {
constexpr u8 key_code_f2 = 59;
constexpr u32 start_bits = 0x80008;
constexpr u32 start_cue = 0x121A9;

bool abort_keys_held(u32 player) {
    return (key_get_modifiers(player) & (key_mod_left_alt | key_mod_right_alt)) != 0 &&
           key_peek_pressed(player) == key_code_f2;
}

void abort_by_latch() {
    if (!g_abort_allowed) {
        g_abort_latch = 1;
    } else if (g_abort_latch) {
        g_abort_latch = 0;
        g_abort_request = 1;
    }
}
} // namespace

void scene_poll_abort_keys() {
    if (abort_keys_held(0) || abort_keys_held(1)) abort_by_latch();
    else g_abort_latch = 1;
}

void scene_request_abort() { abort_by_latch(); }

void scene_apply_abort() {
    if (!g_abort_request) return;
    g_abort_request = 0;
    game_request_reset();
    if (g_scene == scene_title) {
        scene_goto(scene_attract);
    } else {
        g_title_skip = 1;
        scene_goto(scene_title);
        g_mode_select_reset = 1;
    }
}

void scene_poll_start_skip() {
    if (g_scene_timer <= 2 || (g_pad_pressed & start_bits) == 0) return;
    if (g_scene == scene_title) {
        sound_play_cue(start_cue);
        g_title_skip = 1;
    } else if (g_scene == scene_demo_play || g_scene == scene_timeline || g_scene == scene_attract ||
               g_scene == scene_attract_2) {
        sound_play_cue(start_cue);
        game_request_reset();
        g_title_skip = 1;
        scene_goto(scene_title);
    }
}

u32 scene_is_autoplay() {
    return g_scene == scene_demo_play || g_scene == scene_timeline || g_scene == scene_attract ||
                   g_scene == scene_attract_2 || (g_scene == scene_stage_play && g_scene_state == 8)
               ? 1
               : 0;
}

// Scenes of the stage play: each shows its name for a while and goes on along the route.
void scene_demo_play_step() {
    if (standin_scene_frame("demo play", nullptr, nullptr) < 300) return;
    frame_skip_flip();
    scene_goto_next();
}
void stage_adv_scene_step() {
    if (standin_scene_frame("attract demo", nullptr, nullptr) < 300) return;
    frame_skip_flip();
    scene_goto_next();
}
void stage_adv2_scene_step() {
    if (standin_scene_frame("attract demo 2", nullptr, nullptr) < 300) return;
    frame_skip_flip();
    scene_goto_next();
}

// The stage tree: the event script's task shows the stage; Esc leaves through the abort path.
namespace {
void stage_standin_update(task_header*) {
    // At the foot of the screen, clear of the HUD's counters and gauges at the top and the
    // lives above.
    render_debug_locate(2, 27);
    render_debug_print("stage %u area %u", g_stage, g_area);
    render_debug_print("Esc: back to the mode select");
    if (g_pad_pressed & 0x20002) scene_request_abort();
}
} // namespace
void stage_placeholder_start() {
    task_create(stage_standin_update, sizeof(task_header));
    stage_word_figure_start();
}
void stage_sky_task_start() {}
// The bars leave at once: the stage reset puts them in (phase 5, no shots) after the tree is
// made, so the stand-in opens play in its first frame and ends.
namespace {
void letterbox_standin_update(task_header*) {
    g_stage_phase = 2;
    g_shot_allowed = 1;
    task_end_current();
}
} // namespace
void stage_letterbox_task_start() { task_create(letterbox_standin_update, sizeof(task_header)); }
void stage_area_task_start() {}
void stage_rain_task_start() {}
void stage_demo_timer_start() {}

void prop_once_flags_reset() {}
// Stage words of the script, look and actor modules: the stage runs on, clear sky, no rain.
u32 g_rain_on = 0;
u8 g_stage_phase_prev = 2;
void stage_draw_screen_shade(f32 alpha) {
    const f64 args[] = { alpha };
    standin_record("stage_draw_screen_shade", args, 1);
}
void frame_request_skip_flip() { frame_skip_flip(); }
void pause_debug_values_init() {}
void pause_debug_print(s32) {}

// The ending goes straight to the post-game states; the VS Boss result back to the mode select.
void ending_setup() {
    frame_skip_flip();
    g_scene_state = 11;
}
void ending_run() { ending_setup(); }
void vs_result_setup() {
    frame_skip_flip();
    scene_goto(scene_mode_select);
}
void vs_result_step() { vs_result_setup(); }

void stage_object_standin(task_header*) { task_end_current(); }

// Stage words of the typing players, targets and items: shots allowed, play phase, no flags.
u32 g_shot_allowed = 1;
u8 g_stage_phase = 2;
u32 g_message_panel_open = 0;
u32 g_wave_clean = 0;

// The camera's view of the stage: no enemies, the first route.
u32 g_enemy_count = 0;
u32 g_enemy_count_b = 0;
u32 g_player_targeted[2] = {};

// The tally object has no state of its own: the tally task it starts runs the screens.
void stage_tally_actor_run(task_header*) {
    tally_task_create();
    task_end_current();
}

// ---------------------------------------------------------------------------------------
// No claims, no carrier.
u32 g_offscreen_attacker = 0;
actor* g_current_enemy = nullptr;
actor* g_carrier = nullptr;
