// The VS Boss face of the stage title card: the boss's intro picture until the script says the
// fight begins, then the fight clock while a boss fight runs, and the final time blinking.
#pragma once

#include "wq_types.h"

struct task_header;

struct vs_clock_digits {
    s32 tens_of_minutes;   // -1: not drawn (under ten minutes)
    s32 minutes, tens_of_seconds, seconds, tens_of_hundredths, hundredths;
};
// The clock's digits for a time in frames; whole hours are dropped.
vs_clock_digits vs_clock_split(s32 frames);

// hud_stage_intro_run: stage_services.h.
