// The extras screen's pictures (src/frontend/extras/extra_pictures.h), drawn for the data
// pack: drawPicture asks here first. Block letters on clear ground; each condition line leaves
// a gap where the board draws its threshold.
#pragma once

#include "extra_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline const std::uint16_t kExtraBand = argb1555(16, 24, 56);
inline const std::uint16_t kExtraGold = argb1555(255, 208, 64);

// The condition lines: text before the threshold's digits and after them. The board draws the
// digits 0, 53 and 120 pixels into lines 1, 2 and 3, 13 pixels apart.
struct ExtraLine {
    const char* before;
    int at;    // where the digits start
    int gap;   // pixels they take
    const char* after;
};
inline constexpr ExtraLine kExtraLines[extra_line_count] = {
    { "CLEAR THE STAGE", 0, 0, "" },
    { "", 0, 54, "POINTS OR MORE" },
    { "ACCURACY", 53, 28, "PER CENT" },
    { "AWARDS S AND A", 120, 28, "OR MORE" },
    { "NO CONTINUE", 0, 0, "" },
};
inline constexpr const char* kExtraCaptions[extra_caption_count] = { "BONUS PAGE OPEN", "EXTRAS OF THE STAGE",
                                                                      "ALL FIVE COLLECTED", "NEW" };
inline constexpr const char* kExtraBonusWords[extra_bonus_count] = { "SOUND ROOM", "CHARACTER CARDS", "NIGHT STAGE",
                                                                     "HARD WORDS", "SECRET ENDING", "GOLD TYPIST" };

inline bool drawExtraPicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    const u16 id = p.id;
    if (id == extra_pic_mark) {
        c.fill(4, 4, 28, 28, kPictureOutline);
        c.fill(6, 6, 26, 26, kExtraGold);
        c.centredText("X", 2, kPictureOutline);
    } else if (id == extra_pic_board_back) {
        c.fill(0, 0, c.width(), c.height(), kExtraBand);
    } else if (id == extra_pic_board_title) {
        c.text(0, 8, "EXTRAS", 3, kExtraGold);
    } else if (id == extra_pic_board_slots) {
        c.border(0, 0, 220, 128, 2, kPictureBorder);
    } else if (id == extra_pic_total_label) {
        c.text(0, 10, "TOTAL", 2, kPictureInk);
        c.text(128, 10, "OF 30", 2, kPictureInk);
    } else if (id >= extra_pic_caption_first && id < extra_pic_caption_first + extra_caption_count) {
        c.text(0, 10, kExtraCaptions[id - extra_pic_caption_first], 2, kPictureInk);
    } else if ((id >= extra_pic_caption_digit0 && id < extra_pic_caption_digit0 + 10) ||
               (id >= extra_pic_digit0 && id < extra_pic_digit0 + 10)) {
        c.digit(id >= extra_pic_digit0 ? id - extra_pic_digit0 : id - extra_pic_caption_digit0);
    } else if (id >= extra_pic_line_first && id < extra_pic_line_first + extra_line_count) {
        const ExtraLine& l = kExtraLines[id - extra_pic_line_first];
        c.text(0, 4, l.before, 1, kPictureInk);
        c.text(l.at + l.gap, 4, l.after, 1, kPictureInk);
    } else if (id >= extra_pic_bonus_first && id < extra_pic_bonus_first + extra_bonus_count) {
        c.panel(0, 0, c.width(), c.height(), 3);
        c.centredText(kExtraBonusWords[id - extra_pic_bonus_first], 4, kExtraGold);
    } else if (id == extra_pic_bonus_title) {
        c.text(0, 8, "BONUS UNLOCKED", 3, kExtraGold);
    } else if (id >= extra_pic_stage_title0 && id < extra_pic_stage_title0 + extra_stage_title_count) {
        const char label[] = { 'S', 'T', 'A', 'G', 'E', ' ', char('1' + (id - extra_pic_stage_title0)), 0 };
        c.text(0, 6, label, 3, kPictureInk);
    } else {
        return false;
    }
    return true;
}

}  // namespace wqcontent
