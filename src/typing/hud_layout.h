// Where the stage HUD's elements lie on the screen this frame: the lives rows, the credit
// panels, the combo counters and the VS Boss clock, each from the module that draws it and under
// the conditions it is drawn. The word panel layout keeps every word clear of them.
#pragma once

#include "screen_rect.h"
#include "wq_types.h"

enum : u8 {
    hud_element_lives,
    hud_element_credit,
    hud_element_combo,
    hud_element_clock,
    hud_element_overlay,
};

struct hud_rect {
    screen_rect rect;
    u8 element;
    u8 player;
};

constexpr u32 hud_rect_capacity = 8;   // two players' lives, credit and combo, the clock and an overlay
struct hud_rect_list {
    hud_rect rects[hud_rect_capacity];
    u32 count;
};

void hud_rects_collect(hud_rect_list* out);
// A screen item of a game or a fight that words keep clear of (a quiz's question box, the
// caption banner): set in each frame the item is drawn, it counts in that frame and the next.
void hud_overlay_set(const screen_rect& rect);
