// The data pack's picture groups (picture_content.h says which exist and where each picture
// lies): the pixels of every picture drawn here from shapes, a small block alphabet of the
// project's own and the game font's glyphs, packed with the game's LZ stream into items of
// "TEX.HAB". Used by make_data_pack, the tests and the fuzz seeds; not part of the game.
//
// The glyphs come as the bytes of "font.bin" (font_content.h rasterises them on the build
// machine with FreeType, which this header must not need: it is built for Windows too). Given
// no font, the pictures keep their Latin lettering and leave out their Japanese captions.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "banner_picture_art.h"
#include "caption_banner_picture_art.h"
#include "caption_picture_art.h"
#include "continue_picture_art.h"
#include "ending_picture_art.h"
#include "extra_picture_art.h"
#include "duel_picture_art.h"
#include "enemy_a_picture_art.h"
#include "boss45_picture_art.h"
#include "boss_card_art.h"
#include "enemy_b_picture_art.h"
#include "event_message_picture_art.h"
#include "book_picture_art.h"
#include "orb_boss_picture_art.h"
#include "game_over_picture_art.h"
#include "loading_backdrop_art.h"
#include "lz_packer.h"
#include "menu_mode_picture_art.h"
#include "menu_picture_art.h"
#include "minigame_picture_art.h"
#include "mounted_boss_picture_art.h"
#include "drill_picture_art.h"
#include "course_picture_art.h"
#include "goal_picture_art.h"
#include "mission_picture_art.h"
#include "name_entry_picture_art.h"
#include "options_picture_art.h"
#include "panel_model_pack.h"
#include "password_picture_art.h"
#include "pause_picture_art.h"
#include "picture_canvas.h"
#include "tutorial_picture_art.h"
#include "picture_content.h"
#include "rank_picture_art.h"
#include "rank_screen_picture_art.h"
#include "score_entry_picture_art.h"
#include "stage_picture_art.h"
#include "stage_select_picture_art.h"
#include "tally_picture_art.h"
#include "timeline_picture_art.h"
#include "versus_picture_art.h"
#include "title_card_picture_art.h"
#include "vs_boss_picture_art.h"
#include "quiz_picture_art.h"

namespace wqcontent {

// The title logo across its five strips: strip k is the picture of columns 128k..128k+127.
// The game's name in block letters, and with the font its Japanese caption beneath.
WQ_CONTENT PictureCanvas titleLogo(PictureFont font = nullptr) {
    PictureCanvas c(640, 128);
    c.fill(0, 16, 640, 112, kPictureLogo);
    c.border(0, 16, 640, 112, 4, kPictureBorder);
    c.text((640 - c.textWidth("GORVALUNE", 7)) / 2, 25, "GORVALUNE", 7, kPictureLogoInk);
    if (font) c.centredGlyphText(kTitleCaptionTop, kTitleCaption, *font, kPictureInk);
    return c;
}

// A HUD digit: the HUD models' 5 x 7 pixel font (the same figures as the combo counter, a 1
// with its flag and foot), each dot two pixels wide and four tall, outlined in black
// and centred, so that a score reads at a glance over the stage.
inline constexpr int kHudDigitDotWidth = 2, kHudDigitDotHeight = 4;
WQ_CONTENT void hudDigit(PictureCanvas& c, unsigned d) {
    const PixelGlyph* g = pixelGlyph(char('0' + d % 10));
    if (!g) return;
    const int w = 5 * kHudDigitDotWidth, h = 7 * kHudDigitDotHeight;
    const int x0 = (c.width() - w) / 2, y0 = (c.height() - h) / 2;
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (g->rows[row][col] != '#') continue;
                const int x = x0 + col * kHudDigitDotWidth, y = y0 + row * kHudDigitDotHeight;
                if (pass == 0) c.fill(x - 1, y - 1, x + kHudDigitDotWidth + 1, y + kHudDigitDotHeight + 1, kPictureOutline);
                else c.fill(x, y, x + kHudDigitDotWidth, y + kHudDigitDotHeight, kPictureDigit);
            }
}

// Each screen's art: it draws the pictures it knows and answers true for them. The ids are unique
// in the picture table, so an id that two of them answer for is a range reaching past its own
// pictures onto another screen's.
using PictureDrawer = bool (*)(PictureCanvas&, const picture_def&, PictureFont);
inline const PictureDrawer kPictureDrawers[] = {
    drawSelectPicture,
    drawMenuModePicture,
    drawBannerPicture,
    drawCaptionPicture,
    drawTallyPicture,
    drawScoreEntryPicture,
    drawStagePicture,
    drawNameEntryPicture,
    drawPausePicture,
    drawContinuePicture,
    drawLoadingBackdropPicture,
    [](PictureCanvas& c, const picture_def& p, PictureFont) { return drawMenuPicture(c, p); },
    drawRankPicture,
    drawRankScreenPicture,
    drawOptionsPicture,
    drawTitleCardPicture,
    drawMissionPicture,
    drawVsBossPicture,
    drawEndingPicture,
    drawEnemyAPicture,
    drawPasswordPicture,
    drawVersusPicture,
    drawGameOverPicture,
    drawMinigamePicture,
    drawBoss45Picture,
    drawOrbBossPicture,
    [](PictureCanvas& c, const picture_def& p, PictureFont) { return drawCaptionBannerPicture(c, p); },
    drawQuizPicture,
    drawTutorialPicture,
    drawDrillPicture,
    drawCoursePicture,
    drawExtraPicture,
    drawGoalPicture,
    drawMountedBossPicture,
    drawBossCardPicture,
    drawEnemyBPicture,
    drawBookPicture,
    drawTimelinePicture,
    drawDuelPicture,
    drawEventMessagePicture,
};

// One picture's canvas, by its id. With `claims`, every screen's art is asked and *claims counts
// those that answered (the first one's drawing is kept); without, the first answer ends the search.
WQ_CONTENT PictureCanvas drawPicture(const picture_def& p, PictureFont font = nullptr, std::uint32_t* claims = nullptr) {
    PictureCanvas c(p.width, p.height);
    bool drawn = false;
    for (PictureDrawer draw : kPictureDrawers) {
        if (!drawn) {
            drawn = draw(c, p, font);
            if (drawn && claims) ++*claims;
        } else if (!claims) {
            break;
        } else {
            PictureCanvas scratch(p.width, p.height);
            if (draw(scratch, p, font)) ++*claims;
        }
    }
    if (drawn) return c;
    const u16 id = p.id;
    if (id >= picture_credit_digit0 && id < picture_credit_digit0 + 10) {
        c.digit(id - picture_credit_digit0);
    } else if (id >= picture_hud_digit0 && id < picture_hud_digit0 + 10) {
        hudDigit(c, id - picture_hud_digit0);
    } else if (id >= picture_title_strip0 && id < picture_title_strip0 + 5) {
        const PictureCanvas logo = titleLogo(font);
        const int x0 = (id - picture_title_strip0) * 128;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, logo.at(x0 + x, y));
    } else if (id == picture_credit_panel || id == picture_hud_gauge_fill + 3 || id == picture_side_panel) {
        c.panel(0, 0, c.width(), c.height(), 3);
    } else if (id == picture_page_frame) {
        // The book's title tab. The page-turn marks are drawn over its left half on the
        // pages whose tab stands at the top (x 106 and 406, 42 and 86 pixels into the tab):
        // the title keeps to the right of them.
        constexpr int title_left = 132;
        c.panel(0, 0, c.width(), c.height(), 3);
        c.text(title_left, (c.height() - 7 * 2) / 2, "RANKING", 2, kPictureInk);
    } else if (id >= picture_page_arrow0 && id < picture_page_arrow0 + 3) {
        // The page-turn marks, a left and a right arrowhead: white over the score tables,
        // grey over a result that stayed out of the ranking, gold over one that entered it.
        const std::uint16_t inks[3] = { kPictureInk, argb1555(160, 160, 168), argb1555(255, 208, 64) };
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 1; y < 15; ++y) {
                const int reach = 7 - (y < 8 ? 7 - y : y - 8);   // 0 at the tips' rows, 6 in the middle
                for (int x = 0; x <= reach; ++x)
                    for (int side = 0; side < 2; ++side) {
                        const int px = side ? 30 - 7 + x : 1 + 7 - x;
                        if (pass == 0) c.fill(px - 1, y - 1, px + 2, y + 2, kPictureOutline);
                        else c.set(px, y, inks[id - picture_page_arrow0]);
                    }
            }
    } else if (id == picture_splash) {
        // The splash: the game's name on a framed panel.
        c.panel(0, 0, c.width(), c.height(), 6);
        c.centredText("GORVALUNE", 8, kPictureLogoInk);
        if (font) c.centredGlyphText(kSplashCaptionTop, kTitleCaption, *font, kPictureInk);
    } else if (id == picture_message_frame) {
        // The nine-cell frame takes the outer quarters as corners and edges, the middle half
        // as the fill: a border two pixels wide on a one-pixel clear margin.
        c.fill(1, 1, 31, 31, kPicturePanel);
        c.border(1, 1, 31, 31, 2, kPictureBorder);
    } else if (id >= picture_hud_gauge_fill && id < picture_hud_gauge_fill + 3) {
        const std::uint16_t colours[3] = { argb1555(64, 224, 64), argb1555(224, 64, 32), argb1555(32, 32, 48) };
        c.fill(0, 0, c.width(), c.height(), colours[id - picture_hud_gauge_fill]);
    } else if (id == picture_score_plate0 || id == picture_score_plate0 + 1) {
        // A score plate: a dark panel with a thin rim and its player's label over the digits,
        // which the panel task draws into its lower part (rows 20 to 44).
        c.fill(0, 0, c.width(), 48, argb1555(24, 28, 44));
        c.border(0, 0, c.width(), 48, 2, id == picture_score_plate0 ? argb1555(96, 160, 255) : argb1555(255, 120, 96));
        c.text(8, 4, id == picture_score_plate0 ? "1P SCORE" : "2P SCORE", 2, kPictureInk);
    } else if (id == picture_hud_chain_mark) {
        // A chain link: a gold ring, outlined, open in the middle so the marked word's glyph
        // it sits over still shows through.
        const int cx = c.width() / 2, cy = c.height() / 2;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 >= 10 * 10 && d2 <= 15 * 15) c.set(x, y, kPictureOutline);
                if (d2 >= 11 * 11 && d2 <= 14 * 14) c.set(x, y, kPictureLogoInk);
            }
    } else if (id == picture_credit_label) {
        // The credit count's digits are drawn over the label's right quarter (82 pixels
        // right of where the label starts): the word keeps to the left of them.
        c.text(4, (c.height() - 7 * 2) / 2, "CREDIT", 2, kPictureInk);
    } else {
        const char* words = id == picture_credit_continue ? "CONT"
                            : id == picture_credit_start    ? "START"
                            : id == picture_credit_free_play ? "FREE PLAY"
                            : id == picture_credit_prompt   ? "INSERT COIN"
                            : id == picture_title_prompt    ? "PRESS START"
                            : id == picture_hud_points      ? "PTS"
                                                            : "";
        const int scale = c.height() >= 32 ? 3 : 2;
        c.centredText(words, scale, kPictureInk);
    }
    return c;
}

// The unpacked bytes of defined group d: each picture at its record's offset.
WQ_CONTENT std::vector<std::uint8_t> pictureGroupPixels(std::uint32_t d, PictureFont font = nullptr) {
    const picture_group_def& group = picture_groups_defined[d];
    std::vector<std::uint8_t> out(picture_group_bytes(d), 0);
    for (std::uint32_t k = 0; k < group.count; ++k) {
        std::vector<std::uint8_t> bytes;
        std::uint32_t claims = 0;
        drawPicture(group.pictures[k], font, &claims).appendTo(bytes);
        if (claims > 1)
            throw std::runtime_error("picture " + std::to_string(group.pictures[k].id) + " of group " +
                                     std::to_string(group.group) + " is drawn by " + std::to_string(claims) +
                                     " screens' art");
        std::memcpy(out.data() + picture_records_defined[d][k].data_offset, bytes.data(), bytes.size());
    }
    return out;
}

// The items of "TEX.HAB" for every defined group.
WQ_CONTENT std::vector<wqfix::HabItemInput> pictureGroupItems(PictureFont font = nullptr) {
    std::vector<wqfix::HabItemInput> items;
    for (std::uint32_t d = 0; d < picture_groups_defined_count; ++d)
        items.push_back({ picture_groups_defined[d].name, lzPackItem(pictureGroupPixels(d, font)) });
    return items;
}

}  // namespace wqcontent
