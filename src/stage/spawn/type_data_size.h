// The type data a placement carries behind its spawn record: the bytes its object type's
// constructor reads. A record whose type data does not lie whole in the event data is refused
// by the validator and makes nothing when spawned. Kind records and short records carry none.
#pragma once

#include "wq_types.h"

// Object type 0x30, the common zombie: kind, variant, first state and next state; kinds 2, 3
// and 14 also hold an object word at byte 16.
constexpr u32 zombie_type = 0x30;
constexpr u32 zombie_type_data = 4;
constexpr u32 zombie_held_type_data = 20;

// Bytes of type data a placement of `type` needs; `kind` is the placement's kind: the first
// byte of its type data (-1 when not even that lies in the data, which asks for the least).
u32 type_data_size(u32 type, s32 kind);
