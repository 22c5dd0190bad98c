// The lesson menu's carousel and description box. The four lesson cards stand 210 pixels apart
// round a ring; a new cursor slides them a card's width from the side the move came from, 21
// pixels a frame, and the menu takes no key until they stand still again.
#pragma once

#include "wq_types.h"

constexpr s32 lesson_card_count = 4;
constexpr f32 lesson_card_spacing = 210.0f, lesson_card_slide_step = 21.0f;
constexpr f32 lesson_card_centre_x = 320.0f;

struct lesson_carousel {
    s32 cursor;   // the lesson chosen, 0..3
    s32 shown;    // the cursor the cards stand (or slide) for
    f32 slide;    // pixels the cards still stand off their places
};

inline lesson_carousel lesson_carousel_at(s32 cursor) { return { cursor & 3, cursor & 3, 0.0f }; }
// One frame: a cursor the cards do not show yet starts a slide (a step right, or a jump of
// more than one to the left, which wraps round, brings the cards in from the right); a slide
// runs on toward its end.
void lesson_carousel_step(lesson_carousel& c);
bool lesson_carousel_still(const lesson_carousel& c);
// The centre of a lesson's card on screen; the card two places off the cursor stands 420
// pixels off the middle, out of sight while the cards rest.
f32 lesson_card_x(const lesson_carousel& c, s32 lesson);
bool lesson_card_in_sight(const lesson_carousel& c, s32 lesson);

// Draws the cards of the open lessons on their frames and runs the slide.
void tutorial_menu_carousel(lesson_carousel& c, s32 lessons_open);
// The description box of the menu's `frames`-th frame: the pulsing ring round the middle card,
// the blinking arrows, the banner for the first 181 frames and then what the chosen lesson
// teaches (or that it is not open yet), with the key help.
constexpr s32 lesson_menu_banner_frames = 181;
void tutorial_menu_draw_info(s32 frames, s32 cursor, bool open);
