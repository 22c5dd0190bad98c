// The words of the event-script command at g_script_ptr (stage_services.h), for the command
// handlers of the framework. The script lives in the loaded event tables; every read goes
// through their bounds check, so a damaged script or a stray float reference gives a refusal
// instead of a read outside the tables.
//
// Main thread only.
#pragma once

#include "wq_types.h"

// The count words of the command starting at g_script_ptr (its opcode is word 0), or null when
// they do not all lie inside the loaded event data.
const u32* script_command_words(u32 count);

// Moves g_script_ptr past count words.
void script_advance(u32 count);

// A float reference: the address of a 32-bit float inside the loaded event data. 1 with the
// value in *out; 0 (*out untouched) when the address does not resolve or the value is not a
// finite number, which would otherwise run a fader for ever or reach the draw library.
u32 script_float_ref(u32 word, f32* out);
