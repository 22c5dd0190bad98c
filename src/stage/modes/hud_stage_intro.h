// The VS Boss face of the stage title card: the boss's intro picture until the script says the
// fight begins, then the fight clock while a boss fight runs, and the final time blinking.
#pragma once

#include "screen_rect.h"
#include "wq_types.h"

struct task_header;

struct vs_clock_digits {
    s32 tens_of_minutes;   // -1: not drawn (under ten minutes)
    s32 minutes, tens_of_seconds, seconds, tens_of_hundredths, hundredths;
};
// The clock's digits for a time in frames; whole hours are dropped.
vs_clock_digits vs_clock_split(s32 frames);

// hud_stage_intro_run: stage_services.h.

// Where the clock lies while it is up (1, blinking or not), else 0 and out untouched.
u32 vs_clock_rect(screen_rect* out);
