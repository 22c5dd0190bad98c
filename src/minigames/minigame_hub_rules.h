// The mini-game hub's rules without a screen: the menu's games, what is unlocked and how often
// each was started, the ring of icons and its key repeat, and who plays. The hub object
// (minigame_hub.cpp) draws and steps them; the tests drive them directly.
//
// Menu indices 0..13 are games, 14 the rankings entry. Unlocks, play counts, option records
// and ranking slots go by menu index; game objects, areas and the countdown by game id.
#pragma once

#include "wq_types.h"

constexpr u32 minigame_menu_entries = 15;
constexpr s32 minigame_rankings_index = 14;
constexpr u32 minigame_play_slots = 23;
constexpr u32 minigame_option_records = 9;
constexpr u32 minigame_option_size = 10;
constexpr u32 minigame_timed_games = 5;            // game ids 19..27, menu indices 9..13
constexpr s32 minigame_game3_top_level = 9;

// User data of the mode (offsets in the system data block).
constexpr u32 user_data_minigame_time_limits = 0x860;    // five u32
constexpr u32 user_data_minigame_options = 0x874;        // 9 records of 10 bytes
constexpr u32 user_data_minigame_play_counts = 0x39F0;   // 23 slots of two bytes

constexpr f32 minigame_ring_step = 210.0f;
constexpr f32 minigame_ring_scale_selected = 1.0f;
constexpr f32 minigame_ring_scale_other = 0.3f;
constexpr u32 minigame_ring_move_frames = 10;

// The game id of a menu index (-1 for the rankings entry and outside 0..14).
s32 minigame_game_id(s32 menu_index);
// The menu index of a game id, -1 when no index has it.
s32 minigame_menu_index_of(s32 game_id);

u32 minigame_is_unlocked(s32 menu_index);   // index 14 always
u16 minigame_unlock_bits();
// The first byte of the slot's count; game 3 (index 1) sums its ten level slots; 0 above 13.
u32 minigame_play_count(s32 menu_index);
u32 minigame_play_total();                  // all 23 slots
// Game 3's level from its option byte, clamped to 0..9 so that it names one of the 23 slots.
s32 minigame_game3_level();
u8 minigame_option_byte(s32 menu_index, u32 byte);   // 0 outside the nine records
void minigame_option_set(s32 menu_index, u32 byte, u8 value);
u32 minigame_time_limit(s32 game_id);       // the timed games' limits; 0 for other ids

// A start from the hub: the slot's play count up by 1 (it stops at 255), then every unlock
// rule tested in table order. Returns the slot counted.
s32 minigame_count_start(s32 menu_index);

// Players of a start: 1 or 2. With fewer than two keyboards a two-player setting is written
// back (0, or 2 for game 17's one-keyboard form).
u32 minigame_players_for_start(s32 menu_index, s32 keyboards);

// The ring.
struct minigame_menu_entry {
    f32 x;          // offset from the selected place, screen units
    f32 scale;
    s32 index;      // menu index
};
struct minigame_ring_state {
    u8 held;        // 0 none, 1 right, 2 left
    s8 repeat;
    s16 previous;
    s16 current;
    s16 frame;      // 0..9 of a move
    s16 moving;     // 0 still, 1 right, 2 left
};
struct minigame_menu {
    minigame_menu_entry list[minigame_menu_entries];
    u32 count;
    s32 selection;  // list position
    minigame_ring_state ring;
};

// The list of available indices in increasing order, the selection (the remembered one when it
// is still in the list; with a return index, that index's position) and the ring's places.
void minigame_menu_build(minigame_menu& m, s32 remembered, s32 return_index);
// Lays every entry out around the selection (wrapping into -420 .. (count - 2) x 210).
void minigame_menu_place(minigame_menu& m);
// A ring of given entries (the drill menu's): `count` menu indices in ring order, clipped to the
// list's size, with the selection (0 when outside) and the ring's places.
void minigame_ring_fill(minigame_menu& m, const u8* indices, u32 count, s32 selection);
// The ring's direction from the pads' keys, both players' bits in one mask: 1 right, 2 left, 0.
u32 minigame_ring_direction(u32 keys);
// How a held key acts: the hub's ring repeats (at once, after 30 frames, then every 10); the
// drill menu's moves once a press.
enum : u32 { minigame_ring_once = 0, minigame_ring_repeats = 1 };
// One frame of the ring keys: direction 1 right, 2 left, 0 none. Returns 1 when a move starts.
u32 minigame_ring_input(minigame_menu& m, u32 direction, u32 repeat);
// One frame of a running move: entries slide 21 units, the scales swap over 10 frames.
void minigame_ring_animate(minigame_menu& m);
s32 minigame_menu_selected_index(const minigame_menu& m);   // -1 with an empty list
