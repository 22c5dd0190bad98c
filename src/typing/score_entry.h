// The score name entry after the ending (stage-play states 13 and 14): a player whose total
// enters the game mode's score table types a name, two digits, a second text and a comment of
// three rows into a form of 71 glyph cells, within 60 seconds; the row is then written into
// the table and the rankings scene shows it.
#pragma once

#include "kana_input_line.h"
#include "score_entry_layout.h"
#include "wq_types.h"

constexpr u32 score_entry_first_slot = 7721;          // glyph model of cell n: 7721 + n
constexpr u32 score_entry_cursor_slot = 7848;         // the full-width low line
constexpr u32 score_entry_frames = 3600;
constexpr u32 score_entry_model_group = 234;
constexpr u32 score_entry_picture_group = 465;
constexpr u32 score_entry_music_cue = 0x10000006;
constexpr u32 score_entry_cue_moved = 0x836A9;
constexpr u32 score_entry_cue_changed = 0x936A9;
constexpr u8 score_entry_blink_step = 6;

struct score_entry_form {
    u8 player;
    u8 row;              // the table row the entry takes (0..7)
    u8 field;            // 0..3, 4 the OK button
    u8 input_kind;       // 1 JIS kana keys, 0 romaji
    u8 charset;          // 0 hiragana, 1 katakana, 2 letters and digits
    u8 blink;
    u8 cursor_cell;      // of the focused field, counted from its first cell
    u8 char_count;       // of the focused field
    kana_input_line lines[score_entry_field_count];
    u8 refresh[score_entry_cell_count];   // 1: the cell's glyph is to be built again
    u32 slots[score_entry_cell_count];
};
extern score_entry_form g_score_entry;

void rank_score_entry_start();                     // stage-play state 13
void rank_score_entry_run();                       // stage-play state 14, every frame
u32 rank_score_entry_begin(u32 player);            // 1 when the player's total enters the table
void rank_score_insert(u32 row, u32 player);       // the form's texts into the table at row
void rank_score_entry_end();                       // on to the rankings scene

// Where the text of a field's line puts its characters: each character takes the next cell, a
// line feed moves to the start of the next row. `cells_out[i]` (may be null) gets the cell of
// character i, -1 for a line feed; returns the cell after the text. `fit_out` (may be null)
// gets how many characters lie wholly inside the field.
u32 score_entry_layout_text(u32 field, const kana_input_line& line, s32* cells_out, u32* fit_out);
