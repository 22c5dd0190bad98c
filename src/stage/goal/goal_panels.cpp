// The course run's acting record, its score and goal panels, and course 4's time changes.
#include "goal_controller.h"

#include <algorithm>

#include "framework_services.h"
#include "game_state.h"
#include "minigame_hub.h"
#include "player_records.h"
#include "sprites.h"
#include "typing_records.h"
#include "typing_score.h"

goal_time_change g_goal_bonus = {};
goal_time_change g_goal_penalty = {};

namespace {

player_record g_goal_combined_record = {};

constexpr u32 panel_flags = 5, change_flags = 9;
constexpr s32 hold_frames = 60;
constexpr u32 picture_change_digit0 = 3385;
constexpr u32 picture_bonus_sign = 3396, picture_penalty_sign = 3395, picture_seconds = 3397;
constexpr s32 penalty_seconds = 5;

// One frame of a time change; `sign` is -60 for the bonus (more time) and +60 for the penalty.
void change_step(goal_time_change& c, s32 amount, s32 sign, u32 sign_picture) {
    if (c.state == goal_change_hold) {
        if (--c.counter <= 0) c.state = goal_change_pay, c.counter = 0;
    } else if (c.state == goal_change_pay) {
        if (c.alpha >= 0.0f) c.alpha = std::max(0.0f, c.alpha - 0.05f);
        if (++c.counter % 3 == 0) {
            if (c.pending > 0) {
                --c.pending;
                g_goal.timer += sign;
            } else {
                c.alpha = 0.0f;
                c.state = goal_change_idle;
            }
        }
    }
    (void)amount;
    // An idle change is wholly faded and before its first start holds no digit picture (0, no
    // picture of the pack): there is nothing to draw.
    if (c.alpha < 0.0f || c.state == goal_change_idle) return;
    const f32 y = g_area == 9 ? 430.0f : 150.0f;
    sprite_draw_alpha(sign_picture, 277.0f, y, 0.1f, 1.0f, 1.0f, c.alpha, change_flags);
    sprite_draw_alpha(u32(c.digit_picture), 295.0f, y, 0.1f, 1.0f, 1.0f, c.alpha, change_flags);
    sprite_draw_alpha(picture_seconds, 320.0f, y, 0.1f, 1.0f, 1.0f, c.alpha, change_flags);
}

void change_start(goal_time_change& c, s32 amount) {
    c.pending += amount;
    c.alpha = 1.0f;
    c.digit_picture = s32(picture_change_digit0) + amount;
    c.counter = hold_frames;
    c.state = goal_change_hold;
}

} // namespace

player_record* goal_acting_record() {
    if (g_active_player == 0 || g_active_player == 1) return &g_players[g_active_player];
    const player_record& a = g_players[0];
    const player_record& b = g_players[1];
    g_goal_combined_record = a;
    g_goal_combined_record.hits_taken += b.hits_taken;
    for (u32 k = 0; k < 7 && k < score_kind_count; ++k)
        g_goal_combined_record.awards[k] = u16(a.awards[k] + b.awards[k]);
    g_goal_combined_record.prop_shots = u16(a.prop_shots + b.prop_shots);
    g_goal_combined_record.escaper_count += b.escaper_count;
    return &g_goal_combined_record;
}

void goal_score_panels_draw() {
    const f32 o = g_area == 9 ? 30.0f : 0.0f;
    for (u32 p = 0; p < 2; ++p) {
        if (!(g_active_player == s32(p) || g_active_player == 2)) continue;
        const f32 x = p ? 500.0f : 21.0f;
        sprite_draw(306, x, 31.0f + o, 0.0f, 1.0f, 1.0f, 1, panel_flags);
        sprite_draw(300, x + 80.0f, 62.0f + o, 0.0f, 1.0f, 1.0f, 1, panel_flags);
        minigame_draw_score_digits(5, x, 55.0f + o, score_stage_total(p));
    }
}

void goal_panel_draw(u32 kind, s32 value) { minigame_draw_hud_value(kind, value); }

void goal_time_changes_reset() {
    g_goal_bonus = goal_time_change{};
    g_goal_penalty = goal_time_change{};
}

void goal_bonus_step(s32 amount, u32 start) {
    // An extra life restarts the bonus whatever it is doing.
    if (start) change_start(g_goal_bonus, amount);
    change_step(g_goal_bonus, amount, -60, picture_bonus_sign);
}

void goal_penalty_step(s32 amount, u32 start) {
    // A hit while the penalty runs costs nothing more.
    if (start && g_goal_penalty.state == goal_change_idle) change_start(g_goal_penalty, amount);
    change_step(g_goal_penalty, amount, 60, picture_penalty_sign);
}

void goal_penalty_check() {
    const u32 hit = g_player_damaged;
    g_player_damaged = 0;
    goal_penalty_step(penalty_seconds, hit ? 1 : 0);
}
