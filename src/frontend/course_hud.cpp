// The course run's HUD and its time changes: seconds given back (a life item) or taken (a hit,
// a shot at the locked target), each shown by a popup that, once it fades, moves its seconds
// one at a time into the elapsed frames.
#include <algorithm>

#include "actor_record.h"
#include "course_mode.h"
#include "course_pictures.h"
#include "framework_services.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "minigame_pictures.h"
#include "player_records.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"

course_time_changes g_course_time = {};

namespace {

constexpr u32 popup_frames = 60;
constexpr u32 popup_flags = 9;
constexpr u32 hud_flags = 5;
constexpr s32 timer_cap = 215999;
constexpr u32 cue_tick = 0xa00a9, cue_time_up = 0x2000019c;
constexpr u32 digit_picture_base = 3385;   // + seconds: our pack has 3 and 5
constexpr s32 penalty_seconds = 5;

f32 hud_depth() { return g_game_mode == 2 ? 40.1f : 0.1f; }

void draw_count(s32 value, f32 x, f32 y) {
    sprite_draw_number(u32(std::clamp(value, 0, 999)), 3, 24, minigame_picture_time_digit0, x, y, hud_depth(), 1.0f, 1.0f,
                       1.0f, hud_flags);
}

void draw_clock(s32 frames, f32 y) { minigame_draw_clock(frames, 220.0f, y, hud_depth()); }

void add_timer(actor* a, s32 frames) {
    if (a) a->timer = std::clamp(a->timer + frames, 0, timer_cap);
}

// One popup: a trigger while idle starts it; its countdown, then a second every third frame.
// A penalty's trigger while it shows is still paid: course 2 ranks by time, and hits that came
// close together must not cost less than hits far apart.
void time_change(u32 which, s32 seconds, u32 trigger) {
    course_time_changes& t = g_course_time;
    minigame_popup& p = t.popups[which];
    const bool starts = p.state == 0;
    if (trigger && seconds > 0 && (starts || which == course_popup_penalty)) {
        p.seconds += u32(seconds);
        if (starts) {
            p.alpha = 1.0f;
            p.picture = digit_picture_base + u32(seconds);
            p.frames = popup_frames;
            p.state = 1;
        }
        if (which == course_popup_bonus) {
            t.net_seconds += seconds;
            t.bonus_seconds += u32(seconds);
        } else {
            t.net_seconds -= seconds;
        }
    }
    actor* a = g_current_actor;
    if (p.state == 1) {
        if (p.frames > 0) --p.frames;
        if (p.frames == 0) p.state = 2;
    } else if (p.state == 2) {
        p.alpha = std::max(0.0f, p.alpha - 0.05f);
        if (++p.frames % 3 == 0) {
            if (p.seconds > 0) {
                --p.seconds;
                add_timer(a, which == course_popup_bonus ? -60 : 60);
            } else {
                p.alpha = 0.0f;
                p.state = 0;
            }
        }
    }
    if (p.state == 0) return;
    const f32 y = g_area == 1 ? 430.0f : 150.0f;
    const u32 sign = which == course_popup_bonus || g_area == 5 ? minigame_picture_popup_plus : minigame_picture_popup_minus;
    sprite_draw_alpha(sign, 277.0f, y, 0.1f, 1.0f, 1.0f, p.alpha, popup_flags);
    sprite_draw_alpha(p.picture, 295.0f, y, 0.1f, 1.0f, 1.0f, p.alpha, popup_flags);
    sprite_draw_alpha(minigame_picture_popup_seconds, 320.0f, y, 0.1f, 1.0f, 1.0f, p.alpha, popup_flags);
}

} // namespace

void course_time_changes_clear() { g_course_time = course_time_changes{}; }

void course_time_bonus(s32 seconds, u32 trigger) { time_change(course_popup_bonus, seconds, trigger); }
void course_time_penalty(s32 seconds, u32 trigger) { time_change(course_popup_penalty, seconds, trigger); }

void course_penalty_check(actor*) {
    const u32 damaged = g_player_damaged != 0;
    g_player_damaged = 0;
    course_time_penalty(penalty_seconds, damaged);
}

void course_penalty_settle(actor* controller) {
    minigame_popup& p = g_course_time.popups[course_popup_penalty];
    add_timer(controller, 60 * s32(std::min<u32>(p.seconds, timer_cap / 60)));
    p = minigame_popup{};
}

void course_hud_draw(u32 kind, s32 a, s32, u32 flag) {
    if (!g_hud_display) return;
    switch (kind) {
    case 0: draw_clock(a, 406.0f); break;
    case 4:
        sprite_draw(minigame_picture_count_left, 232.0f, 6.0f, hud_depth(), 1.0f, 1.0f, 0, hud_flags);
        sprite_draw(minigame_picture_count_unit, 358.0f, 6.0f, hud_depth(), 1.0f, 1.0f, 0, hud_flags);
        draw_count(a, 278.0f, 6.0f);
        break;
    case 7: {
        const minigame_clock c = minigame_clock_of(a);
        if (c.cue) sound_play_cue(c.cue);
        draw_clock(a, flag ? 364.0f : 16.0f);
        break;
    }
    case 8:
        sprite_draw(course_picture_misses, 257.0f, 80.0f, hud_depth(), 1.0f, 1.0f, 0, hud_flags);
        draw_count(a, 390.0f, 80.0f);
        break;
    default: break;
    }
}
