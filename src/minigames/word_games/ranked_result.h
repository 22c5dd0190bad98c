// The ranked result of mini game 7 and of one-player mini game 17: a book of two pages, opened
// and turned in steps of 1/60 of a page, each turn with its cue. The first page shows the play
// (the game draws it); the second the game's ranking list with its names and history graph, and
// when the score took a row the player types a name there, which the row keeps once confirmed.
// Turning past the second page saves what changed; then the game tears its blocks down and the
// mode returns to the hub.
#pragma once

#include "ui_pages.h"
#include "wq_types.h"

struct actor;
struct rank_record;

struct ranked_result {
    rank_record* list;     // the game's record of the rankings
    u32 row;               // the row the score took, 0..4, or minigame_rank_not_ranked
    s32 grade;
    u32 name_state;        // rank_name_* (rank_name_entry.h): typing until the name is stored
    u32 charset;           // the name's character set, F1..F3
    f32 page;              // the book's position, 0 closed .. 3 turned past the second page
    u32 save_needed;       // the play was recorded: the user data is saved as the book closes
};

struct ranked_result_game {
    // Records the play in its list (state 0): list, row and grade set; the pictures and models
    // the game's first page needs loaded.
    void (*setup)(ranked_result& result);
    // The first page's content over the open book, at the book's alpha.
    void (*page1)(const ranked_result& result, f32 alpha);
    u32 value_kind;        // how the list shows a row's value (rank_value_*)
    // The game's own blocks and groups, after the book's groups are unloaded; may be null.
    void (*teardown)();
};

// States of the controller (its `state` word): 0 set-up, 1 the book opens, 2 the first page,
// 3 the turn to the second, 4 the second page and the name entry, 5 the last turn and the save,
// 6 the teardown.
enum : s16 {
    ranked_result_setup,
    ranked_result_opening,
    ranked_result_page1,
    ranked_result_turning,
    ranked_result_page2,
    ranked_result_closing,
    ranked_result_teardown,
};

// One frame of the result on the controller.
void ranked_result_run(actor* controller, ranked_result& result, const ranked_result_game& game);

// The row a typed name goes to: null while the score took none.
struct rank_entry* ranked_result_row(const ranked_result& result);
