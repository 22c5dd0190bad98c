// Keyboard input: the layers that typing, menus, mini games and name entry read (a key state
// per keyboard slot, a key record per player, the pad-bit words), the key-code tables, the
// players' aim and signal words and the demo's automatic typist. Nothing here talks to
// DirectInput: the device hands its buffered events over as key_input_records through a
// key_source (keyboard_device_dinput8.cpp in the game, a recording in the tests).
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
constexpr u8 key_code_down = 0x51;
constexpr u8 key_code_up = 0x52;
constexpr u8 key_code_left_shift = 0x90;
constexpr u8 key_code_right_shift = 0x91;

// Modifier bits of a key state and a key record.
constexpr u8 key_mod_left_ctrl = 0x01;
constexpr u8 key_mod_left_shift = 0x02;
constexpr u8 key_mod_left_alt = 0x04;
constexpr u8 key_mod_right_ctrl = 0x10;
constexpr u8 key_mod_right_shift = 0x20;
constexpr u8 key_mod_right_alt = 0x40;
constexpr u8 key_mod_shift = key_mod_left_shift | key_mod_right_shift;

constexpr u8 key_no_char = 0xFF;   // a key without a character

// Pad bits of player 0; player 1's are the same shifted left by 16.
constexpr u32 pad_bit_escape = 0x02;
constexpr u32 pad_bit_enter = 0x08;
constexpr u32 pad_bit_up = 0x10;
constexpr u32 pad_bit_down = 0x20;
constexpr u32 pad_bit_left = 0x40;
constexpr u32 pad_bit_right = 0x80;

constexpr u32 key_held_max = 6;
constexpr u32 key_drain_records = 32;   // records one refill reads

// One buffered keyboard event, as the device layer hands it over.
struct key_input_record {
    u32 scan_code;    // DirectInput scan code (DIK_*)
    u32 data;         // bit 7 set: the key went down
    u32 time_stamp;
    u32 sequence;
};

// Where slot 0's events come from. Both calls return 0 or a positive value on success and a
// negative HRESULT on failure; read stores the number of records written (at most the
// number it was given) in *count.
struct key_source {
    s32 (*read)(key_input_record* records, u32* count);
    s32 (*acquire)();
};
constexpr s32 key_read_pending = static_cast<s32>(0x8000000A);   // E_PENDING: no data yet

struct key_state {
    u8 modifiers;
    u8 pressed;               // the press that ended the last drain, 0 none
    u8 held[key_held_max];    // keys held, newest first; 0 ends the list
};

struct key_hold {
    u8 code;
    u8 frames;        // frames held, from 0; wraps
};

struct key_record {
    key_hold holds[key_held_max];   // keys held, in the order first seen
    u8 previous[key_held_max];      // copy of the held list
    u8 held[key_held_max];          // held keys, newest first; 0 ends the list
    u8 further[key_held_max];       // further keys pressed in the same frame (key_take_new_key)
    u8 modifiers;
    u8 pressed;          // key pressed this frame, 0 none
    u32 pressed_flag;    // 1 when a key was pressed this frame
};

struct input_device_record {
    u32 keyboard_index;   // 0..3 map to a key state slot; anything else has none
    u32 spare;
};

struct input_aim_record {
    s16 x;        // aim point on screen, written by the word-target code
    s16 y;
    u16 mark;
    u16 signal;   // the player's one-shot signal taken this frame, 1 or 0
};

extern key_record g_key_records[2];
extern u32 g_pad_held;             // player 0 in the low half, player 1 in the high half
extern u32 g_pad_held_previous;
extern u32 g_pad_pressed;
extern input_aim_record g_input_aims[2];

// Set-up. key_init and key_device_create live with the device (keyboard_device_dinput8.cpp;
// keyboard_device_native.cpp in the native build, which has no device).
void key_init();                         // key_device_create, result not used
s32 key_device_create();                 // 0, or the HRESULT of the first call that failed
void input_com_release();                // releases the device, then balances the COM start
void key_set_source(const key_source* source);   // null: no device; pending records are dropped

// The frame.
void input_poll_keyboard();              // key_frame_check, then drains 0 and 1
void key_frame_check();
void key_drain_buffer(u32 k);            // at most one press per drain; k 0 or 1
void input_pad_update();                 // previous-held := held; pressed := 0
void key_records_build();
void key_record_build(u32 player);
void input_refresh();                    // drains, pad update, record build, signals
void input_reset_all();                  // key states and records zeroed, then input_refresh
void input_save();                       // key states to the backup, then input_refresh
void input_restore();                    // key states from the backup, then input_refresh
void key_wait_for_release();             // nothing is held or pressed until every key is up
void key_set_reset_count(s32 n);         // the next n frame checks reset the input
void key_set_keyboard_player(u32 player);   // which key state slot the keyboard feeds (0 or 1)
s32 key_count_keyboards();               // 1 once a frame has run
key_state* key_state_of_keyboard(u32 slot);   // null for a slot other than 0 and 1

// Player key records (player 0 or 1; any other player reads as no key and is ignored).
const u8* key_held_keys(u32 player);             // null for another player
const u8* key_previous_keys(u32 player);
const u8* key_held_keys_if_pressed(u32 player);  // null unless a key was pressed this frame
u8 key_get_modifiers(u32 player);
void key_set_modifiers(u32 player, u8 bits);
u8 key_get_pressed(u32 player);                   // pressed code; 0 in scenes 5 and 9
u8 key_peek_pressed(u32 player);                  // pressed code in every scene
void key_set_pressed(u32 player, u8 code);
void key_set_pressed_flag(u32 player, u32 flag);  // a zero flag also clears the pressed code
u8 key_take_new_key(u32 player);                  // next further key, made the pressed code; 0 none
void key_save_records();
void key_restore_records();
void key_clear_record(u32 player);

// Characters. 0x10..0x13 stand for the kana on Shift+0, the ro key, Shift+E and Shift+Z.
u8 key_code_from_scan(u32 scan_code);             // 0 for a scan code the game has no key for
u8 key_to_ascii(u8 code, u8 modifiers);           // shifted table with either Shift; key_no_char for no character; 0 for code 0
u8 key_to_ascii_layout(u8 code, u8 modifiers);    // as key_to_ascii, but in kana-key input only the
                                                  // keys whose shifted kana is typed take Shift

// Players' other input words.
void input_devices_init();
s32 input_get_device_kind(u32 player);   // -1 no device, 1..3 the kind, else 0
void input_reset_player_marks();         // aim records zeroed, marks 1
void input_reset_aim_points();
void input_take_signals();
void input_demo_autotype(u32 player);

// Post-present hook: light 0's fog range (0 to m * 2^(e - 7) of its packed word, not doubled)
// and colour to the draw library.
void frame_hook_fog();
