// The type data a placement carries behind its spawn record: the bytes its object type's
// constructor and its states read. A record whose type data does not lie whole in the event
// data is refused by the validator and makes nothing when spawned. Kind records and short
// records carry none.
#pragma once

#include "wq_types.h"

// Object type 0x30, the common zombie: kind, variant, first state and next state; kinds 2, 3
// and 14 also hold an object word at byte 16; the scripted states read their parameters from
// byte 4 on (zombie_state_data_bytes).
constexpr u32 zombie_type = 0x30;
constexpr u32 zombie_type_data = 4;
constexpr u32 zombie_held_type_data = 20;
// Object type 0x18: a common zombie carried by an actor; its type data is a zombie's.
constexpr u32 zombie_carried_type = 0x18;
// Object type 0x31, the large zombie: kind, variant, initial state and next state; its scripted
// states read their parameters from byte 4 on (large_zombie_type_data_bytes).
constexpr u32 large_zombie_type = 0x31;
constexpr u32 large_zombie_type_data = 4;

// Bytes of type data a zombie whose first or next state is `state` reads: the state's
// parameters from byte 4 on (at least the four bytes every zombie reads).
u32 zombie_state_data_bytes(s32 state);

// Bytes of type data a placement of `type` needs. `data` is its type data and `available`
// the bytes of it that lie in the event data: the size may depend on what the first bytes say
// (a zombie's states, a route character's companion count). With fewer bytes than that it
// asks for the least.
u32 type_data_size(u32 type, const u8* data, u32 available);
