/*
 * Turns batches of key events into per-key bits, ordered lists of pushed and released keys,
 * modifiers, timed repeats and text. An update applies its events, or clears the state, and then
 * ends, which advances the counter that serves as the clock for repeats. Repeats enter the pushed
 * list just like real presses, so the text function, which walks that list, types them again. All
 * state lives in the caller's KeyboardState; the character table is constant.
 */
#include "keyboard_state.h"

#include <algorithm>
#include <array>

namespace {

constexpr u8 kLeftCtrl = 0x1D, kLeftShift = 0x2A, kRightCtrl = 0x9D, kRightShift = 0x36;

// A character of 0 means that the key types nothing in that column.
struct CharacterRow { u8 key, plain, shift, ctrl; };

// The Japanese keyboard layout: digits, letters, JIS punctuation, the keypad and the yen,
// circumflex, at and colon keys. Rows not listed produce no character.
constexpr CharacterRow kCharacterRows[] = {
    {0x02, 0x31, 0x21, 0x00}, {0x03, 0x32, 0x22, 0x00}, {0x04, 0x33, 0x23, 0x00}, {0x05, 0x34, 0x24, 0x00},
    {0x06, 0x35, 0x25, 0x00}, {0x07, 0x36, 0x26, 0x00}, {0x08, 0x37, 0x27, 0x00}, {0x09, 0x38, 0x28, 0x00},
    {0x0A, 0x39, 0x29, 0x00}, {0x0B, 0x30, 0x00, 0x00}, {0x0C, 0x2D, 0x3D, 0x00}, {0x0F, 0x09, 0x09, 0x00},
    {0x10, 0x71, 0x51, 0x11}, {0x11, 0x77, 0x57, 0x17}, {0x12, 0x65, 0x45, 0x05}, {0x13, 0x72, 0x52, 0x12},
    {0x14, 0x74, 0x54, 0x14}, {0x15, 0x79, 0x59, 0x19}, {0x16, 0x75, 0x55, 0x15}, {0x17, 0x69, 0x49, 0x09},
    {0x18, 0x6F, 0x4F, 0x0F}, {0x19, 0x70, 0x50, 0x10}, {0x1A, 0x5B, 0x7B, 0x00}, {0x1B, 0x5D, 0x7D, 0x00},
    {0x1C, 0x0A, 0x0A, 0x00}, {0x1E, 0x61, 0x41, 0x01}, {0x1F, 0x73, 0x53, 0x13}, {0x20, 0x64, 0x44, 0x04},
    {0x21, 0x66, 0x46, 0x06}, {0x22, 0x67, 0x47, 0x07}, {0x23, 0x68, 0x48, 0x08}, {0x24, 0x6A, 0x4A, 0x0A},
    {0x25, 0x6B, 0x4B, 0x0B}, {0x26, 0x6C, 0x4C, 0x0C}, {0x27, 0x3B, 0x2B, 0x00}, {0x2B, 0x5C, 0x5F, 0x00},
    {0x2C, 0x7A, 0x5A, 0x1A}, {0x2D, 0x78, 0x58, 0x18}, {0x2E, 0x63, 0x43, 0x03}, {0x2F, 0x76, 0x56, 0x16},
    {0x30, 0x62, 0x42, 0x02}, {0x31, 0x6E, 0x4E, 0x0E}, {0x32, 0x6D, 0x4D, 0x0D}, {0x33, 0x2C, 0x3C, 0x00},
    {0x34, 0x2E, 0x3E, 0x00}, {0x35, 0x2F, 0x3F, 0x00}, {0x37, 0x2A, 0x2A, 0x00}, {0x39, 0x20, 0x20, 0x20},
    {0x47, 0x37, 0x00, 0x00}, {0x48, 0x38, 0x00, 0x00}, {0x49, 0x39, 0x00, 0x00}, {0x4A, 0x2D, 0x2D, 0x00},
    {0x4B, 0x34, 0x00, 0x00}, {0x4C, 0x35, 0x00, 0x00}, {0x4D, 0x36, 0x00, 0x00}, {0x4E, 0x2B, 0x2B, 0x00},
    {0x4F, 0x31, 0x00, 0x00}, {0x50, 0x32, 0x00, 0x00}, {0x51, 0x33, 0x00, 0x00}, {0x52, 0x30, 0x00, 0x00},
    {0x53, 0x2E, 0x2E, 0x00}, {0x7D, 0x5C, 0x7C, 0x00}, {0x90, 0x5E, 0x7E, 0x00}, {0x91, 0x40, 0x60, 0x00},
    {0x92, 0x3A, 0x2A, 0x00}, {0x9C, 0x0A, 0x0A, 0x00}, {0xB5, 0x2F, 0x2F, 0x00},
};
// Stops the build if a row is lost or added by accident.
static_assert(std::size(kCharacterRows) == 67);

// Spreads the sparse rows over all 256 codes at compile time, so a u8 index is in range without a
// check and unlisted keys read as zeros. Row 0x1E, for example, becomes 'a', 'A' and control code
// 1.
constexpr std::array<KeyCharacters, 256> buildTable() {
    std::array<KeyCharacters, 256> table{};
    for (const auto& row : kCharacterRows) table[row.key] = {row.plain, row.shift, row.ctrl};
    return table;
}
constexpr std::array<KeyCharacters, 256> kCharacterTable = buildTable();

}  // namespace

KeyCharacters keyCharacters(u8 key) { return kCharacterTable[key]; }

// Keys that were held vanish without a released bit or list entry. The repeat settings, due times
// and update counter are kept.
void keyboardClear(KeyboardState& state) {
    std::fill(std::begin(state.keys), std::end(state.keys), u8{0});
    state.pushed_count = 0;
    state.released_count = 0;
    state.modifiers = 0;
}

void keyboardApplyEvents(KeyboardState& state, const KeyEvent* events, u32 count) {
    // Pushed and released bits last for one update; only the held bit carries over, so 0x3 becomes
    // 0x1.
    for (u8& key : state.keys) key &= kKeyHeld;
    state.pushed_count = 0;
    state.released_count = 0;
    // Each list holds at most 256 codes: a read brings at most 256 events, but repeats add
    // to the pushed list too, so every append is bounded here rather than by the caller.
    for (u32 i = 0; i < count; ++i) {
        const u8 key = events[i].key;
        if (events[i].pressed) {
            // Assigned rather than OR-ed, so the last event of a batch decides the bits. A key
            // pressed and released in one batch ends as released only, yet appears in both lists.
            state.keys[key] = kKeyHeld | kKeyPushed;
            if (state.pushed_count < 256) state.pushed[state.pushed_count++] = key;
        } else {
            state.keys[key] = kKeyReleased;
            if (state.released_count < 256) state.released[state.released_count++] = key;
        }
    }
    // Without events no held bit has changed, so the modifiers still match.
    if (count > 0) {
        u32 mask = 0;
        if (state.keys[kLeftCtrl] & kKeyHeld) mask |= kModLeftCtrl;
        if (state.keys[kLeftShift] & kKeyHeld) mask |= kModLeftShift;
        if (state.keys[kRightCtrl] & kKeyHeld) mask |= kModRightCtrl;
        if (state.keys[kRightShift] & kKeyHeld) mask |= kModRightShift;
        state.modifiers = mask;
    }
    if (!state.repeat_on) return;
    // Time is counted in updates. With a delay of 30 and an interval of 5, a key pushed at update
    // 100 and kept down repeats at 130, 135, 140 and so on.
    const u32 now = state.update_count;
    for (u32 key = 0; key < 256; ++key) {
        // A real press in this batch restarts the delay, and the else keeps it from repeating in
        // the same update.
        if (state.keys[key] & kKeyPushed) {
            state.repeat_due[key] = now + state.repeat_delay;
        } else if ((state.keys[key] & kKeyHeld) && now >= state.repeat_due[key]) {
            state.keys[key] |= kKeyPushed;
            // Repeats follow the real presses in the list, in ascending key code order.
            if (state.pushed_count < 256) state.pushed[state.pushed_count++] = static_cast<u8>(key);
            state.repeat_due[key] = now + state.repeat_interval;
        }
    }
}

void keyboardEndUpdate(KeyboardState& state) { ++state.update_count; }

// Fills keys in ascending code order and returns how many were written, not how many are held:
// three held keys with count 2 return 2.
u32 keyboardHeldKeys(const KeyboardState& state, u8* keys, u32 count) {
    if (!keys) return 0;
    u32 written = 0;
    for (u32 key = 0; key < 256 && written < count; ++key)
        if (state.keys[key] & kKeyHeld) keys[written++] = static_cast<u8>(key);
    return written;
}

u32 keyboardInputText(const KeyboardState& state, char* buffer, u32 size) {
    if (!buffer || size == 0) return 0;
    // The modifiers are those after the whole batch, so a Shift that arrives after a letter in the
    // same update still applies to it.
    const bool ctrl = state.modifiers & (kModLeftCtrl | kModRightCtrl);
    const bool shift = state.modifiers & (kModLeftShift | kModRightShift);
    u32 length = 0;
    // The extra 1 reserves room for the terminator: a size of 4 holds at most three characters,
    // and a size of 1 gives an empty string.
    for (u32 i = 0; i < state.pushed_count && length + 1 < size; ++i) {
        const KeyCharacters row = kCharacterTable[state.pushed[i]];
        // Ctrl wins over Shift, and a key without a Ctrl character then types nothing.
        const u8 c = ctrl ? row.ctrl : shift ? row.shift : row.plain;
        // Skipping zeros also keeps a terminator out of the middle of the text.
        if (c) buffer[length++] = static_cast<char>(c);
    }
    buffer[length] = '\0';
    return length;
}
