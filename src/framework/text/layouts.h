// Layouts: menus, result screens and mini-game HUDs drawn from 2D layouts. A layout is a list
// of parts, each a rectangle of one picture placed on the screen, which scene code shows,
// hides, links to parts of other layouts (to swap digits, for example) and draws in ranges.
// Only pictures of loaded groups appear (sprite_draw_uv).
#pragma once

#include "wq_types.h"

// A style: the colour as the layout tables give it, the alpha factor and the sprite flags.
// The colour becomes the sprite's integer colour word by one rule: truncated toward zero
// when it lies inside the signed 32-bit range (a negative value keeps its two's-complement
// bits), and 0 when it does not or is not a number (layout_style_colour).
struct sprite_layout_style {
    f32 colour;
    f32 alpha;
    u32 flags;
};
static_assert(sizeof(sprite_layout_style) == 12);

// A part, 36 bytes. Linked parts hold the link in the first three rectangle words instead:
// the source layout's number in the layout register, the source part, and (kind 2) the
// picture to draw; read and written through layout_part_link / sprite_link_part.
struct sprite_layout_part {
    s32 x, y;                  // screen position
    f32 u0, v0, u1, v1;        // texture rectangle; drawn v is 1 - v0 and 1 - v1
    f32 scale_x, scale_y;
    s16 style;                 // index into the style table
    u8 visible;
    u8 link_kind;              // 0 none, 1 rectangle, scales and style from the source, 2 also its picture
};
static_assert(sizeof(sprite_layout_part) == 36);

enum : u8 {
    layout_link_none = 0,
    layout_link_source = 1,
    layout_link_picture = 2,
};

struct sprite_layout {
    s32 part_count;
    sprite_layout_part* parts;
    const sprite_layout_style* styles;
    u32 style_count;           // a part whose style index is past it is not drawn
};

u32 layout_style_colour(f32 colour);

// The layout register: links name their source layout by its number here, a 32-bit word in
// the part. 64 layouts at most; a layout is registered when it first becomes a link source.
constexpr u32 layout_register_size = 64;
s32 layout_register(const sprite_layout* layout);   // its number, or -1 when the register is full
void layout_register_clear();
// A linked part's link: 1 and the source layout, part and picture when the link resolves.
u32 layout_part_link(const sprite_layout_part& part, const sprite_layout** source, s32* source_part, s32* picture);
void layout_part_set_picture_link(sprite_layout_part& part, const sprite_layout* source, s32 source_part, s32 picture);

// Drawing (picture 0 or a null layout draws nothing; so do hidden parts and bad indexes).
void sprite_draw_part_at_depth(u32 picture, const sprite_layout* layout, s32 part, f32 alpha, f32 depth);
void sprite_draw_part_offset(u32 picture, const sprite_layout* layout, s32 part, f32 alpha, f32 dx, f32 dy, f32 depth);
void sprite_draw_part(u32 picture, const sprite_layout* layout, s32 part, f32 alpha);            // depth 15.2
void sprite_draw_part_range(u32 picture, const sprite_layout* layout, s32 first, s32 count, f32 alpha);
void sprite_draw_all_parts(u32 picture, const sprite_layout* layout, f32 alpha);
void sprite_draw_part_range_depth2(u32 picture, const sprite_layout* layout, s32 first, s32 count, f32 alpha);
void sprite_draw_all_parts_at_depth(u32 picture, const sprite_layout* layout, f32 alpha, f32 depth);
void sprite_select_layout(u32 picture, const sprite_layout* layout, f32 alpha);
void sprite_draw_selected_part(s32 part);
void sprite_draw_selected_range(s32 first, s32 count);
void sprite_draw_selected_all();
// Row `row` of a picture cut into `rows` rows of equal height (a sheet of labels), drawn alone
// at (x, y) with the sprite flags' anchor (5 its top-left, 10 its middle), the row's own height.
void sprite_draw_sheet_row(u32 picture, u32 row, u32 rows, s32 x, s32 y, f32 depth, f32 alpha, u32 flags);

// Editing.
void sprite_show_part(sprite_layout* layout, s32 part, u8 visible);   // part -1: every part
void sprite_link_part(sprite_layout* layout, s32 part, const sprite_layout* source, s32 source_part);
// Shows value in parts first..first + digits - 1, each linked to its digit's part of the digit
// layout; leading zeros hidden unless zero_pad.
void sprite_set_part_digits(sprite_layout* layout, s32 first, s32 digits, u32 zero_pad, const sprite_layout* digit_layout,
                            u32 value);
