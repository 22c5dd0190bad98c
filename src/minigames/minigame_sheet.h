// The sprite sheets of the mini-game countdown and finish: numbered items drawn at a zoom about
// a centre, each a little in front of the one before. Our sheets give each item a picture of
// its own; items without one are disabled and skipped.
#pragma once

#include "wq_types.h"

enum : u32 {
    minigame_sheet_countdown = 0,   // items 0..5 "ready", 6..9 "go"
    minigame_sheet_finish = 1,      // items 0..12
    minigame_sheet_count = 2,
};

struct minigame_sheet_item {
    s16 x, y;
    u16 picture;
    u8 enabled;
};

void minigame_sheet_reset();   // zoom 1.0 about (320, 240), base depth 0.2
// Items first..last of the sheet on sprite layer 8 at base depth 0.1; the layer returns to 0.
void minigame_sheet_draw_range(u32 sheet, u32 first, u32 last);
