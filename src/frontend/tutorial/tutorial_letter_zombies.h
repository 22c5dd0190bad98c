// Lesson 1's zombie phase (the letter drill with flag 2): zombies carrying one key each walk in
// towards the gate, each graded by the frames it took to fall; once the section's number has
// come and fallen, the goal slides down and the group ends.
#pragma once

#include "wq_types.h"

void drill_letter_zombies();
u32 drill_letter_zombies_spawned();    // zombies come in this phase
u32 drill_letter_zombies_defeated();
