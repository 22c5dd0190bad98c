/*
 * Keeps the ring of four lesson cards and draws it together with the description box. A caller
 * changes only the cursor; lesson_carousel_step notices that it differs from the lesson shown,
 * sets a slide offset and shrinks it call by call to zero. lesson_card_x turns that offset into a
 * screen position, which both the sight test and the drawing use.
 */
#include "tutorial_menu.h"

#include <cmath>

#include "menu_mode_pictures.h"
#include "render_states.h"
#include "sprites.h"
#include "tutorial_pictures.h"

namespace {

constexpr u32 anchor_centre = 0xA, tint_flag = 0x2000, mirrored = 0x17;
constexpr f32 card_depth = 100.0f, card_label_depth = 90.0f, info_depth = 2.0f;
// The frame's left edge and the plate's, from a card's centre; the frame is 212 pixels wide.
constexpr f32 frame_left = -104.0f, frame_top = 90.0f, plate_left = -128.0f, plate_top = 131.0f;
constexpr u32 pulse_layer = 2;
constexpr u32 arrow_cycle = 60, arrow_full = 8, arrow_gone = 45;
// What each lesson teaches, drawn at its own place.
struct about_place {
    f32 x, y;
};
constexpr about_place about_places[lesson_card_count] = { { 208, 394 }, { 238, 394 }, { 276, 394 }, { 252, 377 } };

} // namespace

void lesson_carousel_step(lesson_carousel& c) {
    if (c.cursor != c.shown) {
        // Neighbours differ by one, and a wrap shows as a jump of three: from 3 to 0, d is -3 and
        // the cards enter from the right like any step right; from 0 to 3, d is 3 and they enter
        // from the left.
        const s32 d = c.cursor - c.shown;
        const bool from_right = d == 1 || d < -1;
        c.slide = from_right ? lesson_card_spacing : -lesson_card_spacing;
        c.shown = c.cursor;
    }
    // The last step is clamped to exactly 0, which lesson_carousel_still compares with. A slide
    // already moves in the call that starts it: 210 becomes 189, and the tenth call reaches 0.
    if (c.slide > 0.0f) c.slide = c.slide > lesson_card_slide_step ? c.slide - lesson_card_slide_step : 0.0f;
    else if (c.slide < 0.0f) c.slide = c.slide < -lesson_card_slide_step ? c.slide + lesson_card_slide_step : 0.0f;
}

bool lesson_carousel_still(const lesson_carousel& c) { return c.cursor == c.shown && c.slide == 0.0f; }

f32 lesson_card_x(const lesson_carousel& c, s32 lesson) {
    // With lesson 0 shown, lesson 3 gives (3 + 2) & 3 = 1, so place -1 and x 110; lesson 2 gives
    // place -2 and x -100.
    const s32 place = ((lesson - c.shown + 2) & 3) - 2;   // -2..1 round the ring
    return lesson_card_centre_x + lesson_card_spacing * f32(place) + c.slide;
}

bool lesson_card_in_sight(const lesson_carousel& c, s32 lesson) {
    return std::fabs(lesson_card_x(c, lesson) - lesson_card_centre_x) < 2.0f * lesson_card_spacing;
}

void tutorial_menu_carousel(lesson_carousel& c, s32 lessons_open) {
    lesson_carousel_step(c);
    for (s32 i = 0; i < lessons_open && i < lesson_card_count; ++i) {
        if (!lesson_card_in_sight(c, i)) continue;
        const f32 x = lesson_card_x(c, i);
        sprite_draw(picture_mode_frame, x + frame_left, frame_top, card_depth, 1.0f, 1.0f, 0, 0);
        sprite_draw(tutorial_menu_picture_card0 + u32(i), x + plate_left, plate_top, card_label_depth, 1.0f, 1.0f, 0, 0);
    }
}

void tutorial_menu_draw_info(s32 frames, s32 cursor, bool open) {
    const u32 t = u32(frames) % arrow_cycle;
    const f32 pulse = 1.0f + 0.05f * std::sin(f32(t) / f32(arrow_cycle) * 6.2831855f);
    render_set_sprite_layer(pulse_layer);
    render_set_tint(1.0f, 1.0f, 0.2f);
    sprite_draw(picture_mode_highlight, 322.0f, 194.0f, info_depth, pulse, pulse, 0, tint_flag | anchor_centre);
    render_reset_tint();
    render_set_sprite_layer(0);
    if (t < arrow_gone) {
        // Full for the first 8 frames of each 60, then 37/45 at t 8 falling to 1/45 at t 44; from
        // t 45 the arrows are not drawn.
        const f32 alpha = t < arrow_full ? 1.0f : f32(arrow_gone - t) / f32(arrow_gone);
        sprite_draw_alpha(picture_mode_arrow, 100.0f, 136.0f, info_depth, 1.0f, 1.0f, alpha, 0);
        sprite_draw_alpha(picture_mode_arrow, 542.0f, 136.0f, info_depth, 1.0f, 1.0f, alpha, mirrored);
    }
    if (frames < lesson_menu_banner_frames) {
        sprite_draw(tutorial_menu_picture_banner, 206.0f, 392.0f, info_depth, 1.0f, 1.0f, 0, 0);
        sprite_draw(picture_mode_keys_hint, 144.0f, 432.0f, info_depth, 1.0f, 1.0f, 0, 0);
        return;
    }
    const s32 lesson = cursor & 3;
    if (open) {
        const about_place& at = about_places[lesson];
        sprite_draw(tutorial_menu_picture_about0 + u32(lesson), at.x, at.y, info_depth, 1.0f, 1.0f, 0, 0);
    } else {
        sprite_draw(tutorial_menu_picture_closed, 252.0f, 377.0f, info_depth, 1.0f, 1.0f, 0, 0);
    }
    sprite_draw(picture_mode_keys_help, 144.0f, 365.0f, info_depth, 1.0f, 1.0f, 0, 0);
}
