// Keyboard input over buffered key events: drains, key states, key records, pad bits and the
// key-code tables.
#include "keyboard_input.h"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "game_state.h"
#include "light_faders.h"
#include "typing_matcher.h"
#include "typing_services.h"
#include "wq_draw.h"
#include "wq_math.h"
#include "wq_peripheral.h"

namespace {

// ---------------------------------------------------------------------------------------
// Tables

struct key_scan_pair {
    u8 code;
    u8 scan;
};

// Searched from the first pair: both Enter keys give 0x28, and 0x87 is both the ro key and
// the backslash key.
constexpr key_scan_pair key_scan_table[] = {
    { 0x04, 0x1E }, { 0x05, 0x30 }, { 0x06, 0x2E }, { 0x07, 0x20 }, { 0x08, 0x12 }, { 0x09, 0x21 }, { 0x0A, 0x22 }, { 0x0B, 0x23 },
    { 0x0C, 0x17 }, { 0x0D, 0x24 }, { 0x0E, 0x25 }, { 0x0F, 0x26 }, { 0x10, 0x32 }, { 0x11, 0x31 }, { 0x12, 0x18 }, { 0x13, 0x19 },
    { 0x14, 0x10 }, { 0x15, 0x13 }, { 0x16, 0x1F }, { 0x17, 0x14 }, { 0x18, 0x16 }, { 0x19, 0x2F }, { 0x1A, 0x11 }, { 0x1B, 0x2D },
    { 0x1C, 0x15 }, { 0x1D, 0x2C }, { 0x1E, 0x02 }, { 0x1F, 0x03 }, { 0x20, 0x04 }, { 0x21, 0x05 }, { 0x22, 0x06 }, { 0x23, 0x07 },
    { 0x24, 0x08 }, { 0x25, 0x09 }, { 0x26, 0x0A }, { 0x27, 0x0B }, { 0x28, 0x1C }, { 0x29, 0x01 }, { 0x2A, 0x0E }, { 0x2B, 0x0F },
    { 0x2C, 0x39 }, { 0x2D, 0x0C }, { 0x2E, 0x90 }, { 0x2F, 0x91 }, { 0x30, 0x1A }, { 0x32, 0x1B }, { 0x33, 0x27 }, { 0x34, 0x92 },
    { 0x35, 0x94 }, { 0x36, 0x33 }, { 0x37, 0x34 }, { 0x38, 0x35 }, { 0x39, 0x3A }, { 0x3A, 0x3B }, { 0x3B, 0x3C }, { 0x3C, 0x3D },
    { 0x3D, 0x3E }, { 0x3E, 0x3F }, { 0x3F, 0x40 }, { 0x40, 0x41 }, { 0x41, 0x42 }, { 0x42, 0x43 }, { 0x43, 0x44 }, { 0x44, 0x57 },
    { 0x45, 0x58 }, { 0x46, 0xB7 }, { 0x47, 0x46 }, { 0x48, 0xC5 }, { 0x49, 0xD2 }, { 0x4A, 0xC7 }, { 0x4B, 0xC9 }, { 0x4C, 0xD3 },
    { 0x4D, 0xCF }, { 0x4E, 0xD1 }, { 0x4F, 0xCD }, { 0x50, 0xCB }, { 0x51, 0xD0 }, { 0x52, 0xC8 }, { 0x87, 0x93 }, { 0x88, 0x70 },
    { 0x89, 0x7D }, { 0x8A, 0x79 }, { 0x8B, 0x7B }, { 0x7D, 0xB5 }, { 0x7B, 0x4A }, { 0x7C, 0x37 }, { 0x7A, 0x4E }, { 0x70, 0x4F },
    { 0x71, 0x50 }, { 0x72, 0x51 }, { 0x73, 0x4B }, { 0x74, 0x4C }, { 0x75, 0x4D }, { 0x76, 0x47 }, { 0x77, 0x48 }, { 0x78, 0x49 },
    { 0x79, 0x52 }, { 0x28, 0x9C }, { 0x7E, 0x53 }, { 0x90, 0x2A }, { 0x91, 0x36 }, { 0x92, 0x38 }, { 0x93, 0xB8 }, { 0x94, 0x1D },
    { 0x95, 0x9D }, { 0x87, 0x2B },
};
static_assert(std::size(key_scan_table) == 106);

using byte_table = std::array<u8, 256>;

// Turns the pair list into a table indexed by scan code, where 0 means the game has no code. Scan
// codes 0x1C and 0x9C both give 0x28 here, so the two Enter keys cannot be told apart afterwards.
constexpr byte_table make_scan_lookup() {
    byte_table lookup{};
    for (const key_scan_pair& p : key_scan_table)
        if (lookup[p.scan] == 0) lookup[p.scan] = p.code;   // the first pair wins
    return lookup;
}
constexpr byte_table key_scan_lookup = make_scan_lookup();

struct key_char {
    u8 code;
    u8 ch;
};

constexpr byte_table make_table(std::initializer_list<key_char> entries) {
    byte_table table{};
    for (auto& c : table) c = key_no_char;
    table[0] = 0;
    for (const key_char& e : entries) table[e.code] = e.ch;
    return table;
}

// Letters and digit rows are filled in ranges; the rest is listed key by key.
constexpr byte_table with_ranges(byte_table table, char letter_a, bool shifted) {
    for (u8 i = 0; i < 26; ++i) table[0x04 + i] = static_cast<u8>(letter_a + i);
    // The ranges are written over the listed entries, so the shifted table must skip the digit row
    // or lose its punctuation.
    if (!shifted) {
        for (u8 i = 0; i < 9; ++i) table[0x1E + i] = static_cast<u8>('1' + i);
        table[0x27] = '0';
    }
    for (u8 i = 0; i < 9; ++i) table[0x70 + i] = static_cast<u8>('1' + i);   // keypad 1..9, 0
    table[0x79] = '0';
    return table;
}

constexpr byte_table key_ascii_table = with_ranges(make_table({
    { 0x2C, ' ' }, { 0x2D, '-' }, { 0x2E, '^' }, { 0x2F, '@' }, { 0x30, '[' }, { 0x32, ']' },
    { 0x33, ';' }, { 0x34, ':' }, { 0x36, ',' }, { 0x37, '.' }, { 0x38, '/' },
    { 0x7A, '+' }, { 0x7B, '-' }, { 0x7C, '*' }, { 0x7D, '/' }, { 0x7E, '.' },
    { 0x87, 0x11 }, { 0x89, '\\' }, { 0x8C, '*' }, { 0x8D, '+' },
}), 'a', false);

constexpr byte_table shifted_table() {
    byte_table table = with_ranges(make_table({
        { 0x1E, '!' }, { 0x1F, '"' }, { 0x20, '#' }, { 0x21, '$' }, { 0x22, '%' }, { 0x23, '&' },
        { 0x24, '\'' }, { 0x25, '(' }, { 0x26, ')' }, { 0x27, 0x10 },
        { 0x2C, ' ' }, { 0x2D, '=' }, { 0x2E, '~' }, { 0x2F, '`' }, { 0x30, '{' }, { 0x31, '1' },
        { 0x32, '}' }, { 0x33, '+' }, { 0x34, '*' }, { 0x36, '<' }, { 0x37, '>' }, { 0x38, '?' },
        { 0x7A, '+' }, { 0x7B, '-' }, { 0x7C, '*' }, { 0x7D, '/' }, { 0x7E, '.' },
        { 0x87, '_' }, { 0x89, '|' }, { 0x8C, '*' }, { 0x8D, '+' },
    }), 'A', true);
    // These two must come after the ranges, which would otherwise put E and Z back.
    table[0x08] = 0x12;   // Shift+E: small ぃ on the kana layout
    table[0x1D] = 0x13;   // Shift+Z: small っ
    return table;
}
constexpr byte_table key_ascii_shift_table = shifted_table();

// The keys whose shifted character is a kana of the kana-key layout (the small kana, the
// brackets and marks); every other key is typed unshifted in kana-key input.
constexpr byte_table make_kana_shift_marks() {
    byte_table marks{};
    for (u8 code : { 0x08, 0x1D, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x30, 0x32, 0x36, 0x37, 0x38 })
        marks[code] = 1;
    return marks;
}
constexpr byte_table key_kana_shift_marks = make_kana_shift_marks();

// A device record's keyboard index picks a key state slot.
constexpr u8 key_slot_of_device[4] = { 0, 1, 0, 0 };

struct modifier_key {
    u32 scan;
    u8 bit;
};
// Matched on scan codes so that left and right keep separate bits. The same keys also have game
// codes, 0x90 to 0x95, so they enter the held list as well.
constexpr modifier_key modifier_keys[] = {
    { 0x1D, key_mod_left_ctrl }, { 0x2A, key_mod_left_shift }, { 0x36, key_mod_right_shift },
    { 0x38, key_mod_left_alt }, { 0x9D, key_mod_right_ctrl }, { 0xB8, key_mod_right_alt },
};

// ---------------------------------------------------------------------------------------
// State

struct key_drain_slot {
    key_input_record records[key_drain_records];
    // Records from read_index up to count are still unread and carry over to later drains.
    u32 read_index;
    u32 count;
};

key_state key_states[2];
key_state key_states_backup[2];
key_record key_records_backup[2];
key_drain_slot drain_slots[2];
const key_source* source = nullptr;

u8 keyboards_present = 0;
u8 keyboard_owner = 0;
// Set for both slots by key_wait_for_release; each entry falls once key_frame_check finds that
// slot's held list empty.
u32 wait_for_release[2] = {};
s32 reset_count = 0;

input_device_record device_records[2];
const input_device_record* player_devices[2] = {};

// Bounds check for the accessors below: a player above 1 gives null, which they turn into null, 0
// or no action.
key_record* record_of(u32 player) {
    return player < 2 ? &g_key_records[player] : nullptr;
}

bool scene_plays_itself() {
    return g_scene == scene_demo_play || g_scene == scene_timeline;
}

// The second player's bits sit 16 higher in the same word, so 0x20000 is that player's copy of bit
// 0x2.
u32 pad_bit_of(u8 code, u32 player) {
    u32 bit = 0;
    switch (code) {
    case key_code_enter: bit = pad_bit_enter; break;
    case key_code_escape: bit = pad_bit_escape; break;
    case key_code_up: bit = pad_bit_up; break;
    case key_code_down: bit = pad_bit_down; break;
    case key_code_left: bit = pad_bit_left; break;
    case key_code_right: bit = pad_bit_right; break;
    default: return 0;
    }
    return player == 0 ? bit : bit << 16;
}

// Drain 0 feeds the keyboard owner's state and drain 1 the other one. The owner must stay 0 or 1,
// or the index leaves the array.
key_state* state_of_drain(u32 k) {
    return &key_states[k == 0 ? keyboard_owner : 1 - keyboard_owner];
}

void clear_slot(key_drain_slot& slot) {
    std::memset(&slot, 0, sizeof slot);
}

// Events were lost (the device failed or the window lost the focus): no release will come
// for the keys held, so the state forgets them rather than leave them held for ever.
void forget_keys(key_state& state) {
    state.modifiers = 0;
    std::memset(state.held, 0, sizeof state.held);
}

s32 read_device(key_input_record* records, u32* count) {
    *count = key_drain_records;
    const s32 result = source->read(records, count);
    if (*count > key_drain_records) *count = key_drain_records;   // the source must not claim more than it had room for
    if (result < 0) *count = 0;
    return result;
}

// Refills drain slot k; true when records are ready.
bool refill(u32 k, key_state& state) {
    key_drain_slot& slot = drain_slots[k];
    // Only one physical keyboard is read; the other slot never has events.
    if (k != 0 || !source) {
        clear_slot(slot);
        return false;
    }
    // Read into a local buffer first, so that a pending or empty read leaves the slot untouched.
    key_input_record records[key_drain_records];
    u32 count = 0;
    s32 result = read_device(records, &count);
    // One attempt to acquire the device and read again. A pending read keeps the held keys, since
    // no event is taken to be lost.
    if (result < 0) {
        if (result != key_read_pending) forget_keys(state);
        source->acquire();
        result = read_device(records, &count);
    }
    if (result == key_read_pending) return false;   // the buffer waits for the next frame
    if (result < 0) {
        clear_slot(slot);
        forget_keys(state);
        return false;
    }
    if (count == 0) return false;
    // key_drain_buffer calls this only with the slot read to its end, so no unread record is
    // overwritten.
    std::memcpy(slot.records, records, count * sizeof records[0]);
    slot.read_index = 0;
    slot.count = count;
    return true;
}

// The list is packed with the newest key first and ends at the first 0, so searching for code 0
// finds nothing.
bool held_contains(const u8* held, u8 code) {
    for (u32 i = 0; i < key_held_max && held[i] != 0; ++i)
        if (held[i] == code) return true;
    return false;
}

void held_insert_front(u8* held, u8 code) {
    std::memmove(held + 1, held, key_held_max - 1);   // the oldest drops out
    held[0] = code;
}

// Closes the gap so that no 0 is left in the middle: {4, 5, 6, 0} without 5 becomes {4, 6, 0, 0}.
void held_remove(u8* held, u8 code) {
    for (u32 i = 0; i < key_held_max && held[i] != 0; ++i) {
        if (held[i] != code) continue;
        std::memmove(held + i, held + i + 1, key_held_max - 1 - i);
        held[key_held_max - 1] = 0;
        return;
    }
}

// Brings the hold list into line with the held list in two passes: the first counts up keys still
// held and drops the others, the second adds new keys at 0 frames. Holds of key 4 for 7 frames and
// key 5 for 2, with keys 6 and 5 now held, become key 5 for 3 and key 6 for 0.
void update_hold_counts(key_record& r) {
    bool seen[key_held_max] = {};
    u32 i = 0;
    while (i < key_held_max && r.holds[i].code != 0) {
        u32 j = 0;
        while (j < key_held_max && (r.held[j] == 0 || r.held[j] != r.holds[i].code)) ++j;
        if (j < key_held_max) {
            ++r.holds[i].frames;
            seen[j] = true;
            ++i;
            continue;
        }
        // i stays where it is, because the next entry has just moved into this place.
        std::memmove(&r.holds[i], &r.holds[i + 1], (key_held_max - 1 - i) * sizeof r.holds[0]);
        r.holds[key_held_max - 1] = { 0, 0 };
    }
    for (u32 j = 0; j < key_held_max; ++j) {
        if (r.held[j] == 0 || seen[j]) continue;
        for (key_hold& h : r.holds) {
            if (h.code != 0) continue;
            h = { r.held[j], 0 };
            break;
        }
    }
}

} // namespace

key_record g_key_records[2];
u32 g_pad_held = 0;
u32 g_pad_held_previous = 0;
u32 g_pad_pressed = 0;
input_aim_record g_input_aims[2];

// ---------------------------------------------------------------------------------------
// Set-up and frame

void key_set_source(const key_source* new_source) {
    // Records still unread came from the old source and are dropped. A null source makes every
    // refill come back empty.
    source = new_source;
    clear_slot(drain_slots[0]);
    clear_slot(drain_slots[1]);
}

// The check comes first, so waits and resets act on the keys held after the previous drain and not
// on this frame's events.
void input_poll_keyboard() {
    key_frame_check();
    key_drain_buffer(0);
    key_drain_buffer(1);
}

void key_frame_check() {
    for (u32 i = 0; i < 2; ++i) {
        if (i == 0) keyboards_present |= 1;
        // While a waiting slot still lists a key, both states are wiped, and the wait stays set
        // until a later check finds the list empty.
        if (wait_for_release[i]) {
            if (key_states[i].held[0] == 0) {
                wait_for_release[i] = 0;
            } else {
                key_states[0] = key_state{};
                key_states[1] = key_state{};
            }
        } else if (reset_count > 0) {
            // Each slot that is not waiting uses up one count, so a count of 3 lasts two checks:
            // two resets in the first, one in the second.
            --reset_count;
            input_reset_all();
        }
    }
}

// Feeds one keyboard's events into its state up to the first new press. When A and B go down in
// the same batch, this drain reports A and the next reports B, while releases met on the way are
// applied without stopping.
void key_drain_buffer(u32 k) {
    if (k > 1) return;
    key_state& state = *state_of_drain(k);
    key_drain_slot& slot = drain_slots[k];
    // A press lasts for one drain only, so the records must be built before the next drain or the
    // press is missed.
    state.pressed = 0;
    bool refilled = false;
    for (;;) {
        if (slot.read_index >= slot.count) {
            // One refill a call keeps the loop finite even when the source always has more.
            if (refilled || !refill(k, state)) return;
            refilled = true;
        }
        const key_input_record& record = slot.records[slot.read_index++];
        const bool down = (record.data & 0x80) != 0;
        // Modifiers are updated before a press can return below, so a Shift press already counts
        // in the record build that follows.
        for (const modifier_key& m : modifier_keys) {
            if (record.scan_code != m.scan) continue;
            if (down) state.modifiers |= m.bit;
            else state.modifiers &= static_cast<u8>(~m.bit);
        }
        const u8 code = key_code_from_scan(record.scan_code);
        // A key the game has no code for must not enter the list: a 0 at its front would
        // end the list and hide every key held behind it.
        if (code == 0) continue;
        if (down) {
            // A second press of a held key (its release was lost) would list the key twice.
            if (held_contains(state.held, code)) continue;
            state.pressed = code;
            held_insert_front(state.held, code);
            return;   // one press a frame; later records wait for the next drain
        }
        held_remove(state.held, code);
    }
}

// Must run before key_records_build, which clears the held word saved here and adds to the pressed
// word cleared here.
void input_pad_update() {
    g_pad_held_previous = g_pad_held;
    g_pad_pressed = 0;
}

void key_record_build(u32 player) {
    key_record* r = record_of(player);
    if (!r) return;
    // Cleared before the device test, so a player without a device cannot keep reporting an old
    // press.
    r->pressed_flag = 0;
    r->pressed = 0;
    const input_device_record* device = player_devices[player];
    if (!device || device->keyboard_index >= std::size(key_slot_of_device)) return;
    const key_state& state = key_states[key_slot_of_device[device->keyboard_index]];
    r->modifiers = state.modifiers;
    for (u32 i = 0; i < key_held_max; ++i) {
        r->previous[i] = r->held[i] = state.held[i];
        const u32 bit = pad_bit_of(state.held[i], player);
        g_pad_held |= bit;
        if (state.pressed != 0) g_pad_pressed |= bit;
        r->further[i] = 0;
    }
    r->pressed = state.pressed;
    if (state.pressed != 0) r->pressed_flag = 1;
    // Needs the held list just copied, and must run once a build, since each run adds a frame to
    // every key still held.
    update_hold_counts(*r);
}

void key_records_build() {
    // key_record_build only adds bits, so the word is emptied once here and gathers both players'
    // keys.
    g_pad_held = 0;
    for (u32 p = 0; p < 2; ++p)
        if (player_devices[p]) key_record_build(p);
}

// The order matters: the drains bring the states up to date, the pad words are rolled over, and
// the records are then built from the states. A second call in one frame drains again and so
// replaces the first call's press.
void input_refresh() {
    key_drain_buffer(0);
    key_drain_buffer(1);
    input_pad_update();
    key_records_build();
    input_take_signals();
}

// Wipes the states and records but not the unread drained events, so the refresh at the end can
// already report a press that was waiting.
void input_reset_all() {
    key_states[0] = key_states[1] = key_state{};
    g_key_records[0] = g_key_records[1] = key_record{};
    // The peripheral library is never started by the game: these answer "no such keyboard".
    wqUpdateKeyStatus(0);
    wqUpdateKeyStatus(1);
    input_refresh();
}

void input_save() {
    std::memcpy(key_states_backup, key_states, sizeof key_states);
    input_refresh();
}

void input_restore() {
    // The drains inside the refresh zero the restored press, so only held keys and modifiers come
    // back.
    std::memcpy(key_states, key_states_backup, sizeof key_states);
    input_refresh();
}

void key_wait_for_release() {
    wait_for_release[0] = wait_for_release[1] = 1;
}

void key_set_reset_count(s32 n) {
    reset_count = n;
}

void key_set_keyboard_player(u32 player) {
    if (player < 2) keyboard_owner = static_cast<u8>(player);
}

// Gives 0 until the first key_frame_check, which marks keyboard 0 as present.
s32 key_count_keyboards() {
    return (keyboards_present & 1) + ((keyboards_present >> 1) & 1);
}

key_state* key_state_of_keyboard(u32 slot) {
    return slot < 2 ? &key_states[slot] : nullptr;
}

// ---------------------------------------------------------------------------------------
// Key records

const u8* key_held_keys(u32 player) {
    const key_record* r = record_of(player);
    return r ? r->held : nullptr;
}

const u8* key_previous_keys(u32 player) {
    const key_record* r = record_of(player);
    return r ? r->previous : nullptr;
}

const u8* key_held_keys_if_pressed(u32 player) {
    const key_record* r = record_of(player);
    return r && r->pressed_flag ? r->held : nullptr;
}

u8 key_get_pressed(u32 player) {
    // Real keys must not act in a scene that plays itself; key_peek_pressed reads them all the
    // same.
    if (scene_plays_itself()) return 0;
    return key_peek_pressed(player);
}

u8 key_peek_pressed(u32 player) {
    const key_record* r = record_of(player);
    return r ? r->pressed : 0;
}

void key_set_pressed(u32 player, u8 code) {
    if (key_record* r = record_of(player)) r->pressed = code;
}

void key_set_pressed_flag(u32 player, u32 flag) {
    key_record* r = record_of(player);
    if (!r) return;
    r->pressed_flag = flag;
    if (!flag) r->pressed = 0;
}

u8 key_get_modifiers(u32 player) {
    const key_record* r = record_of(player);
    return r ? r->modifiers : 0;
}

void key_set_modifiers(u32 player, u8 bits) {
    if (key_record* r = record_of(player)) r->modifiers = bits;
}

u8 key_take_new_key(u32 player) {
    key_record* r = record_of(player);
    if (!r || scene_plays_itself()) return 0;
    // Hands over one key a call: the first entry found is removed and becomes the pressed key, so
    // repeated calls empty the list.
    for (u8& key : r->further) {
        if (key == 0) continue;
        r->pressed = key;
        key = 0;
        return r->pressed;
    }
    return 0;
}

void key_save_records() {
    std::memcpy(key_records_backup, g_key_records, sizeof g_key_records);
}

void key_restore_records() {
    // Lasts until the next key_records_build, which fills the records from the device states
    // again.
    std::memcpy(g_key_records, key_records_backup, sizeof g_key_records);
}

void key_clear_record(u32 player) {
    if (key_record* r = record_of(player)) *r = key_record{};
}

// ---------------------------------------------------------------------------------------
// Characters

u8 key_code_from_scan(u32 scan_code) {
    return scan_code < key_scan_lookup.size() ? key_scan_lookup[scan_code] : 0;
}

u8 key_to_ascii(u8 code, u8 modifiers) {
    return (modifiers & key_mod_shift) ? key_ascii_shift_table[code] : key_ascii_table[code];
}

// In mode 'K' Shift counts only for the marked keys: with Shift, code 0x04 gives a small a there
// and a capital A in other modes, while 0x36 gives its shifted character in both.
u8 key_to_ascii_layout(u8 code, u8 modifiers) {
    const bool shifted = (modifiers & key_mod_shift) != 0 &&
                         (g_typing_input_mode != 'K' || key_kana_shift_marks[code] != 0);
    return shifted ? key_ascii_shift_table[code] : key_ascii_table[code];
}

// ---------------------------------------------------------------------------------------
// Players' other input words

void input_devices_init() {
    g_pad_held = g_pad_held_previous = g_pad_pressed = 0;
    for (u32 p = 0; p < 2; ++p) {
        device_records[p] = input_device_record{ p, 0 };
        player_devices[p] = &device_records[p];
        // 255 is the index that input_get_device_kind answers with -1, so a player starts with no
        // device.
        player_set_input_device(p, 255, 2);
    }
}

s32 input_get_device_kind(u32 player) {
    if (player >= 2 || player_input_device_index(player) == 255) return -1;
    const u8 kind = player_input_device_kind(player);
    return kind >= 1 && kind <= 3 ? kind : 0;
}

void input_reset_player_marks() {
    for (input_aim_record& a : g_input_aims) a = input_aim_record{ 0, 0, 1, 0 };
}

void input_reset_aim_points() {
    for (input_aim_record& a : g_input_aims) a.x = a.y = 0;
}

void input_take_signals() {
    // Overwritten on each refresh, so a signal not read before the next one is gone.
    for (u32 p = 0; p < 2; ++p) g_input_aims[p].signal = player_signal_take(p) ? 1 : 0;
}

void input_demo_autotype(u32 player) {
    const key_record* r = record_of(player);
    if (!r) return;
    target_word_timer_set(2);
    // Enter at the front of the held list, as the newest key, stops the typing for this call but
    // not the timer setting above.
    if (r->held[0] == key_code_enter) return;
    typing_player_flags_clear(player);
    const u16 draw = static_cast<u16>(wqRand(0, 32767));
    // A typing step comes on about one call in 15 while the player has a target locked, and on
    // about one in 60 without.
    const u16 divisor = target_get_player_lock(player) != -1 ? 15 : 60;
    if (draw % divisor == 0) typing_player_autoplay_step(player);
}

// ---------------------------------------------------------------------------------------
// Fog hook

void frame_hook_fog() {
    // The low byte is an exponent and the rest a mantissa, scaled by 2^(exponent - 7): 0xFF09
    // gives 255 * 2^2 = 1020.
    const u32 exponent = g_light_state.fog_packed & 0xFF;
    const u32 mantissa = g_light_state.fog_packed >> 8;
    const f32 far = static_cast<f32>(mantissa * std::ldexp(1.0, static_cast<int>(exponent) - 7));
    // Straight to the draw library, not through the renderer's fog set-up, which doubles the
    // game's half-scale distances: the hook's distance is the draw library's own.
    wqSetFogRange(0.0f, far);
    // The draw library packs each channel into a byte of the colour word (alpha 0), held to 0..255.
    auto channel = [](s32 v) { return static_cast<f32>(v) / 255.0f; };
    wqSetFogColor(channel(g_light_state.fog_red), channel(g_light_state.fog_green),
                  channel(g_light_state.fog_blue), 0.0f);
}
