#include "menu_panels.h"

#include <algorithm>
#include <array>

#include "menu_pictures.h"
#include "sprites.h"

namespace {

// A panel layer's window on the screen. The windows are the project's own, sized for the
// screens in front of them (the tally's rows fit layer 3, a dialog layer 4); layer 6 is the
// heading band that panel 6 lays over panel 1's window. Layer 2, behind the stage select's
// ring, ends above the credit count that blinks at y 427 and below.
struct panel_window {
    s32 x, y, width, height;
};
constexpr panel_window panel_windows[menu_panel_count] = {
    { 16, 16, 608, 448 }, { 32, 24, 576, 432 }, { 64, 48, 512, 376 }, { 24, 40, 592, 416 },
    { 96, 96, 448, 288 }, { 48, 64, 544, 352 }, { 48, 36, 544, 40 },
};
constexpr bool windows_hold_their_corners() {
    for (const panel_window& w : panel_windows)
        if (w.width < 2 * menu_panel_corner || w.height < 2 * menu_panel_corner) return false;
    return true;
}
static_assert(windows_hold_their_corners());
// Later pieces of a layout lie a little nearer, so panel 1's edges would cross a band laid over
// them: panel 6's band keeps to panel 1's middle piece.
constexpr bool band_on_middle(const panel_window& band, const panel_window& under) {
    return band.x >= under.x + menu_panel_corner && band.y >= under.y + menu_panel_corner &&
           band.x + band.width <= under.x + under.width - menu_panel_corner &&
           band.y + band.height <= under.y + under.height - menu_panel_corner;
}
static_assert(band_on_middle(panel_windows[6], panel_windows[1]));

constexpr u32 panel_pieces = 9;
constexpr f32 picture_w = f32(menu_panel_picture_width), picture_h = f32(menu_panel_picture_height);

// A piece showing texels cx0..cx1, cy0..cy1 of a panel picture (rows counted from its top)
// over w x h pixels at (x, y). A sprite spans its whole picture times its scales whatever
// rectangle it samples, so the scales are the piece's size over the picture's; layouts keep v
// flipped (the drawing takes 1 - v).
constexpr sprite_layout_part piece(s32 x, s32 y, s32 w, s32 h, s32 cx0, s32 cy0, s32 cx1, s32 cy1) {
    return { x, y, f32(cx0) / picture_w, f32(cy1) / picture_h, f32(cx1) / picture_w, f32(cy0) / picture_h,
             f32(w) / picture_w, f32(h) / picture_h, 0, 1, layout_link_none };
}

// The nine pieces of a window: the middle first, then the edges, then the corners.
constexpr std::array<sprite_layout_part, panel_pieces> window_pieces(const panel_window& win) {
    constexpr s32 c = menu_panel_corner, pw = menu_panel_picture_width, ph = menu_panel_picture_height;
    const s32 x0 = win.x, y0 = win.y, x1 = win.x + win.width, y1 = win.y + win.height;
    const s32 inner_w = win.width - 2 * c, inner_h = win.height - 2 * c;
    return { {
        piece(x0 + c, y0 + c, inner_w, inner_h, c, c, pw - c, ph - c),
        piece(x0 + c, y0, inner_w, c, c, 0, pw - c, c),                 // top
        piece(x1 - c, y0 + c, c, inner_h, pw - c, c, pw, ph - c),       // right
        piece(x0 + c, y1 - c, inner_w, c, c, ph - c, pw - c, ph),       // bottom
        piece(x0, y0 + c, c, inner_h, 0, c, c, ph - c),                 // left
        piece(x0, y0, c, c, 0, 0, c, c),
        piece(x1 - c, y0, c, c, pw - c, 0, pw, c),
        piece(x1 - c, y1 - c, c, c, pw - c, ph - c, pw, ph),
        piece(x0, y1 - c, c, c, 0, ph - c, c, ph),
    } };
}

constexpr auto make_panel_parts() {
    std::array<std::array<sprite_layout_part, panel_pieces>, menu_panel_count> out{};
    for (u32 k = 0; k < menu_panel_count; ++k) out[k] = window_pieces(panel_windows[k]);
    return out;
}
// Mutable as the layout record wants its parts; nothing here edits them.
auto g_panel_parts = make_panel_parts();

// Flags 5: the piece's top-left corner on its position.
constexpr sprite_layout_style panel_style = { 0.0f, 1.0f, 5 };

sprite_layout g_panel_layouts[menu_panel_count] = {
    { s32(panel_pieces), g_panel_parts[0].data(), &panel_style, 1 },
    { s32(panel_pieces), g_panel_parts[1].data(), &panel_style, 1 },
    { s32(panel_pieces), g_panel_parts[2].data(), &panel_style, 1 },
    { s32(panel_pieces), g_panel_parts[3].data(), &panel_style, 1 },
    { s32(panel_pieces), g_panel_parts[4].data(), &panel_style, 1 },
    { s32(panel_pieces), g_panel_parts[5].data(), &panel_style, 1 },
    { s32(panel_pieces), g_panel_parts[6].data(), &panel_style, 1 },
};

constexpr f32 menu_panel_depth = 0.0f;
constexpr f32 menu_back_depth = 200.0f;
constexpr f32 frame_piece_side = f32(menu_frame_piece_side);

}  // namespace

const sprite_layout* menu_panel_layout(u32 layer) { return layer < menu_panel_count ? &g_panel_layouts[layer] : nullptr; }

void menu_draw_panel(u32 panel, f32 alpha) { menu_draw_panel_at_depth(panel, alpha, menu_panel_depth); }

void menu_draw_panel_at_depth(u32 panel, f32 alpha, f32 depth) {
    if (panel >= menu_panel_count) return;
    if (panel == 6) {
        sprite_draw_all_parts_at_depth(picture_menu_panel, &g_panel_layouts[1], alpha, depth);
        sprite_draw_all_parts_at_depth(picture_menu_panel_band, &g_panel_layouts[6], alpha, depth);
        return;
    }
    const u32 picture = panel == 4 ? picture_menu_panel_band : picture_menu_panel;
    sprite_draw_all_parts_at_depth(picture, &g_panel_layouts[panel], alpha, depth);
}

void menu_draw_tiled_background() {
    for (u32 row = 0; row < menu_tile_rows; ++row)
        for (u32 col = 0; col < menu_tile_columns; ++col)
            sprite_draw(picture_menu_tile0 + row * menu_tile_columns + col, f32(col * menu_tile_side),
                        f32(row * menu_tile_side), menu_back_depth, 1.0f, 1.0f, 0, 0);
}

void menu_draw_frame_part(u32 picture, f32 x, f32 y, f32 scale_x, f32 scale_y) {
    sprite_draw_alpha(picture, x, y, menu_back_depth, scale_x, scale_y, 1.0f, 5);
}

void menu_draw_frame(const menu_frame_rect& r) {
    // A negative scale would mirror an edge back over its corner: a rectangle smaller than
    // its corners gets edges of no length instead (NaN too: std::max keeps the 0).
    const auto stretch = [](f32 length) { return std::max(0.0f, length / frame_piece_side); };
    if (r.y1 == 0.0f) {
        menu_draw_frame_part(picture_frame_top, r.x0, r.y0, stretch(r.x1 - r.x0), 1.0f);
        return;
    }
    const f32 h = stretch(r.x1 - r.x0 - frame_piece_side), v = stretch(r.y1 - r.y0 - frame_piece_side);
    menu_draw_frame_part(picture_frame_top_left, r.x0, r.y0, 1.0f, 1.0f);
    menu_draw_frame_part(picture_frame_top, r.x0 + frame_piece_side, r.y0, h, 1.0f);
    menu_draw_frame_part(picture_frame_top_right, r.x1, r.y0, 1.0f, 1.0f);
    menu_draw_frame_part(picture_frame_right, r.x1, r.y0 + frame_piece_side, 1.0f, v);
    menu_draw_frame_part(picture_frame_bottom_right, r.x1, r.y1, 1.0f, 1.0f);
    menu_draw_frame_part(picture_frame_bottom, r.x0 + frame_piece_side, r.y1, h, 1.0f);
    menu_draw_frame_part(picture_frame_bottom_left, r.x0, r.y1, 1.0f, 1.0f);
    menu_draw_frame_part(picture_frame_left, r.x0, r.y0 + frame_piece_side, 1.0f, v);
}
