/*
 * Looks up the shared ranking layouts; the digit check works as a range because the three digit
 * indices are consecutive.
 */
#include "rank_sheets.h"

const sprite_layout* rank_font_sheet() { return layout_table(layout_rank_font_sheet); }
const sprite_layout* rank_digit_layout(u32 layout_index) {
    if (layout_index < layout_rank_digits_score || layout_index > layout_rank_digits_small) return nullptr;
    return layout_table(layout_index);
}
const sprite_layout* rank_marks() { return layout_table(layout_rank_marks); }
