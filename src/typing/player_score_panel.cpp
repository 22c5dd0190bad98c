#include "player_score_panel.h"

#include <cstdio>

#include "game_state.h"
#include "picture_content.h"
#include "player_records.h"
#include "sprites.h"
#include "task_tree.h"
#include "typing_records.h"

namespace {

constexpr f32 slide_step = 1.0f / f32(score_panel_slide_frames);
// The digits sit on the plate under its label, drawn a little flatter than their 16 x 32
// pictures (17 pixels of ink high) so that seven fit the plate.
constexpr f32 digit_left = 8.0f, digit_top = 20.0f, digit_advance = 13.0f, digit_scale_y = 0.6f;
constexpr f32 plate_depth = 1.0f, digit_depth = 0.999f;   // the digits in front of their plate

bool wants_plate(u32 player) {
    if (g_stage_flags & 0x18) return false;   // the players' HUD is hidden
    const s16 state = g_players[player].state;
    return state == player_state_playing || state == player_state_continue;
}

void draw_plate(u32 player, f32 x) {
    sprite_draw(picture_score_plate0 + player, x, score_panel_y, plate_depth, 1.0f, 1.0f, 0, 0);
    char text[16];
    std::snprintf(text, sizeof text, "%07u", g_players[player].score % 10000000u);
    f32 dx = x + digit_left;
    for (const char* c = text; *c; ++c, dx += digit_advance)
        sprite_draw(picture_hud_digit0 + u32(*c - '0'), dx, score_panel_y + digit_top, digit_depth, 1.0f, digit_scale_y, 0, 0);
}

} // namespace

f32 score_panel_x(u32 player, f32 out) {
    return player == 0 ? score_panel_rest_x[0] - score_panel_travel * out : score_panel_rest_x[1] + score_panel_travel * out;
}

task_header* player_score_panel_create() {
    if (g_game_mode != 0) return nullptr;
    task_header* task = task_create(player_score_panel_update, task_size_with<score_panel_work>());
    if (!task) return nullptr;
    score_panel_work& w = *task_work<score_panel_work>(task);
    w.out[0] = w.out[1] = 1.0f;   // off screen: a plate slides in once its player plays
    return task;
}

void player_score_panel_update(task_header* task) {
    score_panel_work& w = *task_work<score_panel_work>(task);
    for (u32 p = 0; p < 2; ++p) {
        f32& out = w.out[p];
        // Counted in whole steps from the ends, so that the 30th frame lands exactly at rest or away.
        const s32 steps = s32(out * f32(score_panel_slide_frames) + 0.5f) + (wants_plate(p) ? -1 : 1);
        const s32 clamped = steps < 0 ? 0 : steps > s32(score_panel_slide_frames) ? s32(score_panel_slide_frames) : steps;
        out = f32(clamped) * slide_step;
        if (clamped < s32(score_panel_slide_frames)) draw_plate(p, score_panel_x(p, out));
    }
}
