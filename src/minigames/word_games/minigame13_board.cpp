#include "minigame13_board.h"

#include <array>

#include "duel_pictures.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "quiz_pictures.h"
#include "render_states.h"

namespace {

constexpr u32 sheet = quiz_picture_time;
constexpr f32 sheet_w = f32(quiz_sheet_width), sheet_h = f32(quiz_sheet_row_height * quiz_sheet_rows);
constexpr u32 board_layer = 15;
constexpr f32 history_plate_depth = 20.1f;
constexpr f32 glyph_depth = 10.0f, glyph_scale = 1.0f / 3.0f, glyph_units_step = 0.25f;

// A part showing texels (cx, cy) .. (cx + cw, cy + ch) of the sheet over w x h pixels with its
// top-left corner at (x, y). A sprite spans its whole picture times its scales, so the scales
// are the part's size over the sheet's; layouts keep v flipped (the drawing takes 1 - v).
constexpr sprite_layout_part cut_of(f32 pic_w, f32 pic_h, s32 x, s32 y, s32 w, s32 h, u32 cx, u32 cy, u32 cw, u32 ch) {
    return { x, y, f32(cx) / pic_w, f32(cy + ch) / pic_h, f32(cx + cw) / pic_w, f32(cy) / pic_h,
             f32(w) / pic_w, f32(h) / pic_h, 0, 1, layout_link_none };
}
constexpr sprite_layout_part cut(s32 x, s32 y, s32 w, s32 h, u32 cx, u32 cy, u32 cw, u32 ch) {
    return cut_of(sheet_w, sheet_h, x, y, w, h, cx, cy, cw, ch);
}
constexpr u32 row_top(u32 row) { return row * quiz_sheet_row_height; }

// The theme stands in the top-left corner once it has scrolled in (a band 18 .. 56): the labels
// lie under that band at the screen's sides, each side's slots beside its label, running
// inwards, above the history's plates.
constexpr s32 label_y = 56, label_left = 8, label_right = 640 - 8 - s32(quiz_sheet_width);
constexpr s32 slot_size = 16, slot_step = 20, slot_y = label_y + 8;
constexpr s32 slot_x(s32 side, s32 i) {
    return side == 0 ? label_left + s32(quiz_sheet_width) + 4 + slot_step * i : label_right - 4 - slot_size - slot_step * i;
}

constexpr auto board_parts = [] {
    std::array<sprite_layout_part, minigame13_board_parts> p{};
    const u32 label_rows[3] = { quiz_sheet_row_1p, quiz_sheet_row_2p, quiz_sheet_row_com };
    for (u32 k = 0; k < 3; ++k)
        p[k] = cut(k == 0 ? label_left : label_right, label_y, s32(quiz_sheet_width), s32(quiz_sheet_row_height), 0,
                   row_top(label_rows[k]), quiz_sheet_width, quiz_sheet_row_height);
    constexpr u32 half = quiz_sheet_width / 2;
    for (s32 side = 0; side < 2; ++side)
        for (s32 i = 0; i < minigame13_board_slots; ++i) {
            const s32 n = side * minigame13_board_slots + i;
            p[u32(minigame13_board_first_slot + n)] = cut(slot_x(side, i), slot_y, slot_size, slot_size, 0,
                                                          row_top(quiz_sheet_row_slots), half, quiz_sheet_row_height);
            p[u32(minigame13_board_first_win + n)] = cut(slot_x(side, i), slot_y, slot_size, slot_size, half,
                                                         row_top(quiz_sheet_row_slots), half, quiz_sheet_row_height);
        }
    return p;
}();

// Each history plate lies under its row's widest place (six glyphs 16 pixels apart, each 18.7
// high) with a few pixels to spare round it.
constexpr s32 plate_w = 104, plate_h = 24, plate_pad_x = 2, plate_pad_y = 2;
constexpr auto history_parts = [] {
    std::array<sprite_layout_part, 2 * minigame13_history_rows> p{};
    for (s32 side = 0; side < 2; ++side)
        for (s32 r = 0; r < minigame13_history_rows; ++r) {
            const s32 x = 320 + 18 + 8 * (5 - minigame13_history_glyphs) - 300 + 504 * side, y = 240 - (26 * r - 214);
            p[u32(side * minigame13_history_rows + r)] =
                cut(x - plate_pad_x, y - plate_pad_y, plate_w, plate_h, 0,
                    row_top(side ? quiz_sheet_row_plate_2p : quiz_sheet_row_plate_1p), quiz_sheet_width, quiz_sheet_row_height);
        }
    return p;
}();

constexpr sprite_layout_style top_left_style = { 0.0f, 1.0f, 5 };
std::array<sprite_layout_part, minigame13_board_parts> board_copy = board_parts;
std::array<sprite_layout_part, 2 * minigame13_history_rows> history_copy = history_parts;
const sprite_layout board = { minigame13_board_parts, board_copy.data(), &top_left_style, 1 };
const sprite_layout history = { 2 * minigame13_history_rows, history_copy.data(), &top_left_style, 1 };

// The theme's frame (picture duel_picture_theme_frame, 64 x 64): its left and right thirds
// are caps, the middle third stretches to the theme's length.
constexpr f32 frame_side = 64.0f;
constexpr s32 frame_cap = 12, frame_margin = 8, frame_top = 12, frame_bottom = 58, frame_right_limit = 632;
std::array<sprite_layout_part, 3> frame_parts{};
const sprite_layout frame = { 3, frame_parts.data(), &top_left_style, 1 };

// Glyph j of a history row whose first glyph stands at `at` (view space).
void draw_glyph(u32 model, const f32 at[3], s32 j) {
    if (!model || !model_slot_loaded(model) || !matrix_push(nullptr)) return;
    matrix_identity();
    matrix_translate(at[0] + glyph_units_step * f32(j), at[1], at[2]);
    matrix_rotate_x(16384);
    matrix_scale(glyph_scale, glyph_scale, glyph_scale);
    model_draw_alpha(model, 1.0f);
    matrix_pop(1);
}

s32 row_length(const s32* row) {
    s32 n = 0;
    while (n < minigame13_history_glyphs && row[n]) ++n;
    return n;
}

// The theme's place is in units of 1 / g_focal_scale at depth 1 (pixels from the screen's
// middle); drawn at depth 10, with everything ten times as far out.
constexpr f32 theme_depth = 10.0f, theme_scale_unit = 1.0f / 15.0f, theme_step = 0.75f;

} // namespace

void minigame13_theme_draw(const s32* glyphs, const f32 scroll[3]) {
    if (g_focal_scale == 0.0f) return;
    const f32 size = scroll[2] * theme_scale_unit;
    for (u32 j = 0; j < minigame13_theme_glyphs && glyphs[j]; ++j) {
        const u32 model = u32(glyphs[j]);
        if (!model_slot_loaded(model) || !matrix_push(nullptr)) continue;
        matrix_identity();
        matrix_translate(((scroll[0] - 300.0f) / g_focal_scale + theme_step * size * f32(j)) * theme_depth,
                         (222.0f - scroll[1]) / g_focal_scale * theme_depth, -theme_depth);
        matrix_rotate_x(16384);
        matrix_scale(size * theme_depth, size * theme_depth, size * theme_depth);
        model_draw_alpha(model, 1.0f);
        matrix_pop(1);
    }
}

void minigame13_theme_glyph_place(s32 j, f32* x, f32* y) {
    // At the default view (g_focal_scale 640) one unit at depth 1 is 640 pixels.
    *x = 320.0f - 300.0f + theme_step * theme_scale_unit * 640.0f * f32(j);
    *y = 240.0f - 222.0f;
}

void minigame13_theme_frame_place(s32 glyphs, s32* x0, s32* y0, s32* x1, s32* y1) {
    f32 left, top, right, unused;
    minigame13_theme_glyph_place(0, &left, &top);
    minigame13_theme_glyph_place(glyphs > 1 ? glyphs - 1 : 0, &right, &unused);
    *x0 = s32(left) - frame_margin;
    *y0 = frame_top;
    *x1 = s32(right + minigame13_theme_glyph_side) + frame_margin;
    if (*x1 > frame_right_limit) *x1 = frame_right_limit;
    if (*x1 < *x0 + 2 * frame_cap) *x1 = *x0 + 2 * frame_cap;
    *y1 = frame_bottom;
}

void minigame13_theme_frame_draw(s32 glyphs) {
    s32 x0, y0, x1, y1;
    minigame13_theme_frame_place(glyphs, &x0, &y0, &x1, &y1);
    const s32 h = y1 - y0, third = s32(frame_side) / 3 + 1;   // 22 + 20 + 22 texels
    frame_parts[0] = cut_of(frame_side, frame_side, x0, y0, frame_cap, h, 0, 0, u32(third), u32(frame_side));
    frame_parts[1] = cut_of(frame_side, frame_side, x0 + frame_cap, y0, x1 - x0 - 2 * frame_cap, h, u32(third),
                            0, u32(frame_side) - 2 * u32(third), u32(frame_side));
    frame_parts[2] = cut_of(frame_side, frame_side, x1 - frame_cap, y0, frame_cap, h, u32(frame_side) - u32(third), 0,
                            u32(third), u32(frame_side));
    for (s32 part = 0; part < 3; ++part) sprite_draw_part_at_depth(duel_picture_theme_frame, &frame, part, 1.0f, history_plate_depth);
}

const sprite_layout* minigame13_board_layout() { return &board; }
const sprite_layout* minigame13_history_layout() { return &history; }

void minigame13_board_draw(u32 computer, s32 win_option, const s32 wins[2]) {
    render_set_sprite_layer(board_layer);
    sprite_draw_part(sheet, &board, minigame13_board_label_1p, 1.0f);
    sprite_draw_part(sheet, &board, computer ? minigame13_board_label_com : minigame13_board_label_2p, 1.0f);
    const s32 slots = win_option + 1 < minigame13_board_slots ? win_option + 1 : minigame13_board_slots;
    for (s32 side = 0; side < 2; ++side) {
        const s32 won = wins[side] < 0 ? 0 : wins[side] < slots ? wins[side] : slots;
        sprite_draw_part_range(sheet, &board, minigame13_board_first_slot + side * minigame13_board_slots, slots, 1.0f);
        sprite_draw_part_range(sheet, &board, minigame13_board_first_win + side * minigame13_board_slots, won, 1.0f);
    }
    render_set_sprite_layer(0);
}

void minigame13_history_glyph_place(s32 side, s32 row, s32 n, f32* x, f32* y) {
    *x = f32(18 + 8 * (5 - n) - 300 + 504 * side);
    *y = f32(26 * row - 214);
}

void minigame13_history_draw(const s32 (*glyphs)[minigame13_history_rows][minigame13_history_row_size], s32 hidden_side, s32 hidden_row) {
    for (s32 side = 0; side < 2; ++side)
        for (s32 r = 0; r < minigame13_history_rows; ++r) {
            if (side == hidden_side && r == hidden_row) continue;
            sprite_draw_part_at_depth(sheet, &history, side * minigame13_history_rows + r, 1.0f, history_plate_depth);
            const s32* row = glyphs[side][r];
            const s32 n = row_length(row);
            f32 at[3];
            minigame13_history_row_point(side, r, n, at);
            for (s32 j = 0; j < n; ++j) draw_glyph(u32(row[j]), at, j);
        }
}

void minigame13_history_row_point(s32 side, s32 row, s32 n, f32 out[3]) {
    f32 x, y;
    minigame13_history_glyph_place(side, row, n, &x, &y);
    const f32 k = g_focal_scale != 0.0f ? glyph_depth / g_focal_scale : 0.0f;
    out[0] = x * k;
    out[1] = y * k;
    out[2] = -glyph_depth;
}

s32 minigame13_word_length(const s32* row) { return row_length(row); }
