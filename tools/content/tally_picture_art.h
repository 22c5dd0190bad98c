// Pictures of the tally screens, drawn for the data pack: drawPicture asks here first.
#pragma once
#include "content_linkage.h"

#include "picture_canvas.h"
#include "tally_pictures.h"

namespace wqcontent {

// Japanese labels, Shift-JIS: 合計 (total), 上位 (top, before the percentile), 偏差値
// (deviation score).
inline constexpr const char* kTallyTotalCaption = "\x8d\x87\x8c\x76";
inline constexpr const char* kTallyTopCaption = "\x8f\xe3\x88\xca";
inline constexpr const char* kTallyDeviationCaption = "\x95\xce\x8d\xb7\x92\x6c";

// Block-letter words of the labels and headings, by picture id.
WQ_CONTENT const char* tallyWord(u16 id) {
    switch (id) {
    case picture_tally_heading_stage: return "STAGE";
    case picture_tally_heading_result: return "RESULT";
    case picture_tally_heading_lesson: return "LESSON";
    case picture_tally_label_base: return "BASE";
    case picture_tally_label_rescue: return "RESCUE";
    case picture_tally_label_bonus: return "BONUS";
    case picture_tally_label_accuracy: return "ACCURACY";
    case picture_tally_label_grade_e: return "GRADE E";
    case picture_tally_label_grade_e + 1: return "GRADE D";
    case picture_tally_label_grade_e + 2: return "GRADE C";
    case picture_tally_label_grade_e + 3: return "GRADE B";
    case picture_tally_label_grade_e + 4: return "GRADE A";
    case picture_tally_label_grade_e + 5: return "GRADE S";
    case picture_tally_label_words: return "WORDS";
    case picture_tally_key_hint: return "PUSH ENTER";
    case picture_tally_label_total: return "TOTAL";
    case picture_tally_label_top: return "TOP";
    case picture_tally_label_deviation: return "DEVIATION";
    case picture_tally_extra_life: return "1UP";
    case picture_tally_win_mark1: return "VICTORY";
    case picture_tally_player1: return "1P";
    case picture_tally_player2: return "2P";
    default: return nullptr;
    }
}

WQ_CONTENT const char* tallyCaption(u16 id) {
    switch (id) {
    case picture_tally_label_total: return kTallyTotalCaption;
    case picture_tally_label_top: return kTallyTopCaption;
    case picture_tally_label_deviation: return kTallyDeviationCaption;
    default: return nullptr;
    }
}

// Draws picture `p` when it is one of these screens' and returns true; false leaves it to
// the common pictures. Words sit on nothing, left-aligned, so the background panel shows
// round them; the three summary labels are the font's Japanese when the font is there.
WQ_CONTENT bool drawTallyPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const u16 id = p.id;
    if (id >= picture_tally_digit0 && id < picture_tally_digit0 + 10) {
        c.digit(id - picture_tally_digit0);
        return true;
    }
    if (const char* caption = tallyCaption(id); caption && font) {
        c.glyphText(1, (c.height() - int(font_glyph_side)) / 2, caption, *font, kPictureInk);
        return true;
    }
    if (const char* word = tallyWord(id)) {
        const bool heading = c.height() >= 32;
        const int scale = heading ? 3 : 2;
        const bool centred = id == picture_tally_key_hint || id == picture_tally_extra_life || id == picture_tally_win_mark1 || id == picture_tally_player1 ||
                             id == picture_tally_player2;
        const int x = centred ? (c.width() - c.textWidth(word, scale)) / 2 : 1;
        const std::uint16_t ink = heading || id == picture_tally_key_hint || id == picture_tally_win_mark1 || id == picture_tally_extra_life ? kPictureLogoInk : kPictureInk;
        c.text(x, (c.height() - 7 * scale) / 2, word, scale, ink);
        return true;
    }
    switch (id) {
    case picture_tally_percent:   // two dots and a slash
        c.fill(2, 2, 6, 6, kPictureInk);
        c.fill(10, 10, 14, 14, kPictureInk);
        for (int i = 0; i < 12; ++i) c.fill(13 - i, 2 + i, 15 - i, 3 + i, kPictureInk);
        return true;
    case picture_tally_point:
        c.fill(6, 11, 10, 15, kPictureDigit);
        return true;
    case picture_tally_mark:      // a diamond
        for (int y = 0; y < 16; ++y) {
            const int half = y < 8 ? y : 15 - y;
            c.fill(8 - half - 1, y, 8 + half + 1, y + 1, y == 0 || y == 15 ? kPictureOutline : kPictureLogoInk);
        }
        c.fill(7, 6, 9, 10, kPictureLogo);
        return true;
    case picture_tally_win_mark0:   // not the winner: a short bar in the place of the word
        c.fill((c.width() - 24) / 2 - 1, 6, (c.width() + 24) / 2 + 1, 11, kPictureOutline);
        c.fill((c.width() - 24) / 2, 7, (c.width() + 24) / 2, 10, kPictureBorder);
        return true;
    default: return false;
    }
}

}  // namespace wqcontent
