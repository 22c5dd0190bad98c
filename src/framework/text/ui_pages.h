// UI helpers on layouts and models: book-like page turning with 3D page models, and the side
// panel of three layout parts. The layouts and the page-code table are the layout file's.
#pragma once

#include "wq_types.h"

// A book: byte pairs of page codes (pair k: byte 0 the page's left face, byte 1 its right
// face) and the number of pairs.
struct ui_page_list {
    const u8* codes;
    s32 count;
};

constexpr u32 ui_left_cover_model = 683;
constexpr u32 ui_right_cover_model = 684;
constexpr u32 ui_page_frame_picture = 4072;
constexpr u32 ui_side_panel_picture = 1754;

void ui_draw_page_model(s32 angle, u32 model_id);
// Turns a page through t 0..1: the front model until the threshold (0.64 on the right side,
// else 0.36), the back model after it.
void ui_draw_turning_page(f32 t, u32 right_side, u32 front_model, u32 back_model);
// Draws the covers and pages of the book opened to position p (in pages; at most n + 0.999)
// and the overlays of the flags; returns the arrows' fade (0 for a null list).
f32 render_draw_page_flip(const ui_page_list* list, f32 p, u32 flags);
// Parts 0, 1, 2 of the side-panel layout for mask bits 1, 2, 4, at position 0..3.
void ui_draw_side_panels(u32 mask, u32 position, f32 alpha);
