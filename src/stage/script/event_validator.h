// Checks a stage's event data as loaded: its area list, every section list, every script they
// lead to and every script a jump names, command by command against the shared command table:
// each opcode has a command, each command lies whole in the data with its lists ended, each
// address operand resolves to what it names (a float, a record, a command), each flag and row
// index is inside its table and each wave's weights fill exactly its slots. Every walk is
// bounded by the loaded data: each command address is checked once.
//
// Used by the content tools on what they write and by the game's tests and fuzz target.
#pragma once

#include "wq_types.h"

struct event_validation {
    u32 errors;
    u32 first_error_address;   // 0 when none
    char first_error[160];
    u32 scripts;               // script starts walked
    u32 commands;              // commands checked
};

// The stage's entry of the common table and all it leads to.
event_validation event_validate_stage(u32 stage);
// One script from an address, and the scripts its jumps name.
event_validation event_validate_script(u32 address);
