// Items of game mode 1: the active player's four item slots, used with F1 to F4. Items 17 to
// 21 lower the typing level for two waves, colour the scene for a while, type the current word
// automatically or make the player invulnerable; a short effect on screen follows each use.
#pragma once

#include "task_tree.h"
#include "wq_types.h"

constexpr u32 item_kind_first = 17;
constexpr u32 item_kind_last = 21;
constexpr u32 item_refused_cue = 0x200A9;
constexpr s32 item_timed_frames = 900;

enum : u32 {
    item_flag_level_down = 0x14,      // set by item 20
    item_flag_colour = 0x400,         // item 18 runs
    item_flag_autotype = 0x800,       // item 19 types the words
    item_flag_autotype_end = 0x1000,
    item_flag_invulnerable = 0x2000,  // item 21 runs
    item_flags_blocking = 0x3C00,
};

extern u32 g_item_flags;
extern s32 g_item_timer;          // frames left of items 18 and 21
extern s32 g_item_autotype;       // -1 while item 19 types, 1 after item 20, 0 done
extern s32 g_item_effect_ticket;  // next ticket
extern s32 g_item_effect_latest;
extern u32 g_item_effect_stop;    // 1 ends every effect

void item_player_update(u32 player);
void item_use(u32 player, u32 slot);      // slots 0..3; a kind outside 17..21 does nothing
void item_effect_start(u32 kind);         // kinds 17..21 only
void item_effect_run(task_header* task);
u32 target_first_active_word_length();    // of the first live, unfinished word target; 0 none

// The active player's four slots on the HUD: each slot's frame, then an empty slot's mark or
// the item's turning model (kinds outside 17..21 show the frame only).
struct hud_placement;
void hud_item_slots_draw(hud_placement* placement, u32 player);
