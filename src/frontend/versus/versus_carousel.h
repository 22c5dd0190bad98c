// The card carousel of the versus selection screens: five cards around the selection that
// slide 210 pixels in ten frames when the selection changes, and the jump scroll that walks
// the selection one entry each time the carousel comes to rest.
#pragma once

#include "wq_types.h"

struct versus_work;

constexpr f32 vs_card_step = 210.0f;   // pixels between two cards
constexpr f32 vs_slide_speed = 21.0f;  // pixels a frame
constexpr s32 vs_card_first = -1;      // cards k = -1..3; card 1 is the selection's
constexpr s32 vs_card_last = 3;

// v modulo n into 0..n-1 (0 when n is not positive).
s32 vs_wrap(s32 v, s32 n);

// One frame of the slide: a new selection starts it (+210 toward the next entry, -210 toward
// the one before), then the offset moves 21 pixels toward 0 and the alpha grows. 1 at rest.
u32 vs_carousel_slide(versus_work& w);
// The entry card k shows, its x and its alpha this frame.
s32 vs_carousel_entry(const versus_work& w, s32 k);
f32 vs_carousel_card_x(const versus_work& w, s32 k);
f32 vs_carousel_card_alpha(const versus_work& w, s32 k);

// Draws the five cards: the frame, then the picture `card_picture` gives for the entry (0:
// none). 1 when the carousel is at rest.
using vs_card_picture_fn = u32 (*)(s32 entry);
u32 vs_carousel_draw(versus_work& w, vs_card_picture_fn card_picture);

// One step of a running jump scroll (the carousel at rest): ends it at the target, else moves
// the selection one entry in its direction over the shown entries. 1 when the selection moved.
u32 vs_scroll_step(versus_work& w);
