// Pictures of the score entry screens, drawn for the data pack: drawPicture asks here first.
#pragma once

#include <cmath>

#include "picture_canvas.h"
#include "score_entry_layout.h"
#include "score_entry_pictures.h"

namespace wqcontent {

inline const std::uint16_t kScoreEntryCell = argb1555(12, 20, 64);   // a glyph cell's well

// The form's panel with a well under every glyph cell of the four fields, placed from the
// same layout the game draws the glyphs by (the panel is drawn stretched by its x scale).
inline void drawScoreEntryForm(PictureCanvas& c) {
    c.panel(0, 0, c.width(), c.height(), 4);
    const f32 half = score_entry_cell_pixels / 2 - 1, half_row = score_entry_row_pixels / 2 - 1;
    for (const score_entry_field_def& f : score_entry_fields) {
        for (u32 cell = 0; cell < f.chars; ++cell) {
            const f32 sx = f.first.x + f32(cell % f.row_cells) * score_entry_cell_pixels;
            const f32 sy = f.first.y + f32(cell / f.row_cells) * score_entry_row_pixels;
            const int x0 = int(std::lround((sx - half - score_entry_form_at.x) / score_entry_form_scale_x));
            const int x1 = int(std::lround((sx + half - score_entry_form_at.x) / score_entry_form_scale_x));
            const int y0 = int(std::lround(sy - half_row)) - score_entry_form_at.y;
            const int y1 = int(std::lround(sy + half_row)) - score_entry_form_at.y;
            c.fill(x0, y0, x1, y1, kScoreEntryCell);
            c.fill(x0, y1, x1, y1 + 1, kPictureBorder);   // the cell's baseline
        }
    }
}

// Draws picture `p` when it is one of these screens' and returns true; false leaves it to
// the common pictures.
inline bool drawScoreEntryPicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    const u32 id = p.id;
    if (id == score_entry_form_picture) {
        drawScoreEntryForm(c);
        return true;
    }
    if (id >= score_entry_heading_first && id < score_entry_heading_first + score_entry_heading_count) {
        // One band across the five tiles: tile k shows columns 128k..128k+127 of it.
        PictureCanvas band(640, 64);
        band.fill(0, 8, 640, 56, kPictureLogo);
        band.border(0, 8, 640, 56, 3, kPictureBorder);
        band.text((640 - band.textWidth("ENTER YOUR NAME", 5)) / 2, 15, "ENTER YOUR NAME", 5, kPictureLogoInk);
        const int x0 = int(id - score_entry_heading_first) * 128;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, band.at(x0 + x, y));
        return true;
    }
    if (id >= score_entry_item_first && id < score_entry_item_first + score_entry_item_count) {
        static const char* const words[score_entry_item_count] = { "NAME", "NO.", "TITLE", "COMMENT",
                                                                   "OK", "F1 HIRA", "F2 KATA", "F3 ABC" };
        c.panel(0, 0, c.width(), c.height(), 2);
        c.centredText(words[id - score_entry_item_first], 2, kPictureInk);
        return true;
    }
    return false;
}

}  // namespace wqcontent
