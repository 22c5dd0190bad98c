// The VS Boss chapter select (object type 0x6c): a carousel of the chapters whose boss the
// player has reached, a difficulty level per chapter up to the one it was cleared at, and a
// presenter beside it. Confirming points the stage, area and script at the chapter's fight.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr u32 vs_chapter_count = 14;
constexpr u32 vs_rush_chapter = 9;        // chapters 0..8 in a row
constexpr u32 vs_two_keyboard_chapter = 13;
constexpr f32 vs_card_step = 210.0f;      // pixels between two cards

struct vs_chapter_place {
    s16 stage;
    s16 area;
};
extern const vs_chapter_place vs_chapter_places[vs_chapter_count];

struct vs_carousel_entry {
    f32 x;
    f32 brightness;
    s16 chapter;
};

// The menu's own state; one menu runs at a time.
struct vs_boss_menu {
    vs_carousel_entry entries[vs_chapter_count];
    u32 count;
    s32 cursor;           // entry index
    s32 previous;         // the cursor of the frame before
    s32 level;            // the chosen level, 0..4
    u32 scroll_dir;       // 0 none, 1 right, 2 left
    u32 scroll_step;
    u32 scroll_from;      // the entry the scroll leaves
    u16 spin;             // the level markers' angle
    u32 hold_frames;
    u32 frame;            // frames since the menu started
};
extern vs_boss_menu g_vs_menu;
extern s32 g_vs_last_choice;   // the cursor kept between visits

// Fills the carousel from the chapter word with the cursor on entry `cursor` (clamped into the
// carousel); 0 when no chapter was reached.
u32 vs_carousel_build(vs_boss_menu& menu, s32 cursor);
// The chosen level a chapter starts at: its cleared levels, 4 once all five are cleared.
s32 vs_start_level(u32 chapter);

void vs_boss_select_run(task_header* task);
