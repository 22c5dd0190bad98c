/*
 * Draws the parts of 2D layouts as sprites and edits which parts show and what they show. The
 * single, range and selected-layout calls all end in draw_part, which resolves a part's link,
 * finds its style and hands one sprite to sprite_draw_uv. A link is kept as raw integers in the
 * part's float rectangle fields and names its source by position in g_register, so that position
 * must hold while parts refer to it. Links are resolved again at each draw, so an edit to a source
 * part also shows in the parts linked to it.
 */
#include "layouts.h"

#include <cmath>
#include <cstring>

#include "sprites.h"
#include "texture_table.h"

namespace {

// Holds borrowed pointers: a registered layout must stay alive and in place until
// layout_register_clear.
const sprite_layout* g_register[layout_register_size];

struct selected_layout {
    u32 picture = 0;
    const sprite_layout* layout = nullptr;
    f32 alpha = 1.0f;
};
selected_layout g_selected;

constexpr f32 kPartDepth = 15.2f;
// Near 15.2 neighbouring f32 values lie about 0.000001 apart, so a step of 0.00001 still gives
// adjacent parts distinct depths; part 100 lands at 15.199.
constexpr f32 kPartDepthStep = 0.00001f;   // later parts lie in front

// Copies the bits; a numeric cast would convert the value and lose the integer stored in the
// field.
u32 word_of(f32 f) {
    u32 w;
    std::memcpy(&w, &f, 4);
    return w;
}
f32 float_of(u32 w) {
    f32 f;
    std::memcpy(&f, &w, 4);
    return f;
}

bool part_index_ok(const sprite_layout* layout, s32 part) {
    return layout && layout->parts && part >= 0 && part < layout->part_count;
}

// A linked part keeps its own position, visibility and depth order, and takes its rectangle,
// scales and style from the source part. Links are followed one step, so the source part must hold
// a real rectangle.
void draw_part(u32 picture, const sprite_layout* layout, s32 part, f32 alpha, f32 dx, f32 dy, f32 depth) {
    if (!picture || !part_index_ok(layout, part)) return;
    const sprite_layout_part& p = layout->parts[part];
    if (!p.visible) return;
    const sprite_layout_part* source = &p;
    const sprite_layout* styles = layout;
    if (p.link_kind != layout_link_none) {
        const sprite_layout* from = nullptr;
        s32 from_part = 0, link_picture = 0;
        if (!layout_part_link(p, &from, &from_part, &link_picture)) return;   // a link that leads nowhere
        source = &from->parts[from_part];
        styles = from;   // the source layout's style table, not this one's
        if (p.link_kind == layout_link_picture) picture = static_cast<u32>(link_picture);
    }
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (source->style < 0 || !styles->styles || u32(source->style) >= styles->style_count) return;
    const sprite_layout_style& style = styles->styles[source->style];
    sprite_params s{};
    s.picture = static_cast<s32>(picture);
    s.x = static_cast<f32>(p.x) + dx;
    s.y = static_cast<f32>(p.y) + dy;
    s.depth = depth - static_cast<f32>(part) * kPartDepthStep;
    s.scale_x = source->scale_x;
    s.scale_y = source->scale_y;
    s.u0 = source->u0;
    s.v0 = 1.0f - source->v0;
    s.u1 = source->u1;
    s.v1 = 1.0f - source->v1;
    s.colour = layout_style_colour(style.colour);
    s.alpha = style.alpha * alpha;
    s.blend = -1;
    s.flags = style.flags;
    sprite_draw_uv(s);
}

void draw_range(u32 picture, const sprite_layout* layout, s32 first, s32 count, f32 alpha, f32 depth) {
    if (!layout || count <= 0) return;
    for (s32 i = 0; i < count; ++i) draw_part(picture, layout, first + i, alpha, 0.0f, 0.0f, depth);
}

}  // namespace

u32 layout_style_colour(f32 colour) {
    // The range is tested before the cast because converting an out-of-range float to an integer
    // is undefined.
    if (!(colour > -2147483649.0f && colour < 2147483648.0f)) return 0;   // NaN fails both
    // Going through s32 makes -1.0f come out as 0xFFFFFFFF; a direct cast of a negative float to
    // u32 is undefined.
    return static_cast<u32>(static_cast<s32>(colour));
}

s32 layout_register(const sprite_layout* layout) {
    if (!layout) return -1;
    // The whole register is searched for the layout before a free slot is taken, so registering it
    // twice gives the same number.
    for (u32 i = 0; i < layout_register_size; ++i)
        if (g_register[i] == layout) return s32(i);
    for (u32 i = 0; i < layout_register_size; ++i)
        if (!g_register[i]) {
            g_register[i] = layout;
            return s32(i);
        }
    return -1;
}

// Parts keep their link words across a clear, so old numbers lead nowhere or to whichever layout
// takes the slot next; links must be made again. The selection is dropped too, as it also holds a
// borrowed pointer.
void layout_register_clear() {
    for (const sprite_layout*& l : g_register) l = nullptr;
    g_selected = selected_layout{};
}

// Does not look at link_kind, so callers check that first. The outputs are untouched on failure,
// and the picture word has meaning only for a picture link.
u32 layout_part_link(const sprite_layout_part& part, const sprite_layout** source, s32* source_part, s32* picture) {
    const u32 number = word_of(part.u0);
    const s32 index = static_cast<s32>(word_of(part.v0));
    if (number >= layout_register_size || !part_index_ok(g_register[number], index)) return 0;
    if (source) *source = g_register[number];
    if (source_part) *source_part = index;
    if (picture) *picture = static_cast<s32>(word_of(part.u1));
    return 1;
}

void layout_part_set_picture_link(sprite_layout_part& part, const sprite_layout* source, s32 source_part, s32 picture) {
    const s32 number = layout_register(source);
    if (number < 0 || !part_index_ok(source, source_part)) return;
    part.u0 = float_of(u32(number));
    part.v0 = float_of(u32(source_part));
    part.u1 = float_of(u32(picture));
    part.link_kind = layout_link_picture;
}

void sprite_draw_part_at_depth(u32 picture, const sprite_layout* layout, s32 part, f32 alpha, f32 depth) {
    draw_part(picture, layout, part, alpha, 0.0f, 0.0f, depth);
}

// Here depth is added to the standard 15.2, so -1 draws at 14.2; sprite_draw_part_at_depth takes
// its depth as absolute.
void sprite_draw_part_offset(u32 picture, const sprite_layout* layout, s32 part, f32 alpha, f32 dx, f32 dy, f32 depth) {
    draw_part(picture, layout, part, alpha, dx, dy, depth + kPartDepth);
}

// Builds a one-part layout on the stack, which is fine because an unlinked part never enters the
// register. Row 1 of 4 gets v0 0.5 and v1 0.25, which draw_part flips to 0.5 and 0.75, with a
// vertical scale of 0.25.
void sprite_draw_sheet_row(u32 picture, u32 row, u32 rows, s32 x, s32 y, f32 depth, f32 alpha, u32 flags) {
    if (rows == 0 || row >= rows) return;
    const sprite_layout_style style = { 0.0f, 1.0f, flags };
    // Layouts keep v flipped: row r spans v from (r + 1) / rows down to r / rows.
    sprite_layout_part part = { x, y, 0.0f, f32(row + 1) / f32(rows), 1.0f, f32(row) / f32(rows), 1.0f, 1.0f / f32(rows),
                                0, 1, layout_link_none };
    const sprite_layout layout = { 1, &part, &style, 1 };
    draw_part(picture, &layout, 0, alpha, 0.0f, 0.0f, depth);
}

void sprite_draw_part(u32 picture, const sprite_layout* layout, s32 part, f32 alpha) {
    draw_part(picture, layout, part, alpha, 0.0f, 0.0f, kPartDepth);
}

void sprite_draw_part_range(u32 picture, const sprite_layout* layout, s32 first, s32 count, f32 alpha) {
    draw_range(picture, layout, first, count, alpha, kPartDepth);
}

void sprite_draw_all_parts(u32 picture, const sprite_layout* layout, f32 alpha) {
    if (layout) draw_range(picture, layout, 0, layout->part_count, alpha, kPartDepth);
}

void sprite_draw_part_range_depth2(u32 picture, const sprite_layout* layout, s32 first, s32 count, f32 alpha) {
    draw_range(picture, layout, first, count, alpha, 2.0f);
}

void sprite_draw_all_parts_at_depth(u32 picture, const sprite_layout* layout, f32 alpha, f32 depth) {
    if (layout) draw_range(picture, layout, 0, layout->part_count, alpha, depth);
}

void sprite_select_layout(u32 picture, const sprite_layout* layout, f32 alpha) { g_selected = { picture, layout, alpha }; }
void sprite_draw_selected_part(s32 part) { sprite_draw_part(g_selected.picture, g_selected.layout, part, g_selected.alpha); }
void sprite_draw_selected_range(s32 first, s32 count) {
    sprite_draw_part_range(g_selected.picture, g_selected.layout, first, count, g_selected.alpha);
}
void sprite_draw_selected_all() { sprite_draw_all_parts(g_selected.picture, g_selected.layout, g_selected.alpha); }

void sprite_show_part(sprite_layout* layout, s32 part, u8 visible) {
    if (!layout || !layout->parts) return;
    if (part == -1) {
        for (s32 i = 0; i < layout->part_count; ++i) layout->parts[i].visible = visible;
        return;
    }
    if (part_index_ok(layout, part)) layout->parts[part].visible = visible;
}

// Both indexes are checked before registering, so a rejected link uses up no register slot. The
// link overwrites u0 and v0, so the part's own rectangle is lost.
void sprite_link_part(sprite_layout* layout, s32 part, const sprite_layout* source, s32 source_part) {
    if (!part_index_ok(layout, part) || !part_index_ok(source, source_part)) return;
    const s32 number = layout_register(source);
    if (number < 0) return;   // the register is full: the part keeps what it shows
    sprite_layout_part& p = layout->parts[part];
    p.u0 = float_of(u32(number));
    p.v0 = float_of(u32(source_part));
    p.link_kind = layout_link_source;
}

// Fills from the rightmost part, units first. With 42 in three parts, the last links to digit part
// 2, the middle to 4, and the first to 0, hidden unless zero_pad. Digits that do not fit are
// dropped from the left: 1234 in three parts shows 234.
void sprite_set_part_digits(sprite_layout* layout, s32 first, s32 digits, u32 zero_pad, const sprite_layout* digit_layout,
                            u32 value) {
    // Ten digits hold every u32; more would need powers past it.
    if (!layout || digits <= 0 || digits > 10 || !digit_layout || first < 0) return;
    // Widened to 64 bits so that a large first cannot overflow the sum.
    if (s64(first) + digits - 1 >= layout->part_count) return;
    // 64 bits are needed because the tenth digit uses power * 10 = 10,000,000,000, past the u32
    // range.
    u64 remaining = value, power = 1;
    for (s32 i = 0; i < digits; ++i) {
        const s32 part = first + digits - 1 - i;
        const u64 digit = remaining % (power * 10) / power;
        sprite_link_part(layout, part, digit_layout, static_cast<s32>(digit));
        // Tested before this digit is subtracted, so remaining still includes it: inner zeros, as
        // in 105, stay visible. The i == 0 case makes the value 0 show one digit.
        layout->parts[part].visible = (zero_pad || i == 0 || remaining > 0) ? 1 : 0;
        remaining -= digit * power;
        power *= 10;
    }
}
