// The large zombie's spawn type data as its scripted entries read it: kind, variant, initial
// and next state in bytes 0..3, then the initial state's parameters. State 26's leap chain is
// a list of 16-byte entries from byte 8, ended by an entry whose step is -1; it is read only
// as far as the data reaches and at most large_zombie_chain_cap entries.
#pragma once

#include "wq_types.h"

struct actor;

constexpr u32 large_zombie_chain_offset = 8;
constexpr u32 large_zombie_chain_entry_bytes = 16;
constexpr s32 large_zombie_chain_cap = 32;

struct large_zombie_chain_step {
    s16 step;           // leap step k (the arc advances k frames a frame)
    s16 record_kind;    // 1 held, 2 bound, other a hop
    f32 point[3];
};

// Entry `index` of the actor's leap chain: 1 and the entry, or 0 once the list has ended (the
// end entry, the end of the data or the cap).
u32 large_zombie_chain_entry(const actor* a, s32 index, large_zombie_chain_step* out);
// Bytes of type data a large zombie reads by its initial and next state (at least the 4 every
// one reads); state 26's list is walked within the available bytes.
u32 large_zombie_type_data_bytes(const u8* data, u32 available);
