// Leaving what runs: Alt+F2 (either Alt) ends any scene and returns to the title, edge-
// triggered by a latch; the mode select's idle time raises the same abort; a start press skips
// the title, demo and attract scenes to the title's menu. Declared in stage_services.h.
#pragma once

#include "wq_types.h"

constexpr u8 abort_key_code = 59;   // F2

u32 abort_keys_held(u32 player);    // 1 when the player holds an Alt key and pressed F2 this frame
