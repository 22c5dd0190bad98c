/*
 * Writes Shift-JIS text into a layout by linking one sprite part per character to a cell of the
 * ranking font sheet. rank_layout_set_text blanks the field, walks the bytes and asks
 * rank_glyph_index for each cell. That lookup goes from character to gojuon position to hiragana
 * cell, then shifts the result for katakana, so the table and the shift constants must both agree
 * with the sheet.
 */
#include "rank_text.h"

#include "rank_sheets.h"
#include "typing_kana_table.h"

namespace {

// Gojuon position -> glyph cell of the hiragana half of the sheet.
constexpr s32 gojuon_cell_count = 164;
constexpr s16 gojuon_cells[gojuon_cell_count] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,
    21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,
    42,  43,  44,  242, 243, 244, 245, 246, 46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,
    59,  60,  61,  62,  63,  64,  65,  45,  256, 74,  71,  72,  73,  66,  67,  68,  69,  70,  169, 160, 161,
    162, 163, 164, 165, 166, 167, 168, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183,
    184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204,
    205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 150, 151, 152, 153,
    154, 155, 156, 157, 158, 159, -1,  252, 253, 254, 255, 223, 224, 230, 228, 229, 0,
};

// The katakana cells follow the hiragana ones on the sheet.
constexpr s32 katakana_shift = 75;
// From cell 242 on, the katakana form lies only 5 cells further: 242 becomes 247, while a lower
// cell such as 10 becomes 85.
constexpr s32 katakana_marks_shift = 5;
constexpr s32 katakana_marks_from = 242;
constexpr s32 hiragana_small_vu = 256, katakana_small_vu = 257;

} // namespace

s32 rank_glyph_index(const char* character) {
    if (!character || character[0] == 0) return 0;
    u8 katakana = 0;
    const u16 k = kana_gojuon_index(character, &katakana);
    if (k >= gojuon_cell_count) return -1;   // kana_not_found included
    const s32 cell = gojuon_cells[k];
    if (!katakana || cell < 0) return cell;
    // Must come before the shifts: 256 is above 242, so it would otherwise become 261 instead of
    // 257.
    if (cell == hiragana_small_vu) return katakana_small_vu;
    return cell < katakana_marks_from ? cell + katakana_shift : cell + katakana_marks_shift;
}

void rank_layout_set_text(sprite_layout* layout, s32 first, const char* text, s32 count) {
    if (!layout || count <= 0) return;
    for (s32 i = 0; i < count; ++i) sprite_show_part(layout, first + i, 0);
    if (!text) return;
    const sprite_layout* sheet = rank_font_sheet();
    s32 cursor = 0;
    const char* at = text;
    for (s32 n = 0; n < count && *at; ++n) {
        const bool wide = u8(*at) > 127;
        if (wide && at[1] == 0) break;   // a lead byte with its text cut short
        if (*at == '\n') {
            // Goes to the next multiple of 15 above the cursor: 7 becomes 15, but 15 becomes 30,
            // so a line feed right after a full row leaves an empty row.
            cursor = (cursor / rank_text_row_parts + 1) * rank_text_row_parts;
        } else {
            const s32 cell = rank_glyph_index(at);
            // A line feed can move the cursor past the field: its parts belong to the next field.
            if (cell != -1 && cursor < count && sheet) {
                sprite_link_part(layout, first + cursor, sheet, cell);
                sprite_show_part(layout, first + cursor, 1);
            }
            // Advances even without a glyph, so later characters keep their places.
            ++cursor;
        }
        at += wide ? 2 : 1;
    }
}
