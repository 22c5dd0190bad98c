// The five timed games (ids 19..27): ordinary stage play on their areas of stage 16 under the
// hub's controller, which applies the game's limit, shows the count or time left and the
// scores, and ends the play; the stage tally then shows the result and the mode returns to
// the hub.
#include <algorithm>
#include <utility>

#include "actor_record.h"
#include "framework_services.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "model_channels.h"
#include "panel_layout.h"
#include "player_records.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "street_line.h"
#include "tally_screen.h"
#include "task_tree.h"
#include "typing_records.h"
#include "typing_score.h"
#include "typing_services.h"
#include "wq_kernel.h"

// Entry 0 is the penalty and entry 1 the bonus. State 0 is idle, 1 holds the popup at full alpha,
// and 2 fades it while its seconds are applied to the play time.
minigame_popup g_minigame_popups[2] = {};
// The score panel's switch; the typing keys that turn it off have no module yet.
u32 g_hud_display = 1;

namespace {

// The largest value that the three-digit count on the HUD can show.
constexpr u32 counter_cap = 999;
constexpr s32 fallback_limit = 300;
constexpr s16 game27_level = 13;
constexpr u32 cue_tick = 0xa00a9, cue_time_up = 0x2000019c;
constexpr u32 hud_flags = 5;
constexpr u32 popup_flags = 9;
constexpr u32 popup_frames = 60;

actor* as_actor(task_header* task) { return reinterpret_cast<actor*>(task); }

} // namespace

// Active player 0 draws the left panel, 1 the right and 2 both. Game 27 sets them 30 lower.
void minigame_draw_score_panel() {
    const f32 dy = g_area == 27 ? 30.0f : 0.0f;
    if (g_active_player == 0 || g_active_player == 2) {
        sprite_draw(minigame_picture_score_label, 21.0f, 31.0f + dy, 0.2f, 1.0f, 1.0f, 0, 0);
        sprite_draw(minigame_picture_score_points, 101.0f, 62.0f + dy, 0.2f, 1.0f, 1.0f, 0, 0);
        minigame_draw_score_digits(5, 21.0f, 55.0f + dy, score_stage_total(0));
    }
    if (g_active_player == 1 || g_active_player == 2) {
        sprite_draw(minigame_picture_score_label, 500.0f, 31.0f + dy, 0.2f, 1.0f, 1.0f, 0, 0);
        sprite_draw(minigame_picture_score_points, 580.0f, 62.0f + dy, 0.2f, 1.0f, 1.0f, 0, 0);
        minigame_draw_score_digits(5, 500.0f, 55.0f + dy, score_stage_total(1));
    }
}

namespace {

// The running popup: its countdown, then one second applied every third frame as it fades.
// `sign` is +60 for the penalty (less to play) and -60 for the bonus.
void popup_run(minigame_popup& p, actor* a, s32 sign, u32 left_picture) {
    if (p.state == 1) {
        if (p.frames > 0) --p.frames;
        // State 2 counts the same field upwards, so it must enter at 0 for the every-third-frame
        // steps to fall right.
        if (p.frames == 0) p.state = 2;
    } else if (p.state == 2) {
        p.alpha = std::max(0.0f, p.alpha - 0.05f);
        // A penalty of 5 seconds adds 60 frames at fade frames 3, 6, 9, 12 and 15, 300 in all, and
        // goes idle at frame 18. The alpha is then about 0.1, so it is forced to 0.
        if (++p.frames % 3 == 0) {
            if (p.seconds > 0) {
                --p.seconds;
                a->timer += sign;
                // The elapsed time never goes below 0: a bonus in the first seconds would
                // otherwise end the play at once.
                if (a->timer < 0) a->timer = 0;
            } else {
                p.alpha = 0.0f;
                p.state = 0;
            }
        }
    }
    // An idle popup is wholly faded and holds no digit picture yet: there is nothing to draw.
    if (p.state == 0) return;
    const f32 y = g_area == 27 ? 430.0f : 150.0f;
    sprite_draw_alpha(left_picture, 277.0f, y, 0.1f, 1.0f, 1.0f, p.alpha, popup_flags);
    sprite_draw_alpha(p.picture, 295.0f, y, 0.1f, 1.0f, 1.0f, p.alpha, popup_flags);
    sprite_draw_alpha(minigame_picture_popup_seconds, 320.0f, y, 0.1f, 1.0f, 1.0f, p.alpha, popup_flags);
}

} // namespace

void minigame_timed_popups_clear() {
    g_minigame_popups[0] = minigame_popup{};
    g_minigame_popups[1] = minigame_popup{};
}

void minigame_time_penalty_popup(actor* a) {
    minigame_popup& p = g_minigame_popups[0];
    // A new penalty starts only from idle. The damage flag is cleared on every call, so a hit
    // taken while a penalty is running costs no further time.
    if (p.state == 0 && g_player_damaged) p = { 1, 1.0f, popup_frames, 5, minigame_picture_penalty };
    popup_run(p, a, 60, minigame_picture_popup_minus);
    g_player_damaged = 0;
}

void minigame_time_bonus_popup(actor* a) {
    minigame_popup& p = g_minigame_popups[1];
    // The game step puts lives back to 1 after the popups have run, so during play more than 1
    // means a life gained since then. Unlike the penalty, a new bonus replaces a running one, and
    // seconds not yet applied are dropped.
    if (g_players[0].lives > 1 || g_players[1].lives > 1) p = { 1, 1.0f, popup_frames, 3, minigame_picture_bonus };
    popup_run(p, a, -60, minigame_picture_popup_plus);
}

// Splits a count at 60 frames a second; negative counts read as 0. For example, 3725 frames are 1
// minute, 2 seconds and 5 * 100 / 60 = 8 hundredths.
minigame_clock minigame_clock_of(s32 frames) {
    const u32 v = frames < 0 ? 0 : u32(frames);
    minigame_clock c{ v / 3600, (v % 3600) / 60, (v % 60) * 100 / 60, 0 };
    // Hundredths are 0 only on a whole second, so the tick falls on exactly 180, 120 and 60 frames
    // and the time-up cue on 0.
    if (c.minutes == 0 && c.hundredths == 0 && c.seconds < 4) c.cue = c.seconds ? cue_tick : cue_time_up;
    return c;
}

// Kind 4 draws a count and kind 7 a time; other kinds draw nothing. Kind 7 also plays the clock's
// cue, so drawing the same whole second twice sounds it twice.
void minigame_draw_hud_value(u32 kind, s32 value) {
    if (kind == 4) {
        sprite_draw(minigame_picture_count_left, 232.0f, 43.0f, 0.2f, 1.0f, 1.0f, 0, hud_flags);
        sprite_draw(minigame_picture_count_unit, 358.0f, 43.0f, 0.2f, 1.0f, 1.0f, 0, hud_flags);
        // Our pack's count digits are the time digits (4134.. belong to the VS clock's group).
        sprite_draw_number(u32(std::clamp(value, 0, 999)), 3, 26, minigame_picture_time_digit0, 278.0f, 43.0f, 0.2f, 1.0f,
                           1.0f, 1.0f, hud_flags);
        return;
    }
    if (kind != 7) return;
    const minigame_clock c = minigame_clock_of(value);
    if (c.cue) sound_play_cue(c.cue);
    sprite_draw(minigame_picture_count_left, 220.0f, 400.0f, 0.2f, 1.0f, 1.0f, 0, hud_flags);
    minigame_draw_clock(value, 220.0f, 420.0f, 0.2f);
}

void minigame_draw_clock(s32 frames, f32 x, f32 y, f32 depth, f32 alpha) {
    // One frame short of an hour, which shows as 59:59.98.
    constexpr s32 cap = 215999;
    const minigame_clock c = minigame_clock_of(std::min(frames, cap));
    for (const auto& [picture, dx] : { std::pair<u32, f32>{ minigame_picture_time_colon, 48.0f }, { minigame_picture_time_point, 120.0f } }) {
        if (alpha >= 1.0f) sprite_draw(picture, x + dx, y, depth, 1.0f, 1.0f, 0, hud_flags);
        else sprite_draw_alpha(picture, x + dx, y, depth, 1.0f, 1.0f, alpha, hud_flags);
    }
    // Each pair of digits is 48 wide (2 * 24) and pairs start 72 apart, which leaves the gaps at
    // 48 and 120 for the colon and the point.
    const u32 parts[3] = { std::min(c.minutes, 59u), c.seconds, c.hundredths };
    for (u32 i = 0; i < 3; ++i)
        sprite_draw_number(parts[i], 2, 24, minigame_picture_time_digit0, x + 72.0f * f32(i), y, depth, 1.0f, 1.0f, alpha,
                           hud_flags);
}

void minigame_draw_score_digits(s32 digits, f32 x, f32 y, s32 value) {
    if (digits < 0 || digits > 5) digits = 5;
    value = std::clamp(value, 0, 99999);
    // Zero would be blanked as all leading zeros, so a single 0 is drawn in the last column: x +
    // 64 for five digits.
    if (value == 0) {
        sprite_draw(minigame_picture_score_digit0, x + 16.0f * f32(digits) - 16.0f, y, 0.2f, 1.0f, 1.0f, 0, hud_flags);
        return;
    }
    static constexpr s32 places[5] = { 10000, 1000, 100, 10, 1 };
    bool shown = false;
    // Starts at the highest place that fits and drops those above it: 1234 in three digits shows
    // 234. Blank zeros still take their column, which keeps numbers right-aligned.
    for (s32 i = 5 - digits, k = 0; i < 5; ++i, ++k) {
        const s32 d = (value / places[i]) % 10;
        if (d == 0 && !shown) continue;   // leading zeros stay blank
        shown = true;
        sprite_draw(u32(minigame_picture_score_digit0 + d), x + 16.0f * f32(k), y, 0.2f, 1.0f, 1.0f, 0, hud_flags);
    }
}

// One frame of play: counts time, draws the HUD, tests the game's end and, once the quit flag is
// set, ends the round and hands the task to the runner's end step.
void minigame_timed_game_step(task_header* task) {
    actor* a = as_actor(task);
    player_record* r = minigame_result_record();
    g_current_actor = a;
    if (a->timer < minigame_timer_cap) ++a->timer;
    r->awards[0] = u16(std::min<u32>(r->awards[0], counter_cap));
    r->prop_shots = u16(std::min<u32>(r->prop_shots, counter_cap));
    if (g_hud_display) minigame_draw_score_panel();

    const s32 game = s32(g_area);
    const s32 limit = s32(minigame_time_limit(game));
    const s32 elapsed = a->timer;   // never below 0: game 27's bonus stops at 0
    bool over = false;
    switch (game) {
    case 19:
        // This game's limit is a number of awards, not frames. It ends when they are all made or
        // at the first hit.
        minigame_draw_hud_value(4, limit - s32(r->awards[0]));
        over = r->hits_taken != 0 || s32(r->awards[0]) >= limit;
        break;
    case 21: case 23: case 25:
        minigame_draw_hud_value(7, limit - elapsed);
        stage_level_from_ratio(u32(limit), u32(elapsed));
        over = elapsed >= limit || r->hits_taken != 0;
        break;
    case 27:
        // Set again each frame, so the level stays fixed here, while games 21, 23 and 25 derive it
        // from the time used.
        g_typing_level = game27_level;
        street_line_hold(street_line_in_reach, 1);
        // Hits don't end this game; they cost time through the penalty. The popups change a->timer
        // after elapsed was read, so the clock shows the change one frame later.
        if (elapsed < limit) {
            minigame_time_penalty_popup(a);
            minigame_time_bonus_popup(a);
            minigame_draw_hud_value(7, limit - elapsed);
        } else {
            over = true;
        }
        break;
    default:
        // An area without a case gets 300 frames, 5 seconds on the clock.
        minigame_draw_hud_value(7, fallback_limit - elapsed);
        over = elapsed >= fallback_limit || r->hits_taken != 0;
        break;
    }
    if (over) {
        g_round_outcome = 0;
        // Shares the exit below with a quit flag raised elsewhere, so the round ends in this same
        // frame.
        g_event_flags[minigame_flag_quit] = 1;
    }
    // Must follow the popups, which read lives above 1 as the bonus trigger.
    if (r->state == player_state_playing)
        for (player_record& p : g_players) p.lives = p.lives_shown = 1;
    if (g_event_flags[minigame_flag_quit]) {
        minigame_round_end(a);
        task->update = minigame_runner_end_step;
    }
}

// Starts the stage tally on the controller's tally_state, which must be 0 first, and passes the
// task to the step below.
void minigame_timed_tally_begin(task_header* task) {
    minigame_controller& c = g_minigame_controller;
    c.end_timer = 1;
    c.tally_state = 0;
    wqTrace("mini-game %u: the result\n", u32(g_area));
    tally_begin(&c.tally_state);
    task->update = minigame_timed_tally_step;
}

void minigame_timed_tally_step(task_header* task) {
    actor* a = as_actor(task);
    minigame_controller& c = g_minigame_controller;
    tally_step(&c.tally_state);
    // The tally reports its end through this shared field; until then the step just runs it again
    // next frame.
    if (c.tally_state != s32(tally_done_state)) return;
    c.tally_state = 4;
    tally_end();
    minigame_back_to_hub(a);
}
