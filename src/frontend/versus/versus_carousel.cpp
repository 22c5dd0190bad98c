/*
 * Moves and draws the row of cards around the selection, keeping its state in the caller's
 * versus_work. vs_carousel_draw first advances the slide, then places the cards from the new
 * offset and alpha, so it should run once a frame. A changed selection is enough to start a slide,
 * noticed by comparison with the previous one. The result, 1 at rest, tells a caller when
 * vs_scroll_step may move on.
 */
#include "versus_carousel.h"

#include "render_states.h"
#include "sprites.h"
#include "versus_controller.h"
#include "versus_pictures.h"

namespace {

constexpr f32 card_y = 90.0f;
constexpr f32 card_left = 216.0f;
constexpr f32 card_depth = 200.0f;
// The card's picture sits inside the frame's 212 x 208 window.
constexpr f32 picture_dx = 42.0f, picture_dy = 40.0f;
constexpr f32 alpha_start = 0.2f, alpha_step = 0.08f, alpha_dim = 0.2f, alpha_leaving = 1.2f;

} // namespace

s32 vs_wrap(s32 v, s32 n) {
    if (n <= 0) return 0;
    // The remainder takes the sign of v: -1 % 10 is -1, which becomes 9.
    const s32 m = v % n;
    return m < 0 ? m + n : m;
}

u32 vs_carousel_slide(versus_work& w) {
    if (w.selection != w.previous_selection) {
        const s32 diff = w.selection - w.previous_selection;
        // Forward is one entry up, or the wrap from the last entry back to the first.
        const bool forward = diff == 1 || (diff < -1);
        w.slide_offset = forward ? vs_card_step : -vs_card_step;
        w.previous_selection = w.selection;
        // The first move follows in the same call, so a forward slide is first drawn at offset 189
        // with alpha 0.28; ten moves reach 0 and 1.0.
        w.alpha = alpha_start;
    }
    if (w.slide_offset > 0.0f) {
        w.slide_offset -= vs_slide_speed;
        if (w.slide_offset < 0.0f) w.slide_offset = 0.0f;
        w.alpha += alpha_step;
    } else if (w.slide_offset < 0.0f) {
        w.slide_offset += vs_slide_speed;
        if (w.slide_offset > 0.0f) w.slide_offset = 0.0f;
        w.alpha += alpha_step;
    }
    return w.slide_offset == 0.0f ? 1 : 0;
}

s32 vs_carousel_entry(const versus_work& w, s32 k) { return vs_wrap(w.selection - 1 + k, w.shown_count); }

// At rest cards -1 to 3 stand at x -204, 6, 216, 426 and 636.
f32 vs_carousel_card_x(const versus_work& w, s32 k) { return w.slide_offset + card_left + vs_card_step * f32(k - 1); }

f32 vs_carousel_card_alpha(const versus_work& w, s32 k) {
    if (w.slide_offset == 0.0f) return k == 1 ? 1.0f : alpha_dim;
    if (k == 1) return w.alpha;
    // The card that was the centre leaves on the side the slide comes from.
    const s32 leaving = w.slide_offset > 0.0f ? 0 : 2;
    // The two alphas add up to 1.2, a cross-fade: 0.28 coming in, 0.92 going out.
    return k == leaving ? alpha_leaving - w.alpha : alpha_dim;
}

u32 vs_carousel_draw(versus_work& w, vs_card_picture_fn card_picture) {
    const u32 rest = vs_carousel_slide(w);
    for (s32 k = vs_card_first; k <= vs_card_last; ++k) {
        const f32 x = vs_carousel_card_x(w, k);
        const f32 alpha = vs_carousel_card_alpha(w, k);
        sprite_draw_alpha(vs_pic_frame, x, card_y, card_depth, 1.0f, 1.0f, alpha, 0);
        const u32 picture = card_picture ? card_picture(vs_carousel_entry(w, k)) : 0;
        if (picture) sprite_draw_alpha(picture, x + picture_dx, card_y + picture_dy, card_depth - 1.0f, 1.0f, 1.0f, alpha, 0);
    }
    return rest;
}

u32 vs_scroll_step(versus_work& w) {
    if (!w.scroll_active) return 0;
    // The target must be one of the shown entries, since the selection wraps within them and would
    // otherwise never meet it.
    if (w.selection == w.scroll_target) {
        w.scroll_active = 0;
        return 0;
    }
    w.selection = vs_wrap(w.selection + (w.scroll_direction < 0 ? -1 : 1), w.shown_count);
    return 1;
}
