// The keyboard tutorial's pictures (src/frontend/tutorial/tutorial_pictures.h), drawn for the
// data pack: lettering in the game font on panels, the part lists in pale (chosen) and dim
// (not chosen) ink, the key characters in frames.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <string>

#include "menu_mode_picture_art.h"
#include "picture_canvas.h"
#include "tutorial_pictures.h"

namespace wqcontent {

struct TutorialText {
    std::uint16_t id;
    const char* text;
};

// The key characters 0x20..0x7E as full-width Shift-JIS, the game font's glyphs.
inline constexpr std::uint16_t kTutorialWideChars[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C,
    0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257, 0x8258, 0x8146, 0x8147,
    0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268,
    0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285,
    0x8286, 0x8287, 0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293,
    0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,
};

// Our wording, one line each, in the block letters (which have no J, Q, W or Z). The lesson
// cards take two lines (split at "|"): the menu shows them 210 pixels apart, and one line of
// their words was wider than that.
inline constexpr TutorialText kTutorialTexts[] = {
    { 3916, "KEYBOARD LESSONS" },
    { 3556, "LESSON 1|THE KEYS" }, { 3646, "LESSON 2|LETTERS" }, { 3691, "LESSON 3|UNDEAD" }, { 3713, "LESSON 4|PRACTICE" },
    { 3550, "FIND THE KEYS" }, { 3551, "THE HOME KEYS" }, { 3553, "LEFT HAND KEYS" }, { 3554, "RIGHT HAND KEYS" },
    { 3555, "SHIFT AND ENTER" }, { 3552, "LEAVE THE LESSON" },
    { 3557, "1 HOME KEYS" }, { 3559, "2 LEFT HAND" }, { 3561, "3 RIGHT HAND" }, { 3563, "4 SHIFT AND ENTER" }, { 3565, "BACK TO THE MENU" },
    { 3647, "1 FIRST LETTERS" }, { 3649, "2 MORE LETTERS" }, { 3651, "3 MARKS" }, { 3653, "4 ENTER" }, { 3655, "BACK TO THE MENU" },
    { 3629, "AGAIN" }, { 3600, "BACK TO THE LIST" },
    { 3605, "FREE PRACTICE|CHOOSE YOUR SETTINGS" },
    { 3634, "TYPE THE LETTERS" }, { 3631, "FIRST LETTERS" }, { 3632, "FIRST LETTERS  ALL" }, { 3633, "FIRST LETTERS  UNDEAD" },
    { 3635, "MORE LETTERS" }, { 3636, "MORE LETTERS  ALL" }, { 3637, "MORE LETTERS  UNDEAD" }, { 3638, "MARKS" },
    { 3639, "MARKS  ALL" }, { 3640, "MARKS  UNDEAD" }, { 3641, "ENTER" },
    { 3681, "RESULTS" }, { 3682, "YOUR GRADES" }, { 3686, "LATE KEYS AGAIN" }, { 3687, "ON TO THE NEXT PART" },
    { 3683, "YOUR LATE KEYS" }, { 3567, "THE UNDEAD CARRY KEYS" }, { 3568, "TYPE ONE TO STOP IT" },
    { 3920, "LOOK AT THE SCREEN" }, { 3922, "TYPE THE LIT KEY" }, { 3924, "ENTER TO GO ON" },
    { 3750, "NOT YET" }, { 3926, "PASSED" },
    { 3688, "TYPE AT THE UNDEAD" }, { 3692, "AGAIN" }, { 3694, "SHOW ME AGAIN" }, { 3696, "NEXT" }, { 3707, "AND NOW" },
    { 3708, "FREE PRACTICE" }, { 3716, "TEXT LEVEL" }, { 3718, "NUMBERS" }, { 3720, "MARKS" }, { 3722, "HOW MANY" },
    { 3714, "START" }, { 3724, "BACK TO THE MENU" },
    { 3751, "CHOOSE A LESSON" }, { 3752, "FIND EVERY KEY" }, { 3753, "TYPE LETTER BY LETTER" },
    { 3754, "TYPE AT THE UNDEAD" }, { 3755, "PRACTISE AS YOU LIKE" }, { 3756, "NOT OPEN YET" },
    { 3766, "" },
};

// The lesson menu's cards: the lesson's number large and its subject under it, on the mode
// select's frame (the plate's middle 212 pixels).
inline constexpr const char* kTutorialCardLines[4][2] = {
    { "LESSON 1", "THE KEYS" }, { "LESSON 2", "LETTERS" }, { "LESSON 3", "UNDEAD" }, { "LESSON 4", "PRACTICE" },
};

// Free practice's rows start at the left of their pictures: a setting's value is drawn right of
// its row, where centred words ran under it.
WQ_CONTENT bool practiceRow(std::uint16_t id) { return id >= 3714 && id <= 3725; }

WQ_CONTENT bool drawTutorialPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const int id = p.id;
    const auto ink = [](bool chosen) { return chosen ? kPictureInk : argb1555(120, 130, 160); };
    if (id >= tutorial_key_picture_first && id < tutorial_key_picture_first + 96) {
        const unsigned ch = unsigned(id - tutorial_key_picture_first);
        c.panel(0, 0, c.width(), c.height(), 3);
        if (font && ch > 0 && ch < 95) {
            const char text[3] = { char(kTutorialWideChars[ch] >> 8), char(kTutorialWideChars[ch] & 0xFF), 0 };
            c.centredGlyphText((c.height() - 24) / 2, text, *font, kPictureLogoInk);
        }
        return true;
    }
    if (id >= 3767 && id <= 3774) {   // fingers 0..7, little finger of the left hand first
        c.fill(0, 0, c.width(), c.height(), argb1555(60, 40, 30));
        modeTextCentred(c, (c.height() - 21) / 2, std::string(1, char('1' + (id - 3767))), 3, kPictureInk);
        return true;
    }
    if (id >= tutorial_menu_picture_card0 && id < tutorial_menu_picture_card0 + 4) {
        const auto& lines = kTutorialCardLines[id - tutorial_menu_picture_card0];
        modeTextCentred(c, 40, lines[0], 3, kPictureLogoInk);
        modeTextCentred(c, 76, lines[1], 2, kPictureInk);
        return true;
    }
    if (id == 3779) return c.border(0, 0, c.width(), c.height(), 4, kPictureLogoInk), true;
    if (id == tutorial_picture_gauge) {
        const int x0 = tutorial_gauge_trough_x, y0 = tutorial_gauge_trough_y;
        const int x1 = x0 + tutorial_gauge_trough_w, y1 = y0 + tutorial_gauge_trough_h;
        modeText(c, 8, (32 - 14) / 2, "TIME", 2, kPictureInk);
        c.fill(x0, y0, x1, y1, argb1555(16, 20, 40));
        c.border(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 2, kPictureBorder);
        c.fill(x0, 32 + y0, x1, 32 + y1, kPictureDigit);
        c.fill(x0, 32 + y0, x1, 32 + y0 + 3, argb1555(255, 255, 200));   // a lighter top edge
        return true;
    }
    if (id >= 3667 && id <= 3679) {   // ratings: a bar that grows with the slowness
        const int n = id - 3666;
        c.fill(2, 8, 2 + n * 4, 24, n < 5 ? argb1555(80, 200, 80) : n < 9 ? argb1555(220, 200, 60) : argb1555(220, 60, 60));
        return true;
    }
    for (const TutorialText& t : kTutorialTexts) {
        // A part-list item's unchosen twin is the next id.
        const bool twin = id == t.id + 1 && (t.id == 3557 || t.id == 3559 || t.id == 3561 || t.id == 3563 ||
                                             t.id == 3565 || t.id == 3647 || t.id == 3649 || t.id == 3651 ||
                                             t.id == 3653 || t.id == 3655 || t.id == 3629 || t.id == 3600 ||
                                             t.id == 3692 || t.id == 3694 || t.id == 3696 || t.id == 3716 ||
                                             t.id == 3718 || t.id == 3720 || t.id == 3722 || t.id == 3714 ||
                                             t.id == 3724);
        if (id != t.id && !twin) continue;
        if (t.id == 3916 || t.id == 3681 || t.id == 3605) c.panel(0, 0, c.width(), c.height(), 3);
        const std::string text = t.text;
        const std::size_t split = text.find('|');
        if (split != std::string::npos) {
            modeTextCentred(c, c.height() / 2 - 16, text.substr(0, split), 2, ink(!twin));
            modeTextCentred(c, c.height() / 2 + 2, text.substr(split + 1), 2, ink(!twin));
        } else if (t.id == 3755 || t.id == 3756) {
            // Drawn 17 pixels higher than the other lessons' words, under the key help that
            // ends just above them: the words keep to the picture's foot.
            modeTextCentred(c, c.height() - 15, text, 2, ink(!twin));
        } else if (practiceRow(t.id)) {
            modeText(c, 8, (c.height() - 14) / 2, text, 2, ink(!twin));
        } else if (!text.empty()) {
            modeTextCentred(c, (c.height() - 14) / 2, text, 2, ink(!twin));
        }
        return true;
    }
    return false;
}

}  // namespace wqcontent
