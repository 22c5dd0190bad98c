// The VS Boss screens' pictures (src/stage/modes/vs_boss_pictures.h), drawn for the data pack:
// drawPicture asks here first. The chapter cards show the chapter's zombie boss, a green face
// with red eyes on a dark red ground; the intro is that face large over the whole screen.
#pragma once
#include "content_linkage.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

#include "menu_mode_picture_art.h"
#include "picture_canvas.h"
#include "vs_boss_pictures.h"

namespace wqcontent {

// Digits and the letters this screen needs that the block alphabets lack.
inline constexpr BlockGlyph kVsExtraGlyphs[] = {
    { '0', { 0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E } }, { '3', { 0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E } },
    { '4', { 0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02 } }, { '5', { 0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E } },
    { '6', { 0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E } }, { '7', { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 } },
    { '8', { 0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E } }, { '9', { 0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C } },
};
WQ_CONTENT const BlockGlyph* vsGlyph(char c) {
    for (const BlockGlyph& g : kVsExtraGlyphs)
        if (g.c == c) return &g;
    return modeGlyph(c);
}
WQ_CONTENT int vsTextWidth(const std::string& s, int scale) { return modeTextWidth(s, scale); }
WQ_CONTENT void vsText(PictureCanvas& c, int x, int y, const std::string& s, int scale, std::uint16_t ink) {
    outlinedBlockText(c, x, y, s, scale, ink, vsGlyph);
}
WQ_CONTENT void vsTextCentred(PictureCanvas& c, int y, const std::string& s, int scale, std::uint16_t ink) {
    vsText(c, (c.width() - vsTextWidth(s, scale)) / 2, y, s, scale, ink);
}

inline constexpr const char* kVsTitleCaption = "\x83\x7b\x83\x58\x91\xce\x90\xed";   // ボス対戦
// The help line in three pieces with half-width gaps: with full-width spaces it would run past
// the screen's right edge from its place at x 144.
inline constexpr const char* kVsHelp[3] = {
    "\x81\xa9\x81\xa8\x82\xa6\x82\xe7\x82\xd4",                                   // ←→えらぶ
    "\x83\x47\x83\x93\x83\x5e\x81\x5b\x8c\x88\x92\xe8",                         // エンター決定
    "\x83\x47\x83\x58\x83\x50\x81\x5b\x83\x76\x82\xe0\x82\xc7\x82\xe9",     // エスケープもどる
};
inline constexpr int kVsHelpGap = 12;
// The character pages' buttons: F1 hiragana, F2 katakana, F3 letters and digits.
inline constexpr const char* kVsPageNames[3] = {
    "\x82\xd0\x82\xe7\x82\xaa\x82\xc8",   // ひらがな
    "\x83\x4a\x83\x5e\x83\x4a\x83\x69",   // カタカナ
    "\x89\x70\x90\x94",                   // 英数
};
inline constexpr const char* kVsHintLevels =   // ↑↓でレベルをえらぶ
    "\x81\xaa\x81\xab\x82\xc5\x83\x8c\x83\x78\x83\x8b\x82\xf0\x82\xa6\x82\xe7\x82\xd4";
inline constexpr const char* kVsHintTwoKeyboards =   // キーボードが二台必要です
    "\x83\x4c\x81\x5b\x83\x7b\x81\x5b\x83\x68\x82\xaa\x93\xf1\x91\xe4\x95\x4b\x97\x76\x82\xc5\x82\xb7";
inline constexpr const char* kVsHintEnding =   // エンディングで戦います
    "\x83\x47\x83\x93\x83\x66\x83\x42\x83\x93\x83\x4f\x82\xc5\x90\xed\x82\xa2\x82\xdc\x82\xb7";
inline constexpr const char* kVsLabels[3] = {
    "\x83\x5e\x83\x43\x83\x80",           // タイム
    "\x82\xb6\x82\xe3\x82\xf1\x82\xa2",   // じゅんい
    "\x83\x58\x83\x73\x81\x5b\x83\x68",   // スピード
};
inline constexpr const char* kVsTypeName =   // なまえを入力してください
    "\x82\xc8\x82\xdc\x82\xa6\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";
inline constexpr const char* kVsBossTime = "\x83\x7b\x83\x58\x83\x5e\x83\x43\x83\x80";   // ボスタイム

// The name's top row in its 64-high picture: on screen from y 102, under the frame's top line.
inline constexpr int vs_name_text_row = 34;

// A chapter's name in block letters: CHAPTER n, the rush, the four final bosses.
WQ_CONTENT std::string vsChapterName(std::uint32_t chapter) {
    if (chapter == 9) return "BOSS RUSH";
    if (chapter >= 10) return "FINAL " + std::to_string(chapter - 9);
    return "CHAPTER " + std::to_string(chapter);
}

// A zombie's face centred at (cx, cy) with radius r: a green head, dark eye holes with red
// pupils, a torn mouth with teeth.
WQ_CONTENT void vsZombieFace(PictureCanvas& c, int cx, int cy, int r) {
    const std::uint16_t skin = argb1555(96, 150, 80), dark = argb1555(40, 70, 36), hole = argb1555(16, 8, 8);
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int d = x * x * 100 / 81 + y * y;   // a little taller than wide
            if (d > r * r) continue;
            c.set(cx + x, cy + y, d > (r - 3) * (r - 3) ? kPictureOutline : (x + y) % 7 == 0 ? dark : skin);
        }
    const int e = r / 4;
    for (int side = -1; side <= 1; side += 2) {
        const int ex = cx + side * r * 2 / 5, ey = cy - r / 5;
        c.fill(ex - e, ey - e, ex + e, ey + e, hole);
        c.fill(ex - e / 3, ey - e / 3, ex + e / 3 + 1, ey + e / 3 + 1, argb1555(230, 30, 20));
    }
    const int mw = r * 3 / 5, my = cy + r * 2 / 5;
    c.fill(cx - mw, my, cx + mw, my + r / 4, hole);
    for (int x = cx - mw + 2; x < cx + mw - 2; x += std::max(4, r / 6)) c.fill(x, my, x + std::max(2, r / 12), my + r / 10, kPictureInk);
    c.fill(cx - r / 2, cy - r + 4, cx - r / 2 + 3, cy - r / 2, dark);   // a scar
}

// A card fills the left 192 x 128 of its picture, the rest clear.
WQ_CONTENT void vsCard(PictureCanvas& c, std::uint32_t card) {
    const int w = 192;
    for (int y = 0; y < c.height(); ++y) c.fill(0, y, w, y + 1, argb1555(unsigned(110 - y / 2), 16, 20));
    c.border(0, 0, w, c.height(), 3, kPictureLogoInk);
    // Cards 1..3 serve two chapters each, the second drawn mirrored: a number on them would read
    // wrong (and backwards) there, so they show the face alone, in the middle.
    if (card >= 1 && card <= 3) {
        vsZombieFace(c, w / 2, 64, 46);
        return;
    }
    vsZombieFace(c, 62, 64, 46);
    const std::uint32_t chapters[11] = { 0, 1, 3, 5, 7, 8, 9, 10, 11, 12, 13 };
    const std::uint32_t chapter = chapters[card < 11 ? card : 0];
    const std::string mark = chapter == 9 ? "ALL" : chapter >= 10 ? "F" + std::to_string(chapter - 9) : std::to_string(chapter);
    vsText(c, 124, 44, mark, mark.size() > 2 ? 3 : 6, kPictureInk);
}

// The whole intro of a stage is 640 x 512, the boss's face over the stage's number; tile k
// covers its part of it.
WQ_CONTENT const PictureCanvas& vsIntroWhole(std::uint32_t stage) {
    static const auto wholes = [] {
        std::vector<PictureCanvas> out;
        for (std::uint32_t s = 0; s < vs_intro_stages; ++s) {
            PictureCanvas w(640, 512);
            for (int y = 0; y < 512; ++y) w.fill(0, y, 640, y + 1, argb1555(unsigned(60 + y / 8), 8, unsigned(12 + 14 * s)));
            vsZombieFace(w, 320, 220, 150);
            const std::string caption = "STAGE " + std::to_string(s) + " BOSS";
            vsText(w, (640 - vsTextWidth(caption, 6)) / 2, 400, caption, 6, kPictureLogoInk);
            out.push_back(w);
        }
        return out;
    }();
    return wholes[stage < vs_intro_stages ? stage : 0];
}

WQ_CONTENT void vsIntroTile(PictureCanvas& c, std::uint32_t stage, std::uint32_t tile) {
    const PictureCanvas& whole = vsIntroWhole(stage);
    const int x0 = int(tile % 5) * 128, y0 = int(tile / 5) * 128;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) c.set(x, y, whole.at(x0 + x, y0 + y));
}

// A result's column header: the chapter's boss as a head turned to the right with a reaching
// arm, on a plate of the chapter's colour; mirrored it faces left.
WQ_CONTENT void vsResultHeader(PictureCanvas& c, std::uint32_t k) {
    const std::uint16_t plate = argb1555(unsigned(40 + 18 * k), 20, unsigned(200 - 16 * k));
    c.fill(4, 4, c.width() - 4, c.height() - 4, plate);
    c.border(4, 4, c.width() - 4, c.height() - 4, 2, kPictureLogoInk);
    vsZombieFace(c, 40, 32, 22);
    const std::uint16_t skin = argb1555(96, 150, 80);
    c.fill(62, 36, 104, 44, skin);            // the arm
    c.fill(104, 28, 112, 46, skin);           // the hand
    for (int f = 0; f < 3; ++f) c.fill(112, 28 + 6 * f, 118, 31 + 6 * f, skin);   // fingers
}

WQ_CONTENT bool drawVsBossPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const int id = p.id;
    if (id >= vs_picture_card_first && id <= 333) return vsCard(c, std::uint32_t(id - vs_picture_card_first)), true;
    for (std::uint32_t chapter = 0; chapter < 14; ++chapter)
        if (id == vs_name_pictures[chapter]) return vsTextCentred(c, vs_name_text_row, vsChapterName(chapter), 3, kPictureInk), true;
    for (std::uint32_t chapter = 0; chapter < 13; ++chapter)
        if (id == vs_result_titles[chapter]) {
            vsTextCentred(c, 6, vsChapterName(chapter), 3, kPictureLogoInk);
            if (font) c.centredGlyphText(34, kVsBossTime, *font, kPictureInk);
            return true;
        }
    if (id >= vs_picture_intro_first && id < vs_picture_intro_first + int(vs_picture_intro_tiles * vs_intro_stages)) {
        const auto k = std::uint32_t(id - vs_picture_intro_first);
        return vsIntroTile(c, k / vs_picture_intro_tiles, k % vs_picture_intro_tiles), true;
    }
    for (std::uint32_t k = 0; k < std::size(vs_result_headers); ++k)
        if (id == vs_result_headers[k]) return vsResultHeader(c, k), true;
    if (id >= vs_picture_clock_digit0 && id < vs_picture_clock_digit0 + 10) return c.digit(unsigned(id - vs_picture_clock_digit0)), true;
    if (id == vs_picture_clock_colon) {
        c.fill(12, 6, 20, 12, kPictureDigit), c.fill(12, 20, 20, 26, kPictureDigit);
        return true;
    }
    if (id == vs_picture_clock_point) return c.fill(12, 20, 20, 28, kPictureDigit), true;
    if (id == vs_picture_help) {
        int x = 2;
        if (font)
            for (const char* piece : kVsHelp) x += c.glyphText(x, (c.height() - 24) / 2, piece, *font, kPictureInk) + kVsHelpGap;
        return true;
    }
    if (id >= vs_picture_page_button_first && id < vs_picture_page_button_first + 6) {
        const int page = (id - vs_picture_page_button_first) % 3;
        const bool lit = id >= vs_picture_page_button_first + 3;
        const std::uint16_t ink = lit ? kPictureLogoInk : argb1555(150, 150, 160);
        c.fill(0, 0, c.width(), c.height(), lit ? argb1555(120, 24, 24) : argb1555(28, 28, 40));
        c.border(0, 0, c.width(), c.height(), 2, lit ? kPictureLogoInk : argb1555(90, 90, 110));
        vsText(c, 6, 9, "F" + std::to_string(page + 1), 2, ink);
        if (font) c.glyphText(30, 4, kVsPageNames[page], *font, ink);
        return true;
    }
    const char* line = id == vs_picture_hint_levels        ? kVsHintLevels
                       : id == vs_picture_hint_two_keyboards ? kVsHintTwoKeyboards
                       : id == vs_picture_hint_ending        ? kVsHintEnding
                       : id == vs_picture_result_typing      ? kVsTypeName
                       : id >= vs_picture_result_label_first && id < vs_picture_result_label_first + 3
                           ? kVsLabels[id - vs_picture_result_label_first]
                           : nullptr;
    if (line) {
        // A hint's picture is drawn a little below the help line: its text keeps clear of it.
        const bool hint = id == vs_picture_hint_levels || id == vs_picture_hint_two_keyboards || id == vs_picture_hint_ending;
        if (font) c.glyphText(0, hint ? 14 : (c.height() - 24) / 2, line, *font, hint ? kPictureLogoInk : kPictureInk);
        return true;
    }
    if (id == vs_picture_result_enter_hint) {
        // A key cap with its name in block letters, then what it does: つぎへ.
        const int cap_width = c.textWidth("ENTER", 2) + 8;
        c.fill(0, 5, cap_width, 27, argb1555(12, 20, 64));
        c.border(0, 5, cap_width, 27, 1, kPictureLogoInk);
        c.text(4, 9, "ENTER", 2, kPictureInk);
        if (font) c.glyphText(cap_width + 6, 4, "\x82\xc2\x82\xac\x82\xd6", *font, kPictureLogoInk);
        else c.text(cap_width + 8, 9, "NEXT", 2, kPictureLogoInk);
        return true;
    }
    if (id >= vs_picture_level_first && id < vs_picture_level_first + 5) {
        // The chosen level in block letters: the card's markers alone read as small crosses.
        vsTextCentred(c, (c.height() - 21) / 2, "LEVEL " + std::to_string(id - vs_picture_level_first + 1), 3, kPictureLogoInk);
        return true;
    }
    if (id == vs_picture_title) {
        vsTextCentred(c, 4, "VS BOSS", 4, kPictureLogoInk);
        if (font) c.centredGlyphText(38, kVsTitleCaption, *font, kPictureInk);
        return true;
    }
    return false;
}

}  // namespace wqcontent
