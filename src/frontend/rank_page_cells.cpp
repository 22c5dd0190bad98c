#include "rank_page_cells.h"

#include "rank_numbers.h"
#include "rank_pictures.h"
#include "rank_screens.h"
#include "rank_sheets.h"
#include "rank_text.h"

namespace {

constexpr s32 scratch_parts = 16;
constexpr sprite_layout_style scratch_style = { 0.0f, 1.0f, 5 };   // top-left on the part's position
sprite_layout_part scratch_part_store[scratch_parts] = {};
sprite_layout scratch = { scratch_parts, scratch_part_store, &scratch_style, 1 };

// Clears the scratch and lines `count` parts up from (x, y), `step` pixels apart.
sprite_layout* place(s32 count, f32 x, f32 y, s32 step) {
    for (s32 i = 0; i < scratch_parts; ++i) {
        sprite_layout_part& p = scratch_part_store[i];
        p = {};
        p.u0 = 0.0f, p.v0 = 1.0f, p.u1 = 1.0f, p.v1 = 0.0f, p.scale_x = p.scale_y = 1.0f;
        p.x = s32(x) + (i < count ? i : count) * step;
        p.y = s32(y);
    }
    return &scratch;
}
void draw(s32 count, f32 alpha) { sprite_draw_part_range(picture_rank_sheet, &scratch, 0, count, alpha); }

// A glyph of the ranking font at part `part` (for the separators of times).
void glyph_at(sprite_layout* l, s32 part, const char* sjis) {
    const s32 cell = rank_glyph_index(sjis);
    if (cell < 0 || !rank_font_sheet()) return;
    sprite_link_part(l, part, rank_font_sheet(), cell);
    sprite_show_part(l, part, 1);
}
constexpr const char* minute_mark = "\x81\x66";   // ’
constexpr const char* second_mark = "\x81\x44";   // ．

// Digit groups (sizes in `groups`) from x, the digits 12 pixels apart and a separator's room
// between groups; the separators' glyphs go in the parts after the digits, each the mark of
// `marks` for its gap. Returns the parts used.
s32 place_groups(const s32* groups, s32 group_count, const char* const* marks, f32 x, f32 y) {
    constexpr s32 gap = 8;
    sprite_layout* l = place(scratch_parts, x, y, 0);
    s32 part = 0, at = s32(x);
    for (s32 g = 0; g < group_count; ++g) {
        for (s32 i = 0; i < groups[g]; ++i, ++part, at += rank_digit_step) scratch_part_store[part].x = at;
        if (g + 1 == group_count) break;
        at += gap;
    }
    s32 used = part;
    at = s32(x);
    for (s32 g = 0; g + 1 < group_count && used < scratch_parts; ++g) {
        at += groups[g] * rank_digit_step;
        if (marks[g]) {
            scratch_part_store[used].x = at - 4;
            glyph_at(l, used, marks[g]);
            ++used;
        }
        at += gap;
    }
    return used;
}

// Kind 4's and 5's times: h mm ss cc from an hour on, else mm ss cc; the separators are shown
// in 16 of every 32 frames.
void draw_centiseconds(s32 centiseconds, f32 x, f32 y, f32 alpha, u32 frame) {
    const bool hours = centiseconds >= 360000;
    static constexpr s32 hour_groups[4] = { 1, 2, 2, 2 }, minute_groups[3] = { 2, 2, 2 };
    static constexpr const char* hour_marks[3] = { minute_mark, minute_mark, second_mark };
    static constexpr const char* minute_marks[2] = { minute_mark, second_mark };
    const s32 used =
        hours ? place_groups(hour_groups, 4, hour_marks, x, y) : place_groups(minute_groups, 3, minute_marks, x, y);
    const rank_number_place at = { &scratch, rank_digit_layout(layout_rank_digits_score), picture_rank_sheet, 0.0f, alpha };
    if (hours) rank_time_draw_hours(at, 0, centiseconds);
    else rank_time_draw_minutes(at, 0, centiseconds);
    if ((frame & 16) == 0) {
        const s32 digits = hours ? 7 : 6;
        sprite_draw_part_range(picture_rank_sheet, &scratch, digits, used - digits, alpha);
    }
}

// A score of kind 4 kept as 0 or less: (v / 1000) % 100 and v % 1000 with a point between.
void draw_thousandths(s32 v, f32 x, f32 y, f32 alpha) {
    static constexpr s32 groups[2] = { 2, 3 };
    static constexpr const char* marks[1] = { second_mark };
    const s32 used = place_groups(groups, 2, marks, x, y);
    const rank_number_place at = { &scratch, rank_digit_layout(layout_rank_digits_score), picture_rank_sheet, 0.0f, alpha };
    rank_value_draw_thousandths(at, 0, v);
    sprite_draw_part_range(picture_rank_sheet, &scratch, 5, used - 5, alpha);
}

} // namespace

void rank_cells_text(const char* text, s32 chars, f32 x, f32 y, f32 alpha) {
    if (!text || chars <= 0) return;
    if (chars > scratch_parts) chars = scratch_parts;
    rank_layout_set_text(place(chars, x, y, rank_cell_step), 0, text, chars);
    draw(chars, alpha);
}

void rank_cells_name(const char (&name)[12], f32 x, f32 y, f32 alpha) {
    char copy[13] = {};
    for (u32 i = 0; i < 12; ++i) copy[i] = name[i];
    rank_cells_text(copy, 5, x, y, alpha);
}

void rank_cells_number(s32 value, s32 digits, u32 zero_pad, f32 x, f32 y, f32 alpha) {
    if (digits <= 0 || digits > 10) return;
    sprite_set_part_digits(place(digits, x, y, rank_digit_step), 0, digits, zero_pad,
                           rank_digit_layout(layout_rank_digits_score), u32(value < 0 ? 0 : value));
    draw(digits, alpha);
}

void rank_cells_rank(u32 row, f32 x, f32 y, f32 alpha) {
    // Two digits right-aligned (the lists reach 10 rows), then the mark.
    sprite_layout* l = place(3, x - f32(rank_digit_step), y, rank_digit_step);
    sprite_set_part_digits(l, 0, 2, 0, rank_digit_layout(layout_rank_digits_rank), row + 1 > 99 ? 99 : row + 1);
    scratch_part_store[2].x = s32(x) + 18;
    sprite_link_part(l, 2, rank_marks(), row < 3 ? rank_mark_rank + s32(row) : rank_mark_rank + 3);
    sprite_show_part(l, 2, 1);
    draw(3, alpha);
}

void rank_cells_mark(s32 cell, f32 x, f32 y, f32 alpha) {
    if (cell < 0 || cell >= rank_mark_count) return;
    sprite_layout* l = place(1, x, y, 0);
    sprite_link_part(l, 0, rank_marks(), cell);
    sprite_show_part(l, 0, 1);
    draw(1, alpha);
}

void rank_cells_time(s32 frames, f32 x, f32 y, f32 alpha) {
    sprite_layout* l = place(8, x, y, rank_digit_step);
    rank_layout_set_time(l, 0, rank_digit_layout(layout_rank_digits_score), frames);
    glyph_at(l, 2, minute_mark);
    glyph_at(l, 5, second_mark);
    draw(8, alpha);
}

void rank_cells_value(u32 kind, s32 raw, f32 x, f32 y, f32 alpha, u32 frame) {
    // Kind 4's distance rows keep -1 - metres: the mask would keep the sign bit and the writer's
    // flag bits would fold into the metres, so the distance is taken back before it.
    if (kind == rank_value_centiseconds && raw < 0) {
        draw_thousandths(-1 - raw, x, y, alpha);
        return;
    }
    const s32 value = s32(u32(raw) & rank_value_mask);
    switch (kind) {
    case rank_value_count_points:
    case rank_value_count_words:
        rank_cells_number(value, 3, 0, x, y, alpha);
        rank_cells_mark(rank_mark_unit - s32(kind), x + 3 * rank_digit_step + 4, y, alpha);
        break;
    case rank_value_time_frames: rank_cells_time(value, x, y, alpha); break;
    case rank_value_number: rank_cells_number(value > 99999 ? 99999 : value, 5, 0, x, y, alpha); break;
    case rank_value_centiseconds:
        if (value > 0) draw_centiseconds(value, x, y, alpha, frame);
        else draw_thousandths(value, x, y, alpha);
        break;
    case rank_value_time_frames_h: draw_centiseconds(rank_frames_to_centiseconds(value), x, y, alpha, frame); break;
    default: break;   // a kind from nowhere shows nothing
    }
}

void rank_cells_plays(u32 plays, f32 x, f32 y, f32 alpha) {
    if (plays == 0) {
        rank_cells_mark(rank_mark_not_played, x, y, alpha);
        return;
    }
    rank_cells_number(s32(plays > 99 ? 99 : plays), 2, 0, x, y, alpha);
    rank_cells_mark(plays <= 3 ? rank_mark_place + s32(plays) : rank_mark_place + 4, x + 2 * rank_digit_step + 2, y, alpha);
}
