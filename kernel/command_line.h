// Splitting the process command line into arguments, in place.
#pragma once

#include "wq_types.h"

constexpr u32 kMaxAppArgs = 32;

// Splits `text` in place and stores pointers into it; returns the argument count (at most
// kMaxAppArgs, later arguments are dropped). A double quote at the start of an argument
// opens a quoted run that the next double quote closes; the characters between a closing
// quote and the next blank belong to no argument.
u32 splitCommandLine(char* text, char* args[kMaxAppArgs]);
