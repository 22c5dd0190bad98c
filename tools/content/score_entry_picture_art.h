// Pictures of the score entry screens, drawn for the data pack: drawPicture asks here first.
#pragma once
#include "content_linkage.h"

#include <cmath>

#include "picture_canvas.h"
#include "score_entry_layout.h"
#include "score_entry_pictures.h"

namespace wqcontent {

inline const std::uint16_t kScoreEntryCell = argb1555(12, 20, 64);   // a glyph cell's well

// The form's panel with a well under every glyph cell of the four fields, placed from the
// same layout the game draws the glyphs by (the panel is drawn stretched by its x scale).
WQ_CONTENT void drawScoreEntryForm(PictureCanvas& c) {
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

// The items' words: Japanese from the game font, and block letters of the project's alphabet
// when the pack is made without a font.
struct ScoreEntryWords {
    const char* sjis;
    const char* letters;
};
inline constexpr ScoreEntryWords kScoreEntryItemWords[score_entry_item_count] = {
    { "\x82\xc8\x82\xdc\x82\xa6", "PLAYER" },                 // name
    { "\x82\xce\x82\xf1\x82\xb2\x82\xa4", "NO" },            // number
    { "\x82\xe6\x82\xd1\x82\xc8", "TITLE" },                  // the second text: a by-name
    { "\x83\x52\x83\x81\x83\x93\x83\x67", "NOTE" },          // comment
    { "\x82\x6e\x82\x6a", "DONE" },                             // OK
    { "\x82\x65\x82\x50\x82\xa9\x82\xc8", "F1" },            // F1 hiragana
    { "\x82\x65\x82\x51\x83\x4a\x83\x69", "F2" },            // F2 katakana
    { "\x82\x65\x82\x52\x82\x60\x82\x61\x82\x62", "F3" },  // F3 letters
};
inline constexpr const char* kScoreEntryHeading = "\x82\xc8\x82\xdc\x82\xa6\x82\xf0\x82\xa2\x82\xea\x82\xc4"
                                                  "\x82\xad\x82\xbe\x82\xb3\x82\xa2";   // please enter your name

// Draws picture `p` when it is one of these screens' and returns true; false leaves it to
// the common pictures.
WQ_CONTENT bool drawScoreEntryPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const u32 id = p.id;
    if (id == score_entry_form_picture) {
        drawScoreEntryForm(c);
        return true;
    }
    if (id >= score_entry_heading_first && id < score_entry_heading_first + score_entry_heading_count) {
        // One band across the five tiles: tile k shows columns 128k..128k+127 of it.
        PictureCanvas band(640, 64);
        band.fill(0, 2, 640, 62, kPictureLogo);
        band.border(0, 2, 640, 62, 3, kPictureBorder);
        if (font) {
            band.text((640 - band.textWidth("SCORE ENTRY", 3)) / 2, 8, "SCORE ENTRY", 3, kPictureLogoInk);
            band.centredGlyphText(32, kScoreEntryHeading, *font, kPictureInk);
        } else {
            band.text((640 - band.textWidth("SCORE ENTRY", 5)) / 2, 15, "SCORE ENTRY", 5, kPictureLogoInk);
        }
        const int x0 = int(id - score_entry_heading_first) * 128;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, band.at(x0 + x, y));
        return true;
    }
    if (id >= score_entry_item_first && id < score_entry_item_first + score_entry_item_count) {
        const ScoreEntryWords& w = kScoreEntryItemWords[id - score_entry_item_first];
        c.panel(0, 0, c.width(), c.height(), 2);
        if (font) c.centredGlyphText((c.height() - int(font_glyph_side)) / 2, w.sjis, *font, kPictureInk);
        else c.centredText(w.letters, 2, kPictureInk);
        return true;
    }
    return false;
}

}  // namespace wqcontent
