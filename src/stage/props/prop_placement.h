// What a prop placement is in the event data: a kind record of object type 0x41 whose class
// value names the prop kind. Shared by the game, its validator and the content assembler.
#pragma once

#include "wq_types.h"

inline constexpr u32 prop_spawn_type = 0x41;
inline constexpr s32 prop_kind_count = 79;   // prop kinds 0..78
