// The player's own clone: after each story stage's tally the human players' typing figures of
// the stage are added to today's clone file, so that whoever plays meets their own typing in
// the clone mode's list and as the typist roster's "today's clone".
#pragma once

#include "wq_types.h"

// One stage of typing, as the clone's statistics rows keep it.
struct clone_stage_figures {
    u32 typing_frames;     // frames from each graded word's first key to its last
    u32 typed_keys;        // the keys of those words after each one's first
    u32 keys;              // keys judged on locked words
    u32 correct_keys;
    u32 reaction_frames;   // frames from a word's appearance to the key that locked it
    u32 reactions;
};

// The stage's figures of player 0 or 1 (zeroes for any other), read from the typing layer.
clone_stage_figures clone_stage_figures_of(u32 player);

// Adds the figures to a payload: the totals row and the stage's row of the input method's
// block, and for stage 4 the record the opponent of today's clone reads its stage-4 speed and
// accuracy from. Sums stop at their largest value rather than wrap.
void clone_add_stage_figures(u8* payload, u32 input_method, u32 stage, const clone_stage_figures& figures);

// The tally's hook: in story play (game modes 0, 1, 5 and 11, stages 0..6, saving on) the
// stage's figures of every human in the run, summed, go into today's file, one sample more;
// a day without a file starts one at the lowest free record number. 1 when the file was
// written; 0 when nothing was to be recorded or it could not be, which changes nothing else.
u32 clone_record_stage();
