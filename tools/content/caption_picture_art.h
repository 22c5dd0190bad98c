// Pictures of the caption screens, drawn for the data pack: drawPicture asks here first.
#pragma once
#include "content_linkage.h"

#include "caption_content.h"
#include "caption_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline constexpr const char* kSkipPromptWord = "\x82\x72\x82\x6a\x82\x68\x82\x6f";   // full-width SKIP

// Draws picture `p` when it is one of these screens' and returns true; false leaves it to
// the common pictures. A caption is its line in outlined white glyphs, centred, on nothing
// (the scene shows round the letters); without a font it stays clear rather than show
// something that is not the line.
WQ_CONTENT bool drawCaptionPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    if (p.id >= caption_picture_first && p.id < caption_picture_first + caption_line_count) {
        const int top = (c.height() - int(font_glyph_side)) / 2;
        if (font) c.centredGlyphText(top, caption_lines[p.id - caption_picture_first], *font, kPictureInk);
        return true;
    }
    if (p.id == picture_skip_prompt) {
        // The block alphabet has no K: the word comes from the font's full-width letters.
        c.panel(0, 0, c.width(), c.height(), 2);
        if (font) c.centredGlyphText((c.height() - int(font_glyph_side)) / 2, kSkipPromptWord, *font, kPictureLogoInk);
        return true;
    }
    return false;
}

}  // namespace wqcontent
