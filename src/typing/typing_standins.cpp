// Stand-ins for typing modules that are not built yet: each does the least its callers need,
// and goes when its module arrives.
#include <cstdio>

#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "picture_content.h"
#include "player_records.h"
#include "rank_evaluation.h"
#include "typing_records.h"
#include "typing_services.h"

// ---------------------------------------------------------------------------------------
// Scenes, players and results, as scene control and the stage-play states call them.

// The score panels: in game mode 0, each playing player's score in the HUD's picture digits
// where that player's panel rests (no frame, no slide). The digits are drawn a little flatter
// than their 16 x 32 pictures, 17 pixels of ink high, so that seven of them fit the corner. Like
// the rest of the players' HUD they are not drawn while the stage hides it.
namespace {
constexpr f32 score_panel_x[2] = { 15.0f, 455.0f };
constexpr f32 score_panel_y = 16.0f;
constexpr f32 score_digit_advance = 13.0f;
constexpr f32 score_digit_scale_y = 0.6f;
void score_panel_standin(task_header*) {
    if (g_stage_flags & 0x18) return;   // the players' HUD is hidden (a tally, a question's panel)
    for (u32 p = 0; p < 2; ++p) {
        const s16 state = g_players[p].state;
        if (state != player_state_playing && state != player_state_continue) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%07u", g_players[p].score % 10000000u);
        f32 x = score_panel_x[p] + 8.0f;
        for (const char* c = text; *c; ++c, x += score_digit_advance)
            sprite_draw(picture_hud_digit0 + u32(*c - '0'), x, score_panel_y, 1.0f, 1.0f, score_digit_scale_y, 0, 0);
    }
}
} // namespace
void player_score_panel_create() {
    if (g_game_mode == 0) task_create(score_panel_standin, sizeof(task_header));
}
void player_presentation_defaults(u32) {}

// ---------------------------------------------------------------------------------------
// The player's presentation, the panels' glyphs and list, the HUD animation: nothing is shown,
// no panel is queued; the hooks do nothing.
void player_avatar_draw(task_header*) {}
