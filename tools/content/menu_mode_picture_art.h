// The mode select's pictures (src/frontend/menu_mode_pictures.h) and the faces of its drum
// plates (src/frontend/menu_mode_model_content.h), drawn for the data pack: drawPicture asks
// here first. Block letters of the canvas (with the few this screen needs added), Japanese
// through the game font's glyphs.
#pragma once
#include "content_linkage.h"

#include <cstdint>
#include <string>

#include "menu_mode_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

// Letters the canvas's block alphabet lacks.
inline constexpr BlockGlyph kModeExtraGlyphs[] = {
    { 'K', { 0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11 } },
    { 'M', { 0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11 } },
    { 'X', { 0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11 } },
};

WQ_CONTENT const BlockGlyph* modeGlyph(char c) {
    for (const BlockGlyph& g : kModeExtraGlyphs)
        if (g.c == c) return &g;
    return blockGlyph(c);
}

WQ_CONTENT int modeTextWidth(const std::string& s, int scale) { return int(s.size()) * 6 * scale - scale; }

// Block letters with a black outline, as the canvas's own text, over the alphabet `glyph` reads.
using BlockGlyphLookup = const BlockGlyph* (*)(char);
WQ_CONTENT void outlinedBlockText(PictureCanvas& c, int x, int y, const std::string& s, int scale, std::uint16_t ink,
                              BlockGlyphLookup glyph) {
    for (int pass = 0; pass < 2; ++pass) {
        int cx = x;
        for (char ch : s) {
            if (const BlockGlyph* g = glyph(ch))
                for (int r = 0; r < 7; ++r)
                    for (int col = 0; col < 5; ++col)
                        if (g->rows[r] >> (4 - col) & 1) {
                            const int px = cx + col * scale, py = y + r * scale;
                            if (pass == 0) c.fill(px - 1, py - 1, px + scale + 1, py + scale + 1, kPictureOutline);
                            else c.fill(px, py, px + scale, py + scale, ink);
                        }
            cx += 6 * scale;
        }
    }
}

// The same over the wider alphabet.
WQ_CONTENT void modeText(PictureCanvas& c, int x, int y, const std::string& s, int scale, std::uint16_t ink) {
    outlinedBlockText(c, x, y, s, scale, ink, modeGlyph);
}
WQ_CONTENT void modeTextCentred(PictureCanvas& c, int y, const std::string& s, int scale, std::uint16_t ink) {
    modeText(c, (c.width() - modeTextWidth(s, scale)) / 2, y, s, scale, ink);
}

// ---- The drum's plates: name and caption per main-list entry, in model pack order.
struct ModePlateText {
    const char* name;
    const char* caption;   // Shift-JIS
};
inline constexpr ModePlateText kModePlates[] = {
    { "ARCADE", "\x83\x41\x81\x5b\x83\x50\x81\x5b\x83\x68" },                      // アーケード
    { "ORIGINAL", "\x83\x49\x83\x8a\x83\x57\x83\x69\x83\x8b" },                    // オリジナル
    { "MINI GAME", "\x83\x7e\x83\x6a\x83\x51\x81\x5b\x83\x80" },                   // ミニゲーム
    { "ATTACK", "\x83\x41\x83\x5e\x83\x62\x83\x4e" },                              // アタック
    { "TUTORIAL", "\x83\x60\x83\x85\x81\x5b\x83\x67\x83\x8a\x83\x41\x83\x8b" },    // チュートリアル
    { "PRACTICE", "\x82\xea\x82\xf1\x82\xb5\x82\xe3\x82\xa4" },                    // れんしゅう
    { "OPTIONS", "\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93" },                     // オプション
    { "EXIT", "\x82\xa8\x82\xed\x82\xe9" },                                        // おわる
};

// Plate k's face, 256 x 64: a steel-blue ground darkening downwards in a gold rim, the name
// in large white letters over the caption.
WQ_CONTENT PictureCanvas modePlateFace(std::uint32_t k, PictureFont font) {
    PictureCanvas c(256, 64);
    for (int y = 0; y < 64; ++y) c.fill(0, y, 256, y + 1, argb1555(40, unsigned(70 - y / 2), unsigned(150 - y)));
    c.border(0, 0, 256, 64, 3, kPictureLogoInk);
    c.border(3, 3, 253, 61, 1, kPictureOutline);
    const ModePlateText& t = kModePlates[k % 8];
    const std::string name = t.name;
    if (font) {
        modeTextCentred(c, 7, name, 3, kPictureInk);
        c.centredGlyphText(34, t.caption, *font, kPictureLogoInk);
    } else {
        modeTextCentred(c, (64 - 7 * 4) / 2, name, 4, kPictureInk);
    }
    return c;
}

// ---- The strips. Entries in the order of the pictures: Original's three, Attack's four,
// Practice's two.
struct ModeStripText {
    const char* label;      // block letters
    const char* caption;    // Shift-JIS: the entry's name
    const char* lines[2];   // Shift-JIS: what the mode is
};
inline constexpr ModeStripText kModeStripEntries[mode_strip_entry_total] = {
    { "STANDARD", "\x83\x58\x83\x5e\x83\x93\x83\x5f\x81\x5b\x83\x68",   // スタンダード
      { "\x95\xa8\x8c\xea\x82\xf0\x82\xd0\x82\xc6\x82\xe8\x82\xc5\x8d\xc5\x8c\xe3\x82\xdc\x82\xc5\x90\x69\x82\xdf\x82\xdc\x82\xb7",
        "" } },   // 物語をひとりで最後まで進めます
    { "VS CHARACTERS", "\x83\x4c\x83\x83\x83\x89\x83\x4e\x83\x5e\x81\x5b\x91\xce\x90\xed",   // キャラクター対戦
      { "\x83\x4c\x83\x83\x83\x89\x83\x4e\x83\x5e\x81\x5b\x82\xc6\x83\x5e\x83\x43\x83\x73\x83\x93\x83\x4f\x82\xc5\x8f\x9f\x95\x89\x82\xb5\x82\xdc\x82\xb7",
        "" } },   // キャラクターとタイピングで勝負します
    { "DOUBLES", "\x82\xd3\x82\xbd\x82\xe8\x82\xc5\x91\xce\x90\xed",   // ふたりで対戦
      { "\x82\xd3\x82\xbd\x82\xe8\x82\xc5\x8b\xa6\x97\xcd\x82\xb5\x82\xc4\x95\xa8\x8c\xea\x82\xf0\x90\x69\x82\xdf\x82\xdc\x82\xb7",
        "\x83\x4c\x81\x5b\x83\x7b\x81\x5b\x83\x68\x82\xaa\x93\xf1\x91\xe4\x95\x4b\x97\x76\x82\xc5\x82\xb7" } },
    // ふたりで協力して物語を進めます / キーボードが二台必要です
    { "VS BOSS", "\x83\x7b\x83\x58\x91\xce\x90\xed",   // ボス対戦
      { "\x83\x7b\x83\x58\x82\xc6\x82\xbe\x82\xaf\x90\xed\x82\xc1\x82\xc4\x8e\x9e\x8a\xd4\x82\xf0\x8b\xa3\x82\xa2\x82\xdc\x82\xb7",
        "" } },   // ボスとだけ戦って時間を競います
    { "TYPING MASTERS", "\x83\x5e\x83\x43\x83\x73\x83\x93\x83\x4f\x92\x42\x90\x6c",   // タイピング達人
      { "\x83\x5e\x83\x43\x83\x73\x83\x93\x83\x4f\x82\xcc\x92\x42\x90\x6c\x82\xc6\x8f\x9f\x95\x89\x82\xb5\x82\xdc\x82\xb7", "" } },
    // タイピングの達人と勝負します
    { "KIDS", "\x83\x4c\x83\x62\x83\x59",   // キッズ
      { "\x82\xe2\x82\xb3\x82\xb5\x82\xa2\x8c\xbe\x97\x74\x82\xc5\x95\xa8\x8c\xea\x82\xf0\x97\x56\x82\xd1\x82\xdc\x82\xb7", "" } },
    // やさしい言葉で物語を遊びます
    { "EXTRA", "\x83\x47\x83\x4e\x83\x58\x83\x67\x83\x89",   // エクストラ
      { "\x8e\xe8\x82\xb2\x82\xed\x82\xa2\x8c\xbe\x97\x74\x82\xc5\x95\xa8\x8c\xea\x82\xf0\x97\x56\x82\xd1\x82\xdc\x82\xb7", "" } },
    // 手ごわい言葉で物語を遊びます
    { "DRILL", "\x83\x68\x83\x8a\x83\x8b",   // ドリル
      { "\x82\xd0\x82\xc6\x82\xc2\x82\xcc\x89\xdb\x91\xe8\x82\xf0\x82\xad\x82\xe8\x95\xd4\x82\xb5\x97\xfb\x8f\x4b\x82\xb5\x82\xdc\x82\xb7",
        "" } },   // ひとつの課題をくり返し練習します
    { "EXPERT DRILL", "\x83\x47\x83\x4c\x83\x58\x83\x70\x81\x5b\x83\x67\x83\x68\x83\x8a\x83\x8b",   // エキスパートドリル
      { "\x8f\xe3\x8b\x89\x8e\xd2\x8c\xfc\x82\xaf\x82\xcc\x89\xdb\x91\xe8\x82\xc5\x97\xfb\x8f\x4b\x82\xb5\x82\xdc\x82\xb7", "" } },
    // 上級者向けの課題で練習します
};
inline constexpr const char* kModeStripTitles[mode_strip_count] = { "ORIGINAL", "ATTACK", "PRACTICE" };
// The Practice strip's third entry, whose pictures stand apart from the runs.
inline constexpr ModeStripText kModeGoalEntry = {
    "GOAL COURSES", "\x83\x53\x81\x5b\x83\x8b\x83\x52\x81\x5b\x83\x58",   // ゴールコース
    { "\x83\x53\x81\x5b\x83\x8b\x82\xf0\x96\xda\x8e\x77\x82\xb7\x8c\xdc\x82\xc2\x82\xcc\x83\x52\x81\x5b\x83\x58\x82\xc9\x92\xa7\x82\xdd\x82\xdc\x82\xb7",
      "" } };   // ゴールを目指す五つのコースに挑みます

// The entry text of a caption, label or explanation picture, null for other ids.
WQ_CONTENT const ModeStripText* modeEntryOf(int id, int first, int goal_id) {
    if (id >= first && id < first + int(mode_strip_entry_total)) return &kModeStripEntries[id - first];
    return id == goal_id ? &kModeGoalEntry : nullptr;
}

// The ring backdrop, 640 x 480: a deep red that fades to black at the edges, with faint
// rings round the drum's place on the screen.
WQ_CONTENT std::uint16_t modeRingTexel(int x, int y) {
    const int dx = x - 320, dy = y - 240;
    const int d2 = dx * dx + dy * dy;
    int r = 0;
    while ((r + 1) * (r + 1) * 64 <= d2) ++r;   // distance / 8
    const unsigned fade = unsigned(r > 40 ? 0 : 40 - r);
    const bool ring = (r % 6) == 0;
    const unsigned base = 12 + fade * 2;
    return ring ? argb1555(base + 40, base / 3 + 10, base / 4 + 8) : argb1555(base, base / 4, base / 3);
}

// The strip backdrop, 640 x 512: a night blue with a lighter band behind the slots.
WQ_CONTENT std::uint16_t modeStripTexel(int x, int y) {
    const bool band = y >= 86 && y < 302;
    const bool line = y == 86 || y == 301 || ((x / 4 + y / 4) % 16 == 0 && band);
    if (line) return argb1555(90, 110, 180);
    if (band) return argb1555(30, 44, 96);
    const unsigned shade = unsigned(40 - (y * 24) / 512);
    return argb1555(shade / 2, shade / 2 + 4, shade + 16);
}

WQ_CONTENT void modeFrame(PictureCanvas& c) {
    const int w = mode_frame_width, h = mode_frame_height;
    c.fill(4, 4, w - 4, h - 4, argb1555(16, 24, 64));
    c.border(0, 0, w, h, 4, kPictureBorder);
    c.border(4, 4, w - 4, h - 4, 1, kPictureOutline);
}

// A ring just inside the frame's border, in white so the draw's tint colours it.
WQ_CONTENT void modeHighlight(PictureCanvas& c) {
    const int x0 = (256 - mode_frame_width) / 2 + mode_highlight_inset, y0 = (256 - mode_frame_height) / 2 + mode_highlight_inset;
    c.border(x0, y0, x0 + mode_frame_width - 2 * mode_highlight_inset, y0 + mode_frame_height - 2 * mode_highlight_inset, 5,
             kPictureInk);
}

// A left-pointing triangle with an outline, in the rows above the neighbour labels' names.
WQ_CONTENT void modeArrow(PictureCanvas& c) {
    const int top = mode_arrow_ink_top, rows = mode_arrow_ink_bottom - mode_arrow_ink_top, mid = rows / 2;
    for (int r = 0; r < rows; ++r) {
        const int half = r < mid ? r : rows - 1 - r;
        const int x0 = 48 - half;
        c.fill(x0 - 2, top + r, 52, top + r + 1, kPictureOutline);
        if (half > 2) c.fill(x0 + 1, top + r, 49, top + r + 1, kPictureLogoInk);
    }
}

// この遊び方はまだ準備中です / Enter・Esc：もどる
inline constexpr const char* kModeNotYetLines[2] = {
    "\x82\xb1\x82\xcc\x97\x56\x82\xd1\x95\xfb\x82\xcd\x82\xdc\x82\xbe\x8f\x80\x94\xf5\x92\x86\x82\xc5\x82\xb7",
    "\x82\xe0\x82\xc7\x82\xe9",
};

// The not-yet panel: the message over the key that closes it, in the top left 400 x 96.
WQ_CONTENT void modeNotYetPanel(PictureCanvas& c, PictureFont font) {
    const int w = mode_not_yet_width, h = mode_not_yet_height;
    c.fill(0, 0, w, h, kPicturePanel);
    if (!font) {
        modeText(c, (w - modeTextWidth("NOT YET", 3)) / 2, (h - 21) / 2, "NOT YET", 3, kPictureInk);
        return;
    }
    c.glyphText((w - PictureCanvas::glyphTextWidth(kModeNotYetLines[0])) / 2, 18, kModeNotYetLines[0], *font, kPictureInk);
    const std::string keys = "ENTER ESC";
    const int back_width = PictureCanvas::glyphTextWidth(kModeNotYetLines[1]);
    const int x = (w - (modeTextWidth(keys, 2) + 12 + back_width)) / 2;
    modeText(c, x, 62, keys, 2, kPictureLogoInk);
    c.glyphText(x + modeTextWidth(keys, 2) + 12, 56, kModeNotYetLines[1], *font, kPictureInk);
}

WQ_CONTENT bool drawMenuModePicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const int id = p.id;
    if (id >= picture_mode_ring_tile0 && id < picture_mode_ring_tile0 + int(mode_ring_tile_count)) {
        const int k = id - picture_mode_ring_tile0;
        const int x0 = (k % int(mode_ring_tile_columns)) * mode_ring_tile_width;
        const int y0 = (k / int(mode_ring_tile_columns)) * mode_ring_tile_height;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, modeRingTexel(x0 + x, y0 + y));
        return true;
    }
    if (id >= picture_mode_strip_tile0 && id < picture_mode_strip_tile0 + int(mode_strip_tile_count)) {
        const int k = id - picture_mode_strip_tile0;
        const int x0 = (k % int(mode_strip_tile_columns)) * mode_strip_tile_side;
        const int y0 = (k / int(mode_strip_tile_columns)) * mode_strip_tile_side;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, modeStripTexel(x0 + x, y0 + y));
        return true;
    }
    if (id == picture_mode_frame) return modeFrame(c), true;
    if (id == picture_mode_not_yet) return modeNotYetPanel(c, font), true;
    if (id == picture_mode_highlight) return modeHighlight(c), true;
    if (id == picture_mode_arrow) return modeArrow(c), true;
    if (id >= picture_mode_title0 && id < picture_mode_title0 + int(mode_strip_count)) {
        modeTextCentred(c, (c.height() - 21) / 2, kModeStripTitles[id - picture_mode_title0], 3, kPictureLogoInk);
        return true;
    }
    if (const ModeStripText* t = modeEntryOf(id, picture_mode_caption0, picture_mode_goal_caption)) {
        // The glyphs' empty top row is left out: the caption ends above the frames below it.
        if (font) c.centredGlyphText(-1, t->caption, *font, kPictureInk);
        return true;
    }
    if (const ModeStripText* e = modeEntryOf(id, picture_mode_label0, picture_mode_goal_label)) {
        const std::string label = e->label;
        const char* caption = e->caption;
        const int scale = modeTextWidth(label, 3) <= 200 ? 3 : 2;
        const bool shifted = id == picture_mode_label_shifted;
        const int dx = shifted ? mode_label_x - mode_label_shifted_x : 0, dy = shifted ? mode_label_y - mode_label_shifted_y : 0;
        modeText(c, (c.width() - modeTextWidth(label, scale)) / 2 + dx, mode_label_name_row + dy, label, scale, kPictureInk);
        if (font)
            c.glyphText((c.width() - PictureCanvas::glyphTextWidth(caption)) / 2 + dx, mode_label_caption_row + dy, caption, *font,
                        kPictureLogoInk);
        return true;
    }
    if (const ModeStripText* e = modeEntryOf(id, picture_mode_explanation0, picture_mode_goal_explanation)) {
        c.panel(0, 0, c.width(), c.height(), 2);
        const ModeStripText& t = *e;
        if (font) {
            const bool two = t.lines[1][0] != 0;
            c.centredGlyphText(two ? 6 : 20, t.lines[0], *font, kPictureInk);
            if (two) c.centredGlyphText(34, t.lines[1], *font, kPictureInk);
        }
        return true;
    }
    return false;
}

}  // namespace wqcontent
