// The ground blast's steps, one for every class that starts one (the second boss's final phase,
// the scene humans): the first model shrinks away, a pause, the blast model comes up at full
// size, then its frames run on one every third frame until the last has shown.
#pragma once

#include "actor_record.h"

inline constexpr u32 blast_first_model = 2091, blast_second_model = 2086, blast_last_model = 2124;

enum blast_step_result : u8 {
    blast_going,     // draw `model` this frame
    blast_up,        // the blast model has just come up: the class does its own part (bones off, a cue)
    blast_over,      // past the last frame: the class ends the effect
};

// One frame of the blast on the effect's own step, timer and draw scale; `model` is the model it
// draws, blast_first_model at the start.
blast_step_result blast_step(actor& a, u32* model);
