// Event and collision tables: loaded from their archives into fixed buffers.
//
// Event files are little-endian u32 words. A word in 0x0CE80000..0x0CEFFFFF is an address of
// the files' own address space, in which the common table starts at 0x0CEB5800 and the stage
// buffer at 0x0CEB5A00. The words stay as the file has them, but for address words outside
// the event region, which the load refuses (event_table_rebase): code that follows an
// address resolves it through event_words_at, which checks it against what is loaded, so a
// damaged or stray address gives null instead of a pointer outside the buffers.
#pragma once

#include "wq_types.h"

struct collision_mesh_table;

constexpr u32 event_common_capacity = 512;
constexpr u32 event_stage_capacity = 97792;
constexpr u32 collision_common_capacity = 6144;
constexpr u32 collision_stage_capacity = 69632;

constexpr u32 event_address_mask = 0xFFF80000u;
constexpr u32 event_address_tag = 0x0CE80000u;      // word & mask == tag: an address
constexpr u32 event_common_address = 0x0CEB5800u;  // the common table
constexpr u32 event_stage_address = event_common_address + event_common_capacity;  // the stage buffer

inline bool event_word_is_address(u32 word) { return (word & event_address_mask) == event_address_tag; }

// The rebase step of a load, run over the words just put into a buffer. The addresses stay
// 32-bit words of the files' address space (event_words_at resolves them against the loaded
// data when they are followed), so the step keeps every address that lies inside the event
// region, the common table and the stage buffer, and refuses the others: an address word
// below the common table or past the stage buffer becomes 0 and so resolves to nothing and
// is no address any more. Returns how many words were refused.
u32 event_table_rebase(u32* words, u32 count);

// The words [address, address + 4 * count) of the loaded event data, or null unless the
// address is 4-aligned and the whole span lies inside what was loaded into one buffer (the
// common table or the stage buffer). A count of 0 checks the address alone.
u32* event_words_at(u32 address, u32 count);
void* event_address(u32 word);                     // event_words_at(word, 1)
u32 event_words_available(u32 address);            // whole words loaded from the address on; 0 none

extern s32 g_loaded_event_file;                    // the event file in the stage buffer; -1 none

// Event file number by stage id (17 stages); -1 for none or a stage out of range.
s32 event_file_by_stage(u32 stage);

// Each returns 1 when the buffer holds the wanted file afterwards, else 0: traced, except for
// a stage that has no event table. A file that is missing or larger than its buffer leaves
// the buffer as it was. A stage file put into the buffer empties the camera command ring,
// whose records point into the file it replaced.
u32 res_load_stage_events();        // the event file of g_stage, unless it is loaded already
u32 res_load_common_events();       // the common table, then stage 14's file (the first attract demo)
// A collision file is checked whole as it is loaded (collision_table_build): a damaged one
// is refused (0, traced) and its buffer then holds no file, so the stage has no collision
// from it; a missing or oversize one leaves the buffer and its checked table as they were.
u32 res_load_collision_file(u32 index);  // index 0..8
u32 res_load_stage_collision();     // stages 0..6: the common file and the stage's; others nothing

// Collision data as loaded: the bytes and their size (0 before a load and after a refused file).
const u8* collision_common_data(u32* out_size);
const u8* collision_stage_data(u32* out_size);
// The checked mesh tables of the two buffers, which the queries read (empty when no file is
// loaded or the file was refused).
const collision_mesh_table& collision_common_table();
const collision_mesh_table& collision_stage_table();

void event_tables_reset();          // empty buffers, no event file (start-up and tests)
// An event file's bytes put into its buffer as a load puts them (the rest zeroed), for the
// content tools' checks and the tests: 1, or 0 with the buffer untouched when they do not fit.
// A stage file is then known as event file `file`.
u32 event_tables_place_common(const void* bytes, u32 size);
u32 event_tables_place_stage(s32 file, const void* bytes, u32 size);
