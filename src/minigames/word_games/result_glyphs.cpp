/*
 * Converts between screen pixels and view units at one fixed depth, so that a row of glyph models
 * lands on a chosen pixel. Drawing divides by the focal scale and placing multiplies by it, so
 * both must use the same depth and step to agree.
 */
#include "result_glyphs.h"

#include "framework_services.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"

namespace {
constexpr s32 depth_always = 8;   // over the duels' page panel, which lies nearest
} // namespace

void result_glyph_row_draw(const s32* ids, u32 count, f32 x, f32 y, f32 alpha) {
    if (!ids || g_focal_scale == 0.0f) return;
    // View units per pixel at that depth: with a focal scale of 640, 64 pixels become 1 unit.
    const f32 k = result_glyph_depth / g_focal_scale;
    render_override_depth_func(depth_always);
    for (u32 j = 0; j < count && ids[j]; ++j) {
        const u32 model = u32(ids[j]);
        if (!model_slot_loaded(model) || !matrix_push(nullptr)) continue;
        matrix_identity();
        matrix_translate(x * k + result_glyph_step * f32(j), y * k, -result_glyph_depth);
        matrix_rotate_x(16384);
        matrix_scale(result_glyph_scale, result_glyph_scale, result_glyph_scale);
        model_draw_alpha(model, alpha);
        matrix_pop(1);
    }
    render_override_depth_func(-1);
}

void result_glyph_place(f32 x, f32 y, s32 j, f32* screen_x, f32* screen_y) {
    const f32 step = g_focal_scale * result_glyph_step / result_glyph_depth;
    *screen_x = 320.0f + x + step * f32(j);
    *screen_y = 240.0f - y;
}
