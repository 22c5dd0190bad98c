// A rectangle on the 640 x 480 screen, in the units sprites are placed in (y grows downwards).
// The HUD's elements and the word panels report where they lie in it, so that the panel layout
// can keep a word clear of the HUD.
#pragma once

#include "wq_types.h"

struct screen_rect {
    f32 left, top, right, bottom;
};

// Edges that only touch do not meet.
inline bool screen_rects_meet(const screen_rect& a, const screen_rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A picture of w x h drawn centred at (x, y) with a scale.
inline screen_rect screen_rect_centred(f32 x, f32 y, f32 w, f32 h, f32 scale_x = 1.0f, f32 scale_y = 1.0f) {
    const f32 hw = 0.5f * w * scale_x, hh = 0.5f * h * scale_y;
    return { x - hw, y - hh, x + hw, y + hh };
}

inline screen_rect screen_rect_union(const screen_rect& a, const screen_rect& b) {
    return { a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
             a.bottom > b.bottom ? a.bottom : b.bottom };
}

// Where a view-space point falls on the screen, seen with the focal scale (the eye looks down
// -z, x grows to the left): false at or behind the eye.
inline bool screen_point_of_view(const f32* v, f32 focal, f32* x, f32* y) {
    if (v[2] >= 0 || focal == 0) return false;
    *x = 320 - focal * v[0] / v[2];
    *y = 240 + focal * v[1] / v[2];
    return true;
}
