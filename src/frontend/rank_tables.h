// The ranking tables in the user data: row checksums, the default score tables, the check
// after loading, the reset, where results enter the lists and how the drill, course and
// mini-game records keep their best five and their play history. The find, insert, check
// and reset operations that other subsystems call are declared in frontend_services.h.
#pragma once

#include "rank_layout.h"
#include "wq_types.h"

// Writes the eight default rows, each with its checksum, into score table 0..2, and saves
// the user data when save is not 0. Nothing for another table.
void rank_table_set_defaults(u32 table, u32 save);
// 1 when every row of the score table carries a non-zero checksum that matches its bytes.
u32 rank_table_is_sound(u32 table);

// The default row `row` (0..7) of every score table, checksum included.
score_row rank_default_score_row(u32 row);

// After a play: the history moves up by one (the oldest of 30 falls off), the play's byte goes
// to index 0, the play count grows to at most 99, and g_round_mark asks the mode to save.
void rank_record_note_play(rank_record* record, u8 play);

// Orders of a record's rows: higher values first (scores, counts) or lower first (times).
enum : u32 {
    rank_order_high_first = 0,
    rank_order_low_first = 1,
};
// Enters value at the first row that is empty or ranks below it (an equal value goes below
// the rows that hold it); the rows from there move down and the fifth falls off. The new
// row's name is empty until the name entry fills it. The row, or -1 when it does not enter
// (a null record, an empty value or an unknown order included).
s32 rank_record_enter(rank_record* record, s32 value, u32 order);

// The ranking slot of a mini game: its menu index, or 13 + level for mini game 3 (menu
// index 1) above its base level (1..9). -1 for anything else: a menu index outside the
// games 0..13 or a level past 9.
s32 minigame_rank_slot(s32 menu_index, s32 level);
