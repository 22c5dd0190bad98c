// How many word-target entries are free: classes that make several members at once take
// no more than this many.
#pragma once

#include "wq_types.h"

u32 target_slots_free_count();   // empty entries of g_target_table, 0..16
