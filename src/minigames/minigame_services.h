// What other subsystems call in the mini games: the word deck that every word list leads to,
// mini game 17's own word list and score, the owner table of the mini games' word targets and
// the number of the mini game being played.
#pragma once

#include "word_entry.h"
#include "wq_types.h"

struct actor;
struct task_header;

// Set by the mini-game hub before it leaves stage play: 4 asks the mode select to start the
// hub again at once.
extern u32 minigame_return_request;

// The word deck (word_deck_deal.cpp).
const word_entry* minigame_word_deck_next();   // the next word of the current deal; never null, never a title
s32 minigame_word_deck_size();                 // 99: the words a caller may ask for in one go
void minigame_word_deck_init();                // the category table and a first deal, once at start-up
void minigame_word_deck_shuffle();             // a new pick: another category, a new deal
void minigame_word_deck_demo_deal();           // scene 5: the demo's own deck dealt again from its fixed seed
// Tests and tools: the deck deals these words in order, round and round, instead of its own
// deals (null: its own deals again).
void minigame_word_deck_override(const word_entry* words, u32 count);

// Mini game 17's word list.
s32 minigame17_word_count();
const word_entry* minigame17_word_record(s32 index);   // null outside the list
s32 minigame17_word_index(s32 target_position);

// Owners of the mini games' word targets, by the actor's word-target entry.
void minigame_target_owner_set(actor* a, s32 value);
s32 minigame_target_owner_get(actor* a);      // -1 none
s32 minigame_target_owner_of(actor* a);       // the same lookup
s32 minigame_owner_at(s32 slot);              // by the table's entry; -1 outside it or without a table
u32 minigame13_target_available(s32 value, actor* a);   // 1 when mini game 13 takes the word for the actor's side
void minigame7_count_word(s32 value);
// The phrase quiz's phrases for its enemies' words while its round runs (a count of 0 otherwise):
// the word of a phrase, and the phrase laid out as the one on show once an enemy takes it.
s32 minigame15_phrase_count();
const word_entry* minigame15_phrase_word(s32 phrase);
void minigame15_phrase_show(s32 phrase);
u32 minigame7_prepare_target_hook(actor* a, void* argument);  // mini game 7's hook for target_slots_for_each
// Mini game 9's hold on the large zombies of its stage: the distance band it gives one (0 near,
// 1 middle, 2 far), the action (a state number) it chooses, and the victim it sets.
s32 minigame9_zombie_range(actor* a);
s32 minigame9_zombie_action(actor* a);
void minigame9_set_focus(actor* a);
// Calls back each word-carrying target in table order; stops at a 1 and returns 1, else the
// last entry's result (0 when it carries no word).
u32 target_slots_for_each(u32 (*callback)(actor* a, void* argument), void* argument);
void minigame_targets_retire_all();        // words off and out of the table; kind 25 killed
void minigame_targets_retire_all_calm();   // the same, every actor to its calm state
u32 minigame_targets_count();              // word targets, else the table's non-null entries

// The owner table: made by a game at its start (1, or 0 with a trace when the task heap has no
// room), freed at its end. Without a table, or for an actor without a target entry, a read
// answers -1 and a store is ignored.
u32 minigame_owner_table_create();
void minigame_owner_table_free();
void minigame_owner_table_forget();   // the table went with the task heap: dropped without freeing
void minigame_owner_table_clear();
void minigame_owner_table_fill(s32 value);

// The blocks the mini games keep in the task heap outside their tasks (the owner table, the
// who-starts message, the word games' tables, windows and word copies) and the controllers the
// games remember: every task_free_all forgets them, so that a game left in mid-match by a scene
// change or a reset leaves the next game no pointer to a freed block. Every game's set-up calls
// it; the first call registers the task heap's hook.
void minigame_heap_watch();

// The stage callback of games 9 and 13 and the common two-page result screen.
using minigame_callback_fn = void (*)(actor* a);
using minigame_page_fn = u32 (*)(actor* controller, f32 fade);   // nonzero: the page may be left
void minigame_stage_callback_set(minigame_callback_fn fn);
void minigame_results_run(actor* controller, minigame_callback_fn begin, minigame_page_fn page1, minigame_page_fn page2,
                          minigame_callback_fn finish);
f32 minigame_results_fade();
// A number of the duels' result pages, placed in units from the screen's centre (x right, y
// down) and drawn over the page's panel, which lies nearest and opaque.
void minigame_results_digits(s32 digits, f32 x, f32 y, s32 value);

// The ranked result screen of games 7 and 17: set up (state 0), slid to page 1 in steps of
// 1/60, held until the leave key, slid to page 2, held through the ranking's name entry (over
// `name_state`: 1 typing, then the yes 2 or no 3 of the confirmation, 0 done) until the leave
// key, slid to page 3 and saved, then torn down.
struct minigame_ranked_result {
    void (*setup)();
    void (*page1)();
    void (*page2)();
    void (*named)();   // the name was confirmed; may be null
    void (*save)();
    void (*teardown)();
};
void minigame_ranked_result_run(actor* controller, f32& page, s32& name_state, const minigame_ranked_result& r);


// Mini game 17's score.
u32 minigame17_takes_score();
u32 minigame17_uses_bonus_table();
s32 minigame17_score_get(u32 player);
void minigame17_score_set(u32 player, s32 value);
void minigame17_hit_count_add(u32 player);

// The versus who-starts sequence on the mini-game stage: 1 while the item boxes may still
// decide who starts; a box's shot in game mode 10 takes the shooter's first turn.
u32 vs_first_turn_open();
void vs_first_turn_take_life(actor* box);

// Scene control.
void minigame_stage_callback_clear();   // the full reset drops the mini-game stage callback
// Object type 0x73: the hub menu, or with a nonzero parameter a game's controller.
void minigame_hub_create(task_header* task);
// Constructors of the game objects that have their modules.
void minigame7_create(task_header* task);    // 0x77
void minigame9_create(task_header* task);    // 0x78
void minigame13_create(task_header* task);   // 0x7a
void minigame17_create(task_header* task);   // 0x7c

// Sound: while mini game 17 runs with its replacing flag, its shots play a cue of their own;
// the current mini game's number 0..15 picks the effect bank of a drill (-1: none). In game
// mode 3 that number is the drill's row in the drill table (drill_tables.cpp), -1 in the menu.
u32 minigame17_replaces_cues();
s32 minigame_current_number();

// On stage 16 during mini games 9 and 13: the mini game's callback with the actor whose hit
// reaction or death starts; elsewhere nothing.
void minigame_stage_callback_call(actor* a);
