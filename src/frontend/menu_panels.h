// Drawing helpers of the front end's screens: the background panels that menus, results,
// rankings and name entries put behind their contents, the tiled menu background, and the
// stretchable nine-piece window frame. The pictures are the system group's (menu_pictures.h).
#pragma once

#include "layouts.h"
#include "wq_types.h"

// Panel 0..6 at depth 0 with the given alpha; other panel numbers draw nothing. Panels 0..3
// and 5 cut picture 1754, panel 4 picture 1755; panel 6 is panel 1's layout with 1754 under a
// heading band of its own cut from 1755.
constexpr u32 menu_panel_count = 7;
void menu_draw_panel(u32 panel, f32 alpha);
// The same at another depth: a screen that stands a 3D figure before its panel draws the panel
// far (the menu background lies at 200), so that the figure is not hidden behind it.
void menu_draw_panel_at_depth(u32 panel, f32 alpha, f32 depth);
// The layout of panel layer 0..6 (the band of panel 6 is layer 6), for tests; null past them.
const sprite_layout* menu_panel_layout(u32 layer);

// The twenty 128-pixel tiles, five a row from (0, 0) down four rows, at depth 200.
void menu_draw_tiled_background();

// A window frame around x0, y0 .. x1, y1: corners of 8 x 8 at (x0, y0), (x1, y0), (x1, y1)
// and (x0, y1), the edges stretched between them, the inside left clear (so the frame's
// outer edge lies at x1 + 8 and y1 + 8). With y1 = 0 only the top edge is drawn, from x0 to
// x1. A rectangle narrower or lower than a corner draws its edges at no length.
struct menu_frame_rect {
    f32 x0, y0, x1, y1;
};
void menu_draw_frame(const menu_frame_rect& rect);
// One piece at (x, y), top-left anchored, depth 200, alpha 1.0.
void menu_draw_frame_part(u32 picture, f32 x, f32 y, f32 scale_x, f32 scale_y);
