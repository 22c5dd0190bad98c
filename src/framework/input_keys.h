// The players' key records and the key-code character tables: the layer of keyboard input
// that typing, menus and name entry read. The DirectInput drain and the record build that fill
// the records belong to the keyboard module proper; until it exists, the records are filled by
// their owners through key_set_pressed and key_set_modifiers.
#pragma once

#include "wq_types.h"

// Key codes: USB HID usages for letters, digits and most keys, the game's own for the keypad
// (0x70..0x7E) and the modifiers (0x90..0x95). 0 is no key.
constexpr u8 key_code_enter = 0x28;
constexpr u8 key_code_escape = 0x29;
constexpr u8 key_code_backspace = 0x2A;
constexpr u8 key_code_home = 0x4A;
constexpr u8 key_code_delete = 0x4C;
constexpr u8 key_code_end = 0x4D;
constexpr u8 key_code_right = 0x4F;
constexpr u8 key_code_left = 0x50;

// Modifier bits.
constexpr u8 key_mod_left_ctrl = 0x01;
constexpr u8 key_mod_left_shift = 0x02;
constexpr u8 key_mod_left_alt = 0x04;
constexpr u8 key_mod_right_ctrl = 0x10;
constexpr u8 key_mod_right_shift = 0x20;
constexpr u8 key_mod_right_alt = 0x40;
constexpr u8 key_mod_shift = key_mod_left_shift | key_mod_right_shift;

constexpr u8 key_no_char = 0xFF;   // a key without a character

struct key_hold {
    u8 code;
    u8 frames;        // frames held, from 0; wraps
};

struct key_record {
    key_hold holds[6];   // keys held, in the order first seen
    u8 previous[6];      // copy of the held list
    u8 held[6];          // held keys, newest first; 0 ends the list
    u8 further[6];       // further keys pressed in the same frame (key_take_new_key)
    u8 modifiers;
    u8 pressed;          // key pressed this frame, 0 none
    u32 pressed_flag;    // 1 when a key was pressed this frame
};

extern key_record g_key_records[2];

// The scene word that silences the typing keys: scenes 5 and 9 play themselves. The framework
// points this at its scene id; null reads as no scene.
extern const u32* g_key_scene;

// Player records (player 0 or 1; any other player reads as no key and is ignored).
u8 key_get_pressed(u32 player);                   // pressed code; 0 in scenes 5 and 9
u8 key_peek_pressed(u32 player);                  // pressed code in every scene
void key_set_pressed(u32 player, u8 code);
void key_set_pressed_flag(u32 player, u32 flag);  // a zero flag also clears the pressed code
u8 key_get_modifiers(u32 player);
void key_set_modifiers(u32 player, u8 bits);

// Characters. 0x10..0x13 stand for the kana on Shift+0, the ro key, Shift+E and Shift+Z.
u8 key_to_ascii(u8 code, u8 modifiers);           // shifted table with either Shift; key_no_char for no character; 0 for code 0
