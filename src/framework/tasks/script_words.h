// An event-script command as the interpreter hands it to its handler, here and in the stage's
// modules alike. The interpreter sizes each command once, through the shared command table,
// before a word of it is read; a handler reads only the words it is given and never walks the
// script again from g_script_ptr. The script lives in the loaded event tables; the float
// references a command holds are resolved through their bounds check, so a damaged script or a
// stray reference gives a refusal instead of a read outside the tables.
//
// Main thread only.
#pragma once

#include "wq_types.h"

// A command already sized by the shared table: all `length` words lie in the event data.
struct event_command {
    u32 address;      // of the opcode word
    const u32* w;     // w[0] the opcode
    u32 length;
};

// A float reference: the address of a 32-bit float inside the loaded event data. 1 with the
// value in *out; 0 (*out untouched) when the address does not resolve or the value is not a
// finite number, which would otherwise run a fader for ever or reach the draw library.
u32 script_float_ref(u32 word, f32* out);
