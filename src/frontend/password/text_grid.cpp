#include "text_grid.h"

#include "framework_services.h"
#include "model_bank.h"
#include "text_font.h"
#include "typing_kana_table.h"

namespace {

constexpr char line_feed = 10;
constexpr s32 glyph_style_white = 1;

enum class grid_walk { cell_of_char, char_of_cell };

// One walk for both directions: s counts steps towards the limit, r is the answer. A line
// feed takes the rest of its row: the cell count jumps to the next row's first cell, or the
// step count passes over the cells the row leaves empty. A row width below 1 makes every row
// one cell wide, so the modulo is never taken by zero.
s32 walk(const kana_input_line* line, s32 width, s32 limit, grid_walk mode) {
    if (!line || limit < 1) return 0;
    const s32 w = width < 1 ? 1 : width;
    const char* at = line->text;
    const char* end = line->text + sizeof line->text;
    s32 s = 0, r = 0;
    while (s < limit && at < end && *at) {
        const bool feed = *at == line_feed;
        if (mode == grid_walk::cell_of_char) {
            r += feed ? w - r % w : 1;
        } else {
            if (feed) s += w - s % w - 1;
            r += 1;
        }
        s += 1;
        // A lead byte takes its trail byte with it, unless the text ends there.
        at += (static_cast<u8>(*at) & 0x80) && at + 1 < end && at[1] ? 2 : 1;
    }
    return r;
}

} // namespace

u32 text_render_glyph_to_slot(u32 slot, const char* text) {
    // Reported with the character's two bytes, for the entry screens' tests.
    const f64 args[3] = { f64(slot), text ? f64(u8(text[0])) : -1.0, text && text[0] ? f64(u8(text[1])) : -1.0 };
    standin_record("text_render_glyph_to_slot", args, 3);
    if (!text) return 0;
    if (model_slot_loaded(slot)) model_release(slot);
    return text_make_char_model(text, s32(slot), glyph_style_white) == 0 ? 1 : 0;
}

u32 text_render_char_to_slot(u32 slot, const char* text, u32 bytes) {
    if (!text) return 0;
    char sjis[3] = {};
    if (bytes == 2) {
        sjis[0] = text[0], sjis[1] = text[1];
    } else {
        const u16 glyph = kana_glyph_from_ascii(text[0]);
        if (glyph == kana_not_found || kana_glyph_to_sjis(glyph, sjis) == sjis) return 0;
    }
    return text_render_glyph_to_slot(slot, sjis);
}

s32 text_grid_cell_of_char(const kana_input_line* line, s32 width, s32 n) {
    return walk(line, width, n, grid_walk::cell_of_char);
}

s32 text_grid_char_of_cell(const kana_input_line* line, s32 width, s32 cell) {
    return walk(line, width, cell, grid_walk::char_of_cell);
}
