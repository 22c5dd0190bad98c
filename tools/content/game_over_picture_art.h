// Pictures of the game-over scene, drawn for the data pack: drawPicture asks here first. The
// words GAME OVER in blood-red block letters with drips under them; the marks that flash over
// them: three torn streaks, a spatter, and a crack running out from a point. Each mark is drawn
// from a fixed seed, so the pack is the same on every build.
#pragma once
#include "content_linkage.h"

#include <cmath>
#include <cstdint>

#include "game_over_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline const std::uint16_t kGameOverBlood = argb1555(184, 12, 12);
inline const std::uint16_t kGameOverDarkBlood = argb1555(96, 0, 0);
inline const std::uint16_t kGameOverCrack = argb1555(232, 232, 240);

// A small fixed generator: the marks' shapes come from it, never from the clock.
struct GameOverDice {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return n > 0 ? int(next() % std::uint32_t(n)) : 0; }
};

// A filled disc, clipped to the canvas.
WQ_CONTENT void gameOverDisc(PictureCanvas& c, float cx, float cy, float r, std::uint16_t ink) {
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r) c.set(x, y, ink);   // set clips to the canvas
        }
}

// A stroke from a to b whose width runs from w0 to w1, an outline of `edge` pixels round it.
WQ_CONTENT void gameOverStroke(PictureCanvas& c, float ax, float ay, float bx, float by, float w0, float w1,
                           std::uint16_t ink, std::uint16_t edge_ink, float edge) {
    const float length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    const int steps = int(length) + 1;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            const float w = w0 + (w1 - w0) * t;
            const float r = w / 2 + (pass == 0 ? edge : 0.0f);
            if (r <= 0) continue;
            gameOverDisc(c, ax + (bx - ax) * t, ay + (by - ay) * t, r, pass == 0 ? edge_ink : ink);
        }
}

WQ_CONTENT void drawGameOverWords(PictureCanvas& c) {
    constexpr int scale = 9;
    const char* words = "GAME OVER";
    const int width = c.textWidth(words, scale), top = 24;
    const int left = (c.width() - width) / 2;
    c.text(left, top, words, scale, kGameOverBlood);
    // Drips from the letters' feet, longer and shorter, each ending in a drop.
    GameOverDice dice{ 0x6a09e667u };
    const int feet = top + 7 * scale;
    for (int x = left + scale; x < left + width - scale; x += 11 + dice.below(14)) {
        if (!(c.at(x, feet - 2) & 0x8000)) continue;   // only under ink
        const int length = 6 + dice.below(34);
        const float w = 2.0f + float(dice.below(3));
        gameOverStroke(c, float(x), float(feet - 2), float(x), float(feet + length), w, w * 0.7f, kGameOverBlood,
                       kPictureOutline, 1.0f);
        gameOverDisc(c, float(x), float(feet + length + 1), w * 0.8f, kGameOverBlood);
    }
}

WQ_CONTENT void drawGameOverClaws(PictureCanvas& c) {
    // Three streaks from the upper left to the lower right, thickest in their middle third.
    for (int k = 0; k < 3; ++k) {
        const float shift = float(k - 1) * 44.0f;
        const float ax = 40 + shift, ay = 20 - shift * 0.3f, bx = 216 + shift, by = 236 - shift * 0.3f;
        const float mx = (ax + bx) / 2, my = (ay + by) / 2;
        gameOverStroke(c, ax, ay, mx, my, 1.0f, 14.0f, kGameOverBlood, kGameOverDarkBlood, 2.0f);
        gameOverStroke(c, mx, my, bx, by, 14.0f, 1.0f, kGameOverBlood, kGameOverDarkBlood, 2.0f);
    }
}

WQ_CONTENT void drawGameOverSplash(PictureCanvas& c) {
    GameOverDice dice{ 0xbb67ae85u };
    const float cx = float(c.width()) / 2, cy = float(c.height()) / 2;
    // The body: overlapping blots round the middle, then drops thrown further out.
    for (int i = 0; i < 14; ++i)
        gameOverDisc(c, cx + float(dice.below(80) - 40), cy + float(dice.below(40) - 20), 10.0f + float(dice.below(14)),
                     kGameOverBlood);
    for (int i = 0; i < 40; ++i) {
        const float angle = float(dice.below(6283)) / 1000.0f;
        const float reach = 40.0f + float(dice.below(80));
        const float x = cx + std::cos(angle) * reach, y = cy + std::sin(angle) * reach * 0.45f;
        gameOverStroke(c, cx + std::cos(angle) * 30.0f, cy + std::sin(angle) * 14.0f, x, y, 3.0f, 1.0f, kGameOverBlood,
                       kGameOverBlood, 0.0f);
        gameOverDisc(c, x, y, 1.5f + float(dice.below(4)), kGameOverBlood);
    }
}

WQ_CONTENT void drawGameOverCrack(PictureCanvas& c) {
    GameOverDice dice{ 0x3c6ef372u };
    const float cx = float(c.width()) / 2, cy = float(c.height()) / 2;
    // Seven arms out from the point of the blow, each a jagged line that forks once.
    for (int arm = 0; arm < 7; ++arm) {
        float angle = float(arm) * 0.897f + float(dice.below(400)) / 1000.0f;
        float x = cx, y = cy, w = 4.0f;
        for (int step = 0; step < 9 && w > 0.5f; ++step) {
            angle += float(dice.below(700) - 350) / 1000.0f;
            const float length = 10.0f + float(dice.below(10));
            const float nx = x + std::cos(angle) * length, ny = y + std::sin(angle) * length;
            gameOverStroke(c, x, y, nx, ny, w, w * 0.8f, kGameOverCrack, kPictureOutline, 1.0f);
            if (step == 3) {
                const float fork = angle + (dice.below(2) ? 0.6f : -0.6f);
                gameOverStroke(c, nx, ny, nx + std::cos(fork) * 40.0f, ny + std::sin(fork) * 40.0f, w * 0.7f, 0.5f,
                               kGameOverCrack, kPictureOutline, 1.0f);
            }
            x = nx, y = ny, w *= 0.82f;
        }
    }
}

WQ_CONTENT bool drawGameOverPicture(PictureCanvas& c, const picture_def& p, PictureFont) {
    switch (p.id) {
    case picture_game_over_words: drawGameOverWords(c); return true;
    case picture_game_over_claws: drawGameOverClaws(c); return true;
    case picture_game_over_splash: drawGameOverSplash(c); return true;
    case picture_game_over_crack: drawGameOverCrack(c); return true;
    default: return false;
    }
}

}  // namespace wqcontent
