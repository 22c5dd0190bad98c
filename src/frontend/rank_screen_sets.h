// What the ranking screens load and list: the picture and model groups of each ranking
// screen state, the page position that loading clears, and the lists of VS Boss chapters and
// mini-game entries that the pages show.
#pragma once

#include "wq_types.h"

// The position of the page book shared by every ranking page.
struct rank_page_position {
    s32 phase;       // 0 opening, 1 shown, 2 closing, 3 closed
    s32 counter;     // frames of the opening, closing or turn; negative while turning back
    s32 first_row;   // the page's first row or list
};
extern rank_page_position g_rank_page;

// Loading and release (rank_screen_load / rank_screen_release) are declared in
// frontend_services.h; loading also makes sure the layout file is loaded.

// The VS Boss chapters 0..9 whose bit is set in the chapter word of the unlock bits, in order.
constexpr u32 rank_vsboss_chapters = 10;
void rank_vsboss_list_build();
u32 rank_vsboss_list_count();
s32 rank_vsboss_list_chapter(u32 index);   // -1 past the list

// The Mini Game page's entries: each names a menu index of the hub, its ranking slot and the
// kind of value it shows. Listed when the menu index is unlocked and, for mini game 3's ten
// levels, when the level's bit is set too.
struct rank_minigame_entry {
    u8 menu_index;
    u8 slot;
    u8 value_kind;
};
constexpr u32 rank_minigame_entries = 14;
void rank_minigame_list_build();
u32 rank_minigame_list_count();
const rank_minigame_entry* rank_minigame_list_entry(u32 index);   // null past the list
