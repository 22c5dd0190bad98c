#include "pause_screen.h"

#include "picture_content.h"
#include "render_replay.h"
#include "resource_queue.h"
#include "sprites.h"

namespace {

// The dim lies just behind the panel: the translucent queue draws the farther one first.
constexpr f32 panel_depth = 0.0006f;
constexpr f32 dim_depth = 0.0007f;
constexpr u32 centred = 10;      // sprite anchor: the middle of the picture
constexpr u32 top_left = 5;      // sprite anchor: the top-left corner
constexpr f32 dim_scale_x = 640.0f / 8.0f, dim_scale_y = 480.0f / 8.0f;

} // namespace

void pause_screen_open() {
    res_request_picture_group(picture_group_pause);
    res_wait_models_pictures();
}

void pause_screen_close() { res_unload_picture_group_now(picture_group_pause); }

void pause_screen_draw(s16 player) {
    render_replay_play();
    sprite_draw_alpha(picture_pause_dim, 0.0f, 0.0f, dim_depth, dim_scale_x, dim_scale_y, pause_dim_alpha, top_left);
    // Each player's panel over that player's half of the screen.
    if (player == 1) sprite_draw(picture_pause_right, 480.0f, 240.0f, panel_depth, 1.0f, 1.0f, 0, centred);
    else sprite_draw(picture_pause_left, 160.0f, 240.0f, panel_depth, 1.0f, 1.0f, 0, centred);
}
