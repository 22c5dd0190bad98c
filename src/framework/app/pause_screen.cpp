#include "pause_screen.h"

#include "picture_content.h"
#include "render_replay.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "sprites.h"

namespace {

// The dim lies just behind the panel: the translucent queue draws the farther one first.
constexpr f32 panel_depth = pause_panel_depth;
constexpr f32 dim_depth = 0.0007f;
constexpr u32 centred = 10;      // sprite anchor: the middle of the picture
constexpr u32 top_left = 5;      // sprite anchor: the top-left corner
constexpr f32 dim_scale_x = 640.0f / 8.0f, dim_scale_y = 480.0f / 8.0f;
constexpr f32 panel_width = 256.0f, panel_height = 128.0f;   // picture_pause_left and _right
constexpr f32 place_step = 8.0f;                             // pixels between the heights tried

bool covers_a_word(f32 x, f32 y, const screen_rect* words, u32 count) {
    const screen_rect panel = screen_rect_centred(x, y, panel_width, panel_height);
    for (u32 i = 0; i < count; ++i)
        if (screen_rects_meet(panel, words[i])) return true;
    return false;
}

// The height nearest the middle, at x, where the panel covers no word; false when there is none.
bool clear_height(f32 x, const screen_rect* words, u32 count, f32* y) {
    const f32 lowest = panel_height / 2, highest = 480.0f - panel_height / 2;
    for (f32 off = 0; 240.0f - off >= lowest || 240.0f + off <= highest; off += place_step) {
        for (const f32 at : { 240.0f - off, 240.0f + off }) {
            if (at < lowest || at > highest || covers_a_word(x, at, words, count)) continue;
            *y = at;
            return true;
        }
    }
    return false;
}

} // namespace

// The two words the pause screen hands to its debug output, which shows nothing: they are set
// at the system reset and read by nobody else.
namespace {
s32 pause_debug_values[2] = {};
} // namespace
void pause_debug_values_init() {
    pause_debug_values[0] = 0;
    pause_debug_values[1] = 1;
}
void pause_debug_print(s32) {}

void pause_screen_open() {
    res_request_picture_group(picture_group_pause);
    res_wait_models_pictures();
}

void pause_screen_close() { res_unload_picture_group_now(picture_group_pause); }

pause_panel_point pause_panel_place(s16 player, const screen_rect* words, u32 count) {
    const f32 home = player == 1 ? 480.0f : 160.0f;
    if (!words) count = 0;
    f32 y = 240.0f;
    if (clear_height(home, words, count, &y)) return { home, y };
    // Across the screen, nearest the player's half first.
    const f32 edge_left = panel_width / 2, edge_right = 640.0f - panel_width / 2;
    for (f32 off = place_step; home - off >= edge_left || home + off <= edge_right; off += place_step)
        for (const f32 x : { home - off, home + off })
            if (x >= edge_left && x <= edge_right && clear_height(x, words, count, &y)) return { x, y };
    return { home, 240.0f };
}

void pause_screen_draw(s16 player, const screen_rect* words, u32 count) {
    render_replay_play();
    sprite_draw_alpha(picture_pause_dim, 0.0f, 0.0f, dim_depth, dim_scale_x, dim_scale_y, pause_dim_alpha, top_left);
    const pause_panel_point at = pause_panel_place(player, words, count);
    sprite_draw(player == 1 ? picture_pause_right : picture_pause_left, at.x, at.y, panel_depth, 1.0f, 1.0f, 0, centred);
}
