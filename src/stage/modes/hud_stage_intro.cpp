#include "hud_stage_intro.h"

#include "actor_record.h"
#include "game_state.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sprites.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "typing_records.h"
#include "vs_boss_pictures.h"
#include "wq_kernel.h"

namespace {

constexpr u32 intro_stages = 6;
constexpr u32 vs_boss_mode = 4;
constexpr u16 intro_end_flags[intro_stages] = { 2, 9, 1, 30, 22, 50 };
constexpr s16 start_levels[vs_boss_level_count] = { 0, 4, 7, 10, 12 };
constexpr u32 released_group_first = 513;   // the title card's group of the stage
constexpr u32 stage_flag_scenery_hidden = 0x20;
constexpr s32 blink_frames = 120;
constexpr s32 frames_an_hour = 216000;

enum : s16 { step_load, step_intro, step_intro_over, step_wait_fight, step_fight, step_blink, step_final };

// The frame after the last one the clock was up in (the task's steps from the wait for the
// fight on), 0 before any: the panel layout asks where the clock is before the task runs.
u32 clock_up_until = 0;

constexpr f32 clock_y = 420.0f;
constexpr f32 clock_first_x = 220.0f, clock_last_x = 392.0f;   // the digits' centres
constexpr f32 clock_picture_size = 32.0f;
constexpr f32 clock_mark_drop = 18.0f, clock_mark_scale_y = 0.6f;   // the colon and the point

void draw_clock() {
    const vs_clock_digits d = vs_clock_split(g_boss_time);
    const f32 y = clock_y;
    const f32 depth = 0.8f;
    const u32 flags = 10;
    auto digit = [&](s32 v, f32 x) {
        sprite_draw_alpha(vs_picture_clock_digit0 + u32(v), x, y, depth, 1.0f, 1.0f, 1.0f, flags);
    };
    render_set_sprite_layer(8);
    if (d.tens_of_minutes >= 0) digit(d.tens_of_minutes, clock_first_x);
    digit(d.minutes, 248.0f);
    sprite_draw_alpha(vs_picture_clock_colon, 270.0f, y + clock_mark_drop, depth, 1.0f, clock_mark_scale_y, 1.0f, flags);
    digit(d.tens_of_seconds, 292.0f);
    digit(d.seconds, 320.0f);
    sprite_draw_alpha(vs_picture_clock_point, 342.0f, y + clock_mark_drop, depth, 1.0f, clock_mark_scale_y, 1.0f, flags);
    digit(d.tens_of_hundredths, 364.0f);
    digit(d.hundredths, clock_last_x);
    render_set_sprite_layer(0);
}

void draw_intro(u32 stage) {
    const u32 first = vs_picture_intro_first + 20 * stage;
    for (u32 row = 0; row < 4; ++row)
        for (u32 col = 0; col < 5; ++col)
            sprite_draw(first + 5 * row + col, 128.0f * f32(col), 128.0f * f32(row), 2.0f, 1.0f, 1.0f, 0, 0);
}

} // namespace

vs_clock_digits vs_clock_split(s32 frames) {
    const s32 t = frames < 0 ? 0 : frames;
    const s32 in_hour = t % frames_an_hour;
    const s32 minutes = in_hour / 3600;
    const s32 seconds = (in_hour % 3600) / 60;
    const s32 hundredths = (t % 60) * 100 / 60;
    return { minutes >= 10 ? minutes / 10 : -1, minutes % 10, seconds / 10, seconds % 10, hundredths / 10, hundredths % 10 };
}

u32 vs_clock_rect(screen_rect* out) {
    if (!out || g_game_mode != vs_boss_mode || clock_up_until == 0 || g_frame_count > clock_up_until) return 0;
    const f32 half = 0.5f * clock_picture_size;
    *out = { clock_first_x - half, clock_y - half, clock_last_x + half,
             clock_y + clock_mark_drop + half * clock_mark_scale_y };
    return 1;
}

void hud_stage_intro_run(task_header* task) {
    actor* a = reinterpret_cast<actor*>(task);
    // The intro tables know the story stages only; another stage has no intro to wait for.
    const bool has_intro = g_stage < intro_stages;
    if (a->step == step_load) {
        clock_up_until = 0;   // an earlier fight's clock is gone
        if (has_intro) {
            res_request_picture_group(vs_intro_picture_group_first + g_stage);
            // The clock's digits and marks are kept once, in stage 0's intro group: another
            // stage's fight asks for that group too, or its clock would draw nothing.
            if (g_stage != 0) res_request_picture_group(vs_intro_picture_group_first);
            res_wait_all();
        } else {
            wqTrace("vs boss intro: stage %u has no intro\n", g_stage);
        }
        const s32 level = g_vs_boss_level < 0 ? 0 : g_vs_boss_level >= s8(vs_boss_level_count) ? 4 : g_vs_boss_level;
        g_typing_level = start_levels[level];
        g_play_timer_on = 1;
        g_typing_level_delta = 0;
        g_play_time = 1;
        a->step = step_intro;
    }
    switch (a->step) {
    case step_intro:
        if (!has_intro) {
            a->step = step_intro_over;
            break;
        }
        draw_intro(g_stage);
        if (g_event_flags[intro_end_flags[g_stage]] == 1) a->step = step_intro_over;
        break;
    case step_intro_over:
        res_request_picture_group_unload(released_group_first + g_stage);
        g_stage_flags &= ~stage_flag_scenery_hidden;
        a->step = step_wait_fight;
        break;
    case step_wait_fight:
        if (!g_boss_fight) break;
        a->step = step_fight;
        [[fallthrough]];
    case step_fight:
        if (g_boss_fight) {
            ++g_boss_time;
        } else {
            a->step = step_blink;
            a->timer = 0;
        }
        break;
    case step_blink:
        if (a->timer++ > blink_frames) a->step = step_final;
        break;
    default: break;
    }
    if (a->step >= step_wait_fight) clock_up_until = g_frame_count + 1;
    const bool shown = a->step == step_wait_fight || a->step == step_fight || a->step == step_final ||
                       (a->step == step_blink && a->timer % 30 < 20);
    if (shown) draw_clock();
}
