// The name-entry panel: five characters shown as glyph models in model-bank slots 7721..7725
// (the underscore cursor in slot 7848) over the panel's pictures of group 487, typed into a
// kana input line.
#pragma once

#include "kana_input_line.h"
#include "name_entry_pictures.h"
#include "wq_types.h"

constexpr u32 name_entry_first_slot = 7721;
constexpr u32 name_entry_cursor_slot = 7848;
// The sprites' depths, back to front: the dim over the screen, the panel, its label, its text.
constexpr f32 name_entry_dim_depth = 15.186f, name_entry_panel_depth = 10.185f;
constexpr f32 name_entry_label_depth = 10.183f, name_entry_text_depth = 10.18f;

// The entry's flag word (the front end sets it): 0x01 typing, 0x02 and 0x08 the alternative
// prompts, 0x20 and 0x40 the two confirmation panels.
extern u32 g_name_entry_flags;
extern u8 g_name_entry_cursor_ready;
extern kana_input_line g_name_entry_line;
extern u32 g_name_entry_variant;   // picks the panel's prompt picture (picture_name_entry_prompt0 + variant)

void text_open_name_entry();
void text_close_name_entry();
void text_begin_name_entry();
void text_end_name_entry(char* out, u32 out_size);   // the five characters, terminated, then closed
void text_cancel_name_entry();
void text_name_char_offset(u32 n, f32* x, f32* y);   // model-space position of character n
u32 name_entry_slot_marked(u32 n);                    // 1 while slot n waits to be rebuilt
void text_draw_name_entry(const char* name, u32 variant, f32 alpha);
// One frame of the open entry: the player's key goes to the name line (five characters at
// most), then the panel is drawn with g_name_entry_variant. 1 once the player pressed Enter
// on a name. A first Enter on an empty line is refused with the refusal cue (a stray Enter,
// such as one meant for the screen before, must not store a nameless row); a second one
// confirms the empty name, so that a player who wants none is never held.
// `row` is the place the name will take in its list; the panel does not show it.
u32 text_name_entry_step(u32 player, u32 row);
constexpr u32 name_entry_cue_refused = 0x5417A9;
