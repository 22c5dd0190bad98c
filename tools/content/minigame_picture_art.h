// The mini-game mode's pictures (src/minigames/minigame_pictures.h), drawn for the data pack:
// drawPicture asks here first. The hub's icons are coloured tiles with the game's number, its
// captions and descriptions block letters; the countdown and finish signs and the timed games'
// HUD are lettering and digits.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <string>

#include "minigame_pictures.h"
#include "picture_canvas.h"
#include "vs_boss_picture_art.h"

namespace wqcontent {

// Our names of the fourteen games by menu index, and the rankings entry.
// Our names of the fourteen games by menu index, and the rankings entry, in the block letters
// the canvas has (no J, Q, W or Z).
inline constexpr const char* kMinigameNames[15] = {
    "PICTURE GUESS", "PASSAGE TYPING", "MARATHON", "HEADINGS", "CHAIN DUEL", "CARD GAME", "THEME DUEL",
    "PHRASE SURVIVAL", "FALLING TEXT", "THIRTY HITS", "TIME RUN", "STREET FIGHT", "LAST STAND", "ONE LINE",
    "RANKINGS",
};
inline constexpr const char* kMinigameHints[15] = {
    "NAME THE PICTURE", "TYPE THE PASSAGE", "TYPE AND KEEP GOING", "READ THE HEADINGS", "CHAIN THE TERMS",
    "TURN THE CARDS", "A THEME FOR A PAIR", "TYPE THE MARKED PART", "CATCH THE LETTERS", "STOP THIRTY FOES",
    "SURVIVE THE TIME", "HOLD THE STREET", "DO NOT BE HIT", "HITS COST TIME", "THE BEST RESULTS",
};

WQ_CONTENT void minigameIcon(PictureCanvas& c, std::uint32_t index) {
    const std::uint16_t grounds[5] = { argb1555(40, 90, 170), argb1555(150, 40, 40), argb1555(40, 130, 60),
                                       argb1555(150, 110, 30), argb1555(100, 50, 140) };
    // Drawn 24 pixels left of the ring's frame: the tile fills the frame's inside.
    constexpr int left = 30, right = 228, top = 4, bottom = 124;
    c.fill(left, top, right, bottom, grounds[index % 5]);
    c.border(left, top, right, bottom, 3, kPictureInk);
    if (index >= 9 && index <= 13) {
        // The timed games are also the goal courses' cards: their tiles name the course, a
        // word a line, so the course menu reads as courses and not as game numbers.
        const std::string name = kMinigameNames[index];
        const std::size_t gap = name.find(' ');
        const std::string lines[2] = { name.substr(0, gap), gap == std::string::npos ? "" : name.substr(gap + 1) };
        const int n = lines[1].empty() ? 1 : 2, y0 = (top + bottom - (n * 21 + (n - 1) * 10)) / 2;
        for (int i = 0; i < n; ++i)
            vsText(c, (left + right - vsTextWidth(lines[i], 3)) / 2, y0 + i * 31, lines[i], 3, kPictureInk);
        return;
    }
    const std::string label = index == 14 ? "RANK" : std::to_string(2 * index + 1);
    vsText(c, (left + right - vsTextWidth(label, 6)) / 2, (top + bottom - 42) / 2, label, 6, kPictureInk);
}

WQ_CONTENT bool drawMinigamePicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    const int id = p.id;
    for (std::uint32_t i = 0; i < 15; ++i) {
        if (id == minigame_icon_pictures[i]) return minigameIcon(c, i), true;
        if (id == minigame_caption_pictures[i]) return vsTextCentred(c, (c.height() - 14) / 2, kMinigameNames[i], 2, kPictureLogoInk), true;
        if (id == minigame_description_pictures[i]) {
            c.panel(0, 0, c.width(), c.height(), 3);
            vsTextCentred(c, (c.height() - 21) / 2, kMinigameHints[i], 3, kPictureInk);
            return true;
        }
    }
    switch (id) {
    case minigame_picture_title: return vsTextCentred(c, (c.height() - 28) / 2, "MINI GAMES", 4, kPictureLogoInk), true;
    case minigame_picture_intro:
        c.panel(0, 0, c.width(), c.height(), 3);
        vsTextCentred(c, (c.height() - 14) / 2, "CHOOSE A GAME", 2, kPictureInk);
        return true;
    case minigame_picture_ready: return vsTextCentred(c, (c.height() - 35) / 2, "READY", 5, kPictureLogoInk), true;
    case minigame_picture_go: return vsTextCentred(c, (c.height() - 35) / 2, "GO", 5, kPictureLogoInk), true;
    case minigame_picture_finish: return vsTextCentred(c, (c.height() - 35) / 2, "FINISH", 5, kPictureLogoInk), true;
    // A count's digits begin 46 pixels right of this picture's place, ink in their first column,
    // and a time's digits 20 pixels below it: the letters stand 11 apart (not 12) so that their
    // outline ends 2 pixels short of the count, and at the top so that they end 6 above the time.
    case minigame_picture_count_left: {
        int x = 0;
        for (char ch : std::string("LEFT")) vsText(c, x, 1, std::string(1, ch), 2, kPictureInk), x += 11;
        return true;
    }
    case minigame_picture_count_unit: return vsTextCentred(c, (c.height() - 14) / 2, "MORE", 2, kPictureInk), true;
    case minigame_picture_time_colon: return c.fill(6, 8, 10, 12, kPictureDigit), c.fill(6, 20, 10, 24, kPictureDigit), true;
    case minigame_picture_time_point: return c.fill(6, 22, 10, 26, kPictureDigit), true;
    case minigame_picture_score_label: return vsTextCentred(c, (c.height() - 14) / 2, "SCORE", 2, kPictureInk), true;
    case minigame_picture_score_points: return vsTextCentred(c, (c.height() - 14) / 2, "PTS", 2, kPictureInk), true;
    case minigame_picture_penalty: return vsTextCentred(c, (c.height() - 14) / 2, "5", 2, kPictureLogoInk), true;
    case minigame_picture_bonus: return vsTextCentred(c, (c.height() - 14) / 2, "3", 2, kPictureLogoInk), true;
    case minigame_picture_popup_minus: return c.fill(3, 14, 13, 18, kPictureLogoInk), true;
    case minigame_picture_popup_plus: return c.fill(3, 14, 13, 18, kPictureLogoInk), c.fill(6, 11, 10, 21, kPictureLogoInk), true;
    case minigame_picture_popup_seconds: return vsText(c, 2, 9, "SEC", 2, kPictureInk), true;
    case minigame_picture_shot_marker:   // a red cross in a ring of the logo's ink
        c.border(2, 2, 30, 30, 3, kPictureLogoInk);
        for (int i = 6; i < 26; ++i) c.fill(i, i, i + 3, i + 3, argb1555(220, 30, 30)), c.fill(31 - i - 3, i, 31 - i, i + 3, argb1555(220, 30, 30));
        return true;
    default: break;
    }
    // The HUD places these 24 apart: the digit keeps to the first 24 columns.
    if (id >= minigame_picture_time_digit0 && id < minigame_picture_time_digit0 + 10) return c.digit(unsigned(id - minigame_picture_time_digit0), 24), true;
    if (id >= minigame_picture_score_digit0 && id < minigame_picture_score_digit0 + 10) return c.digit(unsigned(id - minigame_picture_score_digit0)), true;
    return false;
}

}  // namespace wqcontent
