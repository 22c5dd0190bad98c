// The password pictures, drawn for the data pack: drawPicture asks here first. The board of an
// awarded code (group 467, beside the ending's captions) and the password entry's backdrop,
// heading and field (group 491). Letters and words come from the game font; without a font
// the Latin words fall back to the block alphabet and the Japanese lines are left out.
#pragma once
#include "content_linkage.h"

#include <algorithm>

#include "name_entry_picture_art.h"
#include "options_picture_art.h"
#include "password_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline const std::uint16_t kPasswordGold = argb1555(255, 224, 64);
inline const std::uint16_t kPasswordWell = argb1555(8, 12, 40);

struct PasswordLine {
    std::uint16_t id;
    const char* sjis;
};
inline constexpr PasswordLine kPasswordLines[] = {
    // パスワードを　てにいれた！
    { picture_password_caption,
      "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68\x82\xf0\x81\x40\x82\xc4\x82\xc9\x82\xa2\x82\xea\x82\xbd\x81\x49" },
    // パスワードにゅうりょくで　つかってね
    { picture_password_line_any,
      "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68\x82\xc9\x82\xe3\x82\xa4\x82\xe8\x82\xe5\x82\xad\x82\xc5\x81\x40"
      "\x82\xc2\x82\xa9\x82\xc1\x82\xc4\x82\xcb" },
    // エキスパートドリルが　ひらくよ
    { picture_password_line_expert,
      "\x83\x47\x83\x4c\x83\x58\x83\x70\x81\x5b\x83\x67\x83\x68\x83\x8a\x83\x8b\x82\xaa\x81\x40\x82\xd0\x82\xe7\x82\xad"
      "\x82\xe6" },
    // ミニゲームが　ぜんぶ　あそべるよ
    { picture_password_line_minigames,
      "\x83\x7e\x83\x6a\x83\x51\x81\x5b\x83\x80\x82\xaa\x81\x40\x82\xba\x82\xf1\x82\xd4\x81\x40\x82\xa0\x82\xbb\x82\xd7"
      "\x82\xe9\x82\xe6" },
    // アタックに　あたらしい　モードが　ふえるよ
    { picture_password_line_attack,
      "\x83\x41\x83\x5e\x83\x62\x83\x4e\x82\xc9\x81\x40\x82\xa0\x82\xbd\x82\xe7\x82\xb5\x82\xa2\x81\x40\x83\x82\x81\x5b"
      "\x83\x68\x82\xaa\x81\x40\x82\xd3\x82\xa6\x82\xe9\x82\xe6" },
    // アーケードの　ステージが　ふえるよ
    { picture_password_line_arcade,
      "\x83\x41\x81\x5b\x83\x50\x81\x5b\x83\x68\x82\xcc\x81\x40\x83\x58\x83\x65\x81\x5b\x83\x57\x82\xaa\x81\x40"
      "\x82\xd3\x82\xa6\x82\xe9\x82\xe6" },
    // ストーリーの　ステージが　ふえるよ
    { picture_password_line_story,
      "\x83\x58\x83\x67\x81\x5b\x83\x8a\x81\x5b\x82\xcc\x81\x40\x83\x58\x83\x65\x81\x5b\x83\x57\x82\xaa\x81\x40"
      "\x82\xd3\x82\xa6\x82\xe9\x82\xe6" },
    // The entry's notice of a right code.
    // パスワードを　うけつけたよ！
    { picture_password_notice_heading,
      "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68\x82\xf0\x81\x40\x82\xa4\x82\xaf\x82\xc2\x82\xaf\x82\xbd\x82\xe6"
      "\x81\x49" },
    // アタックに　あたらしい　モードが　ふえたよ
    { picture_password_notice_attack,
      "\x83\x41\x83\x5e\x83\x62\x83\x4e\x82\xc9\x81\x40\x82\xa0\x82\xbd\x82\xe7\x82\xb5\x82\xa2\x81\x40\x83\x82"
      "\x81\x5b\x83\x68\x82\xaa\x81\x40\x82\xd3\x82\xa6\x82\xbd\x82\xe6" },
    // アタックと　ＶＳキャラが　ひらいたよ
    { picture_password_notice_attack_versus,
      "\x83\x41\x83\x5e\x83\x62\x83\x4e\x82\xc6\x81\x40\x82\x75\x82\x72\x83\x4c\x83\x83\x83\x89\x82\xaa\x81\x40"
      "\x82\xd0\x82\xe7\x82\xa2\x82\xbd\x82\xe6" },
    // ＶＳボスが　ぜんぶ　えらべるよ
    { picture_password_notice_vs_boss,
      "\x82\x75\x82\x72\x83\x7b\x83\x58\x82\xaa\x81\x40\x82\xba\x82\xf1\x82\xd4\x81\x40\x82\xa6\x82\xe7\x82\xd7"
      "\x82\xe9\x82\xe6" },
    // ミニゲームが　ぜんぶ　あそべるよ
    { picture_password_notice_minigames,
      "\x83\x7e\x83\x6a\x83\x51\x81\x5b\x83\x80\x82\xaa\x81\x40\x82\xba\x82\xf1\x82\xd4\x81\x40\x82\xa0\x82\xbb"
      "\x82\xd7\x82\xe9\x82\xe6" },
    // ストーリーの　ステージが　ふえたよ
    { picture_password_notice_story,
      "\x83\x58\x83\x67\x81\x5b\x83\x8a\x81\x5b\x82\xcc\x81\x40\x83\x58\x83\x65\x81\x5b\x83\x57\x82\xaa\x81\x40"
      "\x82\xd3\x82\xa6\x82\xbd\x82\xe6" },
    // アーケードの　ステージが　ふえたよ
    { picture_password_notice_arcade,
      "\x83\x41\x81\x5b\x83\x50\x81\x5b\x83\x68\x82\xcc\x81\x40\x83\x58\x83\x65\x81\x5b\x83\x57\x82\xaa\x81\x40"
      "\x82\xd3\x82\xa6\x82\xbd\x82\xe6" },
    // エキスパートドリルが　ひらいたよ
    { picture_password_notice_expert,
      "\x83\x47\x83\x4c\x83\x58\x83\x70\x81\x5b\x83\x67\x83\x68\x83\x8a\x83\x8b\x82\xaa\x81\x40\x82\xd0\x82\xe7"
      "\x82\xa2\x82\xbd\x82\xe6" },
    // おまけが　ひらいたよ
    { picture_password_notice_extras, "\x82\xa8\x82\xdc\x82\xaf\x82\xaa\x81\x40\x82\xd0\x82\xe7\x82\xa2\x82\xbd\x82\xe6" },
    // ことばの　てんが　かわったよ
    { picture_password_notice_words,
      "\x82\xb1\x82\xc6\x82\xce\x82\xcc\x81\x40\x82\xc4\x82\xf1\x82\xaa\x81\x40\x82\xa9\x82\xed\x82\xc1\x82\xbd"
      "\x82\xe6" },
};

// Every line fits its 512-pixel picture in the font's glyphs.
constexpr bool passwordLinesFit() {
    for (const PasswordLine& line : kPasswordLines) {
        u32 n = 0;
        while (line.sjis[n]) ++n;
        if (n / 2 * font_glyph_side > 512) return false;
    }
    return true;
}
static_assert(passwordLinesFit());

// Copies the inked texels of `from` onto `c` at (x, y).
WQ_CONTENT void passwordStamp(PictureCanvas& c, const PictureCanvas& from, int x, int y) {
    for (int fy = 0; fy < from.height(); ++fy)
        for (int fx = 0; fx < from.width(); ++fx)
            if (from.at(fx, fy)) c.set(x + fx, y + fy, from.at(fx, fy));
}

// A capital of the board: the font's full-width letter in gold, outlined.
WQ_CONTENT void drawPasswordLetter(PictureCanvas& c, char letter, int x, int y, int w, int h, PictureFont font) {
    if (font) optionsGlyph(c, x, y, w, h, optionsWideCode(letter), font, kPasswordGold, false);
    else c.text(x + (w - 20) / 2, y + (h - 28) / 2, std::string(1, letter), 4, kPasswordGold);
}

// The board's key hint: Enter and "next", the key every board waits for.
WQ_CONTENT PictureCanvas passwordBoardHint(PictureFont font) {
    PictureCanvas hint(256, password_hint_height);
    drawNameEntryKeyHint(hint, "ENTER", "\x82\xc2\x82\xac\x82\xd6", "NEXT", font);   // つぎへ
    return hint;
}

// The whole board, 640 x 512 (the five strips side by side; the screen's y 240 is its row
// 256): a framed panel from the heading down to the foot line, with a dark well round the
// code's seven letters and the key hint under it.
WQ_CONTENT PictureCanvas passwordBoard(PictureFont font) {
    PictureCanvas c(5 * password_strip_width, password_strip_height);
    const int dy = password_strip_height / 2 - int(password_board_y);   // screen y to board row
    c.panel(24, 48 + dy, 616, 456 + dy, 4);
    c.border(32, 56 + dy, 608, 448 + dy, 1, mix1555(kPicturePanel, kPictureBorder, 1));
    const int half = password_letter_side / 2, first = int(password_letter_first_x), last = first + 6 * 32;
    const int x0 = first - half - 16, x1 = last + half + 16, y0 = int(password_board_y) - half - 12 + dy,
              y1 = int(password_board_y) + half + 12 + dy;
    c.fill(x0, y0, x1, y1, kPasswordWell);
    c.border(x0, y0, x1, y1, 2, kPasswordGold);
    // The hint's inked width decides where it starts, so that it stands centred.
    const PictureCanvas hint = passwordBoardHint(font);
    int inked = 0;
    for (int y = 0; y < hint.height(); ++y)
        for (int x = 0; x < hint.width(); ++x)
            if (hint.at(x, y)) inked = std::max(inked, x + 1);
    passwordStamp(c, hint, 320 - inked / 2, int(password_hint_y) - password_hint_height / 2 + dy);
    return c;
}

// The entry's backdrop, 640 x 512 from the screen's y -16: a deep indigo that darkens
// downwards, under a faint grid of key caps.
WQ_CONTENT std::uint16_t passwordBackdropTexel(int x, int y) {
    const unsigned shade = unsigned(56 - y * 40 / 512);
    const int kx = x % 48, ky = y % 48;
    const bool cap_edge = (kx == 6 || kx == 41) && ky >= 6 && ky <= 41;
    const bool cap_top = (ky == 6 || ky == 41) && kx >= 6 && kx <= 41;
    if (cap_edge || cap_top) return argb1555(shade / 2 + 16, shade / 2 + 12, shade + 40);
    return argb1555(shade / 3, shade / 4, shade);
}

// The entry field, 256 x 128 at the screen's (214, 192): a dark well round the seven glyph
// cells the scene draws its models in, a bar under each cell, and the two key hints beneath.
WQ_CONTENT void drawPasswordField(PictureCanvas& c, PictureFont font) {
    const f32 left = password_cell_screen_left - password_field_x, top = password_cell_screen_top - password_field_y;
    const f32 right = left + f32(password_entry_chars - 1) * password_cell_step_pixels + password_cell_pixels;
    const int x0 = int(left) - 10, x1 = int(right) + 11, y0 = int(top) - 10, y1 = int(top + password_cell_pixels) + 12;
    c.fill(x0, y0, x1, y1, kPasswordWell);
    c.border(x0, y0, x1, y1, 2, kPictureBorder);
    const f32 inset = 2.0f / 32.0f * password_cell_pixels, ink = 24.0f / 32.0f * password_cell_pixels;
    for (u32 n = 0; n < password_entry_chars; ++n) {
        const f32 cell = left + f32(n) * password_cell_step_pixels + inset;
        const int bar = int(top + password_cell_pixels) + 3;
        c.fill(int(cell), bar, int(cell + ink) + 1, bar + 2, kPasswordGold);
    }
    PictureCanvas enter(128, 32), escape(128, 32);
    drawNameEntryKeyHint(enter, "ENTER", "\x82\x6e\x82\x6a", "SET", font);   // ＯＫ
    drawNameEntryKeyHint(escape, "ESC", "\x82\xe0\x82\xc7\x82\xe9", "BACK", font);   // もどる
    passwordStamp(c, enter, 0, y1 + 8);
    passwordStamp(c, escape, 128, y1 + 8);
}

WQ_CONTENT bool drawPasswordPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const std::uint16_t id = p.id;
    for (u32 k = 0; k < 26; ++k)
        if (password_letter_pictures[k] == id) {
            drawPasswordLetter(c, char('A' + k), 2, 2, c.width() - 4, c.height() - 4, font);
            return true;
        }
    if (id >= picture_password_frame0 && id < picture_password_frame0 + 5) {
        passwordStamp(c, passwordBoard(font), -(id - picture_password_frame0) * password_strip_width, 0);
        return true;
    }
    if (id >= picture_password_back0 && id < picture_password_back0 + 5) {
        const int x0 = (id - picture_password_back0) * 128;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) c.set(x, y, passwordBackdropTexel(x0 + x, y));
        return true;
    }
    for (const PasswordLine& line : kPasswordLines)
        if (line.id == id) {
            // The font's own 24-pixel glyphs, centred: 21 of them fit the picture.
            if (font) c.centredGlyphText((c.height() - int(font_glyph_side)) / 2, line.sjis, *font, kPictureInk);
            return true;
        }
    switch (id) {
    case picture_password_title: {
        // PASSWORD in the board's gold capitals.
        const char* word = "PASSWORD";
        for (int i = 0; i < 8; ++i) drawPasswordLetter(c, word[i], 8 + i * 30, 12, 28, 40, font);
        return true;
    }
    case picture_password_heading:
        // パスワードにゅうりょく
        drawOptionsTitle(c, "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68\x82\xc9\x82\xe3\x82\xa4\x82\xe8\x82\xe5\x82\xad",
                         "PASSWORD", font);
        return true;
    case picture_password_field: drawPasswordField(c, font); return true;
    default: return false;
    }
}

}  // namespace wqcontent
