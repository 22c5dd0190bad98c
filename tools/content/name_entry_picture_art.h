// Pictures of the name-entry panel, drawn for the data pack: drawPicture asks here first.
// Every word sits where name_entry_pictures.h puts its picture on the screen, so that the
// panel reads as one piece round the name's glyph cells; without a font the Japanese words
// are left out and the few that the block alphabet can spell show in its letters.
#pragma once
#include "content_linkage.h"

#include <cmath>

#include "name_entry_pictures.h"
#include "picture_canvas.h"

namespace wqcontent {

inline const std::uint16_t kNameEntryKeyCap = argb1555(12, 20, 64);   // a key's face, like the form's wells

struct NameEntryWords {
    std::uint16_t id;
    const char* sjis;
    const char* letters;   // without the font
    int top;               // of the words' row in the picture
    bool gold;
};
// Rows: the typing heading's words a little under its top, the two questions on one line
// (their pictures are 8 pixels apart), the prompts level with the key hint's words when the
// hint stands in as a prompt.
inline constexpr int kNameEntryHintTop = 4;
inline constexpr NameEntryWords kNameEntryWords[] = {
    // なまえを いれてね
    { picture_name_entry_heading, "\x82\xc8\x82\xdc\x82\xa6\x82\xf0\x81\x40\x82\xa2\x82\xea\x82\xc4\x82\xcb", "PLAYER",
      4, false },
    // なまえ
    { picture_name_entry_label, "\x82\xc8\x82\xdc\x82\xa6", "", 0, false },
    // このなまえで いいですか？
    { picture_name_entry_question,
      "\x82\xb1\x82\xcc\x82\xc8\x82\xdc\x82\xa6\x82\xc5\x81\x40\x82\xa2\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48", "",
      0, false },
    // なまえを かくにん
    { picture_name_entry_question_alt, "\x82\xc8\x82\xdc\x82\xa6\x82\xf0\x81\x40\x82\xa9\x82\xad\x82\xc9\x82\xf1",
      "", 8, false },
    // ハイスコア！
    { picture_name_entry_prompt_tally, "\x83\x6e\x83\x43\x83\x58\x83\x52\x83\x41\x81\x49", "HI SCORE",
      kNameEntryHintTop, true },
    // ボスタイム！
    { picture_name_entry_prompt_boss, "\x83\x7b\x83\x58\x83\x5e\x83\x43\x83\x80\x81\x49", "BOSS", kNameEntryHintTop,
      true },
};

// The words of "yes" and "no" start here on the screen: clear of the name's last glyph cell,
// which their pictures' places cross.
WQ_CONTENT int nameEntryChoiceLeft() {
    const f32 last_cell_right = name_entry_cell_left + f32(name_entry_chars - 1) * name_entry_cell_step_pixels +
                                name_entry_cell_pixels;
    return int(std::ceil(last_cell_right)) + 16;
}

// A key cap with its name in block letters, then what it does in glyphs: the key hints.
WQ_CONTENT void drawNameEntryKeyHint(PictureCanvas& c, const char* key, const char* sjis, const char* letters,
                                 PictureFont font) {
    const int cap_width = c.textWidth(key, 2) + 8, top = kNameEntryHintTop;
    c.fill(0, top + 1, cap_width, top + 23, kNameEntryKeyCap);
    c.border(0, top + 1, cap_width, top + 23, 1, kPictureBorder);
    c.text(4, top + 5, key, 2, kPictureInk);
    if (font) c.glyphText(cap_width + 4, top, sjis, *font, kPictureInk);
    else c.text(cap_width + 6, top + 5, letters, 2, kPictureInk);
}

// Draws picture `p` when it is the name entry's and returns true; false leaves it to the
// common pictures.
WQ_CONTENT bool drawNameEntryPicture(PictureCanvas& c, const picture_def& p, PictureFont font) {
    const u16 id = p.id;
    for (const NameEntryWords& w : kNameEntryWords) {
        if (w.id != id) continue;
        const std::uint16_t ink = w.gold ? kPictureLogoInk : kPictureInk;
        if (font) c.glyphText(0, w.top, w.sjis, *font, ink);
        else if (w.letters[0]) c.text(0, w.top + 5, w.letters, 2, ink);
        return true;
    }
    switch (id) {
    case picture_name_entry_dim:   // drawn at half alpha over the whole screen
        c.fill(0, 0, c.width(), c.height(), kPictureOutline);
        return true;
    case picture_name_entry_panel: {
        const name_entry_rect& r = name_entry_panel_in_picture;
        c.panel(r.x0, r.y0, r.x1, r.y1, 3);
        c.border(r.x0 + 6, r.y0 + 6, r.x1 - 6, r.y1 - 6, 1, mix1555(kPicturePanel, kPictureBorder, 1));
        return true;
    }
    case picture_name_entry_hint:   // also variant 11's prompt beside the name: it reads as both
        drawNameEntryKeyHint(c, "ENTER", "\x82\x6e\x82\x6a", "SET", font);   // ＯＫ
        return true;
    case picture_name_entry_alt_hint:
        drawNameEntryKeyHint(c, "BS", "\x82\xaf\x82\xb7", "DEL", font);      // けす
        return true;
    case picture_name_entry_underline:
    case picture_name_entry_lit_underline: {
        // A bar under each glyph cell's ink, from the same row the panel draws the glyphs by.
        const std::uint16_t ink = id == picture_name_entry_lit_underline ? kPictureLogoInk : kPictureBorder;
        for (u32 n = 0; n < name_entry_chars; ++n) {
            const f32 left = name_entry_cell_left + f32(n) * name_entry_cell_step_pixels + name_entry_ink_inset;
            const int x0 = int(std::lround(left)) - name_entry_underline_at.x - 1;
            const int x1 = int(std::lround(left + name_entry_ink_side)) - name_entry_underline_at.x + 1;
            c.fill(x0, 4, x1, 6, ink);
        }
        return true;
    }
    case picture_name_entry_yes:
    case picture_name_entry_no: {
        const bool yes = id == picture_name_entry_yes;
        const int left = nameEntryChoiceLeft() - (yes ? name_entry_yes_at.x : name_entry_no_at.x);
        const char* word = yes ? "\x82\xcd\x82\xa2" : "\x82\xa2\x82\xa2\x82\xa6";   // はい, いいえ
        if (font) c.glyphText(left, 0, word, *font, kPictureInk);
        else c.text(left, 5, yes ? "YES" : "NO", 2, kPictureInk);
        return true;
    }
    case picture_name_entry_marker: {
        // A gold arrow pointing at the chosen word, outlined like the letters; its middle row
        // is level with the middle of the word's glyphs.
        const int tip = nameEntryChoiceLeft() - 4 - name_entry_marker_yes_at.x, mid = 11, half = 7, length = 11;
        for (int pass = 0; pass < 2; ++pass)
            for (int dy = -half; dy <= half; ++dy) {
                const int reach = length * (half - std::abs(dy)) / half;
                const int base = tip - length;
                if (pass == 0) c.fill(base - 1, mid + dy - 1, base + reach + 2, mid + dy + 2, kPictureOutline);
                else c.fill(base, mid + dy, base + reach + 1, mid + dy + 1, kPictureLogoInk);
            }
        return true;
    }
    default:
        return false;
    }
}

}  // namespace wqcontent
