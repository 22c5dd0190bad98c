// Pictures of the stage missions, drawn for the data pack: drawPicture asks here first.
// "MISSION" in bold stencil capitals, one letter a picture; each picture set's caption as a
// line of large outlined Japanese split over its two halves; the wave's verdict as a green
// CLEAR or a red FAILED band; the time limit's digits in red and the counter's in yellow with
// its "のこり .. 体" frame.
#pragma once
#include "content_linkage.h"

#include <cstring>

#include "mission_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

// A stencil capital on a grid of 4 x 4 pixel cells, ten rows: '#' is ink, '.' a gap (the
// gaps through the strokes are the stencil's bridges).
struct StencilLetter {
    std::uint16_t picture;
    const char* rows[10];
};
inline constexpr int kStencilCell = 4;
inline constexpr StencilLetter kStencilLetters[] = {
    { picture_mission_letter_m,
      { "##.#...#.##", "##.##.##.##", "##..###..##", "##...#...##", "##.......##", "##.......##", "##.......##",
        "##.......##", "##.......##", "##.......##" } },
    { picture_mission_letter_i, { "####", "####", "####", "####", "####", "####", "####", "####", "####", "####" } },
    { picture_mission_letter_s,
      { "..##.###", ".###.###", "###.....", "####....", ".######.", "..######", ".....###", ".....###", "###.###.",
        "###.##.." } },
    { picture_mission_letter_o,
      { "..##.##..", ".###.###.", "###...###", "###...###", "###...###", "###...###", "###...###", "###...###",
        ".###.###.", "..##.##.." } },
    { picture_mission_letter_n,
      { "##.##....##", "##.##....##", "##..##...##", "##..##...##", "##...##..##", "##...##..##", "##....##.##",
        "##....##.##", "##.....#.##", "##.....#.##" } },
};

// The letters' ink: a bright yellow that deepens to orange toward the foot.
WQ_CONTENT std::uint16_t stencilInk(int row) { return argb1555(255, unsigned(232 - 12 * row), unsigned(72 - 6 * row)); }

WQ_CONTENT void stencilLetter(PictureCanvas& c, const StencilLetter& l) {
    const int cols = int(std::strlen(l.rows[0]));
    const int x0 = (c.width() - cols * kStencilCell) / 2, y0 = (c.height() - 10 * kStencilCell) / 2;
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < cols; ++k) {
                if (l.rows[r][k] != '#') continue;
                const int x = x0 + k * kStencilCell, y = y0 + r * kStencilCell;
                if (pass == 0) c.fill(x - 2, y - 2, x + kStencilCell + 2, y + kStencilCell + 2, kPictureOutline);
                else c.fill(x, y, x + kStencilCell, y + kStencilCell, stencilInk(r));
            }
}

// Shift-JIS text from the font's glyphs at twice their size (48 pixels a glyph), outlined in
// black two pixels wide. Returns the width drawn.
WQ_CONTENT int bigGlyphText(PictureCanvas& c, int x, int y, const char* sjis, const std::vector<std::uint8_t>& font,
                        std::uint16_t ink) {
    const int side = int(font_glyph_side);
    for (int pass = 0; pass < 2; ++pass) {
        int cx = x;
        for (const char* ch = sjis; ch[0] && ch[1]; ch += 2, cx += 2 * side) {
            const std::uint8_t* glyph = fontGlyph(font, std::uint32_t(std::uint8_t(ch[0])) << 8 | std::uint8_t(ch[1]));
            if (!glyph) continue;
            for (int gy = 0; gy < side; ++gy)
                for (int gx = 0; gx < side; ++gx) {
                    const unsigned level = glyphLevel(glyph, gx, gy);
                    const int px = cx + 2 * gx, py = y + 2 * gy;
                    if (pass == 0 && level >= 2) c.fill(px - 2, py - 2, px + 4, py + 4, kPictureOutline);
                    else if (pass == 1 && level > 0)
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) c.set(px + dx, py + dy, mix1555(c.at(px + dx, py + dy), ink, level));
                }
        }
    }
    return int(std::strlen(sjis) / 2) * 2 * side;
}

// The caption of each picture set: the left half's words end at the picture's right edge, the
// right half's begin at its left edge, so the two read as one line across the screen.
struct MissionCaption {
    const char* left;
    const char* right;
};
inline constexpr MissionCaption kMissionCaptions[mission_set_count] = {
    { "\x83\x5d\x83\x93\x83\x72\x82\xf0", "\x82\xad\x82\xa2\x82\xc6\x82\xdf\x82\xeb" },           // ゾンビを くいとめろ
    { "\x93\x47\x82\xf0\x82\xb7\x82\xd7\x82\xc4", "\x82\xbd\x82\xa8\x82\xb9" },                   // 敵をすべて たおせ
    { "\x8e\x9e\x8a\xd4\x93\xe0\x82\xc9", "\x93\x47\x82\xf0\x82\xbd\x82\xa8\x82\xb9" },           // 時間内に 敵をたおせ
    { "\x8d\xc5\x8c\xe3\x82\xdc\x82\xc5", "\x90\xb6\x82\xab\x82\xcc\x82\xb1\x82\xea" },           // 最後まで 生きのこれ
    { "\x88\xea\x8c\x82\x82\xe0", "\x82\xa4\x82\xaf\x82\xe9\x82\xc8" },                           // 一撃も うけるな
    { "\x82\xb1\x82\xcc\x8f\xea\x8f\x8a\x82\xf0", "\x82\xdc\x82\xe0\x82\xe8\x82\xca\x82\xaf" },   // この場所を まもりぬけ
    { "\x83\x7b\x83\x58\x82\xf0", "\x82\xa4\x82\xbf\x82\xbd\x82\xa8\x82\xb9" },                   // ボスを うちたおせ
};
inline constexpr const char* kCounterLabel = "\x82\xcc\x82\xb1\x82\xe8";   // のこり
inline constexpr const char* kCounterUnit = "\x91\xcc";                    // 体
inline constexpr const char* kWonWord = "\x90\xac\x8c\xf7";                // 成功
inline constexpr const char* kLostWord = "\x8e\xb8\x94\x73";               // 失敗
inline const std::uint16_t kMissionWonBand = argb1555(24, 150, 56);
inline const std::uint16_t kMissionLostBand = argb1555(190, 24, 24);
inline const std::uint16_t kMissionTimerInk = argb1555(255, 88, 56);

// The verdict: a band across the picture's lower half (the upper half stays clear, under the
// banner's letters) with the word in block capitals and in Japanese.
WQ_CONTENT void missionResult(PictureCanvas& c, bool won, PictureFont font) {
    const int top = 30, bottom = 62;
    c.fill(6, top, c.width() - 6, bottom, won ? kMissionWonBand : kMissionLostBand);
    c.border(6, top, c.width() - 6, bottom, 2, kPictureOutline);
    const std::string word = won ? "CLEAR" : "FAILED";
    const int glyphs = font ? 2 * int(font_glyph_side) + 12 : 0;
    const int x = (c.width() - c.textWidth(word, 4) - glyphs) / 2;
    const int end = x + c.text(x, top + 2, word, 4, kPictureInk);
    if (font) c.glyphText(end + 12, top + 4, won ? kWonWord : kLostWord, *font, kPictureInk);
}

// Draws picture `p` when it is one of the missions' and returns true; false leaves it to the
// other screens.
WQ_CONTENT bool drawMissionPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    for (const StencilLetter& l : kStencilLetters)
        if (p.id == l.picture) {
            stencilLetter(c, l);
            return true;
        }
    for (u32 set = 0; set < mission_set_count; ++set)
        for (u32 half = 0; half < 2; ++half) {
            if (p.id != mission_set_pictures[set] + half) continue;
            const char* words = half == 0 ? kMissionCaptions[set].left : kMissionCaptions[set].right;
            const int width = int(std::strlen(words) / 2) * 2 * int(font_glyph_side);
            if (font) bigGlyphText(c, half == 0 ? c.width() - 4 - width : 4, (c.height() - 2 * int(font_glyph_side)) / 2, words, *font,
                                   kPictureInk);
            return true;
        }
    if (p.id == picture_wave_won || p.id == picture_wave_lost) {
        missionResult(c, p.id == picture_wave_won, font);
        return true;
    }
    if (p.id >= picture_wave_timer_digit0 && p.id < picture_wave_timer_digit0 + 10) {
        c.digit(p.id - picture_wave_timer_digit0);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.at(x, y) == kPictureDigit) c.set(x, y, kMissionTimerInk);
        return true;
    }
    if (p.id >= picture_wave_counter_digit0 && p.id < picture_wave_counter_digit0 + 10) {
        c.digit(p.id - picture_wave_counter_digit0);
        return true;
    }
    if (p.id == picture_wave_counter_label) {
        // The counter's two digits sit at x 120..156 of the picture (320 and 340 on screen):
        // the frame goes round them, the words either side, the middle stays clear.
        c.border(30, 12, 198, 52, 2, kPictureBorder);
        if (font) {
            c.glyphText(40, 20, kCounterLabel, *font, kPictureInk);
            c.glyphText(164, 20, kCounterUnit, *font, kPictureInk);
        }
        return true;
    }
    return false;
}

}  // namespace wqcontent
