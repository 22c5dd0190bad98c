#include "actor_registry.h"
#include "game_update.h"

#include <cstring>
#include <iterator>

#include "actor_services.h"
#include "app_shell.h"
#include "credits.h"
#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "sign_pop.h"
#include "game_over.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "menu_mode_select.h"
#include "minigame1.h"
#include "minigame11.h"
#include "course_mode.h"
#include "drill_mode.h"
#include "drill_spawners.h"
#include "minigame_services.h"
#include "model_bank.h"
#include "motion_figure.h"
#include "route_character.h"
#include "vehicle_rider.h"
#include "boss45.h"
#include "boss19.h"
#include "enemy_a.h"
#include "orb_boss.h"
#include "hopper_group.h"
#include "enemy_b.h"
#include "pouncing_critter.h"
#include "scene_human.h"
#include "scripted_human.h"
#include "giant.h"
#include "goal_controller.h"
#include "mounted_boss.h"
#include "large_zombie.h"
#include "pack.h"
#include "wandering_body.h"
#include "leaping_creature.h"
#include "flying_creatures.h"
#include "diving_flyers.h"
#include "wave_list.h"
#include "ambient_critter.h"
#include "scripted_props.h"
#include "floating_planks.h"
#include "zombie.h"
#include "pause_screen.h"
#include "prop_kinds.h"
#include "render_replay.h"
#include "resource_queue.h"
#include "save_data.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_select.h"
#include "stage_services.h"
#include "stage_small_objects.h"
#include "gimmicks.h"
#include "linked_props.h"
#include "path_rigs.h"
#include "stage_dressing.h"
#include "stage_lights.h"
#include "stage_title_card.h"
#include "text_font.h"
#include "typing_records.h"
#include "typing_services.h"
#include "wq_kernel.h"
#include "vs_boss_select.h"
#include "zombie.h"
#include "versus_controller.h"
#include "tutorial_object.h"

s32 g_scene_request = -1;
u32 g_scene_change_held = 0;
u16 g_paused = 0;
s16 g_pause_player = 0;
u8 g_abort_request = 0;
u16 g_route = 1;
u16 g_route_b = 1;
u32 g_full_reset_request = 0;
u32 g_stage_play_word = 0;
u8 g_start_with_demo = 0;

u16 g_difficulty = 0;
s32 g_start_lives = 3;
s32 g_max_lives = 5;
u8 g_drill_levels[14] = {};
u8 g_boss_levels[14] = {};

task_update_fn g_object_type_handlers[object_type_count] = {};

namespace {

constexpr s16 player_state_playing = 5;
constexpr s16 player_state_not_playing = 9;

using scene_fn = void (*)();

// Scene functions by scene id; null: the scene runs only the credit prompt.
const scene_fn scene_functions[scene_id_count] = {
    nullptr,                  // 0
    nullptr,                  // 1
    nullptr,                  // 2
    title_scene_step,         // 3
    menu_mode_select_step,    // 4
    scene_demo_play_step,     // 5
    stage_play_scene_step,    // 6
    game_over_scene_step,     // 7
    rank_scene8_step,         // 8
    timeline_scene_step,      // 9
    stage_adv_scene_step,     // 10
    stage_adv2_scene_step,    // 11
    options_scene_step,       // 12
    nullptr,                  // 13
    nullptr,                  // 14
    splash_scene_step,        // 15
    password_scene_step,      // 16
    rank_scene_step,          // 17
    scene_goto_next,          // 18
};

// The next scene of each scene id; every route row is the same table.
#define WQ_SCENE_ROUTE_ROW { 15, 0, 0, 9, 0, 15, 3, 3, 15, 5, 3, 10, 0, 0, 0, 4, 12, 12, 4 }
const s8 scene_route_table[scene_route_rows][scene_id_count] = {
    WQ_SCENE_ROUTE_ROW, WQ_SCENE_ROUTE_ROW, WQ_SCENE_ROUTE_ROW,
    WQ_SCENE_ROUTE_ROW, WQ_SCENE_ROUTE_ROW, WQ_SCENE_ROUTE_ROW,
};
#undef WQ_SCENE_ROUTE_ROW

// Option bytes of the system data that a stage of game mode 7 plays with values of its own.
constexpr u32 option_backup_offsets[game_option_backup_size] = { 0, 1, 2, 3, 5, 7, 8, 9, 12 };
u8 option_backup[game_option_backup_size] = {};
u32 option_backup_flag = 0;

constexpr s16 lives_by_option[] = { 1, 2, 3, 4, 5 };
constexpr u8 lives_option_default = 2;

// The platform status block.
struct app_status_block {
    u32 ready;
    u32 mode;
    s32 other;
    u32 rest[5];
};
app_status_block app_status = {};

void set_both_players_state(s16 state) {
    for (player_record& p : g_players) p.state = state;
}

// No Part gives object type 0x2A a constructor and none of our scripts spawns it: an object of
// that type from damaged data ends at its first update, counted by nothing.
void unnamed_object_end(task_header*) { task_end_current(); }

} // namespace

// Object types and their constructors: the stage play's, the actors', the front end's and the
// mini games'. Types 0x54..0x56 have none.
const object_type_entry object_type_table[] = {
    { 0x10, route_char_init },         { 0x11, critter_init },            { 0x12, scripted_prop_flip_init },
    { 0x13, scripted_prop_init },      { 0x14, enemy_a_init },            { 0x15, float_row_init },
    { 0x16, wave_list_init },          { 0x17, wave_source_add },         { 0x18, zombie_rider_init },
    { 0x19, boss19_init },             { 0x1A, drill_spawner_create },    { 0x1B, drill_wave_create },
    { 0x20, wandering_body_init },     { 0x21, rider_init },              { 0x22, mounted_boss_init },
    { 0x23, giant_init },              { 0x24, human_init },              { 0x25, human_script_init },
    { 0x26, set_piece_create },        { 0x27, car_prop_run },            { 0x28, wreck_prop_init },
    { 0x29, stage_prop_list_run },     { 0x2A, unnamed_object_end }  ,    { 0x2B, stage_light_init },
    { 0x2C, route_switch_init },       { 0x2D, orb_boss_init },           { 0x30, zombie_init },
    { 0x31, large_zombie_init },       { 0x32, enemy_b_init },            { 0x33, gimmick_init },
    { 0x40, pack_init },               { 0x41, prop_spawn_run },          { 0x42, hopper_group_init },
    { 0x43, minor_enemy_init },        { 0x44, linked_prop_create },      { 0x45, boss45_init },
    { 0x46, enemy_type46_init },       { 0x47, pack_single_init },        { 0x48, enemy_type48_init },
    { 0x50, sign_pop_create },         { 0x51, leaper_init },             { 0x52, ambient_critter_init },
    { 0x53, motion_figure_init },      { 0x54, game_nop },                { 0x55, game_nop },
    { 0x56, game_nop },                { 0x60, stage_title_card_run },    { 0x61, stage_tally_actor_run },
    { 0x62, stage_null_actor_run },    { 0x63, hud_skip_prompt_start },   { 0x64, stage_route_clear_run },
    { 0x65, stage_route_choice_run },  { 0x66, stage_model_row_run },
    { 0x68, stage_question_init },     { 0x69, stage_ring_init },         { 0x6A, stage_ring_control_init },
    { 0x6B, stage_tally_host_init },   { 0x6C, vs_boss_select_run },      { 0x6D, drill_object_create },
    { 0x6E, chara_mode_create },       { 0x6F, tutorial_spawn },          { 0x70, course_object_create },
    { 0x71, goal_controller_init },    { 0x72, typist_mode_create },      { 0x73, minigame_hub_create },
    { 0x74, minigame1_create },        { 0x75, minigame_game_object_create }, { 0x76, minigame_game_object_create },
    { 0x77, minigame7_create },        { 0x78, minigame9_create },        { 0x79, minigame11_create },
    { 0x7A, minigame13_create },       { 0x7B, minigame_game_object_create }, { 0x7C, minigame17_create },
    { 0x7D, clone_mode_create },
    { -1, nullptr },
};
static_assert(std::size(object_type_table) == 76, "75 object types and the end mark");

// ---------------------------------------------------------------------------------------
// The frame

void game_init() {
    g_course_mode.selected = 0;   // the course last confirmed is kept while the game runs, from its start
    text_load_font();
    save_reset_user_data();
    game_system_reset();
    g_abort_allowed = 1;
    g_scene = scene_splash;
}

void game_term() {
    if (g_game_mode == 7 && option_backup_flag) game_options_restore();
    save_user_data_if_enabled();
}

void game_update() {
    ++g_frame_count;
    ++g_stage_frame_count;
    ++g_frame_count_b;

    input_poll_keyboard();
    credit_update_start_state();
    input_pad_update();
    key_records_build();
    input_take_signals();
    scene_poll_abort_keys();

    // While a message dialogue runs, the scene sees no keys.
    const u32 message = save_msg_step();
    if (message) {
        input_save();
        input_reset_all();
    }

    frame_3d_begin();
    if (g_abort_request) game_pause_clear();
    else game_pause_step();
    // The frame a scene draws is kept: a pause that follows shows it again (pause_screen.h).
    const bool scene_runs = !g_paused && !g_abort_request && g_scene_change_held == 0;
    if (scene_runs) {
        render_replay_record_begin();
        scene_dispatch();
    }
    frame_3d_end();
    if (scene_runs) render_replay_record_end();

    if (message) input_restore();
    save_msg_draw();

    // A change that a message holds back waits for the message to close: those scenes must
    // not be torn down under it.
    if (g_scene_change_held == 1) {
        if (save_msg_is_active()) return;
        g_scene_change_held = 0;
    } else if (save_msg_is_active()) {
        const bool held_scene = save_msg_scene_holds(g_scene) ||
                                (g_scene_request >= 0 && save_msg_scene_holds(static_cast<u32>(g_scene_request)));
        if (g_abort_request || held_scene) {
            g_scene_change_held = 1;
            return;
        }
    }

    target_word_timer_set(1);
    scene_apply_abort();
    scene_apply_request();
    if (!g_paused) scene_poll_start_skip();
}

// ---------------------------------------------------------------------------------------
// Scenes

void scene_dispatch() {
    if (g_scene_state == 0) object_type_handlers_fill(object_type_table);
    if (g_scene < scene_id_count && scene_functions[g_scene]) scene_functions[g_scene]();
    credit_draw_prompt();
}

void scene_request(s32 scene) {
    g_scene_request = scene;
    // Entering the mode select always writes the system data, whatever the saving option says.
    if (scene == static_cast<s32>(scene_mode_select)) {
        u8& saving = g_user_data[user_data_saving];
        const u8 kept = saving;
        saving = 1;
        save_user_data_if_enabled();
        saving = kept;
    }
}

void scene_goto(s32 scene) {
    scene_request(scene);
}

s32 scene_route_next(u32 route, u32 scene) {
    if (route >= scene_route_rows || scene >= scene_id_count) return -1;
    return scene_route_table[route][scene];
}

void scene_goto_next() {
    s32 next = scene_route_next(g_route, g_scene);
    // Started with the demo switch: the boot splash hands over to the demo instead of the mode
    // select, once; the demo's end then takes the usual way back through the splash.
    if (g_start_with_demo && g_scene == scene_splash) {
        g_start_with_demo = 0;
        next = scene_demo_play;
    }
    if (next < 0) {
        wqTrace("scene %u on route %u has no next scene: no change\n", g_scene, g_route);
        return;
    }
    scene_request(next);
}

void scene_request_reset() {
    g_scene_request = -1;
    g_scene_change_held = 0;
}

void game_request_reset() {
    g_full_reset_request = 1;
    minigame_stage_callback_clear();
}

void scene_apply_request() {
    const s32 r = g_scene_request;
    g_scene_request = -1;

    if (g_full_reset_request) {
        g_full_reset_request = 0;
        frame_skip_flip();
        g_scene_timer = 0;
        credit_clear();
        game_pause_clear();
        res_request_model_unload_all();
        res_wait_all();
        res_request_motion_unload_all();
        res_wait_all();
        res_request_sound_archive_close_all();
        res_wait_all();
    }
    if (r < 0) return;

    g_stage_play_word = 0;
    res_wait_all();
    // The splash hands the drum the groups it loaded while its picture showed (menu_mode_select.h).
    const bool drum_preloaded = g_scene == scene_splash && r == static_cast<s32>(scene_mode_select) &&
                                g_menu_mode_preloaded && menu_mode_groups_loaded();
    if (!drum_preloaded) g_menu_mode_preloaded = 0;
    if (r != static_cast<s32>(scene_keep_tree)) {
        target_slots_clear();
        task_free_all();
        if (!drum_preloaded) res_release_all();
        res_wait_all_if_pending();
    }
    g_stage_flags = (g_stage_flags & ~0x38u) | 0x02u;
    g_player_count = 0;
    g_typist_count = 0;
    g_player_count_seen = 0;
    g_typist_count_seen = 0;

    // A stage of game mode 7 plays with option bytes of its own; leaving it puts the player's
    // back. The mode word then returns to 0, so the backup is restored whatever scene follows:
    // a backup left held would be saved as the player's options.
    if (g_scene != scene_stage_play && r == static_cast<s32>(scene_stage_play) && g_game_mode == 7) {
        game_options_backup();
        game_options_override();
    } else if (g_scene == scene_stage_play && g_game_mode == 7) {
        game_options_restore();
        g_game_mode = 0;
    }

    if (static_cast<u32>(r) >= scene_id_count) wqTrace("scene %d has no scene function\n", r);
    g_scene = static_cast<u32>(r);
    g_scene_state = 0;
    if (g_scene == scene_stage_play) {
        if (g_game_mode == 11) g_stage_play_word = 1;
    } else if (g_scene != scene_game_over) {
        set_both_players_state(player_state_not_playing);
    }
}

u32 game_is_stage_playing() {
    return g_scene == scene_stage_play && g_scene_state == stage_state_running && (g_stage_flags & 0x1C) == 0;
}

// ---------------------------------------------------------------------------------------
// Pause

// The key pressed this frame, so that a Pause key held down toggles once, not every frame.
// While paused, Space resumes as the Pause key does: many keyboards have no Pause key.
u32 game_pause_key_pressed() {
    const u8 p0 = key_peek_pressed(0), p1 = key_peek_pressed(1);
    if (!g_paused) {
        if (!game_is_stage_playing()) return 0;
        if (p0 == pause_key_code && g_players[0].state == player_state_playing) {
            g_pause_player = 0;
            return 1;
        }
        if (p1 == pause_key_code && g_players[1].state == player_state_playing) {
            g_pause_player = 1;
            return 1;
        }
        return 0;
    }
    const u8 key = g_pause_player == 1 ? p1 : p0;
    return key == pause_key_code || key == pause_resume_key_code ? 1 : 0;
}

void game_pause_step() {
    if (game_pause_key_pressed()) {
        if (g_paused) {
            pause_screen_close();
            g_paused = 0;
            sound_pause_all(0);
            // The key that resumed belongs to the pause, not to the scene that runs on in this
            // frame: Space would be a typing miss.
            key_set_pressed_flag(g_pause_player == 1 ? 1 : 0, 0);
            wqTrace("pause off\n");
        } else {
            g_paused = 1;
            sound_pause_all(1);
            pause_screen_open();
            wqTrace("pause on: player %d\n", g_pause_player);
        }
    } else if (g_app_active == 0 && !g_paused) {
        g_paused = 1;
        g_pause_player = g_active_player == 2 ? 0 : static_cast<s16>(g_active_player);
        sound_pause_all(1);
        pause_screen_open();
        wqTrace("pause on: player %d, the window lost the focus\n", g_pause_player);
    }
    if (g_paused && frame_is_drawn()) {
        const screen_rect* words = nullptr;
        const u32 count = panel_last_drawn_rects(&words);
        pause_screen_draw(g_pause_player, words, count);
    }
}

void game_pause_clear() {
    if (g_paused) {
        pause_screen_close();
        g_paused = 0;
        sound_pause_all(0);
    }
    g_pause_player = 0;
    g_paused = 0;
}

// ---------------------------------------------------------------------------------------
// Resets and settings

void game_apply_settings() {
    g_difficulty = g_user_data[user_data_difficulty];
    u8 lives = g_user_data[user_data_lives_option];
    if (lives >= std::size(lives_by_option)) {
        wqTrace("lives option %u out of range: %u taken\n", lives, lives_option_default);
        lives = lives_option_default;
    }
    g_start_lives = lives_by_option[lives];
    std::memcpy(g_drill_levels, g_user_data + user_data_option_block_a, user_data_option_block_size);
    std::memcpy(g_boss_levels, g_user_data + user_data_option_block_b, user_data_option_block_size);
    stage_progress_load();
    g_max_lives = 5;
    sound_apply_speaker_setting();
    input_reset_aim_points();
}

// The keyboard device is made by the shell (key_init) before the game starts: it needs the
// platform, and this module does not.
void game_system_reset() {
    frame_clear_post_present_hooks();
    key_clear_record(0);
    key_clear_record(1);
    g_route = 1;
    g_route_b = 1;

    game_apply_settings();

    input_devices_init();
    input_reset_player_marks();
    frame_set_post_present_hook(1, credit_update_start_state);

    model_bank_draw_reset();
    task_release_all();
    task_free_all();

    g_user_data[2] = 1;

    model_bank_start();
    sound_cue_init();
    pause_debug_values_init();
    input_reset_aim_points();

    // Slot 12 held a function that returned 0 and was never called: nothing is stored there.
    frame_set_post_present_hook(0, frame_hook_fog);

    task_free_all();
    res_release_all();
    matrix_init_stack(32);
    credit_init();
    game_pause_clear();

    g_abort_request = 0;
    g_abort_latch = 1;
    g_abort_allowed = 0;
    scene_request_reset();

    g_scene = 0;
    g_scene_state = 0;
    g_frame_count = 0;
    g_scene_timer = 0;

    for (u32 p = 0; p < 2; ++p) {
        g_players[p].index = static_cast<s16>(p);
        g_players[p].state = player_state_not_playing;
        player_presentation_defaults(p);
    }

    g_stage_flags = 3;
    g_stage_frame_count = 0;
    g_frame_count_b = 0;
    g_player_count = 0;
    g_typist_count = 0;
    g_player_count_seen = 0;
    g_typist_count_seen = 0;

    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    text_load_font();
    res_load_common_events();
}

// ---------------------------------------------------------------------------------------
// Object types

void object_type_handlers_fill(const object_type_entry* table) {
    for (task_update_fn& h : g_object_type_handlers) h = game_nop;
    if (!table) return;
    for (const object_type_entry* e = table; e->id >= 0; ++e) {
        if (static_cast<u32>(e->id) >= object_type_count || !e->constructor) {
            wqTrace("object type %d has no room in the handler table: skipped\n", e->id);
            continue;
        }
        g_object_type_handlers[e->id] = e->constructor;
    }
}

task_update_fn object_type_handler(u32 id) {
    if (id >= object_type_count) {
        wqTrace("object type %u does not exist: the object does nothing\n", id);
        return game_nop;
    }
    return g_object_type_handlers[id] ? g_object_type_handlers[id] : game_nop;
}

// ---------------------------------------------------------------------------------------
// Game mode 7 options

// A second backup before a restore would keep the overridden bytes as the player's: the first
// backup stays.
void game_options_backup() {
    if (option_backup_flag) return;
    for (u32 i = 0; i < game_option_backup_size; ++i) option_backup[i] = g_user_data[option_backup_offsets[i]];
    option_backup_flag = 1;
}

void game_options_override() {
    g_user_data[2] = 1;
    g_user_data[3] = 4;   // Violence off
    g_user_data[7] = 1;   // large words
    g_user_data[8] = 1;
}

// Without a backup there is nothing of the player's to put back.
void game_options_restore() {
    if (!option_backup_flag) return;
    for (u32 i = 0; i < game_option_backup_size; ++i) g_user_data[option_backup_offsets[i]] = option_backup[i];
    option_backup_flag = 0;
}

void game_override_options_mode7() {
    if (g_game_mode != 7) return;
    game_options_backup();
    game_options_override();
}

void game_restore_options_mode7() {
    if (g_game_mode == 7) game_options_restore();
}

u32 game_options_backup_held() {
    return option_backup_flag;
}

// ---------------------------------------------------------------------------------------
// Small helpers

void game_nop(task_header*) {}

u32 app_return_zero() {
    return 0;
}

void math_bezier_point4(f32 out[4], const f32 control[16], f32 t) {
    f32 p[4][4];
    std::memcpy(p, control, sizeof p);
    for (u32 level = 3; level > 0; --level) {
        for (u32 i = 0; i < level; ++i) {
            for (u32 k = 0; k < 4; ++k) p[i][k] = p[i][k] + (p[i + 1][k] - p[i][k]) * t;
        }
    }
    std::memcpy(out, p[0], sizeof p[0]);
}

void app_status_init() {
    app_status = app_status_block{};
    app_status.ready = 1;
    app_status.mode = 1;
    app_status.other = -1;
}

u32 app_is_ready() {
    return app_status.ready;
}

void app_status_set_mode(u32 value) {
    app_status.mode = value;
}

u32 app_status_mode() {
    return app_status.mode;
}
