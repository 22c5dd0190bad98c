// The system data block (g_user_data, user_data.h), saved sealed as "user.bin" in the save
// folder, and the save-message machine that shows the messages of its start-up load.
//
// Nothing a player has saved may be lost: "user.bin" is only ever replaced whole (a sealed
// copy written to "user.bin.tmp", flushed, then moved over it); nothing is written before the
// start-up load has run; and only a file whose content fails its checks is kept aside under a
// new name before the defaults replace it. A file that is there but cannot be read (held open
// by another program past a few tries, or refused) is left as it is. When the file cannot be
// read or kept aside, nothing is written this run and the player is told once.
//
// save_system_data.cpp: the file and the block; save_messages.cpp: the message machine.
#pragma once

#include "wq_types.h"

inline constexpr const char* save_user_file = "user.bin";
inline constexpr const char* save_user_temporary = "user.bin.tmp";
constexpr u32 save_user_file_size = 48 + 14936;   // the seal's header and the block

// 1 after a successful read or write of "user.bin", 12 after a failed one.
extern u32 g_user_file_status;

// The folder of the saves, ending in a separator (the shell sets it once it has made it).
// While none is set every read and write fails: nothing lands in an unintended place.
void save_set_folder(const char* folder);
const char* save_folder();

// The file. A read copies the block only when the file is exactly 48 + size bytes, its seal
// opens and matches its check; anything else is a failed read with the destination untouched.
u32 user_data_read(const char* name, u8* destination, u32 size);           // 1 or 0
u32 user_data_write(const char* name, const u8* data, u32 size);           // 1 or 0; replaced whole
u32 save_load_user_data();            // user_data_read into a copy; 1 or 0, status set
u32 save_write_user_data();           // the checksummed, scrambled, sealed copy of the block; 1 or 0, status set
void save_user_data_sealed(u32 mode); // the same (the mode is not used)
// Start-up load: 1 when "user.bin" was read and its checksum matches (the block then holds
// it, the rankings checked). Otherwise the block takes its defaults, is written at once and
// the settings are applied; 0. A damaged file is kept aside first; an unreadable one (tried a
// few times, a short wait apart) or one that cannot be kept aside turns saving off.
u32 save_load_user_data_checked();
u32 save_user_data_if_enabled();      // writes the block when saving is on, then applies the settings; 0
void save_reset_user_data();          // the whole block back to its defaults
void save_reset_game_settings();      // offsets 0..13 and the spelling preferences only
u32 save_load_has_run();              // 1 once the start-up load ran: writes are allowed from then on
u32 save_writes_blocked();            // 1 when saving is off for the run (see above)
void save_system_data_reset_for_test();   // as at program start: no load ran, nothing blocked

// The message machine. A message dialogue hides the keys from the scenes while it runs, and
// holds back the change of the scenes that save_msg_scene_holds names.
void save_request_load();             // the load of "user.bin" during the first frames
void save_request_save();             // ends at once: saving is done by save_user_data_if_enabled
u32 save_msg_step();                  // 1 while a message dialogue runs, else 0
void save_msg_draw();
u32 save_msg_is_active();             // 1 while the machine is not idle
u32 save_msg_is_open();               // 1 while the state is neither 0 nor 1
u32 save_msg_scene_holds(u32 scene);  // 1 for scenes 5, 6 and 15
void save_msg_show_card_notice();     // unless a message is open, forces message 40
void save_msg_force(s32 message);     // the next draw shows it; -1 restarts the current one's timer, 0 closes
// Called with its argument once when the load finishes (then forgotten).
using save_msg_callback = void (*)(void* argument);
void save_msg_set_callback(save_msg_callback callback, void* argument);
s32 save_msg_shown();                 // the message in the window, 0 none

// The storage-medium status word is always 0 in this system: each test answers 0.
u32 save_card_test_bit0();
u32 save_card_test_bit1();
u32 save_card_test_bit2();
u32 save_card_test_bit3();
u32 save_card_present();

// Message table: 45 entries. Kind bit 0 closes on a confirm key, bit 1 after 120 frames,
// bit 2 after 240 frames; kind 0 does not close by itself.
constexpr u32 save_msg_count = 45;
// Shown once after the start-up load when saving is off for the run (Japanese and English);
// it closes on a confirm key or after 240 frames.
constexpr s32 save_msg_saving_off = 42;
// Every clone record number (000..999) is taken: the player's typing is not recorded until a
// clone is deleted in the versus mode's clone list (Japanese and English).
constexpr s32 save_msg_clones_full = 44;
struct save_msg_entry {
    u32 kind;
    const char* text;   // Shift-JIS
};
extern const save_msg_entry save_msg_table[save_msg_count];

// Tests put the machine in a state of their choice (0 idle, 2 save requested, 3 load
// requested, 4 loading) to watch what the game update does while a message is up: the state
// holds (the step does not advance it) until the test or a request changes it. They also
// choose how many keyboards the machine sees (null: the keyboard input's count).
void save_msg_set_state_for_test(u32 state);
void save_msg_set_keyboard_probe_for_test(s32 (*probe)());
