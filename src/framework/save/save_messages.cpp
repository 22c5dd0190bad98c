/*
 * Runs the loading of the user data and the message window that goes with it, as a small state
 * machine. Requests only set the state; save_msg_step then waits for a keyboard, loads, applies
 * the settings and calls the callback, while save_msg_draw shows, times and closes the window. A
 * finished load turns into a save request, which only save_msg_draw takes back to idle, so both
 * must be called regularly. Forced messages are noted at once but appear at the next draw, ahead
 * of whatever the state would show.
 */
#include "framework_services.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "save_data.h"
#include "text_font.h"

namespace {

// States of the machine. 1 and 5 to 17 belong to a storage-medium dialogue that this system
// never enters.
constexpr u32 state_idle = 0;
constexpr u32 state_save_requested = 2;
constexpr u32 state_load_requested = 3;
constexpr u32 state_loading = 4;
constexpr u32 state_card_end = 17;

constexpr u32 confirm_pad_bits = 0x80008;
constexpr s32 message_no_keyboard = 1;
constexpr s32 message_card_missing = 40;
constexpr s32 message_card_full = 41;
constexpr s32 message_auto_save = 43;

u32 state = state_idle;
u32 request = 0;
u32 step = 0;
u32 cursor = 0;
// Kept apart from forced because 0 and -1 are orders too: 0 closes the window, -1 restarts the
// shown message's time.
bool forced_pending = false;
s32 forced = 0;
s32 shown = 0;            // the message in the window
s32 held = 0;             // a forced message that stays until it closes by its kind
// Draws since the shown message first appeared; 0 on its first.
u32 timer = 0;
save_msg_callback callback = nullptr;
void* callback_argument = nullptr;
u32 card_status = 0;      // the storage-medium status word: always 0 here
s32 (*keyboard_probe)() = nullptr;
bool frozen = false;      // a state a test chose holds until the test or a request changes it

s32 keyboards() { return keyboard_probe ? keyboard_probe() : key_count_keyboards(); }

void close_window() {
    if (shown) text_release_message();
    shown = 0;
    held = 0;
    timer = 0;
}

// kind is a set of bits, and any one that is met closes the window: 1 for a confirm press, 2 after
// 120 frames, 4 after 240. Kind 5 thus closes on a press or at 240; kind 0 stays until something
// else closes it. With kind 2 the timer is 0 on the first draw, so the message is drawn 120 times
// and closes on the 121st.
bool closes_now(u32 kind) {
    if ((kind & 1) && (g_pad_pressed & confirm_pad_bits)) return true;
    if ((kind & 2) && timer >= 120) return true;
    if ((kind & 4) && timer >= 240) return true;
    return false;
}

// A message shown again counts a frame; a new one replaces the text. The window closes on the
// frame its kind says, without being drawn on it.
void show(s32 message) {
    // Zero, negative and too large numbers close the window instead of reading outside the table.
    if (message <= 0 || static_cast<u32>(message) >= save_msg_count) {
        close_window();
        return;
    }
    const save_msg_entry& entry = save_msg_table[message];
    if (message == shown) {
        ++timer;
    } else {
        text_set_message(entry.text);
        shown = message;
        timer = 0;
    }
    if (closes_now(entry.kind)) {
        close_window();
        return;
    }
    if (message == message_auto_save)
        text_draw_message_window(72.0f, 112.0f, 496.0f, 224.0f);
    else
        text_draw_message_window(72.0f, 164.0f, 496.0f, 120.0f);
}

// Ends a load. The warning is forced before the save request, which leaves a pending message
// alone.
void finish_load() {
    // The player's file stays as it was and their progress will not be kept: they are told.
    if (save_writes_blocked()) save_msg_force(save_msg_saving_off);
    if (callback) {
        // Cleared before the call, so it runs once and may set a new callback that is not lost.
        const save_msg_callback done = callback;
        callback = nullptr;
        done(callback_argument);
    }
    // Still state_loading after a normal load, unless the callback made another request. The
    // machine then stays busy until save_msg_draw ends the save request.
    if (request == state_loading) {
        save_request_save();
        return;
    }
    state = state_idle;
    request = 0;
    key_wait_for_release();
}

} // namespace

// Only messages 1, 40, 41, 42, 43 and 44 are shown in this system; the other entries belong to the
// storage-medium dialogue and carry no text.
const save_msg_entry save_msg_table[save_msg_count] = {
    { 0, "" },
    { 0, "\x55\x53\x42\x83\x4c\x81\x5b\x83\x7b\x81\x5b\x83\x68\x82\xf0\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xad"
         "\x82\xbe\x82\xb3\x82\xa2\x81\x42" },   // "USBキーボードを接続してください。"
    { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" },
    { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" },
    { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" },
    { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" },
    { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" }, { 0, "" },
    { 2, "\x83\x5a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xe9"
         "\x8f\xea\x8f\x8a\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42" },
    // "セーブデータを保存できる場所が見つかりません。"
    { 2, "\x83\x5a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xf0\x95\xdb\x91\xb6\x82\xb7\x82\xe9\x8f\xea"
         "\x8f\x8a\x82\xc9\x8b\xf3\x82\xab\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42" },
    // "セーブデータを保存する場所に空きがありません。"
    // Saving off for the run (an entry of the dialogue this system never shows).
    { 5, "\x83\x5a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xf0\x97\x98\x97\x70\x82\xc5\x82\xab\x82\xdc"
         "\x82\xb9\x82\xf1\x81\x42\n"
         "\x8d\xa1\x89\xf1\x82\xcc\x83\x76\x83\x8c\x83\x43\x92\x86\x82\xcd\x83\x5a\x81\x5b\x83\x75\x82\xb3\x82\xea"
         "\x82\xdc\x82\xb9\x82\xf1\x81\x42\n"
         "The save data cannot be used:\n"
         "nothing is saved until the next start." },
    // "セーブデータを利用できません。\n今回のプレイ中はセーブされません。"
    { 1, "\x82\xb1\x82\xcc\x83\x51\x81\x5b\x83\x80\x82\xcd\x90\x69\x8d\x73\x8f\xf3\x8b\xb5\x82\xf0\x8e\xa9"
         "\x93\xae\x82\xc5\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xdc\x82\xb7\x81\x42\x0a\x83\x5a\x81\x5b\x83\x75"
         "\x92\x86\x82\xcd\x93\x64\x8c\xb9\x82\xf0\x90\xd8\x82\xe7\x82\xc8\x82\xa2\x82\xc5\x82\xad\x82\xbe\x82\xb3"
         "\x82\xa2\x81\x42" },
    // "このゲームは進行状況を自動でセーブします。\nセーブ中は電源を切らないでください。"
    { 5, "\x83\x4e\x83\x8d\x81\x5b\x83\x93\x82\xcc\x8b\x4c\x98\x5e\x82\xaa\x82\xa2\x82\xc1\x82\xcf\x82\xa2\x82\xc5"
         "\x82\xb7\x81\x69\x31\x30\x30\x30\x90\x6c\x81\x6a\x81\x42\n"
         "\x56\x53\x83\x82\x81\x5b\x83\x68\x82\xcc\x83\x4e\x83\x8d\x81\x5b\x83\x93\x88\xea\x97\x97\x82\xc5\x8f\xc1"
         "\x82\xb7\x82\xc6\x81\x41\x82\xdc\x82\xbd\x8b\x4c\x98\x5e\x82\xb3\x82\xea\x82\xdc\x82\xb7\x81\x42\n"
         "All 1000 clone records are taken: delete\n"
         "a clone in the VS clone list to record again." },
    // "クローンの記録がいっぱいです（1000人）。\nVSモードのクローン一覧で消すと、また記録されます。"
};

// Drops a forced message that has not been drawn yet, but keeps the callback, which may be set
// before or after this call.
void save_request_load() {
    frozen = false;
    step = 0;
    cursor = 0;
    forced_pending = false;
    forced = 0;
    request = state_load_requested;
    state = state_load_requested;
}

// Leaves forced messages as they are: finish_load may have just forced one.
void save_request_save() {
    frozen = false;
    request = state_save_requested;
    state = state_save_requested;
}

// Returns 1 while the machine is busy. The state is read after the switch, so the call that
// finishes a normal load still returns 1 for the save request it made.
u32 save_msg_step() {
    // A frozen state is not acted on, yet the return value still reports it.
    switch (frozen ? state_idle : state) {
    case state_load_requested:
        if (keyboards() > 0) {
            step = 0;
            // Loading waits for the next call, so a draw can come in between.
            request = state_loading;
            state = state_loading;
        } else if (step < 2) {
            // Stops at 2, the value at which save_msg_draw shows the keyboard message: a keyboard
            // found by the first two calls avoids it.
            ++step;
        }
        break;
    case state_loading:
        // The settings can be applied only after the load has brought them in, and before the
        // callback runs.
        save_load_user_data_checked();
        game_apply_settings();
        finish_load();
        break;
    default: break;
    }
    return state != state_idle && state != 1 && state != state_card_end ? 1 : 0;
}

// A forced message is handled first and ends the draw, so the state waits for the next one. After
// a load with saving blocked, the first draw opens the warning and sets held, the second takes the
// save request to idle and shows it again, and later ones repeat it until its kind closes it.
void save_msg_draw() {
    if (forced_pending) {
        forced_pending = false;
        if (forced == -1) {
            timer = 0;
            if (shown) show(shown);
            return;
        }
        if (forced == 0) {
            close_window();
            return;
        }
        show(forced);
        // Takes shown, not forced: if show closed the window at once, it is 0 and nothing is held.
        held = shown;
        return;
    }
    // Ends the request; no file is written here.
    if (state == state_save_requested) {
        state = state_idle;
        request = 0;
        // A message forced by the load that requested this save stays until it closes.
        if (held) show(held);
        else close_window();
        return;
    }
    if (state == state_load_requested) {
        if (step == 2) show(message_no_keyboard);
        else close_window();
        return;
    }
    if (held) {
        const s32 message = held;
        show(message);
        if (shown) held = message;
        return;
    }
    // Neither a state nor a held message wants the window any more.
    if (shown) close_window();
}

u32 save_msg_is_active() { return state != state_idle ? 1 : 0; }
// Differs from save_msg_is_active only in state 1, which counts as active but not open.
u32 save_msg_is_open() { return state != state_idle && state != 1 ? 1 : 0; }
u32 save_msg_scene_holds(u32 scene) { return scene == 5 || scene == 6 || scene == 15 ? 1 : 0; }

void save_msg_show_card_notice() {
    if (save_msg_is_open()) return;
    if (card_status == 0) save_msg_force(message_card_missing);
    else if (card_status & 8) save_msg_force(message_card_full);
}

// Only the last message forced before a draw is seen.
void save_msg_force(s32 message) {
    forced = message;
    forced_pending = true;
}

// There is one callback; a new one replaces it, and null removes it.
void save_msg_set_callback(save_msg_callback new_callback, void* argument) {
    callback = new_callback;
    callback_argument = argument;
}

s32 save_msg_shown() { return shown; }

u32 save_card_test_bit0() { return card_status & 1; }
u32 save_card_test_bit1() { return (card_status >> 1) & 1; }
u32 save_card_test_bit2() { return (card_status >> 2) & 1; }
u32 save_card_test_bit3() { return (card_status >> 3) & 1; }
u32 save_card_present() { return card_status != 0 ? 1 : 0; }

// Any state but idle is also frozen, so save_msg_step does not move it on.
void save_msg_set_state_for_test(u32 new_state) {
    state = new_state;
    frozen = new_state != state_idle;
}
void save_msg_set_keyboard_probe_for_test(s32 (*probe)()) { keyboard_probe = probe; }
