// Mini game 7, heading windows: up to five windows show the heading of a word group; the player
// must shoot every zombie except those whose word belongs to the group of a binding window that
// is shown: locking one of those loses the game at once. Event object type 0x77, then the
// ranked two-page result with name entry.
#pragma once

#include "minigame7_rules.h"
#include "ranked_result.h"
#include "wq_types.h"

struct actor;
struct task_header;

struct minigame7_game {
    actor* controller;
    u32 frame;                     // from the start-level offset
    s32 locked_slot;
    s32 fatal_owner;               // -1 while no mistake was made
    u32 fatal_attack;              // the fatal zombie has been sent into its attack
    s32 words_handed;
    s32 words_in_binding;
    s32 binding_count;
    s32* group_order;              // one entry per group (task heap)
    s32 groups;
    s32* result_glyphs;            // 12 rows of 64 (task heap)
    u32 score;
    ranked_result result;          // the ranked result's book: row, grade, name entry, page
    s32 age[16];                   // frames each target slot's zombie has lived
    u32 serial[16];                // the zombie those frames belong to
    u8 side[16];                   // the side a leaving zombie turns to
};
extern minigame7_game g_minigame7;
extern minigame7_window* g_minigame7_windows;   // the five windows while the game runs

void minigame7_create(task_header* task);
void minigame7_main_step(task_header* task);
void minigame7_result_step(task_header* task);
// The result's glyph rows: 0 the fatal word, 1 its heading and a slash, 2..11 the headings of
// the binding windows met, newest first; null outside the result or past the rows.
const s32* minigame7_result_glyph_row(s32 row);
// The windows, the tables and the controller left behind when the task heap was dropped:
// forgotten, not freed.
void minigame7_forget_blocks();
// A text's characters as glyph models from the game's ring of ids (8221 on, wrapping after 300).
void minigame7_make_glyphs(s32* out, u32 capacity, const char* text, s32 style);
// The text of an entry of the game's word list; null past it.
const char* minigame7_word_text(s32 entry);
// The word-target hooks of the game's area.
u32 minigame7_in_binding_window(s32 owner);
