// The giant as the data pack holds it and the game poses it, shared by the game and the
// data-pack writer (tools/content/giant_pack.h): it wears special enemy A's body (model group
// 282) and has a motion set of its own with every motion its states play, each at least as
// long as the frames they read.
#pragma once

#include "wq_types.h"

inline constexpr s16 giant_model_type = 68;
inline constexpr u16 giant_motion_set = 46;
inline constexpr const char* giant_motion_set_name = "mgiant.bin";   // in "MOT.HAB"
