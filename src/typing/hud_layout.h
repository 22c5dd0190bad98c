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
    hud_element_figure,   // a figure standing at a side of the screen: words step sideways off it
};

// The screen items of a game or a fight that words keep clear of, one slot each.
enum : u8 {
    hud_overlay_game,         // a quiz's question box, the caption banner
    hud_overlay_keyboard,     // the tutorial's 3D keyboard
    hud_overlay_instructor,   // the tutorial's instructor, a figure
    hud_overlay_title,        // the tutorial lesson's title
    hud_overlay_caption,      // the tutorial part's caption
    hud_overlay_count_left,   // the tutorial drill's count of zombies to come
    hud_overlay_item_banner,  // the name and the turning model of an item just given
    hud_overlay_slot_count,
};

struct hud_rect {
    screen_rect rect;
    u8 element;
    u8 player;
};

// Two players' lives, credit and combo, the clock and the overlays.
constexpr u32 hud_rect_capacity = 7 + hud_overlay_slot_count;
struct hud_rect_list {
    hud_rect rects[hud_rect_capacity];
    u32 count;
};

void hud_rects_collect(hud_rect_list* out);
// A screen item in its slot: set in each frame the item is drawn, it counts in that frame and
// the next. The instructor's slot gives a figure element, the others overlay elements.
void hud_overlay_set(const screen_rect& rect, u8 slot = hud_overlay_game);
// Where the slot's item lies while it counts; false when it does not.
bool hud_overlay_get(u8 slot, screen_rect* out);
// Forgets every screen item: a new stage's play starts with none (the frame count may have
// started again since the last was set).
void hud_overlays_clear();
