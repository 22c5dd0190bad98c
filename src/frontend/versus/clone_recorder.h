// The player's own clone: after each story stage's tally the human players' typing figures of
// the stage are added to today's clone file, so that whoever plays meets their own typing in
// the clone mode's list and as the typist roster's "today's clone".
#pragma once

#include "typing_records.h"
#include "wq_types.h"

// One stage of a player's typing: the whole stage, the situations the clone's opponent types
// apart (typing_records.h) and the marks it chose between in a special fight.
struct clone_stage_figures {
    typing_figures totals;
    typing_figures situations[typing_situation_count];
    u32 mark_choices;
    u32 first_mark_choices;
};

// The stage's figures of player 0 or 1 (zeroes for any other), read from the typing layer.
clone_stage_figures clone_stage_figures_of(u32 player);

// Adds the figures to a payload where the clone's readers look for them: the totals to row 0
// and the stage's row of the input method's block; a fight to the stage's fight row, a boss
// duel to the duel row and record, category-4 words to their row and record, the mark choices
// to the mark record; the stage-4 fight also to the stage-4 record. Sums stop at their largest
// value rather than wrap.
void clone_add_stage_figures(u8* payload, u32 input_method, u32 stage, const clone_stage_figures& figures);

// The tally's hook: in story play (game modes 0, 1, 5 and 11, stages 0..6, saving on) the
// stage's figures of every human in the run, summed, go into today's file, one sample more;
// a day without a file starts one at the lowest free record number. 1 when the file was
// written; 0 when nothing was to be recorded or it could not be, which changes nothing else.
u32 clone_record_stage();
