/*
 * Runs a timed panel as a task, one update per frame. The update ends the task once the panel is
 * closed, turns a change of g_message_number into a fade-in, hold and fade-out, then applies the
 * penalty for hits and finally counts down and draws the digits. The work area carries the state
 * between frames, while g_message_number and the g_message_panel_ globals are shared with code
 * outside the task. Once time_up is set, message 1 goes on past its fade-out to a wait and a final
 * pause.
 */
#include "event_message_panel.h"

#include <cmath>

#include "event_message_pictures.h"
#include "frontend_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "message_panel_control.h"
#include "player_records.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_timeout.h"
#include "wq_kernel.h"

u32 g_message_panel_done = 0;

// The message pictures lie in group 447 (event_message_pictures.h): rows 14 and 17 are the
// captions drawn under messages 3 and 1 or 2. Game mode 7 has its own start and title (rows 15
// and 16); its other rows are the common ones.
const u16 message_panel_pictures[message_panel_message_count] = {
    0,    4422, 4423, 4424, 4425, 4426, 4427, 4428, 4429,
    4430, 4431, 4412, 4413, 4414, 4415, 4418, 4419, 4440,
};
const u16 message_panel_pictures_mode7[message_panel_message_count] = {
    0,    4422, 4423, 4424, 4425, 4426, 4427, 4428, 4429,
    4430, 4431, 4412, 4413, 4414, 4415, 4416, 4417, 4440,
};

namespace {

constexpr u32 panel_phase_fade_in = 0, panel_phase_hold = 1, panel_phase_fade_out = 2, panel_phase_wait_end = 3,
              panel_phase_final = 4;
constexpr u32 hit_idle = 0, hit_shown = 1, hit_applying = 2;
constexpr u32 enter_held_mask = 0x80008;
constexpr f32 fade_step = 0.05f;
constexpr u32 caption_row_timed = 17, caption_row_third = 14;
constexpr u32 digit_first = event_countdown_digit0;
// Frames left at which the tick sounds: 6, 5, 4, 3 and 2 seconds at 60 frames a second. The test
// is for equality, so a penalty that jumps past a value skips its tick.
constexpr s32 tick_frames[] = { 360, 300, 240, 180, 120 };
// Every picture of the panel is placed by its centre: the messages and the penalty over the
// screen's middle column, the countdown's digits at 280, 320 and 360.
constexpr u32 centred = 10;

event_message_panel_work& work(task_header* task) { return *task_work<event_message_panel_work>(task); }

void panel_groups(void (*request)(u32)) {
    request(message_panel_group_a);
    request(message_panel_group_b);
    if (g_game_mode == 7) request(message_panel_group_mode7);
}

// Repeated at every update. With one player only the acting one is topped up, and the range test
// keeps any other g_active_player value from indexing the array.
void keep_players_alive() {
    if (g_player_count != 1) {
        g_players[0].lives = 4;
        g_players[1].lives = 4;
    } else if (g_active_player == 0 || g_active_player == 1) {
        g_players[g_active_player].lives = 4;
    }
}

// Message 2 also stops the countdown. Message 16 skips the fade-in and begins at full alpha.
void new_message(event_message_panel_work& w) {
    w.alpha = 0.0f;
    w.phase = panel_phase_fade_in;
    w.hold = 90;
    switch (g_message_number) {
    case 3: w.hold = 180; break;
    case 2:
        g_message_panel_running = 0;
        sound_play_cue(message_panel_stop_voice);
        w.hold = 180;
        break;
    case 15: w.hold = 60; break;
    case 16:
        w.hold = 60;
        w.alpha = 1.0f;
        w.phase = panel_phase_hold;
        break;
    default: break;
    }
}

void fade_tints(f32 target) {
    event_light_fade_set(0, target);
    event_light_fade_set(1, target);
}

// One frame of the shown message's phases; false when the message ended this frame.
bool step_message(event_message_panel_work& w) {
    const u32 m = g_message_number;
    switch (w.phase) {
    case panel_phase_fade_in:
        w.alpha += fade_step;
        if (w.alpha >= 1.0f) {
            w.alpha = 1.0f;
            w.phase = panel_phase_hold;
        }
        return true;
    case panel_phase_hold:
        if (w.hold > 0) --w.hold;
        // A held button cuts the hold short, except for messages 1 and 2.
        if ((g_pad_held & enter_held_mask) && m != 1 && m != 2) w.hold = 0;
        if (w.hold > 0) return true;
        // Message 15 ends at full alpha, without a fade-out.
        if (m == 15) {
            g_message_number = 0;
            return false;
        }
        if (m == 2) g_message_panel_digits = 0;
        w.alpha = 1.0f;
        w.phase = panel_phase_fade_out;
        return true;
    case panel_phase_fade_out:
        w.alpha -= fade_step;
        if (w.alpha > 0.0f) return true;
        w.alpha = 0.0f;
        // Only the message shown after time ran out goes on from here. Its number stays set, so
        // the later phases keep being stepped with alpha at 0.
        if (!w.time_up) {
            g_message_number = 0;
            return false;
        }
        w.phase = panel_phase_wait_end;
        return true;
    case panel_phase_wait_end:
        if (!typing_player_autoplay_step(0)) return true;
        fade_tints(0.0f);
        g_message_panel_digits = 0;
        w.phase = panel_phase_final;
        // As long as the tint fade started above.
        w.hold = 30;
        return true;
    case panel_phase_final:
        if (w.hold > 0) --w.hold;
        if (w.hold > 0) return true;
        g_message_number = 0;
        g_message_panel_done = 1;
        return false;
    default:
        wqTrace("message panel: phase %u is unknown; the message ends\n", w.phase);
        g_message_number = 0;
        return false;
    }
}

void draw_message(const event_message_panel_work& w) {
    const u32 m = g_message_number;
    if (const u32 picture = message_panel_picture(m)) sprite_draw_alpha(picture, 320.0f, 200.0f, 0.1f, 1.0f, 1.0f, w.alpha, centred);
    if (m == 1 || m == 2) {
        target_word_timer_set(2);
        sprite_draw_alpha(message_panel_picture(caption_row_timed), 320.0f, 300.0f, 0.1f, 1.0f, 1.0f, w.alpha, centred);
    } else if (m == 3) {
        sprite_draw_alpha(message_panel_picture(caption_row_third), 320.0f, 300.0f, 0.1f, 1.0f, 1.0f, w.alpha, centred);
    }
}

} // namespace

u32 message_panel_picture(u32 message) {
    if (message >= message_panel_message_count) return 0;
    return g_game_mode == 7 ? message_panel_pictures_mode7[message] : message_panel_pictures[message];
}

void event_light_fade_set(u32 light, f32 target) {
    if (light > 1) return;
    const light_params& l = light == 0 ? g_light_state : g_light_state_b;
    light_fader* faders = light == 0 ? g_light_faders : g_light_faders_b;
    const f32 from[3] = { l.tint_red, l.tint_green, l.tint_blue };
    // Each fader starts at the light's present tint and gets its own step, so the three channels
    // finish together: from 0.2 to 0.5 the step is 0.3 / 30 = 0.01. The red, green and blue faders
    // must stay consecutive.
    for (u32 k = 0; k < 3; ++k) {
        light_fader& f = faders[light_fader_tint_red + k];
        f.active = 1;
        f.current = from[k];
        f.target = target;
        f.step = std::fabs(target - from[k]) / 30.0f;
    }
}

void event_message_panel_update(task_header* task) {
    event_message_panel_work& w = work(task);
    keep_players_alive();
    g_typing_level = 2;
    // Returns before any drawing, since the pictures' groups are being given up.
    if (!g_message_panel_open || g_message_panel_closing) {
        panel_groups(res_request_picture_group_unload);
        g_message_number = 0;
        task_end_current();
        return;
    }
    for (s32 t : tick_frames)
        if (w.countdown == t) sound_play_cue(message_panel_tick_cue);
    // Time is up at 2, not 0. Setting time_up keeps new_message from replacing the hold of 180
    // with 90 for message 1, and stops this block from firing again while event_countdown_draw
    // keeps the countdown at 2 or 1.
    if (w.countdown == 2 && !w.time_up) {
        g_message_number = 1;
        g_message_panel_running = 0;
        w.time_up = 1;
        w.phase = panel_phase_fade_in;
        w.hold = 180;
        fade_tints(0.5f);
    }
    // Only a change of number starts a message, so showing the same number twice in a row needs an
    // update in between that sees 0.
    if (!w.time_up && g_message_number != w.last_message) new_message(w);
    w.last_message = g_message_number;
    if (g_message_number != 0 && step_message(w)) draw_message(w);
    event_hit_penalty_update(task);
    event_countdown_draw(task);
}

void event_hit_penalty_update(task_header* task) {
    event_message_panel_work& w = work(task);
    if (w.countdown == 0) return;
    switch (w.hit_phase) {
    case hit_idle:
        // A hit during a running penalty is not read until the phase is idle again; the flag then
        // starts one further penalty, however many hits raised it.
        if (!g_player_damaged) break;
        g_player_damaged = 0;
        w.hit_alpha = 1.0f;
        w.hit_phase = hit_shown;
        w.hit_timer = 90;
        break;
    case hit_shown:
        if (w.hit_timer > 0) --w.hit_timer;
        if (w.hit_timer > 0) break;
        w.hit_seconds = 5;
        w.hit_phase = hit_applying;
        break;
    case hit_applying:
        w.hit_alpha = w.hit_alpha - fade_step > 0.0f ? w.hit_alpha - fade_step : 0.0f;
        // hit_timer enters at 0, so every third frame takes 60 off the countdown: five steps, 5
        // seconds in all, over 15 frames.
        if (++w.hit_timer % 3 != 0) break;
        // With less than a second left the countdown is put at 5, above the 2 that the update
        // tests for, and the penalty ends early.
        if (w.countdown < 60) {
            w.countdown = 5;
            w.hit_phase = hit_idle;
            break;
        }
        w.countdown -= 60;
        if (--w.hit_seconds <= 0) w.hit_phase = hit_idle;
        break;
    default:
        w.hit_phase = hit_idle;
        break;
    }
    if (w.hit_alpha > 0.0f && !w.time_up)
        sprite_draw_alpha(message_panel_penalty_picture, 320.0f, 100.0f, 0.1f, 1.0f, 1.0f, w.hit_alpha, centred);
}

void event_countdown_draw(task_header* task) {
    event_message_panel_work& w = work(task);
    f32& fade = g_message_panel_fade;
    if (g_message_panel_digits) fade = fade + fade_step < 1.0f ? fade + fade_step : 1.0f;
    else fade = fade - fade_step > 0.0f ? fade - fade_step : 0.0f;
    // After time is up the countdown follows hold: 2 while one is pending, else 1. Both show as 0
    // seconds.
    if (w.time_up) w.countdown = w.hold > 0 ? 2 : 1;
    if (g_message_panel_running && w.countdown > 0 && g_message_number != 2) --w.countdown;
    // Whole seconds, rounded down: 6300 frames give 105, drawn as 1, 0, 5. Leading zeros are left
    // out, but a zero in the tens stays when there are hundreds, and the units are drawn even at
    // 0.
    const s32 s = w.countdown > 0 ? w.countdown / 60 : 0;
    const s32 hundreds = s / 100 % 10, tens = s / 10 % 10, units = s % 10;
    if (hundreds != 0) sprite_draw_alpha(digit_first + u32(hundreds), 280.0f, 45.0f, 0.1f, 1.0f, 1.0f, fade, centred);
    if (tens != 0 || hundreds != 0) sprite_draw_alpha(digit_first + u32(tens), 320.0f, 45.0f, 0.1f, 1.0f, 1.0f, fade, centred);
    sprite_draw_alpha(digit_first + u32(units), 360.0f, 45.0f, 0.1f, 1.0f, 1.0f, fade, centred);
}
