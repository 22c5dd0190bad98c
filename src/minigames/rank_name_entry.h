// The name entry of a ranking row that the drills and the courses share: keys typed into the
// kana line (F1 to F3 choose its characters, the line kept to five), Enter opening the
// confirmation, whose first choice stores the name in the row and whose second (or Esc) goes
// back to typing.
#pragma once

#include "wq_types.h"

struct rank_entry;

enum : u32 {
    rank_name_off = 0,
    rank_name_typing = 1,
    rank_name_store_marked = 2,   // the confirmation with its first choice marked
    rank_name_retype_marked = 3,
};
constexpr u32 rank_name_chars = 5;

// One frame of the entry in `state` (rank_name_*): the key of `player` taken, the confirmation
// drawn while it is open, the name copied into `row` (when there is one) and g_round_mark
// raised when it is stored. Returns the kana line's result of a key that went to it (0 none),
// whose cues differ between the callers.
u8 rank_name_entry_step(u32& state, u32& charset, u32 player, rank_entry* row);
