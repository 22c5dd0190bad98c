// The book games' pictures (src/minigames/book_games/book_pictures.h), drawn for the data
// pack: paper and ribbon colours to stretch, block-letter labels and titles, a red fail line
// and two distance posts.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <string>

#include "book_pictures.h"
#include "picture_canvas.h"
#include "vs_boss_picture_art.h"

namespace wqcontent {

namespace bookart {

inline const std::uint16_t kPaper = argb1555(232, 224, 200);
inline const std::uint16_t kRibbon = argb1555(60, 70, 90);
inline const std::uint16_t kRed = argb1555(220, 40, 40);
inline const std::uint16_t kWood = argb1555(150, 100, 50);

// Centres by a text height of 7 rows per unit of scale: on a canvas 32 high, scale 3 gives 21 rows
// and a top at (32 - 21) / 2 = 5, an odd leftover row falling below. Nothing is painted behind the
// text.
WQ_CONTENT void label(PictureCanvas& c, const std::string& text, int scale, std::uint16_t ink) {
    vsTextCentred(c, (c.height() - 7 * scale) / 2, text, scale, ink);
}
// The panel covers the whole canvas, so it has to go down before the text.
WQ_CONTENT void plate(PictureCanvas& c, const std::string& text, int scale, std::uint16_t ink) {
    c.panel(0, 0, c.width(), c.height(), 3);
    label(c, text, scale, ink);
}
// Back to front: the pole starts at row 24, inside the sign's rows 2 to 26, so the sign drawn
// after it hides its top and leaves no gap. The coordinates are fixed and need a canvas at least
// 60 wide and 64 high.
WQ_CONTENT void post(PictureCanvas& c, std::uint16_t sign) {
    c.fill(28, 24, 36, 64, kWood);
    c.fill(4, 2, 60, 26, sign);
    c.border(4, 2, 60, 26, 2, kPictureOutline);
}

}  // namespace bookart

// The result tells whether the id was one of these pictures; on false the canvas has not been
// touched. The drawing helpers return void, hence the comma before each true.
WQ_CONTENT bool drawBookPicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    using namespace bookart;
    const int id = p.id;
    // Indexed by the id's distance from book_picture_rank0, so the order here must follow the ids.
    static const char* const ranks[book_rank_banners] = { "1ST", "2ND", "3RD", "4TH", "5TH", "NO RANK" };
    if (id >= book_picture_rank0 && id < book_picture_rank0 + book_rank_banners)
        return plate(c, ranks[id - book_picture_rank0], 3, kPictureLogoInk), true;
    // Ids count from zero but titles from one: book_picture_level0 + 2 reads "LEVEL 3".
    if (id >= book_picture_level0 && id < book_picture_level0 + book_level_titles)
        return label(c, "LEVEL " + std::to_string(id - book_picture_level0 + 1), 3, kPictureLogoInk), true;
    switch (id) {
    case book_picture_paper: return c.fill(0, 0, 8, 8, kPaper), true;
    case book_picture_label_page: return label(c, "PAGE", 2, kPictureInk), true;
    case book_picture_label_time: return label(c, "TIME", 2, kPictureInk), true;
    case book_picture_label_split: return label(c, "SPLIT", 2, kPictureInk), true;
    case book_picture_label_km: return label(c, "KM", 3, kPictureInk), true;
    case book_picture_ribbon: return c.fill(0, 0, 8, 8, kRibbon), true;
    case book_picture_fail_line: return c.fill(4, 0, 12, 128, kRed), true;
    // The two posts differ only in the colour of their sign.
    case book_picture_post_low: return post(c, argb1555(240, 240, 240)), true;
    case book_picture_post_high: return post(c, kPictureLogoInk), true;
    case book_picture_grade: return label(c, "GRADE", 2, kPictureInk), true;
    case book_picture_finish: return plate(c, "FINISH", 3, kPictureLogoInk), true;
    case book_picture_record: return label(c, "RECORD", 2, kRed), true;
    case book_picture_review: return plate(c, "REVIEW", 3, kPictureLogoInk), true;
    case book_picture_perfect: return plate(c, "PERFECT", 5, kPictureLogoInk), true;
    case book_picture_unlock: return plate(c, "LEVEL OPEN", 4, kPictureLogoInk), true;
    case book_picture_view_pages: return label(c, "EACH PAGE", 2, kPictureLogoInk), true;
    case book_picture_view_total: return label(c, "RUNNING TOTAL", 2, kPictureLogoInk), true;
    case book_picture_head_page: return label(c, "PAGE", 2, kPictureLogoInk), true;
    case book_picture_head_time: return label(c, "TIME", 2, kPictureLogoInk), true;
    case book_picture_head_target: return label(c, "TARGET", 2, kPictureLogoInk), true;
    case book_picture_arrow:   // a right-pointing triangle
        for (int x = 8; x < 24; ++x) c.fill(x, 4 + (x - 8), x + 1, 28 - (x - 8), kPictureLogoInk);
        return true;
    case book_picture_page_slash:   // as tall as the HUD's score digits beside it
        // Each row is a bar 3 wide, slid left as y grows: it starts at x = 11 on row 4, 8 on row
        // 12 and 3 on row 27. The multiplication must come before the division, since 9 / 24 alone
        // is 0 in integers and the stroke would stand upright.
        for (int y = 4; y < 28; ++y) c.fill(11 - (y - 4) * 9 / 24, y, 14 - (y - 4) * 9 / 24, y + 1, kPictureLogoInk);
        return true;
    default: return false;
    }
}

}  // namespace wqcontent
