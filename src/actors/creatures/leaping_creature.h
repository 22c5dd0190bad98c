// The leaping creature (object type 0x51): a small creature of the water's surface that glides
// at the camera and leaps at one of four attack points just in front of it.
#pragma once

#include "wq_types.h"

constexpr u32 leaper_attack_slot_count = 4;

// 1 while a creature leaps at that attack point. Cleared by the creature's surface record and
// by special enemy A when it withdraws.
extern u32 g_leaper_attack_slots[leaper_attack_slot_count];
