// Player clone files: the recorded players of the versus mode. Each versus game's typing
// figures are kept in a file of the save folder named by record number and date; the computer
// opponent of the clone mode is built from the figures of today's file.
//
// A file is a plain 64-byte header, then the sealed 6,852-byte payload (save_seal.h): 6,964
// bytes exactly, anything else is refused. Writes go through "PLAYER_CLONE_TMP" and replace
// the target in one step. Only names that parse exactly as a clone file's name are ever
// counted, found or deleted: "user.bin", short 8.3 aliases and other files are never touched.
#pragma once

#include "wq_types.h"

#include <cstddef>

constexpr u32 clone_magic = 1000001;
constexpr u32 clone_payload_size = 6852;
constexpr u32 clone_file_size = 64 + 48 + clone_payload_size;   // header, seal header, payload
inline constexpr const char* clone_temporary_name = "PLAYER_CLONE_TMP";
constexpr u32 clone_name_length = 18;   // "NNN_YYYY_MM_DD.BIN"

// On disk, little-endian.
struct player_clone_header {
    u32 magic;          // 1000001
    u32 sample_count;
    u32 words_8[2];
    u32 year;
    u32 month;
    u32 day;
    u32 matches;
    u32 wins;
    u32 losses;
    u32 draws;
    u32 words_44[5];
};
static_assert(sizeof(player_clone_header) == 64);
static_assert(offsetof(player_clone_header, year) == 16);
static_assert(offsetof(player_clone_header, draws) == 40);

// The payload's figures are records of seven u32: 0 frames (or attempts), 1 keys (or
// successes), 2 and 3 a second pair, 4 a counter cleared at every read, 5 and 6 a third pair.
// Records 0..47 and 48..95 are the two input methods' tables. The further records sit at:
constexpr u32 clone_record_size = 28;
constexpr u32 clone_table_records = 48;
constexpr u32 clone_record_mark = 0x0A80;     // the mark-preference figures
constexpr u32 clone_record_duel = 0x0BD0;     // the duel figures
constexpr u32 clone_record_stage4 = 0x0E70;   // the stage-4 figures
constexpr u32 clone_record_category4 = 0x1110;   // the category-4 figures
static_assert(clone_record_category4 + clone_record_size <= clone_payload_size);

// The computer typist the clone mode plays with (the versus mode reads it): 18 u16
// parameters and the behaviour record whose groups the validity bits switch on.
constexpr u32 clone_typist_param_count = 18;
struct clone_speed_range {
    u16 low;
    u16 high;
    u32 from_position;
};
struct clone_typist_behaviour {
    u32 valid;                             // bit n: group n holds values
    clone_speed_range speed_a;             // 0x1
    clone_speed_range speed_b;             // 0x2
    u16 accuracy_low;                      // 0x4
    u16 accuracy_high;
    u32 accuracy_unused;
    u16 accuracy_unused_words[4];
    u32 slowdown_kind;                     // 0x8
    u16 slowdown_unused[3];
    u16 weak_accuracy_low;                 // 0x10
    u16 weak_accuracy_high;
    u32 weak_speed_penalty;
    char weak_keys[256];
    u32 special_fight_mode;                // 0x20
    u16 category_speed_low;                // 0x40
    u16 category_speed_high;
    u16 category_accuracy_low;
    u16 category_accuracy_high;
    u32 category_data;                     // 1 when the category figures are there
    u16 stage4_speed_low;                  // 0x80
    u16 stage4_speed_high;
    u16 stage4_accuracy_low;
    u16 stage4_accuracy_high;
    u32 habits;                            // 0x100
    u32 follow_mode;                       // 0x200
    u32 follow_threshold;
};
static_assert(sizeof(clone_typist_behaviour) == 348);
static_assert(offsetof(clone_typist_behaviour, weak_speed_penalty) == 52);
static_assert(offsetof(clone_typist_behaviour, special_fight_mode) == 312);
static_assert(offsetof(clone_typist_behaviour, category_speed_low) == 316);
static_assert(offsetof(clone_typist_behaviour, stage4_speed_low) == 328);
static_assert(offsetof(clone_typist_behaviour, follow_threshold) == 344);

struct clone_typist_slot {
    u16* params;                           // clone_typist_param_count values
    clone_typist_behaviour* behaviour;
    // The typist's running state. The wait and the key interval are drawn when next needed
    // (0: not drawn) and cleared once used; the carry survives between keys.
    u32 wait;                              // frames before taking a target
    f32 key_interval;                      // frames between keys
    f32 carry;                             // what the last interval left below a whole frame
    u32 hold;                              // holding back the last key of a word (special fight)
};

// The clone buffers: the current header and payload.
extern player_clone_header g_clone_header;
extern u8 g_clone_payload[clone_payload_size];

// Names. A name parses when it is exactly "NNN_YYYY_MM_DD.BIN" (digits; the extension in any
// case); the out-arguments may be null.
u32 clone_parse_name(const char* name, u32* number, u32* year, u32* month, u32* day);
u32 clone_format_path(char* out, u32 size, u32 number, u32 year, u32 month, u32 day);   // folder + name; 1 or 0

u32 clone_count_files();                                   // clone files in the save folder
u32 clone_find_by_date(u32 year, u32 month, u32 day, char* name, u32 size);   // 1 with the name of the lowest number
u32 clone_find_by_number(u32 number, char* name, u32 size);                   // 1 with the name of the earliest date

// Reads the named file (null: today's, by the system date) into the outputs: 1, or 0 with
// both zeroed and the header's magic and today's date set. A file whose magic is wrong is
// kept aside under another name; one of the wrong size, a seal that fails or a payload size
// other than 6,852 is refused and left where it is.
u32 clone_file_read(player_clone_header* header, const char* name, u8* payload);
// The same read, telling why a file did not read: missing; there but not readable now (held
// open, access refused: its content may be sound); of the wrong size or failing its seal (left
// where it is); or a wrong magic (already kept aside).
enum clone_read : u32 { clone_read_ok, clone_read_missing, clone_read_unavailable, clone_read_damaged, clone_read_set_aside };
clone_read clone_file_read_checked(player_clone_header* header, const char* name, u8* payload);
u32 clone_load_current();                                  // today's file into the clone buffers
u32 clone_load_by_number(u32 number, player_clone_header* header, u8* payload);   // 0 above 999 or null buffers
// Sets the magic and writes the file at full_path: 1, or 0 with the previous file untouched.
u32 clone_write_file(player_clone_header* header, const u8* payload, const char* full_path);
u32 clone_file_write(const char* full_path, const player_clone_header* header, const u8* payload);
u32 clone_delete_all();                                    // deletes every clone file; the count deleted
void clone_clear_buffers();                                // the clone header and payload buffers zeroed

// The loaded record's typing figures: speed (keys a minute) in 0 and 1, accuracy (hundredths
// of a percent) in 2 and 3, reaction frames in 4, 6, 14, 16 and that + 2 in 5, 7, 15, 17.
// Nothing changes when the record holds no frames; a figure whose divisor is 0 is 0.
void clone_get_typing_stats(u16* out);
// The opponent of today's file: the slot's running state zeroed; when the file loads, its
// parameters and behaviour from both input methods' figures.
void clone_build_opponent(clone_typist_slot* out);
