/*
 * Draws a book of page models at a position given by the caller, with its frame overlays and
 * arrows, and separately a side panel made of layout parts. The whole part of the position picks
 * the page pairs and the fraction sets the angles of whatever is moving, so nothing is remembered
 * between calls. Page codes are turned into model ids through the layout data, and model id 0
 * stands for no page all the way down to the draw.
 */
#include "ui_pages.h"

#include <cmath>

#include "framework_services.h"
#include "game_state.h"
#include "layout_file.h"
#include "layouts.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_calls.h"
#include "sprites.h"

namespace {

constexpr int kPageCap = 1;         // the capability the page models draw with
constexpr s32 kFlatRight = 32768;   // a face lying open on the right
constexpr s32 kFlatLeft = -32768;

// The page model of byte b of pair k, 0 when the list does not reach it.
u32 page_model(const ui_page_list& list, s32 pair, u32 byte) {
    // At p = n the flip still asks for pair n; the range test answers 0 instead of reading past
    // the codes.
    if (pair < 0 || pair >= list.count) return 0;
    return layout_page_model(list.codes[2 * pair + byte]);
}

void draw_flat(u32 model, s32 angle) {
    if (model) ui_draw_page_model(angle, model);
}

void draw_frame_part(u32 layout) { sprite_draw_part(ui_page_frame_picture, layout_table(layout), 0, 1.0f); }

}  // namespace

void ui_draw_page_model(s32 angle, u32 model_id) {
    // Without a pushed matrix there is nothing to pop, so the model is left out altogether.
    if (!matrix_push(nullptr)) return;
    matrix_identity();
    const f32 y = g_game_mode == 8 ? 0.01f * static_cast<f32>(camera_height_word()) : 0.0f;
    matrix_translate(0.0f, y, -17.0f);
    matrix_rotate_y(angle);
    model_draw(model_id);
    matrix_pop(1);
}

void ui_draw_turning_page(f32 t, u32 right_side, u32 front_model, u32 back_model) {
    const f32 threshold = right_side ? 0.64f : 0.36f;
    // The front starts at 32768 (flat right) and the back ends at -32768 (flat left). At any t the
    // two angles lie 32768 apart, so swapping models at the threshold keeps the leaf's motion
    // continuous.
    if (t >= threshold)
        draw_flat(back_model, static_cast<s32>(-32768.0f * t));
    else
        draw_flat(front_model, static_cast<s32>(32768.0f - 32768.0f * t));
}

f32 render_draw_page_flip(const ui_page_list* list, f32 p, u32 flags) {
    if (!list || !list->codes || list->count <= 0) return 0.0f;
    const s32 n = list->count;
    if (!(p >= 0.0f)) p = 0.0f;   // NaN and negative positions: the closed book
    // Kept just under n + 1 so that i never exceeds n: with 3 pairs, p = 4 becomes 3.999, i = 3
    // and f = 0.999.
    if (p >= f32(n + 1)) p = f32(n + 1) - 0.001f;
    const s32 i = static_cast<s32>(p);
    const f32 f = p - static_cast<f32>(i);
    f32 fade = 0.0f;
    const render_calls& api = render_api();
    api.set_cap_state(kPageCap, 1);

    // Each cover swings through half a turn in half a unit of p: the left one over 0..0.5, the
    // right one over the last half after n + 0.5.
    ui_draw_page_model(p < 0.5f ? static_cast<s32>(-65536.0f * f) : kFlatLeft, ui_left_cover_model);
    ui_draw_page_model(p < f32(n) + 0.5f ? kFlatRight : static_cast<s32>(32768.0f - 65536.0f * (f - 0.5f)),
                       ui_right_cover_model);
    if (p < 1.0f) {
        // Opening fans five copies of pair 0, each starting 0.1 after the one before: k = 1 turns
        // over f 0.12..0.62.
        for (s32 k = 1; k <= 5; ++k) {
            const f32 g = f - 0.1f * f32(k) - 0.02f;
            if (g >= 0.0f && g <= 0.5f) ui_draw_turning_page(2.0f * g, 0, page_model(*list, 0, 1), page_model(*list, 0, 0));
        }
        draw_flat(page_model(*list, 0, 1), kFlatRight);
        if (f > 0.85f) fade = (f - 0.85f) / 0.15f;
    } else if (i <= n && p <= f32(n)) {
        // At p = 1.5 pair 0's left face and pair 1's right face lie flat while the leaf between
        // them turns. Each flat page is dropped near the end where the leaf lies over it.
        if (f < 0.9f) draw_flat(page_model(*list, i - 1, 0), kFlatLeft);
        if (f > 0.1f) draw_flat(page_model(*list, i, 1), kFlatRight);
        ui_draw_turning_page(f, flags & 0x800, page_model(*list, i - 1, 1), page_model(*list, i, 0));
        if (f < 0.15f) fade = 1.0f - f / 0.15f;
        else if (f > 0.85f) fade = (f - 0.85f) / 0.15f;
    } else {
        for (s32 k = 0; k <= 4; ++k) {
            const f32 g = f - 0.1f * f32(k);
            if (g >= 0.0f && g <= 0.5f)
                ui_draw_turning_page(2.0f * g, 0, page_model(*list, n - 1, 1), page_model(*list, n - 1, 0));
        }
        draw_flat(page_model(*list, n - 1, 0), kFlatLeft);
        if (f < 0.15f) fade = 1.0f - f / 0.15f;
    }

    if (flags & 0x1) draw_frame_part(layout_page_frame_first + 0);
    if (flags & 0x2) draw_frame_part(layout_page_frame_first + 1);
    if (flags & 0x1000) draw_frame_part(layout_page_frame_first + 2);
    if (flags & 0x100) draw_frame_part(layout_page_frame_first + 3);
    static const struct {
        u32 bits;
        u32 picture;
    } arrows[3] = { { 0x4, 3148 }, { 0x10, 3149 }, { 0x40, 3150 } };
    // The lower bit of each pair draws the arrow at x 106, the doubled bit at x 406.
    for (const auto& a : arrows) {
        if (flags & a.bits) sprite_draw_alpha(a.picture, 106.0f, 34.0f, 0.2f, 1.0f, 1.0f, fade, 5);
        if (flags & (a.bits << 1)) sprite_draw_alpha(a.picture, 406.0f, 34.0f, 0.2f, 1.0f, 1.0f, fade, 5);
    }
    api.set_cap_state(kPageCap, 0);
    return fade;
}

void ui_draw_side_panels(u32 mask, u32 position, f32 alpha) {
    static const f32 offsets[4][2] = { { -600.0f, 0.0f }, { 0.0f, 0.0f }, { -600.0f, 400.0f }, { 0.0f, 400.0f } };
    if (position >= 4) return;
    const sprite_layout* layout = layout_table(layout_side_panels);
    for (u32 part = 0; part < 3; ++part)
        if (mask & (1u << part))
            sprite_draw_part_offset(ui_side_panel_picture, layout, s32(part), alpha, offsets[position][0],
                                    offsets[position][1], 0.0f);
}
