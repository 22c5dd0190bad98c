// Pictures of the stage screens, drawn for the data pack: drawPicture asks here first. The
// players' labels and life icons beside the lives: player 0 red, player 1 blue, as their word
// rows are tinted.
#pragma once
#include "content_linkage.h"

#include <cmath>

#include "picture_canvas.h"
#include "picture_content.h"

namespace wqcontent {

inline const std::uint16_t kPlayerColour[2] = { argb1555(232, 48, 48), argb1555(72, 112, 248) };

// A heart filling `size` of the canvas's side, centred: (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0,
// outlined in black.
WQ_CONTENT void lifeHeart(PictureCanvas& c, float size, std::uint16_t ink) {
    const int side = c.width();
    auto inside = [&](int px, int py) {
        const float x = (px + 0.5f - side / 2.0f) / (size * side / 2.6f);
        const float y = -(py + 0.5f - side / 2.0f) / (size * side / 2.6f) + 0.15f;
        const float a = x * x + y * y - 1;
        return a * a * a - x * x * y * y * y <= 0;
    };
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            if (inside(px, py)) c.set(px, py, ink);
            else if (inside(px - 1, py) || inside(px + 1, py) || inside(px, py - 1) || inside(px, py + 1))
                c.set(px, py, kPictureOutline);
        }
}

// Draws picture `p` when it is one of these screens' and returns true; false leaves it to
// the common pictures.
WQ_CONTENT bool drawStagePicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    if (p.id == picture_player_label0 || p.id == picture_player_label0 + 1) {
        const int player = p.id - picture_player_label0;
        c.fill(1, 6, c.width() - 1, c.height() - 6, kPlayerColour[player]);
        c.border(1, 6, c.width() - 1, c.height() - 6, 1, kPictureOutline);
        c.centredText(player == 0 ? "1P" : "2P", 2, kPictureInk);
        return true;
    }
    for (int player = 0; player < 2; ++player) {
        const int first = player == 0 ? picture_lives_icon0 : picture_lives_icon1;
        if (p.id < first || p.id >= first + picture_lives_frames) continue;
        // One beat over the seven frames: the heart swells to its full size and back.
        const int k = p.id - first;
        const float beat = 0.5f - 0.5f * std::cos(2.0f * 3.14159265f * float(k) / float(picture_lives_frames));
        lifeHeart(c, 0.78f + 0.18f * beat, kPlayerColour[player]);
        return true;
    }
    return false;
}

}  // namespace wqcontent
