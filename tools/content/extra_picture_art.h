// The extras screen's pictures (src/frontend/extras/extra_pictures.h), drawn for the data
// pack: drawPicture asks here first. Block letters and digits on clear ground, two pixels a dot
// so that they read at 640 x 480; each condition line leaves a gap where the board draws its threshold.
//
// The board places every picture at a fixed point, so the words are laid out round those
// points: the numbers the board draws into a line stand 13 pixels a digit from the line's
// gap, and the text after them starts a space further on.
#pragma once
#include "content_linkage.h"

#include "extra_pictures.h"
#include "picture_canvas.h"
#include "vs_boss_picture_art.h"

namespace wqcontent {

inline const std::uint16_t kExtraBand = argb1555(16, 24, 56);
inline const std::uint16_t kExtraGold = argb1555(255, 208, 64);
inline const std::uint16_t kExtraRule = argb1555(120, 136, 200);

inline constexpr int kExtraTextScale = 2;      // 14 pixels high in the 16-pixel lines
inline constexpr int kExtraDigitStep = 13;     // the board's x step between digits
inline constexpr int kExtraWordGap = 6;        // between a number and its words
// The pictures placed at x 63 and 64 start their words this far in: the tally's panel has its
// frame at 64 and its inside from 72.
inline constexpr int kExtraInset = 10;

// Pixels `digits` numbers of the board take from their first x.
inline constexpr int extraDigitsWidth(int digits) {
    return digits > 0 ? (digits - 1) * kExtraDigitStep + int(extra_digit_ink) : 0;
}

// A condition line: words before the threshold, where its digits start and how many there
// are, and words after them. The words before a number start the line as the other lines do.
struct ExtraLine {
    const char* before;
    int at;       // where the digits start in the line (the board's x minus the line's 287)
    int digits;   // 0: the line has no number
    const char* after;
};
inline constexpr ExtraLine kExtraLines[extra_line_count] = {
    { "CLEAR THE STAGE", 0, 0, "" },
    { "", 0, 4, "POINTS OR MORE" },
    { "KEYS", 53, 2, "PER CENT RIGHT" },
    { "AWARDS", 120, 2, "OR MORE" },
    { "NO CONTINUE", 0, 0, "" },
};
inline constexpr const char* kExtraCaptions[extra_caption_count] = { "BONUS PAGE OPEN", "EXTRAS OF THE STAGE",
                                                                      "ALL FIVE COLLECTED", "" };
// Caption 3 holds the count of new extras at x 88 (the board draws it at 298, the caption at 210).
inline constexpr int kExtraNewDigitAt = 88;
inline constexpr const char* kExtraNewBefore = "YOU GOT";
inline constexpr const char* kExtraNewAfter = "NEW";
inline constexpr const char* kExtraBonusWords[extra_bonus_count] = { "SOUND ROOM", "CHARACTER CARDS", "NIGHT STAGE",
                                                                     "HARD WORDS", "SECRET ENDING", "GOLD TYPIST" };
// The total's label: TOTAL before the count, which the board draws 97 pixels in, and OF 30 on a
// second row ending under the count, so that nothing passes the panels' right edges (576).
inline constexpr int kExtraTotalAt = 529 - 432;
inline constexpr int kExtraTotalOfRow = 18;

WQ_CONTENT bool drawExtraPicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    const u16 id = p.id;
    const int s = kExtraTextScale;
    if (id == extra_pic_mark) {
        c.fill(4, 4, 28, 28, kPictureOutline);
        c.fill(6, 6, 26, 26, kExtraGold);
        c.centredText("X", 2, kPictureOutline);
    } else if (id == extra_pic_board_back) {
        c.fill(0, 0, c.width(), c.height(), kExtraBand);
    } else if (id == extra_pic_board_title) {
        // Above the band, which starts 21 pixels down.
        vsText(c, kExtraInset, 0, "EXTRAS", 3, kExtraGold);
    } else if (id == extra_pic_board_slots) {
        // A rule between the marks' steps (x up to 248) and the condition lines (from 287).
        c.fill(206, 0, 208, 116, kExtraRule);
    } else if (id == extra_pic_total_label) {
        vsText(c, kExtraTotalAt - kExtraWordGap - vsTextWidth("TOTAL", s), 1, "TOTAL", s, kPictureInk);
        const int of_right = kExtraTotalAt + extraDigitsWidth(2);
        vsText(c, of_right - vsTextWidth("OF 30", s), kExtraTotalOfRow, "OF 30", s, kPictureInk);
    } else if (id == extra_pic_caption_first + 3) {
        vsText(c, kExtraNewDigitAt - kExtraWordGap - vsTextWidth(kExtraNewBefore, s), 1, kExtraNewBefore, s, kPictureInk);
        vsText(c, kExtraNewDigitAt + int(extra_digit_ink) + kExtraWordGap, 1, kExtraNewAfter, s, kPictureInk);
    } else if (id >= extra_pic_caption_first && id < extra_pic_caption_first + extra_caption_count) {
        vsText(c, 0, 1, kExtraCaptions[id - extra_pic_caption_first], s, kPictureInk);
    } else if ((id >= extra_pic_caption_digit0 && id < extra_pic_caption_digit0 + 10) ||
               (id >= extra_pic_digit0 && id < extra_pic_digit0 + 10)) {
        c.digit(id >= extra_pic_digit0 ? id - extra_pic_digit0 : id - extra_pic_caption_digit0, int(extra_digit_ink));
    } else if (id >= extra_pic_line_first && id < extra_pic_line_first + extra_line_count) {
        const ExtraLine& l = kExtraLines[id - extra_pic_line_first];
        if (l.digits == 0) {
            vsText(c, 0, 1, l.before, s, kPictureInk);
        } else {
            if (*l.before) vsText(c, 0, 1, l.before, s, kPictureInk);
            vsText(c, l.at + extraDigitsWidth(l.digits) + kExtraWordGap, 1, l.after, s, kPictureInk);
        }
    } else if (id >= extra_pic_bonus_first && id < extra_pic_bonus_first + extra_bonus_count) {
        c.panel(kExtraInset - 2, 0, c.width() - kExtraInset + 2, c.height(), 3);
        c.centredText(kExtraBonusWords[id - extra_pic_bonus_first], 4, kExtraGold);
    } else if (id == extra_pic_bonus_title) {
        vsText(c, kExtraInset, 8, "BONUS UNLOCKED", 3, kExtraGold);
    } else if (id >= extra_pic_stage_title0 && id < extra_pic_stage_title0 + extra_stage_title_count) {
        // Low in its picture: the title's place (y 47) lies on the panels' top edges, so the
        // words stand inside the frame beneath them.
        const char label[] = { 'S', 'T', 'A', 'G', 'E', ' ', char('1' + (id - extra_pic_stage_title0)), 0 };
        vsText(c, kExtraInset, 28, label, 3, kPictureInk);
    } else {
        return false;
    }
    return true;
}

}  // namespace wqcontent
