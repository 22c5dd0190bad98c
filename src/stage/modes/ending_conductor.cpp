// The ending's conductor: the wave clock (a carrier at each wave change while names remain,
// the passwords after the end board), the dance clock, the camera pitch with the title
// board, and each wave's screen: the group caption, the closing lines, the pull-away, the end
// board with the fade to black, and the password.
#include <algorithm>

#include "camera_paths.h"
#include "camera_slots.h"
#include "ending_content.h"
#include "ending_scene.h"
#include "frontend_services.h"
#include "game_state.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "rank_evaluation.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "task_tree.h"
#include "user_data.h"
#include "word_source.h"

#include <cstring>

// Runs the ending as a chain of timed waves, one step per frame. A step advances the wave clock
// first, then the dance clock, the camera pitch and the wave's screen, so these see the wave and
// timer just set. They share g_ending with the carriers, lamps, figures and camera; typed names
// reach its counters through ending_kill_counted. ending_state_reset has to come before the first
// step, and without tables a step does nothing.
ending_state g_ending = {};

namespace {

constexpr s32 level_pitch = -910;
constexpr f32 board_depth = -4.4f;
constexpr f32 board_scale = 20.0f;
constexpr s32 board_rise_frames = 180;
constexpr s32 board_sink_frames = 90;
constexpr s32 caption_fade_frames = 120;
constexpr f32 caption_x = 320.0f, caption_y = 260.0f;
constexpr u32 caption_flags = 10;   // centred on its point
constexpr f32 thanks_y[3] = { 310.0f, 370.0f, 434.0f };
constexpr s32 pull_away_start = 120;
constexpr s32 pull_away_end = 535;
constexpr s32 fade_frames = 30;
constexpr f32 end_board_depth = -30.0f;
constexpr f32 end_board_scale = 2.0f;
constexpr u32 end_layer = 15;
constexpr f32 end_picture_x = 238.0f, end_picture_y = 214.0f;
constexpr u32 end_picture_flags = 5;   // placed by its top left corner
constexpr u32 progress_ending_seen = 0x400;
constexpr u32 cue_lamp = 0x2F16A9;
constexpr u32 cue_name = 0x116A9;
constexpr s32 password_extras = 21, password_story = 23, password_all_names = 24;

// As u goes from 0 to 1, y rises from 20 * -0.11 = -2.2 to 20 * -0.048 = -0.96. The identity
// matrix replaces the camera's view, so the board stays fixed in front of the eye while the camera
// moves.
void draw_title_board(f32 u) {
    const f32 y = board_scale * ((1.0f - u) * -0.11f + u * -0.048f);
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(0.0f, y, board_depth);
    matrix_scale(board_scale, board_scale, board_scale);
    model_draw(ending_model_title_board);
    matrix_pop(1);
}

bool names_mode(u32 mode) { return mode == 1 || mode == 7 || mode == 11; }

void award_passwords(const ending_state& e) {
    if (g_game_mode != 4) {
        u32 flags;
        std::memcpy(&flags, g_user_data + user_data_progress_flags, sizeof flags);
        flags |= progress_ending_seen;
        std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    }
    if (password_extras_entered()) password_award(password_extras);
    if (g_game_mode == 0) password_award(password_story);
    if (names_mode(g_game_mode) && s32(e.total_kills) >= e.waves) password_award(password_all_names);
}

bool password_pending() {
    return password_is_awarded(password_extras) || password_is_awarded(password_story) ||
           password_is_awarded(password_all_names);
}

// The wave clock; false once the conductor has finished.
bool step_waves(ending_state& e) {
    const ending_kind_tables& t = *e.tables;
    const s32 n = e.waves;
    ++e.timer;
    // Equality after the increment lets a screen steer the clock: password_screen holds its wave
    // by setting the timer back, and ends it by setting the timer to the length less one.
    if (e.timer != ending_wave_frames(t, e.wave)) return true;
    ++e.wave;
    e.timer = 0;
    if (e.wave <= n) ending_carrier_spawn();
    if (e.wave == n + 4) {
        // The ending counts in the evaluation whether or not a password follows: the
        // password's wave is skipped when none was earned (or its content was unlocked).
        g_ending_bonus = 1;
        award_passwords(e);
        // Moving on to n + 5 lets the test below finish the conductor in this same step, before
        // password_screen loads anything.
        if (!password_pending()) ++e.wave;
    }
    if (e.wave >= n + 5) {
        g_stage_end = 1;
        e.finished = 1;
        return false;
    }
    return true;
}

// Wave 0 tilts the camera over 180 frames (frame 90 gives -455), then -910 holds through wave n +
// 1. Wave n + 2 blends over 90 frames into the path's own pitch. Later waves match no branch and
// keep the last value.
void step_pitch(ending_state& e) {
    const s32 n = e.waves;
    if (e.wave == 0 && e.timer <= board_rise_frames) {
        const f32 u = f32(e.timer) / f32(board_rise_frames);
        e.pitch = s32(u * f32(level_pitch));
        draw_title_board(u);
    } else if (e.wave == n + 2 && e.timer <= board_sink_frames) {
        const f32 v = f32(e.timer) / f32(board_sink_frames);
        // saved_pitch is one frame old, since pull_away_screen runs after this. At timer 0 it
        // holds no path value yet, but v is 0, so it has no weight.
        e.pitch = s32(f32(e.saved_pitch) * v + f32(level_pitch) * (1.0f - v));
        draw_title_board(1.0f - v);
    } else if (e.wave == n + 2) {
        e.pitch = e.saved_pitch;
    } else if (e.wave <= n + 1) {
        e.pitch = level_pitch;
        draw_title_board(1.0f);
    }
}

void caption_screen(ending_state& e) {
    const ending_kind_tables& t = *e.tables;
    const s32 picture = ending_wave_caption(t, e.wave);
    const s32 left = ending_wave_frames(t, e.wave) - e.timer;
    // Neighbouring waves with the same picture form one group, so the fade waits for the group's
    // last wave. With 30 frames left, alpha is 30 / 120 = 0.25.
    if (picture != ending_wave_caption(t, e.wave + 1) && left < caption_fade_frames) {
        if (picture >= 0) sprite_draw_alpha(u32(picture), caption_x, caption_y, 1.0f, 1.0f, 1.0f, f32(left) / f32(caption_fade_frames), caption_flags);
        // The clock resets the timer on reaching the wave's length, so left never gets below 1
        // here and the change of lamp and count happens once per group.
        if (left == 1) {
            ++e.lamp_index;
            e.group_kills = 0;
        }
    } else if (picture >= 0) {
        sprite_draw(u32(picture), caption_x, caption_y, 1.0f, 1.0f, 1.0f, 0, caption_flags);
    }
}

void pull_away_screen(ending_state& e) {
    if (e.timer == 0) e.path_frame = pull_away_start;
    if (e.path_frame >= pull_away_end) return;
    ++e.path_frame;
    camera_slot& slot = g_camera_slots[0];
    s32 roll = 0;
    f32 spare = 0.0f;
    if (path_eval_camera(ending_path_pull_away, f32(e.path_frame), slot.pose.eye, slot.look_at, &roll, &spare))
        camera_look_at(&slot.pose, slot.look_at, roll);
    // Kept for step_pitch, because the camera task overwrites angle[0] with g_ending.pitch on its
    // next run.
    e.saved_pitch = slot.pose.angle[0];
    ending_lamps_draw();
}

// Takes 1/30 off each tint per call. The end board calls it with 30 down to 1 frames left, enough
// to bring a tint of 1.0 to about 0.
void dim(light_params& l) {
    constexpr f32 step = 1.0f / f32(fade_frames);
    l.tint_red = std::max(0.0f, l.tint_red - step);
    l.tint_green = std::max(0.0f, l.tint_green - step);
    l.tint_blue = std::max(0.0f, l.tint_blue - step);
}

void end_board_screen(ending_state& e) {
    const f32 a = e.timer < fade_frames ? f32(e.timer) / f32(fade_frames) : 1.0f;
    if (ending_wave_frames(*e.tables, e.wave) - e.timer <= fade_frames) {
        dim(g_light_state);
        dim(g_light_state_b);
    }
    const u32 layer = g_render.model_layer, sprite_layer = g_render.sprite_layer;
    render_set_model_layer(end_layer);
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(0.0f, 0.0f, end_board_depth);
    matrix_rotate_y(32768);
    matrix_scale(end_board_scale, end_board_scale, end_board_scale);
    model_draw_alpha(ending_model_end_board, a);
    matrix_pop(1);
    render_set_model_layer(layer);
    render_set_sprite_layer(end_layer);
    sprite_draw(ending_picture_end, end_picture_x, end_picture_y, 1.0f, 1.0f, 1.0f, 0, end_picture_flags);
    render_set_sprite_layer(sprite_layer);
    ending_lamps_draw();
}

void password_screen(ending_state& e) {
    // Timer 0 is seen only on the frame that enters the wave, so the resources are swapped once.
    if (e.timer == 0) {
        res_request_model_unload(ending_model_end_board);
        res_request_picture_group_unload(ending_board_group);
        password_sprites_load();
        res_wait_all();
        sound_play_cue(sound_cue_stop_effects);
    }
    s32 shown = -1;
    for (s32 p = 21; p <= 24 && shown < 0; ++p)
        if (password_is_awarded(p)) shown = p;
    if (shown >= 0 && !password_draw_awarded(u32(shown))) {
        e.timer = 1;
        return;
    }
    // The next step's increment reaches the full length, moves to wave n + 5 and finishes the
    // conductor.
    e.timer = ending_wave_frames(*e.tables, e.wave) - 1;
    password_sprites_release();
}

// ending_lamps_draw also advances the lit lamps' frames, so a branch must not call it twice in one
// frame.
void step_screens(ending_state& e) {
    const s32 n = e.waves, w = e.wave;
    if (w >= 1 && w <= n) {
        caption_screen(e);
        ending_lamps_draw();
    } else if (w == n + 1) {
        for (u32 i = 0; i < 3; ++i) sprite_draw(ending_picture_thanks[i], caption_x, thanks_y[i], 1.0f, 1.0f, 1.0f, 0, caption_flags);
        ending_lamps_draw();
    } else if (w == n + 2) {
        pull_away_screen(e);
    } else if (w == n + 3) {
        end_board_screen(e);
    } else if (w == n + 4) {
        password_screen(e);
    }
}

void conductor_update(task_header*) {
    ending_conductor_step();
    if (g_ending.finished) task_end_current();
}

} // namespace

// Leaves the pitches, path_frame and figures alone: ending_camera_start and ending_figures_spawn
// set those.
void ending_state_reset(u32 game_mode, s32 course) {
    ending_state& e = g_ending;
    e.kind = ending_kind_for_mode(game_mode, course);
    e.tables = ending_tables_of(e.kind);
    e.waves = e.tables ? e.tables->waves : 0;
    e.wave = e.timer = 0;
    e.lamp_index = 0;
    std::fill(std::begin(e.lamps), std::end(e.lamps), 0u);
    e.group_kills = 0;
    e.total_kills = 0;
    e.dance_step = e.dance_frame = 0;
    e.finished = 0;
}

void ending_conductor_start() {
    task_create(conductor_update, sizeof(task_header));
    ending_state_reset(g_game_mode, g_course);
    ending_figures_spawn();
    word_source_mode_for_stage();
}

void ending_conductor_step() {
    ending_state& e = g_ending;
    if (!e.tables || e.finished) return;
    if (!step_waves(e)) return;
    if (e.wave < e.waves + 4) ending_dance_clock_step();
    step_pitch(e);
    step_screens(e);
}

void ending_kill_counted() {
    ending_state& e = g_ending;
    ++e.group_kills;
    // A kill after the last group (the carriers outlive the names' waves) has no goal.
    const s32 goal = e.tables ? ending_wave_goal(*e.tables, e.wave) : -1;
    // The goal belongs to the wave now running, not to the one that made the carrier, so a late
    // name counts for the next group. Further kills pass the goal, so equality lights the lamp
    // once.
    if (goal != -1 && e.group_kills == goal) {
        sound_play_cue(cue_lamp);
        ending_lamp_light(e.lamp_index);
    }
    // Stops at 255: a byte wrapping to 0 would slow the carriers again and spoil the all-names
    // check.
    if (e.total_kills != 0xFF) ++e.total_kills;
    sound_play_cue(cue_name);
}
