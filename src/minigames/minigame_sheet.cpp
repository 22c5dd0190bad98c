/*
 * Draws a run of numbered items from constant sheets, placing them about the view's centre at its
 * zoom. The view is shared state that outlives a call. A draw lowers its base depth to 0.1, which
 * then stays until the reset puts back 0.2.
 */
#include "minigame_sheet.h"

#include <iterator>

#include "minigame_pictures.h"
#include "render_states.h"
#include "sprites.h"

namespace {

constexpr u32 anchor_centre = 0xA;
constexpr u32 item_capacity = 13;

struct sheet {
    minigame_sheet_item items[item_capacity];
    u32 count;
};

const sheet sheets[minigame_sheet_count] = {
    { { { 320, 200, minigame_picture_ready, 1 }, {}, {}, {}, {}, {}, { 320, 200, minigame_picture_go, 1 } }, 10 },
    { { { 320, 200, minigame_picture_finish, 1 } }, 13 },
};

struct sheet_view {
    f32 zoom_x = 1.0f, zoom_y = 1.0f;
    f32 centre_x = 320.0f, centre_y = 240.0f;
    f32 base_depth = 0.2f;
};
sheet_view view;

} // namespace

void minigame_sheet_reset() { view = sheet_view{}; }

void minigame_sheet_draw_range(u32 which, u32 first, u32 last) {
    if (which >= minigame_sheet_count) return;
    const sheet& s = sheets[which];
    view.base_depth = 0.1f;
    render_set_sprite_layer(8);
    // Both bounds are needed: a last beyond the sheet stops at its count.
    for (u32 i = first; i <= last && i < s.count; ++i) {
        const minigame_sheet_item& it = s.items[i];
        if (!it.enabled) continue;
        const f32 x = view.centre_x + (f32(it.x) - view.centre_x) * view.zoom_x;
        const f32 y = view.centre_y + (f32(it.y) - view.centre_y) * view.zoom_y;
        // A smaller depth is nearer: item 6 lands at 0.1 - 0.0006 = 0.0994.
        sprite_draw(it.picture, x, y, view.base_depth - f32(i) * 0.0001f, view.zoom_x, view.zoom_y, 0, anchor_centre);
    }
    render_set_sprite_layer(0);
}
