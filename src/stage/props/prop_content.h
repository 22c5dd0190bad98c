// Where the props' models and tree motions live in the data pack: a model group for each family
// (loaded by the stage scripts that place them) and one motion set for the model trees' keys.
// Shared by the game and the data-pack writer.
#pragma once

#include "wq_types.h"

inline constexpr u32 prop_tree_model_group = 250;    // model trees, debris pieces, sparks and blasts
inline constexpr u32 item_box_model_group = 251;     // item boxes, their shadows and the drop models
inline constexpr u32 lantern_model_group = 252;      // the lantern and the shards of broken props
inline constexpr u16 prop_tree_motion_set = 5;       // the model trees' keys
