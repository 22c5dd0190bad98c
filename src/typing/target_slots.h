// The per-entry typing values of the word-target table: each player row's first kana unit of
// the word in each entry, whether the entry's word is meant for that row, and the first-unit
// claims that keep the words on screen startable by different keys.
#pragma once

#include "actor_record.h"
#include "wq_types.h"

struct word_target;

extern u16 g_target_slot_first_unit[2][target_table_size];   // by player row and entry; 0 none
extern u32 g_target_slot_active[2][target_table_size];       // 1 while the entry's word is for that row
extern s32 g_target_last_lock[2];                            // entry each player last locked on a shared word

void target_slot_clear(s32 entry);     // both rows' values of the entry; other entries: nothing
void target_slots_reset();

// 1 when two first units cannot be told apart by a first key: two small tsu, or two other units
// that share a possible first key. A small tsu and any other unit, or an empty unit, never do.
u32 target_units_conflict(u16 a, u16 b);

// Claims the unit for the target's entry in its player row (row 0, or the current part's player
// of a shared word): 1 and recorded when no other entry of that row conflicts, else 0. A target
// whose actor holds no entry is checked against the whole row and records nothing.
u32 target_first_key_claim(word_target* target, u16 unit);
u32 target_first_key_claim_row(word_target* target, u32 row, u16 unit);

// 1 when an entry other than the given one holds, in the row, a first unit that conflicts.
u32 target_first_key_taken(u32 row, s32 entry, u16 unit);

s32 target_entry_of(word_target* target);   // the entry of the target's actor, -1 none
