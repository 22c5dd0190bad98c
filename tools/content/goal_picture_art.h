// The goal courses' pictures (src/stage/goal/goal_pictures.h), drawn for the data pack:
// drawPicture asks here first. The header and signs are block lettering; a course tab names the
// course by its number on a panel, above the card whose tile carries the course's name.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <string>

#include "goal_pictures.h"
#include "picture_canvas.h"
#include "vs_boss_picture_art.h"

namespace wqcontent {

WQ_CONTENT bool drawGoalPicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    for (int course = 0; course < 5; ++course)
        if (p.id == goal_tab_pictures[course]) {
            c.panel(0, 0, c.width(), c.height(), 3);
            vsTextCentred(c, (c.height() - 14) / 2, "COURSE " + std::to_string(course + 1), 2, kPictureLogoInk);
            return true;
        }
    switch (p.id) {
    case goal_picture_header: return vsTextCentred(c, (c.height() - 28) / 2, "GOAL COURSES", 3, kPictureLogoInk), true;
    case goal_picture_guide_panel:
        c.panel(0, 0, c.width(), c.height(), 3);
        vsTextCentred(c, (c.height() - 14) / 2, "CHOOSE A COURSE", 2, kPictureInk);
        return true;
    case goal_picture_ready: return vsTextCentred(c, (c.height() - 35) / 2, "READY", 5, kPictureLogoInk), true;
    case goal_picture_go: return vsTextCentred(c, (c.height() - 35) / 2, "GO", 5, kPictureLogoInk), true;
    // Shown as every course ends, by its goal or by a hit: it tells the end, not a win.
    case goal_picture_clear: return vsTextCentred(c, (c.height() - 35) / 2, "FINISH", 5, kPictureLogoInk), true;
    default: return false;
    }
}

}  // namespace wqcontent
