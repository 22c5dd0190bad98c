// The drill mode's pictures (src/minigames/drill_pictures.h), drawn for the data pack:
// drawPicture asks here first. The ring's icons are coloured tiles with the drill's name; the
// captions, signs and labels are block letters.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <string>

#include "drill_pictures.h"
#include "picture_canvas.h"
#include "vs_boss_picture_art.h"

namespace wqcontent {

// Our names of the drills by id, in the block letters the canvas has (no J, Q, W or Z).
inline constexpr const char* kDrillNames[14] = {
    "THIRTY", "COMBO", "RAPID", "TIME SHOT", "LIFE RUN", "ONE SHOT", "NINETY",
    "SURGE", "HOLD", "ENDLESS", "RHYTHM", "STEADY", "PROGRESS", "RANKINGS",
};
// Indexed by a picture's offset from drill_picture_caption0, so the order must follow those ids
// and drill_caption_count may not exceed six.
inline constexpr const char* kDrillCaptions[6] = {
    "COUNT DRILLS", "THE RANKINGS", "SHOT DRILLS", "PROGRESS DRILL", "SPEED DRILLS", "ENDURANCE",
};

// Takes the drill's index, not its picture id. The index picks the name, and its remainder by 4
// the ground colour, so drills 0, 4, 8 and 12 share one.
WQ_CONTENT void drillIcon(PictureCanvas& c, std::uint32_t drill) {
    const std::uint16_t grounds[4] = { argb1555(30, 110, 150), argb1555(150, 80, 30), argb1555(60, 130, 60),
                                       argb1555(120, 50, 120) };
    constexpr int left = 30, right = 228, top = 4, bottom = 124;
    c.fill(left, top, right, bottom, grounds[drill % 4]);
    c.border(left, top, right, bottom, 3, kPictureInk);
    const std::string label = kDrillNames[drill % 14];
    // The tile is 198 wide and keeps 8 clear, so a name wider than 190 at scale 3 drops to scale
    // 2; the smaller size is not measured again.
    const int scale = vsTextWidth(label, 3) > right - left - 8 ? 2 : 3;
    // A glyph is 7 rows high per unit of scale, so at scale 3 the text is 21 high and starts at y
    // (128 - 21) / 2 = 53.
    vsText(c, (left + right - vsTextWidth(label, scale)) / 2, (top + bottom - 7 * scale) / 2, label, scale, kPictureInk);
}

WQ_CONTENT void drillPanelText(PictureCanvas& c, const char* text) {
    c.panel(0, 0, c.width(), c.height(), 3);
    // 14 is the height of text at scale 2, so the two numbers must change together.
    vsTextCentred(c, (c.height() - 14) / 2, text, 2, kPictureInk);
}

// Both goal tables run parallel to the picture id arrays that drawDrillPicture searches: entry i
// is the wording for array entry i.
inline constexpr const char* kDrillGoalUnits[3] = { "HITS", "KOS", "SEC" };
inline constexpr const char* kDrillGoalKinds[3] = { "OR LESS", "OR MORE", "OR FEWER" };

// Returns true once it has drawn the picture and false, with the canvas untouched, for an id it
// does not know. In each return the comma operator draws first and then yields true. The font goes
// unused, since all words here are block letters.
WQ_CONTENT bool drawDrillPicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    const int id = p.id;
    // Goal units, goal kinds and icons are found by searching their id arrays, so those ids need
    // not be consecutive; the captions below do rely on consecutive ids.
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (id == drill_goal_unit_pictures[i]) return vsText(c, 0, 4, kDrillGoalUnits[i], 1, kPictureInk), true;
        if (id == drill_goal_kind_pictures[i]) return vsText(c, 3, 4, kDrillGoalKinds[i], 1, kPictureInk), true;
    }
    for (std::uint32_t i = 0; i < 14; ++i)
        if (id == drill_icon_pictures[i]) return drillIcon(c, i), true;
    // The cast keeps the comparison signed like id. The third caption, drill_picture_caption0 + 2,
    // reads "SHOT DRILLS".
    if (id >= drill_picture_caption0 && id < drill_picture_caption0 + int(drill_caption_count))
        return vsTextCentred(c, (c.height() - 14) / 2, kDrillCaptions[id - drill_picture_caption0], 2, kPictureLogoInk), true;
    switch (id) {
    case drill_picture_goal_none: return vsText(c, 2, 4, "OTHERWISE", 1, kPictureInk), true;
    // The subtracted height is 7 times the scale: 28 at scale 4 here, 35 at scale 5 for the finish
    // picture. A new scale needs a new height to stay centred.
    case drill_picture_title: return vsTextCentred(c, (c.height() - 28) / 2, "DRILLS", 4, kPictureLogoInk), true;
    case drill_picture_finish: return vsTextCentred(c, (c.height() - 35) / 2, "FINISH", 5, kPictureLogoInk), true;
    case drill_picture_intro_hint: return drillPanelText(c, "ENTER START   ESC BACK"), true;
    case drill_picture_result: return vsTextCentred(c, (c.height() - 28) / 2, "RESULT", 4, kPictureLogoInk), true;
    case drill_picture_grade: return vsText(c, 4, 9, "GRADE", 2, kPictureInk), true;
    case drill_picture_rank: return vsText(c, 4, 9, "RANK", 2, kPictureInk), true;
    case drill_picture_question: return drillPanelText(c, "PRACTISE THE MISSED KEYS"), true;
    case drill_picture_answer_practice: return vsTextCentred(c, 9, "PRACTISE", 2, kPictureInk), true;
    case drill_picture_answer_menu: return vsTextCentred(c, 9, "BACK TO MENU", 2, kPictureInk), true;
    case drill_picture_not_ranked: return vsText(c, 4, 9, "NOT RANKED", 2, kPictureInk), true;
    case drill_picture_name_hint: return vsText(c, 4, 9, "TYPE A NAME AND PRESS ENTER", 2, kPictureInk), true;
    case drill_picture_label_time: return vsText(c, 1, 1, "TIME", 2, kPictureInk), true;
    case drill_picture_label_count: return vsText(c, 1, 1, "COUNT", 2, kPictureInk), true;
    case drill_picture_label_accuracy: return vsText(c, 1, 1, "ACCURACY", 2, kPictureInk), true;
    case drill_picture_key_hint: return vsText(c, 4, 9, "PRESS ENTER", 2, kPictureInk), true;
    default: return false;
    }
}

}  // namespace wqcontent
