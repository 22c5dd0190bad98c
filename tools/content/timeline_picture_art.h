// The timeline scene's instruction pictures (src/frontend/timeline/timeline_pictures.h), drawn
// for the data pack: one line each on a dark band, saying what the demonstration shows at that
// moment. The blinking pair (rows 4 and 5) is one line in two inks.
#pragma once
#include "content_linkage.h"

#include "picture_canvas.h"
#include "timeline_pictures.h"

namespace wqcontent {

inline const std::uint16_t kTimelineBand = argb1555(12, 20, 40);
inline const std::uint16_t kTimelineGold = argb1555(255, 208, 64);
inline const std::uint16_t kTimelineDim = argb1555(150, 130, 70);

inline constexpr const char* kTimelineLines[10] = {
    "A WORD HANGS OVER EACH ZOMBIE",
    "TYPE IT IN ROMAJI TO SHOOT",
    "A ZOMBIE LEFT TOO LONG STRIKES",
    "ITS WORD SHOWS AS IT COMES NEAR",
    "THE NEXT ZOMBIE",
    "THE NEXT ZOMBIE",
    "EVERY RIGHT KEY IS A SHOT",
    "A FINISHED WORD FELLS THE ZOMBIE",
    "THE GAUGE",
    "A FULL GAUGE GIVES A LIFE",
};

WQ_CONTENT bool drawTimelinePicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    for (u32 row = 0; row < 10; ++row) {
        if (p.id != timeline_row_pictures[row]) continue;
        const std::string line = kTimelineLines[row];
        const int width = c.textWidth(line, 2) + 16;
        c.fill(0, 4, width, c.height() - 4, kTimelineBand);
        c.border(0, 4, width, c.height() - 4, 1, kPictureBorder);
        c.text(8, (c.height() - 14) / 2, line, 2, row == 4 ? kTimelineDim : row == 5 ? kTimelineGold : kPictureInk);
        return true;
    }
    return false;
}

}  // namespace wqcontent
