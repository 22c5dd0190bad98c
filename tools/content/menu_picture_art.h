// The front end's resident pictures, drawn for the data pack: drawPicture asks here first.
// The band panel the heading layers and small dialogs cut their pieces from, the window
// frame's eight pieces and the menu background's twenty tiles.
#pragma once
#include "content_linkage.h"

#include "menu_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline const std::uint16_t kMenuFrameLine = argb1555(200, 216, 255);

// The band panel: a red ground in a gold border with a dark inner line, inside the corner
// pieces of menu_pictures.h, so that each cut strip repeats along its stretch.
WQ_CONTENT void drawMenuBandPanel(PictureCanvas& c) {
    const int w = c.width(), h = c.height();
    c.fill(0, 0, w, h, kPictureLogo);
    c.border(0, 0, w, h, 2, kPictureLogoInk);
    c.border(2, 2, w - 2, h - 2, 1, kPictureOutline);
    for (int k = 0; k < 2; ++k) {   // rounded outer corners
        c.set(k, 0, 0), c.set(0, k, 0), c.set(w - 1 - k, 0, 0), c.set(w - 1, k, 0);
        c.set(k, h - 1, 0), c.set(0, h - 1 - k, 0), c.set(w - 1 - k, h - 1, 0), c.set(w - 1, h - 1 - k, 0);
    }
}

// A frame piece: a two-pixel line on its outer sides with a dark line inside it; the rest is
// clear, since the frame leaves the window's inside to what is drawn there.
WQ_CONTENT void drawMenuFramePiece(PictureCanvas& c, std::uint16_t id) {
    const int s = c.width();
    const bool top = id == picture_frame_top_left || id == picture_frame_top || id == picture_frame_top_right;
    const bool bottom = id == picture_frame_bottom_left || id == picture_frame_bottom || id == picture_frame_bottom_right;
    const bool left = id == picture_frame_top_left || id == picture_frame_left || id == picture_frame_bottom_left;
    const bool right = id == picture_frame_top_right || id == picture_frame_right || id == picture_frame_bottom_right;
    // Dark lines first, so the bright ones cover them where both meet at a corner.
    if (top) c.fill(0, 2, s, 3, kPictureOutline);
    if (bottom) c.fill(0, s - 3, s, s - 2, kPictureOutline);
    if (left) c.fill(2, 0, 3, s, kPictureOutline);
    if (right) c.fill(s - 3, 0, s - 2, s, kPictureOutline);
    if (top) c.fill(0, 0, s, 2, kMenuFrameLine);
    if (bottom) c.fill(0, s - 2, s, s, kMenuFrameLine);
    if (left) c.fill(0, 0, 2, s, kMenuFrameLine);
    if (right) c.fill(s - 2, 0, s, s, kMenuFrameLine);
    // A corner's outermost texel is cut off, so the frame reads as rounded.
    if (top && left) c.set(0, 0, 0);
    if (top && right) c.set(s - 1, 0, 0);
    if (bottom && right) c.set(s - 1, s - 1, 0);
    if (bottom && left) c.set(0, s - 1, 0);
}

// The whole menu background, 640 x 512, of which each tile is one 128-pixel square: a night
// blue that darkens downwards under a faint diagonal lattice.
WQ_CONTENT std::uint16_t menuBackgroundTexel(int x, int y) {
    const unsigned shade = unsigned(48 - y * 32 / 512);
    const bool lattice = ((x + y) & 31) == 0 || ((x - y) & 31) == 0;
    return lattice ? argb1555(shade + 24, shade + 40, shade + 88) : argb1555(shade / 2, shade, shade + 40);
}

WQ_CONTENT bool drawMenuPicture(PictureCanvas& c, const picture_def& p) {
    const std::uint16_t id = p.id;
    if (id == picture_menu_panel_band) {
        drawMenuBandPanel(c);
        return true;
    }
    if (id >= picture_frame_top_left && id < picture_frame_top_left + menu_frame_pieces) {
        drawMenuFramePiece(c, id);
        return true;
    }
    if (id >= picture_menu_tile0 && id < picture_menu_tile0 + menu_tile_count) {
        const int k = id - picture_menu_tile0;
        const int x0 = (k % int(menu_tile_columns)) * menu_tile_side, y0 = (k / int(menu_tile_columns)) * menu_tile_side;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, menuBackgroundTexel(x0 + x, y0 + y));
        return true;
    }
    return false;
}

}  // namespace wqcontent
