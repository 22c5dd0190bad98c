// One keyboard's state as the buffered events of each update leave it: held, pushed and
// released bits per key, the pushed and released lists, modifiers and key repeat. No
// device here: the DirectInput side hands in the events it read.
#pragma once

#include "wq_types.h"

struct KeyEvent {
    u8 key;        // DirectInput key code
    bool pressed;  // false for a release
};

enum : u8 { kKeyHeld = 0x1, kKeyPushed = 0x2, kKeyReleased = 0x4 };
enum : u32 { kModLeftCtrl = 0x01, kModLeftShift = 0x02, kModRightCtrl = 0x10, kModRightShift = 0x20 };

struct KeyboardState {
    u8 keys[256] = {};
    u8 pushed[256] = {};
    u32 pushed_count = 0;
    u8 released[256] = {};
    u32 released_count = 0;
    u32 modifiers = 0;
    u32 repeat_on = 0;
    u32 repeat_delay = 30;
    u32 repeat_interval = 5;
    u32 update_count = 0;
    u32 repeat_due[256] = {};
};

// Applies one successful read: clears the pushed and released bits and lists, applies the
// events in order, rebuilds the modifiers when any event came, and generates repeats.
// Does not advance the update counter (keyboardEndUpdate does, also after a failed read).
void keyboardApplyEvents(KeyboardState& state, const KeyEvent* events, u32 count);
// A failed read of a keyboard that had been read: every key, list and modifier cleared.
void keyboardClear(KeyboardState& state);
void keyboardEndUpdate(KeyboardState& state);

u32 keyboardHeldKeys(const KeyboardState& state, u8* keys, u32 count);
// Characters of the pushed keys through the Japanese-layout table; see wqGetInputText.
u32 keyboardInputText(const KeyboardState& state, char* buffer, u32 size);

// The character table row of a key: {plain, with Shift, with Ctrl}, 0 for none.
struct KeyCharacters { u8 plain, shift, ctrl; };
KeyCharacters keyCharacters(u8 key);
