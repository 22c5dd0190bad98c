// Pictures of the stage select, drawn for the data pack: drawPicture asks here first. Each
// stage's picture is a small view down the corridor under that stage's sky, with a zombie
// coming and the stage's number; its name picture says "ステージn" and the stage's name. The
// question asks whether to pick a stage, with はい and いいえ each saying where it leads, and a cursor; the ring
// has a title, a base it stands on, and the collection prompt of game mode 1. Without a font the
// Japanese captions are left out and the Latin lettering stays.
#pragma once
#include "content_linkage.h"

#include <cstdint>

#include "picture_canvas.h"
#include "stage_select_pictures.h"
#include "title_card_picture_art.h"

namespace wqcontent {

struct SelectStageLook {
    std::uint16_t skyTop, skyLow, floor, wall;
};

// The skies follow the stages' own looks (story_stages.h): stage 0's street, then dusk, night,
// fog, the red moon and the last stand.
WQ_CONTENT const SelectStageLook& selectStageLook(unsigned stage) {
    static const SelectStageLook looks[6] = {
        { argb1555(40, 48, 96), argb1555(120, 96, 120), argb1555(70, 66, 60), argb1555(110, 100, 90) },
        { argb1555(64, 40, 96), argb1555(240, 140, 60), argb1555(90, 70, 50), argb1555(150, 110, 80) },
        { argb1555(8, 8, 40), argb1555(32, 48, 110), argb1555(30, 36, 60), argb1555(50, 60, 100) },
        { argb1555(150, 150, 160), argb1555(190, 190, 196), argb1555(120, 120, 126), argb1555(160, 160, 168) },
        { argb1555(40, 0, 8), argb1555(160, 24, 24), argb1555(70, 30, 30), argb1555(120, 50, 50) },
        { argb1555(16, 40, 16), argb1555(110, 150, 70), argb1555(50, 64, 40), argb1555(90, 110, 70) },
    };
    return looks[stage % 6];
}

inline constexpr const char* kSelectStageWord = "\x83\x58\x83\x65\x81\x5b\x83\x57";   // ステージ
inline constexpr const char* kSelectWideDigits[6] = { "\x82\x50", "\x82\x51", "\x82\x52", "\x82\x53", "\x82\x54", "\x82\x55" };
// The question a run opens with, before any stage is played: each answer says where it leads
// (Yes to the ring of stages, No straight on to the last story stage).
inline constexpr const char* kSelectQuestion =
    "\x83\x58\x83\x65\x81\x5b\x83\x57\x82\xf0\x82\xa6\x82\xe7\x82\xd1\x82\xdc\x82\xb7\x82\xa9\x81\x48";   // ステージをえらびますか？
inline constexpr const char* kSelectYes = "\x82\xcd\x82\xa2";                     // はい
inline constexpr const char* kSelectNo = "\x82\xa2\x82\xa2\x82\xa6";              // いいえ
inline constexpr const char* kSelectYesLeads = "\x83\x58\x83\x65\x81\x5b\x83\x57\x82\xf0\x82\xa6\x82\xe7\x82\xd4";   // ステージをえらぶ
inline constexpr const char* kSelectNoLeads =
    "\x82\xb3\x82\xa2\x82\xb2\x82\xcc\x83\x58\x83\x65\x81\x5b\x83\x57\x82\xd6";   // さいごのステージへ
inline constexpr const char* kSelectTitle = "\x83\x58\x83\x65\x81\x5b\x83\x57\x83\x5a\x83\x8c\x83\x4e\x83\x67";   // ステージセレクト
inline constexpr const char* kSelectCleared = "\x83\x4e\x83\x8a\x83\x41";         // クリア
inline constexpr const char* kSelectLocked = "\x83\x8d\x83\x62\x83\x4e";          // ロック
inline constexpr const char* kSelectCollection = "\x81\xaa\x83\x52\x83\x8c\x83\x4e\x83\x56\x83\x87\x83\x93";   // ↑コレクション

inline const std::uint16_t kSelectZombieSkin = argb1555(110, 150, 90);
inline const std::uint16_t kSelectZombieCloth = argb1555(70, 60, 90);
inline const std::uint16_t kSelectGold = argb1555(255, 208, 64);
inline const std::uint16_t kSelectStamp = argb1555(220, 40, 40);

// A zombie seen from the front, arms held out, feet at (cx, foot), `h` pixels tall.
WQ_CONTENT void selectZombie(PictureCanvas& c, int cx, int foot, int h) {
    const int head = h / 5, body = h * 2 / 5, legs = h - head - body;
    const int top = foot - h;
    const int bw = h / 4;
    c.fill(cx - bw / 2 - 1, top - 1, cx + bw / 2 + 1, foot + 1, kPictureOutline);               // outline of the body column
    c.fill(cx - head / 2, top, cx + head / 2, top + head, kSelectZombieSkin);                   // head
    c.set(cx - head / 4, top + head / 3, kSelectStamp), c.set(cx + head / 4 - 1, top + head / 3, kSelectStamp);   // eyes
    c.fill(cx - bw / 2, top + head, cx + bw / 2, top + head + body, kSelectZombieCloth);         // body
    c.fill(cx - bw / 2 - h / 6, top + head + 2, cx - bw / 2, top + head + 2 + h / 14 + 1, kSelectZombieSkin);   // arms
    c.fill(cx + bw / 2, top + head + 2, cx + bw / 2 + h / 6, top + head + 2 + h / 14 + 1, kSelectZombieSkin);
    c.fill(cx - bw / 2, top + head + body, cx - 1, foot, kSelectZombieCloth);                   // legs
    c.fill(cx + 1, top + head + body, cx + bw / 2, foot, kSelectZombieCloth);
    (void)legs;
}

// A stage's picture: its sky, the corridor's walls and floor running to a vanishing point, a
// zombie coming down it, the stage number in the corner and a gold frame.
WQ_CONTENT void drawSelectStage(PictureCanvas& c, unsigned stage) {
    const SelectStageLook& l = selectStageLook(stage);
    const int w = c.width(), h = c.height();
    for (int y = 0; y < h / 2; ++y) c.fill(0, y, w, y + 1, mix1555(l.skyTop, l.skyLow, unsigned(y * 3 / (h / 2))));
    if (stage == 4) {   // the red moon
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if ((x - 12) * (x - 12) + (y - 12) * (y - 12) < 100) c.set(86 + x, 10 + y, argb1555(230, 60, 40));
    }
    const int vx = w / 2, vy = h / 2;
    for (int y = vy; y < h; ++y) {   // the floor widens toward the viewer
        const int half = (y - vy) * w / (h - vy) / 2 + 4;
        c.fill(vx - half, y, vx + half, y + 1, l.floor);
        c.fill(0, y, vx - half, y + 1, l.wall);
        c.fill(vx + half, y, w, y + 1, l.wall);
    }
    for (int y = 8; y < vy; ++y) {   // the walls above the floor line
        const int half = (vy - y) * 3 / 4 + 4;
        c.fill(0, y, vx - half - (vy - y) / 2, y + 1, l.wall);
        c.fill(vx + half + (vy - y) / 2, y, w, y + 1, l.wall);
    }
    selectZombie(c, vx + (stage % 2 ? 14 : -12), h - 22, 56 - int(stage) * 3);
    const char number[2] = { char('1' + stage), 0 };
    c.text(8, 8, number, 5, kSelectGold);
    c.border(0, 0, w, h, 4, kSelectGold);
    c.border(4, 4, w - 4, h - 4, 1, kPictureOutline);
}

// "ステージn" in gold and the stage's name in white, centred on a band.
WQ_CONTENT void drawSelectName(PictureCanvas& c, unsigned stage, PictureFont font) {
    const int w = c.width();
    c.fill(48, 2, w - 48, 30, argb1555(16, 16, 40));
    c.border(48, 2, w - 48, 30, 2, kSelectGold);
    if (!font) {
        const char label[] = { 'S', 'T', 'A', 'G', 'E', ' ', char('1' + stage), 0 };
        c.centredText(label, 3, kPictureInk);
        return;
    }
    // The stage's name as its title card and banner give it.
    const char* name = kTitleCardTexts[stage % 6].name;
    const int stageWidth = PictureCanvas::glyphTextWidth(kSelectStageWord) + 24;
    const int total = stageWidth + 24 + PictureCanvas::glyphTextWidth(name);
    int x = (w - total) / 2;
    x += c.glyphText(x, 4, kSelectStageWord, *font, kSelectGold);
    x += c.glyphText(x, 4, kSelectWideDigits[stage % 6], *font, kSelectGold) + 24;
    c.glyphText(x, 4, name, *font, kPictureInk);
}

// An overlay over a stage's picture: a stamp across it; the locked one also veils the
// picture (every other pixel black, as the format has no partial alpha).
WQ_CONTENT void drawSelectOverlay(PictureCanvas& c, bool locked, PictureFont font) {
    const int w = c.width(), h = c.height();
    if (locked)
        for (int y = 4; y < h - 4; ++y)
            for (int x = 4 + (y & 1); x < w - 4; x += 2) c.set(x, y, kPictureOutline);
    const std::uint16_t ink = locked ? argb1555(200, 200, 210) : kSelectStamp;
    c.fill(6, h / 2 - 18, w - 6, h / 2 + 18, argb1555(20, 20, 20));
    c.border(6, h / 2 - 18, w - 6, h / 2 + 18, 3, ink);
    if (locked) {   // a padlock left of the word
        c.fill(16, h / 2 - 6, 32, h / 2 + 10, ink);
        c.border(19, h / 2 - 14, 29, h / 2 - 5, 2, ink);
    }
    if (font) c.glyphText(locked ? 38 : (w - 72) / 2, h / 2 - 12, locked ? kSelectLocked : kSelectCleared, *font, ink);
    else c.text(locked ? 38 : 30, h / 2 - 7, locked ? "LOCK" : "CLEAR", 2, ink);
}

// The base the ring stands on: a wide ellipse with a rim.
WQ_CONTENT void drawSelectBase(PictureCanvas& c) {
    const int w = c.width(), h = c.height();
    const float a = w / 2.0f - 2, b = h / 2.0f - 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - w / 2.0f) / a, dy = (y - h / 2.0f) / b;
            const float d = dx * dx + dy * dy;
            if (d <= 1.0f) c.set(x, y, d > 0.85f ? kSelectGold : mix1555(argb1555(20, 24, 60), argb1555(60, 70, 140), unsigned(3 - d * 3)));
        }
}

WQ_CONTENT void drawSelectBox(PictureCanvas& c, const char* sjis, const char* latin, PictureFont font) {
    c.panel(0, 0, c.width(), c.height(), 3);
    if (font) c.centredGlyphText((c.height() - 24) / 2, sjis, *font, kPictureInk);
    else c.centredText(latin, 3, kPictureInk);
}

// An answer box: the answer on the first row, where it leads on the second.
WQ_CONTENT void drawSelectAnswer(PictureCanvas& c, const char* sjis, const char* leads, const char* latin, PictureFont font) {
    c.panel(0, 0, c.width(), c.height(), 3);
    if (font) {
        c.centredGlyphText(c.height() / 2 - 26, sjis, *font, kPictureInk);
        c.centredGlyphText(c.height() / 2 + 2, leads, *font, kSelectGold);
    } else {
        c.centredText(latin, 3, kPictureInk);
    }
}

// Draws picture `p` when it is one of the stage select's and returns true.
WQ_CONTENT bool drawSelectPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const u32 id = p.id;
    if (id >= select_stage_picture0 && id < select_stage_picture0 + 6) {
        drawSelectStage(c, id - select_stage_picture0);
        return true;
    }
    if (id >= select_name_picture0 && id < select_name_picture0 + 6) {
        drawSelectName(c, id - select_name_picture0, font);
        return true;
    }
    switch (id) {
    case select_overlay_played: drawSelectOverlay(c, false, font); return true;
    case select_overlay_locked: drawSelectOverlay(c, true, font); return true;
    case select_ring_base: drawSelectBase(c); return true;
    case select_title:
        c.fill(0, 2, c.width(), 30, argb1555(120, 16, 16));
        c.border(0, 2, c.width(), 30, 2, kSelectGold);
        if (font) c.centredGlyphText(4, kSelectTitle, *font, kSelectGold);
        else c.centredText("STAGE SELECT", 2, kSelectGold);
        return true;
    case select_tally_prompt:
    case select_tally_prompt_pressed: {
        const bool pressed = id == select_tally_prompt_pressed;
        // The button as wide as its words; the rest of the picture stays clear.
        const int w = 180;
        c.fill(0, 0, w, c.height(), pressed ? kSelectGold : argb1555(24, 40, 120));
        c.border(0, 0, w, c.height(), 2, pressed ? kPictureInk : kSelectGold);
        if (font) c.glyphText(4, 4, kSelectCollection, *font, pressed ? kPictureOutline : kPictureInk);
        else c.text(8, 9, "UP ITEMS", 2, kPictureInk);
        return true;
    }
    case select_question_text: drawSelectBox(c, kSelectQuestion, "PICK A STAGE?", font); return true;
    case select_answer_yes: drawSelectAnswer(c, kSelectYes, kSelectYesLeads, "YES: PICK", font); return true;
    case select_answer_no: drawSelectAnswer(c, kSelectNo, kSelectNoLeads, "NO: LAST", font); return true;
    case select_cursor_frame:
        c.border(0, 0, c.width(), c.height(), 5, kSelectGold);
        c.border(5, 5, c.width() - 5, c.height() - 5, 1, kPictureOutline);
        return true;
    case select_cursor_hand:   // a gold arrow pointing right, inside the frame's left edge
        for (int y = 0; y < 24; ++y) {
            const int len = y < 12 ? y : 23 - y;
            c.fill(8, 20 + y, 8 + len + 1, 21 + y, kSelectGold);
        }
        return true;
    default: return false;
    }
}

}  // namespace wqcontent
